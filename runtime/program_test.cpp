// Running programs without a scripted user: entry points, exit codes, stacks, thread numbers and
// what the runtime does when called from a thread it did not start.
#include "runtime/program.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/message_box.h"
#include "runtime/popup_menu.h"
#include "runtime/post.h"
#include "runtime/threads.h"
#include "runtime/window.h"

namespace {

class RecordingFrontEnd : public rt::FrontEnd {
 public:
  void windowOpened(rt::WindowId) override { ++opened; }
  void windowChanged(rt::WindowId) override {}
  void windowClosed(rt::WindowId) override { ++closed; }
  void messageBoxOpened(const rt::MessageBoxView& b) override {
    rt::input::answerMessage(b.id, b.default_button);
  }
  void standardAction(rt::WindowId, rt::StdAction, int) override {}
  void programEnded(int code) override { ended_with = code; }
  std::atomic<int> opened{0}, closed{0}, ended_with{-100};
};

std::atomic<int> g_ends{0};
std::atomic<std::size_t> g_stack{0};
std::atomic<int> g_numbers[3];

void countEnd() { ++g_ends; }

void haltingStartup() {
  rt::Window win;
  (void)win.open(rt::WindowDecl("Halting"));
  rt::halt(7);
}

std::size_t currentStackSize() {
  pthread_attr_t attr;
  std::size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }
  return size;
}

void smallStackProc() {
  g_stack = currentStackSize();
  g_numbers[1] = rt::threadNumber();
}

void startsAThread() {
  g_numbers[0] = rt::threadNumber();
  rt::start(smallStackProc, 50000);
}

TEST(RuntimeProgram, HaltEndsTheProgramWithItsCodeAfterTheThreadEndHookAndClosesItsWindows) {
  RecordingFrontEnd fe;
  g_ends = 0;
  EXPECT_EQ(rt::runProgram(rt::ProgramDecl{haltingStartup, nullptr, countEnd, 0}, fe), 7);
  EXPECT_EQ(fe.ended_with, 7);
  EXPECT_EQ(g_ends, 1);
  EXPECT_EQ(fe.opened, 1);
  EXPECT_EQ(fe.closed, 1);
  EXPECT_TRUE(rt::openWindows().empty());
}

TEST(RuntimeProgram, AStartedThreadGetsAtLeastTheFloorStackAndThreadNumbersStartAgainEachRun) {
  for (int run = 0; run < 2; ++run) {
    RecordingFrontEnd fe;
    g_stack = 0;
    EXPECT_EQ(rt::runProgram(startsAThread, fe), 0);
    EXPECT_GE(g_stack.load(), rt::kMinThreadStack);
    EXPECT_EQ(g_numbers[0], 1);
    EXPECT_EQ(g_numbers[1], 2);
  }
}

void waitsForever() {
  rt::Window win;
  if (win.open(rt::WindowDecl("Waiting")) != rt::OpenResult::Ok) return;
  while (win.accept()) {
  }
}

TEST(RuntimeProgram, OneProgramAtATimeAndStopProgramEndsItFromOutside) {
  RecordingFrontEnd fe;
  ASSERT_EQ(rt::startProgram(rt::ProgramDecl{waitsForever, nullptr, nullptr, 0}, fe),
            rt::StartResult::Ok);
  EXPECT_EQ(rt::startProgram(rt::ProgramDecl{waitsForever, nullptr, nullptr, 0}, fe),
            rt::StartResult::AlreadyRunning);
  ASSERT_TRUE(rt::waitProgramIdle(std::chrono::seconds(20)));
  EXPECT_TRUE(rt::programIdle());
  rt::stopProgram(5);
  int code = 0;
  ASSERT_TRUE(rt::waitProgramFor(std::chrono::seconds(20), &code));
  EXPECT_EQ(code, 5);
  EXPECT_FALSE(rt::programRunning());
  EXPECT_EQ(rt::startProgram(rt::ProgramDecl{}, fe), rt::StartResult::NoStartup);
}

std::atomic<int> g_popup{-1};
std::atomic<int> g_box{-1};

void asksWithoutAPopupFrontEnd() {
  rt::Window win;
  (void)win.open(rt::WindowDecl("Asking"));
  g_popup = rt::popup({{"&One"}, {"&Two"}});
  g_box = rt::message("Sure?", "Question", rt::ICON_Question, rt::BUTTON_YES + rt::BUTTON_NO,
                      rt::BUTTON_NO);
}

TEST(RuntimeProgram, APopupMenuIsDismissedWhenTheFrontEndShowsNoneAndBoxesGetTheFrontEndsAnswer) {
  RecordingFrontEnd fe;  // answers every box with its default button
  EXPECT_EQ(rt::runProgram(asksWithoutAPopupFrontEnd, fe), 0);
  EXPECT_EQ(g_popup, 0);
  EXPECT_EQ(g_box, rt::BUTTON_NO);
}

TEST(RuntimeProgram, CallsFromAThreadTheRuntimeDidNotStartFailSafely) {
  rt::Window win;
  EXPECT_EQ(win.open(rt::WindowDecl("Nowhere")), rt::OpenResult::NotProgramThread);
  EXPECT_FALSE(win.accept());
  EXPECT_EQ(
      rt::message("text", "caption", rt::ICON_Hand, rt::BUTTON_YES + rt::BUTTON_NO, rt::BUTTON_NO),
      rt::BUTTON_NO);
  EXPECT_EQ(rt::message("text"), rt::BUTTON_OK);
  EXPECT_EQ(rt::start(waitsForever), 0);
  EXPECT_EQ(rt::threadNumber(), 0);
  EXPECT_FALSE(rt::post(rt::EVENT_CloseWindow, 0, 1)) << "no program runs";
  EXPECT_FALSE(rt::pressKey(rt::TabKey));
  EXPECT_EQ(rt::popup({{"&One"}}), 0);
}

