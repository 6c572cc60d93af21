// The in-list editor driving a real runtime window over a small table through the runtime's
// input, as a user would: starting inserts, changes and deletes, moving between columns,
// completing rows by the action bytes, validation, questions, write failures, events that arrive
// while a row is edited, and the lookup editor.
#include "framework/browse_eip_manager.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/browse_class.h"
#include "framework/edit_entry_class.h"
#include "framework/edit_lookup_class.h"
#include "framework/eip_actions.h"
#include "framework/error_class.h"
#include "framework/file_manager.h"
#include "framework/relation_manager.h"
#include "framework/test_support.h"
#include "framework/window_manager.h"
#include "runtime/event.h"
#include "runtime/frontend.h"
#include "runtime/program.h"
#include "runtime/threads.h"
#include "runtime/window.h"

namespace {

using namespace std::chrono_literals;
using namespace fw_test;

constexpr int kPage = 4;

enum class NameEditor { Entry, Refusing, Lookup };

struct Config {
  std::uint8_t arrow = fw::RowAction_CarryOn | fw::RowAction_SameColumn;
  std::uint8_t enter = fw::RowAction_Default, tab = fw::RowAction_Default,
               focus = fw::RowAction_Default;
  std::uint8_t del = fw::RowDelete_AtOnce;
  bool name_required = false;
  NameEditor name_editor = NameEditor::Entry;
  bool auto_number = true;   // the line number is numbered (and reserved) by priming
  bool ranged = true;        // the list shows header 1 only (priming puts 1 into a new row)
  bool other_views = false;  // "&Other" is the browse's view button
};

struct Shared {
  std::mutex mu;
  std::vector<std::string> log;
  int updates = 0;  // rewrites that reached the table manager
};

Config g_config;
Shared g_shared;
std::int32_t g_vcr = 0;
std::shared_ptr<fw_test::RecordingPresenter> g_presenter;
std::unique_ptr<fw::ErrorClass> g_errors;

void logLine(std::string s) {
  std::lock_guard<std::mutex> lk(g_shared.mu);
  g_shared.log.push_back(std::move(s));
}

// Counts the rewrites, so that a test can tell that nothing was written.
class CountingFileManager : public fw::FileManager {
 public:
  int TryUpdate() override {
    {
      std::lock_guard<std::mutex> lk(g_shared.mu);
      ++g_shared.updates;
    }
    return fw::FileManager::TryUpdate();
  }
};

// Refuses the name "bad" when the row is validated or the cell left.
class RefusingEditor : public fw::EditEntryClass {
 public:
  int TakeAccepted(int action) override {
    const int a = fw::EditEntryClass::TakeAccepted(action);
    return UseVar && UseVar->rawText() == "bad" ? fw::Level_Notify : a;
  }
};

// Accepts the names "ok" and "fine"; a forced lookup, or a name it does not know, picks "picked".
class NameLookup : public fw::EditLookupClass {
 public:
  int AskLookup(bool pForce) override {
    fw::EditLookupClass::AskLookup(pForce);
    const std::string name = UseVar->rawText();
    logLine("lookup " + std::to_string(pForce ? 1 : 0) + " " + name);
    if (!pForce && (name == "ok" || name == "fine")) return fw::EditAction_LookupDone;
    if (!pForce && name == "nothing") return fw::EditAction_None;  // the user cancels the pick
    UseVar->store(nullptr, "picked");
    return fw::EditAction_LookupDone;
  }
};

std::unique_ptr<fw::EditClass> makeNameEditor() {
  switch (g_config.name_editor) {
    case NameEditor::Refusing: return std::make_unique<RefusingEditor>();
    case NameEditor::Lookup: return std::make_unique<NameLookup>();
    case NameEditor::Entry: break;
  }
  return std::make_unique<fw::EditEntryClass>();
}

// The shared test window, logging the Other button and the close request.
class TestWindow : public EipWindow {
 public:
  using EipWindow::EipWindow;

  int TakeAccepted() override {
    if (rt::field() == kOther)
      logLine(std::string("other pressed, editing ") + (Browse().EIP.Editing() ? "yes" : "no"));
    return EipWindow::TakeAccepted();
  }

