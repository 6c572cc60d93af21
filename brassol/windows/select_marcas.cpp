/*
 * Builds the SelectMarcas picker window and runs it through the shared brand list procedure, as
 * BrowseMarcas does, but with a select button. QuickWindow adds the list and controls to the
 * shared structure, and SelectMarcas passes that builder with the control numbers of
 * select_marcas.h.
 */
#include "brassol/windows/select_marcas.h"

#include "brassol/windows/brand_list.h"

namespace brassol {
namespace {

using namespace select_marcas;

// The "&Select" button sits in the "Marca" tab, and the action buttons stand lower than in
// BrowseMarcas; here the panel and "&Cerrar" are not in the tab.
rt::WindowDecl QuickWindow() {
  rt::WindowDecl decl = BrandListWindow();
  decl.control(BrandList(BROWSE_1))
      .control(rt::ControlDecl::sheet(CURRENTTAB).at(4, 4, 169, 172))
      .control(rt::ControlDecl::tab(TAB_2, CURRENTTAB, "Marca"))
      .control(rt::ControlDecl::button(SELECT, "&Select").at(106, 36, 51, 14).in(TAB_2))
      .control(rt::ControlDecl::panel(PANEL1).at(101, 29, 66, 145))
      .control(rt::ControlDecl::button(CLOSE, "&Cerrar")
                   .at(107, 153, 49, 14)
                   .icon("WACLOSE.ICO")
                   .status("Close Window")
                   .tip("Close Window"))
      .control(rt::ControlDecl::button(VIEW_2, "&Vista")
                   .at(107, 60, 49, 14)
                   .icon("WAVIEW.ICO")
                   .status("View Record")
                   .tip("View Record"))
      .control(rt::ControlDecl::button(INSERT_3, "&Agregar ")
                   .at(107, 86, 53, 14)
                   .icon("WAINSERT.ICO")
                   .status("Insert a Record")
                   .tip("Insert a Record"))
      .control(rt::ControlDecl::button(CHANGE_3, "&Cambiar ")
                   .at(106, 110, 52, 14)
                   .icon("WACHANGE.ICO")
                   .status("Change the Record")
                   .tip("Change the Record"))
      .control(rt::ControlDecl::button(DELETE_3, "&Borrar")
                   .at(107, 130, 49, 14)
                   .icon("WADELETE.ICO")
                   .status("Delete the Record")
                   .tip("Delete the Record"));
  return decl;
}

}  // namespace

void SelectMarcas() {
  // Static storage, so the variant outlives the call; SELECT gives the window its select button.
  static constexpr BrandListVariant variant{"SelectMarcas", QuickWindow, BROWSE_1, VIEW_2, INSERT_3,
                                            CHANGE_3,       DELETE_3,    CLOSE,    SELECT};
  RunBrandList(variant);
}

}  // namespace brassol
