/*
 * Turns fixed-layout records into index keys whose plain byte order matches the order of the field
 * values. Each key field is read at its offset. Integers are written high byte first, reversing
 * the record's byte order, and signed types get their sign bit flipped. Strings are copied,
 * upper-cased through cp1252 for nocase keys, and decimals are recoded. encodeKey uses the first
 * components fields and, for opt keys, yields no key when every key field is blank.
 */
#include "store/key_encoding.h"

#include <cstdint>

#include "runtime/codepage.h"

namespace store {

namespace {

// Only used to reserve space; encodeDecimal writes exactly f.size bytes, so the stored size also
// fits decimals.
int encodedFieldLength(const FieldDef& f) { return f.size; }

// DECIMAL: the first byte's high nibble is the sign (0xF negative), then 2*size-1 digits.
// Encoded as one nibble 1 (zero or positive) or 0 (negative), then the digits, each complemented
// to 9 - d when negative, so that larger magnitudes of negative numbers sort lower.
void encodeDecimal(const FieldDef& f, const unsigned char* p, std::string& out) {
  const int n = 2 * f.size - 1;
  unsigned char digits[64];
  bool zero = true;
  for (int i = 0; i < n; ++i) {
    int pos = i + 1;  // nibble index, 0 being the sign
    unsigned char b = p[pos / 2];
    unsigned char d = (pos % 2 == 0) ? (b >> 4) : (b & 0x0F);
    // Nibbles above 9 count as digit 0, both here and in fieldIsBlank.
    if (d > 9) d = 0;
    digits[i] = d;
    if (d != 0) zero = false;
  }
  // A negative zero encodes like positive zero, so both give the same key.
  const bool negative = !zero && (p[0] >> 4) == 0xF;
  unsigned char nibbles[65];
  nibbles[0] = negative ? 0 : 1;
  for (int i = 0; i < n; ++i)
    nibbles[i + 1] = negative ? static_cast<unsigned char>(9 - digits[i]) : digits[i];
  for (int i = 0; i < f.size; ++i)
    out.push_back(static_cast<char>((nibbles[2 * i] << 4) | nibbles[2 * i + 1]));
}

void encodeField(const FieldDef& f, const unsigned char* rec, bool nocase, std::string& out) {
  const unsigned char* p = rec + f.offset;
  switch (f.type) {
    case FieldType::Byte: out.push_back(static_cast<char>(p[0])); break;
    case FieldType::UShort:
      out.push_back(static_cast<char>(p[1]));
      out.push_back(static_cast<char>(p[0]));
      break;
    case FieldType::Short:
      // The flip maps -1 (0xFFFF) to 0x7FFF and 0 to 0x8000, keeping negatives below
      // non-negatives.
      out.push_back(static_cast<char>(p[1] ^ 0x80));
      out.push_back(static_cast<char>(p[0]));
      break;
    case FieldType::Long:
      out.push_back(static_cast<char>(p[3] ^ 0x80));
      out.push_back(static_cast<char>(p[2]));
      out.push_back(static_cast<char>(p[1]));
      out.push_back(static_cast<char>(p[0]));
      break;
    case FieldType::ULong:
      out.push_back(static_cast<char>(p[3]));
      out.push_back(static_cast<char>(p[2]));
      out.push_back(static_cast<char>(p[1]));
      out.push_back(static_cast<char>(p[0]));
      break;
    case FieldType::String:
      for (int i = 0; i < f.size; ++i)
        out.push_back(static_cast<char>(nocase ? rt::cp1252Upper(p[i]) : p[i]));
      break;
    case FieldType::Decimal: encodeDecimal(f, p, out); break;
  }
}

}  // namespace

bool fieldIsBlank(const FieldDef& f, const unsigned char* record) {
  const unsigned char* p = record + f.offset;
  if (f.type == FieldType::String) {
    for (int i = 0; i < f.size; ++i)
      if (p[i] != ' ' && p[i] != 0) return false;
    return true;
  }
  if (f.type == FieldType::Decimal) {
    // Starts at 1 to skip the sign nibble.
    for (int i = 1; i < 2 * f.size; ++i) {
      unsigned char d = (i % 2 == 0) ? (p[i / 2] >> 4) : (p[i / 2] & 0x0F);
      if (d != 0 && d <= 9) return false;
    }
    return true;
  }
  for (int i = 0; i < f.size; ++i)
    if (p[i] != 0) return false;
  return true;
}

bool encodeKey(const TableDef& def, const KeyDef& key, const unsigned char* record,
               std::string& out, int components) {
  out.clear();
  // A negative components value means the whole key.
  const int n = components < 0 ? static_cast<int>(key.fields.size()) : components;
  // The blank test covers all key fields, even those beyond n.
  if (key.opt) {
    bool blank = true;
    for (int f : key.fields)
      if (!fieldIsBlank(def.fields[f], record)) {
        blank = false;
        break;
      }
    // The false result means the record gets no entry in this key; out stays empty.
    if (blank) return false;
  }
  out.reserve(encodedKeyLength(def, key, n));
  for (int i = 0; i < n; ++i) encodeField(def.fields[key.fields[i]], record, key.nocase, out);
  return true;
}

int encodedKeyLength(const TableDef& def, const KeyDef& key, int components) {
  const int n = components < 0 ? static_cast<int>(key.fields.size()) : components;
  int len = 0;
  for (int i = 0; i < n; ++i) len += encodedFieldLength(def.fields[key.fields[i]]);
  return len;
}

}  // namespace store
