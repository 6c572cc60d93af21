// The article browse, picker and form driven through the scripted front end: the menu start and
// the select protocol (through a caller procedure of the test's own that passes an ARTICULO buffer
// with request 4), the insert form with the next free code, required fields, view mode, Ctrl+H,
// the two orders, the locators and deleting.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/program_shell.h"
#include "framework/request_codes.h"
#include "framework/toolbar_class.h"
#include "framework/window_manager.h"
#include "quillet/app/startup.h"
#include "quillet/tables/articulo.h"
#include "quillet/tests/scenario_support.h"
#include "quillet/windows/actualiza_articulos.h"
#include "quillet/windows/browse_articulos.h"
#include "runtime/event.h"
#include "runtime/threads.h"
#include "runtime/vocabulary.h"
#include "runtime/window.h"
#include "store/file.h"
#include "ui/scripted/program_driver.h"

namespace {

using quillet_test::kArticles;
using quillet_test::kChangeTitle;
using quillet_test::kInsertTitle;
using quillet_test::kViewTitle;
using scripted::Program;
namespace ba = quillet::browse_articulos;
namespace aa = quillet::actualiza_articulos;
using quillet::ARTICULO;
using quillet_test::column;
using quillet_test::trim;

constexpr const char* kFrame = "Marco de prueba";
constexpr int kCall = -2;

// ----- A caller procedure: passes a buffer and a request to a procedure on a thread of its own,
// and keeps what came back. -----

struct Call {
  // The procedure Caller runs; call() sets it together with the request and the buffer before
  // choosing the menu.
  rt::Procedure procedure = nullptr;
  // Written to fw::GlobalRequest just before the procedure runs. The tests use 0 for the menu
  // start, fw::SelectRecord for the picker and fw::ViewRecord for a direct view.
  std::uint8_t request = 0;
  // Copied into quillet::ART before the call, so the procedure finds it as the caller's record
  // buffer.
  ARTICULO in{};
};
struct CallResult {
  // Becomes true only after the procedure has returned; result() polls it.
  bool done = false;
  // Stays -1 until Caller copies fw::GlobalResponse into it.
  int response = -1;
  // quillet::ART as the procedure left it. Several tests compare it byte for byte with a record
  // they built.
  ARTICULO out{};
};

// Guards g_call and g_result. The test thread writes them, and the program thread that runs Caller
// reads and fills them.
std::mutex g_mu;
Call g_call;
CallResult g_result;

// Runs on the thread started from the frame's menu. It copies g_call under the lock, then sets the
// globals and runs the procedure without holding the lock, so the test thread can keep driving the
// procedure's windows meanwhile. Taking the copy first means a later call() cannot change what
// this thread runs.
void Caller() {
  Call c;
  {
    std::lock_guard<std::mutex> lk(g_mu);
    c = g_call;
  }
  // The inputs are set on this thread immediately before the call, so nothing runs between setting
  // them and the procedure reading them.
  quillet::ART = c.in;
  fw::GlobalRequest = c.request;
  c.procedure();
  std::lock_guard<std::mutex> lk(g_mu);
  g_result.done = true;
  // Stored together with the buffer under the lock, so result() sees done only with both values
  // filled.
  g_result.response = fw::GlobalResponse;
  g_result.out = quillet::ART;
}

class TestFrame : public fw::WindowManager {
 public:
  TestFrame(rt::Window& w, fw::ToolbarClass& tb) : fw::WindowManager(w), tb_(tb) {}
  // Sets the error procedure name, runs the base Init and adds the toolbar. It then opens a 400 by
  // 300 application frame with one menu. A nonzero base result is passed back unchanged, and a
  // failed Open gives fw::Level_Fatal.
  int Init() override {
    fw::GlobalErrors.SetProcedureName("Main");
    if (int r = fw::WindowManager::Init(); r != 0) return r;
    AddItem(tb_);
    rt::WindowDecl decl(kFrame);
    decl.appFrame().size(400, 300).menu(
        rt::MenuDecl::menu(-1, "&Prueba", {rt::MenuDecl::item(kCall, "Llamar")}));
    if (Open(decl) != rt::OpenResult::Ok) return fw::Level_Fatal;
    return fw::Level_Benign;
  }
  // The procedure name is cleared only when the base Kill returned 0; otherwise its result is
  // returned first.
  int Kill() override {
    if (int r = fw::WindowManager::Kill(); r != 0) return r;
    fw::GlobalErrors.SetProcedureName();
    return 0;
  }
  // Starts Caller on a new thread for the "Llamar" item, and still hands every accepted event to
  // the base class.
  int TakeAccepted() override {
    if (rt::field() == kCall) rt::start(Caller, 50000);
    return fw::WindowManager::TakeAccepted();
  }

