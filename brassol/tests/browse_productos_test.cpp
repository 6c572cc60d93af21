// The product list BrowseProductos driven through the scripted front end: its window, the two
// orders by tab and their locators, inserting, changing and deleting products in the list's cells
// (the number given at once and given back by Esc, the keys that save, ask or discard, Cancel on
// the question), the list menu and viewing a row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brassol/tables/productos.h"
#include "brassol/tests/scenario_support.h"
#include "brassol/windows/browse_productos.h"
#include "framework/request_codes.h"
#include "runtime/vocabulary.h"

namespace {

using namespace brassol_test;
namespace bp = brassol::browse_productos;

// Fixture for the product list. Each test seeds the rows it needs, then starts the window, and
// reads the shown list and the stored records back through these helpers.
class Productos : public BrassolScenario {
 protected:
  // Three products: numbers 1 to 3, descriptions out of number order.
  void seedThree() {
    // The descriptions Radio, arroz and Atun sort as arroz, Atun, Radio under the case-insensitive
    // description key, unlike the number order 1, 2, 3.
    seedProducts({product(1, "Caja", "Radio", "Sony", "25.50", 4, 2),
                  product(2, "Bolsa", "arroz", "Gallo", "1.20", 100, 20),
                  product(3, "Lata", "Atun", "Calvo", "2.05", 30, 10)});
  }
  // Column 0 holds the number and column 2 the description, both as shown text.
  std::vector<std::string> numbers() { return listColumn(kProductos, bp::BROWSE_1, 0); }
  std::vector<std::string> descriptions() { return listColumn(kProductos, bp::BROWSE_1, 2); }
  int column() { return editColumn(kProductos, bp::BROWSE_1); }
  // Zero when no cell is being edited; the tests use this to tell whether a row edit is still
  // open.
  int cell() { return p().cellEditor(kProductos, bp::BROWSE_1); }
  testing::AssertionResult key(int keycode) { return p().pressKey(kProductos, keycode); }
  testing::AssertionResult type(const char* utf8) { return p().typeText(kProductos, cell(), utf8); }
  // Rows count from 1.
  int highlighted() { return p().selectedRow(kProductos, bp::BROWSE_1); }
};

TEST_F(Productos, WindowOpensOnTheNumberTabWithItsTextsAndAnEmptyListOffersOnlyInsert) {
  start(brassol::BrowseProductos);
  EXPECT_EQ(p().title(kProductos), "Mantenimiento Poducto");
  struct Text {
    int feq;
    const char* text;
  };
  // The texts are compared exactly, including their stray spaces and the & that marks each access
  // key.
  for (const Text& t :
       {Text{bp::TAB_2, "IdProducto"}, Text{bp::TAB_3, "Descripcion "}, Text{bp::VIEW_2, "&Vista"},
        Text{bp::INSERT_3, "&Agregar "}, Text{bp::CHANGE_3, "&Cambiar"},
        Text{bp::DELETE_3, "& Borrar"}, Text{bp::CLOSE, "&Cerrar"}})
    EXPECT_EQ(p().text(kProductos, t.feq), t.text) << t.feq;
  auto sheet = p().control(kProductos, bp::CURRENTTAB);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(sheet->current_tab, bp::TAB_2);
  EXPECT_EQ(p().focus(kProductos), bp::BROWSE_1);
  // With no rows, only Insert is enabled.
  for (int feq : {bp::VIEW_2, bp::CHANGE_3, bp::DELETE_3})
    EXPECT_FALSE(p().enabled(kProductos, feq)) << feq;
  EXPECT_TRUE(p().enabled(kProductos, bp::INSERT_3));
  EXPECT_TRUE(products().empty());
  // The list menu greys them too.
  ASSERT_TRUE(p().click(kProductos, bp::BROWSE_1, rt::MouseRight));
  auto menu = p().pendingPopup();
  ASSERT_TRUE(menu.has_value()) << p().dump();
  EXPECT_EQ(menu->items, (std::vector<std::string>{"&Insert", "~&Change", "~&Delete", "~&View"}));
  ASSERT_TRUE(p().choosePopup(0));

  // The Insert key opens the first row with number 1, editing in "Enavases".
  ASSERT_TRUE(key(rt::InsertKey));
  ASSERT_NE(cell(), 0) << p().dump();
  EXPECT_EQ(column(), bp::COL_ENAVASES);
  // The new row's number is shown padded to seven digits.
  EXPECT_EQ(numbers(), std::vector<std::string>{"0000001"});
  // products() reads the stored records, so the new row is already written before anything is
  // typed.
  ASSERT_EQ(products().size(), 1u);  // the number is reserved at once
}

TEST_F(Productos, EnterSavesTheTypedRowAndDownCarriesOnInTheSameColumn) {
  seedThree();
  start(brassol::BrowseProductos);
  // Ctrl+Enter changes the highlighted first row and opens it at the first editable column.
  ASSERT_TRUE(key(rt::CtrlEnter));  // change the first row
  ASSERT_EQ(column(), bp::COL_ENAVASES);
  ASSERT_TRUE(key(rt::TabKey));
  ASSERT_EQ(column(), bp::COL_DESCRPCION);
  ASSERT_TRUE(type("Radio portatil"));
  // Down saves the row and opens the next row in the same column.
  ASSERT_TRUE(key(rt::DownKey));
  // Saved without a question; the second row is edited in the same column.
  EXPECT_TRUE(p().messages().empty());
  EXPECT_EQ(text(products()[0].DESCRPCION), "Radio portatil");
  EXPECT_EQ(column(), bp::COL_DESCRPCION);
  EXPECT_EQ(editRow(kProductos, bp::BROWSE_1), 2);
  ASSERT_TRUE(type("Arroz largo"));
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_EQ(cell(), 0);
  EXPECT_TRUE(p().messages().empty());
  EXPECT_EQ(text(products()[1].DESCRPCION), "Arroz largo");
  // Editing leaves the number order unchanged.
  EXPECT_EQ(numbers(), (std::vector<std::string>{"0000001", "0000002", "0000003"}));
}

TEST_F(Productos, TabThroughAnUntouchedRowAsksNothingAndWritesNothing) {
  seedThree();
  start(brassol::BrowseProductos);
  const auto before = products();
  ASSERT_TRUE(key(rt::CtrlEnter));
  // Tab moves through every column from Enavases to Reoden; the last Tab, past Reoden, closes the
  // row.
  for (int c = bp::COL_ENAVASES; c <= bp::COL_REODEN; ++c) {
    ASSERT_EQ(column(), c);
    ASSERT_TRUE(key(rt::TabKey));
  }
  EXPECT_EQ(cell(), 0) << p().dump();
  EXPECT_TRUE(p().messages().empty());
  const auto after = products();
  ASSERT_EQ(after.size(), before.size());
  // A byte-for-byte match over all records shows nothing was written.
  EXPECT_EQ(std::memcmp(after.data(), before.data(), sizeof(brassol::PRODUCTOS) * after.size()), 0);
}

TEST_F(Productos, TabPastReodenOnAChangedRowAsksAndCancelGoesBackToTheFirstEditableColumn) {
  seedThree();
  start(brassol::BrowseProductos);
  ASSERT_TRUE(key(rt::CtrlEnter));
  ASSERT_TRUE(type("Estuche"));
  // These Tabs stop at Reoden, one Tab short of the question.
  for (int c = bp::COL_ENAVASES; c < bp::COL_REODEN; ++c) ASSERT_TRUE(key(rt::TabKey));
  ASSERT_EQ(column(), bp::COL_REODEN);
  ASSERT_TRUE(key(rt::TabKey));
  auto box = p().pendingMessage();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->caption, "Save Record");
  EXPECT_EQ(box->text, "Do you want to save the changes to this record?");
  EXPECT_EQ(box->buttons, rt::BUTTON_YES | rt::BUTTON_NO | rt::BUTTON_CANCEL);
  ASSERT_TRUE(p().answer(rt::BUTTON_CANCEL));
  // The row stays open, from "Enavases", with the typed text.
  EXPECT_EQ(column(), bp::COL_ENAVASES);
  EXPECT_EQ(trim(p().text(kProductos, cell())), "Estuche");
  // The stored record still holds the old text, because Cancel writes nothing.
  EXPECT_EQ(text(products()[0].ENAVASES), "Caja");
  // Asked again, Yes saves.
  for (int c = bp::COL_ENAVASES; c <= bp::COL_REODEN; ++c) ASSERT_TRUE(key(rt::TabKey));
  ASSERT_TRUE(p().answer(rt::BUTTON_YES));
  EXPECT_EQ(cell(), 0);
  EXPECT_EQ(text(products()[0].ENAVASES), "Estuche");
}