  int TakeWindowEvent() override {
    if (rt::event() == rt::EVENT_CloseWindow) logLine("close");
    return EipWindow::TakeWindowEvent();
  }
};

void browseProcedure() {
  EipSettings s;
  s.errors = g_errors.get();
  s.vcr_request = &g_vcr;
  s.arrow = g_config.arrow;
  s.enter = g_config.enter;
  s.tab = g_config.tab;
  s.focus = g_config.focus;
  s.del = g_config.del;
  s.name_editor = makeNameEditor;
  s.name_required = g_config.name_required;
  s.auto_number = g_config.auto_number;
  s.ranged = g_config.ranged;
  s.other_views = g_config.other_views;
  EXPECT_TRUE((RunEipProcedure<TestWindow, CountingFileManager>(s)));
}

constexpr const char* kFrameTitle = "Frame";

// The programs' arrangement: an application frame on the first thread, the browse on a thread of
// its own; closing the frame closes the program down.
void frameProcedure() {
  rt::Window frame;
  rt::WindowDecl d(kFrameTitle);
  d.appFrame().size(400, 300);
  if (frame.open(d) != rt::OpenResult::Ok) return;
  rt::start(browseProcedure);
  while (frame.accept())
    if (rt::event() == rt::EVENT_CloseWindow) break;
  frame.close();
}

class EipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_config = Config{};
    {
      std::lock_guard<std::mutex> lk(g_shared.mu);
      g_shared.log.clear();
      g_shared.updates = 0;
    }
    g_vcr = 0;
    g_presenter = std::make_shared<fw_test::RecordingPresenter>();
    g_errors = std::make_unique<fw::ErrorClass>(g_presenter);
    g_errors->Init(status_);
  }
  void TearDown() override {
    if (rt::programRunning()) {
      rt::stopProgram(0);
      rt::waitProgram();
    }
    g_errors->Kill();
    g_errors.reset();
  }

  void seed(const std::vector<Line>& recs) { seedLines(recs); }
  // The stored lines of header 1, in key order, as "NUM:NAME:AMOUNT".
  std::vector<std::string> stored() { return storedLinesOf(1); }
  // Every stored line, of any header, as "HDR:NUM:NAME:AMOUNT".
  std::multiset<std::string> storedAll() {
    const std::vector<std::string> lines = storedLines();
    return {lines.begin(), lines.end()};
  }
  int storedCount() { return static_cast<int>(storedAll().size()); }
  void start() {
    ASSERT_EQ(rt::startProgram(rt::ProgramDecl{browseProcedure, nullptr, nullptr, 0}, fe_),
              rt::StartResult::Ok);
    idle();
  }
  void startWithFrame() {
    ASSERT_EQ(rt::startProgram(rt::ProgramDecl{frameProcedure, nullptr, nullptr, 0}, fe_),
              rt::StartResult::Ok);
    idle();
    ASSERT_NE(win(), 0u) << rt::dumpModel();
  }
  void idle() { ASSERT_TRUE(rt::waitProgramIdle(20s)) << rt::dumpModel(); }
  rt::WindowId win() { return windowTitled("Lines"); }
  std::optional<rt::ControlView> ctl(int feq) { return controlOf(win(), feq); }
  // The editing control over a list cell, if any.
  std::optional<rt::ControlView> editor() {
    auto v = rt::viewOf(win());
    if (!v) return std::nullopt;
    for (const auto& c : v->controls)
      if (c.over_list == kList) return c;
    return std::nullopt;
  }
  // Where the editor is, as {row, column}; {0, 0} when no row is edited.
  std::pair<int, int> cell() {
    auto e = editor();
    return e ? std::pair{e->over_row, e->over_col} : std::pair{0, 0};
  }
  // Rows as shown, "NUM:NAME:AMOUNT".
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    auto c = ctl(kList);
    if (!c) return out;
    for (const auto& r : c->rows) {
      auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
      };
      out.push_back(trim(r.at(1)) + ":" + trim(r.at(2)) + ":" + trim(r.at(3)));
    }
    return out;
  }
  int selected() {
    auto c = ctl(kList);
    return c ? c->selected_row : -1;
  }
  void press(int feq) {
    rt::input::click(win(), feq, rt::MouseLeft);
    idle();
  }
  void clickCell(int row, int col, int mouse = rt::MouseLeft) {
    rt::input::click(win(), kList, mouse, row, col);
    idle();
  }
  void selectRow(int row) { clickCell(row, 1); }
  // Types a whole text into the editing control.
  void type(const std::string& s) {
    auto e = editor();
    ASSERT_TRUE(e) << rt::dumpModel();
    rt::input::editText(win(), e->feq, s);
    idle();
  }
  void key(int k) {
    auto e = editor();
    ASSERT_TRUE(e) << rt::dumpModel();
    rt::input::key(win(), e->feq, k);
    idle();
  }
  std::vector<std::string> log() {
    std::lock_guard<std::mutex> lk(g_shared.mu);
    return g_shared.log;
  }
  int updates() {
    std::lock_guard<std::mutex> lk(g_shared.mu);
    return g_shared.updates;
  }
  std::vector<std::string> captions() { return g_presenter->captions(); }

  TempDir dir_;
  AutoAnswerFrontEnd fe_;
  fw::ErrorStatusClass status_;
};

std::vector<Line> numbered(int n) {
  std::vector<Line> out;
  for (int i = 1; i <= n; ++i) out.push_back(line(1, i, "n" + std::to_string(i), i * 10));
  return out;
}

// ----- Moving between columns ------------------------------------------------------------------

TEST(EipColumns, TheNearestEditableColumnInTheDirectionOfTravelTurningOnceAtTheEnd) {
  struct Case {
    int wanted, direction;
    std::vector<bool> editable;
    int expected;
  };
  const std::vector<Case> cases = {
      {1, 1, {false, true, true, true}, 2},     // start of the row: the first editor
      {3, 1, {false, true, true, true}, 3},     // an editable column is taken as it is
      {1, -1, {false, true, true, false}, 2},   // going back from the first column turns forward
      {4, 1, {false, true, true, false}, 3},    // past the last editor: turns back
      {3, -1, {true, false, false, true}, 1},   // backwards to the first
      {2, 1, {true, false, false, true}, 4},    // forwards over non-editable columns
      {2, -1, {false, false, true, false}, 3},  // nothing behind: turns forward
      {9, 1, {true, true, false}, 2},           // beyond the row: from the last column back
      {2, 1, {false, false, false}, 0},         // no editor at all
      {1, 1, {}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fw::BrowseEIPManager::NextColumn(c.wanted, c.direction, c.editable), c.expected)
        << "wanted " << c.wanted << " direction " << c.direction;
}

// ----- Starting ---------------------------------------------------------------------------------

TEST_F(EipTest, InsertOpensAPrimedRowBelowTheHighlightedOneInTheFirstEditableColumn) {
  seed(numbered(3));
  start();
  selectRow(2);
  press(kInsert);
  EXPECT_EQ(rows(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "4::0", "3:n3:30"}));
  EXPECT_EQ(cell(), (std::pair{3, kNumCol}));
  EXPECT_EQ(stored().size(), 4u) << "the new number is reserved at once";
  auto list = ctl(kList);
  ASSERT_TRUE(list);
  ASSERT_GE(list->columns.size(), 4u);
  EXPECT_TRUE(list->columns[0].grey);
  EXPECT_FALSE(list->columns[1].grey);
  key(rt::EscKey);
  list = ctl(kList);
  EXPECT_FALSE(list->columns[0].grey) << "restored when editing ends";
}

