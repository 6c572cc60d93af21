/*
 * Builds and runs the article list window: a paged list over ARTICULO whose order follows the
 * sheet's current tab, with buttons that pass each request on to the article form. Init opens the
 * table's relation, prepares the projected view and binds the browse to it, then opens the window.
 * After that it registers the two sort orders, each with its locator, in the sequence that
 * ResetSort's order numbers depend on. Each visible row is copied between the ARTICULO buffer and
 * one Queue_Browse_1_Rec through the field pairs added at the end of Init. The browse reaches the
 * form through the Run(number, request) override.
 */
#include "quillet/windows/browse_articulos.h"

#include <cstdint>

#include "framework/browse_class.h"
#include "framework/browse_queue.h"
#include "framework/locator_class.h"
#include "framework/request_codes.h"
#include "framework/step_class.h"
#include "framework/toolbar_class.h"
#include "framework/view_manager.h"
#include "framework/window_manager.h"
#include "framework/window_resize_class.h"
#include "quillet/tables/articulo.h"
#include "quillet/tables/dictionary.h"
#include "quillet/windows/actualiza_articulos.h"
#include "runtime/window.h"
#include "runtime/window_decl.h"

namespace quillet {
namespace {

using namespace browse_articulos;

// Field indexes of the ARTICULO declaration that the view projects.
constexpr int kFieldIdArticulo = 0;
constexpr int kFieldDescripcion = 1;
constexpr int kFieldImporte = 2;

// Queue:Browse:1, one entry per visible row.
#pragma pack(push, 1)
struct Queue_Browse_1_Rec {
  // Filled by the three AddField pairs in Init, in the same order as the list's columns; the
  // pack(1) above leaves no padding between the fields.
  std::uint16_t ART_IDARTICULO;
  char ART_DESCRIPCION[30];
  rt::PackedDecimal<4, 2> ART_IMPORTE;
  std::uint8_t MARK;
  // Passed to BRW1.Init together with the view and the queue, so the browse writes into this
  // record's own array.
  char VIEWPOSITION[1024];
};
#pragma pack(pop)

// Only describes the window; Open in Init creates it from the returned declaration.
rt::WindowDecl QuickWindow() {
  rt::WindowDecl decl("Recorrer la tabla Articulos");
  decl.mdiChild()
      .size(261, 198)
      .frame(rt::FrameKind::Double)
      .systemMenu()
      .gray()
      .font("MS Sans Serif", 8)
      .help("Browse:Articulos")
      .control(rt::ControlDecl::list(BROWSE_1,
                                     "41R(2)|M~IDArticulo~C(0)@n_4B@130L(2)|M~Descripci\xF3n~@s30@"
                                     "48D(16)|M~Importe~C(0)@n-10.2B@")
                   .at(9, 23, 244, 124)
                   .pageLoaded()
                   .status("Recorriendo la tabla Articulos")
                   .tip("Recorriendo la tabla Articulos"))
      .control(rt::ControlDecl::button(VIEW_2, "&Ver")
                   .at(8, 158, 49, 14)
                   .icon("WAVIEW.ICO")
                   .status("Ver Registro")
                   .tip("Ver Registro"))
      .control(rt::ControlDecl::button(INSERT_3, "&Agregar")
                   .at(61, 158, 49, 14)
                   .icon("a.ICO")
                   .status("Agregar un Registro")
                   .tip("Agregar un Registro"))
      .control(rt::ControlDecl::button(CHANGE_3, "&Cambiar")
                   .at(114, 158, 49, 14)
                   .icon("c.ICO")
                   .status("Cambiar un Registro")
                   .tip("Cambiar un Registro"))
      .control(rt::ControlDecl::button(DELETE_3, "&Borrar")
                   .at(167, 158, 49, 14)
                   .icon("b.ICO")
                   .status("Borrar el Registro")
                   .tip("Borrar el Registro"))
      .control(rt::ControlDecl::button(SELECT, "&Elegir").at(5, 180, 49, 14).icon("select.ico"))
      .control(rt::ControlDecl::sheet(CURRENTTAB).at(4, 4, 253, 172))
      .control(rt::ControlDecl::tab(TAB_2, CURRENTTAB, "&1) Por IDArticulo"))
      .control(rt::ControlDecl::tab(TAB_3, CURRENTTAB, "&2) Por Descripci\xF3n"))
      .control(rt::ControlDecl::button(CLOSE, "&Cerrar")
                   .at(207, 180, 49, 14)
                   .icon("Close.ico")
                   .status("Cerrar la ventana")
                   .tip("Cerrar la ventana"));
  return decl;
}

// The article list: the tab shown chooses the order.
class BRW1Class : public fw::BrowseClass {
 public:
  Queue_Browse_1_Rec* Q = nullptr;

