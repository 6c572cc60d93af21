// Brassol's product list "Mantenimiento Poducto" through the Qt front end on the offscreen
// platform, as a person drives it, over PRODUCTOS tables of 1,000 to 1,000,000 products, and
// beside it, in the same run, the list a Qt developer would write for the same job
// (QSqlTableModel + QTableView over an SQLite table of as many products, qt_sql_list.h) doing
// the same actions. The real program runs (its start-up, frame and threads); the list is opened
// from "&Tablas", "Productos", on a thread of its own, and driven with real Qt key and mouse
// events.
//
// Each action is measured by bench::ScreenMeter (screen_meter.h): from the input to the window
// drawn again, with no polling of the benchmark in the figures.
//
//   Open            open the list: the click on the menu entry "Productos" (the menu opened
//                   beforehand, untimed) until the list is drawn at its first page; closed again,
//                   untimed. The Qt list: model and view made, rows selected, view shown.
//   PageDown        the Page Down key in the list (back to the top, untimed, at the end)
//   LastOrFirstRow  End and Home alternately (the Qt list: every row fetched and Ctrl+End, from
//                   the list opened afresh, and Ctrl+Home)
//   ReSort          the tabs "Descripcion " and "IdProducto" alternately (the Qt list: a click on
//                   the description's and the number's column headers)
//   LocateByLetter  a letter typed in the list in description order, a different one each time
//                   (the Qt list: every row fetched, then its keyboard search, from the list
//                   opened afresh)
//   FollowOtherDesk another station (a connection of its own, as another desk has) changes the
//                   first product; the time until the open list shows it (the list looks for
//                   other desks' changes every half second, so about a quarter second on average)
//   IdleThreeLists  three lists open and left alone for a minute: cpu_ms_per_minute is the CPU
//                   time the whole process took meanwhile, the driver's own waiting included;
//                   with the lists following other desks (they look for changes, find none) and,
//                   for comparison, with following turned off in Brassol.INI
//
// "Time" is the time from the input to the window drawn again (manual time). Counters: cpu_ms,
// the process's CPU time per action (every thread: the program's, Qt's, the store's; for
// FollowOtherDesk the other station's write too); list_rows, the rows the open list holds (one
// page, whatever the table's size); rss_open_kb, what the process's resident memory grew by
// while the list opened; rss_kb, the process's resident memory with the list open. After the
// run, a table sets each action's figures beside the Qt list's, with their ratio.
//
// The tables are made once per size in /tmp/brassol-products-<n> and /tmp/qt-sql-products-<n>.db
// (a million products take a while) and kept for later runs. With TPS_STORE naming a server data
// set (a libpq connection string with schema=), Brassol's tables are that data set's instead of
// table files. Run: brassol_products_bench [--benchmark_filter=...].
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
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_support.h"
#include "bench/paint_count.h"
#include "bench/perf_window.h"
#include "bench/qt_sql_list.h"
#include "bench/screen_meter.h"
#include "brassol/app/startup.h"
#include "brassol/tables/productos.h"
#include "brassol/windows/browse_productos.h"
#include "framework/ini_class.h"
#include "runtime/ini_file.h"
#include "store/file.h"
#include "store/transaction.h"
#include "ui/qt/hand_over_count.h"
#include "ui/qt/qt_program_driver.h"
#include "ui/qt/qt_test_support.h"
#include "ui/qt/window_host.h"

