#pragma once
// BrowseProductos: the product maintenance window "Mantenimiento Poducto". Lists every PRODUCTOS
// record one page at a time in one of two orders chosen by tab ("IdProducto": by number, the
// first shown; "Descripcion ": by description, case ignored, products without a description
// left out), with a step locator on the order's field. Every insert, change and delete is made in
// the list's own cells (no form): a new row gets the next product number at once, Enter, Down, Up
// and a click elsewhere save without a question, Tab past "Reoden" asks "Save Record" for a new or
// changed row (Cancel goes back to "Enavases"), Esc drops the row's changes (a new row and its
// number go), Delete deletes without a question. "&Vista" shows the highlighted row read-only in
// its cells until a key that would complete a row, or a click elsewhere.
//
// Request protocol: reads GlobalRequest on entry (0 from the menu) and leaves the window's
// result in GlobalResponse (RequestCompleted by "&Cerrar", RequestCancelled otherwise; opened with
// SelectRecord, "&Cerrar" gives RequestCancelled). Opened with ViewRecord the list only shows:
// insert, change and delete are not offered.
//
// Runs on the calling thread with that thread's record buffers and table managers. Failures
// (the table cannot be opened, a write is refused) are reported through GlobalErrors; the window
// then does not open, or the row stays open with the user's values.

namespace brassol {

// The controls of the product windows (BrowseProductos and BrowseProductos2 have the same).
namespace browse_productos {
inline constexpr int BROWSE_1 = 1;    // ?BROWSE:1, the product list
inline constexpr int CURRENTTAB = 2;  // the sheet choosing the order
inline constexpr int TAB_2 = 3;       // "IdProducto"
inline constexpr int TAB_3 = 4;       // "Descripcion "
inline constexpr int VIEW_2 = 5;      // "&Vista"
inline constexpr int INSERT_3 = 6;    // "&Agregar "
inline constexpr int CHANGE_3 = 7;    // "&Cambiar"
inline constexpr int DELETE_3 = 8;    // "& Borrar"
inline constexpr int PANEL1 = 9;      // frames the button row
inline constexpr int CLOSE = 10;      // "&Cerrar"

// List columns.
inline constexpr int COL_IDPRODUCTO = 1;
inline constexpr int COL_ENAVASES = 2;
inline constexpr int COL_DESCRPCION = 3;
inline constexpr int COL_MARCA = 4;
inline constexpr int COL_PECIO_UNITARIOS = 5;
inline constexpr int COL_EXISTENCIA = 6;
inline constexpr int COL_REODEN = 7;
}  // namespace browse_productos

void BrowseProductos();

}  // namespace brassol
