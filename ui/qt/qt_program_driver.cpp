/*
 * Runs a runtime program against a real QtFrontEnd for gtest and drives it as a user would. The
 * constructor makes or takes a working directory, changes into it and starts the program; the
 * destructor halts the program, waits for it, flushes deferred deletions, returns to the old
 * directory and removes a directory it made. Each action finds its window by title through
 * rt::openWindows and rt::viewOf and its widget by feq, sends QTest mouse or key events, then
 * calls settle(). settle() pumps events until the program is idle and every window has drawn its
 * latest revision, recording each message box it sees on the way. Failures come back as
 * AssertionResults that carry dump().
 */
#include "ui/qt/qt_program_driver.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <climits>
#include <filesystem>
#include <sstream>

#include "runtime/codepage.h"
#include "ui/qt/control_area.h"
#include "ui/qt/drop_combo.h"
#include "ui/qt/list_control.h"
#include "ui/qt/list_model.h"
#include "ui/qt/qt_test_support.h"
#include "ui/qt/window_host.h"

namespace uiqt::test {
namespace {

// Mnemonic markers are dropped so that "&Yes" and "Yes" compare equal.
std::string withoutAmpersands(const QString& s) {
  QString out = s;
  out.remove(QLatin1Char('&'));
  return out.toStdString();
}

std::string withoutAmpersands(const std::string& s) {
  return withoutAmpersands(QString::fromStdString(s));
}

// Display texts are compared without surrounding padding.
std::string trimmed(const QString& s) { return s.trimmed().toStdString(); }

// mkdtemp fills in the XXXXXX in place; on failure the result is empty, which the constructor
// treats as no directory.
std::string makeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qtprogram-XXXXXX").string();
  return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// The application exists before the front end (a QObject that queues to the GUI thread).
QtFrontEnd::ViewSource viewsWithApplication() {
  app();
  // The views come straight from the runtime's model.
  return &rt::viewOf;
}

// Marks a box already recorded, so that each box enters seen_ only once.
constexpr const char* kSeenProperty = "qtprogram_seen";

// Takes the caption, the text and the buttons in Qt's order, plus the default button's caption
// when there is one.
SeenMessage seenMessage(const QMessageBox& box) {
  SeenMessage m;
  m.caption = box.windowTitle().toStdString();
  m.text = box.text().toStdString();
  for (QAbstractButton* b : box.buttons()) m.buttons.push_back(b->text().toStdString());
  if (QPushButton* d = box.defaultButton()) m.default_button = d->text().toStdString();
  return m;
}

}  // namespace

// Wraps a bare startup procedure in a ProgramDecl whose other fields are null or zero.
QtProgram::QtProgram(rt::Procedure startup, Options options)
    : QtProgram(rt::ProgramDecl{startup, nullptr, nullptr, 0}, std::move(options)) {}

QtProgram::QtProgram(const rt::ProgramDecl& decl, Options options)
    : front_end_(viewsWithApplication(), input_) {
  char cwd[PATH_MAX];
  // If getcwd fails, old_dir_ stays empty and the destructor does not change back.
  if (getcwd(cwd, sizeof cwd)) old_dir_ = cwd;
  // With no directory given, a temporary one is made and later removed; a given directory is used
  // but never removed.
  own_dir_ = options.directory.empty();
  dir_ = own_dir_ ? makeTempDir() : options.directory;
  // When there is no directory or chdir fails, dir_ is cleared and the program is not started;
  // started() then reports the directory first.
  if (dir_.empty() || chdir(dir_.c_str()) != 0) {
    dir_.clear();
    return;  // started() tells why nothing runs
  }
  // chdir is process-wide, so the program's relative paths resolve inside dir_.
  start_ = rt::startProgram(decl, front_end_);
}

// Order matters: the program must be stopped before the directory it works in is removed.
QtProgram::~QtProgram() {
  if (start_ == rt::StartResult::Ok) {
    if (!ended()) {
      // Asks the program to halt, then gives it kTimeout to report that it has ended.
      rt::stopProgram(-1);
      waitUntil([&] { return ended(); }, static_cast<int>(kTimeout.count()));
    }
    // Even after ended(), the runtime's threads must finish within kTimeout.
    if (!rt::waitProgramFor(kTimeout)) {
      ADD_FAILURE() << "the program did not end after it was halted\n" << rt::dumpModel();
      std::abort();  // its threads still use the runtime: going on would be unsafe
    }
  }
  // Windows the front end has let go of are deleted later: now, before the directory goes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A failed return to the old directory is ignored, since nothing can be done about it in a
  // destructor.
  if (!old_dir_.empty()) (void)chdir(old_dir_.c_str());
  if (own_dir_ && !dir_.empty()) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
  }
}

