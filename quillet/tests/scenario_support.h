#pragma once
// What Quillet's scenario tests share (header only): reading and seeding the table files from the
// test's thread (the program's working directory is the current one), and reading back what a
// list or an entry shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/decimal.h"
#include "store/file.h"
#include "store/status_assert.h"
#include "store/table_def.h"

namespace quillet_test {

// Every record of a table file in the order of key `key` (none when the file cannot be opened).
template <class Rec>
std::vector<Rec> readAll(const store::TableDef& def, int key = 0) {
  Rec r{};
  store::File f(def, &r);
  std::vector<Rec> out;
  if (!f.open().ok()) return out;
  if (f.set(key).ok())
    while (f.next().ok()) out.push_back(r);
  f.close();
  return out;
}

// Adds the records to a table file (created when missing); a failed add fails the test.
template <class Rec>
void addAll(const store::TableDef& def, const std::vector<Rec>& recs) {
  Rec r{};
  store::File f(def, &r);
  ASSERT_OK(f.open());
  for (const Rec& x : recs) {
    r = x;
    ASSERT_OK(f.add());
  }
  f.close();
}

inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// A text without its padding spaces.
inline std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A list column as displayed, without the padding of its picture.
inline std::vector<std::string> column(const std::vector<std::vector<std::string>>& rows, std::size_t c) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(c < r.size() ? trim(r[c]) : "");
  return out;
}

}  // namespace quillet_test
