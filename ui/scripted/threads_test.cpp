// Scenarios across procedures and threads: nested windows on one thread, windows on several
// threads, message boxes, posting, closing down at the program's end, halting, thread hooks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "runtime/message_box.h"
#include "runtime/post.h"
#include "runtime/threads.h"
#include "runtime/window.h"
#include "ui/scripted/event_log.h"
#include "ui/scripted/program_driver.h"

namespace {

using scripted::Program;
using namespace std::chrono_literals;

// Shared by every thread of the program: the frame, worker and dialog procedures write to it, and
// the tests read it after each step, with entries such as "worker2 CloseDown 0" (name, event,
// field) or the free text given to add().
scripted::EventLog g_log;
// Counted from every thread that runs the hooks given in the ProgramDecl, the frame's thread
// included, so two workers give three starts.
std::atomic<int> g_hook_starts{0}, g_hook_ends{0};
// Written by each worker on its own thread and read by the frame when it posts; with two workers
// it holds whichever wrote last.
std::atomic<int> g_worker_thread{0};
// Holds the result of the frame's attempt to open an MDI child on its own thread, for the test to
// check after the menu choice returns.
rt::OpenResult g_mdi_on_frame_thread = rt::OpenResult::Ok;

// Frame menu item fields are negative (the menu itself is -1); the log shows them as chosen, e.g.
// "frame back in Accepted -3" for kCallDialog.
constexpr int kStartWorker = -2, kCallDialog = -3, kPostToWorker = -4, kCloseWorker = -5,
              kOpenMdiHere = -6, kExit = -7;
// Worker control fields; kWorkerEntry is 3, which gives the "Accepted 3 key 9" entry after Tab.
constexpr int kWorkerAsk = 1, kWorkerHalt = 2, kWorkerEntry = 3, kWorkerDialog = 4;
// The worker stays open on its next close-down (as a form whose user chose to go on with it).
std::atomic<bool> g_worker_stays_once{false};
// A user event number, logged as its plain number ("worker2 <number> 0") when a worker receives
// it.
constexpr int kEventPing = rt::EVENT_User + 1;

void hookStart() { ++g_hook_starts; }
void hookEnd() { ++g_hook_ends; }

// Runs a nested accept loop on whichever thread calls it, so the caller's window takes no input
// until this returns; the caller's event and field are current again afterwards.
void dialogProc() {
  rt::WindowDecl decl("Dialog");
  decl.size(100, 50).control(rt::ControlDecl::button(1, "&Close").at(10, 10, 40, 14));
  rt::Window win;
  if (win.open(decl) != rt::OpenResult::Ok) return;
  while (win.accept()) {
    g_log.record("dialog");
    if ((rt::event() == rt::EVENT_Accepted && rt::field() == 1) ||
        rt::event() == rt::EVENT_CloseWindow)
      win.close();
  }
}

// Started through rt::start on a new thread; each call opens its own window, so starting it twice
// gives two independent workers.
void workerProc() {
  // Recorded before the window opens, so the frame can post to this thread as soon as the worker
  // exists.
  g_worker_thread = rt::threadNumber();
  rt::WindowDecl decl("Worker");
  // An MDI child is accepted here because the worker is not on the frame's thread; the same
  // request on the frame's thread is refused.
  decl.size(120, 60)
      .mdiChild()
      .control(rt::ControlDecl::button(kWorkerAsk, "&Ask").at(4, 4, 40, 14))
      .control(rt::ControlDecl::button(kWorkerHalt, "&Halt").at(50, 4, 40, 14))
      .control(
          rt::ControlDecl::entry(kWorkerEntry, "@s20").at(4, 24, 80, 10).status("Worker entry"))
      .control(rt::ControlDecl::button(kWorkerDialog, "&Dialog").at(4, 40, 40, 14));
  rt::Window win;
  rt::OpenResult r = win.open(decl);
  if (r != rt::OpenResult::Ok) {
    g_log.add("worker open failed " + std::string(rt::toString(r)));
    return;
  }
  // The thread number makes each worker's log entries distinct: the first worker is thread 2, so
  // its entries start with "worker2".
  const std::string me = "worker" + std::to_string(rt::threadNumber());
  g_log.add(me + " mdi " + std::to_string(rt::viewOf(win.id())->mdi_child));
  while (win.accept()) {
    g_log.record(me);
    switch (rt::event()) {
      case rt::EVENT_Accepted:
        if (rt::field() == kWorkerAsk) {
          // Blocks only this thread until answered; the '|' in the text shows as a line break in
          // the box, and the returned button value is logged (YES gives 2, NO gives 4 in the
          // tests).
          int a = rt::message("Delete it?|Really?", "Confirm", rt::ICON_Question,
                              rt::BUTTON_YES + rt::BUTTON_NO, rt::BUTTON_NO);
          g_log.add(me + " answer " + std::to_string(a));
        } else if (rt::field() == kWorkerHalt) {
          // Ends every thread of the program with exit code 3, even one still waiting on a message
          // box.
          rt::halt(3);
        } else if (rt::field() == kWorkerDialog) {
          dialogProc();
        }
        break;
      case rt::EVENT_CloseDown:
        // exchange(false) clears the flag as it reads it, so only the first CloseDown is ignored;
        // the worker stays open and the program cannot end until the user closes it.
        if (g_worker_stays_once.exchange(false)) break;
        win.close();
        break;
      // Arrives from the user closing the worker or from the frame's kCloseWorker post.
      case rt::EVENT_CloseWindow: win.close(); break;
    }
  }
}

void frameProc() {
  rt::WindowDecl decl("Frame");
  // The Exit item carries the standard Close action, so no case below handles kExit; it closes the
  // frame by itself.
  decl.appFrame().size(300, 200).statusBar({-1}).menu(rt::MenuDecl::menu(
      -1, "&Tablas",
      {rt::MenuDecl::item(kStartWorker, "Worker").status("Start a worker"),
       rt::MenuDecl::item(kCallDialog, "Dialog"), rt::MenuDecl::item(kPostToWorker, "Ping"),
       rt::MenuDecl::item(kCloseWorker, "Close worker"),
       rt::MenuDecl::item(kOpenMdiHere, "MDI here"), rt::MenuDecl::separator(),
       rt::MenuDecl::item(kExit, "E&xit").action(rt::StdAction::Close)}));
  rt::Window win;
  if (win.open(decl) != rt::OpenResult::Ok) return;
  while (win.accept()) {
    g_log.record("frame");
    // continue skips the field switch, since a close carries no menu field to act on.
    if (rt::event() == rt::EVENT_CloseWindow) {
      win.close();
      continue;
    }
    if (rt::event() != rt::EVENT_Accepted) continue;
    switch (rt::field()) {
      case kStartWorker:
        // start returns the new thread's number: 2 for the first worker, 3 for the second.
        g_log.add("started " + std::to_string(rt::start(workerProc, 50000)));
        break;
      case kCallDialog:
        // The frame's window takes no input until the dialog's loop ends.
        dialogProc();
        g_log.add("frame back in " + scripted::eventName(rt::event()) + " " +
                  std::to_string(rt::field()));
        break;
      // Goes to the thread whose number the last worker wrote.
      case kPostToWorker: rt::post(kEventPing, 0, g_worker_thread); break;
      case kCloseWorker: rt::post(rt::EVENT_CloseWindow, 0, g_worker_thread); break;
      case kOpenMdiHere: {
        rt::Window child;
        // The child is local and refused anyway; only the OpenResult matters to the test.
        g_mdi_on_frame_thread = child.open(rt::WindowDecl("Child").mdiChild());
        break;
      }
    }
  }
}

class Threads : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(p.waitIdle()); }
  // Declared before p, so it is constructed first: the globals are reset before the Program starts
  // frameProc and its threads.
  struct Fresh {
    Fresh() {
      g_log.clear();
      g_hook_starts = 0;
      g_hook_ends = 0;
      g_worker_thread = 0;
      g_mdi_on_frame_thread = rt::OpenResult::Ok;
      g_worker_stays_once = false;
    }
  } fresh_;
  Program p{rt::ProgramDecl{frameProc, hookStart, hookEnd, 0}};
};