 private:
  fw::ToolbarClass& tb_;
};

// ThisWindow lives in its own scope, so it is destroyed before frame.close(). The Run result,
// narrowed to a byte, becomes fw::GlobalResponse.
void testFrame() {
  rt::Window frame;
  fw::ToolbarClass toolbar;
  {
    TestFrame ThisWindow(frame, toolbar);
    fw::GlobalResponse = static_cast<std::uint8_t>(ThisWindow.Run());
  }
  frame.close();
}

// Runs the program's start-up with testFrame in place of its own frame.
void testStartup() { quillet::StartupWith(testFrame); }

// The program's own declaration with only the startup procedure replaced, so the tests get the
// real tables and windows under the test frame.
rt::ProgramDecl testProgram() {
  rt::ProgramDecl decl = quillet::QuilletProgram();
  decl.startup = testStartup;
  return decl;
}

// ----- Records and tables -----

ARTICULO art(std::uint16_t id, const char* desc, const char* price) {
  // Zero-initialised, so any field not set below stays zero.
  ARTICULO a{};
  a.IDARTICULO = id;
  // The description is blank-padded to the field's size and the text is copied without a
  // terminator, cut at the field's size. For example, "Clavo" fills the first five bytes and the
  // rest stay spaces.
  std::memset(a.DESCRIPCION, ' ', sizeof a.DESCRIPCION);
  std::memcpy(a.DESCRIPCION, desc, std::min(std::strlen(desc), sizeof a.DESCRIPCION));
  // A price the field cannot take records a test failure, but the record is still returned.
  EXPECT_EQ(a.IMPORTE.assign(*rt::Decimal::parse(price)), rt::DecimalStatus::Ok);
  return a;
}

// Reads the stored articles through the ART_POR_IDARTICULO key, so tests can check the table apart
// from what the list shows.
std::vector<ARTICULO> readAll() {
  return quillet_test::readAll<ARTICULO>(quillet::ARTICULO_Def(), quillet::ART_POR_IDARTICULO);
}
void addAll(const std::vector<ARTICULO>& recs) {
  quillet_test::addAll(quillet::ARTICULO_Def(), recs);
}

// A copy of the article, so that it outlives the vector it was found in.
std::optional<ARTICULO> findArt(const std::vector<ARTICULO>& all, std::uint16_t id) {
  // Returns the first article with this code, or nullopt when there is none.
  for (const auto& a : all)
    if (a.IDARTICULO == id) return a;
  return std::nullopt;
}

std::string desc(const ARTICULO& a) {
  // The padded field is trimmed, so an all-blank description comes back as "".
  return trim(std::string(a.DESCRIPCION, sizeof a.DESCRIPCION));
}
// Two decimals, so a stored 2.5 reads as "2.50".
std::string price(const ARTICULO& a) { return a.IMPORTE.value().toString(2); }

// ----- Fixtures -----

class Articulos : public ::testing::Test {
 protected:
  // Each test starts only once the program has come to rest; p, as a member, is already built when
  // SetUp runs.
  void SetUp() override { ASSERT_TRUE(p.waitIdle()); }

  // Calls `procedure` with `request` and the buffer `in` on a new thread of the program.
  testing::AssertionResult call(rt::Procedure procedure, std::uint8_t request, const ARTICULO& in) {
    {
      // Both globals are reset under the lock before the menu is chosen, so result() cannot see
      // the done flag of an earlier call.
      std::lock_guard<std::mutex> lk(g_mu);
      g_call = Call{procedure, request, in};
      g_result = CallResult{};
    }
    // The menu choice makes TestFrame start Caller. The returned result only says whether the
    // choice was made, not whether the procedure has finished.
    return p.chooseMenu(kFrame, kCall);
  }
  testing::AssertionResult pick(const ARTICULO& in) {
    return call(quillet::Browse_Articulos, fw::SelectRecord, in);
  }

  // What the last call gave back, once its procedure has returned.
  CallResult result() {
    // Polls up to 200 times at 10 ms, about two seconds. On timeout the default CallResult comes
    // back with done false and response -1.
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard<std::mutex> lk(g_mu);
        if (g_result.done) return g_result;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return CallResult{};
  }

  std::string highlighted(int column_index) {
    auto rows = p.listRows(kArticles, ba::BROWSE_1);
    const int row = p.selectedRow(kArticles, ba::BROWSE_1);
    if (row < 1 || row > static_cast<int>(rows.size())) return "<none>";
    return trim(rows[row - 1][column_index]);
  }

  // Built from testProgram(), so every test of this fixture has the test frame and its "Llamar"
  // menu.
  Program p{testProgram()};
};

// ----- The menu start and the way the window closes -----

TEST(ArticulosMenu, StartedFromTheMenuHidesElegir) {
  // Uses the real program declaration, with its own frame and menu, rather than testProgram().
  Program p(quillet::QuilletProgram());
  ASSERT_TRUE(p.waitIdle());
  ASSERT_TRUE(p.chooseMenu(quillet_test::kFrame, {"&Tablas", "Articulos"}));
  ASSERT_TRUE(p.hasWindow(kArticles)) << p.dump();
  // Started from the menu the browse is not picking, so "&Elegir" is both hidden and disabled.
  EXPECT_TRUE(p.hidden(kArticles, ba::SELECT));
  EXPECT_FALSE(p.enabled(kArticles, ba::SELECT));
  EXPECT_TRUE(p.enabled(kArticles, ba::INSERT_3));
  // An empty list offers nothing to view, change or delete.
  for (int feq : {ba::VIEW_2, ba::CHANGE_3, ba::DELETE_3})
    EXPECT_FALSE(p.enabled(kArticles, feq)) << feq;
  ASSERT_TRUE(p.click(kArticles, ba::CLOSE));
  EXPECT_FALSE(p.hasWindow(kArticles));
}

// "&Archivo", "&Salir" ends an open form as its cancel does: a changed new article asks the
// cancel question first, and a new article that goes gives its reserved code back.
TEST(ArticulosMenu, ExitWithANewArticleOpenGivesItsCodeBack) {
  // Each case starts a fresh program, since "&Salir" ends it.
  struct Case {
    const char* what;
    bool view;          // "&Ver" of a stored article, else "&Agregar"
    const char* typed;  // typed into the description of a new article (nullptr: nothing)
    bool asked;         // the cancel question comes (answered Yes)
    std::size_t left;   // articles stored once the program has ended
  };
  const Case cases[] = {
      {"a new article with a description typed", false, "Sin aceptar", true, 0},
      {"an untouched new article", false, nullptr, false, 0},
      {"an article being viewed", true, nullptr, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p(quillet::QuilletProgram());
    ASSERT_TRUE(p.waitIdle());
    // Only the view case needs a stored article; the insert cases start from an empty table.
    if (c.view) addAll({art(4, "Clavo", "0.05")});
    ASSERT_TRUE(p.chooseMenu(quillet_test::kFrame, {"&Tablas", "Articulos"}));
    const char* form = c.view ? kViewTitle : kInsertTitle;
    ASSERT_TRUE(p.click(kArticles, c.view ? ba::VIEW_2 : ba::INSERT_3));
    ASSERT_TRUE(p.hasWindow(form)) << p.dump();
    if (c.typed) {
      ASSERT_TRUE(p.typeText(form, aa::ART_DESCRIPCION, c.typed));
    }
    if (!c.view) {
      // Opening the insert form already stored a record under the new code, so one record exists
      // before any typing.
      ASSERT_EQ(readAll().size(), 1u) << "the code is reserved";
    }
    // Queued before "&Salir", because the question, when there is one, comes while the program is
    // ending.
    p.queueAnswer(rt::BUTTON_YES);
    ASSERT_TRUE(p.chooseMenu(quillet_test::kFrame, {"&Archivo", "&Salir"}));
    ASSERT_TRUE(p.waitEnd()) << p.dump();
    const auto asked = p.messages();
    if (c.asked) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].caption, "Cambios no seran Realizados!");
    } else {
      EXPECT_TRUE(asked.empty());
    }
    // The reserved record is gone in both insert cases, while the viewed article stays: 0, 0 and
    // 1.
    EXPECT_EQ(readAll().size(), c.left);
  }
}