TEST_F(EipTest, InsertIntoAFullPageDropsTheLastRowOrTheFirstWhenTheHighlightWasLast) {
  struct Case {
    int highlighted;
    std::vector<std::string> expected;
    int new_row;
  };
  const std::vector<Case> cases = {
      {2, {"1:n1:10", "2:n2:20", "6::0", "3:n3:30"}, 3},
      {4, {"2:n2:20", "3:n3:30", "4:n4:40", "6::0"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highlighted);
    TempDir dir;
    seed(numbered(5));
    start();
    selectRow(c.highlighted);
    const auto before = rows();
    press(kInsert);
    EXPECT_EQ(rows(), c.expected);
    EXPECT_EQ(cell(), (std::pair{c.new_row, kNumCol}));
    key(rt::EscKey);
    EXPECT_EQ(rows(), before) << "the dropped row comes back";
    EXPECT_EQ(selected(), c.highlighted);
    rt::stopProgram(0);
    rt::waitProgram();
  }
}

TEST_F(EipTest, ADoubleClickStartsInTheClickedColumnOrTheNearestEditableOne) {
  seed(numbered(3));
  start();
  clickCell(2, kAmountCol, rt::MouseLeft2);
  EXPECT_EQ(cell(), (std::pair{2, kAmountCol}));
  key(rt::EscKey);
  clickCell(3, 1, rt::MouseLeft2);
  EXPECT_EQ(cell(), (std::pair{3, kNumCol})) << "column 1 has no editor";
  key(rt::EscKey);
}

TEST_F(EipTest, ANewRowOfATableWithoutNumberingIsAddedWhenSavedAndLeavesNothingWhenDiscarded) {
  g_config.auto_number = false;
  seed(numbered(2));
  start();
  selectRow(2);
  press(kInsert);
  EXPECT_EQ(rows().at(2), "0::0");
  EXPECT_EQ(stored().size(), 2u) << "nothing reserved";
  key(rt::EscKey);
  EXPECT_EQ(stored().size(), 2u);
  EXPECT_EQ(rows().size(), 2u);
  press(kInsert);
  type("9");
  key(rt::TabKey);
  type("added");
  key(rt::EnterKey);
  EXPECT_EQ(cell(), (std::pair{0, 0}));
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "9:added:0"}));
  EXPECT_EQ(rows(), stored());
}

TEST_F(EipTest, AnUntouchedNewRowThatPrimingLeftBlankIsDroppedWithoutAQuestion) {
  // A table that numbers nothing, listed without a range: priming leaves a new row blank.
  enum Leave { Enter, Down, Up, TabPastLast, ClickRow, ClickButton };
  const std::vector<std::pair<Leave, std::string>> cases = {
      {Enter, "Enter"},
      {Down, "Down"},
      {Up, "Up"},
      {TabPastLast, "Tab past the last column"},
      {ClickRow, "a click on another row"},
      {ClickButton, "a click on a button"},
  };
  for (const auto& [leave, what] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    g_presenter->clear();
    {
      std::lock_guard<std::mutex> lk(g_shared.mu);
      g_shared.log.clear();
    }
    g_config.auto_number = false;
    g_config.ranged = false;
    seed(numbered(3));
    start();
    selectRow(2);
    const auto before = rows();
    press(kInsert);
    ASSERT_EQ(rows().size(), 4u);
    switch (leave) {
      case Enter: key(rt::EnterKey); break;
      case Down: key(rt::DownKey); break;
      case Up: key(rt::UpKey); break;
      case TabPastLast:
        key(rt::TabKey);
        key(rt::TabKey);
        key(rt::TabKey);
        break;
      case ClickRow: clickCell(1, kNameCol); break;
      case ClickButton: press(kOther); break;
    }
    EXPECT_EQ(cell(), (std::pair{0, 0})) << "no other row is started";
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "3:n3:30"}));
    EXPECT_EQ(storedCount(), 3) << "no blank record";
    if (leave == ClickButton) {
      EXPECT_EQ(log(), std::vector<std::string>{"other pressed, editing no"});
    }
    rt::stopProgram(0);
    rt::waitProgram();
  }
}