TEST_F(Threads, ACalledProcedureRunsANestedLoopOnTheCallersThreadWhileTheCallerIsInactive) {
  ASSERT_TRUE(p.chooseMenu("Frame", kCallDialog));
  ASSERT_TRUE(p.hasWindow("Dialog"));
  EXPECT_EQ(p.window("Dialog")->thread, p.window("Frame")->thread);
  EXPECT_FALSE(p.takesInput("Frame"));
  EXPECT_TRUE(p.takesInput("Dialog"));
  // A menu choice fails while the dialog is running, so no worker is started (checked again
  // below).
  EXPECT_FALSE(p.chooseMenu("Frame", kStartWorker))
      << "the caller's window takes no input meanwhile";
  ASSERT_TRUE(p.click("Dialog", 1));
  EXPECT_FALSE(p.hasWindow("Dialog"));
  EXPECT_TRUE(p.takesInput("Frame"));
  EXPECT_TRUE(g_log.contains("frame back in Accepted -3"))
      << "the caller's event is back when the call returns\n"
      << g_log.joined();
  EXPECT_TRUE(g_log.matching("started").empty()) << g_log.joined();
}

TEST_F(Threads, TheCallersWindowIsHandedBackAndTheStatusBarForgetsAClosedWindow) {
  ASSERT_TRUE(p.chooseMenu("Frame", {"&Tablas", "Worker"}));
  ASSERT_TRUE(p.focus("Worker", kWorkerEntry));
  EXPECT_EQ(p.statusBar(), "Worker entry");
  // activated acts as an increasing stamp: a later activation has a larger value, which the
  // comparisons below rely on.
  const std::uint64_t worker = p.window("Worker")->activated;

  // A window called on the frame's thread: when it closes, the frame is made the window the user
  // works in again (the worker on its own thread is left alone).
  ASSERT_TRUE(p.chooseMenu("Frame", kCallDialog));
  const std::uint64_t dialog = p.window("Dialog")->activated;
  EXPECT_GT(dialog, worker);
  const std::uint64_t frame_before = p.window("Frame")->activated;
  ASSERT_TRUE(p.click("Dialog", 1));
  // The frame is activated again after the dialog closes, later than both the dialog's and its own
  // earlier stamp.
  EXPECT_GT(p.window("Frame")->activated, std::max(dialog, frame_before));
  EXPECT_EQ(p.window("Worker")->activated, worker);

  // The worker closes while the user is in it: its status text goes with it.
  ASSERT_TRUE(p.focus("Worker", kWorkerEntry));
  ASSERT_TRUE(p.closeWindow("Worker"));
  ASSERT_FALSE(p.hasWindow("Worker"));
  EXPECT_EQ(p.statusBar(), "");
}

