/*
 * Turns the items into a pop-up view recorded under a fresh id, then blocks the calling thread in
 * awaitAnswer until the front end answers or the program halts.
 */
#include "runtime/popup_menu.h"

#include "runtime/runtime_state.h"

namespace rt {

using namespace detail;

int popup(const std::vector<PopupItem>& items) {
  Runtime& R = runtime();
  ThreadRecord* t = tl_thread;
  bool any = false;
  // Zero comes back without waiting unless some item is neither a separator nor disabled.
  for (const auto& i : items) any = any || (!i.separator && !i.disabled);
  std::unique_lock<std::mutex> lk(R.mu);
  if (!t || !R.fe || !any || !R.fe->supportsPopups()) return 0;
  if (R.halting) {
    lk.unlock();
    throw HaltUnwind{};
  }
  PopupView view;
  view.id = R.next_box++;
  view.owner = t->stack.empty() ? 0 : t->stack.back();
  view.thread = t->number;
  for (std::size_t i = 0; i < items.size(); ++i) {
    MenuEntryView e;
    // Entries are numbered from 1 and separators are counted, which leaves 0 for a dismissed menu.
    e.feq = static_cast<int>(i) + 1;
    e.text = items[i].text;
    e.disabled = items[i].disabled;
    e.separator = items[i].separator;
    view.entries.push_back(std::move(e));
  }
  R.popups[view.id] = view;
  Note n(Note::Kind::Popup);
  n.popup = view;
  return awaitAnswer(lk, *t, view.id, view.owner, std::move(n));
}

}  // namespace rt