// Answers every box with its default button at once, as the scripted front end does with a
// queued answer, and notes whether the program counted as idle meanwhile.
class IdleNotingFrontEnd : public RecordingFrontEnd {
 public:
  void messageBoxOpened(const rt::MessageBoxView& b) override {
    idle_while_told = rt::programIdle();
    rt::input::answerMessage(b.id, b.default_button);
    idle_once_answered = rt::programIdle();
  }
  std::atomic<int> idle_while_told{-1}, idle_once_answered{-1};
};

std::atomic<int> g_answer_seen{-1};

void asksThenWaits() {
  rt::Window win;
  if (win.open(rt::WindowDecl("Asking")) != rt::OpenResult::Ok) return;
  g_answer_seen = rt::message("Sure?", "Question", rt::ICON_Question,
                              rt::BUTTON_YES + rt::BUTTON_NO, rt::BUTTON_NO);
  while (win.accept()) {
  }
}

TEST(RuntimeProgram, AProgramIsNotIdleWhileItsFrontEndIsToldOfABoxAndAnswersItAtOnce) {
  // Until the asking thread has its answer and waits for input again, the program is busy: a
  // test that waits for idle after a queued answer must find what the thread did with it, however
  // slowly that thread runs.
  IdleNotingFrontEnd fe;
  g_answer_seen = -1;
  ASSERT_EQ(rt::startProgram(rt::ProgramDecl{asksThenWaits, nullptr, nullptr, 0}, fe),
            rt::StartResult::Ok);
  ASSERT_TRUE(rt::waitProgramIdle(std::chrono::seconds(20)));
  EXPECT_EQ(fe.idle_while_told, 0);
  EXPECT_EQ(fe.idle_once_answered, 0);
  EXPECT_EQ(g_answer_seen, rt::BUTTON_NO);
  rt::stopProgram(0);
  ASSERT_TRUE(rt::waitProgramFor(std::chrono::seconds(20)));
}

// Tells the test what the window showed each time the runtime said it changed.
class ChangeNotingFrontEnd : public RecordingFrontEnd {
 public:
  void windowOpened(rt::WindowId id) override {
    window = id;
    RecordingFrontEnd::windowOpened(id);
  }
  void windowChanged(rt::WindowId id) override {
    const auto v = rt::viewOf(id);
    std::lock_guard lock(m);
    if (v) told.push_back(v->title);
  }
  std::vector<std::string> toldTitles() {
    std::lock_guard lock(m);
    return told;
  }
  std::atomic<rt::WindowId> window{0};

 private:
  std::mutex m;
  std::vector<std::string> told;
};

constexpr int kBusyEvent = rt::EVENT_User + 1;
constexpr int kButton = 1;

// The thread has made the event's changes; it waits for input again once the test lets it.
std::mutex g_busy_m;
std::condition_variable g_busy_cv;
bool g_changes_made = false, g_go_on = false;
std::atomic<bool> g_revision_kept{false};

void changesWhileBusy() {
  rt::Window win;
  rt::WindowDecl decl("Idle");
  decl.control(rt::ControlDecl::button(kButton, "Uno"));
  if (win.open(decl) != rt::OpenResult::Ok) return;
  while (win.accept()) {
    if (rt::event() != kBusyEvent) continue;
    // What the window shows already is no change: the model's revision stays.
    const std::uint64_t before = win.view()->revision;
    win.setTitle("Idle");
    (void)win.setText(kButton, "Uno");
    (void)win.setFlag(kButton, rt::ControlFlag::Disabled, false);
    g_revision_kept = win.view()->revision == before;
    win.setTitle("Busy");
    (void)win.setText(kButton, "Dos");
    std::unique_lock lock(g_busy_m);
    g_changes_made = true;
    g_busy_cv.notify_all();
    g_busy_cv.wait(lock, [] { return g_go_on; });
  }
}

TEST(RuntimeProgram, SettingWhatAWindowShowsAlreadyIsNoChange) {
  // A window set as it stands needs no new snapshot; what did change is told to the front end.
  ChangeNotingFrontEnd fe;
  ASSERT_EQ(rt::startProgram(rt::ProgramDecl{changesWhileBusy, nullptr, nullptr, 0}, fe),
            rt::StartResult::Ok);
  ASSERT_TRUE(rt::waitProgramIdle(std::chrono::seconds(20)));
  ASSERT_TRUE(rt::post(kBusyEvent, 0, 1));
  {
    std::unique_lock lock(g_busy_m);
    ASSERT_TRUE(g_busy_cv.wait_for(lock, std::chrono::seconds(20), [] { return g_changes_made; }));
  }
  EXPECT_TRUE(g_revision_kept);
  {
    std::lock_guard lock(g_busy_m);
    g_go_on = true;
  }
  g_busy_cv.notify_all();
  ASSERT_TRUE(rt::waitProgramIdle(std::chrono::seconds(20)));
  const std::vector<std::string> told = fe.toldTitles();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "Busy");
  const auto v = rt::viewOf(fe.window);
  ASSERT_TRUE(v.has_value());
  ASSERT_EQ(v->controls.size(), 1u);
  EXPECT_EQ(v->controls[0].text, "Dos");
  rt::stopProgram(0);
  ASSERT_TRUE(rt::waitProgramFor(std::chrono::seconds(20)));
}

}  // namespace
