// Program threads and the program's life: starting threads with a stack size, running the thread
// hooks, halting, and noticing when the program has ended.
#include <pthread.h>

#include <algorithm>
#include <memory>

#include "runtime/program.h"
#include "runtime/runtime_state.h"

namespace rt {

using namespace detail;

namespace {

// What a new thread needs, passed through pthread_create's single pointer argument. After a
// successful create the thread owns it: threadMain wraps it in a unique_ptr and frees it when the
// thread finishes.
struct ThreadStart {
  Procedure procedure;
  std::shared_ptr<ThreadRecord> record;
  Procedure hook_start;
};

// Every program thread ends here: the last one to end ends the program.
void threadEnded(ThreadRecord& t) {
  Runtime& R = runtime();
  std::unique_lock<std::mutex> lk(R.mu);
  // Windows the procedure left open (it returned without closing them).
  std::vector<WindowId> left = t.stack;
  // Each window still on the ending thread's stack leaves the window table and is announced as
  // closed. The application frame reference is cleared when it was one of them, so later opens do
  // not see a frame that is gone.
  for (WindowId id : left) {
    R.windows.erase(id);
    if (R.frame == id) R.frame = 0;
    Note n(Note::Kind::Closed);
    n.win = id;
    R.notes.push_back(std::move(n));
  }
  t.stack.clear();
  R.threads.erase(t.number);
  // Thread 1 is always the startup procedure, because startProgram resets next_thread to 1 before
  // starting it. When thread 1 ends, every other thread is asked to close down.
  if (t.number == 1) closeDownOthers(1);
  // Wakes waiters on the shared state, such as a frame's close waiting for the other threads to
  // end and waitProgramIdle.
  R.state_cv.notify_all();
  if (!R.threads.empty()) {
    flushNotes(lk);
    return;
  }
  Note n(Note::Kind::Ended);
  n.feq = R.exit_code;
  R.notes.push_back(std::move(n));
  flushNotes(lk);
  // Only now, after the front end has heard of the end, may another program start.
  R.running = false;
  R.fe = nullptr;
  R.state_cv.notify_all();
}

// Installs the thread's record and a blank current event, then runs the start hook and the
// procedure. A HaltUnwind thrown by halt() or by accept() ends either one early; no other
// exception is caught here. The end hook is read under the lock because setThreadHooks may change
// it at any time.
void* threadMain(void* arg) {
  std::unique_ptr<ThreadStart> s(static_cast<ThreadStart*>(arg));
  tl_thread = s->record.get();
  tl_event = Event{};
  try {
    if (s->hook_start) s->hook_start();
    s->procedure();
  } catch (const HaltUnwind&) {
  }
  try {
    Procedure end = nullptr;
    {
      std::lock_guard<std::mutex> lk(runtime().mu);
      end = runtime().thread_end;
    }
    if (end) end();
  } catch (const HaltUnwind&) {
  }
  // This runs after a halt as well, so the thread's windows and its table entry are always
  // removed.
  threadEnded(*s->record);
  tl_thread = nullptr;
  return nullptr;
}

// With the lock held. 0 when the thread could not be made.
int startLocked(Procedure procedure, std::size_t stack_size) {
  Runtime& R = runtime();
  // Returns 0 with no thread made when no program runs, when the program is halting, or when the
  // procedure is empty.
  if (!R.running || R.halting || !procedure) return 0;
  auto rec = std::make_shared<ThreadRecord>();
  // Numbers start at 1 for each program and are never reused within a run.
  rec->number = R.next_thread++;
  auto s = std::make_unique<ThreadStart>();
  s->procedure = procedure;
  s->record = rec;
  s->hook_start = R.thread_start;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // The requested size is raised to at least kMinThreadStack: a request of 0 gives
  // kMinThreadStack.
  pthread_attr_setstacksize(&attr, std::max(stack_size, kMinThreadStack));
  // Detached, so no thread is ever joined. A thread's end is noticed only through threadEnded.
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  // Registered before the thread exists. Because the caller holds R.mu, the new thread cannot
  // reach threadEnded until the caller releases the lock.
  R.threads[rec->number] = rec;
  pthread_t tid;
  int rc = pthread_create(&tid, &attr, threadMain, s.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    R.threads.erase(rec->number);
    return 0;
  }
  s.release();  // owned by the new thread now
  return rec->number;
}

}  // namespace

// Only a program thread may start threads. It gets the new thread's number, or 0.
int start(Procedure procedure, std::size_t stack_size) {
  std::lock_guard<std::mutex> lk(runtime().mu);
  if (!tl_thread) return 0;
  return startLocked(procedure, stack_size);
}

int threadNumber() { return tl_thread ? tl_thread->number : 0; }

void setThreadHooks(Procedure thread_start, Procedure thread_end) {
  std::lock_guard<std::mutex> lk(runtime().mu);
  runtime().thread_start = thread_start;
  runtime().thread_end = thread_end;
}

// Only the first halt sets the exit code; later calls keep it. Sleepers are woken so that they can
// see the halt. The throw unwinds the caller to threadMain, so halt never returns.
void halt(int exit_code) {
  {
    std::lock_guard<std::mutex> lk(runtime().mu);
    Runtime& R = runtime();
    if (!R.halting) {
      R.halting = true;
      R.exit_code = exit_code;
    }
    wakeAll();
  }
  throw HaltUnwind{};
}

// run counts the programs started, which lets waitProgram tell apart a program that was never
// started.
StartResult startProgram(const ProgramDecl& decl, FrontEnd& front_end) {
  Runtime& R = runtime();
  std::lock_guard<std::mutex> lk(R.mu);
  if (R.running) return StartResult::AlreadyRunning;
  if (!decl.startup) return StartResult::NoStartup;
  // A fresh program: nothing of the previous run survives.
  R.windows.clear();
  R.threads.clear();
  R.boxes.clear();
  R.popups.clear();
  R.notes.clear();
  R.halting = false;
  R.exit_code = 0;
  R.next_thread = 1;
  R.frame = 0;
  R.active = 0;
  R.thread_start = decl.thread_start;
  R.thread_end = decl.thread_end;
  R.fe = &front_end;
  R.running = true;
  ++R.run;
  // When the startup thread cannot be made, the program is marked as not running again.
  if (startLocked(decl.startup, decl.stack_size) == 0) {
    R.running = false;
    R.fe = nullptr;
    return StartResult::ThreadFailed;
  }
  return StartResult::Ok;
}

int waitProgram() {
  Runtime& R = runtime();
  std::unique_lock<std::mutex> lk(R.mu);
  // Returns -1 when no program was ever started; otherwise it waits for the end.
  if (R.run == 0) return -1;
  R.state_cv.wait(lk, [&] { return !R.running; });
  return R.exit_code;
}

bool waitProgramFor(std::chrono::milliseconds timeout, int* exit_code) {
  Runtime& R = runtime();
  std::unique_lock<std::mutex> lk(R.mu);
  if (!R.state_cv.wait_for(lk, timeout, [&] { return !R.running; })) return false;
  if (exit_code) *exit_code = R.run == 0 ? -1 : R.exit_code;
  return true;
}

int runProgram(const ProgramDecl& decl, FrontEnd& front_end) {
  if (startProgram(decl, front_end) != StartResult::Ok) return -1;
  return waitProgram();
}

// Behaves like halt but throws nothing, so it can be called from outside a program thread. It does
// nothing when no program runs.
void stopProgram(int exit_code) {
  Runtime& R = runtime();
  std::lock_guard<std::mutex> lk(R.mu);
  if (!R.running) return;
  if (!R.halting) {
    R.halting = true;
    R.exit_code = exit_code;
  }
  wakeAll();
}

bool programRunning() {
  std::lock_guard<std::mutex> lk(runtime().mu);
  return runtime().running;
}

namespace {
// The program counts as idle only when it runs, all notes have been delivered and none are being
// delivered, and every thread waits. Each thread must wait for a message or for other threads, or
// wait for input with an empty queue, no pending close-down on its top window and no ready events
// there.
bool idleLocked() {
  Runtime& R = runtime();
  if (!R.running || R.threads.empty() || !R.notes.empty() || R.delivering > 0) return false;
  for (auto& [n, t] : R.threads) {
    if (t->wait == ThreadRecord::Wait::Message || t->wait == ThreadRecord::Wait::OtherThreads)
      continue;
    if (t->wait != ThreadRecord::Wait::Input || !t->queue.empty()) return false;
    if (t->closing_down && !t->stack.empty()) {
      WindowModel* top = findWindow(t->stack.back());
      if (top && !top->closedown_delivered) return false;
    }
    if (!t->stack.empty()) {
      WindowModel* top = findWindow(t->stack.back());
      if (top && !top->ready.empty()) return false;
    }
  }
  return true;
}
}  // namespace

bool programIdle() {
  std::lock_guard<std::mutex> lk(runtime().mu);
  return idleLocked();
}

bool waitProgramIdle(std::chrono::milliseconds timeout) {
  Runtime& R = runtime();
  std::unique_lock<std::mutex> lk(R.mu);
  // Also returns true when the program ends within the timeout.
  return R.state_cv.wait_for(lk, timeout, [&] { return !R.running || idleLocked(); });
}

}  // namespace rt