  // Order 1 (description) under the second tab, order 2 (code) otherwise.
  int ResetSort(bool force) override {
    const fw::WindowManager* w = Window();
    // Order numbers follow the AddSortOrder calls in Init: description is added first and code
    // second. A browse not yet attached to a window falls back to the code order.
    if (w != nullptr && w->Window().currentTab(CURRENTTAB) == TAB_3) return SetSort(1, force);
    return SetSort(2, force);
  }
};

class ThisWindowClass : public fw::WindowManager {
 public:
  explicit ThisWindowClass(rt::Window& window) : fw::WindowManager(window) {}

  int Init() override {
    if (int r = InitProcedure("Browse:Articulos", BROWSE_1, &Toolbar); r != fw::Level_Benign)
      return r;
    // While picking, Cerrar cancels, so a caller asking SelectRecord can tell closing from
    // choosing; in every other mode it completes.
    AddItem(CLOSE, Request == fw::SelectRecord ? fw::RequestCancelled : fw::RequestCompleted);
    if (int r = OpenRelation(*Relate_ARTICULO); r != fw::Level_Benign) return r;

    // The view exists before the browse binds to it: a picker saves the caller's buffer there.
    View.Init(ARTICULO_File(), &ART);
    // Each projection names a field index of the ARTICULO declaration; these three are the fields
    // the list shows.
    View.AddProjection(0, kFieldIdArticulo);
    View.AddProjection(0, kFieldDescripcion);
    View.AddProjection(0, kFieldImporte);
    BRW1.SelectControl = SELECT;
    BRW1.HideSelect = true;
    BRW1.Init(BROWSE_1, Queue.VIEWPOSITION, View, QueueBrowse1, Relate_ARTICULO, *this);
    // In ViewRecord the insert, change and delete buttons are never attached to the browse, while
    // the view button is attached in every mode.
    if (Request != fw::ViewRecord) {
      BRW1.InsertControl = INSERT_3;
      BRW1.ChangeControl = CHANGE_3;
      BRW1.DeleteControl = DELETE_3;
    }
    BRW1.ViewControl = VIEW_2;
    // The list's right-click menu offers the buttons' actions, and "&Elegir" while picking.
    BRW1.UsePopup = true;
    BRW1.EditViaPopup = true;

    // The row height and the resizer below act on the opened window, so they come after Open.
    if (Open(QuickWindow()) != rt::OpenResult::Ok) return fw::Level_Fatal;
    Window().setRowHeight(BROWSE_1, 11);
    Resizer.Init(Window(), fw::Resize_Spread);
    Resizer.SetParentDefaults();
    AddItem(Resizer);

    BRW1.Q = &Queue;
    // The description order steps by upper-case letters; the code order uses a StepLongClass that
    // is not given an Init call here.
    Sort1_StepClass.Init(fw::StepStringClass::Mode::UpperLetters);
    BRW1.AddSortOrder(&Sort1_StepClass, ART_POR_DESCRIPCION);
    Sort1_Locator.Init(&ART.DESCRIPCION, true);
    BRW1.AddLocator(Sort1_Locator);
    BRW1.AddSortOrder(&Sort0_StepClass, ART_POR_IDARTICULO);
    Sort0_Locator.Init(&ART.IDARTICULO, true);
    BRW1.AddLocator(Sort0_Locator);
    BRW1.AddField(rt::Binding::ushort(ART.IDARTICULO), rt::Binding::ushort(Queue.ART_IDARTICULO));
    BRW1.AddField(rt::Binding::string(ART.DESCRIPCION), rt::Binding::string(Queue.ART_DESCRIPCION));
    BRW1.AddField(rt::Binding::decimal(ART.IMPORTE), rt::Binding::decimal(Queue.ART_IMPORTE));
    // Identifies the update procedure that the browse hands to Run(number, request) below.
    BRW1.AskProcedure = 1;
    SetAlerts();
    return fw::Level_Benign;
  }

  using fw::WindowManager::Run;

  // The update procedure of the list: the article form with the browse's request. A browse that
  // was itself opened to view only never calls it.
  int Run(int number, int request) override {
    (void)fw::WindowManager::Run(number, request);
    // The base Run's result is discarded: in ViewRecord the form is skipped and the request is
    // reported cancelled, otherwise the article form's own result is returned.
    if (Request == fw::ViewRecord) return fw::RequestCancelled;
    return fw::CallProcedure(Actualiza_Articulos, request);
  }

 private:
  // Declared before QueueBrowse1, which is built from it; members are constructed in declaration
  // order, so Queue already exists at that point.
  Queue_Browse_1_Rec Queue{};
  fw::BrowseQueue QueueBrowse1{Queue};
  fw::ViewManager View;
  fw::ToolbarClass Toolbar;
  BRW1Class BRW1;
  fw::StepLocatorClass Sort0_Locator, Sort1_Locator;
  fw::StepLongClass Sort0_StepClass;
  fw::StepStringClass Sort1_StepClass;
  fw::WindowResizeClass Resizer;
};

}  // namespace

// RunProcedure receives ThisWindowClass as the manager of this window.
void Browse_Articulos() { fw::RunProcedure<ThisWindowClass>(); }

}  // namespace quillet
