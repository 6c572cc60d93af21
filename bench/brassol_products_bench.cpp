// Brassol's product list "Mantenimiento Poducto" through the Qt front end on the offscreen
// platform, as a person drives it, over PRODUCTOS tables of 1,000 to 1,000,000 products. The real
// program runs (its start-up, frame and threads); the list is opened from "&Tablas", "Productos",
// on a thread of its own, and driven with real Qt key and mouse events. Each figure covers the
// whole round trip of one action: the Qt event, the runtime's model, the browse's page read on
// its thread and the list drawn again (the driver settles until the program is idle and every
// window is drawn).
//
//   OpenAndClose    open the list from the menu at its first page, then "&Cerrar"
//   PageDown        the Page Down key in the list (back to the top, untimed, at the end)
//   LastOrFirstRow  the End and Home keys, alternately
//   TabReSort       the tabs "Descripcion " and "IdProducto", alternately (a re-sort each)
//   LocateByLetter  a letter typed in the list under the description tab, a different one each
//                   time
//   FollowOtherDesk another station (a connection of its own, as another desk has) changes the
//                   first product; the time until the open list shows it (the list looks for
//                   other desks' changes every half second, so about a quarter second on average)
//   IdleThreeLists  three lists open and left alone for a minute: cpu_ms_per_minute is the CPU
//                   time the whole process took meanwhile, the driver's own waiting included;
//                   with the lists following other desks (they look for changes, find none) and,
//                   for comparison, with following turned off in Brassol.INI
//
// Counters: cpu_ms, the process's CPU time per action (every thread: the program's, Qt's, and for
// FollowOtherDesk the other station's write); list_rows, the rows the open list holds (one page,
// whatever the table's size), rss_open_kb, what the process's resident memory grew by while the
// list opened, and rss_kb, the process's resident memory with the list open.
//
// The tables are made once per size in /tmp/brassol-products-<n> (a million products take a while)
// and kept for later runs. Run: brassol_products_bench [--benchmark_filter=...].
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <Qt>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_support.h"
#include "brassol/app/startup.h"
#include "brassol/tables/productos.h"
#include "brassol/windows/browse_productos.h"
#include "framework/ini_class.h"
#include "runtime/ini_file.h"
#include "store/file.h"
#include "store/transaction.h"
#include "ui/qt/qt_program_driver.h"
#include "ui/qt/qt_test_support.h"

namespace {

namespace bp = brassol::browse_productos;

const std::string kFrame = "Crear Quillet desde el dicionario a partit de cero";
const std::string kList = "Mantenimiento Poducto";
constexpr int kBatch = 50000;  // products added per transaction while a table is made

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

 private:
  int n_;
  std::string dir_;
  std::unique_ptr<uiqt::test::QtProgram> p_;
  bool ok_ = false;
};

std::unique_ptr<Env> g_env;

Env* env(benchmark::State& state) { return bench::envFor(state, g_env); }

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

void BM_OpenAndClose(benchmark::State& state) {
  Env* e = env(state);
  if (!e) return;
  for (auto _ : state) {
    if (!e->open() || !e->close()) {
      state.SkipWithError("open or close failed");
      return;
    }
  }
}

void BM_PageDown(benchmark::State& state) {
  Env* e = env(state);
  if (!e || !openFor(state, *e)) return;
  const int pages = e->n() / std::max(1, static_cast<int>(state.counters["list_rows"])) - 1;
  int done = 0;
  for (auto _ : state) {
    if (!e->p().key(Qt::Key_PageDown)) {
      state.SkipWithError("page down failed");
      break;
    }
    if (++done >= pages) {
      state.PauseTiming();
      (void)e->p().key(Qt::Key_Home);
      done = 0;
      state.ResumeTiming();
    }
  }
  closeAfter(state, *e);
}

