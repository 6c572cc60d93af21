/*
 * Checks and serialises table declarations. validate() enforces the rules a declaration must keep,
 * and layoutText() writes its record size, OEM mark, fields and keys as one canonical text.
 * fromLayoutText() parses such a text back and accepts it only when writing the result again
 * reproduces the text exactly and the result validates. Type names map both ways through one array
 * indexed by FieldType's order, with "DATE" standing for a LONG date field in a file's
 * description.
 */
#include "store/table_def.h"

#include <set>
#include <string>
#include <vector>

namespace store {

namespace {

// The order must match FieldType's enumerators, because fieldTypeName indexes this array by the
// enum's value and fieldTypeFromName casts the index back.
const char* const kTypeNames[] = {"BYTE", "USHORT", "SHORT", "LONG", "ULONG", "STRING", "DECIMAL"};
const char* const kDateTypeName = "DATE";

// Gives the byte size an integer type requires, or 0 for String and Decimal, whose sizes
// validate() checks in other ways.
int integerSize(FieldType t) {
  switch (t) {
    case FieldType::Byte: return 1;
    case FieldType::UShort:
    case FieldType::Short: return 2;
    case FieldType::Long:
    case FieldType::ULong: return 4;
    default: return 0;
  }
}

// A name of letters, digits and '_' only: what labels, prefixes, field and key names are, so that
// a name read from a file or a server can never be anything else where it is written.
bool plainName(const std::string& name) {
  // An empty name passes here; validate() rejects empty labels, field names and key names itself,
  // but accepts an empty prefix.
  for (char c : name) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

const char* fieldTypeName(FieldType t) { return kTypeNames[static_cast<int>(t)]; }

bool fieldTypeFromName(const std::string& name, FieldType& out) {
  // Seven is the number of entries in kTypeNames, and names are matched case-sensitively, so
  // "long" is refused.
  for (int i = 0; i < 7; ++i) {
    if (name == kTypeNames[i]) {
      out = static_cast<FieldType>(i);
      return true;
    }
  }
  return false;
}

const char* storedTypeName(const FieldDef& f) {
  return f.date ? kDateTypeName : fieldTypeName(f.type);
}

bool fieldFromStoredTypeName(const std::string& name, FieldDef& f) {
  // Any other name clears the date mark; when it is not a type name either, the result is false
  // and f.type is left unchanged.
  f.date = name == kDateTypeName;
  if (f.date) {
    f.type = FieldType::Long;
    return true;
  }
  return fieldTypeFromName(name, f.type);
}

// A label shorter than 8 characters is taken whole: "ART" becomes "ART.TPS".
std::string TableDef::fileName() const { return label.substr(0, 8) + ".TPS"; }

std::string TableDef::validate() const {
  if (label.empty()) return "the table has no label";
  if (!plainName(label)) return "the label '" + label + "' is not a plain name";
  if (!plainName(prefix)) return "the prefix of " + label + " is not a plain name";
  if (record_size <= 0) return "the record size must be positive";
  if (fields.empty()) return "the table has no fields";
  std::set<std::string> names;
  for (const FieldDef& f : fields) {
    if (f.name.empty()) return "a field has no name";
    // Fields are numbered by position, since names.size() counts the fields already accepted; a
    // fault in the third field reports "field 3".
    if (!plainName(f.name))
      return "the name of field " + std::to_string(names.size() + 1) + " is not a plain name";
    if (!names.insert(f.name).second) return "the field " + f.name + " is declared twice";
    // Compared without adding offset and size, which could pass the largest int (a damaged
    // file's description can hold any number).
    if (f.offset < 0 || f.size <= 0 || f.size > record_size - f.offset)
      return "the field " + f.name + " lies outside the record";
    int isz = integerSize(f.type);
    if (isz != 0 && f.size != isz)
      return "the field " + f.name + " has the wrong size for its type";
    // A DECIMAL of `size` bytes holds 2*size-1 digits, so a 4-byte field holds 7 digits and may
    // have from 0 to 7 places.
    if (f.type == FieldType::Decimal && (f.size > 16 || f.places < 0 || f.places > 2 * f.size - 1))
      return "the DECIMAL field " + f.name + " has an impossible size or number of places";
    if (f.type != FieldType::Decimal && f.places != 0)
      return "the field " + f.name + " has decimal places but is not DECIMAL";
    if (f.date && f.type != FieldType::Long) return "the date field " + f.name + " is not LONG";
  }
  std::set<std::string> key_names;
  int primaries = 0;
  for (const KeyDef& k : keys) {
    if (k.name.empty()) return "a key has no name";
    if (!plainName(k.name))
      return "the name of key " + std::to_string(key_names.size() + 1) + " is not a plain name";
    if (!key_names.insert(k.name).second) return "the key " + k.name + " is declared twice";
    if (k.fields.empty()) return "the key " + k.name + " has no components";
    for (int f : k.fields)
      if (f < 0 || f >= static_cast<int>(fields.size()))
        return "the key " + k.name + " names a field that does not exist";
    if (k.primary) {
      ++primaries;
      if (k.dup) return "the primary key " + k.name + " cannot allow duplicates";
    }
  }
  // Keys may be absent and none needs to be primary; only a second primary key is refused.
  if (primaries > 1) return "the table has more than one primary key";
  return {};
}

std::string TableDef::layoutText() const {
  // Each field and key ends with a comma, the last one too:
  // "size=10;oem=0;fields=ID:USHORT:0:2:0,;keys=BY_ID:0:P---,". The date mark is not written, so
  // declarations that differ only in it give the same text.
  std::string s = "size=" + std::to_string(record_size) + ";oem=" + (oem ? "1" : "0") + ";fields=";
  for (const FieldDef& f : fields) {
    s += f.name + ":" + fieldTypeName(f.type) + ":" + std::to_string(f.offset) + ":" +
         std::to_string(f.size) + ":" + std::to_string(f.places) + ",";
  }
  s += ";keys=";
  for (const KeyDef& k : keys) {
    s += k.name + ":";
    for (size_t i = 0; i < k.fields.size(); ++i) s += (i ? "+" : "") + std::to_string(k.fields[i]);
    // Four flag letters in a fixed order, with '-' for each unset flag.
    s += std::string(":") + (k.primary ? "P" : "-") + (k.dup ? "D" : "-") + (k.opt ? "O" : "-") +
         (k.nocase ? "N" : "-") + ",";
  }
  return s;
}

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t from = 0;
  // Using <= yields a final empty part after a trailing separator: "a,b," gives "a", "b", "".
  // fromLayoutText skips these empty entries.
  while (from <= s.size()) {
    size_t at = s.find(sep, from);
    if (at == std::string::npos) at = s.size();
    parts.push_back(s.substr(from, at - from));
    from = at + 1;
  }
  return parts;
}

bool number(const std::string& s, int& out) {
  // At most 9 digits, so std::stoi cannot overflow an int; signs are refused, so a negative number
  // never parses.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stoi(s);
  return true;
}

}  // namespace

bool TableDef::fromLayoutText(const std::string& text, TableDef& out) {
  TableDef d;
  const size_t fields_at = text.find(";fields=");
  const size_t keys_at = text.find(";keys=");
  if (fields_at == std::string::npos || keys_at == std::string::npos || keys_at < fields_at)
    return false;
  const std::vector<std::string> head = split(text.substr(0, fields_at), ';');
  if (head.size() != 2 || head[0].rfind("size=", 0) != 0 || head[1].rfind("oem=", 0) != 0)
    return false;
  if (!number(head[0].substr(5), d.record_size)) return false;
  d.oem = head[1] == "oem=1";
  // 8 is the length of ";fields=" and 6 the length of ";keys=".
  for (const std::string& f : split(text.substr(fields_at + 8, keys_at - fields_at - 8), ',')) {
    if (f.empty()) continue;
    const std::vector<std::string> p = split(f, ':');
    FieldDef fd;
    if (p.size() != 5 || !fieldTypeFromName(p[1], fd.type) || !number(p[2], fd.offset) ||
        !number(p[3], fd.size) || !number(p[4], fd.places))
      return false;
    fd.name = p[0];
    d.fields.push_back(fd);
  }
  for (const std::string& k : split(text.substr(keys_at + 6), ',')) {
    if (k.empty()) continue;
    const std::vector<std::string> p = split(k, ':');
    if (p.size() != 3 || p[2].size() != 4) return false;
    KeyDef kd;
    kd.name = p[0];
    // An empty component list splits into one empty part, which number() refuses, so such a key
    // rejects the whole text.
    for (const std::string& c : split(p[1], '+')) {
      int f = 0;
      if (!number(c, f)) return false;
      kd.fields.push_back(f);
    }
    kd.primary = p[2][0] == 'P';
    kd.dup = p[2][1] == 'D';
    kd.opt = p[2][2] == 'O';
    kd.nocase = p[2][3] == 'N';
    d.keys.push_back(kd);
  }
  // Rejects text that parses but is not canonical, such as "size=010", unexpected flag letters, an
  // "oem=" value other than 0 or 1, or extra empty entries.
  if (d.layoutText() != text) return false;
  d.label = "X";  // validate() wants a label; the caller gives the real one
  if (!d.validate().empty()) return false;
  d.label.clear();
  out = d;
  return true;
}

}  // namespace store