TEST_F(EipTest, AnUntouchedNewRowThatPrimingNumberedOrFilledIsSavedByEnter) {
  struct Case {
    std::string what;
    bool auto_number, ranged;
    std::string added;  // the new record as stored, "HDR:NUM:NAME:AMOUNT"
  };
  const std::vector<Case> cases = {
      {"numbered", true, false, "0:1::0"},  // numbered within header 0
      {"a range value", false, true, "1:0::0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    g_presenter->clear();
    g_config.auto_number = c.auto_number;
    g_config.ranged = c.ranged;
    seed(numbered(3));
    start();
    selectRow(3);
    press(kInsert);
    key(rt::EnterKey);
    EXPECT_EQ(cell(), (std::pair{0, 0}));
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(storedCount(), 4);
    EXPECT_TRUE(storedAll().count(c.added)) << "stored as primed";
    rt::stopProgram(0);
    rt::waitProgram();
  }
}

TEST_F(EipTest, ANewRowTheUserTypedIntoIsSavedEvenWhenPrimingLeftItBlank) {
  g_config.auto_number = false;
  g_config.ranged = false;
  seed(numbered(2));
  start();
  press(kInsert);
  key(rt::TabKey);
  type("typed");
  key(rt::DownKey);
  EXPECT_EQ(storedCount(), 3);
  EXPECT_TRUE(storedAll().count("0:0:typed:0"));
  EXPECT_TRUE(captions().empty());
}

// ----- Esc --------------------------------------------------------------------------------------

TEST_F(EipTest, EscInANewRowLeavesTheTableAndTheListAsBefore) {
  seed(numbered(3));
  start();
  selectRow(2);
  const auto before_rows = rows();
  const auto before_table = stored();
  press(kInsert);
  type("77");
  key(rt::TabKey);
  type("typed");
  key(rt::EscKey);
  EXPECT_EQ(cell(), (std::pair{0, 0}));
  EXPECT_EQ(rows(), before_rows);
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(stored(), before_table);
  EXPECT_TRUE(captions().empty());
}

TEST_F(EipTest, EscInAnExistingRowPutsItsValuesBack) {
  seed(numbered(3));
  start();
  selectRow(2);
  press(kChange);
  key(rt::TabKey);
  type("changed");
  key(rt::TabKey);
  EXPECT_EQ(rows()[1], "2:changed:20") << "the cell shows what was typed once it is left";
  key(rt::EscKey);
  EXPECT_EQ(rows()[1], "2:n2:20");
  EXPECT_EQ(stored()[1], "2:n2:20");
  EXPECT_EQ(updates(), 0);
}

// ----- Arrows -----------------------------------------------------------------------------------

TEST_F(EipTest, DownSavesAndGoesOnInTheSameColumnOnlyWhileARowFollows) {
  seed(numbered(3));
  start();
  selectRow(2);
  press(kChange);
  key(rt::TabKey);
  type("second");
  key(rt::DownKey);
  EXPECT_EQ(stored()[1], "2:second:20");
  EXPECT_EQ(cell(), (std::pair{3, kNameCol})) << "arrow action 24 keeps the column";
  type("third");
  key(rt::DownKey);
  EXPECT_EQ(stored()[2], "3:third:30");
  EXPECT_EQ(cell(), (std::pair{0, 0})) << "no row follows the last one";
  EXPECT_EQ(rows(), (std::vector<std::string>{"1:n1:10", "2:second:20", "3:third:30"}));
}

TEST_F(EipTest, DownOnAnUnchangedRowGoesOnWithoutWriting) {
  seed(numbered(3));
  start();
  press(kChange);
  key(rt::DownKey);
  EXPECT_EQ(cell(), (std::pair{2, kNumCol}));
  key(rt::DownKey);
  EXPECT_EQ(cell(), (std::pair{3, kNumCol}));
  key(rt::EscKey);
  EXPECT_EQ(updates(), 0);
}

TEST_F(EipTest, UpSavesAndGoesOnWithThePreviousRow) {
  seed(numbered(3));
  start();
  selectRow(3);
  press(kChange);
  key(rt::TabKey);
  type("up");
  key(rt::UpKey);
  EXPECT_EQ(stored()[2], "3:up:30");
  EXPECT_EQ(cell(), (std::pair{2, kNameCol}));
  key(rt::EscKey);
}

TEST_F(EipTest, DownAfterANewRowStartsAnotherNewRow) {
  seed(numbered(2));
  start();
  selectRow(2);
  press(kInsert);
  key(rt::TabKey);
  type("new");
  key(rt::DownKey);
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "3:new:0", "4::0"}));
  EXPECT_EQ(cell(), (std::pair{4, kNameCol}));
  EXPECT_EQ(rows().at(3), "4::0");
  key(rt::EscKey);
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "3:new:0"}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "3:new:0"}));
}

TEST_F(EipTest, ArrowWithoutCarryOnEndsEditingAfterSaving) {
  g_config.arrow = fw::RowAction_Save;
  seed(numbered(3));
  start();
  selectRow(1);
  press(kChange);
  key(rt::TabKey);
  type("once");
  key(rt::DownKey);
  EXPECT_EQ(stored()[0], "1:once:10");
  EXPECT_EQ(cell(), (std::pair{0, 0}));
}

// ----- Enter and Tab ----------------------------------------------------------------------------

TEST_F(EipTest, EnterOnAnUnchangedExistingRowWritesNothing) {
  seed(numbered(3));
  start();
  selectRow(2);
  press(kChange);
  key(rt::TabKey);
  key(rt::EnterKey);
  EXPECT_EQ(cell(), (std::pair{0, 0}));
  EXPECT_EQ(updates(), 0);
  EXPECT_TRUE(captions().empty());
  EXPECT_EQ(stored()[1], "2:n2:20");
}

TEST_F(EipTest, EnterOnAChangedRowSavesWithoutAsking) {
  seed(numbered(3));
  start();
  selectRow(2);
  press(kChange);
  key(rt::TabKey);
  key(rt::TabKey);
  type("-5");
  key(rt::EnterKey);
  EXPECT_EQ(stored()[1], "2:n2:-5");
  EXPECT_EQ(cell(), (std::pair{0, 0}));
  EXPECT_TRUE(captions().empty());
}

