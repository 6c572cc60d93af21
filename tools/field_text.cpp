/*
 * Converts one field of a raw record buffer to text and back, guided by the field's FieldDef
 * (offset, size, type, places, date). Text fields are stored in Windows-1252 and padded with
 * spaces; they are shown as UTF-8 without their trailing spaces or NULs. Decimals go through rt's
 * packed form. Integers are little-endian, read by type and written over f.size bytes. For text
 * and integer fields, textToField writes to the record only after every check has passed, and it
 * reports the first failed check in error.
 */
#include "tools/field_text.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "runtime/codepage.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace tpstool {

using store::FieldDef;
using store::FieldType;

namespace {

// Whether `text` is well-formed UTF-8: no stray or cut sequences, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int more = 0;
    // These limits apply to the second byte only; any later byte must lie in 0x80..0xBF.
    unsigned int low = 0x80, high = 0xBF;  // the range of the byte after the lead byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      // A second byte of at least 0xA0 after 0xE0 rules out three-byte overlongs. A limit of 0x9F
      // after 0xED rules out the surrogates U+D800..U+DFFF.
      if (c == 0xE0) low = 0xA0;   // overlong
      if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) low = 0x90;   // overlong
      if (c == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    // The bytes left, counted from the lead byte, must exceed more. For example, a three-byte lead
    // with only two bytes left gives 2 <= 2, so the text is rejected.
    if (text.size() - i <= static_cast<size_t>(more)) return false;
    for (int k = 1; k <= more; ++k) {
      const unsigned char n = static_cast<unsigned char>(text[i + k]);
      if (n < (k == 1 ? low : 0x80) || n > (k == 1 ? high : 0xBF)) return false;
    }
    i += more + 1;
  }
  return true;
}

long long readInteger(const FieldDef& f, const unsigned char* p) {
  switch (f.type) {
    case FieldType::Byte: return p[0];
    // The low byte comes first: bytes 0x34 and 0x12 give 0x1234 = 4660. For Short, bytes 0xFF 0xFF
    // give 65535, which the int16 cast turns into -1.
    case FieldType::UShort: return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    case FieldType::Short:
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    case FieldType::Long:
      return static_cast<std::int32_t>(
          static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
          (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
    case FieldType::ULong:
      return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
             (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    default: return 0;
  }
}

// The default branch also serves ULong.
void integerRange(FieldType t, long long& lo, long long& hi) {
  switch (t) {
    case FieldType::Byte:
      lo = 0;
      hi = 255;
      break;
    case FieldType::UShort:
      lo = 0;
      hi = 65535;
      break;
    case FieldType::Short:
      lo = -32768;
      hi = 32767;
      break;
    case FieldType::Long:
      lo = -2147483648LL;
      hi = 2147483647LL;
      break;
    default:
      lo = 0;
      hi = 4294967295LL;
      break;
  }
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string fieldToText(const FieldDef& f, const unsigned char* record) {
  const unsigned char* p = record + f.offset;
  if (f.type == FieldType::String) {
    size_t n = f.size;
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == 0)) --n;
    return rt::cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
  }
  if (f.type == FieldType::Decimal) return rt::unpackDecimal(p, f.size, f.places).toString();
  return std::to_string(readInteger(f, p));
}

bool textToField(const FieldDef& f, std::string_view text, unsigned char* record,
                 std::string& error) {
  unsigned char* p = record + f.offset;
  if (f.type == FieldType::String) {
    // A NUL is no character of a text: a field's end is padded with them, so it would be lost.
    if (text.find('\0') != std::string_view::npos) {
      error = "text with a NUL byte";
      return false;
    }
    if (!isUtf8(text)) {
      error = "text that is not UTF-8";
      return false;
    }
    bool lossy = false;
    std::string cp = rt::utf8ToCp1252(text, &lossy);
    if (lossy) {
      error = "text that Windows-1252 cannot hold";
      return false;
    }
    // The length is counted in Windows-1252 bytes, one per character. So "é" counts as 1 here,
    // although it takes 2 bytes in UTF-8.
    if (cp.size() > static_cast<size_t>(f.size)) {
      error = "text longer than " + std::to_string(f.size) + " characters";
      return false;
    }
    // Padding with spaces matches the trim that fieldToText applies.
    std::memset(p, ' ', f.size);
    std::memcpy(p, cp.data(), cp.size());
    return true;
  }
  // Only numbers are trimmed of spaces and tabs; text fields keep them.
  const std::string_view t = trimmed(text);
  // One sign at most: "+-7" is not a number, though each part alone would read as one.
  if (t.size() > 1 && (t[0] == '+' || t[0] == '-') && (t[1] == '+' || t[1] == '-')) {
    error = "'" + std::string(text) + "' is not a number";
    return false;
  }
  if (f.type == FieldType::Decimal) {
    std::optional<rt::Decimal> v = t.empty() ? rt::Decimal() : rt::Decimal::parse(t);
    if (!v) {
      error = "'" + std::string(text) + "' is not a number";
      return false;
    }
    // A value is rejected rather than rounded: "1.234" in a 2-place field rounds to 1.23, which
    // differs from 1.234.
    if (v->rounded(f.places) != *v) {
      error = "'" + std::string(text) + "' has more than " + std::to_string(f.places) +
              " decimal places";
      return false;
    }
    if (rt::packDecimal(*v, p, f.size, f.places) != rt::DecimalStatus::Ok) {
      error = "'" + std::string(text) + "' does not fit in the field";
      return false;
    }
    return true;
  }
  long long v = 0;
  if (!t.empty()) {
    std::string_view digits = t;
    // from_chars accepts a leading '-' but not '+', so a single '+' is removed here. The check for
    // two signs above keeps "+-7" from passing as -7, and digits.empty() catches a lone "+".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
      error = "'" + std::string(text) + "' is not a whole number";
      return false;
    }
  }
  long long lo, hi;
  integerRange(f.type, lo, hi);
  // Values too large for long long already fail in from_chars. For example, 70000 in a UShort
  // field gives "70000 is outside 0..65535".
  if (v < lo || v > hi) {
    error = std::to_string(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
    return false;
  }
  // A date field accepts 0, meaning no date, or a valid day number.
  if (f.date && v != 0 && !rt::isValidDate(static_cast<std::int32_t>(v))) {
    error = std::to_string(v) + " is not a date (a day number 1.." + std::to_string(rt::kLastDate) +
            ", or 0 for none)";
    return false;
  }
  const unsigned long long u = static_cast<unsigned long long>(v);
  // Writes the low f.size bytes in two's complement: -1 in a 2-byte Short becomes FF FF, which
  // readInteger reads back as -1.
  for (int i = 0; i < f.size; ++i) p[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
  return true;
}

}  // namespace tpstool