TEST_F(Threads, StartingTheSameProcedureTwiceGivesTwoUsableWindowsOnTwoThreads) {
  ASSERT_TRUE(p.chooseMenu("Frame", {"&Tablas", "Worker"}));
  ASSERT_TRUE(p.chooseMenu("Frame", {"&Tablas", "Worker"}));
  auto started = g_log.matching("started");
  // Thread 1 is the frame's, so the workers get 2 and 3.
  ASSERT_EQ(started, (std::vector<std::string>{"started 2", "started 3"}));
  std::vector<rt::WindowView> workers;
  for (auto& v : p.windows())
    if (v.title == "Worker") workers.push_back(v);
  ASSERT_EQ(workers.size(), 2u);
  EXPECT_NE(workers[0].thread, workers[1].thread);
  for (const auto& w : workers) {
    EXPECT_TRUE(w.takes_input);
    EXPECT_TRUE(w.mdi_child);
    ASSERT_TRUE(p.click(w.id, kWorkerEntry));
    ASSERT_TRUE(p.typeText(w.id, kWorkerEntry, "hello"));
    ASSERT_TRUE(p.pressKey(w.id, rt::TabKey));
    // The entry is accepted on Tab, which is logged with key 9.
    EXPECT_TRUE(g_log.contains("worker" + std::to_string(w.thread) + " Accepted 3 key 9"))
        << g_log.joined();
  }
  // Three starts: the frame's thread and two workers.
  EXPECT_EQ(g_hook_starts, 3) << "the hooks run on the first thread too";
}

