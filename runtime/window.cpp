/*
 * Reads the current event and implements Window, the handle a program thread uses for one window.
 * Each method takes the runtime lock and acts only on a window that is open and owned by the
 * calling thread. Changes to the shared model are marked with changed(), and notes are queued for
 * the front end; Locked's destructor flushes those notes as each call ends. open pushes the window
 * onto its thread's stack, which stops the window below from taking input, and close removes it
 * and restores the event that was current when it opened. accept is the loop that hands events to
 * the procedure one at a time, making close-down, queued-input and timer events as needed.
 */
#include "runtime/window.h"

#include <algorithm>

#include "runtime/picture.h"
#include "runtime/runtime_state.h"

namespace rt {

using namespace detail;

// ---- The current event -------------------------------------------------------------------------

int event() { return tl_event.event; }
// These accessors read the calling thread's current event. It is set by accept, or restored by
// close.
int field() { return tl_event.feq; }
int keyCode() { return tl_event.key; }
int mouseRow() { return tl_event.row; }
int mouseCol() { return tl_event.col; }
double thumbFraction() { return tl_event.fraction; }
char typedChar() { return tl_event.ch; }
// When the event carries no refusal, a shared empty Refusal is returned, so callers always get a
// reference.
const Refusal& refusal() {
  static const Refusal kNone;
  return tl_event.refusal ? *tl_event.refusal : kNone;
}

// Returns "?" for values outside the enumerators.
const char* toString(OpenResult r) {
  switch (r) {
    case OpenResult::Ok: return "ok";
    case OpenResult::NotProgramThread: return "not a program thread";
    case OpenResult::AlreadyOpen: return "the window is already open";
    case OpenResult::MdiChildOnFrameThread:
      return "an MDI child cannot open on the application frame's thread";
    case OpenResult::FrameAlreadyOpen: return "the program already has an application frame";
    case OpenResult::Halting: return "the program is ending";
  }
  return "?";
}

namespace {

// The window if it is open and owned by the calling thread.
WindowModel* own(WindowId id) {
  // An id of 0 or a caller that is not a program thread gives null. So does a window of another
  // thread, so a Window used from another thread behaves as if closed.
  if (id == 0 || !tl_thread) return nullptr;
  WindowModel* w = findWindow(id);
  if (!w || w->v.thread != tl_thread->number) return nullptr;
  return w;
}

// Holds R.mu for the whole call. On leaving, the notes queued by the call are flushed with that
// lock.
struct Locked {
  std::unique_lock<std::mutex> lk{runtime().mu};
  ~Locked() { flushNotes(lk); }
};

// Builds the view recursively: the children copied from the entry are dropped and rebuilt from the
// declaration's own children.
MenuEntryView toView(const MenuDecl& m) {
  MenuEntryView e = m.e;
  e.children.clear();
  for (const auto& c : m.children) e.children.push_back(toView(c));
  return e;
}

// Searches depth-first in menu order and returns the first match. Separators never match, even
// when their number agrees.
MenuEntryView* findMenu(std::vector<MenuEntryView>& menu, int feq) {
  for (auto& e : menu) {
    if (e.feq == feq && !e.separator) return &e;
    if (MenuEntryView* c = findMenu(e.children, feq)) return c;
  }
  return nullptr;
}

// A format that parses replaces the declared columns; a format that fails to parse leaves them as
// declared. The displayed text starts out as the declared text.
ControlModel makeControl(const ControlDecl& s) {
  ControlModel c;
  c.v = s.v;
  c.use = s.use_;
  c.format = s.format_;
  c.cancel = s.cancel_;
  c.action = s.action_;
  c.v.insert_mode = s.ins_;
  if (!s.format_.empty()) {
    if (auto cols = parseListFormat(s.format_)) c.v.columns = std::move(*cols);
  }
  c.displayed = c.v.text;
  return c;
}

// The map is ordered, so a sheet gets its lowest-numbered child tab. With tabs 12 and 15 under it,
// the sheet shows 12.
void fixSheets(WindowModel& w) {
  // A sheet shows its first tab until told otherwise.
  for (auto& [feq, c] : w.controls) {
    if (c.v.type != CONTROL_Sheet || c.v.current_tab != 0) continue;
    for (auto& [tf, t] : w.controls)
      if (t.v.type == CONTROL_Tab && t.v.parent == feq) {
        c.v.current_tab = tf;
        break;
      }
  }
}

}  // namespace

Window::Window() = default;
// Closing here can block when the window is the application frame.
Window::~Window() { close(); }

// Checks run in order: caller, already open, halting, then frame rules. An MdiChild declared while
// no frame is open becomes an ordinary window, because mdi_child is false.
OpenResult Window::open(const WindowDecl& decl) {
  Locked L;
  Runtime& R = runtime();
  ThreadRecord* t = tl_thread;
  if (!t) return OpenResult::NotProgramThread;
  if (id_ != 0 && findWindow(id_)) return OpenResult::AlreadyOpen;
  if (R.halting) return OpenResult::Halting;
  WindowModel* frame = findWindow(R.frame);
  if (decl.kind == WindowKind::MdiChild && frame && frame->v.thread == t->number)
    return OpenResult::MdiChildOnFrameThread;
  if (decl.kind == WindowKind::AppFrame && frame) return OpenResult::FrameAlreadyOpen;

  auto w = std::make_unique<WindowModel>();
  w->v = decl.v;
  // Controls and menu are rebuilt from the declaration's own lists below.
  w->v.controls.clear();
  w->v.menu.clear();
  // Window ids are never reused.
  w->v.id = R.next_window++;
  w->v.thread = t->number;
  w->v.app_frame = decl.kind == WindowKind::AppFrame;
  w->v.mdi_child = decl.kind == WindowKind::MdiChild && frame != nullptr;
  w->v.focus = 0;
  w->kind = decl.kind;
  w->help_id = decl.help_id;
  w->v.status_texts.resize(decl.v.status_widths.size());
  for (const auto& m : decl.menus) w->v.menu.push_back(toView(m));
  for (const auto& cs : decl.controls) w->controls[cs.v.feq] = makeControl(cs);
  fixSheets(*w);
  w->timer = decl.timer_;
  // The timer counts in hundredths of a second: 50 gives a first tick 500 ms from now.
  w->next_timer = std::chrono::steady_clock::now() + std::chrono::milliseconds(10LL * w->timer);
  // close restores this event, so after a called window closes the caller reads the event it had
  // before.
  w->saved_event = tl_event;

  WindowModel& win = *w;
  id_ = win.v.id;
  if (!t->stack.empty())
    if (WindowModel* below = findWindow(t->stack.back())) {
      changed(*below);  // stops taking input
      // A window that had its close-down and stayed open is being finished by the user: a window
      // opened from it (a picker) is part of that work and gets no close-down of its own. The
      // windows further down still get theirs once they take input again.
      if (t->closing_down && below->closedown_delivered) win.closedown_delivered = true;
    }
  t->stack.push_back(id_);
  if (decl.kind == WindowKind::AppFrame) R.frame = id_;
  R.windows[id_] = std::move(w);
  activate(win);

  // The controls are shown first, and OpenWindow becomes the window's first ready event.
  for (auto& [feq, c] : win.controls) displayControl(win, c);
  push(win, EVENT_OpenWindow);
  // Focus goes to the first tab stop. When there is none it goes to the first focusable control in
  // number order, and with no focusable control at all only the status bar is refreshed.
  int first = detail::nextTabStop(win, 0, +1);
  if (first == 0)
    for (auto& [feq, c] : win.controls)
      if (canFocus(win, c)) {
        first = feq;
        break;
      }
  Note n(Note::Kind::Opened);
  n.win = id_;
  R.notes.push_back(std::move(n));
  if (first != 0)
    setFocus(win, first, true);
  else
    refreshStatus(win);
  return OpenResult::Ok;
}

// A window that is already closed, or owned by another thread, is only forgotten by this handle.
void Window::close() {
  if (id_ == 0) return;
  Locked L;
  Runtime& R = runtime();
  WindowModel* w = own(id_);
  WindowId id = id_;
  if (!w) {
    id_ = 0;
    return;
  }
  ThreadRecord* t = tl_thread;
  if (R.frame == id) {
    // The frame stays, taking no input, until every other thread has ended: their windows live
    // inside it, and one that cannot close at once (a row that cannot be saved yet) must stay
    // where the user can finish it. The program ends when the last of them has closed.
    closeDownOthers(t->number);
    t->wait = ThreadRecord::Wait::OtherThreads;
    changed(*w);
    flushNotes(L.lk);
    R.state_cv.notify_all();
    // The wait ends on a halt or when only this thread is left. While waiting, the lock is
    // released, so the window is looked up again afterwards.
    R.state_cv.wait(L.lk, [&] {
      if (R.halting) return true;
      for (const auto& [n, other] : R.threads)
        if (n != t->number) return false;
      return true;
    });
    t->wait = ThreadRecord::Wait::None;
    w = own(id);
    if (!w) {
      id_ = 0;
      return;
    }
  }
  id_ = 0;
  // The caller's event comes back: event() and field() read as they did before open.
  tl_event = w->saved_event;
  // The window is removed wherever it lies on the stack, not only from the top.
  t->stack.erase(std::remove(t->stack.begin(), t->stack.end(), id), t->stack.end());
  bool was_frame = R.frame == id;
  R.windows.erase(id);
  if (was_frame) {
    R.frame = 0;
    // The wait above can end by halting while other threads remain, so they are asked again to
    // close down.
    closeDownOthers(t->number);
  }
  WindowModel* below = t->stack.empty() ? nullptr : findWindow(t->stack.back());
  if (below) changed(*below);  // takes input again
  if (R.active == id) {
    // The user was in this window: the window it was called from comes back, with the status
    // bar showing that window's focused control (or nothing, when no window of its thread is
    // left).
    R.active = R.frame;
    if (below) activate(*below);
    if (WindowModel* now = findWindow(R.active)) refreshStatus(*now);
  }
  Note n(Note::Kind::Closed);
  n.win = id;
  R.notes.push_back(std::move(n));
  R.state_cv.notify_all();
}

bool Window::isOpen() const {
  Locked L;
  return own(id_) != nullptr;
}

// Each pass takes the first thing that applies: a halt throws, a closed window returns false, and
// a ready event is handed out. Otherwise a close-down is delivered once, queued input is
// interpreted (it may make ready events), a due timer fires, or pending notes are flushed. With
// none of these the thread waits for input until notified or until the next tick.
bool Window::accept() {
  Runtime& R = runtime();
  ThreadRecord* t = tl_thread;
  if (!t) return false;
  std::unique_lock<std::mutex> lk(R.mu);
  for (;;) {
    if (R.halting) {
      t->wait = ThreadRecord::Wait::None;
      flushNotes(lk);
      lk.unlock();
      throw HaltUnwind{};
    }
    WindowModel* w = own(id_);
    if (!w) {
      t->wait = ThreadRecord::Wait::None;
      flushNotes(lk);
      return false;
    }
    if (!w->ready.empty()) {
      tl_event = w->ready.front();
      w->ready.pop_front();
      t->wait = ThreadRecord::Wait::None;
      flushNotes(lk);
      return true;
    }
    if (t->closing_down && !w->closedown_delivered) {
      w->closedown_delivered = true;
      push(*w, EVENT_CloseDown);
      continue;
    }
    if (!t->queue.empty()) {
      QueueItem item = std::move(t->queue.front());
      t->queue.pop_front();
      t->wait = ThreadRecord::Wait::None;
      interpret(lk, *w, item);
      continue;
    }
    auto now = std::chrono::steady_clock::now();
    if (w->timer > 0 && now >= w->next_timer) {
      // The next tick counts from now, so missed ticks are not caught up. With a 10-hundredths
      // timer that is 350 ms late, one Timer event comes, and the next one 100 ms later.
      w->next_timer = now + std::chrono::milliseconds(10LL * w->timer);
      push(*w, EVENT_Timer);
      continue;
    }
    if (!R.notes.empty()) {
      flushNotes(lk);
      continue;
    }
    // Waiters are notified only when the thread first starts to wait, so that waitProgramIdle can
    // check again.
    if (t->wait != ThreadRecord::Wait::Input) {
      t->wait = ThreadRecord::Wait::Input;
      R.state_cv.notify_all();
    }
    if (w->timer > 0)
      t->cv.wait_until(lk, w->next_timer);
    else
      t->cv.wait(lk);
  }
}

void Window::display(int feq) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return;
  // feq 0 means every control.
  if (feq == 0) {
    for (auto& [f, c] : w->controls) displayControl(*w, c);
  } else if (ControlModel* c = findControl(*w, feq)) {
    displayControl(*w, *c);
  }
}

