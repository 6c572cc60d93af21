#pragma once
// Another desk for a test: the same test program run again in a process of its own, as a second
// desk runs the program on the same folder or data set.
//
//   // In the test (desk A), while desk A's program waits for the person:
//   ASSERT_EQ(scripted::runAnotherDesk("AnotherDesk.Runs", "product 1 Desde B"), 0);
//
//   // Desk B: a test that only another desk runs (it skips itself in an ordinary run).
//   TEST(AnotherDesk, Runs) {
//     const char* task = scripted::anotherDeskTask();
//     if (!task) GTEST_SKIP() << "run by another desk's test only";
//     ... carries out `task` in the working directory it was started in ...
//   }
//
// runAnotherDesk starts /proc/self/exe with only the given test (a gtest filter) and the task in
// the environment (kAnotherDeskTask), in the current working directory, and waits for it: its
// exit status (0 when the desk's test passed), or -1 when it could not be started. Call it from
// the test's thread while nothing of the test's own program needs that thread.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace scripted {

inline constexpr const char* kAnotherDeskTask = "TPS_ANOTHER_DESK_TASK";

inline const char* anotherDeskTask() { return std::getenv(kAnotherDeskTask); }

inline int runAnotherDesk(const std::string& test, const std::string& task) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind(std::string(kAnotherDeskTask) + "=", 0) != 0) env.emplace_back(*e);
  env.push_back(std::string(kAnotherDeskTask) + "=" + task);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=" + test;
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace scripted
