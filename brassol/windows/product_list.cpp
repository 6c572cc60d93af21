/*
 * Runs the product maintenance window that both product browses share. RunProductList builds
 * ThisWindowClass, whose Init opens the tables and sets up the view over PRODUCTOS and the browse
 * BRW1. It then opens the window built by QuickWindow and adds sort orders, locators and field
 * bindings. BRW1 copies each PRODUCTOS record into a Queue_Browse_1_Rec, one entry per visible
 * row, and hands every request to its in-list editor. The variant decides the window's name, two
 * button positions and whether the brand cell uses MarcaLookupClass.
 */
#include "brassol/windows/product_list.h"

#include <cstdint>

#include "brassol/tables/dictionary.h"
#include "brassol/tables/productos.h"
#include "brassol/windows/browse_productos.h"
#include "brassol/windows/list_settings.h"
#include "brassol/windows/marca_lookup.h"
#include "framework/browse_class.h"
#include "framework/browse_eip_manager.h"
#include "framework/browse_queue.h"
#include "framework/edit_entry_class.h"
#include "framework/locator_class.h"
#include "framework/request_codes.h"
#include "framework/step_class.h"
#include "framework/toolbar_class.h"
#include "framework/view_manager.h"
#include "framework/window_manager.h"
#include "framework/window_resize_class.h"
#include "runtime/vocabulary.h"
#include "runtime/window.h"
#include "runtime/window_decl.h"

namespace brassol {
namespace {

using namespace browse_productos;

// Seven columns, in the order of the COL_ constants and of the queue's first seven fields.
constexpr const char* kListFormat =
    "44C(2)|M~Id Producto~C(0)@n07@38L|M~Enavases~@s21@99L|M~Descrpcion~@s50@26L|M~Marca~@s25@"
    "64D(19)|M~Pecio "
    "unitarios~C(0)@n-10.2@48R(5)|M~Existencia~C(0)@n-10.0@28R(6)|M~Reoden~C(0)@n5@";

// Queue:Browse:1, one entry per visible row.
#pragma pack(push, 1)
struct Queue_Browse_1_Rec {
  // Packed without padding; the field order matches the bindings added with AddField in
  // ThisWindowClass::Init.
  std::int32_t PRO_IDPRODUCTO;
  char PRO_ENAVASES[21];
  char PRO_DESCRPCION[50];
  char PRO_MARCA[25];
  rt::PackedDecimal<4, 2> PRO_PECIO_UNITARIOS;
  rt::PackedDecimal<4, 0> PRO_EXISTENCIA;
  std::int32_t PRO_REODEN;
  std::uint8_t Mark;
  // Handed to BrowseClass::Init as the row's position buffer.
  char ViewPosition[1024];
};
#pragma pack(pop)

// The variant's change_x and delete_x place the change and delete buttons; the sheet is bound to
// current_tab.
rt::WindowDecl QuickWindow(const ProductListVariant& variant, char (&current_tab)[80]) {
  rt::WindowDecl decl("Mantenimiento Poducto");
  decl.size(389, 276)
      .frame(rt::FrameKind::Resizable)
      .systemMenu()
      .maxBox()
      .font("MS Sans Serif", 8)
      .help("BrowseProductos")
      .control(rt::ControlDecl::list(BROWSE_1, kListFormat)
                   .at(8, 30, 374, 214)
                   .pageLoaded()
                   .status("Browsing the Productos file"))
      .control(rt::ControlDecl::sheet(CURRENTTAB)
                   .at(4, 4, 382, 266)
                   .use(rt::Binding::string(current_tab)))
      .control(rt::ControlDecl::tab(TAB_2, CURRENTTAB, "IdProducto"))
      .control(rt::ControlDecl::tab(TAB_3, CURRENTTAB, "Descripcion "))
      .control(rt::ControlDecl::button(VIEW_2, "&Vista")
                   .at(43, 251, 49, 14)
                   .icon("WAVIEW.ICO")
                   .status("View Record")
                   .tip("View Record"))
      .control(rt::ControlDecl::button(INSERT_3, "&Agregar ")
                   .at(103, 251, 61, 14)
                   .icon("WAINSERT.ICO")
                   .status("Insert a Record")
                   .tip("Insert a Record"))
      .control(rt::ControlDecl::button(CHANGE_3, "&Cambiar")
                   .at(variant.change_x, 251, 63, 14)
                   .icon("WACHANGE.ICO")
                   .status("Change the Record")
                   .tip("Change the Record"))
      .control(rt::ControlDecl::button(DELETE_3, "& Borrar")
                   .at(variant.delete_x, 251, 61, 14)
                   .icon("WADELETE.ICO")
                   .status("Delete the Record")
                   .tip("Delete the Record"))
      .control(rt::ControlDecl::panel(PANEL1).at(7, 248, 375, 21))
      .control(rt::ControlDecl::button(CLOSE, "&Cerrar")
                   .at(325, 251, 49, 14)
                   .icon("WACLOSE.ICO")
                   .status("Close Window")
                   .tip("Close Window"));
  return decl;
}

// The product list: the tab shown chooses the order; every request is edited in the list.
class BRW1Class : public fw::BrowseClass {
 public:
  // Points at the window's queue record once Init has run; null before.
  Queue_Browse_1_Rec* Q = nullptr;
  fw::BrowseEIPManager EIPManager;

