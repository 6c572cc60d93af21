#pragma once
// Counts of the trips between the GUI thread and the program threads, for benchmarks and
// profiles: what one key or click costs in hand-overs, besides its CPU time.
//
//   const uiqt::HandOvers before = uiqt::handOvers();
//   ... press a key, wait until the window is drawn ...
//   const uiqt::HandOvers spent = uiqt::handOvers() - before;   // spent.posts, spent.snapshots
//
// Counted by the Qt front end: each report of input handed to the runtime (it queues the input
// and wakes the window's thread), each call a program thread posts to the GUI thread (it wakes
// the GUI's event loop), each snapshot the GUI thread reads from the model, and each snapshot
// that changed what a window shows (one the window had drawn already changes nothing). Relaxed
// atomic counters for the whole process: cheap enough to stay on in every build. Any thread.

#include <cstdint>

namespace uiqt {

struct HandOvers {
  std::uint64_t inputs = 0;     // GUI -> program: input reports
  std::uint64_t posts = 0;      // program -> GUI: calls posted to the GUI thread
  std::uint64_t snapshots = 0;  // snapshots read by the GUI thread
  std::uint64_t redraws = 0;    // snapshots that changed a window

  HandOvers operator-(const HandOvers& before) const {
    return {inputs - before.inputs, posts - before.posts, snapshots - before.snapshots,
            redraws - before.redraws};
  }
};

// The counts since the process started.
HandOvers handOvers();

// For the front end: one more of each.
namespace hand_over {
void input();
void post();
void snapshot();
void redraw();
}  // namespace hand_over

}  // namespace uiqt
