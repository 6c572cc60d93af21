#include "brassol/app/main_frame.h"

#include "brassol/app/acerca.h"
#include "brassol/windows/browse_marcas.h"
#include "brassol/windows/browse_productos.h"
#include "brassol/windows/browse_productos2.h"
#include "framework/program_globals.h"
#include "framework/program_shell.h"
#include "framework/request_codes.h"
#include "framework/toolbar_class.h"
#include "framework/window_manager.h"
#include "framework/window_placement.h"
#include "runtime/event.h"
#include "runtime/threads.h"
#include "runtime/window.h"

namespace brassol {
namespace {

rt::MenuDecl entry(int feq, const char* text, const char* status, rt::StdAction action) {
  rt::MenuDecl m = rt::MenuDecl::item(feq, text);
  if (status[0] != '\0') m.status(status);
  if (action != rt::StdAction::None) m.action(action);
  return m;
}

class MainWindow : public fw::WindowManager {
 public:
  MainWindow(rt::Window& frame, fw::ToolbarClass& toolbar)
      : fw::WindowManager(frame), toolbar_(toolbar) {}

  int Init() override {
    if (int r = InitProcedure("Main", 1, &toolbar_); r != fw::Level_Benign) return r;
    // The placement kept in the INI file goes into the structure, so the frame is first shown
    // where it stays.
    rt::WindowDecl decl = AppFrameDecl();
    if (fw::WindowPlacement kept; fw::INIMgr.Fetch(kFrameSection, kept))
      fw::ApplyPlacement(kept, decl);
    if (Open(decl) != rt::OpenResult::Ok) return fw::Level_Fatal;
    SetAlerts();
    return fw::Level_Benign;
  }

  int Kill() override {
    if (int r = fw::WindowManager::Kill(); r != fw::Level_Benign) return r;
    // The program checks no INI result: a file that cannot be written only loses the placement.
    if (Opened) (void)fw::INIMgr.Update(kFrameSection, fw::PlacementOf(Window()));
    return fw::Level_Benign;
  }

  int TakeAccepted() override {
    // One handler per menu, in menu order; only "&Tablas" has work of its own, the other entries
    // carry standard actions.
    takeBrowseMenu(rt::field());
    return fw::WindowManager::TakeAccepted();
  }

  int TakeWindowEvent() override {
    const int result = fw::WindowManager::TakeWindowEvent();
    if (rt::event() == rt::EVENT_OpenWindow) rt::start(Acerca);
    return result;
  }

 private:
  static void takeBrowseMenu(int feq) {
    // The thread number is not kept: every choice opens another, independent list.
    switch (feq) {
      case appframe::BROWSEPRODUCTOS:
        rt::start(BrowseProductos, kBrowseStack);  // the new thread starts with request 0
        break;
      case appframe::BROWSEMARCAS: rt::start(BrowseMarcas, kBrowseStack); break;
      case appframe::TABLASPRODUCTO2:
        // On this thread: the list's window is a top-level window above the frame, and the frame
        // takes no input until it closes.
        (void)fw::CallProcedure(BrowseProductos2, 0);
        break;
      default: break;
    }
  }

  fw::ToolbarClass& toolbar_;
};

}  // namespace

rt::WindowDecl AppFrameDecl() {
  using rt::MenuDecl;
  using rt::StdAction;
  namespace f = appframe;
  rt::WindowDecl decl("Crear Quillet desde el dicionario a partit de cero");
  decl.appFrame()
      .size(505, 318)
      .frame(rt::FrameKind::Resizable)
      .systemMenu()
      .maxBox()
      .font("MS Sans Serif", 8)
      .icon("WAFRAME.ICO")
      .statusBar({-1, 80, 120, 45});
  decl.menu(MenuDecl::menu(
      f::FILEMENU, "&File",
      {entry(f::PRINTSETUP, "&Print Setup ...", "Setup printer", StdAction::PrintSetup),
       MenuDecl::separator(), entry(f::EXIT, "E&xit", "Exit this application", StdAction::Close)}));
  decl.menu(MenuDecl::menu(f::EDITMENU, "&Edit",
                           {entry(f::CUT, "Cu&t", "Cut Selection To Clipboard", StdAction::Cut),
                            entry(f::COPY, "&Copy", "Copy Selection To Clipboard", StdAction::Copy),
                            entry(f::PASTE, "&Paste", "Paste From Clipboard", StdAction::Paste)}));
  decl.menu(MenuDecl::menu(
      f::BROWSEMENU, "&Tablas",
      {entry(f::BROWSEPRODUCTOS, "Productos", "Browse Productos", StdAction::None),
       entry(f::BROWSEMARCAS, "Marcas", "Browse Marcas", StdAction::None), MenuDecl::separator(),
       entry(f::TABLASPRODUCTO2, "Producto 2", "", StdAction::None)}));
  decl.menu(MenuDecl::menu(
      f::WINDOWMENU, "&Window",
      {entry(f::TILE, "T&ile", "Arrange multiple opened windows", StdAction::Tile),
       entry(f::CASCADE, "&Cascade", "Arrange multiple opened windows", StdAction::Cascade),
       entry(f::ARRANGE, "&Arrange Icons", "Arrange the icons for minimized windows",
             StdAction::Arrange)}));
  decl.menu(MenuDecl::menu(
      f::HELPMENU, "&Help",
      {entry(f::HELPINDEX, "&Contents", "View the contents of the help file", StdAction::HelpIndex),
       entry(f::HELPSEARCH, "&Search for Help On...", "Search for help on a subject",
             StdAction::HelpSearch),
       entry(f::HELPONHELP, "&How to Use Help", "Provides general instructions on using help",
             StdAction::HelpOnHelp)}));
  return decl;
}

void Main() {
  fw::ToolbarClass Toolbar;
  fw::RunProcedure<MainWindow>(Toolbar);
}

}  // namespace brassol
