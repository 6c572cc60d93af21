// The window manager driving real runtime windows: the Init/Ask/Kill protocol and its results,
// responses of registered controls and of the close box, cancel refusal, components and their
// event results, the accept-all pass of the OK control, resets, and the toolbar forwarding its
// buttons' requests.
#include "framework/window_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "framework/test_support.h"
#include "framework/toolbar_class.h"
#include "runtime/event.h"
#include "runtime/frontend.h"
#include "runtime/program.h"
#include "runtime/window.h"

namespace {

using namespace std::chrono_literals;

// What the procedures under test did, in order; shared between the test and the program thread.
struct Log {
  // Every access to lines takes this mutex, because the program thread adds lines while the test
  // thread reads, clears or searches them.
  std::mutex mu;
  std::vector<std::string> lines;
  void add(std::string s) {
    std::lock_guard<std::mutex> lk(mu);
    lines.push_back(std::move(s));
  }
  // Returns a copy taken under the lock, so the caller can walk it while the program thread keeps
  // adding.
  std::vector<std::string> get() {
    std::lock_guard<std::mutex> lk(mu);
    return lines;
  }
  void clear() {
    std::lock_guard<std::mutex> lk(mu);
    lines.clear();
  }
  // Matches whole lines only; tests that need a prefix match scan get() with rfind instead.
  bool has(const std::string& s) {
    std::lock_guard<std::mutex> lk(mu);
    for (const auto& l : lines)
      if (l == s) return true;
    return false;
  }
};
// A single log for all tests; SetUp clears it, so each test or looped case starts empty.
Log g_log;

// These numbers appear in the expected log strings, for example "accepted 13" for kAmount and
// "accepted 4" for kOk. Renumbering a control changes what those tests must expect.
constexpr int kEntry1 = 1, kEntry2 = 2, kRequired = 3, kOk = 4, kCancel = 5, kClose = 6, kSheet = 7,
              kTab1 = 8, kTab2 = 9, kNext = 10, kPrev = 11, kList = 12, kAmount = 13;

// Builds the window for every test. kRequired (text) and kAmount (numeric) are the two required
// entries for the OK-pass tests. The sheet and its two tabs serve the tab-reset test. kNext and
// kPrev become toolbar buttons, and kList and kEntry1 become toolbar targets.
rt::WindowDecl testDecl() {
  rt::WindowDecl decl("Managed");
  decl.size(200, 120)
      .control(rt::ControlDecl::entry(kEntry1, "@s10").at(4, 4, 60, 10))
      .control(rt::ControlDecl::entry(kEntry2, "@s10").at(4, 18, 60, 10))
      .control(rt::ControlDecl::entry(kRequired, "@s10").at(4, 32, 60, 10).required())
      .control(rt::ControlDecl::button(kOk, "&OK").at(4, 50, 40, 14))
      .control(rt::ControlDecl::button(kCancel, "&Cancel").at(50, 50, 40, 14))
      .control(rt::ControlDecl::button(kClose, "C&lose").at(96, 50, 40, 14))
      .control(rt::ControlDecl::sheet(kSheet).at(140, 4, 50, 40))
      .control(rt::ControlDecl::tab(kTab1, kSheet, "One"))
      .control(rt::ControlDecl::tab(kTab2, kSheet, "Two"))
      .control(rt::ControlDecl::button(kNext, "&Next").at(4, 70, 40, 14))
      .control(rt::ControlDecl::button(kPrev, "&Prev").at(50, 70, 40, 14))
      .control(rt::ControlDecl::list(kList, "40L|~A~@s10@").at(4, 88, 100, 20))
      .control(rt::ControlDecl::entry(kAmount, "@n-10.2").at(110, 88, 60, 10).required());
  return decl;
}

// A component that logs what the window manager asks of it and answers events as configured.
class Probe : public fw::WindowComponent {
 public:
  // The name prefixes every log line, so lines from a and b can be told apart and ordered.
  explicit Probe(std::string name) : name_(std::move(name)) {}
  // 0 means the probe answers nothing; TakeEvent checks this explicitly, so field 0 never matches.
  int answer_accepted_of = 0;  // control whose EVENT_Accepted this probe answers
  int answer = 0;              // with this result
  void Attached(fw::WindowManager&) override { g_log.add(name_ + " attached"); }
  // Only the configured control's EVENT_Accepted gets the configured answer. Every other event
  // returns 0, the same as an unconfigured probe.
  int TakeEvent() override {
    if (rt::event() == rt::EVENT_Accepted && rt::field() == answer_accepted_of &&
        answer_accepted_of != 0) {
      g_log.add(name_ + " answers " + std::to_string(answer));
      return answer;
    }
    return 0;
  }
  // The tests tell a forced reset, done on opening, from a plain one, done on a tab change, by
  // this word.
  void Reset(bool force) override { g_log.add(name_ + " reset " + (force ? "forced" : "plain")); }
  void Update() override { g_log.add(name_ + " update"); }
  void SetAlerts() override { g_log.add(name_ + " alerts"); }
  void Kill() override { g_log.add(name_ + " kill"); }

