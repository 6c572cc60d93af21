/*
 * Opens the shared product window under its own name, without brand look-up.
 */
#include "brassol/windows/browse_productos.h"

#include "brassol/windows/product_list.h"

namespace brassol {

void BrowseProductos() {
  static constexpr ProductListVariant variant{"BrowseProductos", 171, 227, false};
  RunProductList(variant);
}

}  // namespace brassol
