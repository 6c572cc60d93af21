/*
 * Alters the schema of a sound table file with plain SQLite and checks that File::open refuses it
 * with InvalidDataFile, leaves the file's bytes as they were, and that checkFile reports the same
 * finding. A hand-written file in the format of an earlier version must still open, take a record
 * and check clean. The store's own connections must be defensive and must distrust the schema, so
 * a script cannot empty sqlite_master.
 */
#include "store/file_schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/check.h"
#include "store/file.h"
#include "store/layout.h"
#include "store/status_assert.h"
#include "store/test_support.h"

using namespace store;
using namespace store_test;

namespace {

// Reads the whole file as raw bytes, so a test can compare the file before and after an operation
// byte for byte.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `sql` on a plain SQLite connection outside the store; the error text is copied and freed
// and the connection closed before the result is asserted, so a failed script still closes its
// connection.
void run(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
}

// A sound ARTICULO.TPS with three records (keys: 0 POR_IDARTICULO unique, 1 POR_DESCRIPCION DUP).
void makeArticulos() {
  // The three records share the description "tornillo", so the DUP key k1 holds three equal
  // values; memcpy copies the 8 letters with no terminator.
  Articulo a = blank<Articulo>();
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  for (std::uint16_t id : {1, 2, 3}) {
    a.IDARTICULO = id;
    std::memcpy(a.DESCRIPCION, "tornillo", 8);
    ASSERT_OK(f.add());
  }
}

}  // namespace

// Each kind of alteration of a sound file: the open refuses it and says what differs, without
// changing a byte of it, and check reports the same.
TEST(StoreFileSchema, AFileWhoseKeysOrSchemaWereAlteredIsRefusedAndLeftAsItIs) {
  TempDir dir;
  const std::string path = dir.file("ARTICULO.TPS");
  struct Case {
    const char* what;
    const char* sql;
    const char* finding;
  } cases[] = {
      {"a unique key's index dropped", "DROP INDEX records_k0",
       "the key POR_IDARTICULO has no index (records_k0)"},
      {"a DUP key's index dropped", "DROP INDEX records_k1",
       "the key POR_DESCRIPCION has no index (records_k1)"},
      {"a unique key's index that allows duplicates",
       "DROP INDEX records_k0; CREATE INDEX records_k0 ON records(k0) WHERE k0 IS NOT NULL",
       "the index of the key POR_IDARTICULO does not refuse duplicates"},
      {"a DUP key's index that refuses duplicates",
       "DROP INDEX records_k1; CREATE UNIQUE INDEX records_k1 ON records(k1, seq) WHERE k1 IS NOT "
       "NULL",
       "the index of the key POR_DESCRIPCION refuses duplicates the key allows"},
      {"a key's index on other columns",
       "DROP INDEX records_k1; CREATE INDEX records_k1 ON records(k1) WHERE k1 IS NOT NULL",
       "the index of the key POR_DESCRIPCION is not on its values"},
      {"a key's index under another condition",
       "DROP INDEX records_k0; CREATE UNIQUE INDEX records_k0 ON records(k0) WHERE k0 IS NOT NULL "
       "AND id > 2",
       "the index of the key POR_IDARTICULO holds other records than the key's"},
      {"a trigger that blanks every record added",
       "CREATE TRIGGER blank AFTER INSERT ON records BEGIN"
       " UPDATE records SET data = zeroblob(36) WHERE id = new.id; END",
       "the file has a trigger blank on records, which the store does not make"},
      {"a view", "CREATE VIEW everything AS SELECT * FROM records",
       "the file has a view everything, which the store does not make"},
      {"an index the store does not make", "CREATE INDEX by_data ON records(data)",
       "the file has an index by_data on records, which the store does not make"},
      {"a table the store does not make", "CREATE TABLE notes(text)",
       "the file has a table notes, which the store does not make"},
      {"a table of the store changed", "ALTER TABLE records ADD COLUMN extra",
       "the table records is not the one the store makes"},
  };
  // Each case starts from a fresh sound file, so one alteration never adds to another.
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    makeArticulos();
    run(path, c.sql);
    // The snapshot is taken after the alteration, so it holds the damaged file that open and check
    // must leave alone.
    const std::string before = bytesOf(path);

    Articulo a = blank<Articulo>();
    File f(articuloDef(), &a);
    const Status s = f.open();
    EXPECT_EQ(s.code, InvalidDataFile) << c.what << ": " << s.text;
    // The text lists every difference, so each case looks only for its own sentence inside it.
    EXPECT_NE(s.text.find(c.finding), std::string::npos) << c.what << ": " << s.text;
    EXPECT_FALSE(f.isOpen()) << c.what;
    EXPECT_EQ(bytesOf(path), before) << c.what;

    CheckReport report;
    // checkFile still succeeds on a damaged file; the damage comes back as lines in
    // report.problems, joined here to be searched.
    ASSERT_OK(checkFile(path, report));
    std::string all;
    for (const std::string& p : report.problems) all += p + "\n";
    EXPECT_NE(all.find(c.finding), std::string::npos) << c.what << ":\n" << all;
    EXPECT_EQ(bytesOf(path), before) << c.what;
  }
}

