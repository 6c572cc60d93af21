#pragma once
// SelectMarcas: the brand picker: the brand list of BrowseMarcas (the same in-list editing)
// offered for choosing a brand.
//
// Select protocol (SelectRecord in GlobalRequest, called on the caller's thread):
// - The caller leaves in MAR:MARCAS the text to start from; the list opens at the first brand at
//   or after it (an empty text: the first brand; nothing after it: the last page).
// - "&Select" (the default button while the list has rows, disabled while it is empty), a double
//   click on a row or the list menu's "&Select" put the highlighted brand into MAR:MARCAS and
//   leave GlobalResponse RequestCompleted.
// - "&Cerrar" or closing the window leave GlobalResponse RequestCancelled and the MARCAS record
//   buffer byte for byte as the caller left it, even when brands were inserted, changed or deleted
//   meanwhile.
// Called with any other request it is a brand list like BrowseMarcas with "&Select" disabled.

namespace brassol {

namespace select_marcas {
inline constexpr int BROWSE_1 = 1;    // ?BROWSE:1, the brand list
inline constexpr int CURRENTTAB = 2;  // the sheet with its one tab
inline constexpr int TAB_2 = 3;       // "Marca"
inline constexpr int SELECT = 4;      // "&Select"
inline constexpr int PANEL1 = 5;
inline constexpr int CLOSE = 6;      // "&Cerrar"
inline constexpr int VIEW_2 = 7;     // "&Vista"
inline constexpr int INSERT_3 = 8;   // "&Agregar "
inline constexpr int CHANGE_3 = 9;   // "&Cambiar "
inline constexpr int DELETE_3 = 10;  // "&Borrar"
}  // namespace select_marcas

void SelectMarcas();

}  // namespace brassol
