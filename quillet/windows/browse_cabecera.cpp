/*
 * Builds and runs the invoice header list: a paged list over CABECERA whose order follows the
 * current tab, with add, change and delete buttons that pass the browse's request on to the
 * invoice form. Init opens the relation and the window first, then binds the browse and registers
 * the date order and the number order with their locators. It then pairs each header field with
 * its queue column. The form is reached through Run(number, request), which skips it in
 * ViewRecord.
 */
#include "quillet/windows/browse_cabecera.h"

#include <cstdint>
#include <cstring>

#include "framework/browse_class.h"
#include "framework/browse_queue.h"
#include "framework/locator_class.h"
#include "framework/request_codes.h"
#include "framework/step_class.h"
#include "framework/toolbar_class.h"
#include "framework/view_manager.h"
#include "framework/window_manager.h"
#include "framework/window_resize_class.h"
#include "quillet/tables/cabecera.h"
#include "quillet/tables/dictionary.h"
#include "quillet/windows/actualiza_cabecera.h"
#include "runtime/window.h"
#include "runtime/window_decl.h"

namespace quillet {
namespace {

using namespace browse_cabecera;

#pragma pack(push, 1)
// Packed to one-byte alignment with no padding; the three data fields match the AddField pairs of
// Init in order, with FECHA bound as a 32-bit long.
struct Queue_Browse_1_Rec {
  std::uint16_t CAB_IDCABECERA;
  std::int32_t CAB_FECHA;
  rt::PackedDecimal<4, 2> CAB_TOTAL;
  std::uint8_t MARK;
  char VIEWPOSITION[1024];
};
#pragma pack(pop)

// Unlike the article browse, the frame here is resizable; the Resizer added in Init spreads the
// controls when the size changes.
rt::WindowDecl QuickWindow() {
  rt::WindowDecl decl("Recorrer la tabla Cabecera");
  decl.mdiChild()
      .size(459, 290)
      .frame(rt::FrameKind::Resizable)
      .systemMenu()
      .gray()
      .font("MS Sans Serif", 8)
      .help("Browse:Cabecera")
      .control(rt::ControlDecl::sheet(CURRENTTAB).at(4, 4, 447, 254))
      .control(rt::ControlDecl::tab(TAB_2, CURRENTTAB, "&1) Por IDCabecera"))
      .control(rt::ControlDecl::tab(TAB_3, CURRENTTAB, "&2) Por Fecha"))
      .control(rt::ControlDecl::list(BROWSE_1,
                                     "53R(2)|F~IDCabecera~C(0)@n_4B@52R(2)|F~Fecha~C(0)@d6B@"
                                     "40R(2)|F~Total~C(0)@n-10.2B@")
                   .at(9, 23, 434, 233)
                   .pageLoaded()
                   .status("Recorriendo la tabla Cabecera")
                   .tip("Recorriendo la tabla Cabecera"))
      .control(rt::ControlDecl::button(INSERT_3, "&Agregar")
                   .at(74, 265, 49, 14)
                   .icon("a.ICO")
                   .status("Agregar un Registro")
                   .tip("Agregar un Registro"))
      .control(rt::ControlDecl::button(CHANGE_3, "&Cambiar")
                   .at(133, 265, 49, 14)
                   .icon("c.ICO")
                   .status("Cambiar un Registro")
                   .tip("Cambiar un Registro"))
      .control(rt::ControlDecl::button(DELETE_3, "&Borrar")
                   .at(189, 265, 49, 14)
                   .icon("b.ICO")
                   .status("Borrar el Registro")
                   .tip("Borrar el Registro"))
      .control(rt::ControlDecl::button(CLOSE, "&Cerrar")
                   .at(373, 266, 49, 14)
                   .status("Cerrar la ventana")
                   .tip("Cerrar la ventana"));
  return decl;
}

// The header list: one order per tab of the sheet.
class BRW1Class : public fw::BrowseClass {
 public:
  Queue_Browse_1_Rec* Q = nullptr;

