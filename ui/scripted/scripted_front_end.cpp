/*
 * Records what the runtime reports under the single mutex mu_, and answers message boxes and
 * pop-up menus from queues that a test fills beforehand. A message record whose answer is 0, or a
 * pop-up record whose choice is -1, is still waiting. A box or menu that opens with nothing queued
 * takes the unqueued default, which leaves it waiting unless a default was set. Answers reach the
 * runtime through rt::input only after the lock is released.
 */
#include "ui/scripted/scripted_front_end.h"

namespace scripted {

// Nothing is ever removed from opened_, because windowClosed does nothing, so openedWindows also
// lists windows that have since closed.
void ScriptedFrontEnd::windowOpened(rt::WindowId id) {
  std::lock_guard<std::mutex> lk(mu_);
  opened_.push_back(id);
}

void ScriptedFrontEnd::windowClosed(rt::WindowId) {}

// The record is appended and its answer taken from the queue in one locked step. queueAnswer
// therefore either finds this box waiting or leaves its answer in the queue, and no answer falls
// between the two.
void ScriptedFrontEnd::messageBoxOpened(const rt::MessageBoxView& box) {
  int answer = 0;
  {
    std::lock_guard<std::mutex> lk(mu_);
    MessageRecord r;
    r.id = box.id;
    r.owner = box.owner;
    r.thread = box.thread;
    r.caption = box.caption;
    r.text = box.text;
    r.icon = box.icon;
    r.buttons = box.buttons;
    r.default_button = box.default_button;
    // With answers_ holding {OK, YES}, the first box gets OK and the second YES. A third box gets
    // unqueued_answer_, which is 0 unless answerUnqueuedWith changed it, so it stays pending.
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    } else {
      answer = unqueued_answer_;
    }
    r.answer = answer;
    messages_.push_back(std::move(r));
  }
  // An answer of 0 sends nothing, and the box waits for queueAnswer or answerPending.
  if (answer != 0) rt::input::answerMessage(box.id, answer);
}

void ScriptedFrontEnd::standardAction(rt::WindowId win, rt::StdAction action, int focused_feq) {
  std::lock_guard<std::mutex> lk(mu_);
  actions_.push_back({win, action, focused_feq});
}

void ScriptedFrontEnd::programEnded(int exit_code) {
  std::lock_guard<std::mutex> lk(mu_);
  exit_code_ = exit_code;
}

void ScriptedFrontEnd::popupOpened(const rt::PopupView& view) {
  int choice = -1;
  {
    std::lock_guard<std::mutex> lk(mu_);
    PopupRecord r;
    r.id = view.id;
    r.owner = view.owner;
    r.thread = view.thread;
    for (const auto& e : view.entries)
      r.items.push_back(e.separator ? "-" : (e.disabled ? "~" : "") + e.text);
    if (!popup_choices_.empty()) {
      choice = popup_choices_.front();
      popup_choices_.pop_front();
    } else {
      choice = unqueued_choice_;
    }
    r.choice = choice;
    popups_.push_back(std::move(r));
  }
  // A choice of -1 leaves the menu open. A choice of 0 dismisses it and is sent like any item.
  if (choice >= 0) rt::input::answerPopup(view.id, choice);
}

void ScriptedFrontEnd::answerUnqueuedWith(int button) {
  std::lock_guard<std::mutex> lk(mu_);
  unqueued_answer_ = button;
}

void ScriptedFrontEnd::chooseUnqueuedWith(int choice) {
  std::lock_guard<std::mutex> lk(mu_);
  unqueued_choice_ = choice;
}

void ScriptedFrontEnd::queuePopupChoice(int choice) {
  std::lock_guard<std::mutex> lk(mu_);
  popup_choices_.push_back(choice);
}

// Only the oldest open menu is tried, and a bad choice returns false without looking at later
// menus. With 3 items, 0 to 3 pass the range check and 4 fails. Choice 0 skips the separator and
// disabled test.
bool ScriptedFrontEnd::choosePending(int choice) {
  std::uint64_t id = 0;
  {
    std::lock_guard<std::mutex> lk(mu_);
    for (auto& p : popups_) {
      if (p.choice != -1) continue;
      if (choice < 0 || choice > static_cast<int>(p.items.size())) return false;
      if (choice > 0 && (p.items[choice - 1] == "-" || p.items[choice - 1].starts_with("~")))
        return false;
      p.choice = choice;
      id = p.id;
      break;
    }
  }
  if (id == 0) return false;
  rt::input::answerPopup(id, choice);
  return true;
}

std::optional<PopupRecord> ScriptedFrontEnd::pendingPopup() const {
  std::lock_guard<std::mutex> lk(mu_);
  for (const auto& p : popups_)
    if (p.choice == -1) return p;
  return std::nullopt;
}

std::vector<PopupRecord> ScriptedFrontEnd::popups() const {
  std::lock_guard<std::mutex> lk(mu_);
  return popups_;
}

void ScriptedFrontEnd::queueAnswer(int button) {
  // A box that opened before the answer was queued (the program thread can be quicker than the
  // test) takes it at once, as it would have taken it on opening.
  std::uint64_t id = 0;
  {
    std::lock_guard<std::mutex> lk(mu_);
    for (auto& m : messages_) {
      if (m.answer != 0) continue;
      m.answer = button;
      id = m.id;
      break;
    }
    // The answer is queued only when no box is waiting, so each answer is used by exactly one box.
    if (id == 0) answers_.push_back(button);
  }
  if (id != 0) rt::input::answerMessage(id, button);
}

void ScriptedFrontEnd::clearQueuedAnswers() {
  std::lock_guard<std::mutex> lk(mu_);
  answers_.clear();
}

// The button is tested as a bit against the box's button mask, so YES is refused for a box that
// offers only OK. Later waiting boxes are never tried.
bool ScriptedFrontEnd::answerPending(int button) {
  std::uint64_t id = 0;
  {
    std::lock_guard<std::mutex> lk(mu_);
    for (auto& m : messages_) {
      if (m.answer != 0) continue;
      if (!(m.buttons & button)) return false;
      m.answer = button;
      id = m.id;
      break;
    }
  }
  if (id == 0) return false;
  rt::input::answerMessage(id, button);
  return true;
}

std::optional<MessageRecord> ScriptedFrontEnd::pending() const {
  std::lock_guard<std::mutex> lk(mu_);
  for (const auto& m : messages_)
    if (m.answer == 0) return m;
  return std::nullopt;
}

// Each reader returns a copy taken under the lock, a snapshot that later callbacks do not change.
std::vector<MessageRecord> ScriptedFrontEnd::messages() const {
  std::lock_guard<std::mutex> lk(mu_);
  return messages_;
}

std::vector<ActionRecord> ScriptedFrontEnd::actions() const {
  std::lock_guard<std::mutex> lk(mu_);
  return actions_;
}

std::vector<rt::WindowId> ScriptedFrontEnd::openedWindows() const {
  std::lock_guard<std::mutex> lk(mu_);
  return opened_;
}

std::optional<int> ScriptedFrontEnd::exitCode() const {
  std::lock_guard<std::mutex> lk(mu_);
  return exit_code_;
}

}  // namespace scripted