testing::AssertionResult QtProgram::started() const {
  // The directory is checked first because without it start_ was never set by startProgram.
  if (dir_.empty()) return testing::AssertionFailure() << "no working directory could be made";
  if (start_ != rt::StartResult::Ok)
    return testing::AssertionFailure()
           << "the program did not start (" << static_cast<int>(start_) << ")";
  return testing::AssertionSuccess();
}

testing::AssertionResult QtProgram::fail(const std::string& what) const {
  // Each failure carries the runtime model and the Qt windows, to show the state at that moment.
  return testing::AssertionFailure() << what << "\n" << dump();
}

// ---- Waiting ------------------------------------------------------------------------------------

namespace {

// The window that takes the keys: the active one. The offscreen platform activates no window by
// itself when the program starts, and leaves a closed menu's pop-up active, so then the program's
// frame (or its newest window) is activated as a window manager would.
QWidget* activeTop(const QtFrontEnd& fe) {
  // An active, visible window wins. Otherwise the last frame in openWindows() order is chosen, or,
  // if there is no frame, the first window that has a host.
  if (QWidget* w = QApplication::activeWindow(); w && w->isVisible()) return w;
  WindowHost* pick = nullptr;
  for (rt::WindowId id : rt::openWindows()) {
    WindowHost* h = fe.host(id);
    if (h && (h->isFrame() || !pick)) pick = h;
  }
  if (!pick) return nullptr;
  QWidget* top = pick->window();
  top->activateWindow();
  (void)QTest::qWaitForWindowActive(top);
  return QApplication::activeWindow();
}

}  // namespace

// Each open window with a model needs a host whose last drawn view has the model's revision;
// windows with no model are skipped.
bool QtProgram::drawn() const {
  for (rt::WindowId id : rt::openWindows()) {
    const auto v = rt::viewOf(id);
    if (!v) continue;
    WindowHost* h = front_end_.host(id);
    if (!h || !h->lastView() || h->lastView()->revision != v->revision) return false;
  }
  return true;
}

// Called on every round of settle(), so a box shown and then answered between two checks is still
// kept in seen_.
void QtProgram::recordBoxes() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box || !box->isVisible() || box->property(kSeenProperty).toBool()) continue;
    box->setProperty(kSeenProperty, true);
    seen_.push_back(seenMessage(*box));
  }
}

testing::AssertionResult QtProgram::settle(std::chrono::milliseconds timeout) {
  // Fails at once if the program never started.
  if (auto s = started(); !s) return s;
  QElapsedTimer t;
  t.start();
  // Counts calm rounds in a row; a single busy round resets it to zero.
  int calm = 0;
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    recordBoxes();
    if (ended()) return testing::AssertionSuccess();
    // Idle and drawn for a few rounds in a row: what the program posted to the GUI meanwhile
    // (a box, a window brought to the front) has been handled too.
    const bool calm_now = (!rt::programRunning() || rt::programIdle()) && drawn();
    calm = calm_now ? calm + 1 : 0;
    if (calm >= 3) {
      // The program's windows keep the keyboard, as under a window manager (the offscreen
      // platform gives it to none by itself, and a closed menu or box does not hand it back).
      if (!activeTop(front_end_)) return fail("no window can take the keyboard");
      return testing::AssertionSuccess();
    }
    // The timeout covers the whole loop; qWait lets timers and posted events run between rounds.
    if (t.elapsed() > timeout.count()) return fail("the program did not settle in time");
    QTest::qWait(3);
  }
}

// Settles before each check, so done() sees a settled program. Each settle may take up to timeout
// by itself before the overall check runs, so the worst case is about twice timeout.
testing::AssertionResult QtProgram::waitFor(const std::function<bool()>& done,
                                            const std::string& what,
                                            std::chrono::milliseconds timeout) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    if (auto s = settle(timeout); !s) return s;
    if (done()) return testing::AssertionSuccess();
    if (t.elapsed() > timeout.count()) return fail("waited in vain for " + what);
    QTest::qWait(10);
  }
}

