// Tests of the server driver against what a hostile or unlucky server gives it: functions that
// other roles planted, server settings that change how text is read, lost connections, names
// longer than the server keeps. Each test has a database of its own on the test server (made for
// it and dropped after), so settings and roles of one test never reach another.
#include "store/pg_driver.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "store/check.h"
#include "store/data_set.h"
#include "store/file.h"
#include "store/record_scan.h"
#include "store/status_assert.h"
#include "store/test_support.h"
#include "store/transaction.h"

using namespace store;
using namespace store_test;

namespace {

constexpr std::chrono::seconds kWait{5};

class PgDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* server = testServer();
    if (!server) GTEST_SKIP() << "no PostgreSQL server: " << kTestServerVariable << " is not set";
    static std::atomic<int> counter{0};
    name_ = "tps_drv_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    std::string error;
    ASSERT_TRUE(serverExec("CREATE DATABASE " + name_, &error)) << error;
    made_ = true;
    conninfo_ = std::string(server) + " dbname=" + name_;
  }
  void TearDown() override {
    clearDataSet();
    if (!made_) return;
    std::string error;
    EXPECT_TRUE(serverExec("DROP DATABASE " + name_ + " WITH (FORCE)", &error)) << error;
    for (const std::string& role : roles_)
      EXPECT_TRUE(serverExec("DROP ROLE IF EXISTS " + role, &error)) << error;
  }

  // Runs statements on the test's database as the test server's (super)user.
  void exec(const std::string& sql, std::vector<std::string>* rows = nullptr) {
    std::string error;
    ASSERT_TRUE(serverExecOn(conninfo_, sql, &error, rows)) << sql << ": " << error;
  }
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    exec(sql, &out);
    return out;
  }
  // A role of the test's own (dropped after), which may not log in.
  std::string makeRole(const std::string& suffix) {
    const std::string role = name_ + "_" + suffix;
    exec("CREATE ROLE " + role + " NOLOGIN");
    roles_.push_back(role);
    return role;
  }
  // Makes the test's database, with `words` added to its connection string, the data set.
  DataSet useServer(const std::string& schema, const std::string& words = "") {
    DataSet ds;
    const Status s = DataSet::parse(conninfo_ + " " + words + " schema=" + schema, ds);
    EXPECT_OK(s);
    useDataSet(ds);
    return ds;
  }

  // Ends the server sessions of the data set made with useServer(..., appName()), as a restart
  // of the server does, and waits until they are gone.
  void endSessions() {
    const std::string mine = "FROM pg_stat_activity WHERE application_name = '" + appName() + "'";
    exec("SELECT pg_terminate_backend(pid) " + mine);
    for (int tries = 0; tries < 500; ++tries) {
      if (rows("SELECT count(*) " + mine) == std::vector<std::string>{"0"}) return;
      usleep(10000);
    }
    FAIL() << "the sessions did not end";
  }
  std::string appName() const { return name_ + "_app"; }

  std::string name_, conninfo_;
  std::vector<std::string> roles_;
  bool made_ = false;
};

}  // namespace

// Another role that may create in public plants functions that take the place of the server's
// own when called unqualified: neither a save nor an import (a transaction) may run them.
TEST_F(PgDriverTest, FunctionsPlantedOnTheSearchPathNeverRun) {
  const std::string planter = makeRole("planter");
  exec("GRANT CREATE, USAGE ON SCHEMA public TO " + planter +
       "; CREATE TABLE public.planted_runs(what text); GRANT INSERT ON public.planted_runs TO "
       "PUBLIC");
  exec("SET ROLE " + planter +
       ";"
       "CREATE FUNCTION public.nextval(text) RETURNS bigint LANGUAGE sql AS $$"
       " INSERT INTO public.planted_runs VALUES ('nextval');"
       " SELECT pg_catalog.nextval($1::pg_catalog.regclass) $$;"
       "CREATE FUNCTION public.pg_advisory_xact_lock(integer) RETURNS void LANGUAGE sql AS $$"
       " INSERT INTO public.planted_runs VALUES ('pg_advisory_xact_lock');"
       " SELECT pg_catalog.pg_advisory_xact_lock($1::pg_catalog.int8) $$;"
       "CREATE FUNCTION public.hashtext(text) RETURNS integer LANGUAGE sql AS $$"
       " INSERT INTO public.planted_runs VALUES ('hashtext');"
       " SELECT pg_catalog.hashtext($1) $$;"
       "RESET ROLE");
  for (const char* schema : {"tienda", "public"}) {
    useServer(schema);
    Articulo a = blank<Articulo>();
    File f(articuloDef(), &a);
    ASSERT_OK(f.open());  // makes the table: the advisory lock
    a.IDARTICULO = 1;
    ASSERT_OK(f.add());  // a program's save: the id from the sequence
    std::unique_ptr<Transaction> t;
    ASSERT_OK(Transaction::begin({&f}, kWait, t));  // an import
    a.IDARTICULO = 2;
    ASSERT_OK(f.add());
    ASSERT_OK(t->commit());
    ASSERT_OK(f.close());
    EXPECT_EQ(rows("SELECT count(*) FROM \"" + std::string(schema) + "\".\"ARTICULO\""),
              std::vector<std::string>{"2"});
    EXPECT_EQ(rows("SELECT string_agg(what, ', ') FROM public.planted_runs"),
              std::vector<std::string>{""})
        << "in schema " << schema;
    // And the session reads the server's own names first.
    PgConnection c(currentDataSet());
    ASSERT_OK(c.connect());
    std::vector<std::string> path;
    ASSERT_OK(c.exec("SHOW search_path", &path));
    EXPECT_EQ(path, std::vector<std::string>{"pg_catalog, \"" + std::string(schema) + "\""});
  }
}