TEST_F(EipTest, TabPastTheLastColumnAsksToSave) {
  struct Case {
    int answer;
    std::string table_row, shown_row;
    bool still_editing;
  };
  const std::vector<Case> cases = {
      {rt::BUTTON_YES, "2:n2:99", "2:n2:99", false},
      {rt::BUTTON_NO, "2:n2:20", "2:n2:20", false},
      {rt::BUTTON_CANCEL, "2:n2:20", "2:n2:99", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    TempDir dir;
    g_presenter->clear();
    seed(numbered(3));
    start();
    selectRow(2);
    press(kChange);
    key(rt::TabKey);
    key(rt::TabKey);
    EXPECT_EQ(cell(), (std::pair{2, kAmountCol}));
    type("99");
    g_presenter->answer(c.answer);
    key(rt::TabKey);
    EXPECT_EQ(captions(), std::vector<std::string>{"Save Record"});
    EXPECT_EQ(stored()[1], c.table_row);
    EXPECT_EQ(rows()[1], c.shown_row);
    if (c.still_editing) {
      // Cancel: the row stays open from its first editable column, with the user's value.
      EXPECT_EQ(cell(), (std::pair{2, kNumCol}));
      EXPECT_EQ(rows()[1], "2:n2:99");
    } else {
      EXPECT_EQ(cell(), (std::pair{0, 0}));
    }
    rt::stopProgram(0);
    rt::waitProgram();
  }
}

TEST_F(EipTest, AViewShowsTheRowReadOnlyInItsCellsUntilAnyCompletingKeyOrClick) {
  g_config.other_views = true;
  g_config.name_editor = NameEditor::Lookup;  // a view never runs a column's lookup
  seed(numbered(3));
  start();
  const auto before = stored();
  enum Ending { Enter, Esc, Down, Up, TabPastTheEnd, OtherRow, Button };
  for (Ending ending : {Enter, Esc, Down, Up, TabPastTheEnd, OtherRow, Button}) {
    SCOPED_TRACE(ending);
    selectRow(2);
    press(kOther);
    ASSERT_EQ(cell(), (std::pair{2, 1})) << rt::dumpModel();
    EXPECT_TRUE(editor()->read_only);
    key(rt::TabKey);
    key(rt::TabKey);
    EXPECT_EQ(cell(), (std::pair{2, kNameCol}));
    EXPECT_EQ(editor()->text, "n2");
    type("changed");
    key(rt::ShiftTab);
    EXPECT_EQ(cell(), (std::pair{2, kNumCol}));
    switch (ending) {
      case Enter: key(rt::EnterKey); break;
      case Esc: key(rt::EscKey); break;
      case Down: key(rt::DownKey); break;
      case Up: key(rt::UpKey); break;
      case TabPastTheEnd:
        for (int c = kNumCol; c <= kAmountCol; ++c) key(rt::TabKey);
        break;
      case OtherRow: clickCell(3, kNameCol); break;
      case Button: press(kInsert); break;
    }
    if (ending == Button) {
      // The button is carried out once the view has ended: a new row is edited.
      EXPECT_EQ(cell().second, kNumCol);
      key(rt::EscKey);
    }
    EXPECT_EQ(cell(), (std::pair{0, 0}));
    EXPECT_EQ(selected(), ending == OtherRow ? 3 : 2);
    EXPECT_EQ(rows()[1], "2:n2:20");
  }
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(updates(), 0);
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(captions().empty());
}

TEST_F(EipTest, TabPastTheLastColumnOfAnUnchangedRowEndsWithoutAQuestion) {
  seed(numbered(2));
  start();
  press(kChange);
  key(rt::TabKey);
  key(rt::TabKey);
  key(rt::TabKey);
  EXPECT_EQ(cell(), (std::pair{0, 0}));
  EXPECT_TRUE(captions().empty());
}

TEST_F(EipTest, ShiftTabGoesBackAndStopsInTheFirstEditableColumn) {
  seed(numbered(2));
  start();
  press(kChange);
  key(rt::TabKey);
  key(rt::TabKey);
  key(rt::ShiftTab);
  EXPECT_EQ(cell(), (std::pair{1, kNameCol}));
  key(rt::ShiftTab);
  key(rt::ShiftTab);
  EXPECT_EQ(cell(), (std::pair{1, kNumCol}));
  key(rt::EscKey);
}

TEST_F(EipTest, EachWayOfLeavingARowFollowsItsActionByte) {
  // The row edited is row 1; its name cell is changed to "x", then the key or click acts.
  enum Leave { Enter, TabPastLast, Down, ClickRow3 };
  struct Case {
    std::string what;
    Config config;
    Leave leave;
    std::string stored_row1;
    std::pair<int, int> cell_after;
  };
  Config enter9, enter2, tab1, tab9, arrow8, arrow2, focus2, focus4;
  enter9.enter = fw::RowAction_Save | fw::RowAction_CarryOn;
  enter2.enter = fw::RowAction_Discard;
  tab1.tab = fw::RowAction_Save;
  tab9.tab = fw::RowAction_Save | fw::RowAction_CarryOn;
  arrow8.arrow = fw::RowAction_CarryOn;
  arrow2.arrow = fw::RowAction_Discard;
  focus2.focus = fw::RowAction_Discard;
  focus4.focus = fw::RowAction_Ask;
  const std::vector<Case> cases = {
      {"Enter 9: save and go on", enter9, Enter, "1:x:10", {2, kNumCol}},
      {"Enter 2: discard", enter2, Enter, "1:n1:10", {0, 0}},
      {"Tab 1: save without asking", tab1, TabPastLast, "1:x:10", {0, 0}},
      {"Tab 9: save and go on", tab9, TabPastLast, "1:x:10", {2, kNumCol}},
      {"arrow 8: go on in the first editable column", arrow8, Down, "1:x:10", {2, kNumCol}},
      {"arrow 2: discard", arrow2, Down, "1:n1:10", {0, 0}},
      {"focus loss 2: discard", focus2, ClickRow3, "1:n1:10", {0, 0}},
      {"focus loss 4: ask (Yes by default)", focus4, ClickRow3, "1:x:10", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    g_presenter->clear();
    g_config = c.config;
    seed(numbered(3));
    start();
    selectRow(1);
    press(kChange);
    key(rt::TabKey);
    type("x");
    switch (c.leave) {
      case Enter: key(rt::EnterKey); break;
      case TabPastLast:
        key(rt::TabKey);
        key(rt::TabKey);
        break;
      case Down: key(rt::DownKey); break;
      case ClickRow3: clickCell(3, 1); break;
    }
    EXPECT_EQ(stored()[0], c.stored_row1);
    EXPECT_EQ(rows()[0], c.stored_row1);
    EXPECT_EQ(cell(), c.cell_after);
    EXPECT_EQ(captions(), c.config.focus == 4 ? std::vector<std::string>{"Save Record"}
                                              : std::vector<std::string>{});
    rt::stopProgram(0);
    rt::waitProgram();
  }
}

// ----- Validation and write failures ------------------------------------------------------------

TEST_F(EipTest, AnInvalidColumnKeepsTheRowOpenOnThatColumn) {
  struct Case {
    std::string what;
    bool required;
    NameEditor editor;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"required and empty", true, NameEditor::Entry, ""},
      {"refused by its editor", false, NameEditor::Refusing, "bad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    g_config.name_required = c.required;
    g_config.name_editor = c.editor;
    {
      std::lock_guard<std::mutex> lk(g_shared.mu);
      g_shared.updates = 0;
    }
    seed(numbered(2));
    start();
    selectRow(2);
    press(kChange);
    key(rt::TabKey);
    type(c.name);
    clickCell(2, kAmountCol);  // moving by a click checks nothing
    type("5");
    key(rt::EnterKey);
    EXPECT_EQ(cell(), (std::pair{2, kNameCol}));
    EXPECT_EQ(stored()[1], "2:n2:20");
    EXPECT_EQ(updates(), 0);
    type("good");
    key(rt::EnterKey);
    EXPECT_EQ(cell(), (std::pair{0, 0}));
    EXPECT_EQ(stored()[1], "2:good:5");
    rt::stopProgram(0);
    rt::waitProgram();
  }
}

TEST_F(EipTest, ADuplicateKeyOnSaveLeavesTheRowOpenWithTheUsersValues) {
  seed(numbered(3));
  start();
  selectRow(3);
  press(kChange);
  type("1");  // the number of row 1
  key(rt::TabKey);
  type("dup");
  key(rt::EnterKey);
  EXPECT_EQ(captions(), std::vector<std::string>{"Duplicate Key Error"});
  EXPECT_NE(cell(), (std::pair{0, 0}));
  EXPECT_EQ(cell().first, 3);
  EXPECT_EQ(rows()[2], "1:dup:30");
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "3:n3:30"}));
  // Putting the number right saves the row.
  key(rt::ShiftTab);
  type("7");
  key(rt::EnterKey);
  EXPECT_EQ(cell(), (std::pair{0, 0}));
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "7:dup:30"}));
}