TEST_F(Articulos, ResponseByRequestAndWayOfClosing) {
  // One stored article, so "&Elegir" has a row to return.
  addAll({art(1, "Tornillo", "1.00")});
  enum How { CloseButton, CloseBox, Elegir };
  struct Case {
    const char* what;
    std::uint8_t request;
    How how;
    int response;
  };
  // In the menu start "Cerrar" reports completion. In the picker only "&Elegir" does, and the
  // close box cancels in both modes.
  const Case cases[] = {
      {"menu start, Cerrar", 0, CloseButton, fw::RequestCompleted},
      {"menu start, close box", 0, CloseBox, fw::RequestCancelled},
      {"picker, Cerrar", fw::SelectRecord, CloseButton, fw::RequestCancelled},
      {"picker, close box", fw::SelectRecord, CloseBox, fw::RequestCancelled},
      {"picker, Elegir", fw::SelectRecord, Elegir, fw::RequestCompleted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The buffer is a blank record with code 0. The browse is called again for each case because
    // the previous one has closed.
    ASSERT_TRUE(call(quillet::Browse_Articulos, c.request, art(0, "", "0")));
    ASSERT_TRUE(p.hasWindow(kArticles)) << p.dump();
    // "&Elegir" is hidden exactly when the request is not fw::SelectRecord, which here means
    // request 0.
    EXPECT_EQ(p.hidden(kArticles, ba::SELECT), c.request != fw::SelectRecord);
    switch (c.how) {
      case CloseButton: ASSERT_TRUE(p.click(kArticles, ba::CLOSE)); break;
      case CloseBox: ASSERT_TRUE(p.closeWindow(kArticles)); break;
      case Elegir: ASSERT_TRUE(p.click(kArticles, ba::SELECT)); break;
    }
    // The response is read only once Caller has published it after the procedure returned.
    CallResult r = result();
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.response, c.response);
    EXPECT_FALSE(p.hasWindow(kArticles));
  }
}

// ----- Inserting -----

TEST_F(Articulos, FirstArticleGetsCodeOneAndIsWrittenByAceptar) {
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  // With an empty table the first free code is 1, shown in a read-only entry.
  EXPECT_EQ(trim(p.text(kInsertTitle, aa::ART_IDARTICULO)), "1");
  EXPECT_TRUE(p.readOnly(kInsertTitle, aa::ART_IDARTICULO));
  // The code is reserved at once.
  ASSERT_EQ(readAll().size(), 1u);
  // Enter moves from one entry to the next, as Tab does.
  ASSERT_TRUE(p.typeText(kInsertTitle, aa::ART_DESCRIPCION, "Tornillo"));
  ASSERT_TRUE(p.pressKey(kInsertTitle, rt::EnterKey));
  EXPECT_EQ(p.focus(kInsertTitle), aa::ART_IMPORTE);
  // "2.5" is stored and later shown as "2.50".
  ASSERT_TRUE(p.typeText(kInsertTitle, aa::ART_IMPORTE, "2.5"));
  ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
  EXPECT_FALSE(p.hasWindow(kInsertTitle)) << p.dump();
  auto all = readAll();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].IDARTICULO, 1);
  EXPECT_EQ(desc(all[0]), "Tornillo");
  EXPECT_EQ(price(all[0]), "2.50");
  // After Aceptar the list holds one row, with the code, description and price in columns 0 to 2.
  auto rows = p.listRows(kArticles, ba::BROWSE_1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(column(rows, 0), std::vector<std::string>{"1"});
  EXPECT_EQ(column(rows, 1), std::vector<std::string>{"Tornillo"});
  EXPECT_EQ(column(rows, 2), std::vector<std::string>{"2.50"});
}

