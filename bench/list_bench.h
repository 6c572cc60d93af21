// What the benchmarks of a whole program's lists under the Qt front end share (header only):
//
// - the data set a program runs on: its table files, or a schema on a PostgreSQL server
//   (TPS_BENCH_SERVER, else TPS_TEST_PG as scripts/with-pg-cluster.sh sets it);
// - tables filled once per size and kept for later runs (bench_support.h's fillTable);
// - the program started under the Qt front end (offscreen) in a kept directory of /tmp, one at a
//   time in the process (ProgramEnv), with its ScreenMeter;
// - the actions a person takes in a list, each measured by bench::ScreenMeter (screen_meter.h)
//   from the input to the window drawn again: open from the frame's menu, Page Down, End and
//   Home, re-sort by tab, locate by a typed key (ListSpec and the list* functions);
// - the table printed after the run: each action's mean CPU and drawing time per variant (the
//   table files, the server, a plain Qt list) and table size, with each variant's ratio to the
//   first (Comparison, filled by Tally).
//
// GUI thread only, with the QApplication of ui/qt/qt_test_support.h.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <Qt>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "bench/paint_count.h"
#include "bench/perf_window.h"
#include "bench/screen_meter.h"
#include "runtime/frontend.h"
#include "runtime/program.h"
#include "store/data_set.h"
#include "ui/qt/hand_over_count.h"
#include "ui/qt/qt_program_driver.h"
#include "ui/qt/qt_test_support.h"
#include "ui/qt/window_host.h"

namespace bench {

// ---- The data set -----------------------------------------------------------------------------

enum class Store { Files, Server };

inline const char* storeName(Store s) { return s == Store::Files ? "files" : "server"; }

// The PostgreSQL server the server data sets are made on (a libpq connection string):
// TPS_BENCH_SERVER, else TPS_TEST_PG; null when neither is set.
inline const char* benchServer() {
  for (const char* name : {"TPS_BENCH_SERVER", "TPS_TEST_PG"})
    if (const char* s = std::getenv(name); s && *s) return s;
  return nullptr;
}

// The data sets to measure: the table files, and the server when there is one.
inline std::vector<Store> stores() {
  std::vector<Store> out{Store::Files};
  if (benchServer()) out.push_back(Store::Server);
  return out;
}

// Makes the process's data set the table files, or `schema` on benchServer(). False when the
// server is not named or the text is not a data set.
inline bool useStore(Store s, const std::string& schema) {
  store::DataSet ds;
  if (s == Store::Server) {
    const char* server = benchServer();
    if (!server || !store::DataSet::parse(std::string(server) + " schema=" + schema, ds).ok())
      return false;
  }
  store::useDataSet(ds);
  return true;
}

// The CPU time of a PostgreSQL server on this machine, reached through its socket directory
// (host=/dir in the connection string, as scripts/with-pg-cluster.sh's): its postmaster and every
// process the postmaster runs, the backends of the program's connections among them, read from
// /proc in nanoseconds. Not measurable (a server elsewhere, or one reached by TCP) when the
// socket's lock file does not name the postmaster.
class LocalServerCpu {
 public:
  explicit LocalServerCpu(const std::string& conninfo) {
    std::string host, port = "5432";
    std::size_t at = 0;
    while (at < conninfo.size()) {
      const std::size_t end = std::min(conninfo.find(' ', at), conninfo.size());
      const std::string word = conninfo.substr(at, end - at);
      if (word.rfind("host=", 0) == 0) host = word.substr(5);
      if (word.rfind("port=", 0) == 0) port = word.substr(5);
      at = end + 1;
    }
    if (host.empty() || host[0] != '/') return;
    if (FILE* f = std::fopen((host + "/.s.PGSQL." + port + ".lock").c_str(), "r")) {
      if (std::fscanf(f, "%d", &postmaster_) != 1) postmaster_ = 0;
      std::fclose(f);
    }
  }
  bool measurable() const { return postmaster_ > 0; }
  void start() { at_start_ = snapshot(); }
  // What the server's processes spent since start(); a process started since counts whole.
  double sinceStartMs() const {
    long long ns = 0;
    for (const auto& [pid, spent] : snapshot()) {
      const auto before = at_start_.find(pid);
      ns += spent - (before == at_start_.end() ? 0 : before->second);
    }
    return static_cast<double>(ns) / 1e6;
  }

