/*
 * Builds the BrowseMarcas window and runs it through the shared brand list procedure. QuickWindow
 * starts from the structure both brand lists share and adds the list and this window's controls.
 * BrowseMarcas hands that builder, with the control numbers of browse_marcas.h, to RunBrandList,
 * which opens the window and runs it until it closes.
 */
#include "brassol/windows/browse_marcas.h"

#include "brassol/windows/brand_list.h"

namespace brassol {
namespace {

using namespace browse_marcas;

// Unlike SelectMarcas, only the panel and "&Cerrar" are placed in the "Marca" tab; the four action
// buttons stand outside it.
rt::WindowDecl QuickWindow() {
  rt::WindowDecl decl = BrandListWindow();
  decl.control(BrandList(BROWSE_1))
      .control(rt::ControlDecl::button(VIEW_2, "&Vista")
                   .at(107, 36, 49, 14)
                   .icon("WAVIEW.ICO")
                   .status("View Record")
                   .tip("View Record"))
      .control(rt::ControlDecl::button(INSERT_3, "&Agregar ")
                   .at(107, 64, 53, 14)
                   .icon("WAINSERT.ICO")
                   .status("Insert a Record")
                   .tip("Insert a Record"))
      .control(rt::ControlDecl::button(CHANGE_3, "&Cambiar ")
                   .at(107, 95, 52, 14)
                   .icon("WACHANGE.ICO")
                   .status("Change the Record")
                   .tip("Change the Record"))
      .control(rt::ControlDecl::button(DELETE_3, "&Borrar")
                   .at(107, 125, 49, 14)
                   .icon("WADELETE.ICO")
                   .status("Delete the Record")
                   .tip("Delete the Record"))
      .control(rt::ControlDecl::sheet(CURRENTTAB).at(4, 4, 169, 172))
      .control(rt::ControlDecl::tab(TAB_2, CURRENTTAB, "Marca"))
      .control(rt::ControlDecl::panel(PANEL1).at(101, 29, 66, 145).in(TAB_2))
      .control(rt::ControlDecl::button(CLOSE, "&Cerrar")
                   .at(107, 153, 49, 14)
                   .in(TAB_2)
                   .icon("WACLOSE.ICO")
                   .status("Close Window")
                   .tip("Close Window"));
  return decl;
}

}  // namespace

void BrowseMarcas() {
  // Static storage, so the variant outlives the call; select 0 means the window has no select
  // button.
  static constexpr BrandListVariant variant{"BrowseMarcas", QuickWindow, BROWSE_1,
                                            VIEW_2,         INSERT_3,    CHANGE_3,
                                            DELETE_3,       CLOSE,       /*select=*/0};
  RunBrandList(variant);
}

}  // namespace brassol
