/*
 * Checks a table file, or a table of a server data set, and fills a CheckReport with text
 * describing each problem found. checkFile reads the layout and opens the file, then takes one
 * read lock. Under that lock it compares the schema, runs SQLite's integrity check and scans the
 * records. checkServerTable reads the layout from the server and scans the records in batches
 * inside one read-only snapshot, then checks the id sequence and the keys. Both hand each record
 * of the right size to checkRecord, which computes every key again and compares it with the stored
 * column. Failures during setup return an error, while failures during the scan become problems
 * and the call still returns ok.
 */
#include "store/check.h"

#include <cstring>
#include <memory>
#include <vector>

#include "runtime/codepage.h"
#include "store/file_schema.h"
#include "store/key_encoding.h"
#include "store/layout.h"
#include "store/pg_driver.h"
#include "store/record_scan.h"
#include "store/sqlite_util.h"

namespace store {

namespace {

// Closes the connection on every return path, including when opening left the handle null.
struct OwnConnection {
  sqlite3* db = nullptr;
  ~OwnConnection() { sqlite3_close_v2(db); }
};

// in_key is false when the stored key column is NULL, meaning the record has no entry in that key;
// value is filled only when in_key is true.
struct StoredKey {
  bool in_key = false;
  std::string value;
};

// Checks one record (as stored) against its stored key values: each must equal the key computed
// afresh from the record.
void checkRecord(const TableDef& def, long long id, std::string record,
                 const std::vector<StoredKey>& keys, CheckReport& report) {
  // The record is taken by value, so its string fields are converted from cp850 to cp1252 in this
  // copy only, and the keys are computed on the converted text.
  if (def.oem) {
    for (const FieldDef& f : def.fields) {
      if (f.type != FieldType::String) continue;
      std::string t = rt::cp850ToCp1252(std::string_view(record.data() + f.offset, f.size));
      std::memcpy(record.data() + f.offset, t.data(), f.size);
    }
  }
  std::string key;
  for (size_t i = 0; i < def.keys.size(); ++i) {
    // encodeKey tells whether the record belongs in the key and fills the key bytes. Agreement
    // needs both the presence and, when present, the bytes to match; for example, a NULL stored
    // value against an encoded key is a problem.
    const bool in_key =
        encodeKey(def, def.keys[i], reinterpret_cast<const unsigned char*>(record.data()), key);
    bool agrees = in_key == keys[i].in_key;
    if (agrees && in_key) agrees = keys[i].value == key;
    if (!agrees)
      report.problems.push_back("record " + std::to_string(id) + ": the key " + def.keys[i].name +
                                " does not agree with the record");
  }
}

// Every key of the server table `label` against its index (what the store makes, and no other
// index), and a unique key holding each value once.
void checkServerKeys(PgConnection& c, const std::string& label, const TableDef& def,
                     CheckReport& report) {
  std::vector<std::string> differences;
  // A failure to read the indexes is reported, and the uniqueness checks below still run.
  Status s = c.indexDifferences(label, def, differences);
  if (!s.ok()) report.problems.push_back("the indexes of the keys cannot be read: " + s.store_text);
  report.problems.insert(report.problems.end(), differences.begin(), differences.end());
  for (size_t i = 0; i < def.keys.size(); ++i) {
    // Keys that allow duplicates are skipped. NULLs are left out of the count because records
    // outside a key store NULL there, and column k<i> follows the order of def.keys.
    if (def.keys[i].dup) continue;
    const std::string column = "k" + std::to_string(i);
    std::vector<std::string> repeated;
    s = c.exec("SELECT pg_catalog.count(*) FROM (SELECT 1 FROM " + c.qualified(label) + " WHERE " +
                   column + " IS NOT NULL GROUP BY " + column +
                   " HAVING pg_catalog.count(*) > 1) AS repeated",
               &repeated);
    // The query yields one row counting the values held more than once; "0" means none, and an
    // empty result is reported with "?".
    if (!s.ok())
      report.problems.push_back("the values of the key " + def.keys[i].name +
                                " cannot be read: " + s.store_text);
    else if (repeated.empty() || repeated[0] != "0")
      report.problems.push_back("the unique key " + def.keys[i].name +
                                " holds the same value in several records (" +
                                (repeated.empty() ? "?" : repeated[0]) + " such values)");
  }
}

}  // namespace

Status checkFile(const std::string& path, CheckReport& report) {
  // Resets the report, so a reused report starts empty even when an error is returned below.
  report = CheckReport();
  Status s = readLayout(path, report.def);
  if (!s.ok()) return s;
  const TableDef& def = report.def;
  OwnConnection c;
  if (!(s = openExisting(path, c.db)).ok()) return s;
  int rc;
  // One read transaction, so that the records and the indexes are seen at one moment.
  ReadLock lock(c.db);
  if (!lock.status.ok()) return lock.status;

  // The schema first: a key without its index, or a trigger or view in the file, is what lets
  // a file hold records its keys forbid.
  std::vector<std::string> differences;
  if (!(s = schemaDifferences(c.db, "main", def, differences)).ok()) return s;
  // Assigned rather than appended, since these are the first problems of a fresh report.
  report.problems = differences;

  Stmt st;
  // Reports at most 100 error lines; a sound file gives a single "ok" row.
  if (!(s = prepare(c.db, "PRAGMA integrity_check(100)", st)).ok()) return s;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st.get(), 0);
    std::string line = t ? reinterpret_cast<const char*>(t) : "";
    if (line != "ok") report.problems.push_back("integrity: " + line);
  }
  // A failed integrity check ends the examination with ok status, and the records are not scanned.
  if (rc != SQLITE_DONE) {
    report.problems.push_back(std::string("integrity check failed: ") + sqlite3_errmsg(c.db));
    return {};
  }

  // Column 0 is id, 1 is data, 2 is seq and 3+i is key i; with two keys this reads "SELECT id,
  // data, seq, k0, k1 FROM records ORDER BY id".
  std::string sql = "SELECT id, data, seq";
  for (size_t i = 0; i < def.keys.size(); ++i) sql += ", k" + std::to_string(i);
  sql += " FROM records ORDER BY id";
  if (!(s = prepare(c.db, sql, st)).ok()) {
    report.problems.push_back("the records cannot be read: " + s.store_text);
    return {};
  }
  std::string record;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    ++report.records;
    const long long id = sqlite3_column_int64(st.get(), 0);
    const int size = sqlite3_column_bytes(st.get(), 1);
    // A record of the wrong size gets no sequence or key check, since field offsets assume
    // record_size bytes.
    if (size != def.record_size) {
      report.problems.push_back("record " + std::to_string(id) + " has " + std::to_string(size) +
                                " bytes instead of " + std::to_string(def.record_size));
      continue;
    }
    if (sqlite3_column_int64(st.get(), 2) != id)
      report.problems.push_back("record " + std::to_string(id) + " has a wrong sequence number");
    // The buffer is reused across rows; checkRecord works on its own copy.
    record.assign(static_cast<const char*>(sqlite3_column_blob(st.get(), 1)), size);
    std::vector<StoredKey> keys(def.keys.size());
    for (size_t i = 0; i < def.keys.size(); ++i) {
      const int col = static_cast<int>(3 + i);
      keys[i].in_key = sqlite3_column_type(st.get(), col) != SQLITE_NULL;
      if (keys[i].in_key)
        keys[i].value.assign(static_cast<const char*>(sqlite3_column_blob(st.get(), col)),
                             sqlite3_column_bytes(st.get(), col));
    }
    checkRecord(def, id, record, keys, report);
  }
  if (rc != SQLITE_DONE)
    report.problems.push_back(std::string("reading the records failed: ") + sqlite3_errmsg(c.db));
  return {};
}

