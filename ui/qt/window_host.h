#pragma once
// The Qt window of one runtime window: a QMainWindow with the window's menu bar, status bar and
// client area (its controls, or the MDI area of the program's frame), kept equal to the window's
// snapshot by `apply`.
//
// Title, icon, frame kind and border buttons, maximized/minimized state, position and size follow
// the snapshot when the snapshot changes them; between times the user may move and resize the
// window, which is reported (in dialog units) together with the close box, maximize, minimize
// and the restore from either, the user turning to the window from another one (activation),
// and menu choices and highlights. A top-level window is first shown on the visible screen area
// (screen_fit.h); where that, or the system, chose its place, the place is reported once shown. A
// MDI child lives in a QMdiSubWindow of its frame's MDI area
// (`subWindow()`), any other window is a top-level window. GUI thread only.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/frontend.h"
#include "ui/qt/input_sink.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;

namespace uiqt {

class ControlArea;
class ScreenResources;

class WindowHost : public QMainWindow {
  Q_OBJECT
 public:
  // A MDI child is placed in `mdi_area` (its frame's); a frame creates its own MDI area.
  // `resources` (the program's fonts and icons) must outlive the window.
  WindowHost(const rt::WindowView& first_view, InputSink& sink, ScreenResources& resources,
             QMdiArea* mdi_area);
  ~WindowHost() override;

  void apply(const rt::WindowView& view);
  // Shows the window for the first time, in the snapshot's state.
  void showFirst();
  // Before the first show: a top-level window that the program gives no position is centred on
  // `area` (its program's frame, or the screen), where a person looks for it.
  void centreOn(const QRect& area);
  // Centres the window on `area` again while it still stands where centreOn put it (nobody has
  // moved it since): for a frame that the window manager placed only after this window opened.
  void centreAgainOn(const QRect& area);
  // Whether the window was first shown less than `span` ago: a window shown without a place of
  // its own may still be placed by the window manager then (however soon the model learnt a
  // place: on a busy desktop the window manager may place it only after that).
  bool shownWithin(std::chrono::milliseconds span) const {
    return shown_.isValid() && !shown_.hasExpired(span.count());
  }
  // Closes the window because the runtime closed it (not reported as the user's close).
  void closeFromRuntime();
  // True once after a snapshot in which the runtime made this window the one the user works in
  // (opened, or handed back when a window called from it closed: WindowView::activated).
  bool takeActivationRequest();
  // Makes the window the active one (the active sub-window of its MDI area) with the keyboard
  // focus on the model's focused control.
  void bringToFront();

  rt::WindowId id() const { return id_; }
  bool isFrame() const { return frame_; }
  ControlArea* controls() const { return controls_; }
  QMdiArea* mdiArea() const { return mdi_; }
  QMdiSubWindow* subWindow() const { return sub_; }
  // The widget that stands for this window on screen (the sub-window of a MDI child).
  QWidget* screenWidget();
  QLabel* statusSection(int index) const;
  const std::optional<rt::WindowView>& lastView() const { return last_; }

  // Blocks the user's input while a message box of this window's thread is open.
  void setBlockedByMessage(bool blocked);
  // Its thread's message box was answered: the window, which asked it as its thread's top
  // window, takes input again at once (the runtime does as soon as the answer is given, before
  // its next snapshot), and becomes the active window with the model's focused control. So a
  // key pressed right after the box closes reaches this window, not whatever window Qt would
  // activate next.
  void takeBackFromMessage();
  // Called when the user turns to this window (a click on it or its title bar) while it takes no
  // input because its thread has a window open above it (a form it called). The front end then
  // hands the front back to that window: a window blocked by a form stays behind it.
  void setOnTurnedToWhileBlocked(std::function<void(WindowHost*)> handler);

  // Standard actions of this window: clipboard of its focused control, MDI arrangement.
  void standardAction(rt::StdAction action, int focused_feq);

 signals:
  // The window stands at a new place (moved or resized, by the user or the window manager), once
  // it has settled there; not while maximized or minimized.
  void placed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyMenu(const rt::WindowView& view);
  void addMenuEntries(QWidget* menu_or_bar, const std::vector<rt::MenuEntryView>& entries);
  void applyStatusBar(const rt::WindowView& view);
  void applyFrame(const rt::WindowView& view);
  void applyGeometry(const rt::WindowView& view);
  void applyState(const rt::WindowView& view);
  // Adds a MDI child's sub-window, already at its size, to its frame's MDI area.
  void enterMdiArea();
  void updateEnabled();
  void geometryChangedByUser();
  void reportGeometry();
  // Keeps a top-level window that is about to be shown on the screens; true when it moved it.
  bool fitOnScreen();
  void reportActivation();
  // The user turned to this window: a blocked one asks the front end to hand the front on.
  void turnedTo();
  void arrangeIcons();

  rt::WindowId id_;
  InputSink& sink_;
  ScreenResources& resources_;
  bool frame_;
  bool mdi_child_;
  QMdiArea* mdi_ = nullptr;        // the frame's own MDI area
  QPointer<QMdiSubWindow> sub_;    // a MDI child's sub-window
  QPointer<QMdiArea> mdi_parent_;  // the MDI area a MDI child's sub-window is yet to enter
  ControlArea* controls_ = nullptr;
  std::vector<QLabel*> status_labels_;
  std::string menu_signature_;
  std::optional<rt::WindowView> last_;
  std::unique_ptr<QPrinter> printer_;
  QTimer geometry_report_;
  std::optional<QPoint> centred_at_;  // where centreOn put the window
  QElapsedTimer shown_;  // since the window was first shown
  bool menu_bar_connected_ = false;
  bool applying_ = false;
  bool closing_ = false;
  bool takes_input_ = true;
  bool blocked_ = false;
  std::function<void(WindowHost*)> on_turned_to_while_blocked_;
  bool activation_wanted_ = false;
};

}  // namespace uiqt