// Takes edited text into each control. Every control is still processed after a refusal, but only
// the first refusal is reported.
UpdateResult Window::update(int feq) {
  Locked L;
  UpdateResult r;
  WindowModel* w = own(id_);
  if (!w) {
    r.ok = false;
    r.error = "The window is not open";
    return r;
  }
  auto one = [&](ControlModel& c) {
    std::string error;
    if (takeEdited(*w, c, TakeIf::Edited, Shows::AsTyped, &error) != Taken::Refused) return;
    if (r.ok) {
      r.ok = false;
      r.refused_feq = c.v.feq;
      r.error = error;
      r.refusal = refusalOf(c, error);
    }
  };
  if (feq == 0) {
    for (auto& [f, c] : w->controls) one(c);
  } else if (ControlModel* c = findControl(*w, feq)) {
    one(*c);
  }
  return r;
}

bool Window::select(int feq) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return false;
  // Looks from feq upwards for the first control that can take the focus. If 5 cannot but 7 can,
  // select(5) focuses 7; with none at or above feq it returns false.
  auto it = w->controls.lower_bound(feq);
  for (; it != w->controls.end(); ++it) {
    if (canFocus(*w, it->second)) {
      setFocus(*w, it->first, true);
      // A program that moves the focus on as its answer to a key (Enter to the next field) moves
      // it by that key, as far as the user can tell.
      const int key = tl_event.key;
      w->v.focus_by_key = key != 0 && !isMouseKey(key) &&
                          (tl_event.event == EVENT_AlertKey || tl_event.event == EVENT_Accepted ||
                           tl_event.event == EVENT_Selected);
      return true;
    }
  }
  return false;
}

