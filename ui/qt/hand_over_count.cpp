#include "ui/qt/hand_over_count.h"

#include <atomic>

namespace uiqt {
namespace {

// Only counts: no ordering with anything else is needed.
constexpr auto kOrder = std::memory_order_relaxed;

struct Counters {
  std::atomic<std::uint64_t> inputs{0}, posts{0}, snapshots{0}, redraws{0};
};

Counters& counters() {
  static Counters c;  // one per process, like the program it counts for
  return c;
}

}  // namespace

HandOvers handOvers() {
  const Counters& c = counters();
  return {c.inputs.load(kOrder), c.posts.load(kOrder), c.snapshots.load(kOrder),
          c.redraws.load(kOrder)};
}

namespace hand_over {
void input() { counters().inputs.fetch_add(1, kOrder); }
void post() { counters().posts.fetch_add(1, kOrder); }
void snapshot() { counters().snapshots.fetch_add(1, kOrder); }
void redraw() { counters().redraws.fetch_add(1, kOrder); }
}  // namespace hand_over

}  // namespace uiqt