Status checkServerTable(const DataSet& ds, const std::string& label, CheckReport& report) {
  report = CheckReport();
  PgConnection c(ds);
  Status s = c.readLayout(label, report.def);
  if (!s.ok()) return s;
  const TableDef& def = report.def;
  // One snapshot, so that the records and the sequence are seen at one moment.
  if (!(s = c.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")).ok()) return s;
  struct End {
    PgConnection& c;
    ~End() { (void)c.exec("ROLLBACK"); }
  } end{c};
  std::string sql = "SELECT id, data, seq";
  for (size_t i = 0; i < def.keys.size(); ++i) sql += ", k" + std::to_string(i);
  // ?1 is the last id seen and ?2 the batch size. With a batch of 1000 and 2500 records, the
  // batches give 1000, 1000 and 500 rows, and the short third batch ends the loop.
  sql += " FROM " + c.qualified(label) + " WHERE id > ?1 ORDER BY id LIMIT ?2";
  std::unique_ptr<Query> q;
  if (!(s = c.prepare(sql, q)).ok()) {
    report.problems.push_back("the records cannot be read: " + s.store_text);
    return {};
  }
  long long after = 0;
  for (;;) {
    q->bindInt64(1, after);
    q->bindInt64(2, kServerScanBatch);
    int rows = 0;
    bool row = false;
    while ((s = q->step(row)).ok() && row) {
      ++rows;
      ++report.records;
      const long long id = q->int64(0);
      // Advanced before the size check, so a skipped record still moves the next batch past it.
      after = id;
      const std::string_view data = q->blob(1);
      if (static_cast<int>(data.size()) != def.record_size) {
        report.problems.push_back("record " + std::to_string(id) + " has " +
                                  std::to_string(data.size()) + " bytes instead of " +
                                  std::to_string(def.record_size));
        continue;
      }
      if (q->int64(2) != id)
        report.problems.push_back("record " + std::to_string(id) + " has a wrong sequence number");
      std::vector<StoredKey> keys(def.keys.size());
      for (size_t i = 0; i < def.keys.size(); ++i) {
        const int col = static_cast<int>(3 + i);
        keys[i].in_key = !q->isNull(col);
        if (keys[i].in_key) keys[i].value = std::string(q->blob(col));
      }
      checkRecord(def, id, std::string(data), keys, report);
    }
    // Reset before the next batch rebinds the parameters.
    q->reset();
    if (!s.ok()) {
      report.problems.push_back("reading the records failed: " + s.store_text);
      return {};
    }
    if (rows < kServerScanBatch) break;
  }
  // The next id the sequence gives must be above every id in the table.
  std::vector<std::string> high;
  // When is_called is false, last_value has not been handed out yet, so the highest id given is
  // last_value - 1. For example, with max id 10 and last_value 10 not called, the comparison is 10
  // <= 9, which is false, and a problem is reported. An empty table counts as 0.
  if (!(s = c.exec("SELECT (SELECT coalesce(max(id), 0) FROM " + c.qualified(label) +
                       ") <= (SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 END"
                       " FROM " +
                       c.qualified(PgConnection::sequenceName(label)) + ")",
                   &high))
           .ok())
    report.problems.push_back("the id sequence cannot be read: " + s.store_text);
  else if (high.empty() || high[0] != "t")
    report.problems.push_back(
        "the id sequence is behind the records: a new record would get a "
        "taken id");
  checkServerKeys(c, label, def, report);
  return {};
}

}  // namespace store