TEST_F(Articulos, InsertTakesTheNextFreeCodeAndCancelGivesItBack) {
  // Codes 3 and 9 leave gaps, yet the next code is one past the highest: 10, not 1 or 4.
  addAll({art(3, "Arandela", "0.10"), art(9, "Tuerca", "0.20")});
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  EXPECT_EQ(trim(p.text(kInsertTitle, aa::ART_IDARTICULO)), "10");
  // The form's code is already in the table before Aceptar.
  EXPECT_TRUE(findArt(readAll(), 10).has_value());
  // Nothing was typed: the cancel asks nothing and the reserved record goes away.
  ASSERT_TRUE(p.click(kInsertTitle, aa::CANCEL));
  EXPECT_FALSE(p.hasWindow(kInsertTitle));
  EXPECT_TRUE(p.messages().empty());
  // Back to the two articles the test stored, with 10 gone.
  EXPECT_EQ(readAll().size(), 2u);
  EXPECT_EQ(column(p.listRows(kArticles, ba::BROWSE_1), 0), (std::vector<std::string>{"3", "9"}));
}

TEST_F(Articulos, NoCodeLeftMeansNoFormAndNothingAdded) {
  // 65535 is the largest value of the uint16_t code, so no higher code is left.
  addAll({art(65535, "Ultimo", "1.00")});
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  // The numbering gives up after asking whether to go on; the user says No.
  for (int i = 0; i < 5 && p.pendingMessage(); ++i) ASSERT_TRUE(p.answer(rt::BUTTON_NO));
  EXPECT_FALSE(p.pendingMessage().has_value());
  EXPECT_FALSE(p.hasWindow(kInsertTitle));
  auto all = readAll();
  ASSERT_EQ(all.size(), 1u);
  // Only the existing top code remains; no record was reserved.
  EXPECT_EQ(all[0].IDARTICULO, 65535);
  EXPECT_EQ(p.listRows(kArticles, ba::BROWSE_1).size(), 1u);
  EXPECT_TRUE(p.hasWindow(kArticles));
}

TEST_F(Articulos, RequiredDescriptionAndPriceStopAceptar) {
  struct Case {
    const char* what;
    const char* description;
    const char* price;
    int focus;
    bool new_article_edited;  // the cancel of the new article asks first
  };
  // The focus goes to the first missing field, the description before the price. With both missing
  // the form equals the blank new record, so its cancel asks nothing.
  const Case cases[] = {
      {"blank description", "", "5.00", aa::ART_DESCRIPCION, true},
      {"zero price", "Clavo", "0", aa::ART_IMPORTE, true},
      {"both missing", "", "0", aa::ART_DESCRIPCION, false},
  };
  // Article 1 exists, so each new article in the loop gets code 2.
  addAll({art(1, "Tornillo", "1.00")});
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new article.
    ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
    ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
    ASSERT_TRUE(p.typeText(kInsertTitle, aa::ART_DESCRIPCION, c.description));
    ASSERT_TRUE(p.typeText(kInsertTitle, aa::ART_IMPORTE, c.price));
    ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
    EXPECT_TRUE(p.hasWindow(kInsertTitle));
    EXPECT_EQ(p.focus(kInsertTitle), c.focus);
    // After a refused Aceptar the reserved record still holds blanks and zero; the typed values
    // were not written.
    const std::optional<ARTICULO> reserved = findArt(readAll(), 2);
    ASSERT_TRUE(reserved.has_value());
    EXPECT_EQ(desc(*reserved), "");
    EXPECT_EQ(price(*reserved), "0.00");
    ASSERT_TRUE(p.click(kInsertTitle, aa::CANCEL));
    auto box = p.pendingMessage();
    EXPECT_EQ(box.has_value(), c.new_article_edited);
    if (box) {
      EXPECT_EQ(box->caption, "Cambios no seran Realizados!");
      ASSERT_TRUE(p.answer(rt::BUTTON_YES));
    }
    EXPECT_FALSE(p.hasWindow(kInsertTitle));
    // Code 2 is given back on each pass, so the next case gets code 2 again.
    EXPECT_FALSE(findArt(readAll(), 2).has_value());

    // An existing article.
    ASSERT_TRUE(p.click(kArticles, ba::CHANGE_3));
    ASSERT_TRUE(p.hasWindow(kChangeTitle)) << p.dump();
    ASSERT_TRUE(p.typeText(kChangeTitle, aa::ART_DESCRIPCION, c.description));
    ASSERT_TRUE(p.typeText(kChangeTitle, aa::ART_IMPORTE, c.price));
    ASSERT_TRUE(p.click(kChangeTitle, aa::OK));
    EXPECT_TRUE(p.hasWindow(kChangeTitle));
    EXPECT_EQ(p.focus(kChangeTitle), c.focus);
    ASSERT_TRUE(p.click(kChangeTitle, aa::CANCEL));
    box = p.pendingMessage();
    // Editing the stored article differs from it in every case, so the question always comes.
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, "Cambios no seran Realizados!");
    ASSERT_TRUE(p.answer(rt::BUTTON_YES));
    EXPECT_FALSE(p.hasWindow(kChangeTitle));
    // The refused change leaves article 1 exactly as stored.
    auto all = readAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(desc(all[0]), "Tornillo");
    EXPECT_EQ(price(all[0]), "1.00");
  }
}