TEST_F(Productos, EscGivesANewRowsNumberBackAndEnterSavesAnUntouchedNewRowWithItsNumberOnly) {
  seedThree();
  start(brassol::BrowseProductos);
  const auto before = p().listRows(kProductos, bp::BROWSE_1);
  ASSERT_TRUE(p().click(kProductos, bp::INSERT_3));
  // The new row opens below the highlighted row, and its number, 4, is one past the highest
  // stored.
  EXPECT_EQ(editRow(kProductos, bp::BROWSE_1), 2);  // below the highlighted first row
  EXPECT_EQ(numbers(), (std::vector<std::string>{"0000001", "0000004", "0000002", "0000003"}));
  EXPECT_EQ(products().size(), 4u);
  ASSERT_TRUE(type("Frasco"));
  ASSERT_TRUE(key(rt::EscKey));
  EXPECT_EQ(cell(), 0);
  EXPECT_TRUE(p().messages().empty());
  // Esc removes the reserved record, so the count and the list return to what they were.
  EXPECT_EQ(products().size(), 3u);
  EXPECT_EQ(p().listRows(kProductos, bp::BROWSE_1), before);

  // The number given back is given again; Enter at once keeps a product with only its number.
  ASSERT_TRUE(key(rt::InsertKey));
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_TRUE(p().messages().empty());
  const auto all = products();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3].IDPRODUCTO, 4);
  EXPECT_EQ(text(all[3].DESCRPCION), "");
  // The fields left untouched are stored empty, and the price as zero.
  EXPECT_TRUE(all[3].PECIO_UNITARIOS.value().isZero());
}

