/*
 * Declares and runs the application frame. AppFrameDecl builds the resizable, maximized frame with
 * its status bar and five menus, and Main runs a MainWindow over that frame until it ends.
 * MainWindow opens the frame in Init and lets the key navigator see each event before the base
 * class does. It also passes every accepted field to takeBrowseMenu, which starts a new browse
 * thread for either table entry. The manager lives in an inner block, so it is destroyed before
 * the frame it manages is closed.
 */
#include "quillet/app/main_frame.h"

#include "framework/request_codes.h"
#include "framework/toolbar_class.h"
#include "framework/window_manager.h"
#include "quillet/app/keynav.h"
#include "quillet/windows/browse_articulos.h"
#include "quillet/windows/browse_cabecera.h"
#include "runtime/codepage.h"
#include "runtime/event.h"
#include "runtime/threads.h"
#include "runtime/window.h"

namespace quillet {
namespace {

// Texts are written here in UTF-8 and held by the window model in Windows-1252.
std::string t(const char* utf8) { return rt::utf8ToCp1252(utf8); }

// Builds one menu item with its status text, both converted from UTF-8 by t. StdAction::None
// leaves the item with no standard action, so any work it does must come from the window's own
// code, as the two table entries get it in takeBrowseMenu.
rt::MenuDecl entry(int feq, const char* text, const char* status, rt::StdAction action) {
  rt::MenuDecl m = rt::MenuDecl::item(feq, t(text));
  m.status(t(status));
  if (action != rt::StdAction::None) m.action(action);
  return m;
}

class MainWindow : public fw::WindowManager {
 public:
  MainWindow(rt::Window& frame, KeyNavClass& keynav, fw::ToolbarClass& toolbar)
      : fw::WindowManager(frame), keynav_(keynav), toolbar_(toolbar) {}

  int Init() override {
    // Any level other than Level_Benign from the procedure set-up is passed back unchanged, before
    // the frame is even opened.
    if (int r = InitProcedure("Main", 1, &toolbar_); r != fw::Level_Benign) return r;
    // A frame that fails to open ends the procedure as fatal, so alerts and key navigation are
    // only set up on an open frame.
    if (Open(AppFrameDecl()) != rt::OpenResult::Ok) return fw::Level_Fatal;
    SetAlerts();
    keynav_.Init(0);
    return fw::Level_Benign;
  }

  int TakeAccepted() override {
    // One handler per menu, in menu order; only "&Tablas" has work of its own, the other entries
    // carry standard actions.
    takeBrowseMenu(rt::field());
    // The base class still runs for every accepted field, table entries included, after the table
    // handler.
    return fw::WindowManager::TakeAccepted();
  }

  int TakeEvent() override {
    // Key navigation gets first look at each event. When it answers 1 the event counts as handled
    // and the base class never sees it.
    if (keynav_.TakeEvent() == 1) return fw::Level_Handled;
    return fw::WindowManager::TakeEvent();
  }

 private:
  // Compares the accepted field with the two table entries. Any other field, including the
  // standard-action items, falls through and does nothing here.
  static void takeBrowseMenu(int feq) {
    // The thread number is not kept: every choice opens another, independent browse.
    switch (feq) {
      case appframe::BROWSE_ARTICULOS: rt::start(Browse_Articulos, kBrowseStack); break;
      case appframe::BROWSE_CABECERA: rt::start(Browse_Cabecera, kBrowseStack); break;
      default: break;
    }
  }

  KeyNavClass& keynav_;
  fw::ToolbarClass& toolbar_;
};

}  // namespace

rt::WindowDecl AppFrameDecl() {
  using rt::MenuDecl;
  using rt::StdAction;
  namespace f = appframe;
  // The title goes through t like every menu text, so the accented characters reach the window
  // model in its codepage.
  rt::WindowDecl decl(t("Demostración de Quillet Optimisado"));
  decl.appFrame()
      .size(505, 318)
      .frame(rt::FrameKind::Resizable)
      .systemMenu()
      .maxBox()
      .maximized()
      .font("MS Sans Serif", 8)
      .icon("WAFRAME.ICO")
      .statusBar({-1, 80, 120, 45});
  decl.menu(MenuDecl::menu(f::FILEMENU, t("&Archivo"),
                           {entry(f::PRINTSETUP, "&Configurar Impresora ...",
                                  "Configurar Impresora", StdAction::PrintSetup),
                            MenuDecl::separator(),
                            entry(f::EXIT, "&Salir", "Salir de la aplicación", StdAction::Close)}));
  decl.menu(MenuDecl::menu(
      f::EDITMENU, t("&Editar"),
      {entry(f::CUT, "Co&rtar", "Corta lo seleccionado al Portapapeles", StdAction::Cut),
       entry(f::COPY, "&Copiar", "Copia los seleccionado al Portapapeles", StdAction::Copy),
       entry(f::PASTE, "&Pegar", "Pega desde el Portapapeles", StdAction::Paste)}));
  decl.menu(
      MenuDecl::menu(f::BROWSEMENU, t("&Tablas"),
                     {entry(f::BROWSE_ARTICULOS, "Articulos", "Browse Articulos", StdAction::None),
                      entry(f::BROWSE_CABECERA, "Cabecera", "Browse Cabecera", StdAction::None)}));
  decl.menu(MenuDecl::menu(
      f::WINDOWMENU, t("&Ventana"),
      {entry(f::TILE, "&Mosaico", "Disponer en forma de mosaico las ventanas", StdAction::Tile),
       entry(f::CASCADE, "&Cascada", "Disponer en modo cascada las ventanas abiertas",
             StdAction::Cascade),
       entry(f::ARRANGE, "&Acomodar Iconos", "Acomodar iconos para ventanas minimizadas",
             StdAction::Arrange)}));
  decl.menu(MenuDecl::menu(
      f::HELPMENU, t("A&yuda"),
      {entry(f::HELPINDEX, "&Contenido", "Ver el contenido del archivo de Ayuda",
             StdAction::HelpIndex),
       entry(f::HELPSEARCH, "&Buscar ayuda...", "Buscar Ayuda para un tema determinado",
             StdAction::HelpSearch),
       entry(f::HELPONHELP, "&Cómo usar la ayuda",
             "Provee información general de como usar la Ayuda", StdAction::HelpOnHelp)}));
  return decl;
}

void Main() {
  // Declared outside the inner block because the key navigator and the manager hold references to
  // it for their whole lives.
  rt::Window AppFrame;
  KeyNavClass KeyNav(AppFrame);
  fw::ToolbarClass Toolbar;
  {
    MainWindow ThisWindow(AppFrame, KeyNav, Toolbar);
    // Run's result becomes the program's global response.
    fw::SetGlobalResponse(ThisWindow.Run());
  }
  // Reached only after ThisWindow has left scope, so the manager never outlives the open frame.
  AppFrame.close();
}

}  // namespace quillet
