// The brand cell of BrowseProductos2 driven through the scripted front end: a brand found, a
// missing one picked or not, the drop button, a text longer than the brand key, a brand added in
// the picker, and a row saved by a click elsewhere with its text as it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brassol/tests/scenario_support.h"
#include "brassol/windows/browse_productos2.h"
#include "brassol/windows/select_marcas.h"
#include "runtime/vocabulary.h"

namespace {

using namespace brassol_test;
namespace bp = brassol::browse_productos;
namespace sm = brassol::select_marcas;

class Productos2 : public BrassolScenario {
 protected:
  void SetUp() override {
    seedBrands({"Acme", "Gallo", "Industrias Reunidas SA", "Sony"});
    seedProducts({product(1, "Caja", "Radio", "Sony"), product(2, "Bolsa", "Arroz", "Gallo")});
    start(brassol::BrowseProductos2);
  }
  int column() { return editColumn(kProductos, bp::BROWSE_1); }
  int cell() { return p().cellEditor(kProductos, bp::BROWSE_1); }
  std::string cellText() { return trim(p().text(kProductos, cell())); }
  testing::AssertionResult key(int keycode) { return p().pressKey(kProductos, keycode); }
  // Edits the brand of row `row` (a double click on its cell) and types `utf8` there.
  testing::AssertionResult typeBrand(int row, const char* utf8) {
    if (auto r = p().doubleClickCell(kProductos, bp::BROWSE_1, row, bp::COL_MARCA); !r) return r;
    if (column() != bp::COL_MARCA)
      return testing::AssertionFailure() << "not in the brand cell\n" << p().dump();
    return p().typeText(kProductos, cell(), utf8);
  }
  std::string storedBrand(std::size_t i) { return text(products().at(i).MARCA); }
  bool pickerOpen() { return p().hasWindow(kMarcas); }
  std::string pickerHighlighted() {
    const auto rows = listColumn(kMarcas, sm::BROWSE_1, 0);
    const int row = p().selectedRow(kMarcas, sm::BROWSE_1);
    return row >= 1 && row <= static_cast<int>(rows.size())
               ? rows[static_cast<std::size_t>(row - 1)]
               : "<none>";
  }
};

TEST_F(Productos2, TheBrandCellIsAnEntryWithADropButton) {
  ASSERT_TRUE(typeBrand(1, "Sony"));
  auto c = p().control(kProductos, cell());
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->type, rt::CONTROL_DropCombo);
  EXPECT_EQ(c->icon, rt::ICON_Pick);
  ASSERT_TRUE(key(rt::EscKey));
}

TEST_F(Productos2, AFoundBrandLetsTabMoveOnWithTheTextAsTyped) {
  ASSERT_TRUE(typeBrand(1, "gallo"));
  ASSERT_TRUE(key(rt::TabKey));
  EXPECT_FALSE(pickerOpen());
  EXPECT_EQ(column(), bp::COL_PECIO_UNITARIOS);
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_EQ(storedBrand(0), "gallo");
}

TEST_F(Productos2, AMissingBrandOpensThePickerAtTheTextAndSelectSavesTheRowWithIt) {
  ASSERT_TRUE(typeBrand(1, "H"));
  ASSERT_TRUE(key(rt::EnterKey));
  ASSERT_TRUE(pickerOpen()) << p().dump();
  EXPECT_EQ(pickerHighlighted(), "Industrias Reunidas SA");
  ASSERT_TRUE(p().pressKey(kMarcas, rt::DownKey));
  ASSERT_TRUE(p().click(kMarcas, sm::SELECT));
  EXPECT_FALSE(pickerOpen());
  // Enter then acts with the chosen brand: the row is saved.
  EXPECT_EQ(cell(), 0) << p().dump();
  EXPECT_EQ(storedBrand(0), "Sony");
  EXPECT_EQ(listColumn(kProductos, bp::BROWSE_1, 3)[0], "Sony");
}

TEST_F(Productos2, ACancelledPickKeepsTheCellOpenWithTheMissingText) {
  for (int k : {rt::TabKey, rt::ShiftTab, rt::EnterKey, rt::DownKey, rt::UpKey}) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(typeBrand(2, "Marca Nueva"));
    ASSERT_TRUE(key(k));
    ASSERT_TRUE(pickerOpen());
    ASSERT_TRUE(p().click(kMarcas, sm::CLOSE));
    EXPECT_FALSE(pickerOpen());
    EXPECT_EQ(column(), bp::COL_MARCA);
    EXPECT_EQ(cellText(), "Marca Nueva");
    ASSERT_TRUE(key(rt::EscKey));  // no lookup: the row's changes go
    EXPECT_FALSE(pickerOpen());
    EXPECT_EQ(cell(), 0);
    EXPECT_EQ(storedBrand(1), "Gallo");
  }
}