 private:
  // Each process's CPU time so far (ns): the postmaster and its children.
  std::map<int, long long> snapshot() const {
    std::map<int, long long> out;
    if (!measurable()) return out;
    std::vector<int> pids{postmaster_};
    const std::string self = std::to_string(postmaster_);
    if (FILE* f = std::fopen(("/proc/" + self + "/task/" + self + "/children").c_str(), "r")) {
      for (int pid = 0; std::fscanf(f, "%d", &pid) == 1;) pids.push_back(pid);
      std::fclose(f);
    }
    for (int pid : pids) {
      long long ns = 0;
      if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/schedstat").c_str(), "r")) {
        if (std::fscanf(f, "%lld", &ns) == 1) out[pid] = ns;
        std::fclose(f);
      }
    }
    return out;
  }

  int postmaster_ = 0;
  std::map<int, long long> at_start_;
};

// ---- The program ------------------------------------------------------------------------------

// A program under the Qt front end over one data set, its tables made first: started in `dir`
// (made when missing, kept afterwards) with the data set chosen, once `make` (run in `dir`) has
// made or found its tables; ok() once the frame titled `frame` is shown. The data set is chosen
// for the whole process until the environment ends.
class ProgramEnv {
 public:
  ProgramEnv(std::string key, const rt::ProgramDecl& decl, const std::string& dir,
             const std::string& frame, Store s, const std::string& schema,
             const std::function<bool()>& make)
      : key_(std::move(key)), frame_(frame) {
    if (!useStore(s, schema)) return;
    if (s == Store::Server) server_cpu_ = std::make_unique<LocalServerCpu>(benchServer());
    std::filesystem::create_directories(dir);
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const bool made = make();
    std::filesystem::current_path(before);
    if (!made) return;
    p_ = std::make_unique<uiqt::test::QtProgram>(decl, uiqt::test::QtProgram::Options{dir});
    ok_ = p_->started() && p_->waitWindow(frame);
  }
  ~ProgramEnv() {
    p_.reset();
    store::clearDataSet();
  }
  ProgramEnv(const ProgramEnv&) = delete;
  ProgramEnv& operator=(const ProgramEnv&) = delete;

  const std::string& key() const { return key_; }
  bool ok() const { return ok_; }
  const std::string& frame() const { return frame_; }
  uiqt::test::QtProgram& p() { return *p_; }

  // Every open window of the program shows its model's latest state.
  bool drawn() const {
    for (rt::WindowId id : rt::openWindows()) {
      const auto v = rt::viewOf(id);
      if (!v) continue;
      uiqt::WindowHost* h = p_->frontEnd().host(id);
      if (!h || !h->lastView() || h->lastView()->revision != v->revision) return false;
    }
    return true;
  }
  // The meter of the program's actions; with its server's CPU time when the server is local.
  ScreenMeter meter() const {
    ScreenMeter::Elsewhere server;
    if (LocalServerCpu* c = server_cpu_.get(); c && c->measurable())
      server = {[c] { c->start(); }, [c] { return c->sinceStartMs(); }};
    return ScreenMeter(ScreenMeter::programIdle(), [this] { return drawn(); }, server);
  }

 private:
  std::string key_, frame_;
  std::unique_ptr<LocalServerCpu> server_cpu_;
  std::unique_ptr<uiqt::test::QtProgram> p_;
  bool ok_ = false;
};

