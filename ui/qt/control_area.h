#pragma once
// The client area of a runtime window: one widget per control, laid out in dialog units, kept
// equal to the window's snapshot by `apply` (controls are created, updated in place and removed
// by control number; a control whose type changes gets a new widget).
//
// Input goes to the InputSink: edits of entry fields (the whole text), keys the runtime decides
// about (Tab, Enter, Esc, arrows, function keys, Alt with a control's mnemonic ...), clicks on
// buttons and list cells, list
// scrolling, tab choices, and a focus change made by the user's click (reported once). A click
// on the window's background or on a control that takes no focus (a text, a panel) is reported
// when the window has that mouse action among its own alert keys (a window that closes when
// clicked anywhere). Focus set from the snapshot is mirrored onto the widgets without being
// reported back; an entry the runtime gave the focus by Tab, by the program or with a new row has
// its whole text selected (ControlView::select_text), while a click into it places the caret. A
// tab chosen by
// the user is reported and the sheet stays on the snapshot's tab until the runtime changes it.
// GUI thread only.

#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "runtime/frontend.h"
#include "ui/qt/control_kind.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/input_sink.h"

namespace uiqt {

class ScreenResources;

class ControlArea : public QWidget {
  Q_OBJECT
 public:
  // `resources` (the program's fonts and icons) must outlive the area.
  ControlArea(rt::WindowId window, InputSink& sink, ScreenResources& resources,
              QWidget* parent = nullptr);
  ~ControlArea() override;

  void apply(const rt::WindowView& view);

  // The widget that shows a control, and the one that takes its keys and focus (they differ
  // for lists and drop combos); nullptr when the window has no such control.
  QWidget* widgetOf(int feq) const;
  QWidget* focusTargetOf(int feq) const;
  // Size of the window's client area from the snapshot, in pixels.
  QSize designSize() const { return design_size_; }
  const DialogUnits& units() const { return units_; }
  rt::WindowId window() const { return window_; }

  // Cut, copy or paste in a control's edit field (the focused widget when feq is 0). Returns
  // false when the control has no edit field. An edit that changes the text is reported.
  bool clipboardAction(rt::StdAction action, int feq);

  // Gives the keyboard focus to the control that has it in the last snapshot (after the window
  // was brought to the front, which restores Qt's own idea of it).
  void showModelFocus();
  // The window has just shown for the first time, drawn from the last snapshot: what `apply`
  // leaves to a visible window is done now (the focus mirrored from the model, lists scrolled to
  // their highlighted rows in the size they show at), without applying the snapshot again.
  void shownFirst();

  QSize sizeHint() const override { return design_size_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  struct Control;

  void createWidget(Control& ctl, const rt::ControlView& view);
  void update(Control& ctl, const rt::ControlView& view, const rt::WindowView& window);
  void updateSheet(Control& ctl, const rt::ControlView& view, const rt::WindowView& window);
  void placeControls(const rt::WindowView& window);
  void placeOverList(Control& ctl);
  void stackControls(const rt::WindowView& window);
  bool shown(const rt::ControlView& view, const std::map<int, const rt::ControlView*>& by_feq,
             int depth = 0) const;
  void mirrorFocus(int feq);
  // Gives each control the name a screen reader says for it (accessible_names.h).
  void nameControls(const rt::WindowView& view);
  // Gives `target` Qt's focus as the model's focus came: by a key, so that the style shows
  // keyboard focus, or otherwise.
  void giveFocus(QWidget* target);
  // Selects the whole text of the focused control when the runtime asks for it
  // (ControlView::select_text grew), so that typing replaces it.
  void selectForRuntime(int focus);
  // True when a button, prompt or tab of this window marks this key (A-Z, 0-9) with '&'.
  bool hasMnemonic(int vk) const;
  bool handleKey(int feq, const Control& ctl, QKeyEvent* event);
  void reportEdit(int feq, const QString& text);
  // Reports a click on the background (feq 0) or on a control that takes no focus, when the
  // window has the mouse action as an alert key. True when reported.
  bool reportWindowClick(int feq, const QMouseEvent& event, bool double_click);
  Control* controlOf(int feq);

  rt::WindowId window_;
  InputSink& sink_;
  ScreenResources& resources_;
  DialogUnits units_;
  QFont units_font_;  // the font units_ measures
  QSize design_size_;
  std::map<int, std::unique_ptr<Control>> controls_;
  std::unordered_map<const QObject*, int> feq_of_target_;
  std::vector<int> window_alert_keys_;
  std::optional<std::uint64_t> beeps_;  // the model's count of refused inputs, once seen
  int model_focus_ = 0;
  bool model_focus_by_key_ = false;  // the model's focus moved because of a key
  bool applying_ = false;
};

}  // namespace uiqt