int Window::focus() const {
  Locked L;
  WindowModel* w = own(id_);
  return w ? w->v.focus : 0;
}

int Window::nextTabStop(int from, int direction) const {
  Locked L;
  WindowModel* w = own(id_);
  return w ? detail::nextTabStop(*w, from, direction > 0 ? 1 : -1) : 0;
}

std::optional<WindowView> Window::view() const {
  if (!isOpen()) return std::nullopt;
  return viewOf(id_);
}

std::optional<ControlView> Window::controlView(int feq) const {
  auto v = view();
  if (!v) return std::nullopt;
  for (auto& c : v->controls)
    if (c.feq == feq) return c;
  return std::nullopt;
}

void Window::pressKey(int keycode) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return;
  // The key is only queued here; it takes effect when accept interprets it.
  QueueItem item;
  item.kind = QueueItem::Kind::Key;
  item.win = id_;
  item.code = keycode;
  tl_thread->queue.push_back(std::move(item));
}

// The key goes to the top window on the calling thread's stack. Returns false when the caller has
// no window.
bool pressKey(int keycode) {
  Locked L;
  ThreadRecord* t = tl_thread;
  if (!t || t->stack.empty()) return false;
  QueueItem item;
  item.kind = QueueItem::Kind::Key;
  item.win = t->stack.back();
  item.code = keycode;
  t->queue.push_back(std::move(item));
  return true;
}

