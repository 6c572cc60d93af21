// Failures of the file system under a table: a folder the user may not write to, a full disk. The
// message must name the real cause, and the file must stay sound.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "store/check.h"
#include "store/file.h"
#include "store/sqlite_util.h"
#include "store/status_assert.h"
#include "store/test_support.h"

using namespace store;
using namespace store_test;

namespace {

constexpr uid_t kOtherUser = 65534;  // "nobody": owns nothing here
constexpr const char* kNoOtherUser = "no other user";

// Runs `fn` in a child process as a user without rights on the test's files (when the test runs
// as root, whose rights would override every permission; otherwise as the same user, whom the
// permissions bind already) and gives back what it returned. The child's status as text goes
// back through a pipe; "" when the child could not run.
std::string asAnotherUser(const std::function<std::string()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string out = kNoOtherUser;
    if (geteuid() != 0 || (setgid(kOtherUser) == 0 && setuid(kOtherUser) == 0)) out = fn();
    (void)!write(fds[1], out.data(), out.size());
    _exit(0);
  }
  close(fds[1]);
  std::string result;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return result;
}

std::string describe(const Status& s) {
  return std::to_string(s.code) + "|" + s.text + "|" + s.store_text;
}

Articulo article(int id, const char* text) {
  Articulo a = blank<Articulo>();
  a.IDARTICULO = static_cast<std::uint16_t>(id);
  rt::setFixed(a.DESCRIPCION, text);
  return a;
}

}  // namespace

TEST(StoreFileSystemErrors, CreatingATableInAFolderTheUserMayNotWriteIsAccessDenied) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  const std::string result = asAnotherUser([&] {
    Articulo a{};
    File f(articuloDef(), &a);
    f.setPath(dir.file("ARTICULO.TPS"));
    return describe(f.open()) + "#" + describe(f.create());
  });
  chmod(dir.path().c_str(), 0700);
  if (result == kNoOtherUser)
    GTEST_SKIP() << "running as root, where permissions bind nobody, and no other user to be";
  const std::string denied = std::to_string(AccessDenied) + "|Access denied";
  EXPECT_EQ(result.rfind(denied, 0), 0u) << result;
  EXPECT_NE(result.find("#" + denied), std::string::npos) << result;
  EXPECT_NE(result.find("Permission denied"), std::string::npos) << result;
  EXPECT_EQ(result.find("No such file"), std::string::npos) << result;
  EXPECT_FALSE(dir.exists("ARTICULO.TPS"));
}

TEST(StoreFileSystemErrors, WritingATableInAReadOnlyFolderIsAccessDeniedAndChangesNothing) {
  TempDir dir;
  addAll(articuloDef(), std::vector<Articulo>{article(1, "uno")});
  ASSERT_EQ(chmod(dir.file("ARTICULO.TPS").c_str(), 0666), 0);  // the file itself is writable
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  const std::string result = asAnotherUser([&] {
    Articulo a{};
    File f(articuloDef(), &a);
    f.setPath(dir.file("ARTICULO.TPS"));
    Status s = f.open();
    if (!s.ok()) return "open: " + describe(s);
    a = article(2, "dos");
    return describe(f.add());
  });
  chmod(dir.path().c_str(), 0700);
  if (result == kNoOtherUser)
    GTEST_SKIP() << "running as root, where permissions bind nobody, and no other user to be";
  const std::string text = result.substr(0, result.rfind('|'));  // what the user reads
  EXPECT_EQ(text.rfind(std::to_string(AccessDenied) + "|Access denied", 0), 0u) << result;
  EXPECT_NE(text.find("folder may not be written"), std::string::npos) << result;
  EXPECT_EQ(text.find("readonly database"), std::string::npos) << result;
  EXPECT_EQ(readAll<Articulo>(articuloDef()).size(), 1u);
}

TEST(StoreFileSystemErrors, AFullDiskIsNamedAndTheFileStaysSound) {
  TempDir dir;
  addAll(articuloDef(), std::vector<Articulo>{article(1, "uno"), article(2, "dos")});
  struct stat st;
  ASSERT_EQ(stat(dir.file("ARTICULO.TPS").c_str(), &st), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // No file of this process may grow past a few pages more than the table has now: the
    // writes that would fail with EFBIG as a full disk fails them with ENOSPC.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(st.st_size + 8192),
                       static_cast<rlim_t>(st.st_size + 8192)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    Articulo a{};
    File f(articuloDef(), &a);
    if (!f.open().ok()) _exit(11);
    std::unique_ptr<Transaction> t;
    if (!Transaction::begin({&f}, std::chrono::seconds(5), t).ok()) _exit(12);
    for (int id = 3; id < 3000; ++id) {
      a = article(id, "una descripcion bastante larga");
      if (!f.add().ok()) _exit(13);  // nothing is written before the commit
    }
    const Status s = t->commit();
    if (s.ok()) _exit(14);
    if (s.code != FileSystemError) _exit(15);
    if (s.text.find("file size limit") == std::string::npos) _exit(16);
    if (s.store_text.find("file size limit") == std::string::npos) _exit(17);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no limit, 11 open, 12 begin, 13 add, 14 committed, "
                                       "15 another error, 16/17 the cause is not named";
  CheckReport report;
  ASSERT_OK(checkFile(dir.file("ARTICULO.TPS"), report));
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  EXPECT_EQ(report.records, 2);
}

TEST(StoreFileSystemErrors, SqlitesFullResultSaysTheDiskIsFull) {
  const Status s = sqliteStatus(nullptr, SQLITE_FULL, "ARTICULO.TPS");
  EXPECT_EQ(s.code, FileSystemError);
  EXPECT_EQ(s.text, "File system error: the disk is full: ARTICULO.TPS");
  EXPECT_NE(s.store_text.find("the disk is full"), std::string::npos) << s.store_text;
}