 private:
  std::string name_;
};

// Returns Level_Handled for every request, so the toolbar treats the button as consumed. The
// window then never sees it as accepted and leaves g_vcr alone.
class Target : public fw::ToolbarTarget {
 public:
  explicit Target(std::string name) : name_(std::move(name)) {}
  int TakeToolbar(int request) override {
    g_log.add(name_ + " toolbar " + std::to_string(request));
    return fw::Level_Handled;
  }

 private:
  std::string name_;
};

// How the test window manager behaves; set before the program starts.
struct Config {
  // Returned only when the base Init succeeded. Level_Handled ends without an event loop, as after
  // a delete.
  int init_result = 0;  // what Init returns (after the framework's Init)
  // When false, Init opens nothing but still sets alerts and returns init_result. The tests pair
  // this with Level_Fatal.
  bool open_window = true;
  // Counted against refusals_ in the TestWindow instance, so each run refuses this many cancels
  // and then allows the next.
  int refuse_cancels = 0;  // how many cancels ConfirmCancel refuses
  // probe_answer_feq and probe_answer are copied onto probe a only; probe b never answers.
  int probe_answer_feq = 0;
  int probe_answer = 0;
  bool with_toolbar = false;
  // When false, the toolbar has no target, so a row request is written to g_vcr instead of being
  // forwarded.
  bool toolbar_targets = true;
  bool entry2_fills_required = false;  // accepting entry 2 fills the required entry
};
Config g_config;
// SetUp resets this to -1, so a case whose Run never returned cannot pass on a stale response.
int g_run_result = -1;
// The window's VCRRequest points here; the toolbar-without-target test reads VCRForward back from
// it.
std::int32_t g_vcr = 0;

class TestWindow : public fw::WindowManager {
 public:
  TestWindow(rt::Window& w, Probe& a, Probe& b, fw::ToolbarClass& tb)
      : fw::WindowManager(w), a_(a), b_(b), tb_(tb) {}