namespace {
// feq 0 gives the window's own alert table. The methods below use slots 1 to 255 only.
std::array<int, 256>* alertSlots(WindowModel& w, int feq) {
  if (feq == 0) return &w.alerts;
  ControlModel* c = findControl(w, feq);
  return c ? &c->alerts : nullptr;
}
}  // namespace

bool Window::setAlert(int feq, int slot, int keycode) {
  Locked L;
  WindowModel* w = own(id_);
  // Slot 0 and slots above 255 are refused.
  if (!w || slot < 1 || slot > 255) return false;
  auto* s = alertSlots(*w, feq);
  if (!s) return false;
  (*s)[slot] = keycode;
  changed(*w);
  return true;
}

bool Window::addAlert(int feq, int keycode) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return false;
  auto* s = alertSlots(*w, feq);
  if (!s) return false;
  // A key that is already present counts as added, with no change. A table whose every slot is
  // taken returns false.
  if (std::find(s->begin() + 1, s->end(), keycode) != s->end()) return true;
  for (int i = 1; i < 256; ++i)
    if ((*s)[i] == 0) {
      (*s)[i] = keycode;
      changed(*w);
      return true;
    }
  return false;
}

bool Window::removeAlert(int feq, int keycode) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return false;
  auto* s = alertSlots(*w, feq);
  if (!s) return false;
  // Every copy of the key is removed. The window is marked changed even when there was nothing to
  // remove.
  for (int i = 1; i < 256; ++i)
    if ((*s)[i] == keycode) (*s)[i] = 0;
  changed(*w);
  return true;
}

