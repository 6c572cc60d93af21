#pragma once
// Test assertions on a store::Status: a failure prints the status's code, text and the store's
// own code and text instead of "false".
//   ASSERT_OK(file.open());
//   EXPECT_OK(file.add()) << "while adding line " << n;
// Header only; for test programs (needs GoogleTest).

#include <gtest/gtest.h>

#include <ostream>

#include "store/status.h"

namespace store {

// How GoogleTest shows a Status in any failed comparison.
inline void PrintTo(const Status& s, std::ostream* os) {
  *os << "status " << s.code << " \"" << s.text << "\"";
  if (s.store_code != 0 || !s.store_text.empty())
    *os << " (store " << s.store_code << ": " << s.store_text << ")";
}

}  // namespace store

namespace store_test {

inline ::testing::AssertionResult IsOk(const store::Status& s) {
  if (s.ok()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << ::testing::PrintToString(s);
  return failure;
}

}  // namespace store_test

#define EXPECT_OK(expr) EXPECT_TRUE(::store_test::IsOk(expr))
#define ASSERT_OK(expr) ASSERT_TRUE(::store_test::IsOk(expr))