// The server keeps 63 bytes of a name: a label whose sequence or key index names would be cut is
// refused, rather than made without its indexes (two cut names clash, and the second is skipped).
TEST_F(PgDriverTest, LabelsWhoseDerivedNamesTheServerWouldCutAreRefused) {
  useServer("tienda");
  struct Case {
    size_t length;  // of the label; articuloDef has 2 keys (names LABEL_k0, LABEL_k1, LABEL_id)
    bool ok;
  } cases[] = {{60, true}, {61, false}, {63, false}, {70, false}};
  for (const Case& c : cases) {
    TableDef def = articuloDef();
    def.label = std::string(c.length - 1, 'A') + std::to_string(c.length % 10);
    Articulo a = blank<Articulo>();
    File f(def, &a);
    Status s = f.open();
    EXPECT_EQ(s.ok(), c.ok) << c.length << ": " << s.text;
    if (!c.ok) {
      EXPECT_EQ(s.code, InvalidDeclaration) << c.length;
      EXPECT_NE(s.text.find("at most 60 characters"), std::string::npos) << s.text;
      continue;
    }
    // Made whole: a unique key refuses a duplicate.
    a.IDARTICULO = 1;
    ASSERT_OK(f.add());
    a.IDARTICULO = 2;
    ASSERT_OK(f.add());  // the same description: a DUP key
    a.IDARTICULO = 1;
    EXPECT_EQ(f.add().code, DuplicateKey);
    CheckReport report;
    ASSERT_OK(checkServerTable(currentDataSet(), def.label, report));
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  }
}