bool Window::clearAlerts(int feq) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return false;
  auto* s = alertSlots(*w, feq);
  if (!s) return false;
  // Unlike the methods above, this also clears slot 0.
  s->fill(0);
  changed(*w);
  return true;
}

bool Window::isAlert(int feq, int keycode) const {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return false;
  auto* s = alertSlots(*w, feq);
  // Key 0 is never an alert, because empty slots hold 0.
  return s && keycode != 0 && std::find(s->begin() + 1, s->end(), keycode) != s->end();
}

bool Window::setMouseAlerts(int list_feq, bool on) {
  Locked L;
  WindowModel* w = own(id_);
  ControlModel* c = w ? findControl(*w, list_feq) : nullptr;
  if (!c) return false;
  c->mouse_alerts = on;
  return true;
}

void Window::setTimer(int hundredths) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return;
  // A negative value gives 0, which means no timer. The countdown restarts from now.
  w->timer = std::max(0, hundredths);
  w->next_timer = std::chrono::steady_clock::now() + std::chrono::milliseconds(10LL * w->timer);
  tl_thread->cv.notify_all();
}

std::string Window::title() const {
  Locked L;
  WindowModel* w = own(id_);
  return w ? w->v.title : std::string();
}

void Window::setTitle(const std::string& title) {
  Locked L;
  if (WindowModel* w = own(id_); w && w->v.title != title) {
    w->v.title = title;
    changed(*w);
  }
}

Rect Window::position() const {
  Locked L;
  WindowModel* w = own(id_);
  return w ? w->v.pos : Rect{};
}

Rect Window::shownArea() const {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return Rect{};
  Rect r = w->v.pos;
  // A maximized window with a known maximized size reports that size at its own position;
  // otherwise it reports its position as stored.
  if (w->v.maximized && w->v.maximized_w > 0 && w->v.maximized_h > 0) {
    r.w = w->v.maximized_w;
    r.h = w->v.maximized_h;
    r.has_size = true;
  }
  return r;
}

void Window::setPosition(const Rect& r) {
  Locked L;
  if (WindowModel* w = own(id_)) {
    w->v.pos = r;
    changed(*w);
  }
}

bool Window::maximized() const {
  Locked L;
  WindowModel* w = own(id_);
  return w && w->v.maximized;
}

void Window::setMaximized(bool on) {
  Locked L;
  if (WindowModel* w = own(id_)) {
    w->v.maximized = on;
    if (on) w->v.iconized = false;
    changed(*w);
  }
}

bool Window::iconized() const {
  Locked L;
  WindowModel* w = own(id_);
  return w && w->v.iconized;
}

void Window::setStatusText(int section, const std::string& text) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w || section < 1) return;
  // Sections count from 1, and the list grows as needed. Setting section 4 on a 2-section bar
  // gives 4 entries, with the third left empty.
  if (w->v.status_texts.size() < static_cast<std::size_t>(section))
    w->v.status_texts.resize(section);
  if (w->v.status_texts[section - 1] == text) return;
  w->v.status_texts[section - 1] = text;
  changed(*w);
}

std::string Window::statusText(int section) const {
  Locked L;
  WindowModel* w = own(id_);
  if (!w || section < 1 || w->v.status_texts.size() < static_cast<std::size_t>(section)) return {};
  return w->v.status_texts[section - 1];
}

// ---- Controls ---------------------------------------------------------------------------------

#define RT_CONTROL(feq, fail)                           \
  Locked L;                                             \
  WindowModel* w = own(id_);                            \
  ControlModel* c = w ? findControl(*w, feq) : nullptr; \
  if (!c) return fail;

// RT_CONTROL locks, finds the control in the caller's own window and returns the fail value when
// it is missing. The code after it runs under the lock with w and c set.
bool Window::exists(int feq) const { RT_CONTROL(feq, false) return true; }
int Window::type(int feq) const { RT_CONTROL(feq, 0) return c->v.type; }

std::vector<int> Window::controls() const {
  Locked L;
  std::vector<int> out;
  if (WindowModel* w = own(id_))
    for (auto& [feq, c] : w->controls) out.push_back(feq);
  return out;
}

std::string Window::text(int feq) const { RT_CONTROL(feq, std::string()) return c->v.text; }

