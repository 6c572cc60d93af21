#pragma once
// BrowseMarcas: the brand maintenance window "Marcas ". Lists the MARCAS records in brand order
// (case ignored) in one column edited in place: a new row opens below the highlighted one (Enter,
// Down, Up or a click elsewhere save it, Tab asks "Save Record", Esc drops it; a row left before
// anything was typed is dropped without a question), a double click or "&Cambiar " edits the
// highlighted brand, Delete deletes it at once. A brand equal to another but for letter case is
// refused as a duplicate (Msg_DuplicateKey), and so is a brand cleared to blank (it could never be
// listed again): the row stays open. Typing a letter moves to the next brand beginning with it.
// "&Vista" shows the highlighted brand read-only in its cell.
//
// Request protocol: reads GlobalRequest on entry (0 from the menu) and leaves the window's
// result in GlobalResponse ("&Cerrar" RequestCompleted, closing otherwise RequestCancelled). Runs
// on the calling thread with that thread's buffers and managers; failures are reported through
// GlobalErrors.

namespace brassol {

namespace browse_marcas {
inline constexpr int BROWSE_1 = 1;    // ?BROWSE:1, the brand list
inline constexpr int VIEW_2 = 2;      // "&Vista"
inline constexpr int INSERT_3 = 3;    // "&Agregar "
inline constexpr int CHANGE_3 = 4;    // "&Cambiar "
inline constexpr int DELETE_3 = 5;    // "&Borrar"
inline constexpr int CURRENTTAB = 6;  // the sheet with its one tab
inline constexpr int TAB_2 = 7;       // "Marca"
inline constexpr int PANEL1 = 8;
inline constexpr int CLOSE = 9;  // "&Cerrar"
}  // namespace browse_marcas

void BrowseMarcas();

}  // namespace brassol
