// Quillet's tour: the frame with its "&Tablas" menu, the article list and form, the invoice list,
// an invoice with a line being edited, the article picker called from a line, and the calendar.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <cstring>

#include "docs/screens/picture.h"
#include "docs/screens/tour.h"
#include "quillet/app/startup.h"
#include "quillet/tables/articulo.h"
#include "quillet/tables/cabecera.h"
#include "quillet/tables/items.h"
#include "quillet/windows/actualiza_articulos.h"
#include "quillet/windows/actualiza_cabecera.h"
#include "quillet/windows/browse_articulos.h"
#include "quillet/windows/browse_cabecera.h"
#include "runtime/codepage.h"
#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/fixed_string.h"
#include "runtime/temp_dir.h"
#include "ui/qt/qt_program_driver.h"
#include "ui/qt/window_host.h"

namespace screens {
namespace {

namespace ba = quillet::browse_articulos;
namespace aa = quillet::actualiza_articulos;
namespace bc = quillet::browse_cabecera;
namespace ac = quillet::actualiza_cabecera;

// Windows are found by these titles. kInsertTitle is shared by the article form and the invoice
// form, so each form is waited gone before the next one opens.
const std::string kFrame = "Demostración de Quillet Optimisado";
const std::string kArticles = "Recorrer la tabla Articulos";
const std::string kHeaders = "Recorrer la tabla Cabecera";
const std::string kInsertTitle = "El registro será agregado";
const std::string kCalendar = "Select a Date";

// Parses the text into a decimal and stores it in the field; any status other than Ok from the
// store ends the tour instead of seeding a wrong value.
template <class Field>
void setDecimal(Field& field, const char* value) {
  if (field.assign(*rt::Decimal::parse(value)) != rt::DecimalStatus::Ok)
    throw TourFailed(std::string("the value ") + value + " does not fit its field");
}

// One seeded article: its code, its description as UTF-8 text and its price as decimal text.
struct Article {
  std::uint16_t code;
  const char* description;
  const char* price;
};
// Codes run 1 to 6, so the code 9 typed later has no article and opens the picker. Invoice lines
// below refer to these codes.
const Article kArticlesSeeded[] = {
    {1, "Tornillo hexagonal M8", "0.35"}, {2, "Tuerca M8", "0.10"},
    {3, "Arandela plana 8 mm", "0.05"},   {4, "Taco de nailon 8 mm", "0.12"},
    {5, "Broca para hormigón 6", "3.90"}, {6, "Destornillador plano", "6.50"},
};

// An invoice of the seeded data: its number, date and lines (article code, quantity).
struct Invoice {
  // Worked totals: invoice 1 is 100×0.35 + 100×0.10 + 200×0.05 = 55.00, invoice 2 is 2×3.90 +
  // 1×6.50 = 14.30, and invoice 3 is 50×0.12 + 50×0.35 = 23.50.
  std::uint16_t number;
  int year, month, day;
  std::vector<std::pair<std::uint16_t, const char*>> lines;
};
const Invoice kInvoicesSeeded[] = {
    {1, 2026, 11, 3, {{1, "100"}, {2, "100"}, {3, "200"}}},
    {2, 2026, 11, 17, {{5, "2"}, {6, "1"}}},
    {3, 2026, 12, 1, {{4, "50"}, {1, "50"}}},
};

// A linear search over the seeded articles; an unknown code throws, so a mistyped seed line fails
// the tour instead of writing a line without its article.
const Article& articleOf(std::uint16_t code) {
  for (const Article& a : kArticlesSeeded)
    if (a.code == code) return a;
  throw TourFailed("no seeded article " + std::to_string(code));
}

// The articles and the invoices with their lines and totals, into the working directory.
void seedQuillet() {
  // The descriptions are converted from UTF-8 to code page 1252 before they go into the fixed-size
  // text fields.
  std::vector<quillet::ARTICULO> articles;
  for (const Article& a : kArticlesSeeded) {
    quillet::ARTICULO r{};
    r.IDARTICULO = a.code;
    rt::setFixed(r.DESCRIPCION, rt::utf8ToCp1252(a.description));
    setDecimal(r.IMPORTE, a.price);
    articles.push_back(r);
  }
  seed(quillet::ARTICULO_Def(), articles);

  std::vector<quillet::CABECERA> headers;
  std::vector<quillet::ITEMS> lines;
  for (const Invoice& inv : kInvoicesSeeded) {
    rt::Decimal total = rt::Decimal::fromInt(0);
    // Line numbers restart at 1 for each invoice, so NORDEN runs 1, 2, 3 in invoice 1 and 1, 2 in
    // invoice 2.
    std::uint16_t number = 0;
    for (const auto& [code, quantity] : inv.lines) {
      const Article& a = articleOf(code);
      quillet::ITEMS l{};
      l.IDCABECERA = inv.number;
      l.NORDEN = ++number;
      setDecimal(l.CANTIDAD, quantity);
      l.IDARTICULO = code;
      rt::setFixed(l.DESCRIPCION, rt::utf8ToCp1252(a.description));
      setDecimal(l.UNITARIO, a.price);
      // The product is taken from the values the fields hold after assignment, so a line total
      // matches its stored quantity and unit price.
      const rt::Decimal line_total = l.CANTIDAD.value() * l.UNITARIO.value();
      if (l.TOTAL.assign(line_total) != rt::DecimalStatus::Ok) throw TourFailed("a line total");
      // The invoice total is the sum of its line totals, stored in the header once all of its
      // lines are built.
      total = total + line_total;
      lines.push_back(l);
    }
    quillet::CABECERA h{};
    h.IDCABECERA = inv.number;
    h.FECHA = rt::dateFromYmd(inv.year, inv.month, inv.day);
    if (h.TOTAL.assign(total) != rt::DecimalStatus::Ok) throw TourFailed("an invoice total");
    headers.push_back(h);
  }
  // Each table is written through seed, which throws TourFailed on the first open or add that
  // fails.
  seed(quillet::CABECERA_Def(), headers);
  seed(quillet::ITEMS_Def(), lines);
}

// The frame's menu with this title, opened as a click on the menu bar opens it.
QMenu* openFrameMenu(uiqt::WindowHost* frame, const QString& title) {
  // Each menu-bar action with this text and a menu is tried in turn. setActiveAction opens the
  // menu and processEvents lets it show. The first menu that becomes visible is returned; when
  // none opens, the tour fails.
  QMenuBar* bar = frame->menuBar();
  for (QAction* a : bar->actions())
    if (a->text() == title && a->menu()) {
      bar->setActiveAction(a);
      QApplication::processEvents();
      if (a->menu()->isVisible()) return a->menu();
    }
  throw TourFailed("the frame's menu " + title.toStdString() + " does not open");
}

}  // namespace

void quilletTour(Tour& tour) {
  // An empty path means the temporary folder was not made. Seeding writes to the working
  // directory, and the program is then started on data.path() with its tables already there.
  rt::TempDir data;
  if (data.path().empty()) throw TourFailed("no temporary data folder");
  seedQuillet();
  uiqt::test::QtProgram p(quillet::QuilletProgram(), uiqt::test::QtProgram::Options{data.path()});
  tour.step(p.started(), "start Quillet");
  tour.step(p.waitWindow(kFrame), "Quillet's frame");
  uiqt::WindowHost* frame = p.window(kFrame);

  // The open menu is not part of the frame's own picture, so pictureOf paints it in over the
  // frame. It is closed and the program settled before the next step.
  QMenu* tables = openFrameMenu(frame, "&Tablas");
  tour.save("quillet-main", pictureOf(frame, {tables}));
  tables->close();
  tour.step(p.settle(), "the menu closed");

  // The articles, and a new one in its form.
  tour.step(p.chooseMenu({"&Tablas", "Articulos"}), "Tablas, Articulos");
  tour.step(p.waitWindow(kArticles), "the article list");
  // Row 2, column 2 of the list is clicked so that the picture shows a highlighted row.
  tour.step(p.clickCell(kArticles, ba::BROWSE_1, 2, 2), "an article highlighted");
  tour.save("quillet-articles", pictureOf(frame));

  tour.step(p.click(kArticles, ba::INSERT_3), "Agregar an article");
  tour.step(p.waitWindow(kInsertTitle), "the article form");
  // The keys follow the form's field order: Tab moves from the first field to the description, and
  // Enter moves on to the price.
  tour.step(p.key(Qt::Key_Tab), "Tab to the description");
  tour.step(p.type("Clavo de acero 40 mm"), "the description typed");
  tour.step(p.key(Qt::Key_Return), "Enter to the price");
  tour.step(p.type("0.08"), "the price typed");
  tour.save("quillet-article-form", pictureOf(frame));
  tour.step(p.click(kInsertTitle, aa::OK), "Aceptar the article");
  // The form must be gone before the list's Cerrar is clicked, because kInsertTitle is looked up
  // again for the invoice form.
  tour.step(p.waitWindowGone(kInsertTitle), "the article form closed");
  tour.step(p.click(kArticles, ba::CLOSE), "Cerrar the article list");
  tour.step(p.waitWindowGone(kArticles), "the article list closed");

  // The invoices, and a new one with a line by code and one by the picker.
  tour.step(p.chooseMenu({"&Tablas", "Cabecera"}), "Tablas, Cabecera");
  tour.step(p.waitWindow(kHeaders), "the invoice list");
  tour.save("quillet-invoices", pictureOf(frame));

  tour.step(p.click(kHeaders, bc::INSERT_3), "Agregar an invoice");
  tour.step(p.waitWindow(kInsertTitle), "the invoice form");
  // Each line is entered the same way: the quantity, then Tab and the article code; Tab fills in
  // the article's description and price, Down saves the line, and Esc drops the empty row that
  // Down opens.
  tour.step(p.click(kInsertTitle, ac::INSERT), "Agrega a line");
  tour.step(p.type("12"), "the quantity typed");
  tour.step(p.key(Qt::Key_Tab), "Tab to the article code");
  tour.step(p.type("1"), "an article code typed");
  tour.step(p.key(Qt::Key_Tab), "Tab: the article's description and price filled in");
  tour.step(p.key(Qt::Key_Down), "Down: the line saved, a new row opened");
  tour.step(p.key(Qt::Key_Escape), "Esc: the untouched new row dropped");
  tour.step(p.click(kInsertTitle, ac::INSERT), "Agrega a second line");
  tour.step(p.type("3"), "the second line's quantity");
  tour.step(p.key(Qt::Key_Tab), "Tab to its article code");
  // Code 9 is not among the seeded codes 1 to 6. The picture is taken first, with the unknown code
  // still in the line.
  tour.step(p.type("9"), "a code no article has");
  tour.save("quillet-invoice-line", pictureOf(frame));
  // Tab on a code that has no article opens the article list as a picker, under the same title
  // kArticles as the article list.
  tour.step(p.key(Qt::Key_Tab), "Tab: the article picker opens");
  tour.step(p.waitWindow(kArticles), "the article picker");
  tour.step(p.clickCell(kArticles, ba::BROWSE_1, 6, 2), "an article highlighted in the picker");
  tour.save("quillet-article-picker", pictureOf(frame));
  tour.step(p.click(kArticles, ba::SELECT), "Elegir the article");
  tour.step(p.waitWindowGone(kArticles), "the picker closed");
  tour.step(p.key(Qt::Key_Down), "Down: the second line saved, a new row opened");
  tour.step(p.key(Qt::Key_Escape), "Esc: the untouched new row dropped");

  tour.step(p.click(kInsertTitle, ac::CALENDAR), "the calendar button");
  tour.step(p.waitWindow(kCalendar), "the calendar");
  // The calendar is passed in `over`, so pictureOf paints it in at its place over the frame.
  tour.save("quillet-calendar", pictureOf(frame, {p.window(kCalendar)}));
  tour.step(p.key(Qt::Key_Escape), "Esc on the calendar");
  tour.step(p.waitWindowGone(kCalendar), "the calendar closed");
  tour.step(p.click(kInsertTitle, ac::OK), "Aceptar the invoice");
  tour.step(p.waitWindowGone(kInsertTitle), "the invoice form closed");
  // The program is ended from its menu, and waitEnd confirms that it stopped before the temporary
  // folder goes away.
  tour.step(p.chooseMenu({"&Archivo", "&Salir"}), "Archivo, Salir");
  tour.step(p.waitEnd(), "Quillet's end");
}

}  // namespace screens
