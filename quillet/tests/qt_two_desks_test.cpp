// Two desks through the Qt front end: Quillet runs twice on one folder, or on one server data set
// (when TPS_TEST_PG names a server), each desk a process of its own. Desk A (this process) begins
// to change an article in its form, an invoice's date in its form, or an invoice line in its row,
// with real keys; desk B, another process, changes the same record and saves; then desk A's save
// is refused with "Registro no fue Actualizado", its form or row stays open with what was typed,
// and the table keeps desk B's change.
#include <unistd.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <sstream>

#include "framework/ini_class.h"
#include "quillet/tests/qt_task_support.h"
#include "runtime/date.h"
#include "runtime/ini_file.h"
#include "store/data_set.h"
#include "store/test_support.h"
#include "ui/scripted/another_desk.h"
#include "ui/scripted/program_driver.h"

namespace quillet_qt {
namespace {

using uiqt::test::QtProgram;

constexpr const char* kAnotherDesk = "AnotherDesk.ChangesAndSaves";
constexpr const char* kChangedCaption = "Registro no fue Actualizado";

// Types into the widget with the focus and leaves it with `key`.
testing::AssertionResult enter(QtProgram& p, const std::string& text, int key = Qt::Key_Tab) {
  if (auto r = p.type(text); !r) return r;
  return p.key(key);
}
// Opens a browse from the "&Tablas" menu.
testing::AssertionResult open(QtProgram& p, const std::string& entry, const std::string& title) {
  if (auto r = p.chooseMenu({"&Tablas", entry}); !r) return r;
  return p.waitWindow(title);
}

// The first steps of each change, the same on both desks, up to the save.
testing::AssertionResult beginArticle(QtProgram& p, const std::string& description) {
  if (auto r = open(p, "Articulos", kArticles); !r) return r;
  if (auto r = p.clickCell(kArticles, ba::BROWSE_1, 1, 2, /*double_click=*/true); !r) return r;
  if (auto r = p.waitWindow(kChangeTitle); !r) return r;
  if (auto r = p.key(Qt::Key_Tab); !r) return r;
  return enter(p, description);
}
testing::AssertionResult beginHeader(QtProgram& p, const std::string& date) {
  if (auto r = open(p, "Cabecera", kHeaders); !r) return r;
  if (auto r = p.click(kHeaders, bc::CHANGE_3); !r) return r;
  if (auto r = p.waitWindow(kChangeTitle); !r) return r;
  if (auto r = p.key(Qt::Key_Tab); !r) return r;
  return p.type(date);
}
testing::AssertionResult beginLine(QtProgram& p, const std::string& quantity) {
  if (auto r = open(p, "Cabecera", kHeaders); !r) return r;
  if (auto r = p.click(kHeaders, bc::CHANGE_3); !r) return r;
  if (auto r = p.waitWindow(kChangeTitle); !r) return r;
  if (auto r = p.click(kChangeTitle, ac::CHANGE); !r) return r;
  if (auto r = p.waitFor([&] { return p.cellEditor(kChangeTitle, ac::LIST) != nullptr; },
                         "the line's quantity cell");
      !r)
    return r;
  return p.type(quantity);
}

// Desk B: task "article TEXT", "header DATE" or "line QUANTITY": the change, saved;
// "delete-invoice": the first invoice deleted with its lines; "delete-article": the first article
// deleted.
TEST(AnotherDesk, ChangesAndSaves) {
  const char* task = scripted::anotherDeskTask();
  if (!task) GTEST_SKIP() << "run by another desk's test only";
  std::istringstream in(task);
  std::string what, value;
  in >> what >> value;
  QtProgram p(quillet::QuilletProgram(),
              QtProgram::Options{std::filesystem::current_path().string()});
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.waitWindow(kFrame));
  if (what == "delete-invoice") {
    // The first invoice, deleted with its lines: the Delete key and "&Yes" to the question.
    ASSERT_TRUE(open(p, "Cabecera", kHeaders));
    ASSERT_TRUE(p.clickCell(kHeaders, bc::BROWSE_1, 1, 1));
    ASSERT_TRUE(p.key(Qt::Key_Delete));
    ASSERT_TRUE(p.answer("&Yes"));
    EXPECT_TRUE(p.shownRows(kHeaders, bc::BROWSE_1).empty()) << p.dump();
    return;
  }
  if (what == "delete-article") {
    ASSERT_TRUE(open(p, "Articulos", kArticles));
    ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 1, 1));
    ASSERT_TRUE(p.key(Qt::Key_Delete));
    ASSERT_TRUE(p.answer("&Yes"));
    EXPECT_TRUE(p.shownRows(kArticles, ba::BROWSE_1).empty()) << p.dump();
    return;
  }
  if (what == "article") {
    ASSERT_TRUE(beginArticle(p, value));
  } else if (what == "header") {
    ASSERT_TRUE(beginHeader(p, value));
  } else {
    ASSERT_TRUE(beginLine(p, value));
    ASSERT_TRUE(p.key(Qt::Key_Down));  // saves the last line and ends its editing
    ASSERT_TRUE(p.waitFor([&] { return p.cellEditor(kChangeTitle, ac::LIST) == nullptr; },
                          "the end of the row"));
  }
  ASSERT_TRUE(p.click(kChangeTitle, what == "article" ? aa::OK : ac::OK));
  ASSERT_TRUE(p.waitWindowGone(kChangeTitle));
  EXPECT_TRUE(p.messages().empty()) << p.dump();
}