// The first insert is accepted so that its values become the ones Ctrl+H brings back.
TEST_F(Articulos, CtrlHPutsBackTheLastAcceptedDescriptionAndPrice) {
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.typeText(kInsertTitle, aa::ART_DESCRIPCION, "Tuerca"));
  ASSERT_TRUE(p.typeText(kInsertTitle, aa::ART_IMPORTE, "1.5"));
  ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
  // The first insert is written as article 1, "Tuerca" at 1.50.
  ASSERT_FALSE(p.hasWindow(kInsertTitle));

  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  // With a field argument focus() moves the focus; the one-argument form reads it.
  ASSERT_TRUE(p.focus(kInsertTitle, aa::ART_DESCRIPCION));
  ASSERT_TRUE(p.pressKey(kInsertTitle, rt::CtrlH));
  EXPECT_EQ(trim(p.text(kInsertTitle, aa::ART_DESCRIPCION)), "Tuerca");
  ASSERT_TRUE(p.focus(kInsertTitle, aa::ART_IMPORTE));
  ASSERT_TRUE(p.pressKey(kInsertTitle, rt::CtrlH));
  EXPECT_EQ(trim(p.text(kInsertTitle, aa::ART_IMPORTE)), "1.50");
  // The code stays the new one: it is the article's key.
  ASSERT_TRUE(p.pressKey(kInsertTitle, aa::ART_IDARTICULO, rt::CtrlH));
  // The second new article keeps its own code 2.
  EXPECT_EQ(trim(p.text(kInsertTitle, aa::ART_IDARTICULO)), "2");
  ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
  ASSERT_FALSE(p.hasWindow(kInsertTitle)) << p.dump();
  auto all = readAll();
  ASSERT_EQ(all.size(), 2u);
  // In key order all[1] is the second article, code 2.
  EXPECT_EQ(all[1].IDARTICULO, 2);
  EXPECT_EQ(desc(all[1]), "Tuerca");
  EXPECT_EQ(price(all[1]), "1.50");
}

// ----- Changing, viewing, deleting -----

TEST_F(Articulos, DoubleClickChangesOutsideSelectModeAndSelectsInside) {
  addAll({art(1, "Tornillo", "1.00"), art(2, "Tuerca", "2.00")});
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  // A double-click on the second row outside select mode opens the change form for article 2.
  ASSERT_TRUE(p.doubleClickCell(kArticles, ba::BROWSE_1, 2, 2));
  ASSERT_TRUE(p.hasWindow(kChangeTitle)) << p.dump();
  EXPECT_EQ(trim(p.text(kChangeTitle, aa::ART_IDARTICULO)), "2");
  ASSERT_TRUE(p.typeText(kChangeTitle, aa::ART_DESCRIPCION, "Tuerca grande"));
  ASSERT_TRUE(p.click(kChangeTitle, aa::OK));
  ASSERT_FALSE(p.hasWindow(kChangeTitle)) << p.dump();
  const std::optional<ARTICULO> changed = findArt(readAll(), 2);
  ASSERT_TRUE(changed.has_value());
  EXPECT_EQ(desc(*changed), "Tuerca grande");
  // After Aceptar the list keeps the changed row highlighted, showing its new text.
  EXPECT_EQ(highlighted(1), "Tuerca grande");
  ASSERT_TRUE(p.click(kArticles, ba::CLOSE));
  // Waits for the menu-start call to end before the next call reuses the globals.
  ASSERT_TRUE(result().done);

  // The same browse again, now as a picker.
  ASSERT_TRUE(pick(art(0, "", "0")));
  // While picking, the same double-click returns the row instead of opening a form.
  ASSERT_TRUE(p.doubleClickCell(kArticles, ba::BROWSE_1, 2, 1));
  EXPECT_FALSE(p.hasWindow(kChangeTitle));
  EXPECT_FALSE(p.hasWindow(kArticles));
  CallResult r = result();
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.response, fw::RequestCompleted);
  // The returned buffer carries the description changed above.
  EXPECT_EQ(r.out.IDARTICULO, 2);
  EXPECT_EQ(desc(r.out), "Tuerca grande");
}

TEST_F(Articulos, ChangingAnArticleDeletedMeanwhileIsReportedAndTheFormStaysOpen) {
  addAll({art(1, "Tornillo", "1.00"), art(2, "Tuerca", "2.00")});
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  ASSERT_TRUE(p.doubleClickCell(kArticles, ba::BROWSE_1, 2, 1));
  ASSERT_TRUE(p.hasWindow(kChangeTitle)) << p.dump();
  // Another station deletes the article while the form shows it.
  {
    // Only the code is filled in; the fetch by the code key fills the rest before the erase.
    ARTICULO r = art(2, "", "0");
    store::File f(quillet::ARTICULO_Def(), &r);
    ASSERT_OK(f.open());
    ASSERT_OK(f.fetch(quillet::ART_POR_IDARTICULO));
    ASSERT_OK(f.erase());
    f.close();
  }
  ASSERT_TRUE(p.typeText(kChangeTitle, aa::ART_DESCRIPCION, "Tuerca grande"));
  ASSERT_TRUE(p.click(kChangeTitle, aa::OK));
  // Aceptar finds the record gone and shows a message, answered with OK.
  ASSERT_TRUE(p.pendingMessage().has_value()) << p.dump();
  ASSERT_TRUE(p.answer(rt::BUTTON_OK));
  // Not written back, not reported as done: the form keeps the user's text.
  EXPECT_TRUE(p.hasWindow(kChangeTitle));
  EXPECT_EQ(trim(p.text(kChangeTitle, aa::ART_DESCRIPCION)), "Tuerca grande");
  auto all = readAll();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].IDARTICULO, 1);
  // Queued before the cancel, since the edited form asks before closing.
  p.queueAnswer(rt::BUTTON_YES);
  ASSERT_TRUE(p.click(kChangeTitle, aa::CANCEL));
  EXPECT_FALSE(p.hasWindow(kChangeTitle));
  // The list no longer shows it.
  EXPECT_EQ(column(p.listRows(kArticles, ba::BROWSE_1), 0), std::vector<std::string>{"1"});
}