namespace {

namespace bp = brassol::browse_productos;

const std::string kFrame = "Crear Quillet desde el dicionario a partit de cero";
const std::string kList = "Mantenimiento Poducto";
const std::string kDescriptionTab = "Descripcion ";
const std::string kNumberTab = "IdProducto";
constexpr int kBatch = 50000;  // products added per transaction while a table is made
constexpr int kLetters = 26;
constexpr int kLetterStride = 11;  // the next letter typed: 11 letters on, round the alphabet

// Products 1..n in `dir`: descriptions begin with every letter in turn, so each letter has its
// rows spread over the table. A table already there with n products is kept.
bool makeTable(const std::string& dir, int n) {
  std::filesystem::create_directories(dir);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  brassol::PRODUCTOS r{};
  bool ok = false;
  {
    store::File f(brassol::PRODUCTOS_Def(), &r);
    if (f.open().ok()) {
      ok = f.records() == n;
      for (int i = static_cast<int>(std::max<long long>(f.records(), 0)) + 1; !ok && i <= n;) {
        std::unique_ptr<store::Transaction> t;
        if (!store::Transaction::begin({&f}, std::chrono::seconds(30), t).ok()) break;
        const int end = std::min(n, i + kBatch - 1);
        for (; i <= end; ++i) {
          r = brassol::PRODUCTOS{};
          r.IDPRODUCTO = i;
          char text[51];
          std::snprintf(text, sizeof text, "%croducto numero %07d", 'A' + (i * 7) % 26, i);
          std::memset(r.ENAVASES, ' ', sizeof r.ENAVASES);
          std::memcpy(r.ENAVASES, "Caja", 4);
          std::memset(r.DESCRPCION, ' ', sizeof r.DESCRPCION);
          std::memcpy(r.DESCRPCION, text, std::strlen(text));
          std::memset(r.MARCA, ' ', sizeof r.MARCA);
          std::memcpy(r.MARCA, "Marca", 5);
          (void)r.PECIO_UNITARIOS.assign(rt::Decimal::fromUnscaled(i % 100000, 2));
          (void)r.EXISTENCIA.assign(rt::Decimal::fromInt(i % 1000));
          r.REODEN = i % 50;
          if (!f.add().ok()) break;
        }
        if (i <= end || !t->commit().ok()) break;
        ok = i > n;
      }
      f.close();
    }
  }
  std::filesystem::current_path(before);
  return ok;
}

// The program over a table of n products, one at a time in the process.
class Env {
 public:
  explicit Env(int n) : n_(n), dir_("/tmp/brassol-products-" + std::to_string(n)) {
    if (!makeTable(dir_, n)) return;
    p_ = std::make_unique<uiqt::test::QtProgram>(brassol::BrassolProgram(),
                                                 uiqt::test::QtProgram::Options{dir_});
    ok_ = p_->started() && p_->waitWindow(kFrame);
  }
  bool ok() const { return ok_; }
  int n() const { return n_; }
  uiqt::test::QtProgram& p() { return *p_; }

  bool open() { return p_->chooseMenu({"&Tablas", "Productos"}) && p_->waitWindow(kList); }
  bool close() { return p_->click(kList, bp::CLOSE) && p_->waitWindowGone(kList); }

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
  bench::ScreenMeter meter() const {
    return bench::ScreenMeter(bench::ScreenMeter::programIdle(), [this] { return drawn(); });
  }

 private:
  int n_;
  std::string dir_;
  std::unique_ptr<uiqt::test::QtProgram> p_;
  bool ok_ = false;
};

// The Qt developer's list over a table of n products.
class PeerEnv {
 public:
  explicit PeerEnv(int n) : n_(n), list_("/tmp/qt-sql-products-" + std::to_string(n) + ".db") {
    ok_ = list_.make(n);
  }
  bool ok() const { return ok_; }
  int n() const { return n_; }
  bench::QtSqlList& list() { return list_; }

