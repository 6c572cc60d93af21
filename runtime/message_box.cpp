/*
 * Posts a message box for the calling runtime thread and waits for its reply. The button set and
 * the default button are normalised first. A MessageBoxView is then recorded in R.boxes under
 * R.mu, and awaitAnswer receives the held lock, the box id, its owner and a Box note.
 */
#include "runtime/message_box.h"

#include "runtime/runtime_state.h"

namespace rt {

using namespace detail;

namespace {
// Tries each flag from 1 up to BUTTON_HELP by doubling and returns the lowest one set, so buttons
// 6 gives 2.
int firstButton(int buttons) {
  for (int b = 1; b <= BUTTON_HELP; b <<= 1)
    if (buttons & b) return b;
  return BUTTON_OK;
}
}  // namespace

int message(std::string_view text, std::string_view caption, std::string_view icon, int buttons,
            int default_button) {
  if (buttons <= 0) buttons = BUTTON_OK;
  // A default must be a single bit inside buttons. A default of 3 has two bits (3 & 2 is nonzero),
  // so it falls back to the first button.
  if (!(default_button & buttons) || (default_button & (default_button - 1)))
    default_button = firstButton(buttons);
  Runtime& R = runtime();
  ThreadRecord* t = tl_thread;
  std::unique_lock<std::mutex> lk(R.mu);
  // Without a thread record or R.fe nothing is shown, and the default button is returned as the
  // answer.
  if (!t || !R.fe) return default_button;
  if (R.halting) {
    lk.unlock();
    throw HaltUnwind{};
  }
  MessageBoxView box;
  box.id = R.next_box++;
  box.owner = t->stack.empty() ? 0 : t->stack.back();
  box.thread = t->number;
  box.caption = std::string(caption);
  box.text = std::string(text);
  for (char& c : box.text)
    if (c == '|') c = '\n';
  box.icon = std::string(icon);
  box.buttons = buttons;
  box.default_button = default_button;
  R.boxes[box.id] = box;
  Note n(Note::Kind::Box);
  n.box = box;
  return awaitAnswer(lk, *t, box.id, box.owner, std::move(n));
}

}  // namespace rt