  // The framework's set-up, then the in-list editor with the editors of columns 2 to 7 (the
  // number in column 1 is not edited) and the settings of every Brassol list.
  void Init(Queue_Browse_1_Rec& queue, fw::ViewManager& view, fw::BrowseQueue& list_queue,
            fw::WindowManager& window, fw::EditClass* const (&editors)[6]) {
    fw::BrowseClass::Init(BROWSE_1, queue.ViewPosition, view, list_queue, Relate_PRODUCTOS, window);
    Q = &queue;
    EIPManager.Init(*this);
    // Column 1 gets no editor, so the product number is not edited in the list.
    EIPManager.AddEditControl(nullptr, COL_IDPRODUCTO);
    // Columns 2 to 7 map to editors 0 to 5: COL_MARCA, 4, takes editors[2], the plain entry or the
    // brand look-up.
    for (int column = COL_ENAVASES; column <= COL_REODEN; ++column)
      EIPManager.AddEditControl(editors[column - COL_ENAVASES], column);
    // Called after the editors are added, as the list settings expect.
    UseListSettings(*this, {INSERT_3, CHANGE_3, DELETE_3, VIEW_2});
  }

  // Every request, including insert, change and view, goes to the in-list editor instead of a
  // form.
  int AskRecord(int request) override { return EIPManager.AskRecord(request); }

  // Order 1 (description) under the second tab, order 2 (number) otherwise.
  int ResetSort(bool force) override {
    const fw::WindowManager* w = Window();
    // Orders are numbered as Init adds them: description first (1), number second (2). So the
    // "Descripcion " tab gives 1, and the first tab, or no window, gives 2.
    if (w != nullptr && w->Window().currentTab(CURRENTTAB) == TAB_3) return SetSort(1, force);
    return SetSort(2, force);
  }
};

class ThisWindowClass : public fw::WindowManager {
 public:
  ThisWindowClass(rt::Window& window, const ProductListVariant& variant)
      : fw::WindowManager(window), variant_(variant) {}