TEST_F(Articulos, AChangeDoesNotUndoAnotherStationsChange) {
  addAll({art(1, "Tornillo", "1.00")});
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  ASSERT_TRUE(p.click(kArticles, ba::CHANGE_3));
  ASSERT_TRUE(p.hasWindow(kChangeTitle)) << p.dump();
  // Another station changes the price while the form shows the article.
  {
    ARTICULO r = art(1, "", "0");
    store::File f(quillet::ARTICULO_Def(), &r);
    ASSERT_OK(f.open());
    ASSERT_OK(f.fetch(quillet::ART_POR_IDARTICULO));
    // Only the price is changed and put back, while the form still holds the old values.
    ASSERT_EQ(r.IMPORTE.assign(*rt::Decimal::parse("9.99")), rt::DecimalStatus::Ok);
    ASSERT_OK(f.put());
    f.close();
  }
  ASSERT_TRUE(p.typeText(kChangeTitle, aa::ART_DESCRIPCION, "Tornillo largo"));
  ASSERT_TRUE(p.click(kChangeTitle, aa::OK));
  // Aceptar is refused with a message, and the stored record keeps the other station's price and
  // the old description.
  ASSERT_TRUE(p.pendingMessage().has_value()) << p.dump();
  ASSERT_TRUE(p.answer(rt::BUTTON_OK));
  EXPECT_TRUE(p.hasWindow(kChangeTitle));
  auto all = readAll();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(desc(all[0]), "Tornillo");
  EXPECT_EQ(price(all[0]), "9.99");
  p.queueAnswer(rt::BUTTON_YES);
  ASSERT_TRUE(p.click(kChangeTitle, aa::CANCEL));
  EXPECT_FALSE(p.hasWindow(kChangeTitle));
  // Column 2 of the list shows the other station's price.
  EXPECT_EQ(column(p.listRows(kArticles, ba::BROWSE_1), 2), std::vector<std::string>{"9.99"});
}

TEST_F(Articulos, RightClickMenuOffersTheButtonsAndElegirOnlyWhilePicking) {
  addAll({art(1, "Tornillo", "1.00"), art(2, "Tuerca", "2.00")});
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  // A right-click on the second row opens the popup for that row.
  ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 2, 1, rt::MouseRight));
  auto menu = p.pendingPopup();
  ASSERT_TRUE(menu.has_value()) << p.dump();
  // Outside picking the popup has these four items and no "&Elegir".
  EXPECT_EQ(menu->items, (std::vector<std::string>{"&Agregar", "&Cambiar", "&Borrar", "&Ver"}));
  // The item is chosen by its text without the ampersand.
  ASSERT_TRUE(p.choosePopup("Cambiar"));
  ASSERT_TRUE(p.hasWindow(kChangeTitle)) << p.dump();
  EXPECT_EQ(trim(p.text(kChangeTitle, aa::ART_IDARTICULO)), "2");
  ASSERT_TRUE(p.click(kChangeTitle, aa::CANCEL));
  ASSERT_TRUE(p.click(kArticles, ba::CLOSE));
  ASSERT_TRUE(result().done);

  ASSERT_TRUE(pick(art(0, "", "0")));
  ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 2, 1, rt::MouseRight));
  menu = p.pendingPopup();
  ASSERT_TRUE(menu.has_value()) << p.dump();
  // While picking, "&Elegir" is added as the last item.
  EXPECT_EQ(menu->items,
            (std::vector<std::string>{"&Agregar", "&Cambiar", "&Borrar", "&Ver", "&Elegir"}));
  ASSERT_TRUE(p.choosePopup("Elegir"));
  CallResult r = result();
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.response, fw::RequestCompleted);
  EXPECT_EQ(r.out.IDARTICULO, 2);
}

TEST_F(Articulos, ViewModeIsReadOnlyAndReportsCancelled) {
  addAll({art(4, "Clavo", "0.05")});
  // Through the browse's "&Ver".
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  ASSERT_TRUE(p.click(kArticles, ba::VIEW_2));
  ASSERT_TRUE(p.hasWindow(kViewTitle)) << p.dump();
  // All three entries are read-only in view mode.
  for (int feq : {aa::ART_IDARTICULO, aa::ART_DESCRIPCION, aa::ART_IMPORTE})
    EXPECT_TRUE(p.readOnly(kViewTitle, feq)) << feq;
  EXPECT_EQ(trim(p.text(kViewTitle, aa::ART_DESCRIPCION)), "Clavo");
  ASSERT_TRUE(p.click(kViewTitle, aa::OK));
  EXPECT_FALSE(p.hasWindow(kViewTitle));
  ASSERT_TRUE(p.click(kArticles, ba::CLOSE));
  ASSERT_TRUE(result().done);

  // Called directly: the result of a view is always 2, and nothing is written.
  ASSERT_TRUE(call(quillet::Actualiza_Articulos, fw::ViewRecord, art(4, "Clavo", "0.05")));
  ASSERT_TRUE(p.hasWindow(kViewTitle)) << p.dump();
  EXPECT_EQ(trim(p.text(kViewTitle, aa::ART_IMPORTE)), "0.05");
  // Ctrl+H changes nothing in the read-only entry.
  ASSERT_TRUE(p.pressKey(kViewTitle, aa::ART_DESCRIPCION, rt::CtrlH));
  EXPECT_EQ(trim(p.text(kViewTitle, aa::ART_DESCRIPCION)), "Clavo");
  ASSERT_TRUE(p.click(kViewTitle, aa::OK));
  CallResult r = result();
  ASSERT_TRUE(r.done);
  // A view reports fw::RequestCancelled even when closed with OK.
  EXPECT_EQ(r.response, fw::RequestCancelled);
  EXPECT_FALSE(p.hasWindow(kViewTitle));
  EXPECT_TRUE(p.messages().empty());
  auto all = readAll();
  ASSERT_EQ(all.size(), 1u);
  // The buffer comes back identical to the stored record, byte for byte.
  EXPECT_EQ(std::memcmp(&all[0], &r.out, sizeof(ARTICULO)), 0);
}