// Another station (its own connection to the table) changes or deletes line `num` of header 1.
void otherStation(int num, const char* name) {
  Line l{};
  store::File f(linesDef(), &l);
  ASSERT_TRUE(f.open().ok());
  l.HDR = 1;
  l.NUM = static_cast<std::uint16_t>(num);
  ASSERT_TRUE(f.fetch(K_HDRNUM).ok());
  if (name) {
    setText(l.NAME, sizeof l.NAME, name);
    ASSERT_TRUE(f.put().ok());
  } else {
    ASSERT_TRUE(f.erase().ok());
  }
  f.close();
}

// A row is saved only over the record as it was when its editing began: a change that another
// station saved meanwhile is refused and kept, whatever the editor read from the table since
// (the first change in a freshly listed page, a row after another one was saved, the row saved
// last). The row stays open with the user's values; Esc shows the row as stored now, and the
// change made again is saved.
TEST_F(EipTest, ASaveOverAChangeAnotherStationMadeMeanwhileIsRefusedAndTheChangeKept) {
  struct Case {
    const char* what;
    int save_first;  // a row saved before (0: none)
    int row;
  };
  const std::vector<Case> cases = {
      {"the first change of a fresh list", 0, 1},
      {"a row after another row was saved", 3, 1},
      {"the row saved last", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    g_presenter->clear();
    seed(numbered(3));
    start();
    if (c.save_first) {
      selectRow(c.save_first);
      press(kChange);
      key(rt::TabKey);
      type("mine");
      key(rt::EnterKey);
      ASSERT_EQ(cell(), (std::pair{0, 0}));
    }
    selectRow(c.row);
    press(kChange);
    key(rt::TabKey);
    otherStation(c.row, "theirs");
    type("late");
    key(rt::EnterKey);
    EXPECT_EQ(captions(), std::vector<std::string>{"Record Not Updated"});
    EXPECT_EQ(cell().first, c.row) << "the row stays open";
    EXPECT_EQ(rows()[c.row - 1], std::to_string(c.row) + ":late:" + std::to_string(c.row * 10));
    EXPECT_EQ(stored()[c.row - 1], std::to_string(c.row) + ":theirs:" + std::to_string(c.row * 10));
    // Enter again is refused again: nothing is written over the other change.
    key(rt::EnterKey);
    EXPECT_EQ(captions().size(), 2u);
    key(rt::EscKey);
    EXPECT_EQ(cell(), (std::pair{0, 0}));
    EXPECT_EQ(rows()[c.row - 1], std::to_string(c.row) + ":theirs:" + std::to_string(c.row * 10))
        << "Esc shows the row as stored now";
    press(kChange);
    key(rt::TabKey);
    type("again");
    key(rt::EnterKey);
    EXPECT_EQ(cell(), (std::pair{0, 0}));
    EXPECT_EQ(stored()[c.row - 1], std::to_string(c.row) + ":again:" + std::to_string(c.row * 10));
    EXPECT_EQ(captions().size(), 2u);
    rt::stopProgram(0);
    rt::waitProgram();
  }
}

// Several processes (desks) each add one to line 1's amount through its in-list row, as a person
// would: change the row, read the amount it shows, type the next number, Enter; a save refused
// because another desk saved first is dropped with Esc and made again. However the saves
// interleave, the amount ends equal to the number of saves reported done: none is lost.
TEST_F(EipTest, DesksCountingThroughTheirRowsLoseNoSave) {
  constexpr int kDesks = 3, kSavesEach = 15, kAttemptsEach = 400;
  seed(numbered(3));
  std::vector<std::pair<pid_t, int>> desks;  // process, pipe for its count of saves done
  for (int d = 0; d < kDesks; ++d) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      int done = 0, refused = 0;
      if (rt::startProgram(rt::ProgramDecl{browseProcedure, nullptr, nullptr, 0}, fe_) ==
          rt::StartResult::Ok) {
        idle();
        for (int attempt = 0; attempt < kAttemptsEach && done < kSavesEach; ++attempt) {
          selectRow(1);
          press(kChange);
          const std::string shown = rows().at(0);  // the row as stored when the change began
          const int amount = std::stoi(shown.substr(shown.rfind(':') + 1));
          key(rt::TabKey);
          key(rt::TabKey);
          type(std::to_string(amount + 1));
          key(rt::EnterKey);
          if (cell() == std::pair{0, 0}) {
            ++done;
          } else {
            ++refused;
            key(rt::EscKey);
          }
        }
        rt::stopProgram(0);
        rt::waitProgram();
      }
      const int counts[2] = {done, refused};
      (void)!write(fds[1], counts, sizeof counts);
      close(fds[1]);
      _exit(done == kSavesEach ? 0 : 1);
    }
    close(fds[1]);
    desks.emplace_back(pid, fds[0]);
  }
  int done = 0, refused = 0;
  for (auto [pid, fd] : desks) {
    int counts[2] = {0, 0};
    EXPECT_EQ(read(fd, counts, sizeof counts), static_cast<ssize_t>(sizeof counts));
    close(fd);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a desk did not finish its saves";
    done += counts[0];
    refused += counts[1];
  }
  EXPECT_EQ(done, kDesks * kSavesEach);
  EXPECT_EQ(stored().at(0), "1:n1:" + std::to_string(10 + done)) << refused << " saves refused";
}