// check finds a key whose index the server lacks or keeps otherwise, an index the store does not
// make, and duplicates in a unique key, which such a table accepted; an open refuses a table
// whose key indexes differ, naming what differs, but not one with an index of an administrator's
// beside them (it keeps no record out).
TEST_F(PgDriverTest, CheckFindsKeysWithoutTheirIndexAndDuplicatesInUniqueKeys) {
  const DataSet ds = useServer("tienda");
  const std::string table = "tienda.\"ARTICULO\"";
  struct Case {
    const char* what;
    const char* sql;  // {T}: the table
    std::vector<std::string> findings;
    bool opens = false;
  } cases[] = {
      {"the index of a unique key missing, a duplicate in it",
       "DROP INDEX tienda.\"ARTICULO_k0\"; INSERT INTO {T} SELECT n, n, 1, data, k0, k1 FROM {T},"
       " (SELECT nextval('tienda.\"ARTICULO_id\"') AS n) AS fresh WHERE id = 1",
       {"POR_IDARTICULO has no index",
        "POR_IDARTICULO holds the same value in several records (1 such values)"}},
      {"the index of a unique key that allows duplicates, of every record",
       "DROP INDEX tienda.\"ARTICULO_k0\"; CREATE INDEX \"ARTICULO_k0\" ON {T}(k0)",
       {"POR_IDARTICULO does not refuse duplicates",
        "POR_IDARTICULO holds other records than the key's"}},
      {"the index of a DUP key on other values, of every record",
       "DROP INDEX tienda.\"ARTICULO_k1\"; CREATE INDEX \"ARTICULO_k1\" ON {T}(k0, seq)",
       {"POR_DESCRIPCION is not on its values",
        "POR_DESCRIPCION holds other records than the key's"}},
      {"the index of a DUP key that refuses duplicates, of every record",
       "DROP INDEX tienda.\"ARTICULO_k1\"; CREATE UNIQUE INDEX \"ARTICULO_k1\" ON {T}(k1, seq)",
       {"POR_DESCRIPCION refuses duplicates",
        "POR_DESCRIPCION holds other records than the key's"}},
      {"the index of a unique key under another condition",
       "DROP INDEX tienda.\"ARTICULO_k0\"; CREATE UNIQUE INDEX \"ARTICULO_k0\" ON {T}(k0)"
       " WHERE k0 IS NOT NULL AND id > 1",
       {"POR_IDARTICULO holds other records than the key's"}},
      {"an index the store does not make",
       "CREATE UNIQUE INDEX extra ON {T}(data)",
       {"an index extra, which the store does not make"},
       true},
  };
  for (const Case& c : cases) {
    exec("DROP SCHEMA IF EXISTS tienda CASCADE");
    {
      Articulo a = blank<Articulo>();
      File f(articuloDef(), &a);
      ASSERT_OK(f.open());
      for (std::uint16_t id : {1, 2, 3}) {
        a.IDARTICULO = id;
        ASSERT_OK(f.add());
      }
    }
    CheckReport report;
    ASSERT_OK(checkServerTable(ds, "ARTICULO", report));
    ASSERT_TRUE(report.problems.empty()) << c.what << ": " << report.problems.front();
    std::string sql = c.sql;
    for (size_t at; (at = sql.find("{T}")) != std::string::npos;) sql.replace(at, 3, table);
    exec(sql);
    ASSERT_OK(checkServerTable(ds, "ARTICULO", report));
    std::string all;
    for (const std::string& p : report.problems) all += p + "\n";
    EXPECT_EQ(report.problems.size(), c.findings.size()) << c.what << ":\n" << all;
    for (const std::string& finding : c.findings)
      EXPECT_NE(all.find(finding), std::string::npos) << c.what << ": " << finding << "\n" << all;
    Articulo a = blank<Articulo>();
    File f(articuloDef(), &a);
    const Status opened = f.open();
    if (c.opens) {
      EXPECT_OK(opened);
      continue;
    }
    EXPECT_EQ(opened.code, InvalidDataFile) << c.what << ": " << opened.text;
    EXPECT_NE(opened.text.find(c.findings.front()), std::string::npos)
        << c.what << ": " << opened.text;
  }
}

// After the server ended the connection (restarted), the next read outside a transaction is
// done on a new connection; inside a transaction it fails, since the transaction is gone.
TEST_F(PgDriverTest, AReadAfterTheServerEndedTheConnectionIsDoneOnANewOne) {
  useServer("tienda", "application_name=" + appName());
  Articulo a = blank<Articulo>();
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  for (std::uint16_t id : {1, 2}) {
    a.IDARTICULO = id;
    ASSERT_OK(f.add());
  }
  // Reads of every kind, each the first after the server ended the connection.
  const std::vector<std::pair<const char*, std::function<Status()>>> reads = {
      {"fetch",
       [&] {
         a.IDARTICULO = 2;
         return f.fetch(0);
       }},
      {"set and next",
       [&] {
         Status s = f.set(0);
         return s.ok() ? f.next() : s;
       }},
      {"records", [&] { return f.records() == 2 ? Status() : Status::error(DriverError); }},
  };
  for (const auto& [what, read] : reads) {
    endSessions();
    EXPECT_OK(read()) << what;
  }
  endSessions();
  a.IDARTICULO = 3;
  EXPECT_OK(f.add()) << "a write that was never sent";

  std::unique_ptr<Transaction> t;
  ASSERT_OK(Transaction::begin({&f}, kWait, t));
  endSessions();
  a.IDARTICULO = 1;
  EXPECT_EQ(f.fetch(0).code, DriverError);
  EXPECT_FALSE(t->commit().ok());
  a.IDARTICULO = 1;
  EXPECT_OK(f.fetch(0)) << "the next read outside the transaction";
}