testing::AssertionResult QtProgram::waitWindow(const std::string& title) {
  return waitFor(
      [&] {
        WindowHost* h = window(title);
        // The window must have a host and its screen widget must be visible.
        return h && h->screenWidget()->isVisible();
      },
      "the window \"" + title + "\"");
}

testing::AssertionResult QtProgram::waitWindowGone(const std::string& title) {
  // Gone means no open window has that title any longer.
  return waitFor([&] { return windowId(title) == 0; }, "the window \"" + title + "\" to close");
}

// ---- Finding ------------------------------------------------------------------------------------

rt::WindowId QtProgram::windowId(const std::string& title) const {
  // Titles come in as UTF-8 while the model keeps cp1252, so the wanted title is converted first.
  const std::string wanted = rt::utf8ToCp1252(title);
  rt::WindowId found = 0;
  for (rt::WindowId id : rt::openWindows()) {
    const auto v = rt::viewOf(id);
    // When several windows share a title the highest id wins; 0 means none was found.
    if (v && v->title == wanted && id > found) found = id;
  }
  return found;
}

WindowHost* QtProgram::window(const std::string& title) const {
  const rt::WindowId id = windowId(title);
  return id ? front_end_.host(id) : nullptr;
}

std::optional<rt::WindowView> QtProgram::model(const std::string& title) const {
  const rt::WindowId id = windowId(title);
  return id ? rt::viewOf(id) : std::nullopt;
}

QWidget* QtProgram::widget(const std::string& title, int feq) const {
  WindowHost* h = window(title);
  return h ? h->controls()->widgetOf(feq) : nullptr;
}

QWidget* QtProgram::keyTarget(const std::string& title, int feq) const {
  WindowHost* h = window(title);
  // The widget that takes focus for the feq, which entry() casts to QLineEdit.
  return h ? h->controls()->focusTargetOf(feq) : nullptr;
}

QLineEdit* QtProgram::entry(const std::string& title, int feq) const {
  return qobject_cast<QLineEdit*>(keyTarget(title, feq));
}

ListControl* QtProgram::list(const std::string& title, int feq) const {
  return qobject_cast<ListControl*>(widget(title, feq));
}

DropCombo* QtProgram::dropCombo(const std::string& title, int feq) const {
  return qobject_cast<DropCombo*>(widget(title, feq));
}

std::optional<rt::ControlView> QtProgram::cellEditorModel(const std::string& title,
                                                          int list_feq) const {
  const auto v = model(title);
  if (!v) return std::nullopt;
  // The cell editor is the first control whose over_list names the list.
  for (const auto& c : v->controls)
    if (c.over_list == list_feq) return c;
  return std::nullopt;
}

QLineEdit* QtProgram::cellEditor(const std::string& title, int list_feq) const {
  const auto c = cellEditorModel(title, list_feq);
  if (!c) return nullptr;
  QLineEdit* line = entry(title, c->feq);
  // A hidden editor counts as none.
  return line && line->isVisible() ? line : nullptr;
}

// Reads the list model's display texts, trimmed, row by row; an unknown list gives no rows.
std::vector<std::vector<std::string>> QtProgram::shownRows(const std::string& title,
                                                           int list_feq) const {
  std::vector<std::vector<std::string>> out;
  ListControl* l = list(title, list_feq);
  if (!l) return out;
  const ListModel& m = l->model();
  for (int r = 0; r < m.rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < m.columnCount(); ++c)
      row.push_back(trimmed(m.data(m.index(r, c), Qt::DisplayRole).toString()));
    out.push_back(std::move(row));
  }
  return out;
}

int QtProgram::shownSelectedRow(const std::string& title, int list_feq) const {
  ListControl* l = list(title, list_feq);
  // 0 when there is no such list.
  return l ? l->model().selectedRow() : 0;
}

QWidget* QtProgram::focusWidget() const { return QApplication::focusWidget(); }

