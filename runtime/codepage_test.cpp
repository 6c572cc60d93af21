/*
 * Tests the code page conversions with tables of known characters, exhaustive loops over all 256
 * bytes, and malformed UTF-8. Most cases check both directions of a conversion together with the
 * lossy flag, so a mapping that changes only one direction, or reports loss wrongly, fails. Case
 * folding is checked on the accented letters and for being its own inverse on every byte. The last
 * test ties firstUnheldIn1252 and codePointName to the lossy result of utf8ToCp1252.
 */
#include "runtime/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

// Holds every byte 0x00..0xFF once, in order, including NUL, which push_back stores like any other
// char.
std::string allBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

TEST(Codepage, Cp1252ToUtf8KnownCharacters) {
  struct Case {
    std::string cp1252;
    std::string utf8;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\x80", "€"},
      {"\x81", "\xC2\x81"},  // undefined byte keeps its number
      {"\x9D", "\xC2\x9D"},
      {"\x8A\x9A", "Šš"},
      {"\x93x\x94", "“x”"},
      {"\x99", "™"},
      {"\x9F\xFF", "Ÿÿ"},
      {"\xA0", "\xC2\xA0"},
      {"\xD1"
       "AND\xDA",
       "ÑANDÚ"},
      {"Descripci\xF3n", "Descripción"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  // Each case must also convert back from UTF-8 to the same bytes with no loss, so the table
  // doubles as a reverse test.
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    bool lossy = false;
    EXPECT_EQ(utf8ToCp1252(c.utf8, &lossy), c.cp1252) << c.utf8;
    EXPECT_FALSE(lossy) << c.utf8;
  }
}

// Covers the five undefined bytes too. They map to control code points, whose two-byte UTF-8 form
// decodes back to the same byte.
TEST(Codepage, EveryCp1252ByteSurvivesUtf8RoundTrip) {
  const std::string bytes = allBytes();
  bool lossy = false;
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(bytes), &lossy), bytes);
  EXPECT_FALSE(lossy);
}

TEST(Codepage, Utf8WithoutCp1252FormBecomesQuestionMark) {
  struct Case {
    std::string utf8;
    std::string cp1252;
  };
  const Case cases[] = {
      {"日本", "??"},
      {"a\xF0\x9F\x98\x80z", "a?z"},  // emoji outside the BMP
      {"\xC3", "?"},                  // truncated sequence
      {"\xC0\xAF", "??"},             // overlong '/'
      {"\xED\xA0\x80", "???"},        // encoded surrogate
      {"\xFFok", "?ok"},
      {"\x80", "?"},  // stray continuation byte
      {"Ā", "?"},     // U+0100
  };
  for (const auto& c : cases) {
    bool lossy = false;
    EXPECT_EQ(utf8ToCp1252(c.utf8, &lossy), c.cp1252);
    EXPECT_TRUE(lossy);
  }
}

TEST(Codepage, LossyFlagIsOptionalAndNeverReset) {
  // Passes no flag, so a null pointer must be accepted.
  EXPECT_EQ(utf8ToCp1252("日"), "?");
  // The flag starts at true, and a clean conversion must leave it true.
  bool lossy = true;
  EXPECT_EQ(utf8ToCp1252("plain", &lossy), "plain");
  EXPECT_TRUE(lossy);
}

TEST(Codepage, Cp1252AndCp850KnownCharacters) {
  struct Case {
    std::string utf8;
    std::string cp850;
  };
  const Case cases[] = {
      {"ñ", "\xA4"}, {"Ñ", "\xA5"},        {"á", "\xA0"},          {"é", "\x82"}, {"í", "\xA1"},
      {"ó", "\xA2"}, {"ú", "\xA3"},        {"Á", "\xB5"},          {"É", "\x90"}, {"Í", "\xD6"},
      {"Ó", "\xE0"}, {"Ú", "\xE9"},        {"ü", "\x81"},          {"Ü", "\x9A"}, {"ç", "\x87"},
      {"¿", "\xA8"}, {"¡", "\xAD"},        {"ª", "\xA6"},          {"º", "\xA7"}, {"ß", "\xE1"},
      {"ƒ", "\x9F"}, {"\xC2\xA0", "\xFF"}, {"MARCA 1", "MARCA 1"},
  };
  // One flag serves both directions; because it is never reset, a loss in either conversion leaves
  // it true.
  for (const auto& c : cases) {
    const std::string cp1252 = utf8ToCp1252(c.utf8);
    bool lossy = false;
    EXPECT_EQ(cp1252ToCp850(cp1252, &lossy), c.cp850) << c.utf8;
    EXPECT_EQ(cp850ToCp1252(c.cp850, &lossy), cp1252) << c.utf8;
    EXPECT_FALSE(lossy) << c.utf8;
  }
}

TEST(Codepage, CharactersMissingInTargetPageAreReportedLossy) {
  struct Case {
    std::string in;
    std::string out;
    bool to850;
  };
  const Case cases[] = {
      {"\x80", "?", true},             // euro sign
      {"\x93hi\x94", "?hi?", true},    // typographic quotes
      {"\x8A", "?", true},             // Š
      {"\x81", "?", true},             // undefined in 1252
      {"\xB0\xB1\xB2", "???", false},  // shade blocks
      {"\xC9\xCD\xBB", "???", false},  // double box lines
      {"\xD5", "?", false},            // dotless i
  };
  // Cases marked to850 run 1252 to 850 and the others 850 to 1252. Each input holds only
  // characters the target lacks, so the whole output is '?'.
  for (const auto& c : cases) {
    bool lossy = false;
    EXPECT_EQ(c.to850 ? cp1252ToCp850(c.in, &lossy) : cp850ToCp1252(c.in, &lossy), c.out);
    EXPECT_TRUE(lossy);
  }
}

