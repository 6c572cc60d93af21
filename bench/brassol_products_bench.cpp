// Brassol's product list "Mantenimiento Poducto" through the Qt front end on the offscreen
// platform, as a person drives it, over PRODUCTOS tables of 1,000 to 1,000,000 products: on the
// table files, on a server data set when there is a server (TPS_BENCH_SERVER or TPS_TEST_PG, as
// scripts/with-pg-cluster.sh sets it), and beside them, in the same run, the list a Qt developer
// would write for the same job (QSqlTableModel + QTableView over an SQLite table of as many
// products, qt_sql_list.h) doing the same actions. The real program runs (its start-up, frame and
// threads); the list is opened from "&Tablas", "Productos", on a thread of its own, and driven
// with real Qt key and mouse events.
//
// Each action is measured by bench::ScreenMeter (screen_meter.h): from the input to the window
// drawn again, with no polling of the benchmark in the figures. BM_<action> runs on the table
// files, BM_Server<action> on the server, BM_Qt<action> is the Qt list.
//
//   Open            open the list: the click on the menu entry "Productos" (the menu opened
//                   beforehand, untimed) until the list is drawn at its first page; closed again,
//                   untimed. The Qt list: model and view made, rows selected, view shown.
//   PageDown        the Page Down key in the list (back to the top, untimed, at the end)
//   LastOrFirstRow  End and Home alternately (the Qt list: every row fetched and Ctrl+End, from
//                   the list opened afresh, and Ctrl+Home)
//   ReSort          the tabs "Descripcion " and "IdProducto" alternately (the Qt list: a click on
//                   the description's and the number's column headers)
//   LocateByKey     a letter typed in the list in description order, a different one each time
//                   (the Qt list: every row fetched, then its keyboard search, from the list
//                   opened afresh)
//   FollowOtherDesk another station (a connection of its own, as another desk has) changes the
//                   first product; the time until the open list shows it (the list looks for
//                   other desks' changes every half second, so about a quarter second on
//                   average)
//   IdleThreeLists  three lists open and left alone for a minute: cpu_ms_per_minute is the CPU
//                   time the whole process took meanwhile, the driver's own waiting included;
//                   with the lists following other desks (they look for changes, find none) and,
//                   for comparison, with following turned off in Brassol.INI (table files only)
//
// "Time" is the time from the input to the window drawn again (manual time). Counters: cpu_ms,
// the process's CPU time per action (every thread: the program's, Qt's, the store's; for
// FollowOtherDesk the other station's write too); list_rows, the rows the open list holds (one
// page, whatever the table's size); rss_open_kb, what the process's resident memory grew by
// while the list opened; rss_kb, the process's resident memory with the list open. After the
// run, a table sets each action's figures on the server and in the Qt list beside those on the
// table files, with their ratios.
//
// The tables are made once per size and kept for later runs (a million products take a while):
// /tmp/brassol-products-<n>, the schema bench_brassol_products_<n> on the server,
// /tmp/qt-sql-products-<n>.db. Run: brassol_products_bench [--benchmark_filter=...].
#include <QHeaderView>
#include <cstring>
#include <thread>

#include "bench/list_bench.h"
#include "bench/qt_sql_list.h"
#include "brassol/app/startup.h"
#include "brassol/tables/productos.h"
#include "brassol/windows/browse_productos.h"
#include "framework/ini_class.h"
#include "runtime/ini_file.h"