TEST_F(Productos, DownAfterANewRowOpensAnotherNewRow) {
  start(brassol::BrowseProductos);
  ASSERT_TRUE(key(rt::InsertKey));
  ASSERT_TRUE(type("Caja"));
  // Down on a new row saves it and opens a second new row, numbered 2.
  ASSERT_TRUE(key(rt::DownKey));
  EXPECT_EQ(column(), bp::COL_ENAVASES);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"0000001", "0000002"}));
  // Esc discards only the second row; the first stays stored with its text.
  ASSERT_TRUE(key(rt::EscKey));
  const auto all = products();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(text(all[0].ENAVASES), "Caja");
}

TEST_F(Productos, DeleteRemovesTheHighlightedProductWithoutAQuestion) {
  seedThree();
  start(brassol::BrowseProductos);
  // Highlights product 2 (row 2).
  ASSERT_TRUE(p().clickCell(kProductos, bp::BROWSE_1, 2, 1));
  ASSERT_TRUE(key(rt::DeleteKey));
  EXPECT_TRUE(p().messages().empty());
  EXPECT_EQ(numbers(), (std::vector<std::string>{"0000001", "0000003"}));
  // The button deletes the row now highlighted, again without asking, leaving one product.
  ASSERT_TRUE(p().click(kProductos, bp::DELETE_3));
  EXPECT_TRUE(p().messages().empty());
  ASSERT_EQ(products().size(), 1u);
}

