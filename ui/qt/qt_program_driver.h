#pragma once
// uiqt::test::QtProgram: a test's handle on one run of a whole program under the Qt front end,
// driven by a person's real input: QTest key and mouse events on the real widgets.
//
//   uiqt::test::QtProgram p(quillet::QuilletProgram());   // in a fresh temporary directory
//   ASSERT_TRUE(p.settle());
//   ASSERT_TRUE(p.chooseMenu({"&Tablas", "Articulos"}));   // clicks on the frame's menu bar
//   ASSERT_TRUE(p.waitWindow("Recorrer la tabla Articulos"));
//   ASSERT_TRUE(p.click("Recorrer la tabla Articulos", kInsertButton));
//   ASSERT_TRUE(p.type("Tornillo"));                       // into the widget with the focus
//   ASSERT_TRUE(p.key(Qt::Key_Tab));
//   ASSERT_TRUE(p.answer("&Yes"));                         // a click on the message box's button
//   // ... then read the table files in p.directory() through the store.
//
// What it does:
// - Starts the program (its real start-up procedure and thread hooks) with a QtFrontEnd on the
//   Qt offscreen platform (the QApplication of qt_test_support.h), with the working directory a
//   fresh temporary directory (or the one given in Options, which is kept).
// - Every input action sends the real Qt events and then settles: it processes Qt events until
//   every program thread waits for input or for a message-box answer, every open window of the
//   runtime's model is drawn at its latest revision and the events that posted are handled. An
//   action fails (with the model dumped) when its window, widget or box is missing or the
//   program does not settle in time.
// - Keys go where a person's keys go: to the application's active window (QTest on its QWindow),
//   so Qt's own focus and activation decide which widget gets them. Clicks go to the widget's
//   centre (or a list cell's centre).
// - Windows are found by title (UTF-8; the newest open window with that title), controls by their
//   control number (feq) in that window; the in-cell editor of an in-list edit by its list.
// - Message boxes are QMessageBoxes: the open one is read (caption, text, button captions) and
//   answered by clicking the button with that caption ('&' ignored). Every box seen while
//   settling is recorded in messages().
// - The destructor halts a program still running, waits for its end, returns to the previous
//   working directory and removes the temporary one.
//
// Program-agnostic: it knows nothing of any program's windows or tables. One QtProgram at a time
// per process; use it from the test's (the GUI) thread.

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/frontend.h"
#include "runtime/program.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/runtime_input.h"

class QLineEdit;
class QMessageBox;

namespace uiqt {
class DropCombo;
class ListControl;
class WindowHost;
}  // namespace uiqt

namespace uiqt::test {

using namespace std::chrono_literals;

// A message box as the person saw it (UTF-8).
struct SeenMessage {
  std::string caption, text;
  std::vector<std::string> buttons;  // captions as shown, '&' kept ("&Yes", "Cancel")
  std::string default_button;        // caption of the default button, empty when none
};

class QtProgram {
 public:
  static constexpr std::chrono::milliseconds kTimeout = 20s;

  struct Options {
    std::string directory;  // run here (kept afterwards); empty = a fresh temporary directory
  };

  explicit QtProgram(const rt::ProgramDecl& decl, Options options = {});
  explicit QtProgram(rt::Procedure startup, Options options = {});
  ~QtProgram();
  QtProgram(const QtProgram&) = delete;
  QtProgram& operator=(const QtProgram&) = delete;

  testing::AssertionResult started() const;
  const std::string& directory() const { return dir_; }
  QtFrontEnd& frontEnd() { return front_end_; }

  // ---- Waiting ------------------------------------------------------------------------------
  // See above. Also true once the program has ended.
  testing::AssertionResult settle(std::chrono::milliseconds timeout = kTimeout);
  // Settles, then processes events until `done` holds.
  testing::AssertionResult waitFor(const std::function<bool()>& done, const std::string& what,
                                   std::chrono::milliseconds timeout = kTimeout);
  // Waits until a window with this title is open and shown.
  testing::AssertionResult waitWindow(const std::string& title);
  testing::AssertionResult waitWindowGone(const std::string& title);