bool Window::setText(int feq, const std::string& text) {
  RT_CONTROL(feq, false)
  const bool differs = c->v.text != text || c->v.refused;
  c->v.text = text;
  c->displayed = text;
  c->edited = false;
  c->v.refused = false;
  c->unheld.clear();
  if (differs) changed(*w);
  return true;
}

std::string Window::picture(int feq) const { RT_CONTROL(feq, std::string()) return c->v.picture; }

bool Window::setPicture(int feq, const std::string& picture) {
  RT_CONTROL(feq, false)
  if (c->v.picture == picture) return true;
  c->v.picture = picture;
  changed(*w);
  return true;
}

bool Window::flag(int feq, ControlFlag f) const {
  RT_CONTROL(feq, false)
  switch (f) {
    case ControlFlag::ReadOnly: return c->v.read_only;
    case ControlFlag::Skip: return c->v.skip;
    case ControlFlag::Required: return c->v.required;
    case ControlFlag::Disabled: return c->v.disabled;
    case ControlFlag::Hidden: return c->v.hidden;
    case ControlFlag::Default: return c->v.is_default;
    case ControlFlag::Cancel: return c->cancel;
    case ControlFlag::Transparent: return c->v.transparent;
    case ControlFlag::RightAligned: return c->v.right_aligned;
    case ControlFlag::InsertMode: return c->v.insert_mode;
    case ControlFlag::Checked: return c->v.checked;
    case ControlFlag::MouseAlerts: return c->mouse_alerts;
  }
  return false;
}

bool Window::setFlag(int feq, ControlFlag f, bool on) {
  RT_CONTROL(feq, false)
  bool* flag = nullptr;
  switch (f) {
    case ControlFlag::ReadOnly: flag = &c->v.read_only; break;
    case ControlFlag::Skip: flag = &c->v.skip; break;
    case ControlFlag::Required: flag = &c->v.required; break;
    case ControlFlag::Disabled: flag = &c->v.disabled; break;
    case ControlFlag::Hidden: flag = &c->v.hidden; break;
    case ControlFlag::Default: flag = &c->v.is_default; break;
    case ControlFlag::Cancel: flag = &c->cancel; break;
    case ControlFlag::Transparent: flag = &c->v.transparent; break;
    case ControlFlag::RightAligned: flag = &c->v.right_aligned; break;
    case ControlFlag::InsertMode: flag = &c->v.insert_mode; break;
    case ControlFlag::Checked: flag = &c->v.checked; break;
    case ControlFlag::MouseAlerts: flag = &c->mouse_alerts; break;
  }
  if (!flag) return false;
  // The model changes only when a flag differs: a control set as it is needs no new snapshot.
  bool differs = *flag != on;
  if (f == ControlFlag::Default && on) {
    for (auto& [other, oc] : w->controls) {
      if (other == feq || !oc.v.is_default) continue;
      oc.v.is_default = false;  // one default button at most
      differs = true;
    }
  }
  *flag = on;
  // A control that can no longer hold the focus passes it on.
  if (w->v.focus == feq && !canFocus(*w, *c)) {
    int next = detail::nextTabStop(*w, feq, +1);
    // When the tab-stop search comes back to this same control, no control is left to take the
    // focus, so the focus becomes 0.
    setFocus(*w, next == feq ? 0 : next, next != feq && next != 0);
  }
  if (differs) changed(*w);
  return true;
}

bool Window::setDefaultButton(int feq, bool on) { return setFlag(feq, ControlFlag::Default, on); }

int Window::defaultButton() const {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return 0;
  // The lowest-numbered default control is the one returned.
  for (auto& [feq, c] : w->controls)
    if (c.v.is_default) return feq;
  return 0;
}

bool Window::setStatus(int feq, const std::string& status_text) {
  RT_CONTROL(feq, false)
  if (c->v.status_text == status_text) return true;
  c->v.status_text = status_text;
  changed(*w);
  // The status bar shows the focused control's status text, so it is refreshed when that control's
  // text changes.
  if (w->v.focus == feq) refreshStatus(*w);
  return true;
}

std::string Window::status(int feq) const {
  RT_CONTROL(feq, std::string()) return c->v.status_text;
}

bool Window::setTip(int feq, const std::string& tip) {
  RT_CONTROL(feq, false)
  if (c->v.tip == tip) return true;
  c->v.tip = tip;
  changed(*w);
  return true;
}