TEST_F(Articulos, DeleteAsksConfirmarBorradoAndTheListClosesTheGap) {
  std::vector<ARTICULO> arts;
  // Thirty articles are more than the list shows at once, so a delete can be followed by a row
  // moving up from below the page.
  for (std::uint16_t i = 1; i <= 30; ++i)
    arts.push_back(art(i, ("Articulo " + std::to_string(i)).c_str(), "1.00"));
  addAll(arts);
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  auto before = column(p.listRows(kArticles, ba::BROWSE_1), 0);
  // The test needs at least three visible rows.
  ASSERT_GE(before.size(), 3u);
  // Selects the second row, code 2.
  ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 2, 1));

  // No: nothing changes.
  p.queueAnswer(rt::BUTTON_NO);
  ASSERT_TRUE(p.click(kArticles, ba::DELETE_3));
  // messages() keeps every box of the test: one after the first delete, two after the second.
  ASSERT_EQ(p.messages().size(), 1u);
  EXPECT_EQ(p.messages()[0].caption, "Confirmar Borrado");
  EXPECT_EQ(readAll().size(), 30u);
  EXPECT_EQ(column(p.listRows(kArticles, ba::BROWSE_1), 0), before);

  // Yes, by the Delete key: the article goes and the next ones move up; the page stays full.
  p.queueAnswer(rt::BUTTON_YES);
  // The Delete key on the list asks the same question as DELETE_3.
  ASSERT_TRUE(p.pressKey(kArticles, ba::BROWSE_1, rt::DeleteKey));
  ASSERT_EQ(p.messages().size(), 2u);
  EXPECT_EQ(p.messages()[1].caption, "Confirmar Borrado");
  EXPECT_FALSE(findArt(readAll(), 2).has_value());
  // The expected rows drop the second one and append the code after the last shown. For example,
  // with ten rows shown, codes 1 to 10 become 1 and 3 to 11, since the codes run on without gaps.
  std::vector<std::string> expected = before;
  expected.erase(expected.begin() + 1);
  expected.push_back(std::to_string(before.size() + 1));
  EXPECT_EQ(column(p.listRows(kArticles, ba::BROWSE_1), 0), expected);
  EXPECT_FALSE(p.hasWindow(kChangeTitle));
}

// ----- Orders and locators -----

