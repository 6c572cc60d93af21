#pragma once
// The store's test support, for its own tests and for the tests of the layers above it:
//   - a fresh working directory per test (TempDir);
//   - reading every record of a table and seeding one from the test's own thread (readAll,
//     addAll; header only);
//   - the PostgreSQL server the tests may use (TPS_TEST_PG; testServer, serverExec,
//     ServerDataSet; header only) and a test run once per driver (DriverTest, with
//     test_support.cpp: the store's own tests);
//   - for the store's own tests (test_support.cpp), tables shaped as the programs' are: the store
//     may not include the programs, and these layouts are the ones whose fields and keys it must
//     keep exactly (packed decimals, OEM text, unique, DUP, OPT and NOCASE keys). The programs'
//     own declarations are tested in their tables/ folders.

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/decimal.h"
#include "runtime/fixed_string.h"
#include "runtime/temp_dir.h"
#include "store/data_set.h"
#include "store/file.h"
#include "store/status_assert.h"
#include "store/table_def.h"

namespace store_test {

// A fresh temporary working directory for the test's life.
using TempDir = rt::TempDir;

// ----- Reading and seeding a table from the test's thread -----
//   addAll(ARTICULO_Def(), std::vector<ARTICULO>{...});
//   std::vector<ARTICULO> all = readAll<ARTICULO>(ARTICULO_Def(), ART_POR_IDARTICULO);
// Every record in the order of key `key`; none when the file cannot be opened.
template <class Rec>
std::vector<Rec> readAll(const store::TableDef& def, int key = 0) {
  Rec r{};
  store::File f(def, &r);
  std::vector<Rec> out;
  if (!f.open().ok()) return out;
  if (f.set(key).ok())
    while (f.next().ok()) out.push_back(r);
  f.close();
  return out;
}

// Adds the records (the file is created when missing); a failed open or add fails the test.
template <class Rec>
void addAll(const store::TableDef& def, const std::vector<Rec>& recs) {
  Rec r{};
  store::File f(def, &r);
  ASSERT_OK(f.open());
  for (const Rec& x : recs) {
    r = x;
    ASSERT_OK(f.add());
  }
  f.close();
}

// ----- The test server -----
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

// ----- The store's own tests -----

#pragma pack(push, 1)
struct Articulo {
  std::uint16_t IDARTICULO;
  char DESCRIPCION[30];
  rt::PackedDecimal<4, 2> IMPORTE;
};
struct Items {
  std::uint16_t IDCABECERA;
  std::uint16_t NORDEN;
  rt::PackedDecimal<4, 2> CANTIDAD;
  std::uint16_t IDARTICULO;
  char DESCRIPCION[30];
  rt::PackedDecimal<4, 2> UNITARIO;
  rt::PackedDecimal<4, 2> TOTAL;
};
struct Cabecera {
  std::uint16_t IDCABECERA;
  std::int32_t FECHA;
  rt::PackedDecimal<4, 2> TOTAL;
};
struct Marcas {
  char MARCAS[22];
};
struct Productos {
  std::int32_t IDPRODUCTO;
  char ENAVASES[21];
  char DESCRPCION[50];
  char MARCA[25];
  rt::PackedDecimal<4, 2> PECIO_UNITARIOS;
  rt::PackedDecimal<4, 0> EXISTENCIA;
  std::int32_t REODEN;
};
#pragma pack(pop)

const store::TableDef& articuloDef();   // keys: 0 POR_IDARTICULO, 1 POR_DESCRIPCION
const store::TableDef& itemsDef();      // key 0 POR_IDCABECERAYNORDEN
const store::TableDef& cabeceraDef();   // keys: 0 POR_IDCABECERA, 1 POR_FECHA
const store::TableDef& marcasDef();     // key 0 MarcaKey (OEM table)
const store::TableDef& productosDef();  // keys: 0 IdproKey, 1 descripKey

// A cleared record of type T (every byte zero, which reads as blank text and zero numbers).
template <class T>
T blank() {
  T r;
  std::memset(&r, 0, sizeof r);
  return r;
}

rt::Decimal dec(std::string_view text);  // parses a decimal literal of a test

// The store's drivers, for tests that run against each: table files, and a PostgreSQL server
// named by the environment variable TPS_TEST_PG (a connection string; ./test starts a throwaway
// cluster and sets it).
enum class Driver { Files, Server };
std::string driverName(const testing::TestParamInfo<Driver>& info);

// A test run once per driver (TEST_P, instantiated with STORE_TEST_EVERY_DRIVER). Each test gets
// a fresh working directory and, on the server, a schema of its own made for it and dropped
// after, so tests running at once never meet. Without TPS_TEST_PG the server's runs are skipped
// with the reason.
class DriverTest : public testing::TestWithParam<Driver> {
 protected:
  void SetUp() override;
  void TearDown() override;

  bool onServer() const { return GetParam() == Driver::Server; }
  // Whether the table of `def` exists in the test's data set (its file, or its server table).
  bool tableExists(const store::TableDef& def) const;
  // The bytes stored for the first record added to the table of `def` ("" when none).
  std::string storedRecord(const store::TableDef& def) const;

  TempDir dir;
  std::string schema;  // the server schema of the test
};

#define STORE_TEST_EVERY_DRIVER(Suite)                                                             \
  INSTANTIATE_TEST_SUITE_P(Drivers, Suite,                                                         \
                           testing::Values(store_test::Driver::Files, store_test::Driver::Server), \
                           store_test::driverName)

}  // namespace store_test