std::string QtProgram::focusWindowTitle() const {
  QWidget* f = QApplication::focusWidget();
  if (!f) return {};
  for (rt::WindowId id : rt::openWindows()) {
    WindowHost* h = front_end_.host(id);
    const auto v = rt::viewOf(id);
    // The first open window whose control area contains the focus widget; its title is converted
    // back to UTF-8.
    if (h && v && h->controls()->isAncestorOf(f)) return rt::cp1252ToUtf8(v->title);
  }
  return {};
}

int QtProgram::focusFeq() const {
  QWidget* f = QApplication::focusWidget();
  if (!f) return 0;
  for (rt::WindowId id : rt::openWindows()) {
    WindowHost* h = front_end_.host(id);
    const auto v = rt::viewOf(id);
    if (!h || !v || !h->controls()->isAncestorOf(f)) continue;
    for (const auto& c : v->controls) {
      QWidget* t = h->controls()->focusTargetOf(c.feq);
      // The first control whose focus target is, or contains, the focused widget; 0 when none is
      // found.
      if (t && (t == f || t->isAncestorOf(f))) return c.feq;
    }
  }
  return 0;
}

std::string QtProgram::statusBar(int section) const {
  for (rt::WindowId id : rt::openWindows()) {
    WindowHost* h = front_end_.host(id);
    if (h && h->isFrame()) {
      // Sections are counted from 1 here and from 0 by statusSection; only the first frame found
      // answers.
      QLabel* label = h->statusSection(section - 1);
      return label ? label->text().toStdString() : std::string();
    }
  }
  return {};
}

// ---- Input --------------------------------------------------------------------------------------

testing::AssertionResult QtProgram::key(int qt_key, Qt::KeyboardModifiers mods) {
  QWidget* top = activeTop(front_end_);
  if (!top || !top->windowHandle()) return fail("no active window takes the key");
  // Sent to the active window's QWindow, so Qt routes it to the focused widget as keyboard input
  // would be.
  QTest::keyClick(top->windowHandle(), static_cast<Qt::Key>(qt_key), mods);
  return settle();
}

testing::AssertionResult QtProgram::type(const std::string& utf8) {
  for (const QChar c : QString::fromStdString(utf8)) {
    // The active window is looked up again for each character, because a key can open or close a
    // window.
    QWidget* top = activeTop(front_end_);
    if (!top || !top->windowHandle()) return fail("no active window takes the typing");
    // Characters up to 0xFF go as ordinary key clicks; others go as text-only key events.
    if (c.unicode() <= 0xFF) {
      QTest::keyClick(top->windowHandle(), static_cast<char>(c.unicode()));
    } else {
      // A character with no key of its own on the keyboard (an input method's, a compose key's):
      // a key event that carries only its text.
      QTest::sendKeyEvent(QTest::Click, top->windowHandle(), Qt::Key_unknown, QString(c),
                          Qt::NoModifier);
    }
    // Each key is handled before the next one is sent.
    QCoreApplication::processEvents();
  }
  return settle();
}

testing::AssertionResult QtProgram::clickAt(QWidget* w, QPoint pos, bool double_click,
                                            const std::string& what) {
  // Hidden or disabled widgets are refused, because a user could not click them either.
  if (!w || !w->isVisible()) return fail("nothing on screen to click: " + what);
  if (!w->isEnabled()) return fail("disabled on screen: " + what);
  if (double_click) {
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, pos);
  } else {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
  }
  return settle();
}

testing::AssertionResult QtProgram::click(const std::string& title, int feq) {
  QWidget* w = keyTarget(title, feq);
  // A table view takes its clicks on the viewport.
  if (auto* l = qobject_cast<QTableView*>(w)) w = l->viewport();
  return clickAt(w, w ? w->rect().center() : QPoint(), false,
                 "control " + std::to_string(feq) + " of \"" + title + "\"");
}

testing::AssertionResult QtProgram::clickCell(const std::string& title, int list_feq, int row,
                                              int col, bool double_click) {
  ListControl* l = list(title, list_feq);
  const std::string what = "cell " + std::to_string(row) + "," + std::to_string(col) + " of list " +
                           std::to_string(list_feq) + " of \"" + title + "\"";
  if (!l) return fail("no list: " + what);
  // Row and column are counted from 1 here and from 0 by cellRect, whose rectangle is in the
  // list's coordinates and is mapped onto the viewport below.
  const QRect cell = l->cellRect(row - 1, col - 1);
  if (cell.isEmpty()) return fail("no such cell on screen: " + what);
  QWidget* viewport = l->view()->viewport();
  return clickAt(viewport, viewport->mapFrom(l, cell.center()), double_click, what);
}

