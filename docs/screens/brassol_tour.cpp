// Brassol's tour: the frame with its About window, the brand list with a brand being added, the
// product list with a row being changed, and the second product list's brand look-up with the
// brand picker.
#include <QApplication>
#include <QMenu>

#include "brassol/app/acerca.h"
#include "brassol/app/startup.h"
#include "brassol/tables/marcas.h"
#include "brassol/tables/productos.h"
#include "brassol/windows/browse_marcas.h"
#include "brassol/windows/browse_productos.h"
#include "brassol/windows/select_marcas.h"
#include "docs/screens/picture.h"
#include "docs/screens/tour.h"
#include "runtime/codepage.h"
#include "runtime/decimal.h"
#include "runtime/fixed_string.h"
#include "runtime/temp_dir.h"
#include "ui/qt/qt_program_driver.h"
#include "ui/qt/window_host.h"

namespace screens {
namespace {

namespace bp = brassol::browse_productos;
namespace bm = brassol::browse_marcas;
namespace sm = brassol::select_marcas;

// Titles by which the driver finds each window; they must match the windows' titles as declared,
// trailing space included.
const std::string kFrame = "Crear Quillet desde el dicionario a partit de cero";
const std::string kAbout = "";  // the About window has no title bar
const std::string kProducts = "Mantenimiento Poducto";
const std::string kBrands = "Marcas ";

// Every seeded product's brand is one of these.
const char* const kBrandsSeeded[] = {"Bosch", "Gallo", "La Española", "Nestlé", "Philips"};

struct Product {
  std::int32_t id;
  const char *packaging, *description, *brand, *price;
  int stock, reorder;
};
// Prices are text, parsed as decimals when seeded; stocks and reorder levels are plain integers.
const Product kProductsSeeded[] = {
    {1, "Bolsa 1 kg", "Arroz redondo", "Gallo", "1.45", 120, 40},
    {2, "Botella 1 l", "Aceite de oliva virgen extra", "La Española", "8.95", 60, 20},
    {3, "Tarro 200 g", "Café soluble", "Nestlé", "5.30", 35, 10},
    {4, "Caja", "Taladro percutor 750 W", "Bosch", "89.00", 6, 2},
    {5, "Caja", "Secador de pelo", "Philips", "24.90", 12, 4},
};

// The brands and products, into the working directory.
void seedBrassol() {
  std::vector<brassol::MARCAS> brands;
  for (const char* name : kBrandsSeeded) {
    brassol::MARCAS m{};
    // Each name is converted to code page 1252 before it goes into the fixed-size field; "Nestlé"
    // and "La Española" need it.
    rt::setFixed(m.MARCAS, rt::utf8ToCp1252(name));
    brands.push_back(m);
  }
  seed(brassol::MARCAS_Def(), brands);

  std::vector<brassol::PRODUCTOS> products;
  for (const Product& s : kProductsSeeded) {
    brassol::PRODUCTOS r{};
    r.IDPRODUCTO = s.id;
    rt::setFixed(r.ENAVASES, rt::utf8ToCp1252(s.packaging));
    rt::setFixed(r.DESCRPCION, rt::utf8ToCp1252(s.description));
    rt::setFixed(r.MARCA, rt::utf8ToCp1252(s.brand));
    // A value that does not fit its decimal field stops the tour rather than seeding a wrong
    // record.
    if (r.PECIO_UNITARIOS.assign(*rt::Decimal::parse(s.price)) != rt::DecimalStatus::Ok ||
        r.EXISTENCIA.assign(rt::Decimal::fromInt(s.stock)) != rt::DecimalStatus::Ok)
      throw TourFailed(std::string("the product ") + s.description + " does not fit its fields");
    r.REODEN = s.reorder;
    products.push_back(r);
  }
  seed(brassol::PRODUCTOS_Def(), products);
}

}  // namespace

void brassolTour(Tour& tour) {
  rt::TempDir data;
  // Without a data folder the program cannot be given one, so the tour stops before seeding.
  if (data.path().empty()) throw TourFailed("no temporary data folder");
  seedBrassol();
  // The program runs with the temporary folder as its data folder.
  uiqt::test::QtProgram p(brassol::BrassolProgram(), uiqt::test::QtProgram::Options{data.path()});
  tour.step(p.started(), "start Brassol");
  tour.step(p.waitWindow(kFrame), "Brassol's frame");
  tour.step(p.waitWindow(kAbout), "the About window");
  uiqt::WindowHost* frame = p.window(kFrame);
  // The frame's picture includes the About window over it.
  tour.save("brassol-main", pictureOf(frame, {p.window(kAbout)}));
  // The About window closes on a click, which the next step waits for.
  tour.step(p.click(kAbout, brassol::acerca::STRING2), "a click on the About window");
  tour.step(p.waitWindowGone(kAbout), "the About window gone");

  // A brand added in the brand list's own cells.
  tour.step(p.chooseMenu({"&Tablas", "Marcas"}), "Tablas, Marcas");
  tour.step(p.waitWindow(kBrands), "the brand list");
  // Agregar opens a new row in the list; the typed brand goes into its cell and Enter saves it, as
  // browse_marcas.h describes.
  tour.step(p.click(kBrands, bm::INSERT_3), "Agregar a brand");
  tour.step(p.type("Orbea"), "the brand typed");
  tour.save("brassol-brands", pictureOf(p.window(kBrands)));
  tour.step(p.key(Qt::Key_Return), "Enter: the brand saved");
  tour.step(p.click(kBrands, bm::CLOSE), "Cerrar the brand list");
  tour.step(p.waitWindowGone(kBrands), "the brand list closed");

  // A product's price changed in its cell.
  tour.step(p.chooseMenu({"&Tablas", "Productos"}), "Tablas, Productos");
  tour.step(p.waitWindow(kProducts), "the product list");
  // A double click on the price cell opens it for editing; Enter then saves the row without a
  // question.
  tour.step(p.clickCell(kProducts, bp::BROWSE_1, 2, bp::COL_PECIO_UNITARIOS, true),
            "a double click on a price");
  tour.step(p.type("9.25"), "the new price typed");
  tour.save("brassol-products", pictureOf(p.window(kProducts)));
  tour.step(p.key(Qt::Key_Return), "Enter: the product saved");
  tour.step(p.click(kProducts, bp::CLOSE), "Cerrar the product list");
  tour.step(p.waitWindowGone(kProducts), "the product list closed");

  // The second product list: a brand typed that no brand has opens the brand picker.
  tour.step(p.chooseMenu({"&Tablas", "Producto 2"}), "Tablas, Producto 2");
  tour.step(p.waitWindow(kProducts), "the second product list");
  // This time it is the brand cell of the second product list, whose brand is looked up in MARCAS.
  tour.step(p.clickCell(kProducts, bp::BROWSE_1, 4, bp::COL_MARCA, true),
            "a double click on a brand");
  tour.step(p.type("Bos"), "part of a brand typed");
  // "Bos" matches no brand, so leaving the cell opens SelectMarcas at the first brand at or after
  // it. "Bos" padded with spaces sorts before "Bosch", so the list opens at "Bosch".
  tour.step(p.key(Qt::Key_Tab), "Tab: the brand looked up");
  tour.step(p.waitWindow(kBrands), "the brand picker");
  tour.save("brassol-brand-lookup", pictureOf(p.window(kProducts), {p.window(kBrands)}));
  // Select puts the highlighted brand into MAR:MARCAS, and the Tab that asked then acts with it.
  tour.step(p.click(kBrands, sm::SELECT), "Select the highlighted brand");
  tour.step(p.waitWindowGone(kBrands), "the brand picker closed");
  tour.step(p.click(kProducts, bp::CLOSE), "Cerrar the second product list");
  tour.step(p.waitWindowGone(kProducts), "the second product list closed");
  // Leaving through the frame's menu ends the program, which waitEnd awaits.
  tour.step(p.chooseMenu({"&File", "E&xit"}), "File, Exit");
  tour.step(p.waitEnd(), "Brassol's end");
}

}  // namespace screens
