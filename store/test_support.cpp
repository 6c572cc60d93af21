/*
 * Builds the five table layouts the store's own tests use and the DriverTest fixture that runs
 * each test against either table files or a PostgreSQL schema of its own. Each layout is made
 * once, on its first call, and every later call returns that same TableDef by reference. SetUp
 * picks the process's data set from the test's Driver parameter, and TearDown clears it again,
 * dropping the schema when one was made. tableExists and storedRecord look at what a driver really
 * wrote: on Files by opening the table file with SQLite, and on Server through a separate
 * connection of their own.
 */
#include "store/test_support.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

#include "store/data_set.h"

namespace store_test {

using store::FieldDef;
using store::FieldType;
using store::KeyDef;
using store::TableDef;

// A short alias used only in the field lists below.
#define FIELD STORE_FIELD

const TableDef& articuloDef() {
  // A function-local static is set up once, thread-safely, so every test shares one TableDef per
  // table.
  static const TableDef def = [] {
    TableDef d;
    d.label = "ARTICULO";
    d.prefix = "ART";
    d.record_size = sizeof(Articulo);
    // Key field lists refer to positions in this list: {0} is IDARTICULO and {1} is DESCRIPCION.
    d.fields = {FIELD(Articulo, IDARTICULO, FieldType::UShort, 0),
                FIELD(Articulo, DESCRIPCION, FieldType::String, 0),
                FIELD(Articulo, IMPORTE, FieldType::Decimal, 2)};
    // The primary key is unique, and POR_DESCRIPCION allows duplicate descriptions.
    d.keys = {
        KeyDef{
            .name = "POR_IDARTICULO", .fields = {0}, .primary = true, .opt = true, .nocase = true},
        KeyDef{.name = "POR_DESCRIPCION", .fields = {1}, .dup = true, .opt = true, .nocase = true}};
    return d;
  }();
  return def;
}

const TableDef& itemsDef() {
  static const TableDef def = [] {
    TableDef d;
    d.label = "ITEMS";
    d.prefix = "ITE";
    d.record_size = sizeof(Items);
    d.fields = {FIELD(Items, IDCABECERA, FieldType::UShort, 0),
                FIELD(Items, NORDEN, FieldType::UShort, 0),
                FIELD(Items, CANTIDAD, FieldType::Decimal, 2),
                FIELD(Items, IDARTICULO, FieldType::UShort, 0),
                FIELD(Items, DESCRIPCION, FieldType::String, 0),
                FIELD(Items, UNITARIO, FieldType::Decimal, 2),
                FIELD(Items, TOTAL, FieldType::Decimal, 2)};
    // One composite key: records order by IDCABECERA, then NORDEN.
    d.keys = {KeyDef{.name = "POR_IDCABECERAYNORDEN",
                     .fields = {0, 1},
                     .primary = true,
                     .opt = true,
                     .nocase = true}};
    return d;
  }();
  return def;
}

const TableDef& cabeceraDef() {
  static const TableDef def = [] {
    TableDef d;
    d.label = "CABECERA";
    d.prefix = "CAB";
    d.record_size = sizeof(Cabecera);
    // Key POR_FECHA below refers to FECHA, field 1.
    d.fields = {FIELD(Cabecera, IDCABECERA, FieldType::UShort, 0),
                STORE_DATE_FIELD(Cabecera, FECHA), FIELD(Cabecera, TOTAL, FieldType::Decimal, 2)};
    d.keys = {
        KeyDef{
            .name = "POR_IDCABECERA", .fields = {0}, .primary = true, .opt = true, .nocase = true},
        KeyDef{.name = "POR_FECHA", .fields = {1}, .dup = true, .opt = true, .nocase = true}};
    return d;
  }();
  return def;
}

const TableDef& marcasDef() {
  static const TableDef def = [] {
    TableDef d;
    d.label = "MARCAS";
    d.prefix = "MAR";
    d.record_size = sizeof(Marcas);
    // This is the only one of these layouts that sets oem.
    d.oem = true;
    d.fields = {FIELD(Marcas, MARCAS, FieldType::String, 0)};
    d.keys = {
        KeyDef{.name = "MarcaKey", .fields = {0}, .primary = true, .opt = true, .nocase = true}};
    return d;
  }();
  return def;
}

const TableDef& productosDef() {
  static const TableDef def = [] {
    TableDef d;
    d.label = "PRODUCTOS";
    d.prefix = "PRO";
    d.record_size = sizeof(Productos);
    d.fields = {FIELD(Productos, IDPRODUCTO, FieldType::Long, 0),
                FIELD(Productos, ENAVASES, FieldType::String, 0),
                FIELD(Productos, DESCRPCION, FieldType::String, 0),
                FIELD(Productos, MARCA, FieldType::String, 0),
                FIELD(Productos, PECIO_UNITARIOS, FieldType::Decimal, 2),
                FIELD(Productos, EXISTENCIA, FieldType::Decimal, 0),
                FIELD(Productos, REODEN, FieldType::Long, 0)};
    // IdproKey, over a Long field, is the only key of these tables without nocase.
    d.keys = {
        KeyDef{.name = "IdproKey", .fields = {0}, .primary = true, .opt = true},
        KeyDef{.name = "descripKey", .fields = {2}, .dup = true, .opt = true, .nocase = true}};
    return d;
  }();
  return def;
}

// The text must be a valid decimal literal, because the parse result is dereferenced without a
// check.
rt::Decimal dec(std::string_view text) { return *rt::Decimal::parse(text); }

// This gives the suffix that gtest adds to each instantiated name, for example
// Drivers/Suite.Name/Files.
std::string driverName(const testing::TestParamInfo<Driver>& info) {
  return info.param == Driver::Files ? "Files" : "Server";
}

void DriverTest::SetUp() {
  if (!onServer()) {
    // A default DataSet stands for the table files, and clearing first drops any data set left by
    // an earlier test.
    store::clearDataSet();
    store::DataSet files;
    store::useDataSet(files);
    return;
  }
  const char* conninfo = testServer();
  // On skip, schema stays empty, so TearDown has nothing to drop.
  if (!conninfo)
    GTEST_SKIP() << "no PostgreSQL server for this test: " << kTestServerVariable
                 << " is not set (./test starts one)";
  // The process id keeps processes apart, and the shared counter keeps this process's tests apart:
  // test_4242_0, then test_4242_1.
  static std::atomic<int> counter{0};
  schema = "test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  store::DataSet ds;
  const store::Status s = store::DataSet::parse(std::string(conninfo) + " schema=" + schema, ds);
  ASSERT_TRUE(s.ok()) << s.text;
  store::useDataSet(ds);
}

// The data set is cleared before the drop, so the process no longer names a schema that is about
// to vanish.
void DriverTest::TearDown() {
  store::clearDataSet();
  if (!schema.empty()) {
    std::string error;
    EXPECT_TRUE(dropTestSchema(schema, &error)) << error;
  }
}

// On the server, only a count of exactly "1" means the table is there; a failed query leaves rows
// empty, so the result is false and the EXPECT also fails the test.
bool DriverTest::tableExists(const store::TableDef& def) const {
  if (!onServer()) return dir.exists(def.fileName());
  std::vector<std::string> rows;
  std::string error;
  EXPECT_TRUE(serverExec("SELECT count(*) FROM pg_tables WHERE schemaname = '" + schema +
                             "' AND tablename = '" + def.label + "'",
                         &error, &rows))
      << error;
  return !rows.empty() && rows[0] == "1";
}

std::string DriverTest::storedRecord(const store::TableDef& def) const {
  std::vector<std::string> rows;
  std::string error;
  if (!onServer()) {
    // Any failure to open, prepare or step leaves out empty. The handle is closed even when
    // opening failed, because SQLite may still return one that must be released.
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(dir.file(def.fileName()).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT data FROM records ORDER BY id LIMIT 1", -1, &st,
                             nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        out.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                   sqlite3_column_bytes(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
  }
  // The bytes as hex text, so that no conversion of the client touches them.
  EXPECT_TRUE(serverExec("SELECT encode(data, 'hex') FROM \"" + schema + "\".\"" + def.label +
                             "\" ORDER BY id LIMIT 1",
                         &error, &rows))
      << error;
  if (rows.empty()) return {};
  std::string out;
  // Each pair of hex digits becomes one byte: "4142" gives 0x41 then 0x42. The i + 1 bound stops
  // before an unpaired last digit.
  for (size_t i = 0; i + 1 < rows[0].size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(rows[0].substr(i, 2), nullptr, 16)));
  return out;
}

}  // namespace store_test