// The environment `held` for `key`: kept while the key stays, else the old one ends before
// make() makes the new one (one program in the process at a time). Env has key() and ok().
// Null, with the benchmark skipped, when it could not be set up.
template <class Env, class Make>
Env* envFor(benchmark::State& state, std::unique_ptr<Env>& held, const std::string& key,
            Make make) {
  if (!held || held->key() != key) {
    held.reset();
    held = make();
  }
  if (!held->ok()) {
    state.SkipWithError("the program or its tables could not be set up");
    return nullptr;
  }
  return held.get();
}

// ---- The comparison ---------------------------------------------------------------------------

struct Figures {
  double cpu_ms = 0, draw_ms = 0;
  double server_ms = 0;  // CPU time of the data set's server on this machine (0: none measured)
  int iterations = 0;    // the actions the means are of
};

// Each action's mean figures per variant and table size, printed after the run: those of the run
// with the most iterations (Google Benchmark's shorter runs that find the iteration count come
// first) and, of repeated runs (--benchmark_repetitions), the one that took the least CPU, the
// one least disturbed by the rest of the machine. The variants are the table's column groups in order; every group after the first has its ratios to the first:
// "cpu x" of the process's CPU time, "all x" of the process's and its server's together (a
// variant with a server's figures only), "drawn x" of the time to the window drawn again.
class Comparison {
 public:
  explicit Comparison(std::vector<std::string> variants) : variants_(std::move(variants)) {}

  void record(const std::string& action, int rows, const std::string& variant, Figures f) {
    auto& row = rows_[{action, rows}];
    const auto held = row.find(variant);
    if (held == row.end() || f.iterations > held->second.iterations ||
        (f.iterations == held->second.iterations &&
         f.cpu_ms + f.server_ms < held->second.cpu_ms + held->second.server_ms))
      row[variant] = f;
    if (std::find(actions_.begin(), actions_.end(), action) == actions_.end())
      actions_.push_back(action);
  }

  // `legend` says what the ratios mean; printed above the table.
  void print(const std::string& legend) const {
    struct Column {
      std::string variant;
      bool server = false;  // has a server's CPU time
    };
    std::vector<Column> shown;  // the variants with figures
    for (const std::string& v : variants_) {
      bool any = false, server = false;
      for (const auto& [key, row] : rows_)
        if (const auto f = row.find(v); f != row.end()) {
          any = true;
          server = server || f->second.server_ms > 0;
        }
      if (any) shown.push_back({v, server});
    }
    if (shown.empty()) return;
    std::printf(
        "\nPer action, mean over the iterations (of repeated runs, the one with the least CPU), in "
        "ms: CPU of the process (cpu), CPU of the data set's server on this machine (srv), time to "
        "the window drawn again (drawn).\n%s\n\n"
        "%-15s %8s",
        legend.c_str(), "action", "rows");
    for (std::size_t i = 0; i < shown.size(); ++i) {
      std::printf(" | %-7s %7s", shown[i].variant.c_str(), "cpu");
      if (shown[i].server) std::printf(" %7s", "srv");
      std::printf(" %7s", "drawn");
      if (i > 0) std::printf(" %7s%s %7s", "cpu x", shown[i].server ? "   all x" : "", "drawn x");
    }
    std::printf("\n");
    const auto ratio = [](double a, double b) {
      if (b <= 0)
        std::printf(" %7s", "-");
      else
        std::printf(" %7.2f", a / b);
    };
    for (const std::string& action : actions_) {
      for (const auto& [key, row] : rows_) {
        if (key.first != action) continue;
        std::printf("%-15s %8d", action.c_str(), key.second);
        const auto base = row.find(shown.front().variant);
        for (std::size_t i = 0; i < shown.size(); ++i) {
          const auto f = row.find(shown[i].variant);
          const bool has = f != row.end(), has_base = base != row.end();
          std::printf(" | %7s", "");
          if (has)
            std::printf(" %7.2f", f->second.cpu_ms);
          else
            std::printf(" %7s", "-");
          if (shown[i].server) {
            if (has)
              std::printf(" %7.2f", f->second.server_ms);
            else
              std::printf(" %7s", "-");
          }
          if (has)
            std::printf(" %7.2f", f->second.draw_ms);
          else
            std::printf(" %7s", "-");
          if (i == 0) continue;
          const Figures a = has ? f->second : Figures{}, b = has_base ? base->second : Figures{};
          ratio(a.cpu_ms, b.cpu_ms);
          if (shown[i].server) ratio(a.cpu_ms + a.server_ms, b.cpu_ms + b.server_ms);
          ratio(a.draw_ms, b.draw_ms);
        }
        std::printf("\n");
      }
    }
  }