bool Window::setIcon(int feq, const std::string& icon) {
  RT_CONTROL(feq, false)
  if (c->v.icon == icon) return true;
  c->v.icon = icon;
  changed(*w);
  return true;
}

bool Window::setTextColor(int feq, std::int32_t color) {
  RT_CONTROL(feq, false)
  if (c->v.text_color != color) {
    c->v.text_color = color;
    changed(*w);
  }
  return true;
}

std::int32_t Window::textColor(int feq) const { RT_CONTROL(feq, -1) return c->v.text_color; }

Rect Window::controlPosition(int feq) const { RT_CONTROL(feq, Rect{}) return c->v.pos; }

bool Window::setControlPosition(int feq, const Rect& r) {
  RT_CONTROL(feq, false)
  c->v.pos = r;
  changed(*w);
  return true;
}

bool Window::setUse(int feq, std::optional<Binding> b) {
  RT_CONTROL(feq, false)
  c->use = b;
  return true;
}

bool Window::bound(int feq) const { RT_CONTROL(feq, false) return c->use.has_value(); }
int Window::parentOf(int feq) const { RT_CONTROL(feq, 0) return c->v.parent; }

bool Window::edited(int feq) const { RT_CONTROL(feq, false) return c->edited; }

// ---- Lists ------------------------------------------------------------------------------------

bool Window::setListFormat(int feq, const std::string& format) {
  RT_CONTROL(feq, false)
  auto cols = parseListFormat(format);
  // A format that does not parse returns false and changes nothing.
  if (!cols) return false;
  c->format = format;
  c->v.columns = std::move(*cols);
  changed(*w);
  return true;
}

std::string Window::listFormat(int feq) const { RT_CONTROL(feq, std::string()) return c->format; }

namespace {

// Puts `rows` (as displayed) into list c; the model changes only when they differ from its rows.
void putListCells(WindowModel& w, ControlModel& c, std::vector<std::vector<std::string>> rows) {
  if (rows == c.v.rows) return;
  c.v.rows = std::move(rows);
  const int n = static_cast<int>(c.v.rows.size());
  // A selection past the end is pulled back to the last row: 5 with 3 rows gives 3.
  if (c.v.selected_row > n) c.v.selected_row = n;
  changed(w);
}

}  // namespace

bool Window::setListRows(int feq, const std::vector<std::vector<std::string>>& values) {
  RT_CONTROL(feq, false)
  std::vector<std::vector<std::string>> rows;
  rows.reserve(values.size());
  for (const auto& row : values) {
    std::vector<std::string> cells;
    cells.reserve(row.size());
    for (std::size_t i = 0; i < row.size(); ++i)
      cells.push_back(i < c->v.columns.size() ? formatCell(c->v.columns[i], row[i]) : row[i]);
    rows.push_back(std::move(cells));
  }
  putListCells(*w, *c, std::move(rows));
  return true;
}

bool Window::setListCells(int feq, const std::vector<std::vector<std::string>>& displayed) {
  RT_CONTROL(feq, false)
  putListCells(*w, *c, displayed);
  return true;
}

bool Window::setListRow(int feq, int row, const std::vector<std::string>& values) {
  RT_CONTROL(feq, false)
  if (row < 1 || row > static_cast<int>(c->v.rows.size())) return false;
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < values.size(); ++i)
    cells.push_back(i < c->v.columns.size() ? formatCell(c->v.columns[i], values[i]) : values[i]);
  if (c->v.rows[row - 1] == cells) return true;
  c->v.rows[row - 1] = std::move(cells);
  changed(*w);
  return true;
}

std::vector<std::vector<std::string>> Window::listCells(int feq) const {
  RT_CONTROL(feq, {}) return c->v.rows;
}

int Window::listRowCount(int feq) const {
  RT_CONTROL(feq, 0) return static_cast<int>(c->v.rows.size());
}
int Window::selectedRow(int feq) const { RT_CONTROL(feq, 0) return c->v.selected_row; }

bool Window::setSelectedRow(int feq, int row) {
  RT_CONTROL(feq, false)
  const int selected = std::clamp(row, 0, static_cast<int>(c->v.rows.size()));
  if (c->v.selected_row == selected) return true;
  c->v.selected_row = selected;
  changed(*w);
  return true;
}