  // Any non-zero result of the base Init is returned before anything is registered. Components are
  // added before Open, so they are attached first and then get the forced reset that opening does.
  // The opening test expects exactly that order, with a single "a attached" despite the duplicate
  // AddItem.
  int Init() override {
    g_log.add("init");
    if (int r = fw::WindowManager::Init(); r != 0) return r;
    FirstField = kEntry2;
    VCRRequest = &g_vcr;
    OKControl = kOk;
    AddItem(a_);
    AddItem(b_);
    AddItem(a_);  // a second registration changes nothing
    if (g_config.with_toolbar) AddItem(tb_);
    AddItem(kCancel, fw::RequestCancelled);
    AddItem(kClose, fw::RequestCompleted);
    if (g_config.open_window && Open(testDecl()) != rt::OpenResult::Ok) return fw::Level_Fatal;
    SetAlerts();
    return g_config.init_result;
  }
  // Logged only when the event loop actually runs; the Init-result test expects no "ask" when Init
  // returns Level_Handled or Level_Fatal.
  void Ask() override {
    g_log.add("ask");
    fw::WindowManager::Ask();
  }
  // Run's own Kill logs 0. The extra call from testProcedure then logs 4, which is how the tests
  // check that a repeated Kill was made and answered.
  int Kill() override {
    int r = fw::WindowManager::Kill();
    g_log.add("kill " + std::to_string(r));
    return r;
  }
  // Logs before delegating, so the OK-pass tests see every accepted field. Filling kRequired
  // before the base handler runs lets a later required check in the same pass find it filled.
  int TakeAccepted() override {
    g_log.add("accepted " + std::to_string(rt::field()));
    if (rt::field() == kEntry2 && g_config.entry2_fills_required)
      Window().setText(kRequired, "filled");
    return fw::WindowManager::TakeAccepted();
  }
  int TakeCompleted() override {
    g_log.add("completed");
    return fw::WindowManager::TakeCompleted();
  }
  // Returns Level_Notify to refuse while fewer than refuse_cancels refusals have been made, then
  // Level_Benign for every later cancel.
  int ConfirmCancel() override {
    if (refusals_ < g_config.refuse_cancels) {
      ++refusals_;
      g_log.add("cancel refused");
      return fw::Level_Notify;
    }
    return fw::Level_Benign;
  }

 private:
  Probe& a_;
  Probe& b_;
  fw::ToolbarClass& tb_;
  int refusals_ = 0;
};

// Runs on the program thread. The window, probes, toolbar and targets are locals, so they outlive
// both Run and the extra Kill after it.
void testProcedure() {
  rt::Window window;
  Probe a("a"), b("b");
  a.answer_accepted_of = g_config.probe_answer_feq;
  a.answer = g_config.probe_answer;
  fw::ToolbarClass toolbar;
  Target list_target("list"), form_target("form");
  if (g_config.with_toolbar) {
    EXPECT_TRUE(toolbar.AddButton(kNext, fw::VCRForward));
    EXPECT_TRUE(toolbar.AddButton(kPrev, fw::InsertRecord));
    // A second button for kPrev, here with request 12345, is expected to be rejected.
    EXPECT_FALSE(toolbar.AddButton(kPrev, 12345));
    // kEntry1's form target is added after the list target, which makes it current until the list
    // gets focus.
    if (g_config.toolbar_targets) {
      toolbar.AddTarget(list_target, kList);
      toolbar.AddTarget(form_target, kEntry1);
    }
  }
  TestWindow w(window, a, b, toolbar);
  g_run_result = w.Run();
  g_log.add("second kill " + std::to_string(w.Kill()));
}

class WindowManagerTest : public ::testing::Test {
 protected:
  // Calls TearDown first because looped cases call SetUp again, and a program left running from
  // the previous case must be stopped before the globals are reset.
  void SetUp() override {
    TearDown();
    g_log.clear();
    g_config = Config{};
    g_run_result = -1;
    g_vcr = 0;
  }
  // Stops a program still running after a failed assertion, so it cannot write into globals that
  // the next test resets.
  void TearDown() override {
    if (rt::programRunning()) {
      rt::stopProgram(0);
      rt::waitProgram();
    }
  }
  // Returns once the program is idle, which in the default configuration means the window is open
  // and waiting for input.
  void start() {
    ASSERT_EQ(rt::startProgram(rt::ProgramDecl{testProcedure, nullptr, nullptr, 0}, fe_),
              rt::StartResult::Ok);
    ASSERT_TRUE(rt::waitProgramIdle(20s));
  }
  // Looks the window up by its title and returns 0 when it is not open; tests use 0 to mean
  // closed.
  rt::WindowId window() {
    for (rt::WindowId id : rt::openWindows()) {
      auto v = rt::viewOf(id);
      if (v && v->title == "Managed") return id;
    }
    return 0;
  }
  void idle() { ASSERT_TRUE(rt::waitProgramIdle(20s)) << rt::dumpModel(); }
  // Returns -1 when the program has not ended within 20 seconds.
  int endProgram() {
    int code = -1;
    EXPECT_TRUE(rt::waitProgramFor(20s, &code)) << rt::dumpModel();
    return code;
  }
  // -1 when no window is open.
  int focus() {
    auto v = rt::viewOf(window());
    return v ? v->focus : -1;
  }