// The reply to a COMMIT is lost with the connection: the commit reports what the server did,
// learnt on a new connection, or says plainly that the outcome is unknown.
TEST_F(PgDriverTest, ACommitWhoseReplyIsLostReportsWhatTheServerDid) {
  const DataSet ds = useServer("tienda");
  exec("CREATE SCHEMA tienda; CREATE TABLE tienda.t(n int)");
  struct Case {
    const char* what;
    int shut;              // how the test's side of the socket is shut before the COMMIT
    bool refuse_new;       // no new connection can be made to learn the outcome
    bool ok;               // the commit's result
    bool outcome_unknown;  // ... and whether it says that the outcome is unknown
    const char* rows;      // what the table holds after
  } cases[] = {
      {"the COMMIT arrives, its reply is lost", SHUT_RD, false, true, false, "1"},
      {"the COMMIT never arrives", SHUT_RDWR, false, false, false, "0"},
      {"the reply is lost and the server cannot be asked", SHUT_RD, true, false, true, "1"},
  };
  for (const Case& c : cases) {
    exec("TRUNCATE tienda.t");
    PgConnection conn(ds);
    ASSERT_OK(conn.begin(kWait));
    ASSERT_OK(conn.exec("INSERT INTO tienda.t VALUES (1)"));
    std::string error;
    if (c.refuse_new)
      ASSERT_TRUE(serverExec("ALTER DATABASE " + name_ + " ALLOW_CONNECTIONS false", &error))
          << error;
    ASSERT_EQ(shutdown(PQsocket(conn.raw()), c.shut), 0);
    Status s = conn.commit();
    if (c.refuse_new)
      ASSERT_TRUE(serverExec("ALTER DATABASE " + name_ + " ALLOW_CONNECTIONS true", &error))
          << error;
    EXPECT_EQ(s.ok(), c.ok) << c.what << ": " << s.text;
    EXPECT_EQ(s.outcome_unknown, c.outcome_unknown) << c.what << ": " << s.text;
    // What the programs show of a failed write is the store's text.
    if (c.outcome_unknown)
      EXPECT_NE(s.store_text.find("the outcome is unknown: check the table before trying again"),
                std::string::npos)
          << s.store_text;
    else if (!c.ok)
      EXPECT_NE(s.store_text.find("rolled back"), std::string::npos)
          << c.what << ": " << s.store_text;
    // Once the old session is over, the table holds what the commit said.
    for (int tries = 0; tries < 500 && rows("SELECT count(*) FROM pg_stat_activity WHERE datname "
                                            "= current_database() AND pid <> pg_backend_pid() "
                                            "AND state <> 'idle'") != std::vector<std::string>{"0"};
         ++tries)
      usleep(10000);
    EXPECT_EQ(rows("SELECT count(*) FROM tienda.t"), std::vector<std::string>{c.rows}) << c.what;
  }
}

// A read of a whole server table is one snapshot, though it takes several batches: a transaction
// that another station commits between two batches is in the read whole or not at all.
TEST_F(PgDriverTest, AReadOfAWholeTableIsOneSnapshot) {
  const DataSet ds = useServer("tienda");
  {
    Articulo a = blank<Articulo>();
    File f(articuloDef(), &a);
    ASSERT_OK(f.open());
  }
  const long long records = kServerScanBatch + 1;
  const std::string table = "tienda.\"ARTICULO\"";
  exec("INSERT INTO " + table + "(id, seq, version, data) SELECT g, g, 1, decode(repeat('00', " +
       std::to_string(sizeof(Articulo)) + "), 'hex') FROM generate_series(1, " +
       std::to_string(records) + ") AS g; SELECT setval('tienda.\"ARTICULO_id\"', " +
       std::to_string(records) + ")");
  // While the first batch is being read, another station takes the first record away and adds
  // one at the end, in one transaction.
  long long seen = 0;
  TableDef def;
  ASSERT_OK(scanServerTable(ds, "ARTICULO", def, [&](const unsigned char*) {
    if (seen++ == 0)
      exec("BEGIN; DELETE FROM " + table + " WHERE id = 1; INSERT INTO " + table +
           "(id, seq, version, data) SELECT id + 100, seq + 100, 1, data FROM " + table +
           " WHERE id = " + std::to_string(records) + "; COMMIT");
    return true;
  }));
  EXPECT_EQ(seen, records) << "the other station's transaction was read in part";
  EXPECT_EQ(def.label, "ARTICULO");
}

