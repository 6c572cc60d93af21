#pragma once
// The product maintenance window that BrowseProductos and BrowseProductos2 both open: one window
// procedure with the few values in which the two differ.
//
// Runs on the calling thread; see browse_productos.h for what the window does.

namespace brassol {

struct ProductListVariant {
  const char* procedure;  // the name told to GlobalErrors
  int change_x;           // where "&Cambiar" and "& Borrar" stand in the button row
  int delete_x;
  bool brand_lookup;  // the brand cell looks its text up in MARCAS (and MARCAS is opened)
};

// Opens the window, runs it until it closes and leaves the response in GlobalResponse.
void RunProductList(const ProductListVariant& variant);

}  // namespace brassol