// A file made by an earlier version of the store: the same statements (those of the first
// files with this format mark), and no date marks in its field list. It opens, takes records,
// and is sound.
TEST(StoreFileSchema, AFileOfAnEarlierVersionOpens) {
  TempDir dir;
  const TableDef& def = cabeceraDef();
  // Each CREATE here is spelt exactly as fileSchema makes it, so schemaDifferences finds nothing
  // to report. The meta rows use record_size and layoutText() from the current definition, so the
  // file matches the declaration.
  std::string sql =
      "CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL,"
      " offset INTEGER NOT NULL, size INTEGER NOT NULL, places INTEGER NOT NULL);"
      "CREATE TABLE keys(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, fields TEXT NOT NULL,"
      " is_primary INTEGER NOT NULL, dup INTEGER NOT NULL, opt INTEGER NOT NULL, nocase INTEGER "
      "NOT NULL);"
      "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT, seq INTEGER NOT NULL,"
      " version INTEGER NOT NULL, data BLOB NOT NULL, k0 BLOB, k1 BLOB);"
      "CREATE UNIQUE INDEX records_k0 ON records(k0) WHERE k0 IS NOT NULL;"
      "CREATE INDEX records_k1 ON records(k1, seq) WHERE k1 IS NOT NULL;"
      "INSERT INTO meta VALUES('format', 'keyed record store 2'), ('label', 'CABECERA'),"
      " ('prefix', 'CAB'), ('record_size', '" +
      std::to_string(def.record_size) + "'), ('oem', '0'), ('layout', '" + def.layoutText() +
      "');"
      "INSERT INTO fields VALUES(0, 'IDCABECERA', 'USHORT', 0, 2, 0),"
      " (1, 'FECHA', 'LONG', 2, 4, 0), (2, 'TOTAL', 'DECIMAL', 6, 4, 2);"
      "INSERT INTO keys VALUES(0, 'POR_IDCABECERA', '0', 1, 0, 1, 1),"
      " (1, 'POR_FECHA', '1', 0, 1, 1, 1);";
  run(dir.file("CABECERA.TPS"), sql);
  Cabecera c = blank<Cabecera>();
  {
    File f(def, &c);
    // The open is expected to accept this older file as it is, and add() then has to write through
    // the earlier layout.
    ASSERT_OK(f.open());
    c.IDCABECERA = 1;
    c.FECHA = 80000;
    ASSERT_OK(f.add());
  }
  CheckReport report;
  ASSERT_OK(checkFile(dir.file("CABECERA.TPS"), report));
  // A record written to the older file must leave it sound and counted.
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  EXPECT_EQ(report.records, 1);
}

// Every connection to a table file is defensive and distrusts the file's schema, so that nothing
// a file holds runs a function with side effects.
TEST(StoreFileSchema, TableFilesAreOpenedDefensively) {
  TempDir dir;
  makeArticulos();
  sqlite3* db = nullptr;
  // openExisting is the store's own way to open a table file, so the settings read below are the
  // ones every store connection gets.
  ASSERT_OK(openExisting(dir.file("ARTICULO.TPS"), db));
  int defensive = -1, trusted = -1;
  // A value of -1 reads the setting without changing it; the current state is written into the
  // int.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1, &trusted);
  // Defensive: the schema cannot be written as a table.
  const int rc = sqlite3_exec(db, "PRAGMA writable_schema = ON; DELETE FROM sqlite_master", nullptr,
                              nullptr, nullptr);
  // The raw connection is closed before the store opens the file again; the open and the count of
  // 3 show the refused DELETE left sqlite_master and the records intact.
  sqlite3_close_v2(db);
  EXPECT_EQ(defensive, 1);
  EXPECT_EQ(trusted, 0);
  EXPECT_NE(rc, SQLITE_OK);
  Articulo a = blank<Articulo>();
  File f(articuloDef(), &a);
  ASSERT_OK(f.open());
  EXPECT_EQ(f.records(), 3);
}