testing::AssertionResult QtProgram::clickDropButton(const std::string& title, int feq) {
  int target = feq;
  // For a list, the drop combo is the cell editor over it, so the target becomes that editor's
  // feq.
  if (const auto v = model(title)) {
    for (const auto& c : v->controls)
      if (c.feq == feq && c.type == rt::CONTROL_List) {
        const auto e = cellEditorModel(title, feq);
        if (!e) return fail("no cell editor over list " + std::to_string(feq));
        target = e->feq;
      }
  }
  DropCombo* d = dropCombo(title, target);
  if (!d) return fail("no drop combo " + std::to_string(target) + " in \"" + title + "\"");
  return clickAt(d->button(), d->button()->rect().center(), false, "the drop button");
}

testing::AssertionResult QtProgram::chooseTab(const std::string& title, int sheet_feq,
                                              const std::string& caption) {
  auto* tabs = qobject_cast<QTabWidget*>(widget(title, sheet_feq));
  if (!tabs) return fail("no sheet " + std::to_string(sheet_feq) + " in \"" + title + "\"");
  QTabBar* bar = tabs->tabBar();
  // The first tab whose caption matches, mnemonic markers ignored.
  for (int i = 0; i < bar->count(); ++i)
    if (withoutAmpersands(bar->tabText(i)) == withoutAmpersands(caption))
      return clickAt(bar, bar->tabRect(i).center(), false, "tab " + caption);
  return fail("no tab \"" + caption + "\"");
}

testing::AssertionResult QtProgram::closeWindow(const std::string& title) {
  WindowHost* h = window(title);
  if (!h) return fail("no window \"" + title + "\" to close");
  h->screenWidget()->close();  // as the close box does
  return settle();
}

testing::AssertionResult QtProgram::clickWindow(const std::string& title) {
  WindowHost* h = window(title);
  if (!h) return fail("no window \"" + title + "\" to click");
  QMdiSubWindow* sub = h->subWindow();
  // Only an MDI child needs a spot found; a top-level window is raised and activated instead.
  if (!sub) {
    // A top-level window: the window system activates it on the click.
    h->raise();
    h->activateWindow();
    return settle();
  }
  // The first spot, row by row from the title bar's middle down, that no window above it covers;
  // the click goes to the frame's window there, so Qt finds the widget under it as for a mouse.
  QMdiArea* area = sub->mdiArea();
  const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
  // For width 120, xs is 60 and then 6, 12, … 114; rows start at y = 6.
  constexpr int kStep = 6;
  std::vector<int> xs{sub->width() / 2};  // the caption first: clear of the icon and buttons
  for (int x = kStep; x < sub->width(); x += kStep) xs.push_back(x);
  for (int y = kStep; y < sub->height(); y += kStep) {
    for (const int x : xs) {
      const QPoint in_area = sub->mapTo(area->viewport(), QPoint(x, y));
      if (!area->viewport()->rect().contains(in_area)) continue;
      bool covered = false;
      // Windows after sub in the stacking order lie above it.
      for (qsizetype i = stack.indexOf(sub) + 1; i < stack.size() && !covered; ++i)
        covered = stack[i]->isVisible() && stack[i]->geometry().contains(in_area);
      if (covered) continue;
      QWidget* top = sub->window();
      // The click goes to the top-level window at the mapped point, so Qt finds the widget there.
      QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        sub->mapTo(top, QPoint(x, y)));
      return settle();
    }
  }
  return fail("every spot of \"" + title + "\" lies under another window");
}