TEST_F(Productos, DoubleClickStartsInTheClickedColumnAndOnTheNumberInEnavases) {
  seedThree();
  start(brassol::BrowseProductos);
  // The number cannot be edited, so a double click on it starts the edit in Enavases.
  ASSERT_TRUE(p().doubleClickCell(kProductos, bp::BROWSE_1, 2, bp::COL_IDPRODUCTO));
  EXPECT_EQ(column(), bp::COL_ENAVASES);
  EXPECT_EQ(editRow(kProductos, bp::BROWSE_1), 2);
  // The number column is grey while the row is edited.
  auto list = p().control(kProductos, bp::BROWSE_1);
  ASSERT_TRUE(list.has_value());
  ASSERT_GE(list->columns.size(), 1u);
  EXPECT_TRUE(list->columns[0].grey);
  ASSERT_TRUE(key(rt::EscKey));
  // A double click on an editable column starts the edit there.
  ASSERT_TRUE(p().doubleClickCell(kProductos, bp::BROWSE_1, 3, bp::COL_EXISTENCIA));
  EXPECT_EQ(column(), bp::COL_EXISTENCIA);
  ASSERT_TRUE(key(rt::EscKey));
}

TEST_F(Productos, TabsChooseTheOrderAndTheLocatorFollowsIt) {
  seedThree();
  // Product 4 has no description, so it appears by number but not by description.
  seedProducts({product(4, "Caja", "", "X"), product(5, "Paquete", "Azucar", "Ledesma")});
  start(brassol::BrowseProductos);
  EXPECT_EQ(numbers(),
            (std::vector<std::string>{"0000001", "0000002", "0000003", "0000004", "0000005"}));
  // By number, a digit finds the first number that begins with it... numbers shown as 0000001
  // are stored as 1: typing 3 goes to product 3.
  ASSERT_TRUE(p().typeChar(kProductos, bp::BROWSE_1, '3'));
  EXPECT_EQ(highlighted(), 3);

  // The second tab switches the list to the description key.
  ASSERT_TRUE(p().chooseTab(kProductos, bp::CURRENTTAB, bp::TAB_3));
  // By description, case ignored; the product without a description is not in this order.
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"arroz", "Atun", "Azucar", "Radio"}));
  ASSERT_TRUE(p().typeChar(kProductos, bp::BROWSE_1, 'r'));
  EXPECT_EQ(descriptions()[static_cast<std::size_t>(highlighted() - 1)], "Radio");
  // The locator ignores case: 'A' lands on "arroz".
  ASSERT_TRUE(p().typeChar(kProductos, bp::BROWSE_1, 'A'));
  EXPECT_EQ(descriptions()[static_cast<std::size_t>(highlighted() - 1)], "arroz");
  ASSERT_TRUE(p().typeChar(kProductos, bp::BROWSE_1, 'a'));
  EXPECT_EQ(descriptions()[static_cast<std::size_t>(highlighted() - 1)], "Atun");

  // Back in number order, all five products are shown again.
  ASSERT_TRUE(p().chooseTab(kProductos, bp::CURRENTTAB, bp::TAB_2));
  EXPECT_EQ(numbers().size(), 5u);
  EXPECT_EQ(numbers()[0], "0000001");
}

TEST_F(Productos, TheListMenuOffersTheFrameworksItems) {
  seedThree();
  start(brassol::BrowseProductos);
  // With rows present and one clicked, every item in the list menu is enabled.
  ASSERT_TRUE(p().clickCell(kProductos, bp::BROWSE_1, 1, 3, rt::MouseRight));
  auto menu = p().pendingPopup();
  ASSERT_TRUE(menu.has_value()) << p().dump();
  EXPECT_EQ(menu->items, (std::vector<std::string>{"&Insert", "&Change", "&Delete", "&View"}));
  ASSERT_TRUE(p().choosePopup("&Change"));
  EXPECT_EQ(column(), bp::COL_ENAVASES);
  ASSERT_TRUE(key(rt::EscKey));
}