 private:
  int n_;
  bench::QtSqlList list_;
  bool ok_ = false;
};

// One action's mean figures, Brassol's and the Qt list's, for the table printed at the end.
struct Figures {
  double cpu_ms = 0, draw_ms = 0;
};
struct Row {
  std::optional<Figures> brassol, qt;
};
using Comparison = std::map<std::pair<std::string, int>, Row>;

// Everything the benchmarks share: the environments (one program or Qt list at a time) and the
// figures gathered for the comparison.
struct Context {
  std::unique_ptr<Env> env;
  std::unique_ptr<PeerEnv> peer;
  Comparison comparison;
  std::vector<std::string> actions;  // in the order first measured
};

// Sums the costs of a benchmark's actions and reports them: manual time, cpu_ms, draw_ms, the
// hand-overs between the GUI thread and the program's threads per action (Brassol's list; the Qt
// list has no such threads), and the means into the comparison.
class Tally {
 public:
  Tally(benchmark::State& state, Context& ctx, std::string action, bool qt)
      : state_(state), ctx_(ctx), action_(std::move(action)), qt_(qt) {}
  // Measures one action with `meter`; false, with the benchmark stopped, when it did not settle.
  bool measure(bench::ScreenMeter& meter, const std::function<void()>& input) {
    const uiqt::HandOvers before = uiqt::handOvers();
    bench::PerfWindow::instance().enable();
    std::optional<bench::ScreenCost> cost;
    if (paints_) {
      bench::PaintCount painted;
      cost = meter.measure(input);
      for (const auto& [name, t] : painted.byClass()) {
        paints_by_class_[name].events += t.events;
        paints_by_class_[name].pixels += t.pixels;
      }
    } else {
      cost = meter.measure(input);
    }
    bench::PerfWindow::instance().disable();
    const uiqt::HandOvers spent = uiqt::handOvers() - before;
    if (!cost) {
      state_.SkipWithError("the window was not drawn again in time");
      return false;
    }
    state_.SetIterationTime(cost->draw_ms / 1e3);
    cpu_ms_ += cost->cpu_ms;
    draw_ms_ += cost->draw_ms;
    inputs_ += spent.inputs;
    posts_ += spent.posts;
    snapshots_ += spent.snapshots;
    redraws_ += spent.redraws;
    ++count_;
    return true;
  }
  ~Tally() {
    if (count_ == 0) return;
    const Figures mean{cpu_ms_ / count_, draw_ms_ / count_};
    state_.counters["cpu_ms"] = mean.cpu_ms;
    state_.counters["draw_ms"] = mean.draw_ms;
    if (paints_) {
      // Paints per action by widget class, for finding what an action redraws.
      std::fprintf(stderr, "paints per %s%s:\n", qt_ ? "Qt " : "", action_.c_str());
      for (const auto& [name, t] : paints_by_class_)
        std::fprintf(stderr, "  %-28s %6.2f events %10.0f pixels\n", name.c_str(),
                     static_cast<double>(t.events) / count_,
                     static_cast<double>(t.pixels) / count_);
    }
    if (!qt_) {
      const auto perAction = [&](std::uint64_t n) { return static_cast<double>(n) / count_; };
      state_.counters["inputs"] = perAction(inputs_);
      state_.counters["posts"] = perAction(posts_);
      state_.counters["snapshots"] = perAction(snapshots_);
      state_.counters["redraws"] = perAction(redraws_);
    }
    Row& row = ctx_.comparison[{action_, static_cast<int>(state_.range(0))}];
    (qt_ ? row.qt : row.brassol) = mean;
    if (std::find(ctx_.actions.begin(), ctx_.actions.end(), action_) == ctx_.actions.end())
      ctx_.actions.push_back(action_);
  }
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;

 private:
  benchmark::State& state_;
  Context& ctx_;
  std::string action_;
  bool qt_;
  double cpu_ms_ = 0, draw_ms_ = 0;
  std::uint64_t inputs_ = 0, posts_ = 0, snapshots_ = 0, redraws_ = 0;
  int count_ = 0;
  // With BENCH_PAINTS=1 in the environment: the paints of each action are counted and printed.
  const bool paints_ = std::getenv("BENCH_PAINTS") != nullptr;
  std::map<std::string, bench::PaintCount::Tally> paints_by_class_;
};

Env* env(benchmark::State& state, Context& ctx) {
  ctx.peer.reset();
  return bench::envFor(state, ctx.env);
}

PeerEnv* peer(benchmark::State& state, Context& ctx) {
  ctx.env.reset();
  return bench::envFor(state, ctx.peer);
}

// Opens the list for a benchmark and records what an open list holds.
bool openFor(benchmark::State& state, Env& e) {
  const long before = bench::rssKb();
  if (!e.open()) {
    state.SkipWithError("the list did not open");
    return false;
  }
  state.counters["list_rows"] = static_cast<double>(e.p().shownRows(kList, bp::BROWSE_1).size());
  state.counters["rss_open_kb"] = static_cast<double>(bench::rssKb() - before);
  return true;
}

void closeAfter(benchmark::State& state, Env& e) {
  state.counters["rss_kb"] = static_cast<double>(bench::rssKb());
  if (!e.close()) state.SkipWithError("the list did not close");
}

// The window that takes a person's keys.
QWindow* keyWindow() {
  QWidget* w = QApplication::activeWindow();
  return w ? w->windowHandle() : nullptr;
}

// A key as a person presses it, to the window that has the keyboard.
std::function<void()> press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  return [key, mods] {
    if (QWindow* w = keyWindow()) QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
  };
}