 private:
  std::vector<std::string> variants_;
  std::vector<std::string> actions_;  // in the order first measured
  std::map<std::pair<std::string, int>, std::map<std::string, Figures>> rows_;
};

// Measures a benchmark's actions and reports them: manual time, the counters cpu_ms, draw_ms,
// (with a server measured) server_cpu_ms and, for a program behind the window, its hand-overs
// between the GUI thread and the program's threads per action (inputs, posts, snapshots,
// redraws: ui/qt/hand_over_count.h); the means go into the comparison (under the benchmark's
// state.range(0)). With BENCH_PAINTS=1 in the environment the paints of each action are counted
// by widget class and printed (paint_count.h); with BENCH_PERF_CTL, perf records only the
// measured actions (perf_window.h).
class Tally {
 public:
  Tally(benchmark::State& state, Comparison& into, std::string action, std::string variant)
      : state_(state), into_(into), action_(std::move(action)), variant_(std::move(variant)) {}
  // Measures one action; false, with the benchmark stopped, when it did not settle.
  bool measure(ScreenMeter& meter, const std::function<void()>& input) {
    const uiqt::HandOvers before = uiqt::handOvers();
    PerfWindow::instance().enable();
    std::optional<ScreenCost> cost;
    if (paints_) {
      PaintCount painted;
      cost = meter.measure(input);
      for (const auto& [name, t] : painted.byClass()) {
        paints_by_class_[name].events += t.events;
        paints_by_class_[name].pixels += t.pixels;
      }
    } else {
      cost = meter.measure(input);
    }
    PerfWindow::instance().disable();
    const uiqt::HandOvers spent = uiqt::handOvers() - before;
    if (!cost) {
      state_.SkipWithError("the window was not drawn again in time");
      return false;
    }
    state_.SetIterationTime(cost->draw_ms / 1e3);
    cpu_ms_ += cost->cpu_ms;
    draw_ms_ += cost->draw_ms;
    server_ms_ += cost->other_ms;
    spent_.inputs += spent.inputs;
    spent_.posts += spent.posts;
    spent_.snapshots += spent.snapshots;
    spent_.redraws += spent.redraws;
    ++count_;
    return true;
  }
  ~Tally() {
    if (count_ == 0) return;
    const Figures mean{cpu_ms_ / count_, draw_ms_ / count_, server_ms_ / count_, count_};
    state_.counters["cpu_ms"] = mean.cpu_ms;
    state_.counters["draw_ms"] = mean.draw_ms;
    if (mean.server_ms > 0) state_.counters["server_cpu_ms"] = mean.server_ms;
    const auto perAction = [&](std::uint64_t n) { return static_cast<double>(n) / count_; };
    if (spent_.inputs + spent_.posts > 0) {  // a program behind the window, not a plain Qt list
      state_.counters["inputs"] = perAction(spent_.inputs);
      state_.counters["posts"] = perAction(spent_.posts);
      state_.counters["snapshots"] = perAction(spent_.snapshots);
      state_.counters["redraws"] = perAction(spent_.redraws);
    }
    if (paints_) {
      std::fprintf(stderr, "paints per %s (%s):\n", action_.c_str(), variant_.c_str());
      for (const auto& [name, t] : paints_by_class_)
        std::fprintf(stderr, "  %-28s %6.2f events %10.0f pixels\n", name.c_str(),
                     perAction(static_cast<std::uint64_t>(t.events)),
                     perAction(static_cast<std::uint64_t>(t.pixels)));
    }
    into_.record(action_, static_cast<int>(state_.range(0)), variant_, mean);
  }
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;

