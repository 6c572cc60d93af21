// Brands are kept in the OEM character set: a brand with a character it cannot hold (the euro
// sign, typographic quotes, the trade mark sign, the OE ligature) is refused with a message that
// names the character, the row stays open with what was typed and nothing is written; what the
// OEM set holds (Ñ, accents) is saved and read back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brassol/tests/scenario_support.h"
#include "brassol/windows/browse_marcas.h"
#include "runtime/codepage.h"
#include "runtime/vocabulary.h"

namespace {

using namespace brassol_test;
namespace bm = brassol::browse_marcas;

class OemBrands : public BrassolScenario {
 protected:
  int cell() { return p().cellEditor(kMarcas, bm::BROWSE_1); }
  testing::AssertionResult key(int keycode) { return p().pressKey(kMarcas, keycode); }
  testing::AssertionResult type(const char* utf8) { return p().typeText(kMarcas, cell(), utf8); }
};

TEST_F(OemBrands, ACharacterTheOemSetLacksIsRefusedByNameAndTheRowStaysOpen) {
  struct Case {
    const char* typed;  // UTF-8
    const char* named;  // in the message
  };
  const Case cases[] = {
      {"Precio 5€", "(U+20AC)"},
      {"“Comillas”", "(U+201C)"},
      {"Acme™", "(U+2122)"},
      {"Œuvre", "(U+0152)"},
  };
  seedBrands({"Sony"});
  start(brassol::BrowseMarcas);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(key(rt::InsertKey));
    ASSERT_NE(cell(), 0) << p().dump();
    ASSERT_TRUE(type(c.typed));
    ASSERT_TRUE(key(rt::EnterKey));
    auto box = p().pendingMessage();
    ASSERT_TRUE(box.has_value()) << p().dump();
    const std::string text = rt::cp1252ToUtf8(box->text);
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
    EXPECT_NE(text.find("MAR:MARCAS"), std::string::npos) << text;
    ASSERT_TRUE(p().answer(rt::BUTTON_OK));
    // The row is still being edited, with what the person typed.
    ASSERT_NE(cell(), 0) << p().dump();
    EXPECT_EQ(trim(p().text(kMarcas, cell())), c.typed);
    EXPECT_EQ(brands(), std::vector<std::string>{"Sony"});
    ASSERT_TRUE(key(rt::EscKey));
    EXPECT_EQ(cell(), 0);
  }
  // What the OEM set holds round-trips as typed.
  ASSERT_TRUE(key(rt::InsertKey));
  ASSERT_TRUE(type("ÑANDÚ"));
  ASSERT_TRUE(key(rt::EnterKey));
  EXPECT_FALSE(p().pendingMessage().has_value());
  EXPECT_EQ(brands(), (std::vector<std::string>{"Sony", "ÑANDÚ"}));
}

}  // namespace
