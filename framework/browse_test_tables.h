#pragma once
// Small tables for the tests of views, browses, steps and locators: a fresh working directory per
// test, an invoice-like pair of tables (lines keyed by header and number, articles) and helpers to
// fill them. Header-only; used by framework tests only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/temp_dir.h"
#include "store/file.h"
#include "store/table_def.h"

namespace browse_test {

// A fresh temporary working directory for the test's life.
using TempDir = rt::TempDir;

#pragma pack(push, 1)
// A line: header number, line number, a name, an amount (signed), an article number.
struct Line {
  std::uint16_t HDR;
  std::uint16_t NUM;
  char NAME[10];
  std::int32_t AMOUNT;
  std::uint16_t ART;
};
struct Article {
  std::uint16_t ID;
  char DESC[12];
};
#pragma pack(pop)

enum LineField { L_HDR, L_NUM, L_NAME, L_AMOUNT, L_ART };
// Keys of LINES: 0 by header and number (unique), 1 by amount (DUP), 2 by name (DUP, OPT, NOCASE),
// 3 by number alone (DUP).
enum LineKey { K_HDRNUM, K_AMOUNT, K_NAME, K_NUM };

inline const store::TableDef& linesDef() {
  static const store::TableDef def = [] {
    store::TableDef d;
    d.label = "LINES";
    d.prefix = "LIN";
    d.record_size = sizeof(Line);
    using T = store::FieldType;
    d.fields = {STORE_FIELD(Line, HDR, T::UShort, 0), STORE_FIELD(Line, NUM, T::UShort, 0),
                STORE_FIELD(Line, NAME, T::String, 0), STORE_FIELD(Line, AMOUNT, T::Long, 0),
                STORE_FIELD(Line, ART, T::UShort, 0)};
    d.keys = {{.name = "BYHDRNUM", .fields = {L_HDR, L_NUM}, .primary = true},
              {.name = "BYAMOUNT", .fields = {L_AMOUNT}, .dup = true},
              {.name = "BYNAME", .fields = {L_NAME}, .dup = true, .opt = true, .nocase = true},
              {.name = "BYNUM", .fields = {L_NUM}, .dup = true}};
    return d;
  }();
  return def;
}

inline const store::TableDef& articlesDef() {
  static const store::TableDef def = [] {
    store::TableDef d;
    d.label = "ARTICLES";
    d.prefix = "ART";
    d.record_size = sizeof(Article);
    using T = store::FieldType;
    d.fields = {STORE_FIELD(Article, ID, T::UShort, 0), STORE_FIELD(Article, DESC, T::String, 0)};
    d.keys = {store::KeyDef{.name = "BYID", .fields = {0}, .primary = true, .opt = true}};
    return d;
  }();
  return def;
}

inline void setText(char* field, std::size_t n, const std::string& s) {
  std::memset(field, ' ', n);
  std::memcpy(field, s.data(), std::min(n, s.size()));
}

inline Line line(int hdr, int num, const std::string& name, int amount, int art = 0) {
  Line l;
  std::memset(&l, 0, sizeof l);
  l.HDR = static_cast<std::uint16_t>(hdr);
  l.NUM = static_cast<std::uint16_t>(num);
  setText(l.NAME, sizeof l.NAME, name);
  l.AMOUNT = amount;
  l.ART = static_cast<std::uint16_t>(art);
  return l;
}

inline std::string text(const char* field, std::size_t n) {
  std::string s(field, n);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace browse_test