// The next letter typed to locate: each a different one from the last.
char nextLetter(int& turn) { return static_cast<char>('a' + (turn++ * kLetterStride) % kLetters); }

// ---- Brassol's list -------------------------------------------------------------------------

void BM_Open(benchmark::State& state, Context& ctx) {
  Env* e = env(state, ctx);
  if (!e) return;
  Tally tally(state, ctx, "Open", false);
  bench::ScreenMeter meter = e->meter();
  uiqt::WindowHost* frame = e->p().window(kFrame);
  QMenuBar* bar = frame ? frame->menuBar() : nullptr;
  QAction* tables = nullptr;
  for (QAction* a : bar ? bar->actions() : QList<QAction*>())
    if (a->text() == QStringLiteral("&Tablas")) tables = a;
  if (!tables || !tables->menu()) {
    state.SkipWithError("no menu \"&Tablas\"");
    return;
  }
  QMenu* menu = tables->menu();
  QAction* entry = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("Productos")) entry = a;
  const long rss_before = bench::rssKb();
  long rss_open = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(tables).center());
    if (!entry || !uiqt::test::waitUntil([&] { return menu->isVisible(); })) {
      state.SkipWithError("the menu did not open");
      return;
    }
    state.ResumeTiming();
    if (!tally.measure(meter, [&] {
          QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                            menu->actionGeometry(entry).center());
        }))
      return;
    state.PauseTiming();
    rss_open = std::max(rss_open, bench::rssKb() - rss_before);
    if (!e->p().waitWindow(kList) || !e->close()) {
      state.SkipWithError("the list did not open and close");
      return;
    }
    state.ResumeTiming();
  }
  state.counters["rss_open_kb"] = static_cast<double>(rss_open);
}

void BM_PageDown(benchmark::State& state, Context& ctx) {
  Env* e = env(state, ctx);
  if (!e || !openFor(state, *e)) return;
  {
    Tally tally(state, ctx, "PageDown", false);
    bench::ScreenMeter meter = e->meter();
    const int pages = e->n() / std::max(1, static_cast<int>(state.counters["list_rows"])) - 1;
    int done = 0;
    for (auto _ : state) {
      if (!tally.measure(meter, press(Qt::Key_PageDown))) break;
      if (++done >= pages) {
        (void)e->p().key(Qt::Key_Home);
        done = 0;
      }
    }
  }
  closeAfter(state, *e);
}

void BM_LastOrFirstRow(benchmark::State& state, Context& ctx) {
  Env* e = env(state, ctx);
  if (!e || !openFor(state, *e)) return;
  {
    Tally tally(state, ctx, "LastOrFirstRow", false);
    bench::ScreenMeter meter = e->meter();
    bool last = true;
    for (auto _ : state) {
      if (!tally.measure(meter, press(last ? Qt::Key_End : Qt::Key_Home))) break;
      last = !last;
    }
  }
  closeAfter(state, *e);
}

void BM_ReSort(benchmark::State& state, Context& ctx) {
  Env* e = env(state, ctx);
  if (!e || !openFor(state, *e)) return;
  {
    Tally tally(state, ctx, "ReSort", false);
    bench::ScreenMeter meter = e->meter();
    auto* tabs = qobject_cast<QTabWidget*>(e->p().widget(kList, bp::CURRENTTAB));
    const auto tabAt = [&](const std::string& caption) {
      for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->tabText(i).remove(QLatin1Char('&')).toStdString() == caption) return i;
      return -1;
    };
    const int by_description = tabAt(kDescriptionTab), by_number = tabAt(kNumberTab);
    if (by_description < 0 || by_number < 0) {
      state.SkipWithError("the tabs are not there");
    } else {
      QTabBar* bar = tabs->tabBar();
      bool description = true;
      for (auto _ : state) {
        const QPoint at = bar->tabRect(description ? by_description : by_number).center();
        if (!tally.measure(meter,
                           [&] { QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at); }))
          break;
        description = !description;
      }
    }
  }
  closeAfter(state, *e);
}