TEST_F(Threads, AMessageBoxBlocksOnlyTheAskingThread) {
  ASSERT_TRUE(p.chooseMenu("Frame", kStartWorker));
  rt::WindowId worker = p.find("Worker");
  ASSERT_TRUE(p.click(worker, kWorkerAsk));
  auto box = p.pendingMessage();
  ASSERT_TRUE(box.has_value()) << p.dump();
  EXPECT_EQ(box->caption, "Confirm");
  EXPECT_EQ(box->text, "Delete it?\nReally?");
  EXPECT_EQ(box->icon, rt::ICON_Question);
  EXPECT_EQ(box->buttons, rt::BUTTON_YES + rt::BUTTON_NO);
  EXPECT_EQ(box->default_button, rt::BUTTON_NO);
  EXPECT_EQ(box->owner, worker);
  EXPECT_FALSE(p.takesInput(worker));
  EXPECT_TRUE(p.takesInput("Frame")) << "the frame's thread is not blocked";
  // The frame's thread can still call and close a dialog while the worker's box waits.
  ASSERT_TRUE(p.chooseMenu("Frame", kCallDialog));
  ASSERT_TRUE(p.click("Dialog", 1));

  // Answering with a button the box lacks returns false and leaves the box pending.
  EXPECT_FALSE(p.answer(rt::BUTTON_CANCEL)) << "a button the box does not have does not answer it";
  ASSERT_TRUE(p.answer(rt::BUTTON_YES));
  EXPECT_TRUE(g_log.contains("worker2 answer 2")) << g_log.joined();
  EXPECT_TRUE(p.takesInput(worker));

  // The answer is given in advance, so the click returns with the box already answered and nothing
  // pending.
  p.queueAnswer(rt::BUTTON_NO);
  ASSERT_TRUE(p.click(worker, kWorkerAsk));
  EXPECT_TRUE(g_log.contains("worker2 answer 4")) << g_log.joined();
  EXPECT_FALSE(p.pendingMessage().has_value());
}

TEST_F(Threads, PostReachesTheOtherThreadsWindowAndCanCloseIt) {
  ASSERT_TRUE(p.chooseMenu("Frame", kStartWorker));
  ASSERT_TRUE(p.chooseMenu("Frame", kPostToWorker));
  EXPECT_TRUE(g_log.contains("worker2 " + std::to_string(kEventPing) + " 0")) << g_log.joined();
  ASSERT_TRUE(p.chooseMenu("Frame", kCloseWorker));
  EXPECT_FALSE(p.hasWindow("Worker"));
  EXPECT_TRUE(g_log.contains("worker2 CloseWindow 0")) << g_log.joined();
  // One end hook: only the worker's thread has ended, the frame's still runs.
  EXPECT_EQ(g_hook_ends, 1) << "the worker's thread ended through its end hook";
}

TEST_F(Threads, ClosingTheFrameSendsCloseDownToTheOtherThreadsAndEndsTheProgram) {
  ASSERT_TRUE(p.chooseMenu("Frame", kStartWorker));
  ASSERT_TRUE(p.chooseMenu("Frame", kStartWorker));
  ASSERT_TRUE(p.chooseMenu("Frame", {"&Tablas", "Exit"}));  // the standard action: no program code
  // end() returns the exit code; both workers got CloseDown before the program ended.
  EXPECT_EQ(p.end(), 0);
  EXPECT_TRUE(g_log.contains("worker2 CloseDown 0")) << g_log.joined();
  EXPECT_TRUE(g_log.contains("worker3 CloseDown 0")) << g_log.joined();
  EXPECT_EQ(g_hook_starts, 3);
  EXPECT_EQ(g_hook_ends, 3);
  EXPECT_TRUE(p.windows().empty());
}

TEST_F(Threads,
       AWindowThatStaysOpenOnCloseDownIsFinishedWithTheWindowsItOpensAndThenTheProgramEnds) {
  ASSERT_TRUE(p.chooseMenu("Frame", kStartWorker));
  // Set after the worker starts and before Exit, so the worker ignores exactly this close-down.
  g_worker_stays_once = true;
  ASSERT_TRUE(p.chooseMenu("Frame", {"&Tablas", "Exit"}));
  EXPECT_TRUE(g_log.contains("worker2 CloseDown 0")) << g_log.joined();
  ASSERT_TRUE(p.hasWindow("Worker"));
  EXPECT_FALSE(p.ended());
  // A window the user opens from it takes input and is not closed down.
  ASSERT_TRUE(p.click("Worker", kWorkerDialog));
  ASSERT_TRUE(p.hasWindow("Dialog")) << p.dump();
  EXPECT_TRUE(p.takesInput("Dialog"));
  ASSERT_TRUE(p.click("Dialog", 1));
  EXPECT_FALSE(p.hasWindow("Dialog"));
  // A window opened after the close-down receives no CloseDown of its own.
  EXPECT_TRUE(g_log.matching("dialog CloseDown").empty()) << g_log.joined();
  EXPECT_FALSE(p.ended());
  // The worker closed by the user: the program ends by itself.
  ASSERT_TRUE(p.closeWindow("Worker"));
  EXPECT_EQ(p.end(), 0);
}

