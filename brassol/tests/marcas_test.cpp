// The brand list BrowseMarcas and the brand picker SelectMarcas driven through the scripted front
// end: their windows, brands inserted, changed and deleted in the list (a duplicate by letter case
// and a blank brand refused with the row kept open, an untouched new row dropped without a
// question), the locator, viewing a row, and the select protocol as a caller sees it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brassol/tables/marcas.h"
#include "brassol/tests/scenario_support.h"
#include "brassol/windows/brand_editor.h"
#include "brassol/windows/browse_marcas.h"
#include "brassol/windows/select_marcas.h"
#include "framework/request_codes.h"
#include "runtime/vocabulary.h"

namespace {

using namespace brassol_test;
namespace bm = brassol::browse_marcas;
namespace sm = brassol::select_marcas;

class Marcas : public BrassolScenario {
 protected:
  std::vector<std::string> listed() { return listColumn(kMarcas, bm::BROWSE_1, 0); }
  int cell() { return p().cellEditor(kMarcas, bm::BROWSE_1); }
  testing::AssertionResult key(int keycode) { return p().pressKey(kMarcas, keycode); }
  // Goes to whatever cell editor is open at the moment of the call.
  testing::AssertionResult type(const char* utf8) { return p().typeText(kMarcas, cell(), utf8); }
  std::string highlighted() {
    const auto rows = listed();
    const int row = p().selectedRow(kMarcas, bm::BROWSE_1);
    return row >= 1 && row <= static_cast<int>(rows.size())
               ? rows[static_cast<std::size_t>(row - 1)]
               : "<none>";
  }
};

TEST_F(Marcas, BrowseMarcasHasItsTextsAndIsNotSelecting) {
  seedBrands({"Sony", "Acme"});
  start(brassol::BrowseMarcas);
  EXPECT_EQ(p().title(kMarcas), "Marcas ");
  struct Text {
    int feq;
    const char* text;
  };
  for (const Text& t : {Text{bm::VIEW_2, "&Vista"}, Text{bm::INSERT_3, "&Agregar "},
                        Text{bm::CHANGE_3, "&Cambiar "}, Text{bm::DELETE_3, "&Borrar"},
                        Text{bm::TAB_2, "Marca"}, Text{bm::CLOSE, "&Cerrar"}})
    EXPECT_EQ(p().text(kMarcas, t.feq), t.text) << t.feq;
  // Seeded as Sony, Acme, but listed in order, so row 2 below is Sony.
  EXPECT_EQ(listed(), (std::vector<std::string>{"Acme", "Sony"}));
  // A double click changes the row.
  ASSERT_TRUE(p().doubleClickCell(kMarcas, bm::BROWSE_1, 2, 1));
  ASSERT_NE(cell(), 0) << p().dump();
  // The typed text replaces the cell's content.
  ASSERT_TRUE(type("Sony Corp"));
  ASSERT_TRUE(key(rt::EnterKey));
  // Saving a valid change shows no message box.
  EXPECT_TRUE(p().messages().empty());
  EXPECT_EQ(brands(), (std::vector<std::string>{"Acme", "Sony Corp"}));
  ASSERT_TRUE(p().click(kMarcas, bm::CLOSE));
  EXPECT_EQ(p().end(), 0);
}

TEST_F(Marcas, NewBrandsAreSavedByEnterAndAnUntouchedNewRowGoesWithoutAQuestion) {
  start(brassol::BrowseMarcas);
  // With an empty table there is no row to view, so Vista starts disabled.
  EXPECT_FALSE(p().enabled(kMarcas, bm::VIEW_2));
  ASSERT_TRUE(p().click(kMarcas, bm::INSERT_3));
  ASSERT_TRUE(type("Ñandú"));
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_EQ(brands(), std::vector<std::string>{"Ñandú"});
  // Left untouched by each way of leaving it, a new row is dropped and nothing is written.
  for (int k : {rt::EnterKey, rt::DownKey, rt::UpKey, rt::TabKey}) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(key(rt::InsertKey));
    ASSERT_NE(cell(), 0);
    ASSERT_TRUE(key(k));
    EXPECT_EQ(cell(), 0) << p().dump();
    EXPECT_TRUE(p().messages().empty());
    EXPECT_EQ(listed(), std::vector<std::string>{"Ñandú"});
  }
  EXPECT_EQ(brands(), std::vector<std::string>{"Ñandú"});
}

