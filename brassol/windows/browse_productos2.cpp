/*
 * Opens the shared product window with its brand cell looked up in MARCAS.
 */
#include "brassol/windows/browse_productos2.h"

#include "brassol/windows/product_list.h"

namespace brassol {

void BrowseProductos2() {
  static constexpr ProductListVariant variant{"BrowseProductos2", 183, 261, true};
  RunProductList(variant);
}

}  // namespace brassol
