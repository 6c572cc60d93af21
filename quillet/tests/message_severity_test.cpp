// Messages raised through Quillet's GlobalErrors, as its start-up sets it up, shown through the
// scripted front end: a question answered Yes or No gives 0 or 4, a notice 5; a fatal message ends
// the program with every thread ended and the drag-full-windows setting put back.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/error_class.h"
#include "framework/program_shell.h"
#include "framework/request_codes.h"
#include "framework/toolbar_class.h"
#include "framework/window_manager.h"
#include "quillet/app/platform.h"
#include "quillet/app/startup.h"
#include "quillet/tests/scenario_support.h"
#include "quillet/windows/browse_cabecera.h"
#include "runtime/event.h"
#include "runtime/threads.h"
#include "runtime/window.h"
#include "ui/scripted/program_driver.h"

namespace {

using scripted::Program;

constexpr const char* kFrame = "Marco de prueba";
constexpr int kAskSave = -2, kNotice = -3, kFatal = -4, kBrowse = -5;

// Written by TakeAccepted with what Throw returned. It stays -1 when no Throw came back, which the
// fatal test uses to show the raising call never returned. It is atomic because the program side
// writes it and the test body reads it.
std::atomic<int> g_result{-1};

// A frame of the test's own, run by Quillet's real start-up, whose menu raises messages.
class TestFrame : public fw::WindowManager {
 public:
  TestFrame(rt::Window& w, fw::ToolbarClass& tb) : fw::WindowManager(w), tb_(tb) {}
  int Init() override {
    // The procedure name is set before the base Init runs. Kill clears it with the no-argument
    // overload, but only after the base Kill returns 0.
    fw::GlobalErrors.SetProcedureName("Main");
    // A nonzero result from the base Init is passed on as it is, before any toolbar item or window
    // exists.
    if (int r = fw::WindowManager::Init(); r != 0) return r;
    AddItem(tb_);
    rt::WindowDecl decl(kFrame);
    decl.appFrame().size(300, 200).menu(rt::MenuDecl::menu(
        -1, "&Prueba",
        {rt::MenuDecl::item(kAskSave, "Guardar"), rt::MenuDecl::item(kNotice, "Aviso"),
         rt::MenuDecl::item(kFatal, "Fatal"), rt::MenuDecl::item(kBrowse, "Cabecera")}));
    // A failed Open makes Init report Level_Fatal, and a successful one reports Level_Benign.
    if (Open(decl) != rt::OpenResult::Ok) return fw::Level_Fatal;
    return fw::Level_Benign;
  }
  int Kill() override {
    if (int r = fw::WindowManager::Kill(); r != 0) return r;
    fw::GlobalErrors.SetProcedureName();
    return 0;
  }
  int TakeAccepted() override {
    switch (rt::field()) {
      // The first test expects Throw's result here to be 0 or 4, depending on the button answered.
      case kAskSave: g_result = fw::GlobalErrors.Throw(38); break;
      case kNotice: g_result = fw::GlobalErrors.Throw(25); break;
      case kFatal:
        // The file is named before Throw, so the fatal box text begins "Archivo (Cabecera) no pudo
        // ser abierto." as the second test checks.
        fw::GlobalErrors.SetFile("Cabecera");
        g_result = fw::GlobalErrors.Throw(26);
        break;
      // This starts quillet::Browse_Cabecera through rt::start. The fatal test then expects the
      // headers window to be open and two started threads, all of them ended.
      case kBrowse: rt::start(quillet::Browse_Cabecera, 50000); break;
      default: break;
    }
    // The base TakeAccepted runs after every case, including ids not listed here.
    return fw::WindowManager::TakeAccepted();
  }

