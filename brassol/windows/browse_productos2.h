#pragma once
// BrowseProductos2: the second product maintenance window. It is BrowseProductos in every respect
// (title, controls, list, orders, locators, in-list editing; control numbers in
// browse_productos.h) except the brand column "Marca": its cell is an entry with a drop button
// whose brand must exist in MARCAS. Leaving the cell with Tab, Shift+Tab, Enter, Down or Up looks
// the brand up by its first 22 characters: a brand found lets the key act with the text as
// typed; a missing one opens the brand picker SelectMarcas at the first brand at or after it,
// and the key acts with the chosen brand, or is ignored (the cell keeps its text) when the
// picking is cancelled. The drop button always opens the picker; the cell stays open. A row saved
// otherwise (a click elsewhere, a key in another cell) keeps the brand text as it stands.
//
// Request protocol as BrowseProductos. The frame calls it on its own thread; the picker runs on
// the same thread and hands the chosen brand back in the thread's MARCAS record buffer.

#include "brassol/windows/browse_productos.h"

namespace brassol {

void BrowseProductos2();

}  // namespace brassol