TEST_F(Productos, VistaShowsTheRowReadOnlyInItsCellsAndWritesNothing) {
  seedThree();
  start(brassol::BrowseProductos);
  const auto before = products();
  ASSERT_TRUE(p().clickCell(kProductos, bp::BROWSE_1, 2, 1));
  // Shift+Enter views the highlighted row, starting read-only at the number column.
  ASSERT_TRUE(key(rt::ShiftEnter));
  ASSERT_NE(cell(), 0) << p().dump();
  EXPECT_EQ(column(), bp::COL_IDPRODUCTO);
  EXPECT_EQ(editRow(kProductos, bp::BROWSE_1), 2);
  EXPECT_TRUE(p().readOnly(kProductos, cell()));
  EXPECT_EQ(trim(p().text(kProductos, cell())), "0000002");
  // Tab walks the row; typing changes nothing.
  ASSERT_TRUE(key(rt::TabKey));
  ASSERT_TRUE(key(rt::TabKey));
  EXPECT_EQ(column(), bp::COL_DESCRPCION);
  EXPECT_EQ(trim(p().text(kProductos, cell())), "arroz");
  ASSERT_TRUE(key(rt::ShiftTab));
  EXPECT_EQ(column(), bp::COL_ENAVASES);
  (void)p().typeText(kProductos, cell(), "Otra cosa");
  // Enter ends the view without asking and without writing.
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_EQ(cell(), 0);
  EXPECT_TRUE(p().messages().empty());
  EXPECT_EQ(highlighted(), 2);
  const auto after = products();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(std::memcmp(after.data(), before.data(), sizeof(brassol::PRODUCTOS) * after.size()), 0);

  // A click on another row ends the view there; the list menu's "&View" starts one too.
  ASSERT_TRUE(p().click(kProductos, bp::VIEW_2));
  ASSERT_NE(cell(), 0);
  // A click on another row ends the view and highlights that row.
  ASSERT_TRUE(p().clickCell(kProductos, bp::BROWSE_1, 3, 2));
  EXPECT_EQ(cell(), 0);
  EXPECT_EQ(highlighted(), 3);
  ASSERT_TRUE(p().clickCell(kProductos, bp::BROWSE_1, 3, 3, rt::MouseRight));
  ASSERT_TRUE(p().choosePopup("&View"));
  EXPECT_EQ(column(), bp::COL_IDPRODUCTO);
  ASSERT_TRUE(key(rt::EscKey));
  EXPECT_EQ(cell(), 0);
  EXPECT_EQ(products().size(), 3u);

  // Another tab ends a view and re-sorts.
  ASSERT_TRUE(key(rt::ShiftEnter));
  ASSERT_NE(cell(), 0);
  // Changing tabs while viewing ends the view and shows the description order.
  ASSERT_TRUE(p().chooseTab(kProductos, bp::CURRENTTAB, bp::TAB_3));
  EXPECT_EQ(cell(), 0);
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"arroz", "Atun", "Radio"}));
}

TEST_F(Productos, AWindowOpenedToViewOffersNoInsertChangeOrDelete) {
  seedThree();
  // The request code is set before the window runs, which opens it for viewing only.
  start([] {
    fw::GlobalRequest = fw::ViewRecord;
    brassol::BrowseProductos();
  });
  // Insert, Ctrl+Enter and Delete are accepted, but each does nothing.
  for (int k : {rt::InsertKey, rt::CtrlEnter, rt::DeleteKey}) ASSERT_TRUE(key(k));
  ASSERT_TRUE(p().click(kProductos, bp::INSERT_3));
  ASSERT_TRUE(p().click(kProductos, bp::DELETE_3));
  EXPECT_EQ(cell(), 0);
  EXPECT_EQ(products().size(), 3u);
  // Shift+Enter still opens a read-only view.
  ASSERT_TRUE(p().pressKey(kProductos, bp::BROWSE_1, rt::ShiftEnter));
  ASSERT_NE(cell(), 0);
  EXPECT_TRUE(p().readOnly(kProductos, cell()));
}

}  // namespace
