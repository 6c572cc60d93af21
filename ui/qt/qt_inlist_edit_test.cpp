// A framework browse with in-list editing, run by the runtime under the Qt front end and driven
// only by real key events on the widgets: Down moves the list's highlight, Insert opens a new row
// with an entry field lying on the cell being edited, Tab moves the field to the next column,
// typed characters go into that field and Enter writes the row. The row must then be in the table
// file and in the list widget's cells. A click on another tab of the window's sheet while a row is
// edited saves the row and re-sorts the list by that tab's order.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/browse_class.h"
#include "framework/browse_eip_manager.h"
#include "framework/edit_entry_class.h"
#include "framework/eip_actions.h"
#include "framework/error_class.h"
#include "framework/file_manager.h"
#include "framework/relation_manager.h"
#include "framework/test_support.h"
#include "framework/window_manager.h"
#include "runtime/event.h"
#include "runtime/program.h"
#include "runtime/window.h"
#include "store/status_assert.h"
#include "ui/qt/control_area.h"
#include "ui/qt/list_control.h"
#include "ui/qt/list_model.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_test_support.h"
#include "ui/qt/runtime_input.h"
#include "ui/qt/window_host.h"

namespace uiqt {
namespace {

using namespace uiqt::test;
using namespace fw_test;

// Set up by the fixture before the program starts, used by the program thread.
std::shared_ptr<fw_test::RecordingPresenter> g_presenter;
std::unique_ptr<fw::ErrorClass> g_errors;
std::int32_t g_vcr = 0;

void linesProgram() {
  EipSettings s;
  s.errors = g_errors.get();
  s.vcr_request = &g_vcr;
  (void)RunEipProcedure(s);
}

std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class QtInListEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    g_vcr = 0;
    g_presenter = std::make_shared<fw_test::RecordingPresenter>();
    g_errors = std::make_unique<fw::ErrorClass>(g_presenter);
    g_errors->Init(status_);
  }
  void TearDown() override {
    if (rt::programRunning()) {
      rt::stopProgram(0);
      waitUntil([&] { return front_end_.exitCode().has_value(); }, 20000);
      rt::waitProgram();
    }
    g_errors->Kill();
    g_errors.reset();
  }

  void seed(const std::vector<Line>& recs) { seedLines(recs); }
  // The stored lines of header 1 in key order, "NUM:NAME:AMOUNT", read from the table file.
  std::vector<std::string> stored() { return storedLinesOf(1); }

  // Processes Qt events until the program waits for input and `done` holds.
  bool settled(const std::function<bool()>& done) {
    return waitUntil([&] { return rt::programIdle() && done(); }, 20000);
  }

  // The list widget's rows as shown, "NUM:NAME:AMOUNT".
  std::vector<std::string> shownRows() {
    std::vector<std::string> out;
    const ListModel& m = list_->model();
    for (int r = 0; r < m.rowCount(); ++r) {
      std::string row;
      for (int c : {kNumCol, kNameCol, kAmountCol}) {
        if (!row.empty()) row += ":";
        row += trimmed(m.data(m.index(r, c - 1), Qt::DisplayRole).toString().toStdString());
      }
      out.push_back(row);
    }
    return out;
  }

  // The control the program created over a list cell, from the runtime's model of the window.
  std::optional<rt::ControlView> cellEditor() {
    auto v = rt::viewOf(window_);
    if (!v) return std::nullopt;
    for (const auto& c : v->controls)
      if (c.over_list == kList) return c;
    return std::nullopt;
  }

  // Waits for an entry field over cell (row, col) of the list, on screen, placed on that cell
  // and holding the keyboard focus; returns its widget.
  QLineEdit* editorAt(int row, int col) {
    QLineEdit* found = nullptr;
    const bool ok = settled([&] {
      found = nullptr;
      auto e = cellEditor();
      if (!e || e->over_row != row || e->over_col != col) return false;
      auto* line = qobject_cast<QLineEdit*>(host_->controls()->focusTargetOf(e->feq));
      if (!line || !line->isVisible() || !line->hasFocus()) return false;
      const QRect cell = list_->cellRect(row - 1, col - 1);
      if (cell.isEmpty()) return false;
      if (line->mapToGlobal(QPoint(0, 0)) != list_->mapToGlobal(cell.topLeft()) ||
          line->size() != cell.size())
        return false;
      found = line;
      return true;
    });
    EXPECT_TRUE(ok) << "no entry field on cell " << row << "," << col << "\n" << rt::dumpModel();
    return found;
  }

  // Starts the program, waits for its window with `rows` rows and the keys in its list.
  void startWithRows(int rows) {
    ASSERT_EQ(rt::startProgram(rt::ProgramDecl{&linesProgram, nullptr, nullptr, 0}, front_end_),
              rt::StartResult::Ok);
    ASSERT_TRUE(settled([&] {
      for (rt::WindowId id : rt::openWindows()) {
        auto v = rt::viewOf(id);
        if (v && v->title == "Lines" && front_end_.host(id)) window_ = id;
      }
      if (!window_) return false;
      host_ = front_end_.host(window_);
      list_ = qobject_cast<ListControl*>(host_->controls()->widgetOf(kList));
      return list_ && list_->model().rowCount() == rows;
    })) << rt::dumpModel();
    host_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_));
    QWidget* keys = host_->controls()->focusTargetOf(kList);
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(settled([&] { return keys->hasFocus(); })) << rt::dumpModel();
  }

  TempDir dir_;
  fw::ErrorStatusClass status_;
  RuntimeInput input_;
  QtFrontEnd front_end_{&rt::viewOf, input_};
  rt::WindowId window_ = 0;
  WindowHost* host_ = nullptr;
  ListControl* list_ = nullptr;
};

