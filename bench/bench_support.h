// For the benchmarks of whole programs (header only): the process's resident memory, and one
// program environment at a time, made again only when a benchmark asks for another table size.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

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
