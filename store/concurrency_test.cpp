// Several threads and processes on the same table files: each File keeps its own state, writers
// wait for each other a bounded time, and transactions are all or nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <set>
#include <thread>

#include "store/data_set.h"
#include "store/file.h"
#include "store/status_assert.h"
#include "store/test_support.h"

using namespace store;
using namespace store_test;

using StoreStations = DriverTest;  // several threads and processes, on each driver

namespace {

// Adds `count` articles numbered by auto-numbering (highest + 1), numbering again when another
// station took the number first, as the framework does. Returns false on any other failure.
bool addNumbered(int count, const char* who) {
  Articulo a{}, high{};
  File f(articuloDef(), &a);
  if (!f.open().ok()) return false;
  for (int i = 0; i < count; ++i) {
    for (int attempt = 0;; ++attempt) {
      if (attempt == 50) return false;
      Status s = f.highest(0, 0, &high);
      if (!s.ok() && s.code != RecordNotFound) return false;
      a = blank<Articulo>();
      a.IDARTICULO = static_cast<std::uint16_t>(s.ok() ? high.IDARTICULO + 1 : 1);
      rt::setFixed(a.DESCRIPCION, who);
      s = f.add();
      if (s.ok()) break;
      if (s.code != DuplicateKey && s.code != RecordHeld) return false;
    }
  }
  return true;
}

// The numbers of every article, in number order.
std::vector<int> allNumbers() {
  Articulo a{};
  File f(articuloDef(), &a);
  std::vector<int> ids;
  if (!f.open().ok()) return ids;
  f.set(0);
  while (f.next().ok()) ids.push_back(a.IDARTICULO);
  return ids;
}

std::vector<int> oneTo(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

void addHeaderWithLines(File& cab, Cabecera& c, File& items, Items& it, std::uint16_t id,
                        int lines) {
  c = blank<Cabecera>();
  c.IDCABECERA = id;
  c.FECHA = 80000 + id;
  ASSERT_OK(cab.add());
  for (int n = 1; n <= lines; ++n) {
    it = blank<Items>();
    it.IDCABECERA = id;
    it.NORDEN = static_cast<std::uint16_t>(n);
    ASSERT_OK(items.add());
  }
}

}  // namespace

TEST_P(StoreStations, EachThreadKeepsItsOwnPositionAndBuffer) {
  Articulo a{};
  File mine(articuloDef(), &a);
  ASSERT_OK(mine.open());
  for (std::uint16_t i = 1; i <= 5; ++i) {
    a = blank<Articulo>();
    a.IDARTICULO = i;
    ASSERT_OK(mine.add());
  }
  ASSERT_OK(mine.set(0));
  ASSERT_OK(mine.next());
  ASSERT_OK(mine.next());
  std::vector<int> theirs;
  std::thread other([&] {
    Articulo b{};
    File f(articuloDef(), &b);
    if (!f.open().ok()) return;
    f.setAfter(0);
    while (f.previous().ok()) theirs.push_back(b.IDARTICULO);
  });
  other.join();
  EXPECT_EQ(theirs, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(a.IDARTICULO, 2);  // the other thread's reads did not touch this thread's buffer
  ASSERT_OK(mine.next());
  EXPECT_EQ(a.IDARTICULO, 3);
}

// A table's change stamp moves when another thread (its own connection, as another station has)
// commits a change to it, whatever the change; reading, here or there, leaves it. On a server the
// notice arrives a moment after the commit: the test waits for it (at most a few seconds).
TEST_P(StoreStations, AChangeStampMovesWithEveryChangeAnotherStationCommits) {
  Articulo a{};
  File mine(articuloDef(), &a);
  ASSERT_OK(mine.open());
  a = blank<Articulo>();
  a.IDARTICULO = 1;
  ASSERT_OK(mine.add());
  auto stamp = [&] {
    std::uint64_t v = 0;
    EXPECT_OK(mine.changeStamp(v));
    return v;
  };
  // The stamp once it has settled (a server's notices of earlier changes may still be coming).
  auto settled = [&] {
    std::uint64_t v = stamp();
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const std::uint64_t w = stamp();
      if (w == v) return v;
      v = w;
    }
    return v;
  };
  auto movesAfter = [&](std::uint64_t before) {
    for (int i = 0; i < 100; ++i) {
      if (stamp() != before) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  auto otherStation = [&](const std::function<Status(File&, Articulo&)>& act) {
    Status result;
    std::thread other([&] {
      Articulo b{};
      File f(articuloDef(), &b);
      result = f.open();
      if (result.ok()) result = act(f, b);
    });
    other.join();
    return result;
  };
  const std::function<Status(File&, Articulo&)> read = [](File& f, Articulo& b) {
    b.IDARTICULO = 1;
    return f.fetch(0);
  };
  const std::function<Status(File&, Articulo&)> add = [](File& f, Articulo& b) {
    b = blank<Articulo>();
    b.IDARTICULO = 2;
    return f.add();
  };
  const std::function<Status(File&, Articulo&)> change = [](File& f, Articulo& b) {
    b.IDARTICULO = 2;
    if (Status s = f.fetch(0); !s.ok()) return s;
    b.IMPORTE = b.IMPORTE;  // the same bytes: still a committed rewrite
    return f.put();
  };
  const std::function<Status(File&, Articulo&)> erase = [](File& f, Articulo& b) {
    b.IDARTICULO = 2;
    if (Status s = f.fetch(0); !s.ok()) return s;
    return f.erase();
  };
  std::uint64_t before = settled();
  ASSERT_OK(otherStation(read));
  ASSERT_OK(mine.set(0));
  ASSERT_OK(mine.next());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(stamp(), before) << "reads change nothing";
  for (const auto* act : {&add, &change, &erase}) {
    ASSERT_OK(otherStation(*act));
    EXPECT_TRUE(movesAfter(before)) << "a committed change moves the stamp";
    before = settled();
  }
}

TEST_P(StoreStations, TwoThreadsNumberTheirRecordsWithoutClashing) {
  const int each = 25;
  std::atomic<bool> ok_a{false}, ok_b{false};
  std::thread a([&] { ok_a = addNumbered(each, "hilo a"); });
  std::thread b([&] { ok_b = addNumbered(each, "hilo b"); });
  a.join();
  b.join();
  EXPECT_TRUE(ok_a);
  EXPECT_TRUE(ok_b);
  EXPECT_EQ(allNumbers(), oneTo(2 * each));
}

TEST_P(StoreStations, TwoProcessesNumberTheirRecordsWithoutClashing) {
  const int each = 20;
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) _exit(addNumbered(each, "proceso hijo") ? 0 : 1);
  const bool mine = addNumbered(each, "proceso padre");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(mine);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(allNumbers(), oneTo(2 * each));
}

TEST(StoreConcurrency, ATransactionThatCannotBeginFailsWithinItsLimit) {
  TempDir dir;
  Cabecera c{};
  Items it{};
  File cab(cabeceraDef(), &c), items(itemsDef(), &it);
  ASSERT_OK(cab.open());
  ASSERT_OK(items.open());
  addHeaderWithLines(cab, c, items, it, 1, 2);

  // Another station holds the write lock of ITEMS.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("ITEMS.TPS").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  std::unique_ptr<Transaction> t;
  Status s = Transaction::begin({&cab, &items}, std::chrono::milliseconds(300), t);
  EXPECT_EQ(s.code, TransactionNotBegun);
  EXPECT_EQ(s.text.rfind("Transaction could not begin", 0), 0u) << s.text;
  EXPECT_FALSE(t);
  // A single write waits its busy time, then reports the file held; reading still works.
  items.setBusyTimeout(std::chrono::milliseconds(200));
  it = blank<Items>();
  it.IDCABECERA = 1;
  it.NORDEN = 3;
  EXPECT_EQ(items.add().code, RecordHeld);
  it.NORDEN = 1;
  EXPECT_OK(items.fetch(0));
  // Nothing was written to CABECERA either.
  EXPECT_EQ(cab.records(), 1);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  s = Transaction::begin({&cab, &items}, std::chrono::milliseconds(300), t);
  ASSERT_TRUE(s.ok()) << s.text;
  // One transaction at a time per thread.
  std::unique_ptr<Transaction> second;
  EXPECT_EQ(Transaction::begin({&cab}, std::chrono::milliseconds(10), second).code,
            TransactionActive);
  EXPECT_OK(t->commit());
}

TEST(StoreConcurrency, AnAddWhoseCommitIsHeldOffFailsAndLeavesNothing) {
  TempDir dir;
  Articulo a{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  a = blank<Articulo>();
  a.IDARTICULO = 1;
  ASSERT_OK(f.add());
  // Another station reads the file inside its transaction: a write may start but not commit.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("ARTICULO.TPS").c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM records", nullptr, nullptr, nullptr),
            SQLITE_OK);
  f.setBusyTimeout(std::chrono::milliseconds(100));
  a = blank<Articulo>();
  a.IDARTICULO = 2;
  EXPECT_EQ(f.add().code, RecordHeld);
  ASSERT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(reader);
  // Refused means not written, now or later.
  EXPECT_EQ(f.records(), 1);
  a = blank<Articulo>();
  a.IDARTICULO = 3;
  ASSERT_OK(f.add());
  EXPECT_EQ(allNumbers(), (std::vector<int>{1, 3}));
}

TEST_P(StoreStations, TransactionsAreAllOrNothingAcrossFiles) {
  Cabecera c{};
  Items it{};
  File cab(cabeceraDef(), &c), items(itemsDef(), &it);
  ASSERT_OK(cab.open());
  ASSERT_OK(items.open());
  std::unique_ptr<Transaction> t;
  const auto limit = std::chrono::seconds(2);

  struct Case {
    const char* what;
    int end;  // 0 commit, 1 rollback, 2 destroyed without commit
    bool kept;
  } cases[] = {{"rolled back", 1, false}, {"abandoned", 2, false}, {"committed", 0, true}};
  std::uint16_t id = 1;
  for (const Case& k : cases) {
    ASSERT_OK(Transaction::begin({&cab, &items}, limit, t)) << k.what;
    addHeaderWithLines(cab, c, items, it, id, 3);
    if (k.end == 0) {
      EXPECT_OK(t->commit());
    } else if (k.end == 1) {
      EXPECT_OK(t->rollback());
    }
    t.reset();
    EXPECT_EQ(cab.records(), k.kept ? 1 : 0) << k.what;
    EXPECT_EQ(items.records(), k.kept ? 3 : 0) << k.what;
    ++id;
  }

  // A cascaded delete whose last step fails leaves the header and all its lines.
  c = blank<Cabecera>();
  c.IDCABECERA = 3;
  ASSERT_OK(cab.fetch(0));
  Cabecera theirs{};
  File other(cabeceraDef(), &theirs);  // another station changes the header meanwhile
  ASSERT_OK(other.open());
  theirs.IDCABECERA = 3;
  ASSERT_OK(other.fetch(0));
  theirs.FECHA = 12345;
  ASSERT_OK(other.put());

  ASSERT_OK(Transaction::begin({&cab, &items}, limit, t));
  it = blank<Items>();
  it.IDCABECERA = 3;
  ASSERT_OK(items.set(0, &it));
  int erased = 0;
  while (items.next().ok() && it.IDCABECERA == 3) {
    ASSERT_OK(items.erase());
    ++erased;
  }
  EXPECT_EQ(erased, 3);
  EXPECT_EQ(cab.erase().code, RecordChanged);
  ASSERT_OK(t->rollback());
  t.reset();
  EXPECT_EQ(items.records(), 3);
  EXPECT_EQ(cab.records(), 1);

  // After reading the header again the cascade goes through.
  c.IDCABECERA = 3;
  ASSERT_OK(cab.fetch(0));
  ASSERT_OK(Transaction::begin({&cab, &items}, limit, t));
  it = blank<Items>();
  it.IDCABECERA = 3;
  ASSERT_OK(items.set(0, &it));
  while (items.next().ok() && it.IDCABECERA == 3) ASSERT_OK(items.erase());
  ASSERT_OK(cab.erase());
  ASSERT_OK(t->commit());
  EXPECT_EQ(items.records(), 0);
  EXPECT_EQ(cab.records(), 0);
}

TEST_P(StoreStations, ARollbackGivesBackTheRecordReadBeforeIt) {
  Cabecera c{};
  File cab(cabeceraDef(), &c);
  ASSERT_OK(cab.open());
  c.IDCABECERA = 1;
  ASSERT_OK(cab.add());
  std::unique_ptr<Transaction> t;
  ASSERT_OK(Transaction::begin({&cab}, std::chrono::seconds(1), t));
  c.FECHA = 7;
  ASSERT_OK(cab.put());
  ASSERT_OK(t->rollback());
  // The put that was rolled back does not make this File's own record look changed.
  c.FECHA = 8;
  EXPECT_OK(cab.put());
}

TEST_P(StoreStations, ATransactionTakesOnlyTheCallingThreadsFiles) {
  Cabecera c{};
  File cab(cabeceraDef(), &c);
  ASSERT_OK(cab.open());
  Status s;
  std::thread other([&] {
    std::unique_ptr<Transaction> t;
    s = Transaction::begin({&cab}, std::chrono::milliseconds(100), t);
  });
  other.join();
  EXPECT_EQ(s.code, TransactionNotBegun);
  Cabecera d{};
  File closed(cabeceraDef(), &d);
  std::unique_ptr<Transaction> t;
  EXPECT_EQ(Transaction::begin({&cab, &closed}, std::chrono::milliseconds(100), t).code,
            FileNotOpen);
}

TEST_P(StoreStations, ARecordChangedInAnotherProcessIsNotOverwritten) {
  Articulo a{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  a = blank<Articulo>();
  a.IDARTICULO = 1;
  rt::setFixed(a.DESCRIPCION, "original");
  ASSERT_OK(f.add());
  a.IDARTICULO = 1;
  ASSERT_OK(f.fetch(0));

  struct Case {
    const char* what;
    bool erase;
  } cases[] = {{"changed", false}, {"deleted", true}};
  for (const Case& c : cases) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // The other station: its own connection, reading and changing the same record.
      Articulo b{};
      File g(articuloDef(), &b);
      b.IDARTICULO = 1;
      if (!g.open().ok() || !g.fetch(0).ok()) _exit(1);
      rt::setFixed(b.DESCRIPCION, "otra estacion");
      _exit((c.erase ? g.erase() : g.put()).ok() ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
    rt::setFixed(a.DESCRIPCION, "mi cambio");
    EXPECT_EQ(f.put().code, RecordChanged) << c.what;
    a.IDARTICULO = 1;
    if (c.erase) {
      EXPECT_EQ(f.fetch(0).code, RecordNotFound);
    } else {
      ASSERT_OK(f.fetch(0));
      EXPECT_EQ(rt::clipped(a.DESCRIPCION), "otra estacion");
    }
  }
}

TEST(StoreConcurrency, OpeningWhileAnotherProcessWritesNeverCallsTheFileTruncated) {
  TempDir dir;
  ASSERT_TRUE(addNumbered(1, "primero"));
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Another station adds articles, each commit growing the file, until it is stopped.
    Articulo w{};
    File f(articuloDef(), &w);
    if (!f.open().ok()) _exit(1);
    for (int id = 2; id < 65000; ++id) {
      w = blank<Articulo>();
      w.IDARTICULO = static_cast<std::uint16_t>(id);
      rt::setFixed(w.DESCRIPCION, "otra estacion");
      (void)f.add();
      usleep(1000);
    }
    _exit(0);
  }
  // A station busy for longer than an open waits may still be refused as held; a sound file must
  // never be refused as damaged.
  Articulo a{};
  int damaged = 0;
  std::string first;
  for (int i = 0; i < 3000; ++i) {
    File f(articuloDef(), &a);
    const Status s = f.open();
    if (s.code == InvalidDataFile && damaged++ == 0) first = s.text;
    if (s.ok()) f.close();
  }
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(damaged, 0) << "first: " << first;
}

// Adds one to the amount of article 1 `times` times, reading it afresh and trying again whenever
// another station changed it first. False on any other failure.
bool incrementCounter(int times) {
  Articulo a{};
  File f(articuloDef(), &a);
  if (!f.open().ok()) return false;
  for (int i = 0; i < times; ++i) {
    for (int attempt = 0;; ++attempt) {
      if (attempt == 500) return false;
      a = blank<Articulo>();
      a.IDARTICULO = 1;
      if (!f.fetch(0).ok()) return false;
      rt::Decimal amount = a.IMPORTE.value();
      if (a.IMPORTE.assign(amount + dec("1")) != rt::DecimalStatus::Ok) return false;
      Status s = f.put();
      if (s.ok()) break;
      if (s.code != RecordChanged && s.code != RecordHeld) return false;
    }
  }
  return true;
}

TEST_P(StoreStations, TwoProcessesAddAndChangeTheSameTablesAtOnce) {
  // Article 1 is the shared counter; both stations number new articles and raise the counter at
  // the same time.
  ASSERT_TRUE(addNumbered(1, "contador"));
  const int each = 30;
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const bool ok = addNumbered(each, "hijo") && incrementCounter(each);
    _exit(ok ? 0 : 1);
  }
  const bool mine = incrementCounter(each) && addNumbered(each, "padre");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(mine);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // No number given twice, none skipped, and no raise of the counter lost.
  EXPECT_EQ(allNumbers(), oneTo(1 + 2 * each));
  Articulo a{};
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  a.IDARTICULO = 1;
  ASSERT_OK(f.fetch(0));
  EXPECT_EQ(a.IMPORTE.value(), dec(std::to_string(2 * each)));
}

TEST_P(StoreStations, ARecordInAnotherStationsTransactionIsHeldForABoundedTime) {
  ASSERT_TRUE(addNumbered(2, "libre"));
  std::atomic<int> stage{0};
  Status theirs;
  // The other station changes article 1 inside a transaction and keeps it open a while.
  std::thread other([&] {
    Articulo b{};
    File g(articuloDef(), &b);
    if (!(theirs = g.open()).ok()) {
      stage = 1;
      return;
    }
    std::unique_ptr<Transaction> t;
    b.IDARTICULO = 1;
    if ((theirs = Transaction::begin({&g}, std::chrono::seconds(2), t)).ok() &&
        (theirs = g.fetch(0)).ok()) {
      rt::setFixed(b.DESCRIPCION, "en su transaccion");
      theirs = g.put();
    }
    stage = 1;
    while (stage.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (t && theirs.ok()) theirs = t->commit();
  });
  while (stage.load() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_OK(theirs);
  Articulo a{};
  File f(articuloDef(), &a);
  f.setBusyTimeout(std::chrono::milliseconds(200));
  Status s = f.open();
  if (s.ok()) {
    a.IDARTICULO = 1;
    s = f.fetch(0);
  }
  if (s.ok()) {
    rt::setFixed(a.DESCRIPCION, "mi cambio");
    s = f.put();
  }
  stage = 2;
  other.join();
  EXPECT_EQ(s.code, RecordHeld) << s.text;
  EXPECT_EQ(s.text.rfind("Record held by another station", 0), 0u) << s.text;
  ASSERT_OK(theirs);
  // Once they committed, the stale copy is refused rather than written over theirs.
  if (f.isOpen()) {
    EXPECT_EQ(f.put().code, RecordChanged);
    a.IDARTICULO = 1;
    ASSERT_OK(f.fetch(0));
    EXPECT_EQ(rt::clipped(a.DESCRIPCION), "en su transaccion");
  }
}

TEST_P(StoreStations, ARefusedWriteInsideATransactionLeavesTheRestOfIt) {
  Cabecera c{};
  File cab(cabeceraDef(), &c);
  ASSERT_OK(cab.open());
  c = blank<Cabecera>();
  c.IDCABECERA = 1;
  ASSERT_OK(cab.add());
  std::unique_ptr<Transaction> t;
  ASSERT_OK(Transaction::begin({&cab}, std::chrono::seconds(2), t));
  c = blank<Cabecera>();
  c.IDCABECERA = 2;
  ASSERT_OK(cab.add());
  c.IDCABECERA = 1;  // taken: refused, as on its own
  Status s = cab.add();
  EXPECT_EQ(s.code, DuplicateKey);
  EXPECT_EQ(s.key, 0);
  EXPECT_NE(s.text.find("POR_IDCABECERA"), std::string::npos) << s.text;
  c.IDCABECERA = 3;
  ASSERT_OK(cab.add());
  ASSERT_OK(t->commit());
  EXPECT_EQ(cab.records(), 3);
}

TEST_P(StoreStations, ATransactionWhoseServerConnectionIsLostFailsAndWritesNothing) {
  if (!onServer()) GTEST_SKIP() << "table files have no connection to lose";
  // This test's own connections carry its schema's name, so that only they are cut.
  DataSet ds;
  ASSERT_OK(DataSet::parse(
      std::string(testServer()) + " schema=" + schema + " application_name=" + schema, ds));
  useDataSet(ds);
  Cabecera c{};
  File cab(cabeceraDef(), &c);
  ASSERT_OK(cab.open());
  std::unique_ptr<Transaction> t;
  ASSERT_OK(Transaction::begin({&cab}, std::chrono::seconds(2), t));
  c = blank<Cabecera>();
  c.IDCABECERA = 1;
  ASSERT_OK(cab.add());
  std::string error;
  ASSERT_TRUE(
      serverExec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                 "application_name = '" +
                     schema + "'",
                 &error))
      << error;
  c.IDCABECERA = 2;
  EXPECT_FALSE(cab.add().ok());
  Status s = t->commit();
  EXPECT_FALSE(s.ok()) << "a lost transaction was reported as committed";
  t.reset();
  // The next operation connects again and finds nothing of the transaction.
  EXPECT_EQ(cab.records(), 0);
  c.IDCABECERA = 3;
  EXPECT_OK(cab.add());
  EXPECT_EQ(cab.records(), 1);
}

STORE_TEST_EVERY_DRIVER(StoreStations);
