/*
 * Reads every record of a table, from a table file or from a server table, in id order. Both paths
 * first read the declaration into `def`, since the size check and the field offsets come from it.
 * Each record's size is checked, and it is copied into a buffer that is reused between records.
 * Its OEM string fields are converted there before `fn` sees it. Reading stops at the first false
 * from `fn`.
 */
#include "store/record_scan.h"

#include <cstring>

#include "runtime/codepage.h"
#include "store/layout.h"
#include "store/pg_driver.h"
#include "store/sqlite_util.h"

namespace store {

namespace {

// Converts each String field in place; copying back exactly f.size bytes keeps the record
// def.record_size long.
void toWindows1252(const TableDef& def, std::string& record) {
  if (!def.oem) return;
  for (const FieldDef& f : def.fields) {
    if (f.type != FieldType::String) continue;
    std::string t = rt::cp850ToCp1252(std::string_view(record.data() + f.offset, f.size));
    std::memcpy(record.data() + f.offset, t.data(), f.size);
  }
}

}  // namespace

Status scanRecords(const std::string& path, TableDef& def,
                   const std::function<bool(const unsigned char*)>& fn) {
  Status s = readLayout(path, def);
  if (!s.ok()) return s;
  sqlite3* raw = nullptr;
  if (!(s = openExisting(path, raw)).ok()) return s;
  // Closes the database on every return, including the early error returns below.
  struct Closer {
    sqlite3* db;
    ~Closer() { sqlite3_close_v2(db); }
  } closer{raw};
  Stmt st;
  if (!(s = prepare(raw, "SELECT data FROM records ORDER BY id", st)).ok()) return s;
  std::string record;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    const int size = sqlite3_column_bytes(st.get(), 0);
    // Checked before the copy and the conversion, which index the record by field offsets.
    if (size != def.record_size)
      return Status::error(InvalidDataFile, "a record has the wrong size");
    record.assign(static_cast<const char*>(sqlite3_column_blob(st.get(), 0)), size);
    toWindows1252(def, record);
    if (!fn(reinterpret_cast<const unsigned char*>(record.data()))) return {};
  }
  if (rc != SQLITE_DONE) return sqliteStatus(raw, rc, path);
  return {};
}

Status scanServerTable(const DataSet& ds, const std::string& label, TableDef& def,
                       const std::function<bool(const unsigned char*)>& fn) {
  PgConnection c(ds);
  Status s = c.connect();
  if (!s.ok()) return s;
  // One snapshot for the description and every batch.
  if (!(s = c.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")).ok()) return s;
  // Ends the read-only snapshot on every return; nothing was written, so a rollback only releases
  // it.
  struct End {
    PgConnection& c;
    ~End() { (void)c.exec("ROLLBACK"); }
  } end{c};
  if (!(s = c.readLayout(label, def)).ok()) return s;
  std::unique_ptr<Query> q;
  if (!(s = c.prepare(
            "SELECT id, data FROM " + c.qualified(label) + " WHERE id > ?1 ORDER BY id LIMIT ?2",
            q))
           .ok())
    return s;
  // Keyset paging: `after` is the last id seen. With 25000 rows, batches of 10000, 10000 and 5000
  // are read, and the short third batch ends the loop. With exactly 20000, a third, empty batch
  // ends it.
  long long after = 0;
  std::string record;
  for (;;) {
    q->bindInt64(1, after);
    q->bindInt64(2, kServerScanBatch);
    int rows = 0;
    bool row = false;
    while ((s = q->step(row)).ok() && row) {
      ++rows;
      after = q->int64(0);
      const std::string_view data = q->blob(1);
      if (static_cast<int>(data.size()) != def.record_size) {
        // Resets the statement so it is not left partway through its rows.
        q->reset();
        return Status::error(InvalidDataFile, "a record has the wrong size");
      }
      record.assign(data.data(), data.size());
      toWindows1252(def, record);
      if (!fn(reinterpret_cast<const unsigned char*>(record.data()))) {
        q->reset();
        return {};
      }
    }
    q->reset();
    if (!s.ok()) return s;
    if (rows < kServerScanBatch) return {};
  }
}

}  // namespace store