void BM_LocateByLetter(benchmark::State& state, Context& ctx) {
  Env* e = env(state, ctx);
  if (!e || !openFor(state, *e)) return;
  if (!e->p().chooseTab(kList, bp::CURRENTTAB, kDescriptionTab) ||
      !e->p().click(kList, bp::BROWSE_1)) {
    state.SkipWithError("the description tab could not be chosen");
    return;
  }
  {
    Tally tally(state, ctx, "LocateByLetter", false);
    bench::ScreenMeter meter = e->meter();
    int turn = 0;
    for (auto _ : state) {
      const char c = nextLetter(turn);
      if (!tally.measure(meter, [c] {
            if (QWindow* w = keyWindow()) QTest::keyClick(w, c);
          }))
        break;
    }
  }
  closeAfter(state, *e);
}

// ---- The Qt developer's list ----------------------------------------------------------------

void BM_QtOpen(benchmark::State& state, Context& ctx) {
  PeerEnv* e = peer(state, ctx);
  if (!e) return;
  Tally tally(state, ctx, "Open", true);
  bench::ScreenMeter meter;
  const long rss_before = bench::rssKb();
  long rss_open = 0;
  for (auto _ : state) {
    bool opened = false;
    if (!tally.measure(meter, [&] { opened = e->list().open(); })) return;
    if (!opened) {
      state.SkipWithError("the Qt list did not open");
      return;
    }
    rss_open = std::max(rss_open, bench::rssKb() - rss_before);
    e->list().close();
  }
  state.counters["rss_open_kb"] = static_cast<double>(rss_open);
}

// Opens the Qt list for a benchmark, runs `body`, records the memory and closes the list.
template <class Body>
void withQtList(benchmark::State& state, PeerEnv& e, Body body) {
  const long before = bench::rssKb();
  if (!e.list().open()) {
    state.SkipWithError("the Qt list did not open");
    return;
  }
  (void)QTest::qWaitForWindowActive(e.list().view());
  state.counters["list_rows"] = e.list().visibleRows();
  body();
  state.counters["rss_open_kb"] = static_cast<double>(bench::rssKb() - before);
  state.counters["rss_kb"] = static_cast<double>(bench::rssKb());
  e.list().close();
}

void BM_QtPageDown(benchmark::State& state, Context& ctx) {
  PeerEnv* e = peer(state, ctx);
  if (!e) return;
  withQtList(state, *e, [&] {
    Tally tally(state, ctx, "PageDown", true);
    bench::ScreenMeter meter;
    const int pages = e->n() / std::max(1, e->list().visibleRows()) - 1;
    int done = 0;
    for (auto _ : state) {
      if (!tally.measure(meter, press(Qt::Key_PageDown))) break;
      if (++done >= pages) {
        press(Qt::Key_Home, Qt::ControlModifier)();
        done = 0;
      }
    }
  });
}

// The view knows only the rows fetched so far (the SQLite driver does not tell a query's size):
// for the last row, or a letter's first row, the list fetches every row first, as a Qt developer
// makes it do (Ctrl+End alone goes to the last row fetched). So that each figure is one person's
// first such key, every action starts from the list opened afresh (untimed).
void fetchAll(QTableView* view) {
  while (view->model()->canFetchMore({})) view->model()->fetchMore({});
}

void BM_QtLastOrFirstRow(benchmark::State& state, Context& ctx) {
  PeerEnv* e = peer(state, ctx);
  if (!e) return;
  withQtList(state, *e, [&] {
    Tally tally(state, ctx, "LastOrFirstRow", true);
    bench::ScreenMeter meter;
    bool last = true;
    for (auto _ : state) {
      if (last && !e->list().open()) {
        state.SkipWithError("the Qt list did not open again");
        break;
      }
      const auto input = [&] {
        if (last) fetchAll(e->list().view());
        press(last ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier)();
      };
      if (!tally.measure(meter, input)) break;
      last = !last;
    }
  });
}