TEST_F(Marcas, ADuplicateByLetterCaseIsRefusedAndTheRowStaysOpen) {
  seedBrands({"Sony"});
  start(brassol::BrowseMarcas);
  ASSERT_TRUE(key(rt::InsertKey));
  ASSERT_TRUE(type("SONY"));
  ASSERT_TRUE(key(rt::EnterKey));
  auto box = p().pendingMessage();
  ASSERT_TRUE(box.has_value()) << p().dump();
  // The refusal's text ends with the name of the key that holds brands unique.
  const std::string tail = "MAR:MarcaKey";
  ASSERT_GE(box->text.size(), tail.size());
  EXPECT_EQ(box->text.substr(box->text.size() - tail.size()), tail) << box->text;
  // After OK the row is still open and still holds the refused text, so the user can correct it.
  ASSERT_TRUE(p().answer(rt::BUTTON_OK));
  ASSERT_NE(cell(), 0);
  EXPECT_EQ(trim(p().text(kMarcas, cell())), "SONY");
  // Sonya differs from Sony by more than case, so it is accepted alongside it.
  ASSERT_TRUE(type("Sonya"));
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_EQ(brands(), (std::vector<std::string>{"Sony", "Sonya"}));
}

TEST_F(Marcas, ABrandWithACharacterTheOemTableCannotHoldIsRefusedAndTheRowStaysOpen) {
  start(brassol::BrowseMarcas);
  ASSERT_TRUE(key(rt::InsertKey));
  ASSERT_TRUE(type("Euro€"));
  ASSERT_TRUE(key(rt::EnterKey));
  auto box = p().pendingMessage();
  ASSERT_TRUE(box.has_value()) << p().dump();
  // The message quotes the character the table cannot hold.
  EXPECT_NE(box->text.find("€"), std::string::npos) << box->text;
  ASSERT_TRUE(p().answer(rt::BUTTON_OK));
  ASSERT_NE(cell(), 0);
  EXPECT_EQ(trim(p().text(kMarcas, cell())), "Euro€");
  // Nothing was written while the row stayed open.
  EXPECT_TRUE(brands().empty());
  // What OEM holds is kept as typed.
  ASSERT_TRUE(type("Ñandú"));
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_EQ(brands(), std::vector<std::string>{"Ñandú"});
}

TEST_F(Marcas, ABrandClearedToBlankIsRefusedAndEscGivesItBack) {
  seedBrands({"Acme", "Sony"});
  start(brassol::BrowseMarcas);
  // Ctrl+Enter opens the highlighted row, Acme, for change, and the empty text clears it.
  ASSERT_TRUE(key(rt::CtrlEnter));
  ASSERT_TRUE(type(""));
  // Enter, Down and Tab are each refused with the blank-brand caption, and the row stays open
  // after every OK.
  for (int k : {rt::EnterKey, rt::DownKey, rt::TabKey}) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(key(k));
    auto box = p().pendingMessage();
    ASSERT_TRUE(box.has_value()) << p().dump();
    EXPECT_EQ(box->caption, brassol::kBlankBrandCaption);
    ASSERT_TRUE(p().answer(rt::BUTTON_OK));
    EXPECT_NE(cell(), 0);
  }
  // Leaving the row by a click on a button is refused the same way.
  ASSERT_TRUE(p().click(kMarcas, bm::CLOSE));
  ASSERT_TRUE(p().answer(rt::BUTTON_OK));
  EXPECT_TRUE(p().hasWindow(kMarcas));
  EXPECT_NE(cell(), 0);
  // Esc abandons the change, so Acme comes back both in the list and in the table.
  ASSERT_TRUE(key(rt::EscKey));
  EXPECT_EQ(cell(), 0);
  EXPECT_EQ(listed(), (std::vector<std::string>{"Acme", "Sony"}));
  EXPECT_EQ(brands(), (std::vector<std::string>{"Acme", "Sony"}));
}

