#pragma once
// What Quillet's scenario tests share (header only): reading and seeding the table files from the
// test's thread (store/test_records.h; the program's working directory is the current one), and
// reading back what a list or an entry shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/decimal.h"
#include "store/test_records.h"

namespace quillet_test {

// Reading and seeding the table files.
using store_test::addAll;
using store_test::readAll;

inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

// A text without its padding spaces.
inline std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A list column as displayed, without the padding of its picture.
inline std::vector<std::string> column(const std::vector<std::vector<std::string>>& rows,
                                       std::size_t c) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(c < r.size() ? trim(r[c]) : "");
  return out;
}

}  // namespace quillet_test