 private:
  benchmark::State& state_;
  Comparison& into_;
  std::string action_, variant_;
  double cpu_ms_ = 0, draw_ms_ = 0, server_ms_ = 0;
  uiqt::HandOvers spent_;
  int count_ = 0;
  const bool paints_ = std::getenv("BENCH_PAINTS") != nullptr;
  std::map<std::string, PaintCount::Tally> paints_by_class_;
};

// ---- A person's input -------------------------------------------------------------------------

// The window that takes a person's keys.
inline QWindow* keyWindow() {
  QWidget* w = QApplication::activeWindow();
  return w ? w->windowHandle() : nullptr;
}

// A key as a person presses it, to the window that has the keyboard.
inline std::function<void()> press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  return [key, mods] {
    if (QWindow* w = keyWindow()) QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
  };
}

// A character typed, to the window that has the keyboard.
inline std::function<void()> typed(char c) {
  return [c] {
    if (QWindow* w = keyWindow()) QTest::keyClick(w, c);
  };
}

// A click in the middle of a widget.
inline std::function<void()> clickOn(QWidget* w, QPoint at) {
  return [w, at] { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at); };
}

// The letters in the order typed to locate: each 11 letters on from the last, round the alphabet,
// so that no two in a row are the same or neighbours.
inline std::string locateLetters() {
  std::string out;
  for (int turn = 0; turn < 26; ++turn) out += static_cast<char>('a' + (turn * 11) % 26);
  return out;
}

// ---- A program's list -------------------------------------------------------------------------

// One of a program's lists, as the benchmarks drive it. Tab captions as shown, '&' ignored.
struct ListSpec {
  std::string menu, entry;  // the frame's menu and its entry that open the list
  std::string title;        // the list window's title
  int list = 0;             // its list control
  int sheet = 0;            // the sheet whose tabs choose the order
  int close = 0;            // the button that closes it
  std::string first_tab, second_tab;  // ReSort alternates: second, first, ...
  std::string locate_tab;             // the order in which keys are typed to locate
  std::string locate_keys;            // typed in turn
};

// Opens the list from the frame's menu (settled) and records what an open list holds: list_rows,
// the rows it shows, and rss_open_kb, what the process's resident memory grew by.
inline bool openList(benchmark::State& state, ProgramEnv& e, const ListSpec& l) {
  const long before = rssKb();
  if (!e.p().chooseMenu({l.menu, l.entry}) || !e.p().waitWindow(l.title)) {
    state.SkipWithError("the list did not open");
    return false;
  }
  state.counters["list_rows"] = static_cast<double>(e.p().shownRows(l.title, l.list).size());
  state.counters["rss_open_kb"] = static_cast<double>(rssKb() - before);
  return true;
}

inline bool closeList(ProgramEnv& e, const ListSpec& l) {
  return e.p().click(l.title, l.close) && e.p().waitWindowGone(l.title);
}

// Records the memory with the list open, then closes it.
inline void closeAfter(benchmark::State& state, ProgramEnv& e, const ListSpec& l) {
  state.counters["rss_kb"] = static_cast<double>(rssKb());
  if (!closeList(e, l)) state.SkipWithError("the list did not close");
}

// A list action benchmark: the state, the program, the list, where its means go and under which
// variant.
using ListAction = void (*)(benchmark::State&, ProgramEnv&, const ListSpec&, Comparison&,
                            const std::string&);