// A row whose record another station deleted while it was edited is not written back: the
// failure is reported and the row stays open; nothing comes back into the table.
TEST_F(EipTest, ASaveOfARowAnotherStationDeletedMeanwhileWritesNothing) {
  seed(numbered(3));
  start();
  selectRow(2);
  press(kChange);
  key(rt::TabKey);
  otherStation(2, nullptr);
  type("late");
  key(rt::EnterKey);
  EXPECT_EQ(captions().size(), 1u);
  EXPECT_EQ(cell().first, 2);
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "3:n3:30"}));
  key(rt::EscKey);
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "3:n3:30"}));
}

// A delete is carried out only on the record as it was listed: one that another station changed
// since is refused (message 7) and shown as it is now, so the user decides on what is stored; a
// second delete then deletes it. One already deleted elsewhere just leaves the list.
TEST_F(EipTest, ADeleteOfARowAnotherStationChangedOrDeletedSinceItWasListed) {
  seed(numbered(3));
  start();
  selectRow(2);
  otherStation(2, "theirs");
  press(kDelete);
  EXPECT_EQ(captions(), std::vector<std::string>{"Record Not Updated"});
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "2:theirs:20", "3:n3:30"}));
  EXPECT_EQ(rows(), stored());
  press(kDelete);
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "3:n3:30"}));
  EXPECT_EQ(captions().size(), 1u);

  selectRow(2);
  otherStation(3, nullptr);
  press(kDelete);
  EXPECT_EQ(captions().size(), 1u) << "a row already gone leaves the list without a word";
  EXPECT_EQ(rows(), (std::vector<std::string>{"1:n1:10"}));
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10"}));
}

TEST_F(EipTest, ClosingTheProgramWaitsForARowThatCannotBeSavedAndEndsOnceItIsFixedOrDropped) {
  for (const bool fix : {true, false}) {
    SCOPED_TRACE(fix ? "fixed" : "dropped");
    TempDir dir;
    g_presenter->clear();
    seed(numbered(3));
    startWithFrame();
    selectRow(3);
    press(kChange);
    type("1");  // the number of row 1
    key(rt::TabKey);
    type("dup");
    rt::input::close(windowTitled(kFrameTitle));
    idle();
    EXPECT_EQ(captions(), std::vector<std::string>{"Duplicate Key Error"});
    ASSERT_TRUE(rt::programRunning());
    EXPECT_EQ(cell().first, 3) << "the row stays open with the user's values";
    EXPECT_EQ(rows()[2], "1:dup:30");
    EXPECT_NE(windowTitled(kFrameTitle), 0u) << "the frame the browse lives in stays";
    if (fix) {
      key(rt::ShiftTab);
      type("7");
      key(rt::EnterKey);
    } else {
      key(rt::EscKey);
    }
    EXPECT_TRUE(rt::waitProgramFor(20s)) << rt::dumpModel();
    EXPECT_EQ(stored(), fix ? (std::vector<std::string>{"1:n1:10", "2:n2:20", "7:dup:30"})
                            : (std::vector<std::string>{"1:n1:10", "2:n2:20", "3:n3:30"}));
    EXPECT_EQ(captions().size(), 1u);
    if (rt::programRunning()) {
      rt::stopProgram(0);
      rt::waitProgram();
    }
  }
}