  fw_test::AutoAnswerFrontEnd fe_;
};

TEST_F(WindowManagerTest, InitResultDecidesWhetherTheWindowRunsAndKillAlwaysFollows) {
  struct Case {
    int init_result;
    bool open;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // The request was carried out before the window showed (a delete): no event loop.
      {fw::Level_Handled, true, {"init", "kill 0", "kill 4", "second kill 4"}},
      // Init failed before opening anything.
      {fw::Level_Fatal, false, {"init", "kill 0", "kill 4", "second kill 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.init_result);
    SetUp();
    g_config.init_result = c.init_result;
    g_config.open_window = c.open;
    // Starts the program directly rather than through start(), since here the program ends without
    // ever waiting for input.
    ASSERT_EQ(rt::startProgram(rt::ProgramDecl{testProcedure, nullptr, nullptr, 0}, fe_),
              rt::StartResult::Ok);
    EXPECT_EQ(endProgram(), 0);
    std::vector<std::string> lines;
    // Keeps only the lifecycle lines and drops component lines such as "a attached" or "a kill".
    for (const auto& l : g_log.get())
      if (l == "init" || l.rfind("kill", 0) == 0 || l.rfind("second", 0) == 0 || l == "ask")
        lines.push_back(l);
    EXPECT_EQ(lines, c.expected);
    // A response that was never set reads as cancelled.
    EXPECT_EQ(g_run_result, fw::RequestCancelled);
  }
}

TEST_F(WindowManagerTest, OpeningResetsComponentsAndFocusesTheFirstField) {
  start();
  ASSERT_NE(window(), 0u);
  EXPECT_EQ(focus(), kEntry2);
  auto lines = g_log.get();
  // Attached once each, in order; alerts set by Init; the open reset is forced.
  std::vector<std::string> expected = {"init",           "a attached",    "b attached",
                                       "a alerts",       "b alerts",      "ask",
                                       "a reset forced", "b reset forced"};
  EXPECT_EQ(lines, expected);
}

TEST_F(WindowManagerTest, RegisteredControlsAndTheCloseBoxEndWithTheirResponse) {
  struct Case {
    const char* what;
    int feq;  // 0 = the close box
    int response;
  };
  const Case cases[] = {
      {"close button registered as completed", kClose, fw::RequestCompleted},
      {"cancel button registered as cancelled", kCancel, fw::RequestCancelled},
      {"close box", 0, fw::RequestCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    start();
    rt::WindowId id = window();
    ASSERT_NE(id, 0u);
    // feq 0 selects the close box, which ends as cancelled without any registered control.
    if (c.feq != 0)
      rt::input::click(id, c.feq, rt::MouseLeft);
    else
      rt::input::close(id);
    EXPECT_EQ(endProgram(), 0);
    EXPECT_EQ(g_run_result, c.response);
    // Components are killed in the reverse order of registration, once.
    auto lines = g_log.get();
    // b's kill comes before a's even though a was registered twice.
    auto a = std::find(lines.begin(), lines.end(), "a kill");
    auto b = std::find(lines.begin(), lines.end(), "b kill");
    ASSERT_NE(a, lines.end());
    ASSERT_NE(b, lines.end());
    EXPECT_LT(b, a);
    EXPECT_TRUE(g_log.has("second kill 4"));
  }
}

TEST_F(WindowManagerTest, RefusedCancelKeepsTheWindowOpenWithoutAResponse) {
  g_config.refuse_cancels = 1;
  start();
  rt::WindowId id = window();
  // Moving the focus away from kEntry2 first lets the later check prove that a refused cancel
  // returns the focus to the first field.
  rt::input::focus(id, kEntry1);
  idle();
  rt::input::click(id, kCancel, rt::MouseLeft);
  idle();
  EXPECT_TRUE(g_log.has("cancel refused"));
  ASSERT_NE(window(), 0u) << "the window closed although the cancel was refused";
  EXPECT_EQ(focus(), kEntry2);  // back to the first field
  // Completing afterwards is not spoiled by the refused cancel.
  rt::input::click(id, kClose, rt::MouseLeft);
  EXPECT_EQ(endProgram(), 0);
  EXPECT_EQ(g_run_result, fw::RequestCompleted);
}

TEST_F(WindowManagerTest, ComponentResultsStopOrEndTheEvent) {
  struct Case {
    const char* what;
    int answer;
    bool window_accepted;  // the window's own TakeAccepted saw the button
    bool ended;
  };
  const Case cases[] = {
      {"consumed by the component", fw::Level_Handled, false, false},
      {"the component ends the loop", fw::Level_Fatal, false, true},
      {"the component lets it through", fw::Level_Benign, true, true},  // the close button closes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    g_config.probe_answer_feq = kClose;
    g_config.probe_answer = c.answer;
    start();
    rt::input::click(window(), kClose, rt::MouseLeft);
    if (c.ended) {
      EXPECT_EQ(endProgram(), 0);
    } else {
      idle();
      EXPECT_NE(window(), 0u);
    }
    // The probe answers before the window's own TakeAccepted, so it is logged in every case.
    EXPECT_TRUE(g_log.has("a answers " + std::to_string(c.answer)));
    EXPECT_EQ(g_log.has("accepted " + std::to_string(kClose)), c.window_accepted);
  }
}

TEST_F(WindowManagerTest, OkAcceptsEveryEntryInOrderThenCompletes) {
  start();
  rt::WindowId id = window();
  rt::input::focus(id, kRequired);
  idle();
  rt::input::editText(id, kRequired, "x");
  idle();
  rt::input::focus(id, kAmount);
  idle();
  rt::input::editText(id, kAmount, "2.5");
  idle();
  // Drops the accepts caused by typing, so only the sequence started by the click is compared.
  g_log.clear();
  rt::input::click(id, kOk, rt::MouseLeft);
  EXPECT_EQ(endProgram(), 0);
  std::vector<std::string> accepted;
  for (const auto& l : g_log.get())
    if (l.rfind("accepted", 0) == 0 || l == "completed") accepted.push_back(l);
  // The changed entry is accepted as it is left by the click, then the pass accepts every entry.
  std::vector<std::string> expected = {"accepted 13", "accepted 4",  "accepted 1", "accepted 2",
                                       "accepted 3",  "accepted 13", "completed"};
  EXPECT_EQ(accepted, expected);
  EXPECT_EQ(g_run_result, fw::RequestCompleted);
}

TEST_F(WindowManagerTest, OkStopsAtTheFirstRequiredEntryLeftEmpty) {
  struct Case {
    const char* what;
    const char* text;    // typed into the required text entry ("" = untouched)
    const char* amount;  // typed into the required amount ("" = untouched)
    int stops_at;
  };
  // Spaces count as empty for the text entry, and 0 or 0.00 count as empty for the amount.
  const Case cases[] = {
      {"both untouched", "", "", kRequired},
      {"blank text", "   ", "3", kRequired},
      {"amount untouched", "x", "", kAmount},
      {"amount zero", "x", "0", kAmount},
      {"amount zero with decimals", "x", "0.00", kAmount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    start();
    rt::WindowId id = window();
    for (auto [feq, text] : {std::pair{kRequired, c.text}, std::pair{kAmount, c.amount}}) {
      // An empty string skips the entry entirely, so "untouched" means never focused or edited.
      if (*text == 0) continue;
      rt::input::focus(id, feq);
      idle();
      rt::input::editText(id, feq, text);
      idle();
    }
    rt::input::click(id, kOk, rt::MouseLeft);
    idle();
    EXPECT_NE(window(), 0u);
    EXPECT_EQ(focus(), c.stops_at);
    EXPECT_FALSE(g_log.has("completed"));
    // The controls before it were accepted, in order, and their handlers ran; none after it.
    std::vector<std::string> accepted;
    // Only accepts after the OK button's own "accepted 4" belong to the pass; earlier ones come
    // from leaving an edited entry.
    bool pass = false;
    for (const auto& l : g_log.get()) {
      if (l == "accepted 4")
        pass = true;
      else if (pass && l.rfind("accepted", 0) == 0)
        accepted.push_back(l);
    }
    std::vector<std::string> expected = {"accepted 1", "accepted 2"};
    // Stopping at kAmount means the pass got past kRequired, so kRequired was accepted too.
    if (c.stops_at == kAmount) expected.push_back("accepted 3");
    EXPECT_EQ(accepted, expected);
  }
}

TEST_F(WindowManagerTest, OkChecksARequiredEntryOnlyAfterTheHandlersOfTheEntriesBeforeIt) {
  // Accepting entry 2 fills the required entry, which the user left empty.
  g_config.entry2_fills_required = true;
  start();
  rt::WindowId id = window();
  // Only kAmount is filled. The pass completes only because entry 2's handler fills kRequired
  // before the pass reaches it.
  rt::input::focus(id, kAmount);
  idle();
  rt::input::editText(id, kAmount, "1");
  idle();
  rt::input::click(id, kOk, rt::MouseLeft);
  EXPECT_EQ(endProgram(), 0);
  EXPECT_TRUE(g_log.has("completed"));
  EXPECT_EQ(g_run_result, fw::RequestCompleted);
}

TEST_F(WindowManagerTest, AnotherTabResetsWithoutForce) {
  start();
  // Clears the forced resets from opening, so only the tab change's resets are looked for.
  g_log.clear();
  rt::input::selectTab(window(), kSheet, kTab2);
  idle();
  EXPECT_TRUE(g_log.has("a reset plain"));
  EXPECT_TRUE(g_log.has("b reset plain"));
}

TEST_F(WindowManagerTest, ToolbarForwardsButtonRequestsToTheCurrentTarget) {
  g_config.with_toolbar = true;
  start();
  rt::WindowId id = window();
  // The target added last is current.
  rt::input::click(id, kNext, rt::MouseLeft);
  idle();
  EXPECT_TRUE(g_log.has("form toolbar 3009"));
  // Focusing the list makes its target current.
  rt::input::focus(id, kList);
  idle();
  rt::input::click(id, kPrev, rt::MouseLeft);
  idle();
  EXPECT_TRUE(g_log.has("list toolbar 1"));
  EXPECT_FALSE(g_log.has("accepted " + std::to_string(kPrev)));  // consumed by the target
  // The consumed request never reaches the window's row request.
  EXPECT_EQ(g_vcr, 0);
}

TEST_F(WindowManagerTest, ToolbarWithoutTargetLeavesTheRowRequestForTheWindow) {
  g_config.with_toolbar = true;
  g_config.toolbar_targets = false;
  start();
  rt::input::click(window(), kNext, rt::MouseLeft);
  idle();
  // Without a target, kNext's request lands in the window's row request and the button is not
  // handled as an accepted control.
  EXPECT_EQ(g_vcr, fw::VCRForward);
  EXPECT_FALSE(g_log.has("accepted " + std::to_string(kNext)));
}

}  // namespace