TEST_F(Articulos, DescriptionTabOrdersByDescriptionIgnoringCase) {
  // The codes run 1 to 4 while the descriptions are in another order, so the two tabs give
  // different rows.
  addAll({art(1, "tuerca", "1.00"), art(2, "Arandela", "2.00"), art(3, "clavo", "3.00"),
          art(4, "Broca", "4.00")});
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  EXPECT_EQ(column(p.listRows(kArticles, ba::BROWSE_1), 0),
            (std::vector<std::string>{"1", "2", "3", "4"}));
  // TAB_3 switches to the description order, and TAB_2 goes back to the code order.
  ASSERT_TRUE(p.chooseTab(kArticles, ba::CURRENTTAB, ba::TAB_3));
  EXPECT_EQ(column(p.listRows(kArticles, ba::BROWSE_1), 1),
            (std::vector<std::string>{"Arandela", "Broca", "clavo", "tuerca"}));
  ASSERT_TRUE(p.chooseTab(kArticles, ba::CURRENTTAB, ba::TAB_2));
  EXPECT_EQ(column(p.listRows(kArticles, ba::BROWSE_1), 0),
            (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(Articulos, LocatorStepsThroughMatchingRowsAndWraps) {
  addAll({art(1, "Alfa", "1"), art(2, "bravo", "1"), art(3, "Beta", "1"), art(20, "Boro", "1"),
          art(21, "Carlos", "1")});
  ASSERT_TRUE(call(quillet::Browse_Articulos, 0, art(0, "", "0")));
  struct Step {
    char typed;
    std::string code;
  };
  // By code: rows 1, 2, 3, 20, 21.
  const Step by_code[] = {{'3', "3"}, {'2', "20"}, {'2', "21"},
                          {'2', "2"}, {'9', "20"}, {'1', "1"}};
  // Typing a character moves to the next row after the current one whose code begins with it,
  // wrapping to the first match. For example, '2' typed three times from 3 gives 20, 21, then 2.
  for (const Step& s : by_code) {
    SCOPED_TRACE(std::string("code order, typed ") + s.typed);
    ASSERT_TRUE(p.typeChar(kArticles, ba::BROWSE_1, s.typed));
    EXPECT_EQ(highlighted(0), s.code);
  }
  // By description: Alfa, Beta, Boro, bravo, Carlos.
  ASSERT_TRUE(p.chooseTab(kArticles, ba::CURRENTTAB, ba::TAB_3));
  // Lower and upper case 'b' step through the same rows: Beta, Boro, bravo, then back to Beta.
  const Step by_desc[] = {{'b', "Beta"},   {'B', "Boro"}, {'b', "bravo"}, {'b', "Beta"},
                          {'c', "Carlos"}, {'a', "Alfa"}, {'z', "Carlos"}};
  for (const Step& s : by_desc) {
    SCOPED_TRACE(std::string("description order, typed ") + s.typed);
    ASSERT_TRUE(p.typeChar(kArticles, ba::BROWSE_1, s.typed));
    EXPECT_EQ(highlighted(1), s.code);
  }
}

// ----- The select protocol -----

TEST_F(Articulos, PickerOpensAtTheCallersCode) {
  std::vector<ARTICULO> arts;
  // Codes 10, 20, up to 400 in steps of ten.
  for (std::uint16_t i = 1; i <= 40; ++i)
    arts.push_back(art(static_cast<std::uint16_t>(i * 10), "x", "1.00"));
  addAll(arts);
  struct Case {
    const char* what;
    std::uint16_t code;
    std::string expected;
  };
  // The picker starts on the caller's code, or on the next higher code when it is missing. Code 0
  // gives the first article, and a code past the last gives the last.
  const Case cases[] = {
      {"code 0: the first article", 0, "10"},
      {"an existing code", 250, "250"},
      {"a missing code: the next higher one", 251, "260"},
      {"past the last code: the last article", 999, "400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(pick(art(c.code, "", "0")));
    ASSERT_TRUE(p.hasWindow(kArticles)) << p.dump();
    EXPECT_EQ(highlighted(0), c.expected);
    EXPECT_TRUE(p.enabled(kArticles, ba::SELECT));
    EXPECT_FALSE(p.hidden(kArticles, ba::SELECT));
    // Enter presses "&Elegir", the default button.
    ASSERT_TRUE(p.pressKey(kArticles, ba::BROWSE_1, rt::EnterKey));
    CallResult r = result();
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.response, fw::RequestCompleted);
    // The code is turned into text to compare with the expected row.
    EXPECT_EQ(std::to_string(r.out.IDARTICULO), c.expected);
  }
}

TEST_F(Articulos, PickerOnAnEmptyTableShowsElegirDisabledAndANewArticleCanBePickedAtOnce) {
  // Code 5 in an empty table, so there is no row to start on.
  ASSERT_TRUE(pick(art(5, "", "0")));
  ASSERT_TRUE(p.hasWindow(kArticles)) << p.dump();
  EXPECT_FALSE(p.hidden(kArticles, ba::SELECT));
  EXPECT_FALSE(p.enabled(kArticles, ba::SELECT));
  // A click on the disabled button leaves the picker open.
  ASSERT_TRUE(p.click(kArticles, ba::SELECT));
  EXPECT_TRUE(p.hasWindow(kArticles));

  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  ASSERT_TRUE(p.typeText(kInsertTitle, aa::ART_DESCRIPCION, "Martillo"));
  ASSERT_TRUE(p.typeText(kInsertTitle, aa::ART_IMPORTE, "12.75"));
  ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
  ASSERT_FALSE(p.hasWindow(kInsertTitle)) << p.dump();
  // Once a row exists "&Elegir" is enabled.
  EXPECT_TRUE(p.enabled(kArticles, ba::SELECT));
  ASSERT_TRUE(p.click(kArticles, ba::SELECT));
  CallResult r = result();
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.response, fw::RequestCompleted);
  // The new article got code 1. The returned buffer matches a record built by art() byte for byte,
  // blank padding included.
  const ARTICULO expected = art(1, "Martillo", "12.75");
  EXPECT_EQ(std::memcmp(&r.out, &expected, sizeof(ARTICULO)), 0);
}

TEST_F(Articulos, PickerByDescriptionReturnsTheChosenRow) {
  addAll({art(1, "Tuerca", "1.00"), art(2, "Arandela", "2.00"), art(3, "Clavo", "3.00")});
  ASSERT_TRUE(pick(art(0, "", "0")));
  ASSERT_TRUE(p.chooseTab(kArticles, ba::CURRENTTAB, ba::TAB_3));
  // The second row in the description order is "Clavo", code 3.
  ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 2, 2));
  EXPECT_EQ(highlighted(1), "Clavo");
  ASSERT_TRUE(p.click(kArticles, ba::SELECT));
  CallResult r = result();
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.response, fw::RequestCompleted);
  const ARTICULO expected = art(3, "Clavo", "3.00");
  EXPECT_EQ(std::memcmp(&r.out, &expected, sizeof(ARTICULO)), 0);
}

TEST_F(Articulos, CancelAfterBrowsingLeavesTheCallersBufferByteForByte) {
  std::vector<ARTICULO> arts;
  for (std::uint16_t i = 1; i <= 50; ++i) arts.push_back(art(i, "Articulo", "3.00"));
  addAll(arts);
  // A buffer no record looks like: a missing code, bytes past the text that are not blanks.
  ARTICULO in = art(77, "Lo que el llamador tenia", "-42.10");
  // art() never writes these two byte values into a description, so only an untouched buffer can
  // match.
  in.DESCRIPCION[28] = '\0';
  in.DESCRIPCION[29] = '\x7f';
  for (bool close_box : {false, true}) {
    SCOPED_TRACE(close_box ? "close box" : "Cerrar");
    ASSERT_TRUE(pick(in));
    ASSERT_TRUE(p.hasWindow(kArticles)) << p.dump();
    // Scrolling, selecting, changing the tab and viewing all move the browse's own position before
    // it is cancelled.
    ASSERT_TRUE(p.scroll(kArticles, ba::BROWSE_1, rt::ScrollAction::PageUp));
    ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 3, 1));
    ASSERT_TRUE(p.chooseTab(kArticles, ba::CURRENTTAB, ba::TAB_3));
    ASSERT_TRUE(p.click(kArticles, ba::VIEW_2));
    ASSERT_TRUE(p.click(kViewTitle, aa::OK));
    ASSERT_TRUE(close_box ? p.closeWindow(kArticles) : p.click(kArticles, ba::CLOSE));
    CallResult r = result();
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.response, fw::RequestCancelled);
    // After cancelling, the caller's buffer comes back unchanged, including those two bytes.
    EXPECT_EQ(std::memcmp(&r.out, &in, sizeof(ARTICULO)), 0);
  }
}

}  // namespace
