// Tests of the server driver against what a hostile or unlucky server gives it: functions that
// other roles planted, server settings that change how text is read, lost connections, names
// longer than the server keeps. Each test has a database of its own on the test server (made for
// it and dropped after), so settings and roles of one test never reach another.
#include "store/pg_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "store/check.h"
#include "store/data_set.h"
#include "store/file.h"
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