  // Each failing step returns its level at once, so later steps do not run. The window is opened
  // only after the browse and its editors are set up, and the sort orders, locators and field
  // bindings follow it.
  int Init() override {
    if (int r = InitProcedure(variant_.procedure, BROWSE_1, &Toolbar); r != fw::Level_Benign)
      return r;
    // When picking a record, "&Cerrar" answers RequestCancelled; otherwise it answers
    // RequestCompleted.
    AddItem(CLOSE, Request == fw::SelectRecord ? fw::RequestCancelled : fw::RequestCompleted);
    if (variant_.brand_lookup) {
      // MARCAS is opened only for the brand look-up variant, before PRODUCTOS.
      if (int r = OpenRelation(*Relate_MARCAS); r != fw::Level_Benign) return r;
    }
    if (int r = OpenRelation(*Relate_PRODUCTOS); r != fw::Level_Benign) return r;

    View.Init(PRODUCTOS_File(), &PRO);
    // Every PRODUCTOS field is projected into the view.
    for (int field = 0; field < static_cast<int>(PRODUCTOS_Def().fields.size()); ++field)
      View.AddProjection(0, field);
    // The brand cell's look-up button shows the runtime's drop arrow: it drops the brand list.
    MARCA_Lookup.Icon = rt::ICON_Pick;
    // In column order 2 to 7; the third slot, the brand, takes MARCA_Lookup in the look-up variant
    // and MARCA_Editor otherwise.
    fw::EditClass* const editors[6] = {
        &ENAVASES_Editor,
        &DESCRPCION_Editor,
        variant_.brand_lookup ? static_cast<fw::EditClass*>(&MARCA_Lookup) : &MARCA_Editor,
        &PECIO_UNITARIOS_Editor,
        &EXISTENCIA_Editor,
        &REODEN_Editor};
    BRW1.Init(Queue, View, QueueBrowse1, *this, editors);
    // The sheet's bound text starts empty.
    CurrentTab[0] = '\0';
    // A window that fails to open ends Init with Level_Fatal.
    if (Open(QuickWindow(variant_, CurrentTab)) != rt::OpenResult::Ok) return fw::Level_Fatal;

    // Added first, so the description order is order 1 and the number order is order 2, as
    // ResetSort expects.
    Sort1_StepClass.Init(fw::StepStringClass::Mode::UpperLetters);
    BRW1.AddSortOrder(&Sort1_StepClass, PRO_descripKey);
    Sort1_Locator.Init(&PRO.DESCRPCION, true);
    BRW1.AddLocator(Sort1_Locator);
    BRW1.AddSortOrder(&Sort0_StepClass, PRO_IdproKey);
    Sort0_Locator.Init(&PRO.IDPRODUCTO, false);
    BRW1.AddLocator(Sort0_Locator);
    // One binding per column, record field to queue field, in the queue's order.
    BRW1.AddField(rt::Binding::long_(PRO.IDPRODUCTO), rt::Binding::long_(Queue.PRO_IDPRODUCTO));
    BRW1.AddField(rt::Binding::string(PRO.ENAVASES), rt::Binding::string(Queue.PRO_ENAVASES));
    BRW1.AddField(rt::Binding::string(PRO.DESCRPCION), rt::Binding::string(Queue.PRO_DESCRPCION));
    BRW1.AddField(rt::Binding::string(PRO.MARCA), rt::Binding::string(Queue.PRO_MARCA));
    BRW1.AddField(rt::Binding::decimal(PRO.PECIO_UNITARIOS),
                  rt::Binding::decimal(Queue.PRO_PECIO_UNITARIOS));
    BRW1.AddField(rt::Binding::decimal(PRO.EXISTENCIA), rt::Binding::decimal(Queue.PRO_EXISTENCIA));
    BRW1.AddField(rt::Binding::long_(PRO.REODEN), rt::Binding::long_(Queue.PRO_REODEN));
    // Spreads the controls over the window when it is resized.
    Resizer.Init(Window(), fw::Resize_Spread);
    Resizer.SetParentDefaults();
    AddItem(Resizer);
    SetAlerts();
    return fw::Level_Benign;
  }

 private:
  // A reference: the callers' variants are static, so they outlive the window.
  const ProductListVariant& variant_;
  char CurrentTab[80] = {};
  // Declared before QueueBrowse1, which is built from it; members are constructed in declaration
  // order.
  Queue_Browse_1_Rec Queue{};
  fw::BrowseQueue QueueBrowse1{Queue};
  fw::ViewManager View;
  fw::ToolbarClass Toolbar;
  // The editors outlive the in-list editor that uses them (declared before the browse).
  fw::EditEntryClass ENAVASES_Editor, DESCRPCION_Editor, MARCA_Editor, PECIO_UNITARIOS_Editor,
      EXISTENCIA_Editor, REODEN_Editor;
  // Built before BRW1 like the other editors, so it outlives the in-list editor.
  MarcaLookupClass MARCA_Lookup;
  BRW1Class BRW1;
  fw::StepStringClass Sort1_StepClass;
  fw::StepLongClass Sort0_StepClass;
  fw::StepLocatorClass Sort1_Locator, Sort0_Locator;
  fw::WindowResizeClass Resizer;
};

}  // namespace

void RunProductList(const ProductListVariant& variant) {
  fw::RunProcedure<ThisWindowClass>(variant);
}

}  // namespace brassol
