#pragma once
// For tests (header only, needs GoogleTest): reading every record of a table file and seeding one,
// from the test's own thread through Files of its own (closed again), in the working directory.
//   addAll(ARTICULO_Def(), std::vector<ARTICULO>{...});
//   std::vector<ARTICULO> all = readAll<ARTICULO>(ARTICULO_Def(), ART_POR_IDARTICULO);

#include <gtest/gtest.h>

#include <vector>

#include "store/file.h"
#include "store/status_assert.h"
#include "store/table_def.h"

namespace store_test {

// Every record in the order of key `key`; none when the file cannot be opened.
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

// Adds the records (the file is created when missing); a failed open or add fails the test.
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

}  // namespace store_test