TEST_F(Marcas, DeleteIsImmediateAndTheLocatorIgnoresCase) {
  seedBrands({"Acme", "Bic", "bosch", "Sony"});
  start(brassol::BrowseMarcas);
  // B goes to Bic; the lower-case b then moves on to bosch, so the locator matches regardless of
  // letter case.
  ASSERT_TRUE(p().typeChar(kMarcas, bm::BROWSE_1, 'B'));
  EXPECT_EQ(highlighted(), "Bic");
  ASSERT_TRUE(p().typeChar(kMarcas, bm::BROWSE_1, 'b'));
  EXPECT_EQ(highlighted(), "bosch");
  // The highlighted bosch is deleted with no confirmation box.
  ASSERT_TRUE(key(rt::DeleteKey));
  EXPECT_TRUE(p().messages().empty());
  EXPECT_EQ(brands(), (std::vector<std::string>{"Acme", "Bic", "Sony"}));
  ASSERT_TRUE(p().typeChar(kMarcas, bm::BROWSE_1, 's'));
  EXPECT_EQ(highlighted(), "Sony");
}

TEST_F(Marcas, VistaShowsTheBrandReadOnly) {
  seedBrands({"Acme"});
  start(brassol::BrowseMarcas);
  ASSERT_TRUE(p().click(kMarcas, bm::VIEW_2));
  ASSERT_NE(cell(), 0);
  EXPECT_TRUE(p().readOnly(kMarcas, cell()));
  EXPECT_EQ(trim(p().text(kMarcas, cell())), "Acme");
  // Tab past the only column ends the view, and nothing is written.
  ASSERT_TRUE(key(rt::TabKey));  // past the only column: the view ends
  EXPECT_EQ(cell(), 0);
  EXPECT_EQ(brands(), std::vector<std::string>{"Acme"});
}

// ----- The picker -----

class Picking : public Marcas {
 protected:
  // Same column as listed, but in the picker's browse control.
  std::vector<std::string> pickerListed() { return listColumn(kMarcas, sm::BROWSE_1, 0); }
  std::string pickerHighlighted() {
    const auto rows = pickerListed();
    const int row = p().selectedRow(kMarcas, sm::BROWSE_1);
    return row >= 1 && row <= static_cast<int>(rows.size())
               ? rows[static_cast<std::size_t>(row - 1)]
               : "<none>";
  }
  // The program must end with 0 before the recorded pick is read.
  PickResult finish() {
    EXPECT_EQ(p().end(), 0);
    return LastPick();
  }
};

// bo opens at Bosch; the empty text at the first brand, Acme. C opens at Sony, the first brand
// after it, and zz, past every brand, also at Sony, the last row. Each case is cancelled by the
// close box.
TEST_F(Picking, OpensAtTheFirstBrandAtOrAfterTheCallersText) {
  seedBrands({"Acme", "Bic", "Bosch", "Sony"});
  struct Case {
    const char* text;
    const char* opens_at;
  };
  for (const Case& c :
       {Case{"bo", "Bosch"}, Case{"", "Acme"}, Case{"C", "Sony"}, Case{"zz", "Sony"}}) {
    SCOPED_TRACE(c.text);
    SetPick(brand(c.text), fw::SelectRecord);
    start(Picker);
    EXPECT_EQ(pickerHighlighted(), c.opens_at);
    EXPECT_TRUE(p().enabled(kMarcas, sm::SELECT));
    auto select = p().control(kMarcas, sm::SELECT);
    ASSERT_TRUE(select.has_value());
    // Select is the default button, so Enter in the picker selects.
    EXPECT_TRUE(select->is_default);
    ASSERT_TRUE(p().closeWindow(kMarcas));
    EXPECT_EQ(finish().response, fw::RequestCancelled);
  }
}