//   Open: the click on the menu's entry (the menu opened beforehand, untimed) until the list is
//   drawn at its first page; closed again, untimed.
inline void listOpen(benchmark::State& state, ProgramEnv& e, const ListSpec& l, Comparison& c,
                     const std::string& variant) {
  Tally tally(state, c, "Open", variant);
  ScreenMeter meter = e.meter();
  uiqt::WindowHost* frame = e.p().window(e.frame());
  QMenuBar* bar = frame ? frame->menuBar() : nullptr;
  QAction* menu_action = nullptr;
  for (QAction* a : bar ? bar->actions() : QList<QAction*>())
    if (a->text().toStdString() == l.menu) menu_action = a;
  QMenu* menu = menu_action ? menu_action->menu() : nullptr;
  QAction* entry = nullptr;
  for (QAction* a : menu ? menu->actions() : QList<QAction*>())
    if (a->text().toStdString() == l.entry) entry = a;
  if (!entry) {
    state.SkipWithError("no such menu entry");
    return;
  }
  const long rss_before = rssKb();
  long rss_open = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(menu_action).center());
    if (!uiqt::test::waitUntil([&] { return menu->isVisible(); })) {
      state.SkipWithError("the menu did not open");
      return;
    }
    state.ResumeTiming();
    if (!tally.measure(meter, clickOn(menu, menu->actionGeometry(entry).center()))) return;
    state.PauseTiming();
    rss_open = std::max(rss_open, rssKb() - rss_before);
    if (!e.p().waitWindow(l.title) || !closeList(e, l)) {
      state.SkipWithError("the list did not open and close");
      return;
    }
    state.ResumeTiming();
  }
  state.counters["rss_open_kb"] = static_cast<double>(rss_open);
}

// Page Down in a list that has the keys, Home (untimed) when the last page is near; `rows`, the
// list's records, `page`, the rows it shows.
inline void pageDowns(benchmark::State& state, ScreenMeter& meter, Tally& tally, int rows,
                      int page, const std::function<void()>& home) {
  const int pages = rows / std::max(1, page) - 1;
  int done = 0;
  for (auto _ : state) {
    if (!tally.measure(meter, press(Qt::Key_PageDown))) break;
    if (++done >= pages) {
      home();
      done = 0;
    }
  }
}

// End and Home alternately in a list that has the keys.
inline void endsAndHomes(benchmark::State& state, ScreenMeter& meter, Tally& tally) {
  bool last = true;
  for (auto _ : state) {
    if (!tally.measure(meter, press(last ? Qt::Key_End : Qt::Key_Home))) break;
    last = !last;
  }
}

//   PageDown: the Page Down key in the list (back to the top, untimed, at the end).
inline void listPageDown(benchmark::State& state, ProgramEnv& e, const ListSpec& l,
                         Comparison& c, const std::string& variant) {
  if (!openList(state, e, l)) return;
  {
    Tally tally(state, c, "PageDown", variant);
    ScreenMeter meter = e.meter();
    pageDowns(state, meter, tally, static_cast<int>(state.range(0)),
              static_cast<int>(state.counters["list_rows"]),
              [&] { (void)e.p().key(Qt::Key_Home); });
  }
  closeAfter(state, e, l);
}

//   LastOrFirstRow: End and Home alternately.
inline void listLastOrFirstRow(benchmark::State& state, ProgramEnv& e, const ListSpec& l,
                               Comparison& c, const std::string& variant) {
  if (!openList(state, e, l)) return;
  {
    Tally tally(state, c, "LastOrFirstRow", variant);
    ScreenMeter meter = e.meter();
    endsAndHomes(state, meter, tally);
  }
  closeAfter(state, e, l);
}

