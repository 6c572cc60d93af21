// What front ends call: snapshots of the model and raw input, which is queued to the thread that
// owns the window (interpreted there, in order, by accept()).
#include <algorithm>
#include <sstream>

#include "runtime/frontend.h"
#include "runtime/program.h"
#include "runtime/runtime_state.h"

namespace rt {

using namespace detail;

namespace {

// Collects the distinct nonzero values of slots 1 to 255 in order of first appearance, skipping
// slot 0; for example, slots[3]=65, slots[9]=65 and slots[12]=70 give {65, 70}.
std::vector<int> keysOf(const std::array<int, 256>& slots) {
  std::vector<int> keys;
  for (int i = 1; i < 256; ++i)
    if (slots[i] != 0 && std::find(keys.begin(), keys.end(), slots[i]) == keys.end())
      keys.push_back(slots[i]);
  return keys;
}

// Starts from a copy of the window's own view but rebuilds its controls list from the model's
// controls map, so every derived field is computed afresh; both callers here hold R.mu around it.
WindowView snapshot(const WindowModel& w) {
  WindowView v = w.v;
  v.controls.clear();
  for (const auto& [feq, c] : w.controls) {
    ControlView cv = c.v;
    cv.alert_keys = keysOf(c.alerts);
    // A control that has mouse alerts switched off reports only its non-mouse alert keys, even
    // when mouse keys sit in its slots.
    if (!c.mouse_alerts)
      cv.alert_keys.erase(std::remove_if(cv.alert_keys.begin(), cv.alert_keys.end(), isMouseKey),
                          cv.alert_keys.end());
    v.controls.push_back(std::move(cv));
  }
  v.alert_keys = keysOf(w.alerts);
  v.takes_input = takesInput(w);
  return v;
}

// Queues input for the window's thread; drops it when the window does not take input.
void enqueue(QueueItem item) {
  // Everything below runs under R.mu, so the check of the window, the focus bookkeeping and the
  // pushes onto the queues happen as one step against other front-end calls.
  Runtime& R = runtime();
  std::unique_lock<std::mutex> lk(R.mu);
  if (R.halting) return;
  // Input for a window that is unknown or already gone is dropped without a report.
  WindowModel* w = findWindow(item.win);
  if (!w) return;
  if (!takesInput(*w)) {
    // A window under another of its thread's windows, or behind a message box, can still be
    // moved, resized, maximized or restored by the user: the model keeps its placement.
    if (isPlacement(item)) {
      // Placement is applied to the model right here on the caller's thread, not queued, because
      // the window's thread would never see it while the window takes no input.
      place(*w, item, false);
      flushNotes(lk);
    }
    return;
  }
  // A window whose thread record is missing gets nothing queued, not even a focus change.
  ThreadRecord* t = threadOf(*w);
  if (!t) return;
  // The user turned to another window: the one they left loses the focus. A window moved, or the
  // area of a maximized window measured again (the front end reports it whenever it changes),
  // is no turning to it.
  const bool placed_only = item.kind == QueueItem::Kind::Moved ||
                           (item.kind == QueueItem::Kind::Maximize && w->v.maximized);
  // Focus moves only on a real turn to another window; a Maximize on a window already maximized
  // counts as a re-measure, while one on an unmaximized window counts as a turn.
  if (R.active != item.win && !placed_only) {
    if (WindowModel* old = findWindow(R.active)) {
      if (ThreadRecord* ot = threadOf(*old)) {
        QueueItem lose;
        lose.kind = QueueItem::Kind::WindowEvent;
        lose.win = old->v.id;
        lose.event = EVENT_LoseFocus;
        // LoseFocus goes onto the old window's thread before GainFocus and the item go onto the
        // new one's; when both windows share a thread, that queue holds lose, then gain, then the
        // item.
        ot->queue.push_back(std::move(lose));
        ot->cv.notify_all();
      }
    }
    // The active window changes even when the previous one no longer exists or has no thread.
    R.active = item.win;
    QueueItem gain;
    gain.kind = QueueItem::Kind::WindowEvent;
    gain.win = item.win;
    gain.event = EVENT_GainFocus;
    // No notify here: the notify_all after the item is pushed wakes the thread for GainFocus and
    // the item together.
    t->queue.push_back(std::move(gain));
  }
  t->queue.push_back(std::move(item));
  t->cv.notify_all();
}

// Shared builder for the input functions; feq and code default to 0, so items that name no control
// or carry no code hold zeros there.
QueueItem make(QueueItem::Kind k, WindowId win, int feq = 0, int code = 0) {
  QueueItem i;
  i.kind = k;
  i.win = win;
  i.feq = feq;
  i.code = code;
  return i;
}

}  // namespace

// Returns a copy taken under the lock, so the caller may read it freely afterwards; an unknown id
// gives nullopt.
std::optional<WindowView> viewOf(WindowId id) {
  std::lock_guard<std::mutex> lk(runtime().mu);
  WindowModel* w = findWindow(id);
  if (!w) return std::nullopt;
  return snapshot(*w);
}

// The ids come in the iteration order of the runtime's window map; by the time the caller uses
// them a window may already have closed.
std::vector<WindowId> openWindows() {
  std::lock_guard<std::mutex> lk(runtime().mu);
  std::vector<WindowId> ids;
  for (const auto& [id, w] : runtime().windows) ids.push_back(id);
  return ids;
}

namespace input {

// Each input function only fills in a QueueItem and passes it to enqueue, so each is dropped under
// the same rules: when halting, for an unknown window, or for a window that takes no input unless
// isPlacement accepts the item.
void key(WindowId win, int feq, int keycode) {
  enqueue(make(QueueItem::Kind::Key, win, feq, keycode));
}

void character(WindowId win, int feq, const std::string& ch) {
  QueueItem i = make(QueueItem::Kind::Char, win, feq);
  i.text = ch;
  enqueue(std::move(i));
}

void editText(WindowId win, int feq, const std::string& text, const std::string& unheld) {
  QueueItem i = make(QueueItem::Kind::Edit, win, feq);
  i.text = text;
  i.unheld = unheld;
  enqueue(std::move(i));
}

void focus(WindowId win, int feq) { enqueue(make(QueueItem::Kind::Focus, win, feq)); }
// Input for the window as a whole: the focus stays where it is inside it, and the window the user
// came from receives EVENT_LoseFocus.
void activated(WindowId win) { enqueue(make(QueueItem::Kind::Focus, win, 0)); }

void click(WindowId win, int feq, int mouse_code, int row, int col) {
  QueueItem i = make(QueueItem::Kind::Click, win, feq, mouse_code);
  i.row = row;
  i.col = col;
  enqueue(std::move(i));
}

void menu(WindowId win, int feq) { enqueue(make(QueueItem::Kind::Menu, win, feq)); }
void menuHighlight(WindowId win, int feq) {
  enqueue(make(QueueItem::Kind::MenuHighlight, win, feq));
}

// The fraction is passed on as given, with no range check here.
void scroll(WindowId win, int feq, ScrollAction action, double fraction) {
  QueueItem i = make(QueueItem::Kind::Scroll, win, feq);
  i.scroll = action;
  i.fraction = fraction;
  enqueue(std::move(i));
}

// The sheet travels in the feq field and the tab in the code field of the item.
void selectTab(WindowId win, int sheet_feq, int tab_feq) {
  enqueue(make(QueueItem::Kind::SelectTab, win, sheet_feq, tab_feq));
}

void close(WindowId win) { enqueue(make(QueueItem::Kind::Close, win)); }

// A Moved item never moves the focus, because enqueue treats it as placement only.
void moved(WindowId win, const Rect& r) {
  QueueItem i = make(QueueItem::Kind::Moved, win);
  i.rect = r;
  enqueue(std::move(i));
}

// Only width and height are filled in; the rest of the rect keeps whatever a default QueueItem
// holds.
void maximize(WindowId win, int width, int height) {
  QueueItem i = make(QueueItem::Kind::Maximize, win);
  i.rect.w = width;
  i.rect.h = height;
  enqueue(std::move(i));
}
void iconize(WindowId win) { enqueue(make(QueueItem::Kind::Iconize, win)); }
void restored(WindowId win) { enqueue(make(QueueItem::Kind::Restore, win)); }
void dropDown(WindowId win, int feq) { enqueue(make(QueueItem::Kind::DropDown, win, feq)); }

// The answer must be exactly one bit that is set in the box's button mask: with mask 6, button 4
// passes, while button 6 fails because 6 & 5 is 4.
void answerMessage(std::uint64_t box_id, int button) {
  Runtime& R = runtime();
  std::lock_guard<std::mutex> lk(R.mu);
  auto it = R.boxes.find(box_id);
  if (it == R.boxes.end()) return;
  // Only one of the box's own buttons answers it.
  if (button <= 0 || (button & (button - 1)) || !(it->second.buttons & button)) return;
  // The thread must still exist and still be waiting on this very box; an answer for a box it has
  // already left is ignored.
  auto t = R.threads.find(it->second.thread);
  if (t == R.threads.end() || t->second->box != box_id) return;
  t->second->box_answer = button;
  t->second->box_answered = true;
  // The answer is stored before the thread is woken, so it finds box_answered set when it rechecks
  // under the mutex.
  t->second->wait = ThreadRecord::Wait::None;  // busy from now on, for idle tracking
  t->second->cv.notify_all();
}

// Choice 0 passes with no entry check; choices 1 to size name entries by one-based index (choice 3
// of 3 checks entries[2]), and separators and disabled entries refuse the answer.
void answerPopup(std::uint64_t popup_id, int choice) {
  Runtime& R = runtime();
  std::lock_guard<std::mutex> lk(R.mu);
  auto it = R.popups.find(popup_id);
  if (it == R.popups.end()) return;
  const auto& entries = it->second.entries;
  if (choice < 0 || choice > static_cast<int>(entries.size())) return;
  if (choice > 0 && (entries[choice - 1].separator || entries[choice - 1].disabled)) return;
  auto t = R.threads.find(it->second.thread);
  // Pop-ups use the same box field on the thread as message boxes, so only an answer to the pop-up
  // the thread is waiting on is stored.
  if (t == R.threads.end() || t->second->box != popup_id) return;
  t->second->box_answer = choice;
  t->second->box_answered = true;
  t->second->wait = ThreadRecord::Wait::None;
  t->second->cv.notify_all();
}

}  // namespace input

// ---- Dump
// -----------------------------------------------------------------------------------------

namespace {

// Any control type not listed here prints as the generic "CONTROL".
const char* typeName(int t) {
  switch (t) {
    case CONTROL_Entry: return "ENTRY";
    case CONTROL_Button: return "BUTTON";
    case CONTROL_Check: return "CHECK";
    case CONTROL_List: return "LIST";
    case CONTROL_Combo: return "COMBO";
    case CONTROL_Spin: return "SPIN";
    case CONTROL_Text: return "TEXT";
    case CONTROL_RichText: return "TEXT2";
    case CONTROL_Radio: return "RADIO";
    case CONTROL_DropList: return "DROPLIST";
    case CONTROL_DropCombo: return "DROPCOMBO";
    case CONTROL_Sheet: return "SHEET";
    case CONTROL_Tab: return "TAB";
    case CONTROL_Prompt: return "PROMPT";
    case CONTROL_String: return "STRING";
    case CONTROL_Panel: return "PANEL";
    default: return "CONTROL";
  }
}

// Indents four spaces at depth 0 and two more for each level down, recursing into children;
// separators print as "----" with no feq.
void dumpMenu(std::ostringstream& o, const std::vector<MenuEntryView>& menu, int depth) {
  for (const auto& e : menu) {
    o << std::string(4 + 2 * depth, ' ');
    if (e.separator) {
      o << "----\n";
      continue;
    }
    o << e.feq << " \"" << e.text << "\"";
    if (e.disabled) o << " disabled";
    if (e.action != StdAction::None) o << " std-action " << static_cast<int>(e.action);
    o << "\n";
    dumpMenu(o, e.children, depth + 1);
  }
}

}  // namespace

// The whole dump is built under R.mu, so threads, boxes and windows all come from one consistent
// moment.
std::string dumpModel() {
  Runtime& R = runtime();
  std::lock_guard<std::mutex> lk(R.mu);
  std::ostringstream o;
  o << "program " << (R.running ? "running" : "not running") << (R.halting ? " (halting)" : "")
    << "\n";
  for (const auto& [n, t] : R.threads) {
    o << "thread " << n << ": "
      << (t->wait == ThreadRecord::Wait::Input     ? "waiting for input"
          : t->wait == ThreadRecord::Wait::Message ? "waiting for a message-box answer"
          : t->wait == ThreadRecord::Wait::OtherThreads
              ? "closing its frame, waiting for the other threads"
              : "busy")
      << ", " << t->queue.size() << " queued" << (t->closing_down ? ", closing down" : "") << "\n";
  }
  for (const auto& [id, pm] : R.popups) {
    o << "pop-up menu " << id << " (thread " << pm.thread << "):";
    for (const auto& e : pm.entries)
      o << " [" << (e.separator ? "-" : e.text) << (e.disabled ? " disabled" : "") << "]";
    o << "\n";
  }
  for (const auto& [id, b] : R.boxes)
    o << "message box " << id << " (thread " << b.thread << "): \"" << b.caption << "\" \""
      << b.text << "\" buttons " << b.buttons << "\n";
  for (const auto& [id, wp] : R.windows) {
    // Using snapshot makes the dump show the same derived alert keys and takes_input flag that
    // viewOf gives front ends.
    WindowView v = snapshot(*wp);
    o << "window " << id << " \"" << v.title << "\" thread " << v.thread
      << (v.app_frame ? " frame" : "") << (v.mdi_child ? " mdi-child" : "")
      << (v.takes_input ? "" : " inactive") << " focus " << v.focus << "\n";
    // Status slots print one-based and only when non-empty; status_texts[0] prints as status[1].
    for (std::size_t i = 0; i < v.status_texts.size(); ++i)
      if (!v.status_texts[i].empty())
        o << "  status[" << i + 1 << "] \"" << v.status_texts[i] << "\"\n";
    if (!v.menu.empty()) {
      o << "  menu\n";
      dumpMenu(o, v.menu, 0);
    }
    for (const auto& c : v.controls) {
      o << "  " << c.feq << " " << typeName(c.type) << " \"" << c.text << "\"";
      if (!c.picture.empty()) o << " pic " << c.picture;
      if (c.read_only) o << " read-only";
      if (c.skip) o << " skip";
      if (c.disabled) o << " disabled";
      if (c.hidden) o << " hidden";
      if (c.is_default) o << " default";
      if (c.refused) o << " refused";
      if (c.parent) o << " in " << c.parent;
      if (c.type == CONTROL_Sheet) o << " tab " << c.current_tab;
      if (c.over_list)
        o << " over " << c.over_list << "[" << c.over_row << "," << c.over_col << "]";
      o << "\n";
      // Only list controls print their selected row and their loaded rows, one line per row with
      // cells separated by bars.
      if (c.type == CONTROL_List) {
        o << "    selected " << c.selected_row << (c.page_loaded ? " page-loaded" : "") << "\n";
        for (const auto& row : c.rows) {
          o << "    |";
          for (const auto& cell : row) o << " " << cell << " |";
          o << "\n";
        }
      }
    }
  }
  return o.str();
}

}  // namespace rt