void BM_LastOrFirstRow(benchmark::State& state) {
  Env* e = env(state);
  if (!e || !openFor(state, *e)) return;
  bool last = true;
  for (auto _ : state) {
    if (!e->p().key(last ? Qt::Key_End : Qt::Key_Home)) {
      state.SkipWithError("End or Home failed");
      break;
    }
    last = !last;
  }
  closeAfter(state, *e);
}

void BM_TabReSort(benchmark::State& state) {
  Env* e = env(state);
  if (!e || !openFor(state, *e)) return;
  bool by_description = true;
  for (auto _ : state) {
    if (!e->p().chooseTab(kList, bp::CURRENTTAB, by_description ? "Descripcion " : "IdProducto")) {
      state.SkipWithError("choosing a tab failed");
      break;
    }
    by_description = !by_description;
  }
  closeAfter(state, *e);
}

void BM_LocateByLetter(benchmark::State& state) {
  Env* e = env(state);
  if (!e || !openFor(state, *e)) return;
  if (!e->p().chooseTab(kList, bp::CURRENTTAB, "Descripcion ") ||
      !e->p().click(kList, bp::BROWSE_1)) {
    state.SkipWithError("the description tab could not be chosen");
    return;
  }
  int letter = 0;
  for (auto _ : state) {
    const char c[2] = {static_cast<char>('a' + (letter++ * 11) % 26), '\0'};
    if (!e->p().type(c)) {
      state.SkipWithError("typing a letter failed");
      break;
    }
  }
  closeAfter(state, *e);
}

// The process's CPU time so far (user and system, every thread), in milliseconds.
double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void BM_FollowOtherDesk(benchmark::State& state) {
  Env* e = env(state);
  if (!e || !openFor(state, *e)) return;
  const auto firstDescription = [&] {
    const auto rows = e->p().shownRows(kList, bp::BROWSE_1);
    return rows.empty() ? std::string() : rows.front().at(2);
  };
  int turn = 0;
  const double cpu_before = cpuMs();
  for (auto _ : state) {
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
  }
  state.counters["cpu_ms"] = (cpuMs() - cpu_before) / std::max<double>(1, turn);
  closeAfter(state, *e);
}

void BM_IdleThreeLists(benchmark::State& state) {
  // The second argument: whether the lists follow other desks (Brassol.INI's [Lists]), the
  // program started anew with it.
  const bool following = state.range(1) != 0;
  g_env.reset();
  const std::string dir = "/tmp/brassol-products-" + std::to_string(state.range(0));
  std::filesystem::create_directories(dir);
  if (!rt::IniFile(dir + "/Brassol.INI")
           .set(fw::INIClass::kListsSection, fw::INIClass::kFollowOtherDesksEntry,
                following ? "Yes" : "No")) {
    state.SkipWithError("Brassol.INI could not be written");
    return;
  }
  Env* e = env(state);
  if (!e) return;
  for (int i = 0; i < 3; ++i)
    if (!e->open()) {
      state.SkipWithError("a list did not open");
      return;
    }
  for (auto _ : state) {
    const double before = cpuMs();
    // Left alone: Qt's events are handled as they come, nothing is asked of the program.
    (void)e->p().waitFor([] { return false; }, "a minute going by", std::chrono::minutes(1));
    state.counters["cpu_ms_per_minute"] = cpuMs() - before;
  }
  for (int i = 0; i < 3; ++i) (void)e->close();
  g_env.reset();
  (void)rt::IniFile(dir + "/Brassol.INI")
      .set(fw::INIClass::kListsSection, fw::INIClass::kFollowOtherDesksEntry, "Yes");
}

#define SIZES \
  Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_OpenAndClose)->SIZES;
BENCHMARK(BM_PageDown)->SIZES;
BENCHMARK(BM_LastOrFirstRow)->SIZES;
BENCHMARK(BM_TabReSort)->SIZES;
BENCHMARK(BM_LocateByLetter)->SIZES;
BENCHMARK(BM_FollowOtherDesk)->SIZES;
BENCHMARK(BM_IdleThreeLists)
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  uiqt::test::app();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_env.reset();
  uiqt::test::appSlot().reset();
  return 0;
}