void BM_QtReSort(benchmark::State& state, Context& ctx) {
  PeerEnv* e = peer(state, ctx);
  if (!e) return;
  withQtList(state, *e, [&] {
    Tally tally(state, ctx, "ReSort", true);
    bench::ScreenMeter meter;
    QWidget* header = e->list().view()->horizontalHeader()->viewport();
    bool description = true;
    for (auto _ : state) {
      const QPoint at = e->list().headerCentre(description ? bench::QtSqlList::kColumnDescription
                                                           : bench::QtSqlList::kColumnId);
      if (!tally.measure(meter,
                         [&] { QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, at); }))
        break;
      description = !description;
    }
  });
}

void BM_QtLocateByLetter(benchmark::State& state, Context& ctx) {
  PeerEnv* e = peer(state, ctx);
  if (!e) return;
  withQtList(state, *e, [&] {
    Tally tally(state, ctx, "LocateByLetter", true);
    bench::ScreenMeter meter;
    int turn = 0;
    for (auto _ : state) {
      if (!e->list().open()) {
        state.SkipWithError("the Qt list did not open again");
        break;
      }
      QTableView* view = e->list().view();
      view->sortByColumn(bench::QtSqlList::kColumnDescription, Qt::AscendingOrder);
      view->setCurrentIndex(view->model()->index(0, bench::QtSqlList::kColumnDescription));
      const char c = nextLetter(turn);
      if (!tally.measure(meter, [&] {
            fetchAll(view);
            if (QWindow* w = keyWindow()) QTest::keyClick(w, c);
          }))
        break;
    }
  });
}

// ---- Other desks and idle lists -------------------------------------------------------------

