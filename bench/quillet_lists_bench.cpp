// Quillet's lists and its invoice form through the Qt front end on the offscreen platform, as a
// person drives them, on the table files and, when there is a server (TPS_BENCH_SERVER or
// TPS_TEST_PG, as scripts/with-pg-cluster.sh sets it), on a server data set in the same run. The
// real program runs (its start-up, frame and threads) and is driven with real Qt key and mouse
// events; each action is measured by bench::ScreenMeter (screen_meter.h) from the input to the
// window drawn again. BM_<what> runs on the table files, BM_Server<what> on the server.
//
// The article list "Recorrer la tabla Articulos" (BM_Articles<action>) and the invoice header
// list "Recorrer la tabla Cabecera" (BM_Headers<action>), over 1,000 to 65,000 articles and as
// many headers (their numbers are USHORTs: 65,535 is the most either table holds):
//
//   Open            the click on the menu entry ("&Tablas", the menu opened beforehand, untimed)
//                   until the list is drawn at its first page; closed again, untimed
//   PageDown        the Page Down key in the list (back to the top, untimed, at the end)
//   LastOrFirstRow  End and Home alternately
//   ReSort          the second order's tab and the first's, alternately (articles: by
//                   description and by number; headers: by date and by number)
//   LocateByKey     a key typed in the list, a different one each time: articles, a letter in
//                   description order; headers, a digit in number order
//
// The invoice form "El registro será cambiado" over a header with 2,000 lines (BM_Form<action>),
// opened from the header list, which stays open:
//
//   Open            the click on "&Cambiar" until the form is drawn with its first page of lines
//                   and the total summed over every line; closed with "&Aceptar", untimed
//   PageDown        the Page Down key in the line list (back to the top, untimed, at the end)
//   LastOrFirstRow  End and Home alternately in the line list
//   SaveLine        the first line's quantity changed ("&Cambia" and the new quantity typed,
//                   untimed), then Down: the line is stored and editing goes on in the second
//                   line (ended with Esc, untimed)
//   EndEdit         the same with Down untimed and Esc measured: editing ends, the list is read
//                   again and the total summed again over every line
//
// "Time" is the time from the input to the window drawn again (manual time). Counters: cpu_ms,
// the process's CPU time per action (every thread); list_rows, the rows the open list shows;
// rss_open_kb and rss_kb, the resident memory the list's opening took and the process's with it
// open. After the run, a table per list sets each action's figures on the server beside those on
// the table files, with their ratio.
//
// The tables are made once per size and kept for later runs: /tmp/quillet-lists-<n> and
// /tmp/quillet-invoice-<lines>, the schemas bench_quillet_lists_<n> and
// bench_quillet_invoice_<lines> on the server. Run: quillet_lists_bench [--benchmark_filter=...].
#include <QLineEdit>

#include "bench/list_bench.h"
#include "bench/quillet_tables.h"
#include "quillet/app/startup.h"
#include "quillet/windows/actualiza_cabecera.h"
#include "quillet/windows/browse_articulos.h"
#include "quillet/windows/browse_cabecera.h"