  // ---- Finding ------------------------------------------------------------------------------
  rt::WindowId windowId(const std::string& title) const;  // 0 when none
  WindowHost* window(const std::string& title) const;     // nullptr when none
  bool hasWindow(const std::string& title) const { return window(title) != nullptr; }
  std::optional<rt::WindowView> model(const std::string& title) const;
  // The widget that shows a control and the one that takes its keys (entry field, list view).
  QWidget* widget(const std::string& title, int feq) const;
  QWidget* keyTarget(const std::string& title, int feq) const;
  QLineEdit* entry(const std::string& title, int feq) const;  // an entry's or combo's field
  ListControl* list(const std::string& title, int feq) const;
  DropCombo* dropCombo(const std::string& title, int feq) const;
  // The control the program made over a cell of the list, from the model; nullopt when none.
  std::optional<rt::ControlView> cellEditorModel(const std::string& title, int list_feq) const;
  // Its edit field on screen, once it lies on its cell; nullptr when there is none.
  QLineEdit* cellEditor(const std::string& title, int list_feq) const;
  // The list's rows as shown on screen, each cell trimmed.
  std::vector<std::vector<std::string>> shownRows(const std::string& title, int list_feq) const;
  int shownSelectedRow(const std::string& title, int list_feq) const;  // 1-based, 0 = none
  // The widget with the keyboard focus and the title of the runtime window that holds it
  // (empty when none does).
  QWidget* focusWidget() const;
  std::string focusWindowTitle() const;
  // The control number of the focused widget in that window, 0 when none.
  int focusFeq() const;
  // The text of a section (1-based) of the frame's status bar as shown.
  std::string statusBar(int section = 1) const;

  // ---- Input (real Qt events, then settle) ----------------------------------------------------
  // Clicks through the frame's menu bar: the menu's title, then each entry ('&' ignored).
  testing::AssertionResult chooseMenu(const std::vector<std::string>& path);
  // A key (with modifiers) to the active window, as typed.
  testing::AssertionResult key(int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier);
  // Keys one by one, each with its text, to the active window (a character beyond Latin-1 as a
  // key event with only its text).
  testing::AssertionResult type(const std::string& utf8);
  testing::AssertionResult click(const std::string& title, int feq);
  testing::AssertionResult clickCell(const std::string& title, int list_feq, int row, int col,
                                     bool double_click = false);
  // The look-up (drop) button of a drop combo, or of the cell editor when feq is the list's.
  testing::AssertionResult clickDropButton(const std::string& title, int feq);
  // Clicks the tab with this caption ('&' ignored) of the sheet.
  testing::AssertionResult chooseTab(const std::string& title, int sheet_feq,
                                     const std::string& caption);
  // The window's close box.
  testing::AssertionResult closeWindow(const std::string& title);
  // A click on the first spot of the window, from its title bar down, that no other window covers
  // (a top-level window: as the window system activates it); fails when none is uncovered.
  testing::AssertionResult clickWindow(const std::string& title);

  // ---- Message boxes --------------------------------------------------------------------------
  std::optional<SeenMessage> openMessage() const;
  // Clicks the open box's button with this caption ('&' ignored), then settles.
  testing::AssertionResult answer(const std::string& button);
  // Clicks the button as answer() does and presses a key at once, before the program has handled
  // the answer (a person's key right after the box), then settles.
  testing::AssertionResult answerThenKey(const std::string& button, int qt_key,
                                         Qt::KeyboardModifiers mods = Qt::NoModifier);
  const std::vector<SeenMessage>& messages() const { return seen_; }

  // ---- The end --------------------------------------------------------------------------------
  testing::AssertionResult waitEnd(std::chrono::milliseconds timeout = kTimeout);
  bool ended() const { return front_end_.exitCode().has_value(); }
  std::optional<int> exitCode() const { return front_end_.exitCode(); }

  std::string dump() const;

 private:
  testing::AssertionResult fail(const std::string& what) const;
  bool drawn() const;
  void recordBoxes();
  QMessageBox* visibleBox() const;
  testing::AssertionResult clickAt(QWidget* w, QPoint pos, bool double_click,
                                   const std::string& what);

  RuntimeInput input_;
  QtFrontEnd front_end_;
  std::string dir_;
  bool own_dir_ = true;
  std::string old_dir_;
  rt::StartResult start_ = rt::StartResult::NoStartup;
  std::vector<SeenMessage> seen_;
  std::vector<const QMessageBox*> seen_boxes_;
};

}  // namespace uiqt::test
