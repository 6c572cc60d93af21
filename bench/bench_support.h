// For the benchmarks of whole programs (header only): the process's resident memory, tables
// filled once and kept, and one program environment at a time, made again only when a benchmark
// asks for another table size.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "store/file.h"
#include "store/transaction.h"

namespace bench {

// The process's resident memory in KB (0 when /proc cannot tell).
inline long rssKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

constexpr int kFillBatch = 50000;  // records added per transaction while a table is filled

// Fills the open table with records 1..n, fill(i) setting the buffer for the i-th, in
// transactions of kFillBatch. A table that holds n records already is kept; one left short by an
// interrupted run goes on after its last record.
inline bool fillTable(store::File& f, int n, const std::function<void(int)>& fill) {
  const long long held = f.records();
  if (held == n) return true;
  if (held < 0 || held > n) return false;
  for (int i = static_cast<int>(held) + 1; i <= n;) {
    std::unique_ptr<store::Transaction> t;
    if (!store::Transaction::begin({&f}, std::chrono::seconds(30), t).ok()) return false;
    const int end = std::min(n, i + kFillBatch - 1);
    for (; i <= end; ++i) {
      fill(i);
      if (!f.add().ok()) return false;
    }
    if (!t->commit().ok()) return false;
  }
  return true;
}

// Copies `text` into a fixed text field, blank-padded.
template <std::size_t N>
void setText(char (&field)[N], const std::string& text) {
  std::fill(field, field + N, ' ');
  std::copy_n(text.data(), std::min(N, text.size()), field);
}

// The environment `held` for the benchmark's table size state.range(0): kept while the size stays,
// else the old one is ended before the new one is made (one program in the process at a time).
// Env has Env(int n), n() and ok(). Null, with the benchmark skipped, when it could not be set up.
template <class Env>
Env* envFor(benchmark::State& state, std::unique_ptr<Env>& held) {
  const int n = static_cast<int>(state.range(0));
  if (!held || held->n() != n) {
    held.reset();
    held = std::make_unique<Env>(n);
  }
  if (!held->ok()) {
    state.SkipWithError("the program or its table could not be set up");
    return nullptr;
  }
  return held.get();
}

}  // namespace bench
