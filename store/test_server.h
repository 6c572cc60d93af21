#pragma once
// For tests (header only): the PostgreSQL server the tests may use, named by the environment
// variable TPS_TEST_PG (a connection string; ./test starts a throwaway cluster and sets it), and
// statements run on it through a connection of their own, for a test's own checks and clean-up.

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "store/data_set.h"

namespace store_test {

inline constexpr const char* kTestServerVariable = "TPS_TEST_PG";

// The test server's connection string; null when there is none.
inline const char* testServer() { return std::getenv(kTestServerVariable); }

// Runs statements through the connection string `conninfo`; false with the server's message in
// `error` when they fail. `rows` gets the first column of every row of the last statement.
inline bool serverExecOn(const std::string& conninfo, const std::string& sql,
                         std::string* error = nullptr, std::vector<std::string>* rows = nullptr) {
  PGconn* c = PQconnectdb(conninfo.c_str());
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType t = PQresultStatus(r);
    ok = t == PGRES_COMMAND_OK || t == PGRES_TUPLES_OK;
    if (ok && rows) {
      rows->clear();
      for (int i = 0; i < PQntuples(r); ++i)
        rows->push_back(std::string(PQgetvalue(r, i, 0), PQgetlength(r, i, 0)));
    }
    if (!ok && error) *error = PQresultErrorMessage(r);
    PQclear(r);
  } else if (error) {
    *error = PQerrorMessage(c);
  }
  PQfinish(c);
  return ok;
}

// Runs statements on the test server; false with the server's message in `error` when they fail
// (or there is no server). `rows` gets the first column of every row of the last statement.
inline bool serverExec(const std::string& sql, std::string* error = nullptr,
                       std::vector<std::string>* rows = nullptr) {
  const char* conninfo = testServer();
  if (!conninfo) {
    if (error) *error = std::string(kTestServerVariable) + " is not set";
    return false;
  }
  return serverExecOn(conninfo, sql, error, rows);
}

// Drops a test's schema on the test server with everything in it (nothing when it is not there);
// false with the server's message in `error` when that fails.
inline bool dropTestSchema(const std::string& schema, std::string* error = nullptr) {
  return serverExec("DROP SCHEMA IF EXISTS \"" + schema + "\" CASCADE", error);
}

// A data set of a test's own on the test server: a schema named `prefix` and the process id, made
// the process's data set while the object lives, and dropped (with the process's data set back to
// the table files) when it goes. `text()` is the data set as a program's INI file names it.
// Without a test server, `ok()` is false and nothing is done: the test skips itself.
//
//   store_test::ServerDataSet server("brassol_desks");
//   if (!server.ok()) GTEST_SKIP() << server.why();
//   ini.set(kStoreSection, kStoreServerEntry, server.text());
class ServerDataSet {
 public:
  explicit ServerDataSet(const std::string& prefix) {
    const char* conninfo = testServer();
    if (!conninfo) return;
    schema_ = prefix + "_" + std::to_string(getpid());
    text_ = std::string(conninfo) + " schema=" + schema_;
    // The program's INI file names the data set, not the environment.
    unsetenv(store::kDataSetVariable);
    std::string fault;
    ok_ = store::configureDataSet(text_, fault);
    why_ = ok_ ? std::string() : fault;
  }
  ~ServerDataSet() {
    if (schema_.empty()) return;
    std::string fault;
    (void)store::configureDataSet("", fault);
    (void)dropTestSchema(schema_);
  }
  ServerDataSet(const ServerDataSet&) = delete;
  ServerDataSet& operator=(const ServerDataSet&) = delete;

  bool ok() const { return ok_; }
  std::string why() const {
    return schema_.empty() ? std::string("no PostgreSQL server: ") + kTestServerVariable +
                                 " is not set (./test starts one)"
                           : why_;
  }
  const std::string& text() const { return text_; }
  const std::string& schema() const { return schema_; }

 private:
  std::string schema_, text_, why_;
  bool ok_ = false;
};

}  // namespace store_test