enum class Driver { Files, Server };

class TwoDesksThroughQt : public ::testing::TestWithParam<Driver> {
 protected:
  void SetUp() override {
    if (GetParam() == Driver::Server) {
      server_ = std::make_unique<store_test::ServerDataSet>("quillet_qt_desks");
      if (!server_->ok()) GTEST_SKIP() << server_->why();
      // The program's INI file names the server, for both desks.
      ASSERT_TRUE(
          rt::IniFile(dir_.path() + "/Quillet.INI")
              .set(fw::INIClass::kStoreSection, fw::INIClass::kStoreServerEntry, server_->text()));
    }
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    addAll<quillet::ARTICULO>(quillet::ARTICULO_Def(), {article(1, "Tornillo", "10.50")});
    quillet::CABECERA h{};
    h.IDCABECERA = 1;
    h.FECHA = rt::dateFromYmd(2024, 3, 1);
    EXPECT_EQ(h.TOTAL.assign(dec("21.00")), rt::DecimalStatus::Ok);
    addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {h});
    addAll<quillet::ITEMS>(quillet::ITEMS_Def(), {tornillos(1)});
    std::filesystem::current_path(before);
    p_ = std::make_unique<QtProgram>(quillet::QuilletProgram(), QtProgram::Options{dir_.path()});
    ASSERT_TRUE(p_->started());
    ASSERT_TRUE(p_->waitWindow(kFrame));
  }
  // Line `norden` of invoice 1: two "Tornillo" (article 1) at 10.50.
  static quillet::ITEMS tornillos(std::uint16_t norden) {
    quillet::ITEMS l{};
    l.IDCABECERA = 1;
    l.NORDEN = norden;
    l.IDARTICULO = 1;
    std::memset(l.DESCRIPCION, ' ', sizeof l.DESCRIPCION);
    std::memcpy(l.DESCRIPCION, "Tornillo", 8);
    EXPECT_EQ(l.CANTIDAD.assign(dec("2")), rt::DecimalStatus::Ok);
    EXPECT_EQ(l.UNITARIO.assign(dec("10.50")), rt::DecimalStatus::Ok);
    EXPECT_EQ(l.TOTAL.assign(dec("21.00")), rt::DecimalStatus::Ok);
    return l;
  }
  void TearDown() override {
    p_.reset();  // the program ends before its data set goes
    server_.reset();
  }
  QtProgram& p() { return *p_; }
  // Desk B changes the same record and saves; then desk A saves with `key` on `feq` (a click on
  // the form's button when feq is not 0) and is refused.
  void theOtherDeskSavesFirst(const std::string& task, int feq, int key = 0) {
    ASSERT_EQ(scripted::runAnotherDesk(kAnotherDesk, task), 0);
    if (feq)
      ASSERT_TRUE(p().click(kChangeTitle, feq));
    else
      ASSERT_TRUE(p().key(key));
    auto box = p().openMessage();
    ASSERT_TRUE(box) << p().dump();
    EXPECT_EQ(box->caption, kChangedCaption);
    ASSERT_TRUE(p().answer("OK"));
    EXPECT_TRUE(p().hasWindow(kChangeTitle)) << "the form stays open";
  }

  scripted::TempDir dir_;
  std::unique_ptr<store_test::ServerDataSet> server_;
  std::unique_ptr<QtProgram> p_;
};

