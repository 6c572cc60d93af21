// FUZZ_CHECK: an invariant a fuzz driver checks on what the code under test returned. When it
// does not hold, the driver prints what was expected and aborts, so libFuzzer keeps the input
// that broke it as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                    \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, what); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)
