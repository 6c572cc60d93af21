// What one action in a Qt window costs (header only, for the benchmarks of whole programs): the
// CPU time the process spends on it and the time from the input to the window drawn again, with
// no polling of the measuring side in either figure.
//
//   bench::ScreenMeter meter(bench::ScreenMeter::programIdle(), everyWindowDrawn);
//   const auto cost = meter.measure([&] { QTest::keyClick(window, Qt::Key_PageDown); });
//   if (cost) { cost->cpu_ms; cost->draw_ms; }
//
// After the input, Qt's event loop runs and sleeps until there is work: a waiter thread blocks
// until the program's threads have nothing left to do and then wakes the loop; the loop checks
// that every window shows the model's latest state, lets the paints already asked for run (an
// event of the lowest priority comes after them) and stops. The figures are taken at that moment:
// the process's CPU time (every thread: the program's, the GUI's, the store's) and the wall time
// since the input. Without a program behind the window (a plain Qt list), only the paints are
// waited for. GUI thread only; nullopt when the screen did not settle within the timeout.
//
// The program may have work done by other processes of this machine (a data set's server): the
// meter then also takes their CPU time for the action, from an Elsewhere given to it.
#pragma once

#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "runtime/program.h"

namespace bench {

struct ScreenCost {
  double cpu_ms = 0;    // CPU time of the whole process for the action
  double draw_ms = 0;   // wall time from the input to the window drawn again
  double other_ms = 0;  // CPU time of the other processes that worked for it (Elsewhere)
};

// The process's CPU time so far (user and system, every thread), in milliseconds.
inline double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

class ScreenMeter {
 public:
  static constexpr std::chrono::seconds kTimeout{30};

  // Blocks the calling (waiter) thread until the program behind the window has nothing left to
  // do; false when it never came to that. Empty: there is no program, only Qt.
  using QuietWait = std::function<bool()>;
  // On the GUI thread: whether every window shows the model's latest state.
  using Drawn = std::function<bool()>;

  // The CPU time of other processes: start() notes where they are, sinceStartMs() what they
  // have spent since. Called outside the process's own figure, so their reading is not in it.
  struct Elsewhere {
    std::function<void()> start;
    std::function<double()> sinceStartMs;
  };

  ScreenMeter() = default;
  ScreenMeter(QuietWait quiet, Drawn drawn, Elsewhere elsewhere = {})
      : quiet_(std::move(quiet)), drawn_(std::move(drawn)), elsewhere_(std::move(elsewhere)) {}

  // The runtime's program: quiet once every program thread waits for input.
  static QuietWait programIdle() {
    return [] { return rt::waitProgramIdle(kTimeout); };
  }

  std::optional<ScreenCost> measure(const std::function<void()>& input) {
    if (elsewhere_.start) elsewhere_.start();
    const double cpu_before = processCpuMs();
    QElapsedTimer since;
    since.start();
    input();
    QEventLoop loop;
    bool finished = false, settled = false;
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, &loop, [&] {
      finished = true;
      loop.quit();
    });
    give_up.start(std::chrono::duration_cast<std::chrono::milliseconds>(kTimeout));
    std::thread waiter;
    std::function<void()> round;
    // The last step of a round: the paints asked for so far have run (they are posted with low
    // priority, this comes after them), and the program is still quiet with every window drawn.
    double draw_ms = 0, cpu_ms = 0, other_ms = 0;
    const auto painted = [&] {
      if (finished) return;
      // Taken before the checks: they are the meter's work, not the program's.
      draw_ms = static_cast<double>(since.nsecsElapsed()) / 1e6;
      cpu_ms = processCpuMs() - cpu_before;
      if (elsewhere_.sinceStartMs) other_ms = elsewhere_.sinceStartMs();
      if (!quiet_ || (rt::programIdle() && drawn_())) {
        finished = settled = true;
        loop.quit();
      } else {
        round();
      }
    };
    const auto afterQuiet = [&] {
      if (finished) return;
      if (drawn_ && !drawn_()) {
        round();  // a snapshot still on its way to the screen
        return;
      }
      QCoreApplication::postEvent(&receiver_, new Call(painted), kAfterPaints);
    };
    round = [&] {
      if (!quiet_) {
        afterQuiet();
        return;
      }
      if (waiter.joinable()) waiter.join();
      waiter = std::thread([&] {
        (void)quiet_();
        QCoreApplication::postEvent(&receiver_, new Call(afterQuiet));
      });
    };
    round();
    loop.exec();
    if (waiter.joinable()) waiter.join();
    QCoreApplication::removePostedEvents(&receiver_);  // a wake-up after the end has no use
    if (!settled) return std::nullopt;
    return ScreenCost{cpu_ms, draw_ms, other_ms};
  }

 private:
  // Widgets' paints are posted with Qt::LowEventPriority; this runs after those already posted.
  static constexpr int kAfterPaints = static_cast<int>(Qt::LowEventPriority) - 1;

  // An event that carries a function to run on the GUI thread.
  class Call : public QEvent {
   public:
    explicit Call(std::function<void()> f) : QEvent(QEvent::User), f(std::move(f)) {}
    std::function<void()> f;
  };
  class Receiver : public QObject {
   public:
    bool event(QEvent* e) override {
      if (e->type() != QEvent::User) return QObject::event(e);
      static_cast<Call*>(e)->f();
      return true;
    }
  };

  QuietWait quiet_;
  Drawn drawn_;
  Elsewhere elsewhere_;
  Receiver receiver_;
};

}  // namespace bench