namespace {

namespace bp = brassol::browse_productos;
using bench::Store;

const std::string kFrame = "Crear Quillet desde el dicionario a partit de cero";

const bench::ListSpec kProducts = {
    .menu = "&Tablas",
    .entry = "Productos",
    .title = "Mantenimiento Poducto",
    .list = bp::BROWSE_1,
    .sheet = bp::CURRENTTAB,
    .close = bp::CLOSE,
    .first_tab = "IdProducto",
    .second_tab = "Descripcion ",
    .locate_tab = "Descripcion ",
    .locate_keys = bench::locateLetters(),
};

// Products 1..n: descriptions begin with every letter in turn, so each letter has its rows spread
// over the table.
bool makeTable(int n) {
  brassol::PRODUCTOS r{};
  store::File f(brassol::PRODUCTOS_Def(), &r);
  if (!f.open().ok()) return false;
  return bench::fillTable(f, n, [&](int i) {
    r = brassol::PRODUCTOS{};
    r.IDPRODUCTO = i;
    char text[51];
    std::snprintf(text, sizeof text, "%croducto numero %07d", 'A' + (i * 7) % 26, i);
    bench::setText(r.ENAVASES, "Caja");
    bench::setText(r.DESCRPCION, text);
    bench::setText(r.MARCA, "Marca");
    (void)r.PECIO_UNITARIOS.assign(rt::Decimal::fromUnscaled(i % 100000, 2));
    (void)r.EXISTENCIA.assign(rt::Decimal::fromInt(i % 1000));
    r.REODEN = i % 50;
  });
}

std::string directory(int n, Store s) {
  return "/tmp/brassol-products-" + std::to_string(n) + (s == Store::Server ? "-server" : "");
}

// The program over a table of n products in the data set `s`.
std::unique_ptr<bench::ProgramEnv> makeEnv(int n, Store s) {
  return std::make_unique<bench::ProgramEnv>(
      std::string(bench::storeName(s)) + "/" + std::to_string(n), brassol::BrassolProgram(),
      directory(n, s), kFrame, s, "bench_brassol_products_" + std::to_string(n),
      [n] { return makeTable(n); });
}

// The Qt developer's list over a table of n products.
class PeerEnv {
 public:
  explicit PeerEnv(int n) : key_(std::to_string(n)), list_(file(n)) { ok_ = list_.make(n); }
  const std::string& key() const { return key_; }
  bool ok() const { return ok_; }
  bench::QtSqlList& list() { return list_; }