TEST_P(TwoDesksThroughQt, TheLaterSaveOfAnArticleFormIsRefused) {
  ASSERT_TRUE(beginArticle(p(), "Desde_A"));
  theOtherDeskSavesFirst("article Desde_B", aa::OK);
  EXPECT_EQ(trim(p().entry(kChangeTitle, aa::ART_DESCRIPCION)->text().toStdString()), "Desde_A");
  EXPECT_EQ(storedArticles(), std::vector<std::string>{"1:Desde_B:10.50"});
}

TEST_P(TwoDesksThroughQt, TheLaterSaveOfAnInvoiceFormIsRefused) {
  ASSERT_TRUE(beginHeader(p(), "05/05/2025"));
  theOtherDeskSavesFirst("header 07/07/2027", ac::OK);
  ASSERT_EQ(storedHeaders().size(), 1u);
  EXPECT_EQ(storedHeaders()[0].FECHA, rt::dateFromYmd(2027, 7, 7));
}

TEST_P(TwoDesksThroughQt, TheLaterSaveOfAnInvoiceLineIsRefused) {
  ASSERT_TRUE(beginLine(p(), "5"));
  theOtherDeskSavesFirst("line 7", 0, Qt::Key_Down);
  QLineEdit* cell = p().cellEditor(kChangeTitle, ac::LIST);
  ASSERT_NE(cell, nullptr) << "the row stays open\n" << p().dump();
  EXPECT_EQ(trim(cell->text().toStdString()), "5.00");
  EXPECT_EQ(storedLines(1), (std::vector<Line>{{1, "7.00", "1", "Tornillo", "10.50", "73.50"}}));
  // Esc shows the line as stored now.
  ASSERT_TRUE(p().key(Qt::Key_Escape));
  ASSERT_TRUE(p().waitFor([&] { return p().cellEditor(kChangeTitle, ac::LIST) == nullptr; },
                          "the end of the row"));
  EXPECT_EQ(p().shownRows(kChangeTitle, ac::LIST).at(0).at(1), "7.00");
}

// Desk A's article list, left alone, shows the description desk B saved within a second (the test
// waits for it), and so does the line list of the invoice desk A has open, once desk B changed
// its line.
TEST_P(TwoDesksThroughQt, OpenListsShowWhatAnotherDeskSaved) {
  ASSERT_TRUE(open(p(), "Articulos", kArticles));
  ASSERT_EQ(scripted::runAnotherDesk(kAnotherDesk, "article Desde_B"), 0);
  EXPECT_TRUE(
      p().waitFor([&] { return p().shownRows(kArticles, ba::BROWSE_1).at(0).at(1) == "Desde_B"; },
                  "the other desk's article", std::chrono::seconds(3)));
  ASSERT_TRUE(p().click(kArticles, ba::CLOSE));
  ASSERT_TRUE(p().waitWindowGone(kArticles));

  ASSERT_TRUE(open(p(), "Cabecera", kHeaders));
  ASSERT_TRUE(p().click(kHeaders, bc::CHANGE_3));
  ASSERT_TRUE(p().waitWindow(kChangeTitle));
  ASSERT_EQ(scripted::runAnotherDesk(kAnotherDesk, "line 7"), 0);
  EXPECT_TRUE(
      p().waitFor([&] { return p().shownRows(kChangeTitle, ac::LIST).at(0).at(1) == "7.00"; },
                  "the other desk's line", std::chrono::seconds(3)));
  EXPECT_EQ(trim(p().entry(kChangeTitle, ac::CAB_TOTAL)->text().toStdString()), "73.50")
      << "the total follows the lines";
}

