/*
 * Hands each report from the Qt widgets to the runtime. Every method makes the same two calls.
 * First it calls hand_over::input() to count the report as one hand-over. Then it calls the
 * rt::input function of the same name with its arguments unchanged. No method checks, drops or
 * merges a report, so every call reaches the runtime once. A new kind of report needs both calls,
 * like the methods below.
 */
#include "ui/qt/runtime_input.h"

#include "ui/qt/hand_over_count.h"

namespace uiqt {

// Each report is one hand-over to the window's thread (hand_over_count.h).

void RuntimeInput::key(rt::WindowId w, int feq, int keycode) {
  hand_over::input();
  rt::input::key(w, feq, keycode);
}
void RuntimeInput::character(rt::WindowId w, int feq, const std::string& ch) {
  hand_over::input();
  rt::input::character(w, feq, ch);
}
// Both strings go through as given; what "unheld" means is left to rt::input::editText.
void RuntimeInput::editText(rt::WindowId w, int feq, const std::string& text,
                            const std::string& unheld) {
  hand_over::input();
  rt::input::editText(w, feq, text, unheld);
}
void RuntimeInput::focus(rt::WindowId w, int feq) {
  hand_over::input();
  rt::input::focus(w, feq);
}
// Row and column reach the runtime exactly as the widget reported them, with no change of base.
void RuntimeInput::click(rt::WindowId w, int feq, int mouse_code, int row, int col) {
  hand_over::input();
  rt::input::click(w, feq, mouse_code, row, col);
}
void RuntimeInput::menu(rt::WindowId w, int feq) {
  hand_over::input();
  rt::input::menu(w, feq);
}
void RuntimeInput::menuHighlight(rt::WindowId w, int feq) {
  hand_over::input();
  rt::input::menuHighlight(w, feq);
}
// The fraction is forwarded untouched, with no clamping to any range here.
void RuntimeInput::scroll(rt::WindowId w, int feq, rt::ScrollAction a, double fraction) {
  hand_over::input();
  rt::input::scroll(w, feq, a, fraction);
}
void RuntimeInput::selectTab(rt::WindowId w, int sheet, int tab) {
  hand_over::input();
  rt::input::selectTab(w, sheet, tab);
}
void RuntimeInput::close(rt::WindowId w) {
  hand_over::input();
  rt::input::close(w);
}
void RuntimeInput::moved(rt::WindowId w, const rt::Rect& r) {
  hand_over::input();
  rt::input::moved(w, r);
}
// Width and height default to 0 in the declaration; they are passed on even then.
void RuntimeInput::maximize(rt::WindowId w, int width, int height) {
  hand_over::input();
  rt::input::maximize(w, width, height);
}
void RuntimeInput::iconize(rt::WindowId w) {
  hand_over::input();
  rt::input::iconize(w);
}
void RuntimeInput::restored(rt::WindowId w) {
  hand_over::input();
  rt::input::restored(w);
}
void RuntimeInput::activated(rt::WindowId w) {
  hand_over::input();
  rt::input::activated(w);
}
// A message box is named by its own 64-bit id, not by a window id, and the button number goes on
// as is.
void RuntimeInput::answerMessage(std::uint64_t box, int button) {
  hand_over::input();
  rt::input::answerMessage(box, button);
}
void RuntimeInput::dropDown(rt::WindowId w, int feq) {
  hand_over::input();
  rt::input::dropDown(w, feq);
}
// A popup is also named by its own 64-bit id; the chosen entry is forwarded without a check
// against the popup's entries.
void RuntimeInput::answerPopup(std::uint64_t popup, int choice) {
  hand_over::input();
  rt::input::answerPopup(popup, choice);
}

}  // namespace uiqt