 private:
  static std::string file(int n) { return "/tmp/qt-sql-products-" + std::to_string(n) + ".db"; }
  std::string key_;
  bench::QtSqlList list_;
  bool ok_ = false;
};

// Everything the benchmarks share: the environments (one program or Qt list at a time) and the
// figures gathered for the comparison.
struct Context {
  std::unique_ptr<bench::ProgramEnv> env;
  std::unique_ptr<PeerEnv> peer;
  bench::Comparison comparison{{"files", "server", "qt"}};
};

bench::ProgramEnv* env(benchmark::State& state, Context& ctx, Store s) {
  ctx.peer.reset();
  const int n = static_cast<int>(state.range(0));
  return bench::envFor(state, ctx.env, std::string(bench::storeName(s)) + "/" + std::to_string(n),
                       [&] { return makeEnv(n, s); });
}

PeerEnv* peer(benchmark::State& state, Context& ctx) {
  ctx.env.reset();
  const int n = static_cast<int>(state.range(0));
  return bench::envFor(state, ctx.peer, std::to_string(n),
                       [&] { return std::make_unique<PeerEnv>(n); });
}

// ---- The Qt developer's list ----------------------------------------------------------------

void BM_QtOpen(benchmark::State& state, Context& ctx) {
  PeerEnv* e = peer(state, ctx);
  if (!e) return;
  bench::Tally tally(state, ctx.comparison, "Open", "qt");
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
    bench::Tally tally(state, ctx.comparison, "PageDown", "qt");
    bench::ScreenMeter meter;
    bench::pageDowns(state, meter, tally, static_cast<int>(state.range(0)),
                     e->list().visibleRows(), bench::press(Qt::Key_Home, Qt::ControlModifier));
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
    bench::Tally tally(state, ctx.comparison, "LastOrFirstRow", "qt");
    bench::ScreenMeter meter;
    bool last = true;
    for (auto _ : state) {
      if (last && !e->list().open()) {
        state.SkipWithError("the Qt list did not open again");
        break;
      }
      const auto input = [&] {
        if (last) fetchAll(e->list().view());
        bench::press(last ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier)();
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
    bench::Tally tally(state, ctx.comparison, "ReSort", "qt");
    bench::ScreenMeter meter;
    QWidget* header = e->list().view()->horizontalHeader()->viewport();
    bool description = true;
    for (auto _ : state) {
      const QPoint at = e->list().headerCentre(description ? bench::QtSqlList::kColumnDescription
                                                           : bench::QtSqlList::kColumnId);
      if (!tally.measure(meter, bench::clickOn(header, at))) break;
      description = !description;
    }
  });
}

void BM_QtLocateByKey(benchmark::State& state, Context& ctx) {
  PeerEnv* e = peer(state, ctx);
  if (!e) return;
  withQtList(state, *e, [&] {
    bench::Tally tally(state, ctx.comparison, "LocateByKey", "qt");
    bench::ScreenMeter meter;
    std::size_t turn = 0;
    for (auto _ : state) {
      if (!e->list().open()) {
        state.SkipWithError("the Qt list did not open again");
        break;
      }
      QTableView* view = e->list().view();
      view->sortByColumn(bench::QtSqlList::kColumnDescription, Qt::AscendingOrder);
      view->setCurrentIndex(view->model()->index(0, bench::QtSqlList::kColumnDescription));
      const char c = kProducts.locate_keys[turn++ % kProducts.locate_keys.size()];
      if (!tally.measure(meter, [&] {
            fetchAll(view);
            bench::typed(c)();
          }))
        break;
    }
  });
}

// ---- Other desks and idle lists -------------------------------------------------------------

void BM_FollowOtherDesk(benchmark::State& state, Context& ctx, Store s) {
  bench::ProgramEnv* e = env(state, ctx, s);
  if (!e || !bench::openList(state, *e, kProducts)) return;
  const auto firstDescription = [&] {
    const auto rows = e->p().shownRows(kProducts.title, kProducts.list);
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
      bench::setText(r.DESCRPCION, text);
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
  bench::closeAfter(state, *e, kProducts);
}

void BM_IdleThreeLists(benchmark::State& state, Context& ctx) {
  // The second argument: whether the lists follow other desks (Brassol.INI's [Lists]), the
  // program started anew with it.
  const bool following = state.range(1) != 0;
  ctx.env.reset();
  const std::string dir = directory(static_cast<int>(state.range(0)), Store::Files);
  std::filesystem::create_directories(dir);
  if (!rt::IniFile(dir + "/Brassol.INI")
           .set(fw::INIClass::kListsSection, fw::INIClass::kFollowOtherDesksEntry,
                following ? "Yes" : "No")) {
    state.SkipWithError("Brassol.INI could not be written");
    return;
  }
  bench::ProgramEnv* e = env(state, ctx, Store::Files);
  if (!e) return;
  for (int i = 0; i < 3; ++i)
    if (!e->p().chooseMenu({kProducts.menu, kProducts.entry}) ||
        !e->p().waitWindow(kProducts.title)) {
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
  for (int i = 0; i < 3; ++i) (void)bench::closeList(*e, kProducts);
  ctx.env.reset();
  (void)rt::IniFile(dir + "/Brassol.INI")
      .set(fw::INIClass::kListsSection, fw::INIClass::kFollowOtherDesksEntry, "Yes");
}

// ---- Registration ---------------------------------------------------------------------------

using PeerFn = void (*)(benchmark::State&, Context&);

void registerAll(Context& ctx) {
  const std::vector<int> sizes = {1000, 10000, 100000, 1000000};
  // Every action on the table files, on the server, then in the Qt list.
  bench::registerListActions("", sizes, kProducts, ctx.comparison,
                             [&ctx](benchmark::State& state, Store s) { return env(state, ctx, s); });
  const std::vector<std::pair<std::string, PeerFn>> peers = {
      {"Open", BM_QtOpen},
      {"PageDown", BM_QtPageDown},
      {"LastOrFirstRow", BM_QtLastOrFirstRow},
      {"ReSort", BM_QtReSort},
      {"LocateByKey", BM_QtLocateByKey},
  };
  for (const auto& [action, qt] : peers)
    bench::registerSized("BM_Qt" + action, sizes,
                         [&ctx, qt = qt](benchmark::State& state) { qt(state, ctx); });
  for (Store s : bench::stores())
    bench::registerSized(bench::benchName(s, "FollowOtherDesk"), sizes,
                         [&ctx, s](benchmark::State& state) { BM_FollowOtherDesk(state, ctx, s); });
  benchmark::RegisterBenchmark("BM_IdleThreeLists",
                               [&ctx](benchmark::State& s) { BM_IdleThreeLists(s, ctx); })
      ->Args({1000000, 1})
      ->Args({1000000, 0})
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
}

void printComparison(const Context& ctx) {
  ctx.comparison.print(
      "cpu x, all x, drawn x: the server's or the Qt list's figure / the table files' (above 1: "
      "the table files spend less).");
}

}  // namespace

int main(int argc, char** argv) {
  return bench::runQtBenchmarks<Context>(argc, argv, registerAll, printComparison);
}