// With Acme, Bic, Sony, the text B opens at Bic in row 2; the button, a double click on that row,
// and Select in its right-click menu all complete the request with Bic.
TEST_F(Picking, SelectDoubleClickAndTheMenuReturnTheHighlightedBrand) {
  seedBrands({"Acme", "Bic", "Sony"});
  enum How { Button, DoubleClick, Menu };
  for (How how : {Button, DoubleClick, Menu}) {
    SCOPED_TRACE(how);
    SetPick(brand("B"), fw::SelectRecord);
    start(Picker);
    switch (how) {
      case Button: ASSERT_TRUE(p().click(kMarcas, sm::SELECT)); break;
      case DoubleClick: ASSERT_TRUE(p().doubleClickCell(kMarcas, sm::BROWSE_1, 2, 1)); break;
      case Menu:
        ASSERT_TRUE(p().clickCell(kMarcas, sm::BROWSE_1, 2, 1, rt::MouseRight));
        ASSERT_TRUE(p().choosePopup("&Select"));
        break;
    }
    const PickResult r = finish();
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.response, fw::RequestCompleted);
    EXPECT_EQ(text(r.out.MARCAS), "Bic");
  }
}

// The caller's field is filled with bytes no brand would hold, across its whole length. Cerrar
// must hand every byte back unchanged, while the brand added meanwhile still goes into the table.
TEST_F(Picking, CerrarPutsTheCallersBufferBackByteForByte) {
  seedBrands({"Acme", "Sony"});
  brassol::MARCAS in{};
  // Bytes no brand would hold, past the text too: all of them must come back.
  const char bytes[] =
      "so\x01\xFFny\t  \x7F   xyz   \xA0"
      "ab";
  // Fills the field exactly; the literal's terminating zero is not copied into it.
  static_assert(sizeof bytes - 1 == sizeof in.MARCAS);
  std::memcpy(in.MARCAS, bytes, sizeof in.MARCAS);
  SetPick(in, fw::SelectRecord);
  start(Picker);
  // Moving about, changing and adding brands meanwhile changes nothing for the caller.
  ASSERT_TRUE(p().pressKey(kMarcas, rt::DownKey));
  ASSERT_TRUE(p().pressKey(kMarcas, rt::InsertKey));
  ASSERT_TRUE(p().typeText(kMarcas, p().cellEditor(kMarcas, sm::BROWSE_1), "Zeta"));
  ASSERT_TRUE(p().pressKey(kMarcas, rt::EnterKey));
  ASSERT_TRUE(p().click(kMarcas, sm::CLOSE));
  const PickResult r = finish();
  EXPECT_EQ(r.response, fw::RequestCancelled);
  // Compares the whole field, not only the text up to its first blank or zero.
  EXPECT_EQ(std::memcmp(r.out.MARCAS, in.MARCAS, sizeof in.MARCAS), 0);
  EXPECT_EQ(brands(), (std::vector<std::string>{"Acme", "Sony", "Zeta"}));
}

TEST_F(Picking, ABrandInsertedInThePickerCanBeSelectedAtOnce) {
  SetPick(brand("Nueva"), fw::SelectRecord);
  start(Picker);
  // An empty table: only cancelling or inserting is possible.
  EXPECT_FALSE(p().enabled(kMarcas, sm::SELECT));
  ASSERT_TRUE(p().click(kMarcas, sm::INSERT_3));
  ASSERT_TRUE(p().typeText(kMarcas, p().cellEditor(kMarcas, sm::BROWSE_1), "Nueva Marca"));
  ASSERT_TRUE(p().pressKey(kMarcas, rt::EnterKey));
  EXPECT_TRUE(p().enabled(kMarcas, sm::SELECT));
  // The new brand becomes the highlighted row, so Select returns it directly.
  EXPECT_EQ(pickerHighlighted(), "Nueva Marca");
  ASSERT_TRUE(p().click(kMarcas, sm::SELECT));
  const PickResult r = finish();
  EXPECT_EQ(r.response, fw::RequestCompleted);
  EXPECT_EQ(text(r.out.MARCAS), "Nueva Marca");
}

}  // namespace