//   ReSort: a click on the second order's tab and on the first's, alternately.
inline void listReSort(benchmark::State& state, ProgramEnv& e, const ListSpec& l, Comparison& c,
                       const std::string& variant) {
  if (!openList(state, e, l)) return;
  {
    Tally tally(state, c, "ReSort", variant);
    ScreenMeter meter = e.meter();
    auto* tabs = qobject_cast<QTabWidget*>(e.p().widget(l.title, l.sheet));
    const auto tabAt = [&](const std::string& caption) {
      for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->tabText(i).remove(QLatin1Char('&')).toStdString() == caption) return i;
      return -1;
    };
    const int second = tabAt(l.second_tab), first = tabAt(l.first_tab);
    if (second < 0 || first < 0) {
      state.SkipWithError("the tabs are not there");
    } else {
      QTabBar* bar = tabs->tabBar();
      bool to_second = true;
      for (auto _ : state) {
        if (!tally.measure(meter, 
                clickOn(bar, bar->tabRect(to_second ? second : first).center())))
          break;
        to_second = !to_second;
      }
    }
  }
  closeAfter(state, e, l);
}

//   Locate: a key typed in the list in the locating order, each a different one from the last.
inline void listLocate(benchmark::State& state, ProgramEnv& e, const ListSpec& l, Comparison& c,
                       const std::string& variant) {
  if (!openList(state, e, l)) return;
  if (!e.p().chooseTab(l.title, l.sheet, l.locate_tab) || !e.p().click(l.title, l.list)) {
    state.SkipWithError("the locating order could not be chosen");
    return;
  }
  {
    Tally tally(state, c, "LocateByKey", variant);
    ScreenMeter meter = e.meter();
    std::size_t turn = 0;
    for (auto _ : state)
      if (!tally.measure(meter, typed(l.locate_keys[turn++ % l.locate_keys.size()]))) break;
  }
  closeAfter(state, e, l);
}

// The list actions by name, in the order they are registered.
inline const std::vector<std::pair<std::string, ListAction>>& listActions() {
  static const std::vector<std::pair<std::string, ListAction>> actions = {
      {"Open", listOpen},
      {"PageDown", listPageDown},
      {"LastOrFirstRow", listLastOrFirstRow},
      {"ReSort", listReSort},
      {"LocateByKey", listLocate},
  };
  return actions;
}

// Registers a benchmark named `name` at each size, in milliseconds of manual time.
inline benchmark::internal::Benchmark* registerSized(const std::string& name,
                                                     const std::vector<int>& sizes,
                                                     std::function<void(benchmark::State&)> fn) {
  auto* b = benchmark::RegisterBenchmark(name.c_str(), std::move(fn));
  for (int size : sizes) b->Arg(size);
  return b->Unit(benchmark::kMillisecond)->UseManualTime();
}

// A benchmark's name: BM_<what> on the table files, BM_Server<what> on the server.
inline std::string benchName(Store s, const std::string& what) {
  return std::string("BM_") + (s == Store::Server ? "Server" : "") + what;
}

// The program for a benchmark's size (state.range(0)) on a data set; null, with the benchmark
// skipped, when it could not be set up.
using EnvGetter = std::function<ProgramEnv*(benchmark::State&, Store)>;

// Registers every list action at each size, on each data set in turn (the table files first):
// benchName(store, name + action), the means into `into` under the data set's name.
inline void registerListActions(const std::string& name, const std::vector<int>& sizes,
                                const ListSpec& list, Comparison& into, const EnvGetter& get) {
  for (Store s : stores())
    for (const auto& [action, fn] : listActions())
      registerSized(benchName(s, name + action), sizes,
                    [s, fn = fn, get, &list, &into](benchmark::State& state) {
                      if (ProgramEnv* e = get(state, s)) fn(state, *e, list, into, storeName(s));
                    });
}

// The main of a benchmark program under the Qt front end: the offscreen application, a Context
// for the run, Google Benchmark's run of what registerAll(ctx) registered, then after(ctx) (the
// comparison printed). The context (its program) ends before the application.
template <class Context>
int runQtBenchmarks(int argc, char** argv, void (*registerAll)(Context&),
                    void (*after)(const Context&)) {
  uiqt::test::app();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    Context ctx;
    registerAll(ctx);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    after(ctx);
  }
  uiqt::test::appSlot().reset();
  return 0;
}

}  // namespace bench
