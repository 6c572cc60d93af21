// Profiles of the measured actions only (header only): with BENCH_PERF_CTL naming perf's control
// FIFO and its acknowledgement FIFO, the benchmark turns perf's recording on for each measured
// action and off after it, so that a profile holds no set-up, no untimed steps (opening a menu
// beforehand, closing a list afterwards) and no waiting between actions.
//
//   mkfifo /tmp/ctl /tmp/ack
//   BENCH_PERF_CTL=/tmp/ctl,/tmp/ack perf record -D -1 --control fifo:/tmp/ctl,/tmp/ack -g
//       --call-graph dwarf build/bench/brassol_products_bench --benchmark_filter=BM_Open/1000000/
//
// Without the variable it does nothing. GUI thread only.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

class PerfWindow {
 public:
  PerfWindow() {
    const char* fifos = std::getenv("BENCH_PERF_CTL");
    if (!fifos) return;
    const std::string s(fifos);
    const auto comma = s.find(',');
    ctl_ = std::fopen(s.substr(0, comma).c_str(), "w");
    if (comma != std::string::npos) ack_ = std::fopen(s.substr(comma + 1).c_str(), "r");
  }
  ~PerfWindow() {
    if (ctl_) std::fclose(ctl_);
    if (ack_) std::fclose(ack_);
  }
  PerfWindow(const PerfWindow&) = delete;
  PerfWindow& operator=(const PerfWindow&) = delete;

  void enable() { command("enable"); }
  void disable() { command("disable"); }

  // The one window of the process (the FIFOs are opened once).
  static PerfWindow& instance() {
    static PerfWindow w;
    return w;
  }

 private:
  // Sends a command and waits until perf has carried it out.
  void command(const char* what) {
    if (!ctl_) return;
    std::fprintf(ctl_, "%s\n", what);
    std::fflush(ctl_);
    char reply[16];
    if (ack_) (void)std::fgets(reply, sizeof reply, ack_);
  }

  std::FILE* ctl_ = nullptr;
  std::FILE* ack_ = nullptr;
};

}  // namespace bench