int Window::rowHeight(int feq) const {
  // An unset or zero height reads as 10.
  RT_CONTROL(feq, 0) return c->v.row_height > 0 ? c->v.row_height : 10;
}

bool Window::setRowHeight(int feq, int h) {
  RT_CONTROL(feq, false)
  if (c->v.row_height == std::max(0, h)) return true;
  // A negative height is stored as 0, which reads back as 10.
  c->v.row_height = std::max(0, h);
  changed(*w);
  return true;
}

int Window::visibleRows(int feq) const { RT_CONTROL(feq, 0) return detail::visibleRows(*c); }

bool Window::setPageLoaded(int feq, bool on) {
  RT_CONTROL(feq, false)
  if (c->v.page_loaded == on) return true;
  c->v.page_loaded = on;
  changed(*w);
  return true;
}

bool Window::setThumb(int feq, double fraction) {
  RT_CONTROL(feq, false)
  const double thumb = std::clamp(fraction, 0.0, 1.0);
  if (c->v.thumb == thumb) return true;
  c->v.thumb = thumb;
  changed(*w);
  return true;
}

double Window::thumb(int feq) const { RT_CONTROL(feq, 0.0) return c->v.thumb; }

bool Window::setColumnGrey(int feq, int column, bool grey) {
  RT_CONTROL(feq, false)
  if (column < 1 || column > static_cast<int>(c->v.columns.size())) return false;
  if (c->v.columns[column - 1].grey == grey) return true;
  c->v.columns[column - 1].grey = grey;
  changed(*w);
  return true;
}

int Window::columnCount(int feq) const {
  RT_CONTROL(feq, 0) return static_cast<int>(c->v.columns.size());
}

int Window::currentTab(int sheet_feq) const { RT_CONTROL(sheet_feq, 0) return c->v.current_tab; }

// Returns the current tab's 1-based position among the sheet's tabs in number order: with tabs 12
// and 15, current tab 15 gives 2. It returns 0 when the current tab is not among them.
int Window::tabIndex(int sheet_feq) const {
  RT_CONTROL(sheet_feq, 0)
  int i = 0;
  for (auto& [feq, t] : w->controls) {
    if (t.v.type != CONTROL_Tab || t.v.parent != sheet_feq) continue;
    ++i;
    if (feq == c->v.current_tab) return i;
  }
  return 0;
}

bool Window::setCurrentTab(int sheet_feq, int tab_feq) {
  RT_CONTROL(sheet_feq, false)
  ControlModel* t = findControl(*w, tab_feq);
  // Any control whose parent is the sheet is accepted; its type is not checked.
  if (!t || t->v.parent != sheet_feq) return false;
  if (c->v.current_tab == tab_feq) return true;
  c->v.current_tab = tab_feq;
  changed(*w);
  return true;
}

int Window::createControl(const ControlDecl& decl) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return 0;
  int feq = decl.v.feq;
  // feq 0 picks one above the highest existing number: with controls 3 and 10 that is 11. The max
  // with 1 keeps the number positive when every existing number is below 1.
  if (feq == 0) feq = w->controls.empty() ? 1 : std::max(1, w->controls.rbegin()->first + 1);
  // A number that is already taken gives 0, and no control is made.
  if (w->controls.count(feq)) return 0;
  ControlModel c = makeControl(decl);
  c.v.feq = feq;
  w->controls[feq] = std::move(c);
  displayControl(*w, w->controls[feq]);
  changed(*w);
  return feq;
}

bool Window::destroyControl(int feq) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return false;
  auto it = w->controls.find(feq);
  if (it == w->controls.end()) return false;
  int over = it->second.v.over_list;
  w->controls.erase(it);
  if (w->v.focus == feq) {
    ControlModel* list = findControl(*w, over);
    // The focus falls back to the control named by over_list when that control can take it;
    // otherwise it becomes 0.
    setFocus(*w, list && canFocus(*w, *list) ? over : 0, false);
  }
  changed(*w);
  return true;
}

bool Window::setMenuDisabled(int menu_feq, bool disabled) {
  Locked L;
  WindowModel* w = own(id_);
  if (!w) return false;
  // Only the first non-separator entry with that number is changed.
  MenuEntryView* e = findMenu(w->v.menu, menu_feq);
  if (!e) return false;
  if (e->disabled == disabled) return true;
  e->disabled = disabled;
  changed(*w);
  return true;
}

}  // namespace rt
