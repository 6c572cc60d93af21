// Helpers shared by the store's tests: a fresh working directory per test, and the tables of the
// two programs declared as packed record structs with their store declarations.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/decimal.h"
#include "runtime/fixed_string.h"
#include "runtime/temp_dir.h"
#include "store/file.h"
#include "store/table_def.h"
#include "store/test_server.h"

namespace store_test {

// A fresh temporary working directory for the test's life.
using TempDir = rt::TempDir;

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