// For each single 1252 byte, a lossy result must be exactly '?'. Otherwise the 850 byte must carry
// the same code point and convert back to the original byte.
TEST(Codepage, Every850RepresentableCp1252CharacterSurvivesRoundTrip) {
  int representable = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    bool lossy = false;
    const std::string oem = cp1252ToCp850(one, &lossy);
    if (lossy) {
      EXPECT_EQ(oem, "?");
      continue;
    }
    ++representable;
    EXPECT_EQ(cp850ToCodePoint(static_cast<unsigned char>(oem[0])),
              cp1252ToCodePoint(static_cast<unsigned char>(b)))
        << b;
    EXPECT_EQ(cp850ToCp1252(oem, &lossy), one) << b;
    EXPECT_FALSE(lossy) << b;
  }
  // ASCII plus all of Latin-1's letters and signs are in both pages.
  EXPECT_GE(representable, 128 + 90);
}

TEST(Codepage, CaseFoldingCoversAccentedLetters) {
  struct Case {
    std::string lower;
    std::string upper;
  };
  const Case cases[] = {
      {"abcxyz", "ABCXYZ"},     {"ñandú", "ÑANDÚ"},       {"àáâãäåæç", "ÀÁÂÃÄÅÆÇ"},
      {"èéêëìíîï", "ÈÉÊËÌÍÎÏ"}, {"ðñòóôõöø", "ÐÑÒÓÔÕÖØ"}, {"ùúûüýþ", "ÙÚÛÜÝÞ"},
      {"šœžÿ", "ŠŒŽŸ"},
  };
  // The strings are built from UTF-8 literals through utf8ToCp1252. Upper-casing must leave
  // capitals alone, and lower-casing must undo it.
  for (const auto& c : cases) {
    const std::string lower = utf8ToCp1252(c.lower);
    const std::string upper = utf8ToCp1252(c.upper);
    EXPECT_EQ(cp1252UpperString(lower), upper) << c.lower;
    EXPECT_EQ(cp1252UpperString(upper), upper) << c.upper;
    EXPECT_EQ(cp1252LowerString(upper), lower) << c.upper;
  }
  // Two spellings that differ only in case must give the same upper-cased key.
  EXPECT_EQ(cp1252UpperString(utf8ToCp1252("ñandú")), cp1252UpperString(utf8ToCp1252("ÑANDÚ")));
}

TEST(Codepage, CaseFoldingLeavesNonLettersAlone) {
  // ÷ and × sit among the letters; ß, µ, ª, º have no single-byte other case.
  for (const char* utf8 : {"÷", "×", "ß", "µ", "ª", "º", "0", "@", "[", "`", "{", "€"}) {
    // Each literal is one character with a 1252 form, so byte 0 of the conversion is that
    // character's byte.
    const unsigned char c = static_cast<unsigned char>(utf8ToCp1252(utf8)[0]);
    EXPECT_EQ(cp1252Upper(c), c) << utf8;
    EXPECT_EQ(cp1252Lower(c), c) << utf8;
  }
}

// Over all 256 bytes, whenever either function changes a byte, the other must take it back, so no
// two letters fold to the same byte.
TEST(Codepage, UpperAndLowerAreInverseOnLetters) {
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    const unsigned char up = cp1252Upper(c);
    if (up != c) {
      EXPECT_EQ(cp1252Lower(up), c) << b;
    }
    const unsigned char down = cp1252Lower(c);
    if (down != c) {
      EXPECT_EQ(cp1252Upper(down), c) << b;
    }
  }
}

}  // namespace
// The character a text cannot keep in Windows-1252 is found and named by its code point.
TEST(Codepage, TheFirstCharacterWithoutACp1252FormIsFoundAndNamed) {
  // The search and utf8ToCp1252 must agree on whether the text is lossy. In the malformed case the
  // reported piece is the lone byte 0xFF, and naming it falls back to U+FFFD.
  struct Case {
    std::string utf8;
    std::string unheld;  // empty: the whole text has a form
    std::string name;    // codePointName(unheld)
  };
  const Case cases[] = {
      {"Tuerca \u00F1 \u20AC \u2026", "", ""},      // eñe, euro sign, ellipsis
      {"\u03A9mega \u20AC", "\u03A9", "U+03A9"},    // omega first
      {"ab\u0100\u03A9", "\u0100", "U+0100"},       // the first of two
      {"x\U0001F600", "\U0001F600", "U+1F600"},     // beyond the 16-bit plane
      {std::string("a\xFF", 2), "\xFF", "U+FFFD"},  // a malformed byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(firstUnheldIn1252(c.utf8), c.unheld);
    bool lossy = false;
    (void)utf8ToCp1252(c.utf8, &lossy);
    EXPECT_EQ(lossy, !c.unheld.empty()) << "agrees with the conversion";
    if (!c.unheld.empty()) EXPECT_EQ(codePointName(c.unheld), c.name);
  }
}

}  // namespace rt