testing::AssertionResult QtProgram::chooseMenu(const std::vector<std::string>& path) {
  if (path.empty()) return fail("an empty menu path");
  WindowHost* frame = nullptr;
  // The last frame in openWindows() order gives the menu bar.
  for (rt::WindowId id : rt::openWindows())
    if (WindowHost* h = front_end_.host(id); h && h->isFrame()) frame = h;
  if (!frame || !frame->menuWidget()) return fail("no frame with a menu bar");
  (void)activeTop(front_end_);
  QMenuBar* bar = frame->menuBar();
  QAction* action = nullptr;
  // The last top-level entry that matches is taken.
  for (QAction* a : bar->actions())
    if (withoutAmpersands(a->text()) == withoutAmpersands(path[0])) action = a;
  if (!action || !action->menu()) return fail("no menu \"" + path[0] + "\"");
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(action).center());
  QMenu* menu = action->menu();
  for (std::size_t i = 1; i < path.size(); ++i) {
    // Each menu must open before its entries are searched; a matching submenu entry then becomes
    // the next menu.
    if (!waitUntil([&] { return menu->isVisible(); }))
      return fail("the menu \"" + path[i - 1] + "\" did not open");
    QAction* entry = nullptr;
    // Separators are skipped, and the last entry that matches is taken.
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && withoutAmpersands(a->text()) == withoutAmpersands(path[i]))
        entry = a;
    if (!entry) return fail("no entry \"" + path[i] + "\" in \"" + path[i - 1] + "\"");
    if (!entry->isEnabled()) return fail("the entry \"" + path[i] + "\" is disabled");
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    if (entry->menu()) menu = entry->menu();
  }
  return settle();
}

// ---- Message boxes ------------------------------------------------------------------------------

QMessageBox* QtProgram::visibleBox() const {
  QMessageBox* found = nullptr;
  // The last visible box in topLevelWidgets() order.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) found = box;
  return found;
}

std::optional<SeenMessage> QtProgram::openMessage() const {
  QMessageBox* box = visibleBox();
  if (!box) return std::nullopt;
  return seenMessage(*box);
}

testing::AssertionResult QtProgram::answer(const std::string& button) {
  QMessageBox* box = visibleBox();
  if (!box) return fail("no message box to answer with \"" + button + "\"");
  // Clicks the first button that matches, mnemonic markers ignored, then settles.
  for (QAbstractButton* b : box->buttons())
    if (withoutAmpersands(b->text()) == withoutAmpersands(button))
      return clickAt(b, b->rect().center(), false, "the button \"" + button + "\"");
  return fail("the message box has no button \"" + button + "\"");
}

testing::AssertionResult QtProgram::answerThenKey(const std::string& button, int qt_key,
                                                  Qt::KeyboardModifiers mods) {
  QMessageBox* box = visibleBox();
  if (!box) return fail("no message box to answer with \"" + button + "\"");
  QAbstractButton* pressed = nullptr;
  for (QAbstractButton* b : box->buttons())
    if (withoutAmpersands(b->text()) == withoutAmpersands(button)) pressed = b;
  if (!pressed) return fail("the message box has no button \"" + button + "\"");
  // Clicks the button and then sends the key right away, before settling.
  QTest::mouseClick(pressed, Qt::LeftButton, Qt::NoModifier, pressed->rect().center());
  // Only what the click itself set off: the program thread has not yet been waited for.
  QCoreApplication::processEvents();
  QWidget* top = activeTop(front_end_);
  if (!top || !top->windowHandle()) return fail("no active window takes the key after the box");
  QTest::keyClick(top->windowHandle(), static_cast<Qt::Key>(qt_key), mods);
  return settle();
}

// ---- The end ------------------------------------------------------------------------------------

testing::AssertionResult QtProgram::waitEnd(std::chrono::milliseconds timeout) {
  // Fails with a dump if the program has not ended within timeout.
  if (!waitUntil([&] { return ended(); }, static_cast<int>(timeout.count())))
    return fail("the program did not end");
  return testing::AssertionSuccess();
}

// Lists the runtime model, the active window and focus, any open box, and every visible top-level
// window.
std::string QtProgram::dump() const {
  std::ostringstream o;
  o << rt::dumpModel();
  o << "Qt: active window "
    << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString()
                                     : "(none)")
    << ", focus in \"" << focusWindowTitle() << "\" control " << focusFeq() << "\n";
  if (auto m = openMessage()) o << "open message box: " << m->caption << ": " << m->text << "\n";
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible())
      o << "Qt window \"" << w->windowTitle().toStdString() << "\" " << w->metaObject()->className()
        << (w->isActiveWindow() ? " active" : "") << "\n";
  return o.str();
}

}  // namespace uiqt::test