// Desk A has invoice 1 open when desk B deletes the article of its line: desk A's line list,
// which reads each line's article with it, follows the other desk and still shows the line as
// stored; the line's new quantity then saves with its article, description and price, without a
// message.
TEST_P(TwoDesksThroughQt, ALineKeepsItsArticleThatAnotherDeskDeleted) {
  // A second line under the same article: the list reads the lines around the highlighted one.
  addAll<quillet::ITEMS>(quillet::ITEMS_Def(), {tornillos(2)});
  ASSERT_TRUE(open(p(), "Cabecera", kHeaders));
  ASSERT_TRUE(p().click(kHeaders, bc::CHANGE_3));
  ASSERT_TRUE(p().waitWindow(kChangeTitle));
  const std::vector<std::vector<std::string>> stored{
      {"1", "2.00", "1", "Tornillo", "10.50", "21.00"},
      {"2", "2.00", "1", "Tornillo", "10.50", "21.00"}};
  ASSERT_EQ(p().shownRows(kChangeTitle, ac::LIST), stored);
  ASSERT_EQ(scripted::runAnotherDesk(kAnotherDesk, "delete-article"), 0);
  ASSERT_TRUE(storedArticles().empty());
  QTest::qWait(1500);  // the list looks for other desks' changes every half second
  EXPECT_EQ(p().shownRows(kChangeTitle, ac::LIST), stored);

  ASSERT_TRUE(p().click(kChangeTitle, ac::CHANGE));
  ASSERT_TRUE(p().waitFor([&] { return p().cellEditor(kChangeTitle, ac::LIST) != nullptr; },
                          "the line's quantity cell"));
  ASSERT_TRUE(p().type("3"));
  ASSERT_TRUE(p().key(Qt::Key_Down));  // saves the line and goes on in the second one
  ASSERT_TRUE(p().key(Qt::Key_Escape));
  ASSERT_TRUE(p().waitFor([&] { return p().cellEditor(kChangeTitle, ac::LIST) == nullptr; },
                          "the end of the row"));
  EXPECT_TRUE(p().messages().empty()) << p().dump();
  EXPECT_EQ(storedLines(1), (std::vector<Line>{{1, "3.00", "1", "Tornillo", "10.50", "31.50"},
                                               {2, "2.00", "1", "Tornillo", "10.50", "21.00"}}));
  EXPECT_EQ(p().shownRows(kChangeTitle, ac::LIST),
            (std::vector<std::vector<std::string>>{
                {"1", "3.00", "1", "Tornillo", "10.50", "31.50"}, stored[1]}));
}

// Desk A has invoice 1 open when desk B deletes it with its lines: the line desk A then adds is
// refused ("Registro no Grabado") and nothing is written; desk A's cancel leaves no invoice and no
// line behind, so the next new invoice, number 1 again, has no line under it.
TEST_P(TwoDesksThroughQt, ALineForAnInvoiceAnotherDeskDeletedIsRefused) {
  ASSERT_TRUE(open(p(), "Cabecera", kHeaders));
  ASSERT_TRUE(p().click(kHeaders, bc::CHANGE_3));
  ASSERT_TRUE(p().waitWindow(kChangeTitle));
  ASSERT_EQ(scripted::runAnotherDesk(kAnotherDesk, "delete-invoice"), 0);
  ASSERT_TRUE(p().click(kChangeTitle, ac::INSERT));
  auto box = p().openMessage();
  ASSERT_TRUE(box) << p().dump();
  EXPECT_EQ(box->caption, "Registro no Grabado");
  ASSERT_TRUE(p().answer("OK"));
  EXPECT_EQ(p().cellEditor(kChangeTitle, ac::LIST), nullptr) << "no row opens";
  EXPECT_TRUE(storedLines(1).empty());
  ASSERT_TRUE(p().click(kChangeTitle, ac::CANCEL));
  if (p().openMessage()) ASSERT_TRUE(p().answer("&Yes"));
  ASSERT_TRUE(p().waitWindowGone(kChangeTitle));
  EXPECT_TRUE(storedHeaders().empty());
  EXPECT_TRUE(storedLines(1).empty());
  ASSERT_TRUE(p().click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p().waitWindow(kInsertTitle));
  EXPECT_TRUE(p().shownRows(kInsertTitle, ac::LIST).empty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, TwoDesksThroughQt,
                         ::testing::Values(Driver::Files, Driver::Server), [](const auto& info) {
                           return info.param == Driver::Files ? "Files" : "Server";
                         });

}  // namespace
}  // namespace quillet_qt