TEST_F(EipTest, ATabChangeCompletesTheRowAsLeavingItForAnotherControlThenReSorts) {
  struct Case {
    std::string what;
    std::string name;  // typed into the name cell ("bad" is refused by its editor)
    bool completed;
  };
  const std::vector<Case> cases = {
      {"saved, then in the tab's order", "moved", true},
      {"refused: the row stays open and so does its tab", "bad", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    g_presenter->clear();
    g_config.name_editor = NameEditor::Refusing;
    // By amount the rows go the other way round.
    seed({line(1, 1, "n1", 30), line(1, 2, "n2", 20), line(1, 3, "n3", 10)});
    start();
    selectRow(1);
    press(kChange);
    key(rt::TabKey);
    type(c.name);
    rt::input::selectTab(win(), kSheet, kTabByAmount);
    idle();
    EXPECT_TRUE(captions().empty()) << "focus-loss action 0 saves without asking";
    if (c.completed) {
      EXPECT_EQ(cell(), (std::pair{0, 0}));
      EXPECT_EQ(stored()[0], "1:moved:30");
      EXPECT_EQ(rows(), (std::vector<std::string>{"3:n3:10", "2:n2:20", "1:moved:30"}));
      EXPECT_EQ(ctl(kSheet)->current_tab, kTabByAmount);
    } else {
      EXPECT_EQ(cell(), (std::pair{1, kNameCol}));
      EXPECT_EQ(stored()[0], "1:n1:30");
      EXPECT_EQ(ctl(kSheet)->current_tab, kTabByNumber) << "the order shown is still the row's";
      key(rt::EscKey);
      EXPECT_EQ(rows(), (std::vector<std::string>{"1:n1:30", "2:n2:20", "3:n3:10"}));
    }
    rt::stopProgram(0);
    rt::waitProgram();
  }
}

// ----- Deleting ---------------------------------------------------------------------------------

TEST_F(EipTest, DeleteFollowsTheDeleteAction) {
  struct Case {
    std::uint8_t action;
    int answer;  // to message 11, when asked
    std::vector<std::string> captions, table;
  };
  const std::vector<Case> cases = {
      {fw::RowDelete_AtOnce, 0, {}, {"1:n1:10", "3:n3:30"}},
      {fw::RowDelete_Ask, rt::BUTTON_YES, {"Confirm Delete"}, {"1:n1:10", "3:n3:30"}},
      {fw::RowDelete_Ask, rt::BUTTON_NO, {"Confirm Delete"}, {"1:n1:10", "2:n2:20", "3:n3:30"}},
      {fw::RowDelete_Never, 0, {}, {"1:n1:10", "2:n2:20", "3:n3:30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.action));
    TempDir dir;
    g_presenter->clear();
    g_config.del = c.action;
    seed(numbered(3));
    start();
    selectRow(2);
    if (c.answer) g_presenter->answer(c.answer);
    press(kDelete);
    EXPECT_EQ(captions(), c.captions);
    EXPECT_EQ(stored(), c.table);
    std::vector<std::string> shown = c.table;
    EXPECT_EQ(rows(), shown);
    EXPECT_EQ(cell(), (std::pair{0, 0})) << "a delete edits nothing";
    rt::stopProgram(0);
    rt::waitProgram();
  }
}

// ----- Events while a row is edited -------------------------------------------------------------

TEST_F(EipTest, AClickOnAnotherCellOfTheRowMovesTheEditorThere) {
  seed(numbered(3));
  start();
  selectRow(2);
  press(kChange);
  type("8");
  clickCell(2, kAmountCol);
  EXPECT_EQ(cell(), (std::pair{2, kAmountCol}));
  EXPECT_EQ(rows()[1], "8:n2:20");
  EXPECT_EQ(updates(), 0) << "moving within the row writes nothing";
  key(rt::EscKey);
  EXPECT_EQ(rows()[1], "2:n2:20");
}

TEST_F(EipTest, AClickOnAnotherRowSavesTheEditedOne) {
  seed(numbered(3));
  start();
  selectRow(1);
  press(kChange);
  key(rt::TabKey);
  type("left");
  clickCell(3, kNameCol);
  EXPECT_EQ(cell(), (std::pair{0, 0}));
  EXPECT_EQ(stored()[0], "1:left:10");
  EXPECT_EQ(rows()[0], "1:left:10");
  EXPECT_EQ(selected(), 3) << "the row clicked is the highlighted one";
  EXPECT_TRUE(captions().empty()) << "focus-loss action 0 saves without asking";
}

TEST_F(EipTest, AButtonClickedWhileEditingIsCarriedOutAfterTheRowIsCompleted) {
  seed(numbered(3));
  start();
  selectRow(2);
  press(kChange);
  key(rt::TabKey);
  type("btn");
  press(kOther);
  EXPECT_EQ(stored()[1], "2:btn:20");
  EXPECT_EQ(log(), std::vector<std::string>{"other pressed, editing no"});
}

TEST_F(EipTest, AControlThatTookTheFocusFromTheRowHasItOnceTheRowIsSaved) {
  seed(numbered(3));
  start();
  selectRow(2);
  press(kChange);
  key(rt::TabKey);
  type("left");
  rt::input::focus(win(), kOther);
  idle();
  EXPECT_EQ(cell(), (std::pair{0, 0}));
  EXPECT_EQ(stored()[1], "2:left:20");
  EXPECT_EQ(rt::viewOf(win())->focus, kOther) << "not the list";
  EXPECT_TRUE(log().empty()) << "taking the focus does not press the button";
}

TEST_F(EipTest, ClosingTheWindowCompletesTheRowAndCloses) {
  seed(numbered(3));
  start();
  selectRow(2);
  press(kChange);
  key(rt::TabKey);
  type("closing");
  rt::input::close(win());
  EXPECT_TRUE(rt::waitProgramFor(20s)) << rt::dumpModel();
  EXPECT_EQ(stored()[1], "2:closing:20");
}

TEST_F(EipTest, SizeRequestsAreIgnoredWhileARowIsEdited) {
  seed(numbered(3));
  start();
  press(kChange);
  rt::input::maximize(win());
  idle();
  rt::input::iconize(win());
  idle();
  EXPECT_EQ(cell(), (std::pair{1, kNumCol})) << "the row is still being edited";
  key(rt::EscKey);
}

// ----- The lookup editor ------------------------------------------------------------------------

TEST_F(EipTest, TheLookupEditorChecksTheCellWhenItIsLeftAndOnItsDropButton) {
  g_config.name_editor = NameEditor::Lookup;
  seed(numbered(2));
  start();
  selectRow(1);
  press(kChange);
  key(rt::TabKey);
  auto e = editor();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->type, rt::CONTROL_DropCombo);
  EXPECT_FALSE(e->drop_button_only) << "a look-up cell is an entry with its button beside it";
  EXPECT_EQ(e->icon, rt::ICON_Ellipsis);

  // A known name lets Tab act at once.
  type("ok");
  key(rt::TabKey);
  EXPECT_EQ(cell(), (std::pair{1, kAmountCol}));
  // A name the pick is cancelled for keeps the cell open and ignores the key.
  key(rt::ShiftTab);
  type("nothing");
  key(rt::TabKey);
  EXPECT_EQ(cell(), (std::pair{1, kNameCol}));
  EXPECT_EQ(editor()->text, "nothing");
  // The drop button always looks up and leaves the cell open with what was picked.
  rt::input::dropDown(win(), editor()->feq);
  idle();
  EXPECT_EQ(cell(), (std::pair{1, kNameCol}));
  EXPECT_EQ(editor()->text, "picked");
  // An unknown name picked on leaving: the key then acts with the picked value (Enter saves).
  type("unknown");
  key(rt::EnterKey);
  EXPECT_EQ(cell(), (std::pair{0, 0}));
  EXPECT_EQ(stored()[0], "1:picked:10");
  EXPECT_EQ(log(), (std::vector<std::string>{"lookup 0 ok", "lookup 0 nothing", "lookup 1 nothing",
                                             "lookup 0 unknown"}));
}

TEST_F(EipTest, ARowLeftByAClickIsSavedWithTheLookupCellAsItStands) {
  g_config.name_editor = NameEditor::Lookup;
  seed(numbered(2));
  start();
  selectRow(1);
  press(kChange);
  key(rt::TabKey);
  type("missing");
  clickCell(2, 1);
  EXPECT_EQ(stored()[0], "1:missing:10");
  EXPECT_TRUE(log().empty()) << "no lookup";
}

}  // namespace
