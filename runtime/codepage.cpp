/*
 * Converts text between Windows-1252, OEM code page 850 and UTF-8, and folds the case of
 * Windows-1252 letters. Each single-byte page is described only by the code points of its upper
 * 128 bytes, and bytes below 0x80 pass through as ASCII. UTF-8 output goes through appendUtf8 and
 * input through decodeUtf8, and byteFor searches the 1252 table for each decoded code point. The
 * two page-to-page directions use 256-entry byte tables built on first use from the same code
 * point tables, so they agree with the UTF-8 path.
 */
#include "runtime/codepage.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace rt {
namespace {

// Code points of bytes 0x80..0xFF; 0x00..0x7F are ASCII in both pages.
constexpr std::array<char16_t, 128> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // 0xB8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // 0xC0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // 0xC8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // 0xD0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // 0xD8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // 0xE8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // 0xF0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // 0xF8
};

// Indexed by byte minus 0x80, like kHigh1252; byteFor and makeTranslation rely on both tables
// having that layout.
constexpr std::array<char16_t, 128> kHigh850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 0xB0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 0xD0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 0xE0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 0xE8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

// Byte of `page` for code point `cp`, or -1 when the page has none.
int byteFor(const std::array<char16_t, 128>& page, char32_t cp) {
  // Code points below 0x80 are their own byte in both pages, so the table is searched only for
  // higher ones. The search is linear over 128 entries, and the first matching entry wins.
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 0; i < 128; ++i) {
    if (page[i] == cp) return 0x80 + i;
  }
  return -1;
}

// A byte-to-byte table between two pages; -1 where the target page lacks the character.
using Translation = std::array<std::int16_t, 256>;

// Each of the 256 source bytes is taken to its code point in `from` and then back to a byte of
// `to` with byteFor. An ASCII byte b therefore gives t[b] == b, and a high byte whose code point
// `to` lacks gives -1. int16_t holds every result in -1..255.
Translation makeTranslation(const std::array<char16_t, 128>& from,
                            const std::array<char16_t, 128>& to) {
  Translation t{};
  for (int b = 0; b < 256; ++b) {
    char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : from[b - 0x80];
    t[b] = static_cast<std::int16_t>(byteFor(to, cp));
  }
  return t;
}

// Built on the first call. C++ initialises a function-local static once, even with concurrent
// callers, so the table is computed at most once.
const Translation& from1252To850() {
  static const Translation t = makeTranslation(kHigh1252, kHigh850);
  return t;
}

// Same lazy construction as from1252To850, with the two tables swapped.
const Translation& from850To1252() {
  static const Translation t = makeTranslation(kHigh850, kHigh1252);
  return t;
}

// There is one output byte per input byte, so reserve(in.size()) is the final size. Unmapped bytes
// become '?' and only ever set *lossy, never clear it. The char is cast to unsigned char before
// indexing because a plain char above 0x7F may be negative.
std::string translate(std::string_view in, const Translation& t, bool* lossy) {
  std::string out;
  out.reserve(in.size());
  for (char ch : in) {
    int mapped = t[static_cast<unsigned char>(ch)];
    if (mapped < 0) {
      out.push_back('?');
      if (lossy) *lossy = true;
    } else {
      out.push_back(static_cast<char>(mapped));
    }
  }
  return out;
}

// Encodes one code point in at most three bytes. For example, U+00E9 takes the two-byte branch and
// gives 0xC0|(0xE9>>6) = 0xC3 followed by 0x80|(0xE9&0x3F) = 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // Every code point of the two pages lies in the Basic Multilingual Plane.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is malformed (overlong
// forms, surrogates, values past U+10FFFF and truncated sequences are all malformed).
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  // Every caller passes i < s.size(), and continuation bytes are read only after the length check
  // below.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  std::size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  // A sequence that would run past the end of s is reported as malformed before any continuation
  // byte is read.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // min rejects overlong forms. C0 AF builds 0x2F under a two-byte lead, which is below 0x80, so
  // the result is 0. Values above U+10FFFF and the surrogate range D800..DFFF are rejected the
  // same way.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

char32_t cp1252ToCodePoint(unsigned char c) { return c < 0x80 ? c : kHigh1252[c - 0x80]; }

char32_t cp850ToCodePoint(unsigned char c) { return c < 0x80 ? c : kHigh850[c - 0x80]; }

// Each byte yields at most three UTF-8 bytes. Reserving twice the input covers the common two-byte
// case, and the string grows if the output is longer.
std::string cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() * 2);
  for (char ch : cp1252) appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(ch)));
  return out;
}

// Decodes exactly as utf8ToCp1252 does, so the result is non-empty exactly when that conversion
// would set *lossy. A malformed sequence is returned as its first byte only.
std::string firstUnheldIn1252(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(utf8, i, cp);
    if (len == 0) return std::string(utf8.substr(i, 1));
    if (byteFor(kHigh1252, cp) < 0) return std::string(utf8.substr(i, len));
    i += len;
  }
  return {};
}

// cp is reset to U+FFFD on failure because decodeUtf8 may already have written a partial value
// into it. %04X pads to four hex digits and prints more when needed, so U+1F600 gets five. The
// 16-byte buffer holds "U+", up to eight digits and the terminator.
std::string codePointName(std::string_view utf8) {
  constexpr char32_t kReplacement = 0xFFFD;
  char32_t cp = kReplacement;
  if (utf8.empty() || decodeUtf8(utf8, 0, cp) == 0) cp = kReplacement;
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

// On a malformed sequence len is 0 and the loop steps one byte, so each byte of the bad sequence
// gets its own '?'. A well-formed character without a 1252 byte becomes a single '?', however many
// bytes it had.
std::string utf8ToCp1252(std::string_view utf8, bool* lossy) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    std::size_t len = decodeUtf8(utf8, i, cp);
    int b = len == 0 ? -1 : byteFor(kHigh1252, cp);
    if (b < 0) {
      out.push_back('?');
      if (lossy) *lossy = true;
    } else {
      out.push_back(static_cast<char>(b));
    }
    i += len == 0 ? 1 : len;
  }
  return out;
}

std::string cp1252ToCp850(std::string_view cp1252, bool* lossy) {
  return translate(cp1252, from1252To850(), lossy);
}

std::string cp850ToCp1252(std::string_view cp850, bool* lossy) {
  return translate(cp850, from850To1252(), lossy);
}

// Lower-case letters in 0xE0..0xFE sit exactly 0x20 above their capitals. 0xF7 is skipped because
// it lies in that range without being a letter. ß and µ fall outside every case here and come back
// unchanged.
unsigned char cp1252Upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

// Mirrors cp1252Upper: 0xC0..0xDE except 0xD7 move up by 0x20, and the four switch cases invert
// those of cp1252Upper, so the two functions undo each other on every letter.
unsigned char cp1252Lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return c;
  }
}

// Works byte by byte on a copy, so the length never changes and non-letters pass through as they
// are.
std::string cp1252UpperString(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(cp1252Upper(static_cast<unsigned char>(ch)));
  return out;
}

std::string cp1252LowerString(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(cp1252Lower(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace rt
