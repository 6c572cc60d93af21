// Several stations at once on the same tables, as a shop runs the programs: processes, each with
// threads of its own, opening the tables again and again, reading them in key order, adding
// records, changing one record that everybody changes, and writing a header with its lines in
// one transaction. No open may fail, no change may be lost and every file must stay sound.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "store/check.h"
#include "store/file.h"
#include "store/status_assert.h"
#include "store/test_support.h"

using namespace store;
using namespace store_test;

namespace {

constexpr int kProcesses = 3;
constexpr int kThreadsPerProcess = 2;
constexpr int kRounds = 6;
constexpr int kLinesPerHeader = 3;
constexpr std::uint16_t kCounterId = 1;  // the article whose amount every station increments
// Every wait for another station is generous: on a slow, loaded machine a station must still
// get its turn, and only a lock that is never released may make an operation fail.
constexpr std::chrono::seconds kWait{60};

// What one worker did, and the first failure that should not happen ("" when none).
struct WorkerResult {
  int increments = 0;  // changes of the shared article that were written
  int adds = 0;        // articles of its own added
  int headers = 0;     // headers written with their lines
  std::string failure;
};

std::string describe(const char* what, const Status& s) {
  return std::string(what) + ": " + std::to_string(s.code) + " " + s.text + " (" +
         std::to_string(s.store_code) + " " + s.store_text + ")";
}

// Adds 1 to the shared article's amount; another station's change in between is read again and
// added to, never overwritten. `meanwhile` runs between the first read and its write, as a
// person works on other records with a form open, so that other stations write in between.
// False (with `failure`) on anything else.
bool increment(File& f, Articulo& a, std::string& failure,
               const std::function<bool()>& meanwhile = {}) {
  for (bool first = true;; first = false) {
    a = blank<Articulo>();
    a.IDARTICULO = kCounterId;
    Status s = f.fetch(0);
    if (!s.ok()) {
      failure = describe("fetch of the shared article", s);
      return false;
    }
    const Articulo read = a;
    if (first && meanwhile && !meanwhile()) return false;
    a = read;
    (void)a.IMPORTE.assign(a.IMPORTE.value() + rt::Decimal::fromInt(1));
    s = f.put();
    if (s.ok()) return true;
    if (s.code != RecordChanged) {
      failure = describe("put of the shared article", s);
      return false;
    }
  }
}

// Reads ARTICULO in key order and checks the order and the records read.
bool readInOrder(File& f, Articulo& a, std::string& failure) {
  Status s = f.set(0);
  int previous = 0;
  while ((s = f.next()).ok()) {
    if (a.IDARTICULO <= previous) {
      failure = "articles out of order: " + std::to_string(a.IDARTICULO) + " after " +
                std::to_string(previous);
      return false;
    }
    previous = a.IDARTICULO;
  }
  if (s.code != RecordNotAvailable) {
    failure = describe("reading in key order", s);
    return false;
  }
  return true;
}

// One station's work: `worker` numbers its own records apart from every other station's.
WorkerResult work(int worker) {
  WorkerResult r;
  Cabecera c{};
  Items it{};
  File cab(cabeceraDef(), &c), items(itemsDef(), &it);
  cab.setBusyTimeout(kWait);
  items.setBusyTimeout(kWait);
  Status s;
  if (!(s = cab.open()).ok() || !(s = items.open()).ok()) {
    r.failure = describe("open of CABECERA/ITEMS", s);
    return r;
  }
  for (int round = 0; round < kRounds; ++round) {
    // The article table is opened anew every round, as a window opens it.
    Articulo a{};
    File art(articuloDef(), &a);
    art.setBusyTimeout(kWait);
    if (!(s = art.open()).ok()) {
      r.failure = describe("open of ARTICULO", s);
      return r;
    }
    // The shared article is read, an article of its own added meanwhile, then the shared one
    // written: other stations change it in between.
    const bool incremented = increment(art, a, r.failure, [&] {
      Articulo own = blank<Articulo>();
      File list(articuloDef(), &own);  // another window's instance of the table
      list.setBusyTimeout(kWait);
      own.IDARTICULO = static_cast<std::uint16_t>(1000 * (worker + 1) + round);
      rt::setFixed(own.DESCRIPCION, "estacion " + std::to_string(worker));
      Status added = list.open();
      if (added.ok()) added = list.add();
      if (!added.ok()) {
        r.failure = describe("add of an article", added);
        return false;
      }
      ++r.adds;
      return true;
    });
    if (!incremented) return r;
    ++r.increments;
    if (round % 3 == 0 && !readInOrder(art, a, r.failure)) return r;

    // A header with its lines and an increment of the shared article, all or nothing.
    std::unique_ptr<Transaction> t;
    if (!(s = Transaction::begin({&cab, &items, &art}, kWait, t)).ok()) {
      r.failure = describe("begin", s);
      return r;
    }
    c = blank<Cabecera>();
    c.IDCABECERA = static_cast<std::uint16_t>(1000 * (worker + 1) + round);
    c.FECHA = 80000 + round;
    if (!(s = cab.add()).ok()) {
      r.failure = describe("add of a header", s);
      return r;
    }
    for (int n = 1; n <= kLinesPerHeader; ++n) {
      it = blank<Items>();
      it.IDCABECERA = c.IDCABECERA;
      it.NORDEN = static_cast<std::uint16_t>(n);
      if (!(s = items.add()).ok()) {
        r.failure = describe("add of a line", s);
        return r;
      }
    }
    if (!increment(art, a, r.failure)) return r;
    if (!(s = t->commit()).ok()) {
      r.failure = describe("commit", s);
      return r;
    }
    ++r.increments;
    ++r.headers;
  }
  return r;
}

// Runs `worker` on kThreadsPerProcess threads in each of kProcesses child processes, all started
// at once (every process waits for a pipe that closes when the last one is ready). Gives back the
// lines the workers returned, in no particular order; `died` is set when a process could not be
// started or did not end normally.
std::string runStations(const std::function<std::string(int worker)>& worker, bool& died) {
  died = false;
  int start[2], report[2];
  if (pipe(start) != 0 || pipe(report) != 0) {
    died = true;
    return {};
  }
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(start[1]);
      close(report[0]);
      char c;
      while (read(start[0], &c, 1) > 0) {
      }
      std::vector<std::string> lines(kThreadsPerProcess);
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreadsPerProcess; ++t)
        threads.emplace_back([&, t] { lines[t] = worker(p * kThreadsPerProcess + t) + "\n"; });
      for (std::thread& th : threads) th.join();
      for (const std::string& line : lines) (void)!write(report[1], line.data(), line.size());
      _exit(0);
    }
    if (pid < 0) died = true;
    if (pid > 0) children.push_back(pid);
  }
  close(start[0]);
  close(report[1]);
  close(start[1]);  // go
  std::string text;
  char buf[1024];
  ssize_t n;
  while ((n = read(report[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(report[0]);
  for (pid_t pid : children) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      died = true;
  }
  return text;
}

}  // namespace

TEST(StoreStress, StationsInSeveralProcessesLoseNothingAndKeepTheFilesSound) {
  TempDir dir;
  {
    Articulo a = blank<Articulo>();
    a.IDARTICULO = kCounterId;
    rt::setFixed(a.DESCRIPCION, "contador");
    addAll(articuloDef(), std::vector<Articulo>{a});
  }
  bool died = false;
  const std::string text = runStations(
      [](int worker) {
        const WorkerResult r = work(worker);
        return std::to_string(r.increments) + " " + std::to_string(r.adds) + " " +
               std::to_string(r.headers) + " " + r.failure;
      },
      died);
  EXPECT_FALSE(died) << "a station died";

  int increments = 0, adds = 0, headers = 0, workers = 0;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    int i = 0, a = 0, h = 0, used = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d %n", &i, &a, &h, &used), 3) << line;
    EXPECT_EQ(line.substr(used), "") << "worker " << workers;
    increments += i;
    adds += a;
    headers += h;
    ++workers;
  }
  EXPECT_EQ(workers, kProcesses * kThreadsPerProcess);
  const int all = kProcesses * kThreadsPerProcess * kRounds;
  EXPECT_EQ(adds, all);
  EXPECT_EQ(headers, all);
  EXPECT_EQ(increments, 2 * all);

  // Every change is in the files: the shared amount counts every increment written.
  const std::vector<Articulo> articles = readAll<Articulo>(articuloDef());
  ASSERT_EQ(articles.size(), static_cast<size_t>(1 + adds));
  EXPECT_EQ(articles.front().IDARTICULO, kCounterId);
  EXPECT_EQ(articles.front().IMPORTE.value(), rt::Decimal::fromInt(increments))
      << articles.front().IMPORTE.value().toString() << " instead of " << increments;
  const std::vector<Cabecera> heads = readAll<Cabecera>(cabeceraDef());
  EXPECT_EQ(heads.size(), static_cast<size_t>(headers));
  const std::vector<Items> lines = readAll<Items>(itemsDef());
  EXPECT_EQ(lines.size(), static_cast<size_t>(headers * kLinesPerHeader));
  for (const char* file : {"ARTICULO.TPS", "CABECERA.TPS", "ITEMS.TPS"}) {
    CheckReport report_of_file;
    ASSERT_OK(checkFile(dir.file(file), report_of_file)) << file;
    EXPECT_TRUE(report_of_file.problems.empty()) << file << ": " << report_of_file.problems.front();
  }
}

// The first day of a shop: every station starts at once and finds the tables missing, so they
// all create the same files together. Every open must succeed, each file being set up once.
TEST(StoreStress, StationsCreatingTheSameTablesAtOnceAllOpenThem) {
  constexpr int kAttempts = 10;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    TempDir dir;
    bool died = false;
    const std::string failures = runStations(
        [](int) -> std::string {
          Cabecera cb{};
          Items it{};
          File cab(cabeceraDef(), &cb), items(itemsDef(), &it);
          cab.setBusyTimeout(kWait);
          items.setBusyTimeout(kWait);
          Status s = cab.open();
          if (s.ok()) s = items.open();
          return s.ok() ? "" : describe("open", s);
        },
        died);
    ASSERT_FALSE(died) << "a station died";
    const std::string all_ok(kProcesses * kThreadsPerProcess, '\n');
    ASSERT_EQ(failures, all_ok) << "attempt " << attempt;
    for (const char* file : {"CABECERA.TPS", "ITEMS.TPS"}) {
      CheckReport report_of_file;
      ASSERT_OK(checkFile(dir.file(file), report_of_file)) << file;
      EXPECT_TRUE(report_of_file.problems.empty()) << file;
    }
  }
}