TEST_F(QtInListEdit, InsertTypeAndEnterWritesTheRowToTheTableAndTheList) {
  seed({line(1, 1, "n1", 10), line(1, 2, "n2", 20), line(1, 3, "n3", 30)});
  ASSERT_NO_FATAL_FAILURE(startWithRows(3));
  QWidget* keys = host_->controls()->focusTargetOf(kList);
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "3:n3:30"}));
  ASSERT_EQ(list_->model().selectedRow(), 1);
  ASSERT_FALSE(cellEditor());

  // Down highlights the second row; Insert opens a new row below it, its number already given.
  QTest::keyClick(keys, Qt::Key_Down);
  ASSERT_TRUE(settled([&] { return list_->model().selectedRow() == 2; })) << rt::dumpModel();
  QTest::keyClick(keys, Qt::Key_Insert);
  QLineEdit* num = editorAt(3, kNumCol);
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(trimmed(num->text().toStdString()), "4");
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "4::0", "3:n3:30"}));

  // Tab moves to the name; the typed name is the field's text.
  QTest::keyClick(num, Qt::Key_Tab);
  QLineEdit* name = editorAt(3, kNameCol);
  ASSERT_NE(name, nullptr);
  QTest::keyClicks(name, "qtnew");
  ASSERT_TRUE(settled([&] { return trimmed(name->text().toStdString()) == "qtnew"; }))
      << name->text().toStdString() << "\n"
      << rt::dumpModel();

  // Tab again to the amount, the whole of it replaced by what is typed.
  QTest::keyClick(name, Qt::Key_Tab);
  QLineEdit* amount = editorAt(3, kAmountCol);
  ASSERT_NE(amount, nullptr);
  QTest::keyClick(amount, Qt::Key_Backspace);
  QTest::keyClicks(amount, "55");
  ASSERT_TRUE(settled([&] { return trimmed(amount->text().toStdString()) == "55"; }))
      << amount->text().toStdString() << "\n"
      << rt::dumpModel();
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:n1:10", "2:n2:20", "3:n3:30", "4::0"}))
      << "only the reserved number is in the table while the row is edited";

  // Enter writes the row and ends the editing.
  QTest::keyClick(amount, Qt::Key_Return);
  ASSERT_TRUE(settled([&] { return !cellEditor(); })) << rt::dumpModel();
  const std::vector<std::string> expected{"1:n1:10", "2:n2:20", "3:n3:30", "4:qtnew:55"};
  EXPECT_EQ(stored(), expected);
  ASSERT_TRUE(settled([&] { return shownRows() == expected; }))
      << "shown: " << ::testing::PrintToString(shownRows()) << "\n"
      << rt::dumpModel();
  EXPECT_TRUE(g_presenter->captions().empty()) << ::testing::PrintToString(g_presenter->captions());
}

TEST_F(QtInListEdit, ATabClickedWhileARowIsEditedSavesTheRowThenReSorts) {
  seed({line(1, 1, "n1", 30), line(1, 2, "n2", 20), line(1, 3, "n3", 10)});
  ASSERT_NO_FATAL_FAILURE(startWithRows(3));
  QWidget* keys = host_->controls()->focusTargetOf(kList);
  QTest::keyClick(keys, Qt::Key_Return, Qt::ControlModifier);  // change the highlighted row
  QLineEdit* num = editorAt(1, kNumCol);
  ASSERT_NE(num, nullptr);
  QTest::keyClick(num, Qt::Key_Tab);
  QLineEdit* name = editorAt(1, kNameCol);
  ASSERT_NE(name, nullptr);
  QTest::keyClicks(name, "moved");
  ASSERT_TRUE(settled([&] { return trimmed(name->text().toStdString()) == "moved"; }))
      << rt::dumpModel();

  // A click on the other tab: the row is saved without a question, editing ends, and the list
  // shows the rows by amount.
  auto* tabs = qobject_cast<QTabWidget*>(host_->controls()->widgetOf(kSheet));
  ASSERT_NE(tabs, nullptr);
  QTabBar* bar = tabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
  ASSERT_TRUE(settled([&] { return !cellEditor() && shownRows().front() == "3:n3:10"; }))
      << ::testing::PrintToString(shownRows()) << "\n"
      << rt::dumpModel();
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:moved:30", "2:n2:20", "3:n3:10"}));
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"3:n3:10", "2:n2:20", "1:moved:30"}));
  EXPECT_TRUE(g_presenter->captions().empty()) << ::testing::PrintToString(g_presenter->captions());
}

}  // namespace
}  // namespace uiqt
