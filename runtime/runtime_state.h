#pragma once
// Internal to the runtime library (not for programs or front ends): the process-wide model of
// every window, the program threads with their input queues, and the helpers that interpret
// input. Everything in Runtime is guarded by Runtime::mu; the thread_local pointers are each
// program thread's own.
//
// Front-end callbacks are never made with the lock held: changes record notes (Runtime::notes)
// that flushNotes() delivers after unlocking.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/binding.h"
#include "runtime/event.h"
#include "runtime/frontend.h"
#include "runtime/list_format.h"
#include "runtime/program.h"
#include "runtime/threads.h"
#include "runtime/window_decl.h"

namespace rt::detail {

// The unwinding that rt::halt starts on every program thread; caught at the thread's start.
struct HaltUnwind {};

struct Event {
  int event = 0, feq = 0, key = 0, row = 0, col = 0;
  double fraction = 0.0;
  char ch = 0;
  std::shared_ptr<const Refusal> refusal;  // EVENT_Rejected: why
};

struct ControlModel {
  ControlView v;
  std::optional<Binding> use;
  std::string format;             // list format as given
  std::array<int, 256> alerts{};  // slot 1..255 -> key code, 0 = free
  std::string displayed;          // the text when last displayed
  bool edited = false;            // the user edited it since it was last displayed
  bool cancel = false;            // Esc presses it
  bool mouse_alerts = true;
  StdAction action = StdAction::None;
  bool text_selected = false;  // its whole text is selected since the focus came (not by a
                               // click): the first character typed replaces it
  std::string unheld;  // the first typed character Windows-1252 cannot hold (UTF-8), or empty
};

struct WindowModel {
  WindowView v;  // controls and alert_keys are filled in by snapshots only
  WindowKind kind = WindowKind::TopLevel;
  std::map<int, ControlModel> controls;
  std::array<int, 256> alerts{};
  std::deque<Event> ready;  // interpreted events waiting for accept()
  int timer = 0;            // hundredths of a second
  std::chrono::steady_clock::time_point next_timer;
  bool closedown_delivered = false;
  int highlighted_menu = 0;
  std::uint64_t select_serial = 0;  // last value given to a ControlView::select_text
  std::string help_id;
  Event saved_event;  // the thread's current event when this window opened
  // The control a mouse press could not move the focus to, because the control being left
  // refused its text; the click that ends the same press is void (0: none). See interpret().
  int refused_press = 0;
};

struct QueueItem {
  enum class Kind {
    Key,
    Char,
    Edit,
    Focus,
    Click,
    Menu,
    MenuHighlight,
    Scroll,
    SelectTab,
    Close,
    Moved,
    Maximize,
    Iconize,
    Restore,
    DropDown,
    Posted,
    WindowEvent
  };
  Kind kind = Kind::Posted;
  WindowId win = 0;
  int feq = 0, code = 0, row = 0, col = 0, event = 0;
  std::string text;
  std::string unheld;  // Edit: the first character of the edit Windows-1252 cannot hold
  ScrollAction scroll = ScrollAction::LineDown;
  double fraction = 0.0;
  Rect rect;
};

struct ThreadRecord {
  int number = 0;
  std::deque<QueueItem> queue;
  std::condition_variable cv;
  std::vector<WindowId> stack;  // open windows, the top one last
  // Input: in accept(); Message: for a message box or pop-up menu; OtherThreads: its frame is
  // closing and waits for the other threads to end (it takes no input meanwhile).
  enum class Wait { None, Input, Message, OtherThreads } wait = Wait::None;
  bool closing_down = false;
  std::uint64_t box = 0;  // the message box or pop-up menu it waits for
  int box_answer = 0;
  bool box_answered = false;
};

struct Note {
  enum class Kind { Opened, Changed, Closed, Box, Popup, Action, Ended };
  explicit Note(Kind k) : kind(k) {}
  Kind kind;
  WindowId win = 0;
  MessageBoxView box;
  PopupView popup;
  StdAction action = StdAction::None;
  int feq = 0;
};

struct Runtime {
  std::mutex mu;
  std::condition_variable state_cv;  // idle changes, program end
  std::map<WindowId, std::unique_ptr<WindowModel>> windows;
  std::map<int, std::shared_ptr<ThreadRecord>> threads;
  FrontEnd* fe = nullptr;
  bool running = false;  // from startProgram until the end is complete
  bool halting = false;
  int delivering = 0;  // notes being handed to the front end (flushNotes)
  int exit_code = 0;
  int next_thread = 1;
  WindowId next_window = 1;
  std::uint64_t next_box = 1;
  WindowId frame = 0;
  WindowId active = 0;           // the window the user works in
  std::uint64_t activation = 0;  // last value given to a WindowView::activated
  Procedure thread_start = nullptr, thread_end = nullptr;
  std::map<std::uint64_t, MessageBoxView> boxes;
  std::map<std::uint64_t, PopupView> popups;
  std::vector<Note> notes;
  std::uint64_t run = 0;  // number of the current program run
};

Runtime& runtime();
extern thread_local ThreadRecord* tl_thread;
extern thread_local Event tl_event;

// Delivers recorded notes to the front end with the lock released, then relocks.
void flushNotes(std::unique_lock<std::mutex>& lk);

// Shows what `note` carries (a message box or a pop-up menu recorded in `boxes` or `popups` under
// `id`, owned by window `owner`) and waits, the lock held between wake-ups, until the front end
// answers it; the record is then removed. Returns the answer. The owner takes no input while the
// thread waits. When the program halts meanwhile the thread unwinds (HaltUnwind, lock released).
int awaitAnswer(std::unique_lock<std::mutex>& lk, ThreadRecord& t, std::uint64_t id, WindowId owner,
                Note note);

WindowModel* findWindow(WindowId id);
ControlModel* findControl(WindowModel& w, int feq);
ThreadRecord* threadOf(const WindowModel& w);
void changed(WindowModel& w);
bool takesInput(const WindowModel& w);

// Focus and navigation.
bool canFocus(const WindowModel& w, const ControlModel& c);
bool isTabStop(const WindowModel& w, const ControlModel& c);
int nextTabStop(const WindowModel& w, int from, int dir);
// Moves the focus (no checks); queues EVENT_Selected when `selected_event`. A control that gets
// the focus other than by a mouse `key` has its whole text selected, unless `select_text` is
// false (the user clicked into it, or is typing into it).
void setFocus(WindowModel& w, int feq, bool selected_event, int key = 0, bool select_text = true);
// Selects the whole text of the entry that has the focus in `w` (nothing for other controls), as
// when the focus comes by Tab: the next character typed replaces it.
void selectFocusedText(WindowModel& w);
// Makes `w` the window the user works in, as the runtime's own doing (WindowView::activated).
void activate(WindowModel& w);
void refreshStatus(WindowModel& w);
void showStatus(WindowModel& w, const std::string& text);

// Display and update of one control.
void displayControl(WindowModel& w, ControlModel& c);
// Taking an edited control's text into its variable (checked against the picture; a text holding
// a character that Windows-1252 cannot hold, ControlModel::unheld, is always refused). The one path
// for the user leaving the control, a posted EVENT_Accepted and the program's UPDATE; they differ
// only in the texts they take and in what the control shows afterwards:
//
//                      takes                                           shows afterwards
//   leaving            TakeIf::ChangedOrUnheld                         Shows::Formatted
//   EVENT_Accepted     TakeIf::Changed                                 Shows::Formatted
//   UPDATE             TakeIf::Edited (the user may still be typing)   Shows::AsTyped
//
// Which edited texts are taken (the others are left as they are: Taken::Nothing).
enum class TakeIf {
  Changed,          // a text that differs from the one displayed
  ChangedOrUnheld,  // that, or a text holding a character Windows-1252 cannot hold
  Edited,           // any edited text of a control bound to a variable, as displayed or not
};
// What a control bound to a variable shows once its text is taken (an unbound one keeps its text).
enum class Shows {
  Formatted,  // the variable's value through the picture ("12" becomes "12.00")
  AsTyped,    // the text as the user typed it (an in-list cell stays as the user left it)
};
enum class Taken { Nothing, Yes, Refused };
// Takes c's edited text when `when` says so. On a refusal the variable is untouched, the control
// is marked refused (a beep, the reason in the status bar) and `error` says why; the caller tells
// the program as it needs to. A text taken clears the refused mark.
Taken takeEdited(WindowModel& w, ControlModel& c, TakeIf when, Shows shows, std::string* error);
// The refusal of c's text for `error`, as the program learns it (rt::refusal()).
Refusal refusalOf(const ControlModel& c, const std::string& error);
void refuse(WindowModel& w, ControlModel& c, const std::string& error);

// Input interpretation on the owning thread (the lock held; may unlock to show a message box).
void interpret(std::unique_lock<std::mutex>& lk, WindowModel& w, const QueueItem& item);
// Whether the item reports where the window is or how it shows (moved, resized, maximized,
// minimized, restored): facts about the window rather than input for its procedure.
bool isPlacement(const QueueItem& item);
// Takes such a report into the model; the events it means are queued only `with_events` (a
// window that takes no input at the moment still has its placement kept, without events).
void place(WindowModel& w, const QueueItem& item, bool with_events);
void push(WindowModel& w, int event, int feq = 0, int key = 0);

// Lists (formats: runtime/list_format.h).
int visibleRows(const ControlModel& c);

// Closing down and halting.
void closeDownOthers(int except_thread);
void wakeAll();

}  // namespace rt::detail
