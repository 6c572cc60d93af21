/*
 * Declares Brassol's About window and runs it as a window procedure. Init opens the declared
 * window, starts its close timer and ties three mouse clicks to the window's own alert slots.
 * TakeWindowEvent lets the base manager handle each event first, then posts a close when closes()
 * matches it. Acerca supplies the toolbar the procedure uses.
 */
#include "brassol/app/acerca.h"

#include "framework/request_codes.h"
#include "framework/toolbar_class.h"
#include "framework/window_manager.h"
#include "runtime/codepage.h"
#include "runtime/event.h"
#include "runtime/post.h"
#include "runtime/window.h"

namespace brassol {
namespace {

// The window's own alert slots for the clicks that close it.
constexpr int kSlotLeft = 255;
constexpr int kSlotLeftDouble = 254;
constexpr int kSlotRight = 253;

class AcercaWindow : public fw::WindowManager {
 public:
  AcercaWindow(rt::Window& window, fw::ToolbarClass& toolbar)
      : fw::WindowManager(window), toolbar_(toolbar) {}

  int Init() override {
    // Any level other than Level_Benign is passed back unchanged, and the window is never opened.
    if (int r = InitProcedure("Acerca", 1, &toolbar_); r != fw::Level_Benign) return r;
    if (Open(AcercaDecl()) != rt::OpenResult::Ok) return fw::Level_Fatal;
    // 700 hundredths is 7 seconds; closes() treats the first timer event as a close.
    Window().setTimer(acerca::kCloseTimer);
    Window().setAlert(0, kSlotLeft, rt::MouseLeft);
    Window().setAlert(0, kSlotLeftDouble, rt::MouseLeft2);
    Window().setAlert(0, kSlotRight, rt::MouseRight);
    SetAlerts();
    return fw::Level_Benign;
  }

  int TakeWindowEvent() override {
    // The base handling runs first and its result is returned as is; the close is posted in
    // addition, not instead.
    const int result = fw::WindowManager::TakeWindowEvent();
    if (closes(rt::event(), rt::keyCode())) rt::post(rt::EVENT_CloseWindow);
    return result;
  }

 private:
  // A click anywhere on the window, the user turning to another window, or the timer's first tick.
  static bool closes(int event, int key) {
    switch (event) {
      case rt::EVENT_AlertKey:
        // Only these three mouse codes close the window; any other alert key does not.
        return key == rt::MouseLeft || key == rt::MouseLeft2 || key == rt::MouseRight;
      case rt::EVENT_LoseFocus:
      case rt::EVENT_Timer: return true;
      default: return false;
    }
  }

  fw::ToolbarClass& toolbar_;
};

// A line below the bar: the narrow bold face at the window's size.
rt::ControlDecl lowerLine(int feq, const char* utf8, int y) {
  // Converted because the structure's texts are in Windows-1252, so "catálogo" keeps its accented
  // letter.
  return rt::ControlDecl::string(feq, rt::utf8ToCp1252(utf8))
      .at(14, y, 176, 9)
      .font("Arial Narrow", 8, true);
}

}  // namespace

rt::WindowDecl AcercaDecl() {
  namespace a = acerca;
  rt::WindowDecl decl;
  decl.size(204, 112).frame(rt::FrameKind::None).systemMenu(false).gray().font("MS Sans Serif", 8);
  // The background spans x -3 to 204 and y -116 to 111, which covers the whole 204 x 112 window.
  decl.control(rt::ControlDecl::panel(a::BACKGROUND).at(-3, -116, 207, 227))
      .control(rt::ControlDecl::panel(a::TEXT_FRAME).at(7, 6, 191, 98))
      .control(rt::ControlDecl::string(a::STRING2, "Creando  Quillet ")
                   .at(11, 12, 185, 14)
                   .font("", 14, true))
      .control(rt::ControlDecl::panel(a::BAR).at(8, 42, 188, 7))
      .control(rt::ControlDecl::string(a::STRING2_2, "Desde el Dicionario ")
                   .at(14, 27, 171, 14)
                   .font("", 14, true))
      .control(lowerLine(a::LINE1, "Brassol: catálogo de productos y marcas", 53))
      .control(lowerLine(a::LINE2, "Tablas: Productos y Marcas", 62))
      .control(lowerLine(a::LINE3, "Los datos quedan en la carpeta de trabajo", 71))
      .control(lowerLine(a::LINE4, "El marco guarda su lugar en Brassol.INI", 80))
      .control(lowerLine(a::LINE5, "Pulse sobre esta ventana para cerrarla", 89));
  return decl;
}

void Acerca() {
  fw::ToolbarClass Toolbar;
  // AcercaWindow keeps only a reference to Toolbar, so Toolbar must stay alive while RunProcedure
  // runs the window.
  fw::RunProcedure<AcercaWindow>(Toolbar);
}

}  // namespace brassol