  int ResetSort(bool force) override {
    const fw::WindowManager* w = Window();
    // Order 1 is CAB_POR_FECHA and order 2 is CAB_POR_IDCABECERA, following the AddSortOrder calls
    // in Init; without a window the number order is used.
    if (w != nullptr && w->Window().currentTab(CURRENTTAB) == TAB_3) return SetSort(1, force);
    return SetSort(2, force);
  }
  void Fetch(int move) override { fw::BrowseClass::Fetch(move); }
};

class ThisWindowClass : public fw::WindowManager {
 public:
  explicit ThisWindowClass(rt::Window& window) : fw::WindowManager(window) {}

  int Init() override {
    if (int r = InitProcedure("Browse:Cabecera", BROWSE_1, &Toolbar); r != fw::Level_Benign)
      return r;
    // While picking, Cerrar means no choice was made; otherwise it completes the browse.
    AddItem(CLOSE, Request == fw::SelectRecord ? fw::RequestCancelled : fw::RequestCompleted);
    if (int r = OpenRelation(*Relate_CABECERA); r != fw::Level_Benign) return r;

    // The window opens before the browse binds to its list (the list's page size comes from it).
    if (Open(QuickWindow()) != rt::OpenResult::Ok) return fw::Level_Fatal;
    View.Init(CABECERA_File(), &CAB);
    // No select or view control is set, so this browse offers only insert, change and delete.
    BRW1.Init(BROWSE_1, Queue.VIEWPOSITION, View, QueueBrowse1, Relate_CABECERA, *this);
    // ViewRecord leaves the three buttons unattached, so in that mode the list can only be read.
    if (Request != fw::ViewRecord) {
      BRW1.InsertControl = INSERT_3;
      BRW1.ChangeControl = CHANGE_3;
      BRW1.DeleteControl = DELETE_3;
    }
    Window().setRowHeight(BROWSE_1, 11);
    Resizer.Init(Window(), fw::Resize_Spread);
    Resizer.SetParentDefaults();
    AddItem(Resizer);
    BRW1.Q = &Queue;
    // The date order is added first so that it becomes order 1, the one ResetSort picks under the
    // Por Fecha tab.
    BRW1.AddSortOrder(&Sort1_StepClass, CAB_POR_FECHA);
    Sort1_Locator.Init(&CAB.FECHA, true);
    BRW1.AddLocator(Sort1_Locator);
    BRW1.AddSortOrder(&Sort0_StepClass, CAB_POR_IDCABECERA);
    Sort0_Locator.Init(&CAB.IDCABECERA, true);
    BRW1.AddLocator(Sort0_Locator);
    BRW1.AddField(rt::Binding::ushort(CAB.IDCABECERA), rt::Binding::ushort(Queue.CAB_IDCABECERA));
    BRW1.AddField(rt::Binding::long_(CAB.FECHA), rt::Binding::long_(Queue.CAB_FECHA));
    BRW1.AddField(rt::Binding::decimal(CAB.TOTAL), rt::Binding::decimal(Queue.CAB_TOTAL));
    // Identifies the update procedure that the buttons' requests reach through Run(number,
    // request) below.
    BRW1.AskProcedure = 1;
    SetAlerts();
    return fw::Level_Benign;
  }

  using fw::WindowManager::Run;

  // The update procedure of the list: the invoice form with the browse's request.
  int Run(int number, int request) override {
    (void)fw::WindowManager::Run(number, request);
    // In ViewRecord the form is never opened; otherwise the form's own response is returned and
    // the base Run's result is dropped.
    if (Request == fw::ViewRecord) return fw::RequestCancelled;
    return fw::CallProcedure(Actualiza_Cabecera, request);
  }

 private:
  // Built before QueueBrowse1, which is constructed from it; members are initialized in
  // declaration order.
  Queue_Browse_1_Rec Queue{};
  fw::BrowseQueue QueueBrowse1{Queue};
  fw::ViewManager View;
  fw::ToolbarClass Toolbar;
  BRW1Class BRW1;
  fw::StepLocatorClass Sort0_Locator, Sort1_Locator;
  // Both orders step as long values, one for the header number and one for the date.
  fw::StepLongClass Sort0_StepClass, Sort1_StepClass;
  fw::WindowResizeClass Resizer;
};

}  // namespace

// RunProcedure receives ThisWindowClass as the manager of this window.
void Browse_Cabecera() { fw::RunProcedure<ThisWindowClass>(); }

}  // namespace quillet
