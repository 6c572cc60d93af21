// Two desks through the Qt front end: Brassol runs twice on one folder, or on one server data set
// (when TPS_TEST_PG names a server), each desk a process of its own. Desk A (this process) begins
// to change a product or a brand with real keys; desk B, another process, changes the same record
// in its own list and saves; then desk A's save is refused with "Record Not Updated", its cell
// keeps the typed text, the table keeps desk B's change, and Esc shows the row as stored now.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>
#include <Qt>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "brassol/tests/scenario_support.h"
#include "brassol/windows/browse_marcas.h"
#include "brassol/windows/browse_productos.h"
#include "framework/ini_class.h"
#include "runtime/ini_file.h"
#include "store/data_set.h"
#include "store/test_support.h"
#include "ui/qt/qt_program_driver.h"
#include "ui/scripted/another_desk.h"

namespace {

using namespace brassol_test;
namespace bp = brassol::browse_productos;
namespace bm = brassol::browse_marcas;
using uiqt::test::QtProgram;

constexpr const char* kAnotherDesk = "AnotherDesk.ChangesARowAndSaves";

// What a desk changes: the list, its title, and the cell of the first row it types into.
struct Target {
  rt::Procedure list;
  std::string title;
  int column;
};
Target target(const std::string& table) {
  if (table == "brand") return {brassol::BrowseMarcas, kMarcas, 1};
  return {brassol::BrowseProductos, kProductos, bp::COL_DESCRPCION};
}

// A double click on the cell of row `row` opens it with its text selected: typing replaces.
testing::AssertionResult openCell(QtProgram& p, const Target& t, int row = 1) {
  if (auto r = p.clickCell(t.title, 1, row, t.column, /*double_click=*/true); !r) return r;
  if (!p.cellEditor(t.title, 1))
    return testing::AssertionFailure() << "no cell is being edited\n" << p.dump();
  return testing::AssertionSuccess();
}

// The list's first column as shown.
std::vector<std::string> shownNames(QtProgram& p, const Target& t) {
  std::vector<std::string> out;
  for (const auto& r : p.shownRows(t.title, 1)) out.push_back(r.at(0));
  return out;
}
// The row (1-based) showing `name` in the first column; 0 when none does.
int rowOf(QtProgram& p, const Target& t, const std::string& name) {
  const auto names = shownNames(p, t);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

// Desk B, with a task of words:
//   "product TEXT", "brand TEXT"   types TEXT over the first row's cell and saves it with Enter;
//   "brand-add NAME"               adds a brand (Insert, the name, Enter);
//   "brand-rename OLD NEW"         types NEW over the brand OLD and saves it;
//   "brand-delete NAME"            deletes the brand NAME with the Delete key.
TEST(AnotherDesk, ChangesARowAndSaves) {
  const char* task = scripted::anotherDeskTask();
  if (!task) GTEST_SKIP() << "run by another desk's test only";
  std::istringstream in(task);
  std::string action, first, rest;
  in >> action >> first;
  std::getline(in >> std::ws, rest);
  const Target t = target(action.substr(0, action.find('-')));
  QtProgram p(ProgramRunning(t.list), QtProgram::Options{std::filesystem::current_path().string()});
  ASSERT_TRUE(p.started());
  ASSERT_TRUE(p.waitWindow(t.title));
  if (action == "brand-add") {
    ASSERT_TRUE(p.click(t.title, 1));
    ASSERT_TRUE(p.key(Qt::Key_Insert));
    ASSERT_TRUE(p.type(first));
  } else if (action == "brand-delete") {
    ASSERT_NE(rowOf(p, t, first), 0) << p.dump();
    ASSERT_TRUE(p.clickCell(t.title, 1, rowOf(p, t, first), 1));
    ASSERT_TRUE(p.key(Qt::Key_Delete));
    EXPECT_EQ(rowOf(p, t, first), 0) << p.dump();
    return;
  } else if (action == "brand-rename") {
    ASSERT_NE(rowOf(p, t, first), 0) << p.dump();
    ASSERT_TRUE(openCell(p, t, rowOf(p, t, first)));
    ASSERT_TRUE(p.type(rest));
  } else {
    ASSERT_TRUE(openCell(p, t));
    ASSERT_TRUE(p.type(rest.empty() ? first : first + " " + rest));
  }
  ASSERT_TRUE(p.key(Qt::Key_Return));
  EXPECT_FALSE(p.openMessage().has_value()) << p.dump();
  EXPECT_EQ(p.cellEditor(t.title, 1), nullptr) << "the row is saved";
}

enum class Driver { Files, Server };

class TwoDesksThroughQt : public ::testing::TestWithParam<Driver> {
 protected:
  void SetUp() override {
    if (GetParam() == Driver::Files) return;
    server_ = std::make_unique<store_test::ServerDataSet>("brassol_qt_desks");
    if (!server_->ok()) GTEST_SKIP() << server_->why();
    // The program's INI file names the server, for both desks.
    ASSERT_TRUE(
        rt::IniFile(dir_.path() + "/Brassol.INI")
            .set(fw::INIClass::kStoreSection, fw::INIClass::kStoreServerEntry, server_->text()));
  }
  void TearDown() override {
    p_.reset();  // the program ends before its data set goes
    server_.reset();
  }
  template <class F>
  void inDir(F&& f) {
    inDirectory(dir_.path(), std::forward<F>(f));
  }

  // Desk A types `mine` into the first row of `table`'s list, desk B saves `theirs` there, then
  // desk A presses Enter.
  void raceOnTheFirstRow(const std::string& table, const std::string& mine,
                         const std::string& theirs) {
    const Target t = target(table);
    p_ = std::make_unique<QtProgram>(ProgramRunning(t.list), QtProgram::Options{dir_.path()});
    ASSERT_TRUE(p_->started());
    ASSERT_TRUE(p_->waitWindow(t.title));
    ASSERT_TRUE(openCell(*p_, t));
    ASSERT_TRUE(p_->type(mine));
    ASSERT_EQ(scripted::runAnotherDesk(kAnotherDesk, table + " " + theirs), 0);
    ASSERT_TRUE(p_->key(Qt::Key_Return));
    auto box = p_->openMessage();
    ASSERT_TRUE(box) << p_->dump();
    EXPECT_EQ(box->caption, "Record Not Updated");
    ASSERT_TRUE(p_->answer("OK"));
    QLineEdit* cell = p_->cellEditor(t.title, 1);
    ASSERT_NE(cell, nullptr) << "the row stays open\n" << p_->dump();
    EXPECT_EQ(trim(cell->text().toStdString()), mine);
    ASSERT_TRUE(p_->key(Qt::Key_Escape));
    EXPECT_EQ(p_->cellEditor(t.title, 1), nullptr);
    EXPECT_EQ(p_->shownRows(t.title, 1).at(0).at(static_cast<std::size_t>(t.column - 1)), theirs)
        << "Esc shows the row as stored now";
  }

  scripted::TempDir dir_;
  std::unique_ptr<store_test::ServerDataSet> server_;
  std::unique_ptr<QtProgram> p_;
};

TEST_P(TwoDesksThroughQt, TheLaterSaveOfOneProductIsRefusedAndTheEarlierOneKept) {
  inDir([] {
    addAll(brassol::PRODUCTOS_Def(),
           std::vector<brassol::PRODUCTOS>{product(1, "Caja", "Radio", "Sony", "25.50")});
  });
  raceOnTheFirstRow("product", "Desde A", "Desde B");
  EXPECT_EQ(text(products().at(0).DESCRPCION), "Desde B");
}

TEST_P(TwoDesksThroughQt, TheLaterRenameOfOneBrandIsRefusedAndTheEarlierOneKept) {
  inDir([] { addAll(brassol::MARCAS_Def(), std::vector<brassol::MARCAS>{brand("Acme")}); });
  raceOnTheFirstRow("brand", "Akme", "Acme Corp");
  EXPECT_EQ(brands(), std::vector<std::string>{"Acme Corp"});
}

// Desk A's brand list, left alone, shows what desk B adds, renames and deletes within a second
// (the test waits for it), with Sony still highlighted; a row desk A is editing is left as it is
// until desk A drops it, and then the list catches up.
TEST_P(TwoDesksThroughQt, AnOpenListShowsWhatAnotherDeskSaved) {
  inDir([] {
    addAll(brassol::MARCAS_Def(), std::vector<brassol::MARCAS>{brand("Acme"), brand("Sony")});
  });
  const Target t = target("brand");
  p_ = std::make_unique<QtProgram>(ProgramRunning(t.list), QtProgram::Options{dir_.path()});
  ASSERT_TRUE(p_->started());
  ASSERT_TRUE(p_->waitWindow(t.title));
  ASSERT_TRUE(p_->clickCell(t.title, 1, 2, 1));
  auto highlighted = [&] {
    const auto names = shownNames(*p_, t);
    const int row = p_->shownSelectedRow(t.title, 1);
    return row >= 1 && row <= static_cast<int>(names.size()) ? names[row - 1] : "(none)";
  };
  ASSERT_EQ(highlighted(), "Sony");
  struct Step {
    std::string task;
    std::vector<std::string> shown;
  };
  const std::vector<Step> steps = {
      {"brand-add Bosch", {"Acme", "Bosch", "Sony"}},
      {"brand-rename Acme Acme Corp", {"Acme Corp", "Bosch", "Sony"}},
      {"brand-delete Bosch", {"Acme Corp", "Sony"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.task);
    ASSERT_EQ(scripted::runAnotherDesk(kAnotherDesk, s.task), 0);
    EXPECT_TRUE(p_->waitFor([&] { return shownNames(*p_, t) == s.shown; },
                            "the other desk's change", std::chrono::seconds(3)));
    EXPECT_EQ(highlighted(), "Sony");
  }

  // Desk A edits Sony's row; what desk B adds meanwhile waits until the row is dropped.
  ASSERT_TRUE(openCell(*p_, t, 2));
  ASSERT_TRUE(p_->type("Sonny"));
  ASSERT_EQ(scripted::runAnotherDesk(kAnotherDesk, "brand-add Zeta"), 0);
  EXPECT_FALSE(p_->waitFor([&] { return shownNames(*p_, t).size() != 2; },
                           "no change while editing", std::chrono::milliseconds(1500)));
  ASSERT_NE(p_->cellEditor(t.title, 1), nullptr);
  EXPECT_EQ(trim(p_->cellEditor(t.title, 1)->text().toStdString()), "Sonny");
  ASSERT_TRUE(p_->key(Qt::Key_Escape));
  EXPECT_TRUE(p_->waitFor(
      [&] {
        return shownNames(*p_, t) == std::vector<std::string>{"Acme Corp", "Sony", "Zeta"};
      },
      "the list catching up", std::chrono::seconds(3)));
  EXPECT_EQ(highlighted(), "Sony");
}

// Desk A's Delete on a brand that desk B renamed since desk A's list showed it: refused ("Record
// Not Updated"), the brand kept as desk B stored it and shown so; a second Delete deletes it.
// (Desk A's list does not follow other desks here, so that it still shows the old name.)
TEST_P(TwoDesksThroughQt, ADeleteOfABrandAnotherDeskChangedIsRefused) {
  inDir([] {
    addAll(brassol::MARCAS_Def(), std::vector<brassol::MARCAS>{brand("Acme"), brand("Sony")});
  });
  ASSERT_TRUE(rt::IniFile(dir_.path() + "/Brassol.INI")
                  .set(fw::INIClass::kListsSection, fw::INIClass::kFollowOtherDesksEntry, "No"));
  const Target t = target("brand");
  p_ = std::make_unique<QtProgram>(ProgramRunning(t.list), QtProgram::Options{dir_.path()});
  ASSERT_TRUE(p_->started());
  ASSERT_TRUE(p_->waitWindow(t.title));
  ASSERT_TRUE(p_->clickCell(t.title, 1, 1, 1));
  ASSERT_EQ(scripted::runAnotherDesk(kAnotherDesk, "brand-rename Acme Akme"), 0);
  ASSERT_TRUE(p_->key(Qt::Key_Delete));
  auto box = p_->openMessage();
  ASSERT_TRUE(box) << p_->dump();
  EXPECT_EQ(box->caption, "Record Not Updated");
  ASSERT_TRUE(p_->answer("OK"));
  EXPECT_EQ(brands(), (std::vector<std::string>{"Akme", "Sony"}));
  EXPECT_EQ(shownNames(*p_, t), (std::vector<std::string>{"Akme", "Sony"}));
  ASSERT_TRUE(p_->clickCell(t.title, 1, 1, 1));
  ASSERT_TRUE(p_->key(Qt::Key_Delete));
  EXPECT_FALSE(p_->openMessage().has_value());
  EXPECT_EQ(brands(), std::vector<std::string>{"Sony"});
}

INSTANTIATE_TEST_SUITE_P(Drivers, TwoDesksThroughQt,
                         ::testing::Values(Driver::Files, Driver::Server), [](const auto& info) {
                           return info.param == Driver::Files ? "Files" : "Server";
                         });

}  // namespace