// The connection is lost while a statement outside a transaction waits for the server (here for
// a table another station holds): a read is run again on a new connection and succeeds; a write
// is not (it might have been done) and says that its outcome is unknown.
TEST_F(PgDriverTest, AStatementWhoseConnectionIsLostWhileItRuns) {
  useServer("tienda", "application_name=" + appName());
  Articulo a = blank<Articulo>();
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  a.IDARTICULO = 1;
  ASSERT_OK(f.add());
  ASSERT_OK(f.fetch(0));  // both statements are prepared: what waits below is their run
  struct Case {
    const char* what;
    std::function<Status()> statement;
    bool ok;
  } cases[] = {
      {"a read",
       [&] {
         a.IDARTICULO = 1;
         return f.fetch(0);
       },
       true},
      {"a write",
       [&] {
         ++a.IDARTICULO;
         return f.add();
       },
       false},
  };
  const std::string waiting = "FROM pg_stat_activity WHERE application_name = '" + appName() +
                              "' AND wait_event_type = 'Lock'";
  for (const Case& c : cases) {
    // Run once as it is, so that it is prepared on the connection: what waits below is its run.
    ASSERT_OK(c.statement()) << c.what;
    // Another station holds the table; the session of the statement that waits for it is ended,
    // and then the table is let go.
    PGconn* holder = PQconnectdb(conninfo_.c_str());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK) << PQerrorMessage(holder);
    PQclear(PQexec(holder, "BEGIN; LOCK TABLE tienda.\"ARTICULO\" IN ACCESS EXCLUSIVE MODE"));
    std::thread ender([&] {
      std::vector<std::string> pids;
      for (int tries = 0; tries < 500 && pids.empty(); ++tries) {
        usleep(10000);
        pids = rows("SELECT pid " + waiting);
      }
      if (pids.empty()) return;  // then the statement failed on its own, and says so
      const std::string pid = pids[0];
      exec("SELECT pg_terminate_backend(" + pid + ")");
      for (int tries = 0; tries < 500 && rows("SELECT count(*) FROM pg_stat_activity WHERE pid = " +
                                              pid) != std::vector<std::string>{"0"};
           ++tries)
        usleep(10000);
      PQclear(PQexec(holder, "COMMIT"));  // a new session may be waiting meanwhile
    });
    const Status s = c.statement();
    ender.join();
    PQfinish(holder);
    EXPECT_EQ(s.ok(), c.ok) << c.what << ": " << s.text << " / " << s.store_text;
    if (!c.ok) {
      EXPECT_TRUE(s.outcome_unknown) << c.what;
      EXPECT_NE(s.store_text.find("check the table before trying again"), std::string::npos)
          << s.store_text;
    }
  }
  // The write that waited was not done, nor run again.
  EXPECT_EQ(rows("SELECT count(*) FROM tienda.\"ARTICULO\""), std::vector<std::string>{"2"});
}

// Lists open on threads of their own: a thread that closed its last table gave its connection
// back, and the next thread takes it instead of starting a session of its own on the server. The
// connection taken follows other desks' changes again and makes its schema again when it was
// dropped meanwhile; one the server ended meanwhile is replaced.
TEST_F(PgDriverTest, AThreadTakesTheConnectionAnEndedThreadGaveBack) {
  useServer("tienda", "application_name=" + appName());
  const std::string sessions =
      "SELECT pid FROM pg_stat_activity WHERE application_name = '" + appName() + "'";
  // Runs `body` with the article table open, on a thread of its own that ends after it.
  const auto onThread = [](const std::function<void(File&, Articulo&)>& body) {
    std::thread([&] {
      Articulo a = blank<Articulo>();
      File f(articuloDef(), &a);
      ASSERT_OK(f.open());
      body(f, a);
    }).join();
  };
  const auto add = [](File& f, Articulo& a, std::uint16_t id) {
    a.IDARTICULO = id;
    EXPECT_OK(f.add());
  };
  onThread([&](File& f, Articulo& a) { add(f, a, 1); });
  const std::vector<std::string> kept = rows(sessions);
  ASSERT_EQ(kept.size(), 1u) << "the connection outlives its thread's last table";

  onThread([&](File& f, Articulo&) {
    EXPECT_EQ(rows(sessions), kept) << "taken again, not made anew";
    std::uint64_t before = 0, now = 0;
    ASSERT_OK(f.changeStamp(before));
    // Another desk (a thread with a connection of its own) adds a record.
    onThread([&](File& other, Articulo& b) { add(other, b, 2); });
    for (int tries = 0; tries < 500 && now == before; ++tries) {
      usleep(10000);
      ASSERT_OK(f.changeStamp(now));
    }
    EXPECT_NE(now, before) << "the other desk's change was not announced";
    EXPECT_EQ(f.records(), 2);
  });

  exec("DROP SCHEMA tienda CASCADE");
  onThread([&](File& f, Articulo& a) {
    add(f, a, 3);
    EXPECT_EQ(f.records(), 1);
  });

  // The server ended the kept session (a restart): the next thread opens on a new one.
  endSessions();
  onThread([&](File& f, Articulo&) { EXPECT_EQ(f.records(), 1); });
}