void BM_FollowOtherDesk(benchmark::State& state, Context& ctx) {
  Env* e = env(state, ctx);
  if (!e || !openFor(state, *e)) return;
  const auto firstDescription = [&] {
    const auto rows = e->p().shownRows(kList, bp::BROWSE_1);
    return rows.empty() ? std::string() : rows.front().at(2);
  };
  int turn = 0;
  const double cpu_before = bench::processCpuMs();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::string text = "Cambiado por otra mesa " + std::to_string(++turn);
    std::thread other([&] {
      brassol::PRODUCTOS r{};
      store::File f(brassol::PRODUCTOS_Def(), &r);
      if (!f.open().ok()) return;
      r.IDPRODUCTO = 1;
      if (!f.fetch(0).ok()) return;
      std::memset(r.DESCRPCION, ' ', sizeof r.DESCRPCION);
      std::memcpy(r.DESCRPCION, text.data(), text.size());
      (void)f.put();
    });
    other.join();
    if (!e->p().waitFor([&] { return firstDescription() == text; }, "the other desk's change")) {
      state.SkipWithError("the list did not show the other desk's change");
      break;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["cpu_ms"] = (bench::processCpuMs() - cpu_before) / std::max<double>(1, turn);
  closeAfter(state, *e);
}

void BM_IdleThreeLists(benchmark::State& state, Context& ctx) {
  // The second argument: whether the lists follow other desks (Brassol.INI's [Lists]), the
  // program started anew with it.
  const bool following = state.range(1) != 0;
  ctx.env.reset();
  const std::string dir = "/tmp/brassol-products-" + std::to_string(state.range(0));
  std::filesystem::create_directories(dir);
  if (!rt::IniFile(dir + "/Brassol.INI")
           .set(fw::INIClass::kListsSection, fw::INIClass::kFollowOtherDesksEntry,
                following ? "Yes" : "No")) {
    state.SkipWithError("Brassol.INI could not be written");
    return;
  }
  Env* e = env(state, ctx);
  if (!e) return;
  for (int i = 0; i < 3; ++i)
    if (!e->open()) {
      state.SkipWithError("a list did not open");
      return;
    }
  for (auto _ : state) {
    const double before = bench::processCpuMs();
    // Left alone: Qt's events are handled as they come, nothing is asked of the program.
    (void)e->p().waitFor([] { return false; }, "a minute going by", std::chrono::minutes(1));
    state.counters["cpu_ms_per_minute"] = bench::processCpuMs() - before;
    state.SetIterationTime(60);
  }
  for (int i = 0; i < 3; ++i) (void)e->close();
  ctx.env.reset();
  (void)rt::IniFile(dir + "/Brassol.INI")
      .set(fw::INIClass::kListsSection, fw::INIClass::kFollowOtherDesksEntry, "Yes");
}

// ---- The comparison -------------------------------------------------------------------------

void printComparison(const Context& ctx) {
  if (ctx.comparison.empty()) return;
  std::printf(
      "\nPer action, mean over the iterations: CPU of the process and time to the window drawn "
      "again, in ms.\nratio = the Qt list's figure / Brassol's (above 1: Brassol spends "
      "less).\n\n");
  std::printf("%-15s %9s | %9s %9s | %9s %9s | %8s %8s\n", "action", "rows", "cpu", "drawn",
              "qt cpu", "qt drawn", "cpu x", "drawn x");
  for (const std::string& action : ctx.actions) {
    for (const auto& [key, row] : ctx.comparison) {
      if (key.first != action) continue;
      const auto cell = [](const std::optional<Figures>& f, double Figures::*m) {
        char out[16];
        if (f)
          std::snprintf(out, sizeof out, "%9.2f", (*f).*m);
        else
          std::snprintf(out, sizeof out, "%9s", "-");
        return std::string(out);
      };
      const auto ratio = [&](double Figures::*m) {
        char out[16];
        if (row.brassol && row.qt && (*row.brassol).*m > 0)
          std::snprintf(out, sizeof out, "%8.1f", (*row.qt).*m / (*row.brassol).*m);
        else
          std::snprintf(out, sizeof out, "%8s", "-");
        return std::string(out);
      };
      std::printf("%-15s %9d | %s %s | %s %s | %s %s\n", action.c_str(), key.second,
                  cell(row.brassol, &Figures::cpu_ms).c_str(),
                  cell(row.brassol, &Figures::draw_ms).c_str(),
                  cell(row.qt, &Figures::cpu_ms).c_str(), cell(row.qt, &Figures::draw_ms).c_str(),
                  ratio(&Figures::cpu_ms).c_str(), ratio(&Figures::draw_ms).c_str());
    }
  }
}

using BenchFn = void (*)(benchmark::State&, Context&);

void registerAll(Context& ctx) {
  const std::vector<int> sizes = {1000, 10000, 100000, 1000000};
  // Brassol's action, then the Qt list's same action, at each size in turn.
  const std::vector<std::tuple<const char*, BenchFn, const char*, BenchFn>> pairs = {
      {"BM_Open", BM_Open, "BM_QtOpen", BM_QtOpen},
      {"BM_PageDown", BM_PageDown, "BM_QtPageDown", BM_QtPageDown},
      {"BM_LastOrFirstRow", BM_LastOrFirstRow, "BM_QtLastOrFirstRow", BM_QtLastOrFirstRow},
      {"BM_ReSort", BM_ReSort, "BM_QtReSort", BM_QtReSort},
      {"BM_LocateByLetter", BM_LocateByLetter, "BM_QtLocateByLetter", BM_QtLocateByLetter},
  };
  for (const auto& [name, fn, qt_name, qt_fn] : pairs) {
    for (const char* n : {name, qt_name}) {
      const BenchFn f = n == name ? fn : qt_fn;
      auto* b = benchmark::RegisterBenchmark(n, [f, &ctx](benchmark::State& s) { f(s, ctx); });
      for (int size : sizes) b->Arg(size);
      b->Unit(benchmark::kMillisecond)->UseManualTime();
    }
  }
  auto* follow = benchmark::RegisterBenchmark(
      "BM_FollowOtherDesk", [&ctx](benchmark::State& s) { BM_FollowOtherDesk(s, ctx); });
  for (int size : sizes) follow->Arg(size);
  follow->Unit(benchmark::kMillisecond)->UseManualTime();
  benchmark::RegisterBenchmark("BM_IdleThreeLists",
                               [&ctx](benchmark::State& s) { BM_IdleThreeLists(s, ctx); })
      ->Args({1000000, 1})
      ->Args({1000000, 0})
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
}

}  // namespace

int main(int argc, char** argv) {
  uiqt::test::app();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    Context ctx;
    registerAll(ctx);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printComparison(ctx);
  }
  uiqt::test::appSlot().reset();
  return 0;
}