 private:
  fw::ToolbarClass& tb_;
};

void testFrame() {
  rt::Window frame;
  fw::ToolbarClass toolbar;
  {
    // The inner scope destroys ThisWindow before frame.close() runs.
    TestFrame ThisWindow(frame, toolbar);
    // Run's result is narrowed to one byte for GlobalResponse.
    fw::GlobalResponse = static_cast<std::uint8_t>(ThisWindow.Run());
  }
  frame.close();
}

// Quillet's real start-up runs with testFrame in place of the program's own frame.
void testStartup() { quillet::StartupWith(testFrame); }

rt::ProgramDecl testProgram() {
  rt::ProgramDecl decl = quillet::QuilletProgram();
  // Only startup is replaced; the rest of QuilletProgram's declaration is kept.
  decl.startup = testStartup;
  return decl;
}

TEST(MessageSeverity, QuestionsAndNoticesGiveTheirResults) {
  struct Case {
    const char* what;
    int menu;
    int answer;
    int result;
    const char* caption;
    const char* text;
    int buttons;
    int default_button;
    const char* icon;
  };
  const Case cases[] = {
      {"question answered Yes", kAskSave, rt::BUTTON_YES, 0, "Guardar Registro",
       "¿ Desea guardar los cambios?", rt::BUTTON_YES + rt::BUTTON_NO, rt::BUTTON_YES,
       rt::ICON_Exclamation},
      {"question answered No", kAskSave, rt::BUTTON_NO, 4, "Guardar Registro",
       "¿ Desea guardar los cambios?", rt::BUTTON_YES + rt::BUTTON_NO, rt::BUTTON_YES,
       rt::ICON_Exclamation},
      {"notice", kNotice, rt::BUTTON_OK, 5, "No hay Registros",
       "No se encontraron registros disponibles para procesar.", rt::BUTTON_OK, 0,
       rt::ICON_Asterisk},
  };
  Program p(testProgram());
  ASSERT_TRUE(p.waitIdle());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset means each case reads only the result of its own Throw.
    g_result = -1;
    ASSERT_TRUE(p.chooseMenu(kFrame, c.menu));
    auto box = p.pendingMessage();
    ASSERT_TRUE(box.has_value()) << p.dump();
    EXPECT_EQ(box->caption, c.caption);
    EXPECT_EQ(box->text, c.text);
    EXPECT_EQ(box->buttons, c.buttons);
    // A default_button of 0 marks a case that does not check the default, as for the notice.
    if (c.default_button != 0) {
      EXPECT_EQ(box->default_button, c.default_button);
    }
    EXPECT_EQ(box->icon, c.icon);
    // The frame waits for the answer.
    EXPECT_FALSE(p.takesInput(kFrame));
    ASSERT_TRUE(p.answer(c.answer));
    EXPECT_EQ(g_result.load(), c.result);
    EXPECT_TRUE(p.takesInput(kFrame));
  }
  ASSERT_TRUE(p.closeWindow(kFrame));
  EXPECT_EQ(p.end(), 0);
}

TEST(MessageSeverity, FatalMessageEndsTheProgramWithEveryThread) {
  std::mutex mu;
  std::set<int> started, ended;
  // The watch is held in an optional so it can be reset before the recorded sets are compared. Its
  // callback fills started or ended under mu.
  std::optional<quillet_test::ThreadHookWatch> watch(
      std::in_place, [&](const quillet_test::ThreadHookRecord& r) {
        std::lock_guard<std::mutex> lk(mu);
        (r.kind == quillet_test::ThreadHookRecord::Kind::Started ? started : ended)
            .insert(r.thread);
      });
  // The setting starts at 1. It is expected to be 0 while the browse is open and 1 again after the
  // fatal end.
  quillet::standInPlatform().setDragFullWindows(1);
  g_result = -1;
  {
    // Wrapping the program with ThreadHookWatch::program is what routes thread start and end
    // records to the callback.
    Program p(quillet_test::ThreadHookWatch::program(testProgram()));
    ASSERT_TRUE(p.waitIdle());
    ASSERT_TRUE(p.chooseMenu(kFrame, kBrowse));
    ASSERT_TRUE(p.hasWindow(quillet_test::kHeaders));
    EXPECT_EQ(quillet::standInPlatform().dragFullWindows(), 0);
    ASSERT_TRUE(p.chooseMenu(kFrame, kFatal));
    auto box = p.pendingMessage();
    ASSERT_TRUE(box.has_value()) << p.dump();
    EXPECT_EQ(box->caption, "Error de Acceso");
    const std::string text = box->text;
    // rfind with position 0 returns 0 only when the text begins with this prefix.
    EXPECT_EQ(text.rfind("Archivo (Cabecera) no pudo ser abierto.", 0), 0u) << text;
    EXPECT_NE(text.find("  Press OK to end this application"), std::string::npos) << text;
    EXPECT_EQ(box->buttons, rt::BUTTON_OK);
    ASSERT_TRUE(p.answer(rt::BUTTON_OK));
    // A fatal message makes end() return ErrorClass::kFatalExitCode instead of 0.
    EXPECT_EQ(p.end(), fw::ErrorClass::kFatalExitCode);
    EXPECT_TRUE(p.titles().empty());
    // The raising call never returned into the program.
    EXPECT_EQ(g_result.load(), -1);
  }
  // The watch is destroyed first, and the sets are then read under the same mutex the callback
  // uses.
  watch.reset();
  std::lock_guard<std::mutex> lk(mu);
  EXPECT_EQ(started.size(), 2u);
  EXPECT_EQ(ended, started);
  // The user's desktop setting is not left changed by a program that ended on an error.
  EXPECT_EQ(quillet::standInPlatform().dragFullWindows(), 1);
}

}  // namespace