TEST_F(Threads, AnMdiChildIsRefusedOnTheFramesThread) {
  ASSERT_TRUE(p.chooseMenu("Frame", kOpenMdiHere));
  EXPECT_EQ(g_mdi_on_frame_thread, rt::OpenResult::MdiChildOnFrameThread);
  EXPECT_FALSE(p.hasWindow("Child"));
  ASSERT_TRUE(p.chooseMenu("Frame", kStartWorker));
  EXPECT_TRUE(g_log.contains("worker2 mdi 1")) << "on its own thread it opens inside the frame\n"
                                               << g_log.joined();
}

TEST_F(Threads, HaltEndsEveryThreadWithTheExitCodeEvenWhileAnotherWaitsForAnAnswer) {
  ASSERT_TRUE(p.chooseMenu("Frame", kStartWorker));
  rt::WindowId first = p.find("Worker");
  ASSERT_TRUE(p.chooseMenu("Frame", kStartWorker));
  // The first worker is now blocked in its message box while the second is still usable.
  ASSERT_TRUE(p.click(first, kWorkerAsk));
  ASSERT_TRUE(p.pendingMessage().has_value());
  rt::WindowId second = p.find("Worker");
  ASSERT_NE(first, second);
  rt::input::click(second, kWorkerHalt, rt::MouseLeft);
  // The halt code 3 becomes the program's exit code, and all three threads ran their end hooks.
  EXPECT_EQ(p.end(), 3);
  EXPECT_EQ(g_hook_ends, 3) << "every thread ran its end hook";
  EXPECT_TRUE(p.windows().empty());
}

// A program without a frame: the first thread's window alone; it can run again in the same
// process, with fresh thread numbers.
void lonelyProc() {
  rt::Window win;
  // Any open failure simply returns without logging.
  if (win.open(rt::WindowDecl("Lonely").timer(1)) != rt::OpenResult::Ok) return;
  int ticks = 0;
  while (win.accept()) {
    // Logs once, exactly on the third tick.
    if (rt::event() == rt::EVENT_Timer && ++ticks == 3)
      g_log.add("three ticks on " + std::to_string(rt::threadNumber()));
    if (rt::event() == rt::EVENT_CloseWindow) win.close();
  }
}

TEST(ScriptedProgram, RunsAgainInTheSameProcessAndItsTimerTicks) {
  // Two runs in one process; each new Program numbers its threads from 1 again.
  for (int run = 0; run < 2; ++run) {
    g_log.clear();
    Program p(lonelyProc);
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.waitIdle());
    EXPECT_EQ(p.window("Lonely")->thread, 1);
    // Polls up to 400 times 10 ms for the third tick's entry.
    for (int i = 0; i < 400 && g_log.entries().empty(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(g_log.entries(), std::vector<std::string>{"three ticks on 1"});
    ASSERT_TRUE(p.closeWindow("Lonely"));
    EXPECT_EQ(p.end(), 0);
  }
}

// Counts its runs in a file of the working directory and shows the count as its title.
void countingProc() {
  // Stays 0 when the file is absent or unreadable, giving title "Run 1".
  int runs = 0;
  {
    // The scope closes the reader before the file is rewritten.
    std::ifstream in("runs.txt");
    in >> runs;
  }
  ++runs;
  {
    std::ofstream out("runs.txt");
    out << runs;
  }
  rt::Window win;
  if (win.open(rt::WindowDecl("Run " + std::to_string(runs))) != rt::OpenResult::Ok) return;
  while (win.accept())
    if (rt::event() == rt::EVENT_CloseWindow) win.close();
}

TEST(ScriptedProgram, RunsInAFreshDirectoryOrInOneTheTestKeepsAcrossRuns) {
  {
    // With no directory given, each Program starts in an empty directory, so both runs show "Run
    // 1".
    Program p(countingProc);
    ASSERT_TRUE(p.waitIdle());
    EXPECT_TRUE(p.hasWindow("Run 1"));
  }
  {
    Program p(countingProc);
    ASSERT_TRUE(p.waitIdle());
    EXPECT_TRUE(p.hasWindow("Run 1")) << "each Program starts in an empty directory";
  }
  scripted::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  for (const char* title : {"Run 1", "Run 2"}) {
    // The shared TempDir keeps runs.txt between runs, so the titles go "Run 1" then "Run 2".
    Program p(countingProc, Program::Options{dir.path()});
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.waitIdle());
    EXPECT_TRUE(p.hasWindow(title)) << p.dump();
    ASSERT_TRUE(p.closeWindow(title));
    EXPECT_EQ(p.end(), 0);
  }
}

}  // namespace