TEST_F(Productos2, TheDropButtonAlwaysOpensThePickerAndTheCellStaysOpen) {
  ASSERT_TRUE(typeBrand(1, "Sony"));
  ASSERT_TRUE(p().dropDown(kProductos, cell()));
  ASSERT_TRUE(pickerOpen());
  EXPECT_EQ(pickerHighlighted(), "Sony");
  ASSERT_TRUE(p().doubleClickCell(kMarcas, sm::BROWSE_1, 1, 1));  // Acme
  EXPECT_FALSE(pickerOpen());
  EXPECT_EQ(column(), bp::COL_MARCA);
  EXPECT_EQ(cellText(), "Acme");
  // Cancelled, the cell keeps what it had.
  ASSERT_TRUE(p().dropDown(kProductos, cell()));
  ASSERT_TRUE(p().closeWindow(kMarcas));
  EXPECT_EQ(column(), bp::COL_MARCA);
  EXPECT_EQ(cellText(), "Acme");
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_FALSE(pickerOpen());
  EXPECT_EQ(storedBrand(0), "Acme");
}

TEST_F(Productos2, ALongTextIsLookedUpByItsFirst22CharactersAndKeptWhole) {
  // The brand key holds 22 characters, the product's brand 25.
  ASSERT_TRUE(typeBrand(1, "Industrias Reunidas SA BA"));
  ASSERT_TRUE(key(rt::TabKey));
  EXPECT_FALSE(pickerOpen());
  EXPECT_EQ(column(), bp::COL_PECIO_UNITARIOS);
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_EQ(storedBrand(0), "Industrias Reunidas SA BA");
  // Differing within the first 22, it is missing.
  ASSERT_TRUE(typeBrand(2, "Industrias Reunidas S. BA"));
  ASSERT_TRUE(key(rt::TabKey));
  EXPECT_TRUE(pickerOpen());
  ASSERT_TRUE(p().click(kMarcas, sm::CLOSE));
  ASSERT_TRUE(key(rt::EscKey));
}

TEST_F(Productos2, ABrandAddedInThePickerIsChosenAtOnce) {
  ASSERT_TRUE(typeBrand(1, "Zanussi"));
  ASSERT_TRUE(key(rt::TabKey));
  ASSERT_TRUE(pickerOpen());
  ASSERT_TRUE(p().pressKey(kMarcas, rt::InsertKey));
  ASSERT_TRUE(p().typeText(kMarcas, p().cellEditor(kMarcas, sm::BROWSE_1), "Zanussi"));
  ASSERT_TRUE(p().pressKey(kMarcas, rt::EnterKey));
  ASSERT_TRUE(p().click(kMarcas, sm::SELECT));
  EXPECT_FALSE(pickerOpen());
  EXPECT_EQ(column(), bp::COL_PECIO_UNITARIOS);
  EXPECT_EQ(brands(), (std::vector<std::string>{"Acme", "Gallo", "Industrias Reunidas SA", "Sony",
                                                "Zanussi"}));
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_EQ(storedBrand(0), "Zanussi");
}

TEST_F(Productos2, ARowLeftByAClickElsewhereKeepsAMissingBrandAsItStands) {
  ASSERT_TRUE(typeBrand(1, "Sin Marca"));
  ASSERT_TRUE(p().clickCell(kProductos, bp::BROWSE_1, 2, 2));
  EXPECT_FALSE(pickerOpen());
  EXPECT_EQ(cell(), 0);
  EXPECT_EQ(storedBrand(0), "Sin Marca");
  // And so does a key pressed in another cell.
  ASSERT_TRUE(typeBrand(2, "Otra"));
  ASSERT_TRUE(p().doubleClickCell(kProductos, bp::BROWSE_1, 2, bp::COL_DESCRPCION));
  ASSERT_EQ(column(), bp::COL_DESCRPCION);
  ASSERT_TRUE(key(rt::DownKey));
  EXPECT_FALSE(pickerOpen());
  EXPECT_EQ(storedBrand(1), "Otra");
}

}  // namespace