namespace {

namespace ba = quillet::browse_articulos;
namespace bc = quillet::browse_cabecera;
namespace ac = quillet::actualiza_cabecera;
using bench::Store;

const std::string kFrame = "Demostración de Quillet Optimisado";
const std::string kForm = "El registro será cambiado";

const bench::ListSpec kArticles = {
    .menu = "&Tablas",
    .entry = "Articulos",
    .title = "Recorrer la tabla Articulos",
    .list = ba::BROWSE_1,
    .sheet = ba::CURRENTTAB,
    .close = ba::CLOSE,
    .first_tab = "1) Por IDArticulo",
    .second_tab = "2) Por Descripción",
    .locate_tab = "2) Por Descripción",
    .locate_keys = bench::locateLetters(),
};

const bench::ListSpec kHeaders = {
    .menu = "&Tablas",
    .entry = "Cabecera",
    .title = "Recorrer la tabla Cabecera",
    .list = bc::BROWSE_1,
    .sheet = bc::CURRENTTAB,
    .close = bc::CLOSE,
    .first_tab = "1) Por IDCabecera",
    .second_tab = "2) Por Fecha",
    .locate_tab = "1) Por IDCabecera",
    .locate_keys = "7391528460",
};

// Articles 1..n and headers 1..n.
bool makeLists(int n) {
  return bench::quillet_tables::makeArticles(n) && bench::quillet_tables::makeHeaders(n);
}

struct Context {
  std::unique_ptr<bench::ProgramEnv> env;
  bench::Comparison articles{{"files", "server"}}, headers{{"files", "server"}},
      form{{"files", "server"}};
};

// The program over the tables `what` (lists-<n> or invoice-<n>) in the data set `s`.
bench::ProgramEnv* env(benchmark::State& state, Context& ctx, Store s, const std::string& what,
                       bool (*make)(int)) {
  const int n = static_cast<int>(state.range(0));
  const std::string name = what + "-" + std::to_string(n);
  return bench::envFor(state, ctx.env, std::string(bench::storeName(s)) + "/" + name, [&] {
    std::string schema = "bench_quillet_" + name;
    std::replace(schema.begin(), schema.end(), '-', '_');
    return std::make_unique<bench::ProgramEnv>(
        std::string(bench::storeName(s)) + "/" + name, quillet::QuilletProgram(),
        "/tmp/quillet-" + name + (s == Store::Server ? "-server" : ""), kFrame, s, schema,
        [n, make] { return make(n); });
  });
}

// ---- The invoice form -------------------------------------------------------------------------

// The header list open; the form opened on its first header and its line list given the keys.
bool openForm(benchmark::State& state, bench::ProgramEnv& e) {
  if (!bench::openList(state, e, kHeaders)) return false;
  if (!e.p().click(kHeaders.title, bc::CHANGE_3) || !e.p().waitWindow(kForm) ||
      !e.p().click(kForm, ac::LIST)) {
    state.SkipWithError("the form did not open");
    return false;
  }
  state.counters["list_rows"] = static_cast<double>(e.p().shownRows(kForm, ac::LIST).size());
  return true;
}

// "&Aceptar" on the form (the total as the lines sum it stored), then the header list closed.
void closeForm(benchmark::State& state, bench::ProgramEnv& e) {
  state.counters["rss_kb"] = static_cast<double>(bench::rssKb());
  if (!e.p().click(kForm, ac::OK) || !e.p().waitWindowGone(kForm) ||
      !bench::closeList(e, kHeaders))
    state.SkipWithError("the form and its list did not close");
}

void formOpen(benchmark::State& state, bench::ProgramEnv& e, Context& ctx, Store s) {
  if (!bench::openList(state, e, kHeaders)) return;
  {
    bench::Tally tally(state, ctx.form, "Open", bench::storeName(s));
    bench::ScreenMeter meter = e.meter();
    QWidget* change = e.p().widget(kHeaders.title, bc::CHANGE_3);
    for (auto _ : state) {
      if (!change || !tally.measure(meter, bench::clickOn(change, change->rect().center())))
        break;
      state.PauseTiming();
      const bool closed = e.p().waitWindow(kForm) && e.p().click(kForm, ac::OK) &&
                          e.p().waitWindowGone(kForm);
      state.ResumeTiming();
      if (!closed) {
        state.SkipWithError("the form did not open and close");
        break;
      }
    }
  }
  bench::closeAfter(state, e, kHeaders);
}

void formPageDown(benchmark::State& state, bench::ProgramEnv& e, Context& ctx, Store s) {
  if (!openForm(state, e)) return;
  {
    bench::Tally tally(state, ctx.form, "PageDown", bench::storeName(s));
    bench::ScreenMeter meter = e.meter();
    bench::pageDowns(state, meter, tally, static_cast<int>(state.range(0)),
                     static_cast<int>(state.counters["list_rows"]),
                     [&] { (void)e.p().key(Qt::Key_Home); });
  }
  closeForm(state, e);
}

void formLastOrFirstRow(benchmark::State& state, bench::ProgramEnv& e, Context& ctx, Store s) {
  if (!openForm(state, e)) return;
  {
    bench::Tally tally(state, ctx.form, "LastOrFirstRow", bench::storeName(s));
    bench::ScreenMeter meter = e.meter();
    bench::endsAndHomes(state, meter, tally);
  }
  closeForm(state, e);
}

// The first line's quantity changed and stored with Down; Esc then ends the editing in the second
// line. `timed`: which of the two keys is measured (the other is untimed).
void formEditLine(benchmark::State& state, bench::ProgramEnv& e, Context& ctx, Store s,
                  int timed) {
  if (!openForm(state, e)) return;
  uiqt::test::QtProgram& p = e.p();
  const auto editorColumn = [&] {
    const auto c = p.cellEditorModel(kForm, ac::LIST);
    return c ? c->over_col : 0;
  };
  {
    bench::Tally tally(state, ctx.form, timed == Qt::Key_Down ? "SaveLine" : "EndEdit",
                       bench::storeName(s));
    bench::ScreenMeter meter = e.meter();
    int quantity = 1;
    for (auto _ : state) {
      state.PauseTiming();
      quantity = quantity == 1 ? 2 : 1;
      const bool editing =
          p.key(Qt::Key_Home) && p.clickCell(kForm, ac::LIST, 1, 2) &&
          p.click(kForm, ac::CHANGE) &&
          p.waitFor(
              [&] {
                QLineEdit* cell = p.cellEditor(kForm, ac::LIST);
                return cell && cell->hasFocus() && editorColumn() == 2;
              },
              "the quantity cell of the first line") &&
          p.type(std::to_string(quantity));
      state.ResumeTiming();
      if (!editing) {
        state.SkipWithError("the first line could not be changed");
        break;
      }
      // Down stores the line and editing goes on in the second line: Esc ends it there.
      bool done = true;
      for (int key : {Qt::Key_Down, Qt::Key_Escape}) {
        if (key == timed) {
          done = tally.measure(meter, bench::press(key));
        } else {
          state.PauseTiming();
          done = p.key(key);
          state.ResumeTiming();
        }
        if (!done) break;
      }
      if (!done || !p.waitFor([&] { return editorColumn() == 0; }, "the end of the edit")) {
        state.SkipWithError("the line was not stored or the edit did not end");
        break;
      }
    }
  }
  closeForm(state, e);
}

void formSaveLine(benchmark::State& state, bench::ProgramEnv& e, Context& ctx, Store s) {
  formEditLine(state, e, ctx, s, Qt::Key_Down);
}

void formEndEdit(benchmark::State& state, bench::ProgramEnv& e, Context& ctx, Store s) {
  formEditLine(state, e, ctx, s, Qt::Key_Escape);
}

using FormAction = void (*)(benchmark::State&, bench::ProgramEnv&, Context&, Store);

void registerAll(Context& ctx) {
  const std::vector<int> sizes = {1000, 10000, 65000};
  const auto lists = [&ctx](benchmark::State& state, Store s) {
    return env(state, ctx, s, "lists", makeLists);
  };
  bench::registerListActions("Articles", sizes, kArticles, ctx.articles, lists);
  bench::registerListActions("Headers", sizes, kHeaders, ctx.headers, lists);
  const std::vector<std::pair<std::string, FormAction>> form = {
      {"Open", formOpen},
      {"PageDown", formPageDown},
      {"LastOrFirstRow", formLastOrFirstRow},
      {"SaveLine", formSaveLine},
      {"EndEdit", formEndEdit},
  };
  for (Store s : bench::stores())
    for (const auto& [action, fn] : form)
      bench::registerSized(bench::benchName(s, "Form" + action), {2000},
                           [&ctx, s, fn = fn](benchmark::State& state) {
                             if (bench::ProgramEnv* e = env(state, ctx, s, "invoice", bench::quillet_tables::makeInvoice))
                               fn(state, *e, ctx, s);
                           });
}

void printComparisons(const Context& ctx) {
  const std::string legend =
      "cpu x, all x, drawn x: the server's figure / the table files' (above 1: the table files "
      "spend less).";
  for (const auto& [title, comparison] :
       {std::pair{"The article list", &ctx.articles}, {"The invoice header list", &ctx.headers},
        {"The invoice form's lines", &ctx.form}}) {
    std::printf("\n== %s ==", title);
    comparison->print(legend);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::runQtBenchmarks<Context>(argc, argv, registerAll, printComparisons);
}
