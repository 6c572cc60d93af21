/*
 * Implements the helpers behind the single Runtime model: finding windows, controls and threads,
 * recording changes, focus and Tab order, the status bar, moving a control's text to and from its
 * bound variable, and waking threads. A model change raises the window's revision and queues a
 * Note. flushNotes later hands the queued notes to the front end with the lock released.
 * awaitAnswer combines both to block a program thread on a message box or pop-up menu until it is
 * answered or the program halts.
 */
#include "runtime/runtime_state.h"

#include <algorithm>

#include "runtime/codepage.h"
#include "runtime/picture.h"

namespace rt::detail {

Runtime& runtime() {
  static Runtime r;  // one per process by design: the model of the running program
  return r;
}

// Null on threads the runtime did not start; callers such as popup test it and return quietly.
thread_local ThreadRecord* tl_thread = nullptr;
thread_local Event tl_event;

int awaitAnswer(std::unique_lock<std::mutex>& lk, ThreadRecord& t, std::uint64_t id, WindowId owner,
                Note note) {
  Runtime& R = runtime();
  // The wait state is set before the note goes out, so takesInput already refuses the owner input
  // while the front end is being told.
  t.box = id;
  t.box_answered = false;
  t.wait = ThreadRecord::Wait::Message;
  if (WindowModel* w = findWindow(owner)) changed(*w);  // stops taking input
  R.notes.push_back(std::move(note));
  // A front end that answers inside its callback sets box_answered here, while unlocked, so the
  // wait below returns at once.
  flushNotes(lk);
  R.state_cv.notify_all();
  // The predicate covers spurious wake-ups, and halting lets a halt end the wait without an
  // answer.
  t.cv.wait(lk, [&] { return t.box_answered || R.halting; });
  // Both maps are cleared, so one path serves message boxes and pop-up menus alike.
  R.boxes.erase(id);
  R.popups.erase(id);
  t.box = 0;
  t.wait = ThreadRecord::Wait::None;
  // The window takes input again with the focus where it was. A warning or refusal usually hands
  // an entry back to be typed over: its text is selected, so the next key replaces it rather than
  // appending to what was refused.
  if (WindowModel* w = findWindow(owner)) {
    selectFocusedText(*w);
    changed(*w);
  }
  // Without an answer only a halt ended the wait; the owner's change notes still go out before the
  // thread unwinds with the lock released.
  if (!t.box_answered) {
    flushNotes(lk);
    lk.unlock();
    throw HaltUnwind{};
  }
  const int answer = t.box_answer;
  flushNotes(lk);
  return answer;
}

void flushNotes(std::unique_lock<std::mutex>& lk) {
  Runtime& R = runtime();
  // With nothing queued, delivering is untouched and the lock is never released.
  if (R.notes.empty()) return;
  std::vector<Note> notes;
  // Swapping takes the batch out, so notes recorded by other threads while unlocked start a fresh
  // list for a later flush.
  notes.swap(R.notes);
  FrontEnd* fe = R.fe;
  // The program is not idle while the front end is being told: a test that waits for idle must
  // find, say, the message box already shown.
  ++R.delivering;
  // Callbacks run unlocked so that the front end may call back into the runtime, as the tests'
  // front ends call answerMessage from messageBoxOpened.
  lk.unlock();
  if (fe) {
    for (std::size_t i = 0; i < notes.size(); ++i) {
      const Note& n = notes[i];
      switch (n.kind) {
        case Note::Kind::Opened: fe->windowOpened(n.win); break;
        case Note::Kind::Changed: {
          // Later notes of the same window make earlier change notes redundant, and so does its
          // opening told just before: the front end reads the window's view after this.
          bool redundant = false;
          // Notes Changed(3), Closed(3) tell only the close. Notes Changed(3), Box tell both, so
          // the owner's loss of input is told before the box appears.
          for (std::size_t j = i + 1; j < notes.size() && !redundant; ++j)
            redundant = notes[j].win == n.win && notes[j].kind != Note::Kind::Box &&
                        notes[j].kind != Note::Kind::Popup && notes[j].kind != Note::Kind::Action;
          for (std::size_t j = 0; j < i && !redundant; ++j)
            redundant = notes[j].win == n.win && notes[j].kind == Note::Kind::Opened;
          if (!redundant) fe->windowChanged(n.win);
          break;
        }
        case Note::Kind::Closed: fe->windowClosed(n.win); break;
        case Note::Kind::Box: fe->messageBoxOpened(n.box); break;
        case Note::Kind::Popup: fe->popupOpened(n.popup); break;
        case Note::Kind::Action: fe->standardAction(n.win, n.action, n.feq); break;
        case Note::Kind::Ended: fe->programEnded(n.feq); break;
      }
    }
  }
  lk.lock();
  // The decrement and notify let an idle waiter recheck now that the front end has been told.
  --R.delivering;
  R.state_cv.notify_all();
}

WindowModel* findWindow(WindowId id) {
  Runtime& R = runtime();
  auto it = R.windows.find(id);
  return it == R.windows.end() ? nullptr : it->second.get();
}

ControlModel* findControl(WindowModel& w, int feq) {
  auto it = w.controls.find(feq);
  return it == w.controls.end() ? nullptr : &it->second;
}

ThreadRecord* threadOf(const WindowModel& w) {
  Runtime& R = runtime();
  auto it = R.threads.find(w.v.thread);
  return it == R.threads.end() ? nullptr : it->second.get();
}

void changed(WindowModel& w) {
  Runtime& R = runtime();
  // The revision always rises, but a Changed note already last for the same window is not doubled,
  // so a run of edits yields one note.
  ++w.v.revision;
  if (!R.notes.empty() && R.notes.back().kind == Note::Kind::Changed &&
      R.notes.back().win == w.v.id)
    return;
  Note n(Note::Kind::Changed);
  n.win = w.v.id;
  R.notes.push_back(std::move(n));
}

bool takesInput(const WindowModel& w) {
  const ThreadRecord* t = threadOf(w);
  // Only the top window of its thread's stack takes input, and only while that thread waits
  // neither on an answer nor for other threads to end.
  if (!t || t->stack.empty() || t->stack.back() != w.v.id) return false;
  return t->wait != ThreadRecord::Wait::Message && t->wait != ThreadRecord::Wait::OtherThreads;
}

// ---- Focus -----------------------------------------------------------------------------------

namespace {

// Whether the control shows: neither it nor a sheet or tab it lies in is hidden, and every tab
// it lies in is the one its sheet shows.
bool shows(const WindowModel& w, const ControlModel& c) {
  const ControlModel* cur = &c;
  // The climb stops after 16 levels, and the control then counts as showing; this bounds the loop
  // even if parents form a cycle.
  for (int depth = 0; cur && depth < 16; ++depth) {
    // Disabled counts too, which keeps disabled controls out of canFocus and the Tab order.
    if (cur->v.hidden || cur->v.disabled) return false;
    if (cur->v.parent == 0) return true;
    auto it = w.controls.find(cur->v.parent);
    if (it == w.controls.end()) return true;
    const ControlModel& parent = it->second;
    // A tab is judged by its sheet: a control on tab 5 of a sheet whose current_tab is 6 does not
    // show.
    if (parent.v.type == CONTROL_Tab && parent.v.parent != 0) {
      auto sheet = w.controls.find(parent.v.parent);
      if (sheet != w.controls.end() && sheet->second.v.current_tab != parent.v.feq) return false;
    }
    cur = &parent;
  }
  return true;
}

}  // namespace

bool canFocus(const WindowModel& w, const ControlModel& c) {
  return isFocusableType(c.v.type) && shows(w, c);
}

bool isTabStop(const WindowModel& w, const ControlModel& c) {
  // Skipped controls, controls over a list and read-only edits may still pass canFocus but are
  // left out of the Tab order.
  if (!canFocus(w, c) || c.v.skip || c.v.over_list != 0) return false;
  if (c.v.read_only && isEditType(c.v.type)) return false;
  return true;
}

int nextTabStop(const WindowModel& w, int from, int dir) {
  std::vector<int> stops;
  // The map iterates in feq order, so stops comes out sorted, as the binary searches need.
  for (const auto& [feq, c] : w.controls)
    if (isTabStop(w, c)) stops.push_back(feq);
  if (stops.empty()) return 0;
  // With stops {2,5,9}, forward from 5 gives 9 and from 9 wraps to 2; backward from 5 gives 2 and
  // from 2 wraps to 9. from need not be a stop itself.
  if (dir > 0) {
    auto it = std::upper_bound(stops.begin(), stops.end(), from);
    return it == stops.end() ? stops.front() : *it;
  }
  auto it = std::lower_bound(stops.begin(), stops.end(), from);
  return it == stops.begin() ? stops.back() : *(it - 1);
}

void push(WindowModel& w, int event, int feq, int key) {
  Event e;
  e.event = event;
  e.feq = feq;
  e.key = key;
  w.ready.push_back(e);
}

void setFocus(WindowModel& w, int feq, bool selected_event, int key, bool select_text) {
  // Only an actual move clears the old selection and records a change; the Selected event and the
  // status refresh happen either way.
  if (w.v.focus != feq) {
    if (ControlModel* left = findControl(w, w.v.focus)) left->text_selected = false;
    w.v.focus = feq;
    w.v.focus_by_key = key != 0 && !isMouseKey(key);
    if (ControlModel* c = findControl(w, feq); c && select_text && !isMouseKey(key)) {
      // A fresh serial makes each selection a distinct value in the view, even when the same
      // control is selected again.
      c->v.select_text = ++w.select_serial;
      c->text_selected = true;
    }
    changed(w);
  }
  if (selected_event && feq != 0) push(w, EVENT_Selected, feq, key);
  refreshStatus(w);
}

void selectFocusedText(WindowModel& w) {
  ControlModel* c = findControl(w, w.v.focus);
  // Only edit-type controls get a selection; otherwise no change is recorded.
  if (!c || !isEditType(c->v.type)) return;
  c->v.select_text = ++w.select_serial;
  c->text_selected = true;
  changed(w);
}

void activate(WindowModel& w) {
  Runtime& R = runtime();
  R.active = w.v.id;
  // The rising counter orders windows by when they were last activated.
  w.v.activated = ++R.activation;
  changed(w);
}

namespace {

WindowModel* statusTarget(WindowModel& w) {
  // The window's own status bar is used first, then the frame's; with neither, the text is
  // dropped.
  if (!w.v.status_widths.empty()) return &w;
  WindowModel* frame = findWindow(runtime().frame);
  if (frame && !frame->v.status_widths.empty()) return frame;
  return nullptr;
}

const MenuEntryView* findMenuEntry(const std::vector<MenuEntryView>& menu, int feq) {
  for (const auto& e : menu) {
    // Separators never match; submenus are searched depth-first, so the first match in menu order
    // wins.
    if (e.feq == feq && !e.separator) return &e;
    if (const MenuEntryView* c = findMenuEntry(e.children, feq)) return c;
  }
  return nullptr;
}

}  // namespace

void showStatus(WindowModel& w, const std::string& text) {
  WindowModel* t = statusTarget(w);
  if (!t) return;
  // The texts are grown to one per status width so that slot 0 can be written.
  if (t->v.status_texts.size() < std::max<std::size_t>(1, t->v.status_widths.size()))
    t->v.status_texts.resize(std::max<std::size_t>(1, t->v.status_widths.size()));
  if (t->v.status_texts[0] != text) {
    t->v.status_texts[0] = text;
    changed(*t);
  }
}

void refreshStatus(WindowModel& w) {
  std::string text;
  // A highlighted menu entry's status text wins over the focused control's; with neither, an empty
  // text clears the bar.
  if (w.highlighted_menu != 0) {
    if (const MenuEntryView* e = findMenuEntry(w.v.menu, w.highlighted_menu)) text = e->status_text;
  } else if (ControlModel* c = findControl(w, w.v.focus)) {
    text = c->v.status_text;
  }
  showStatus(w, text);
}

// ---- Display and update ----------------------------------------------------------------------

void displayControl(WindowModel& w, ControlModel& c) {
  if (!c.use) return;
  if (c.v.type == CONTROL_Check || c.v.type == CONTROL_Radio) {
    // A check or radio control shows its variable as on whenever the number is nonzero.
    bool on = !c.use->number().isZero();
    if (c.v.checked != on) {
      c.v.checked = on;
      changed(w);
    }
    return;
  }
  // Only edit and string controls show formatted text; other bound types are left as they are.
  if (!isEditType(c.v.type) && c.v.type != CONTROL_String) return;
  std::optional<Picture> pic = Picture::parse(c.v.picture);
  std::string text = c.use->format(pic ? &*pic : nullptr);
  c.unheld.clear();
  // An unchanged text is still rewritten when it was edited or refused, so the change note makes
  // the front end show the value again.
  if (c.v.text != text || c.edited || c.v.refused) {
    c.v.text = text;
    c.v.refused = false;
    changed(w);
  }
  // takes() compares later edits against this to decide whether the user changed the text.
  c.displayed = text;
  c.edited = false;
}

namespace {

// Stores c's text into its variable, or only checks it against the picture when it has none.
bool takeText(ControlModel& c, std::string* error) {
  // A character that Windows-1252 cannot hold refuses the text before any picture check.
  if (!c.unheld.empty()) {
    if (error) *error = "The character " + codePointName(c.unheld) + " cannot be stored";
    return false;
  }
  std::optional<Picture> pic;
  if (!c.v.picture.empty()) pic = Picture::parse(c.v.picture);
  if (c.use) {
    Binding::StoreResult r = c.use->store(pic ? &*pic : nullptr, c.v.text);
    if (!r.ok) {
      if (error) *error = r.error;
      return false;
    }
    return true;
  }
  // An unbound control only has its text checked against the picture; without a picture any text
  // passes.
  if (pic) {
    Deformatted d = deformat(*pic, c.v.text);
    if (!d.ok) {
      if (error) *error = d.error;
      return false;
    }
  }
  return true;
}

bool takes(const ControlModel& c, TakeIf when) {
  if (!isEditType(c.v.type) || !c.edited) return false;
  switch (when) {
    // Displayed "12.00" and typed back to "12.00": Changed takes nothing, while Edited still takes
    // it when the control is bound.
    case TakeIf::Changed: return c.v.text != c.displayed;
    case TakeIf::ChangedOrUnheld: return c.v.text != c.displayed || !c.unheld.empty();
    case TakeIf::Edited: return c.use.has_value();
  }
  return false;
}

}  // namespace

Taken takeEdited(WindowModel& w, ControlModel& c, TakeIf when, Shows shows, std::string* error) {
  if (!takes(c, when)) return Taken::Nothing;
  std::string why;
  if (!takeText(c, &why)) {
    refuse(w, c, why);
    if (error) *error = why;
    return Taken::Refused;
  }
  // As typed, or when unbound, the user's text becomes the displayed one, so it no longer counts
  // as changed.
  if (c.use && shows == Shows::Formatted) {
    displayControl(w, c);  // clears the refused mark too
  } else {
    c.displayed = c.v.text;
    c.edited = false;
  }
  // On the formatted path displayControl has already cleared the mark; this covers the other
  // paths.
  if (c.v.refused) {
    c.v.refused = false;
    changed(w);
  }
  return Taken::Yes;
}

Refusal refusalOf(const ControlModel& c, const std::string& error) {
  Refusal r;
  r.text = c.v.text;
  r.reason = error;
  r.unheld = c.unheld;
  if (c.use) r.largest = c.use->largest();
  return r;
}

void refuse(WindowModel& w, ControlModel& c, const std::string& error) {
  // Each refusal adds one beep to the view and puts the reason in the status bar.
  c.v.refused = true;
  ++w.v.beeps;
  changed(w);
  showStatus(w, error);
}

// ---- Closing down ----------------------------------------------------------------------------

void closeDownOthers(int except_thread) {
  Runtime& R = runtime();
  for (auto& [n, t] : R.threads) {
    // The excepted thread and threads already told are skipped, so each thread is told to close
    // down once.
    if (n == except_thread || t->closing_down) continue;
    t->closing_down = true;
    t->cv.notify_all();
  }
}

void wakeAll() {
  Runtime& R = runtime();
  // Waking every thread's cv and state_cv lets each waiter recheck its predicate, such as halting
  // in awaitAnswer.
  for (auto& [n, t] : R.threads) t->cv.notify_all();
  R.state_cv.notify_all();
}

}  // namespace rt::detail
