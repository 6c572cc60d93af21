/*
 * Writes, checks and reads back the description a table file keeps of itself in its meta, fields
 * and keys tables. createLayout makes the schema that fileSchema lists and fills those three
 * tables, inside the caller's transaction. verifyLayout decides whether an attached schema is an
 * empty file, some other file, or a table file of the given declaration, and refuses a file
 * shorter than its page count says. readLayout rebuilds a TableDef from the stored rows and checks
 * it against the stored layout text. The path-taking functions open their own connection through
 * openExisting and close it before returning.
 */
#include "store/layout.h"

#include <sys/stat.h>

#include <cstring>

#include "store/file_schema.h"
#include "store/sqlite_util.h"

namespace store {

// verifyLayout and readLayout compare this exactly with meta's "format" value; any other text
// means the file is not a table file.
const char* const kFormatMark = "keyed record store 2";

namespace {

Status notATableFile() { return Status::error(InvalidDataFile, "not a table file"); }

// Whether the file attached as `schema`, in which SQLite finds no table, may have a table set up
// in it: it is empty (zero length) or begins with SQLite's own header. SQLite reads other files
// as databases without tables too (a file of zeros, whose first blocks a crash left zeroed, say,
// or a file of a single byte), but those may hold data: they are never taken for empty ones.
// The header is read through SQLite's own handle: opening and closing another descriptor of the
// file would drop every lock this process holds on it.
bool mayBeSetUp(sqlite3* db, const std::string& schema) {
  // sizeof kHeader is 16: fifteen characters and the NUL, the whole of SQLite's header string.
  static constexpr char kHeader[] = "SQLite format 3";  // with its NUL: the first 16 bytes
  const char* path = sqlite3_db_filename(db, schema.c_str());
  struct stat sb;
  // A schema with no file name, such as an in-memory or temporary one, or a path that cannot be
  // stat'ed, is never taken for empty.
  if (!path || !*path || stat(path, &sb) != 0) return false;
  if (sb.st_size == 0) return true;
  sqlite3_file* fp = nullptr;
  if (sqlite3_file_control(db, schema.c_str(), SQLITE_FCNTL_FILE_POINTER, &fp) != SQLITE_OK ||
      !fp || !fp->pMethods)
    return false;
  char head[sizeof kHeader] = {};
  // A file shorter than 16 bytes fails xRead with a short read, so a one-byte file is refused
  // here.
  return fp->pMethods->xRead(fp, head, sizeof head, 0) == SQLITE_OK &&
         std::memcmp(head, kHeader, sizeof head) == 0;
}

// Writes the key's field positions as comma-separated text, "0,2" for fields 0 and 2; readLayout
// splits it back.
std::string keyFieldsText(const KeyDef& k) {
  std::string s;
  for (size_t i = 0; i < k.fields.size(); ++i) s += (i ? "," : "") + std::to_string(k.fields[i]);
  return s;
}

}  // namespace

Status createLayout(sqlite3* db, const std::string& schema, const TableDef& def) {
  const std::string p = quoteIdent(schema) + ".";
  std::string sql;
  // Objects marked by_sqlite are skipped because SQLite makes them itself. The others are joined
  // with ';' and run in a single exec call.
  for (const SchemaObject& o : fileSchema(def))
    if (!o.by_sqlite) sql += o.statement(schema) + ";";
  Status s = exec(db, sql);
  if (!s.ok()) return s;

  Stmt meta, field, key;
  if (!(s = prepare(db, "INSERT INTO " + p + "meta VALUES(?1, ?2)", meta)).ok()) return s;
  // Six meta rows are written. verifyLayout reads format, label and layout; readLayout needs all
  // six.
  const std::pair<const char*, std::string> values[] = {
      {"format", kFormatMark},      {"label", def.label},
      {"prefix", def.prefix},       {"record_size", std::to_string(def.record_size)},
      {"oem", def.oem ? "1" : "0"}, {"layout", def.layoutText()},
  };
  for (const auto& [name, value] : values) {
    // The name is a string literal, so it is bound as STATIC. The value's text is bound TRANSIENT,
    // so SQLite copies it.
    sqlite3_bind_text(meta.get(), 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_text(meta.get(), 2, value.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(meta.get()) != SQLITE_DONE) return sqliteStatus(db, sqlite3_errcode(db));
    // Resetting keeps the bindings and lets the same statement insert the next row.
    sqlite3_reset(meta.get());
  }
  if (!(s = prepare(db, "INSERT INTO " + p + "fields VALUES(?1, ?2, ?3, ?4, ?5, ?6)", field)).ok())
    return s;
  for (size_t i = 0; i < def.fields.size(); ++i) {
    const FieldDef& f = def.fields[i];
    // pos is the field's place in the declaration; readLayout reads fields back ordered by it.
    sqlite3_bind_int(field.get(), 1, static_cast<int>(i));
    sqlite3_bind_text(field.get(), 2, f.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(field.get(), 3, storedTypeName(f), -1, SQLITE_STATIC);
    sqlite3_bind_int(field.get(), 4, f.offset);
    sqlite3_bind_int(field.get(), 5, f.size);
    sqlite3_bind_int(field.get(), 6, f.places);
    if (sqlite3_step(field.get()) != SQLITE_DONE) return sqliteStatus(db, sqlite3_errcode(db));
    sqlite3_reset(field.get());
  }
  if (!(s = prepare(db, "INSERT INTO " + p + "keys VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", key)).ok())
    return s;
  for (size_t i = 0; i < def.keys.size(); ++i) {
    const KeyDef& k = def.keys[i];
    const std::string fields = keyFieldsText(k);
    sqlite3_bind_int(key.get(), 1, static_cast<int>(i));
    sqlite3_bind_text(key.get(), 2, k.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(key.get(), 3, fields.c_str(), -1, SQLITE_TRANSIENT);
    // The key's flags are stored as 0 and 1; readLayout reads any nonzero value as true.
    sqlite3_bind_int(key.get(), 4, k.primary);
    sqlite3_bind_int(key.get(), 5, k.dup);
    sqlite3_bind_int(key.get(), 6, k.opt);
    sqlite3_bind_int(key.get(), 7, k.nocase);
    if (sqlite3_step(key.get()) != SQLITE_DONE) return sqliteStatus(db, sqlite3_errcode(db));
    sqlite3_reset(key.get());
  }
  return {};
}

namespace {

// Reads meta's value for `name` into `out`; false when missing.
Status metaValue(sqlite3* db, const std::string& schema, const char* name, std::string& out,
                 bool& found) {
  Stmt st;
  Status s = prepare(db, "SELECT value FROM " + quoteIdent(schema) + ".meta WHERE name = ?1", st);
  if (!s.ok()) return s;
  sqlite3_bind_text(st.get(), 1, name, -1, SQLITE_STATIC);
  int rc = sqlite3_step(st.get());
  // With no row, `found` is false and `out` is left unchanged. A step code other than DONE is an
  // error.
  found = rc == SQLITE_ROW;
  if (found) {
    const unsigned char* t = sqlite3_column_text(st.get(), 0);
    // A NULL value reads as "".
    out = t ? reinterpret_cast<const char*>(t) : "";
  } else if (rc != SQLITE_DONE) {
    return sqliteStatus(db, rc);
  }
  return {};
}

}  // namespace

Status verifyLayout(sqlite3* db, const std::string& schema, const TableDef& def, bool& empty) {
  empty = false;
  const std::string q = quoteIdent(schema);
  Stmt st;
  // Gives one row: the number of all schema objects and how many of them are named meta. The sum
  // over no rows is NULL, which column_int reads as 0.
  Status s = prepare(db, "SELECT count(*), sum(name = 'meta') FROM " + q + ".sqlite_master", st);
  if (!s.ok()) {
    // A file locked by another station's commit, or unreadable, says so; anything else that
    // SQLite cannot read as a database is not a table file.
    const bool telling =
        s.code == InvalidDataFile || s.code == RecordHeld || s.code == FileSystemError;
    return telling ? s : notATableFile();
  }
  int rc = sqlite3_step(st.get());
  // When the step fails, only a lock keeps its own status; every other failure is "not a table
  // file".
  if (rc != SQLITE_ROW) {
    Status e = sqliteStatus(db, rc);
    return e.code == RecordHeld ? e : notATableFile();
  }
  const int tables = sqlite3_column_int(st.get(), 0);
  const int has_meta = sqlite3_column_int(st.get(), 1);
  st = Stmt();
  if (tables == 0) {
    // A file with no schema objects counts as empty only when it is zero-length or carries
    // SQLite's header.
    if (!mayBeSetUp(db, schema)) return notATableFile();
    empty = true;
    return {};
  }
  // A schema with objects but no meta is some other SQLite database.
  if (!has_meta) return notATableFile();

  // A file cut short (copied or written in part) is refused before any record is read from it.
  // Its page count and its size are read under one read lock: another station committing between
  // the two reads would make a sound file look cut short.
  ReadLock lock(db);
  if (!lock.status.ok()) return lock.status;
  Stmt pc;
  if (!(s = prepare(db, "PRAGMA " + q + ".page_count", pc)).ok()) return s;
  rc = sqlite3_step(pc.get());
  if (rc != SQLITE_ROW) return sqliteStatus(db, rc);
  const sqlite3_int64 pages = sqlite3_column_int64(pc.get(), 0);
  pc = Stmt();
  sqlite3_file* fp = nullptr;
  // `size` stays -1 when the handle or its size is not available, and the truncation check below
  // is then skipped.
  sqlite3_int64 size = -1;
  if (sqlite3_file_control(db, schema.c_str(), SQLITE_FCNTL_FILE_POINTER, &fp) == SQLITE_OK && fp &&
      fp->pMethods)
    fp->pMethods->xFileSize(fp, &size);
  Stmt ps;
  if (!(s = prepare(db, "PRAGMA " + q + ".page_size", ps)).ok()) return s;
  rc = sqlite3_step(ps.get());
  if (rc != SQLITE_ROW) return sqliteStatus(db, rc);
  const sqlite3_int64 page_size = sqlite3_column_int64(ps.get(), 0);
  ps = Stmt();
  // For example, 10 pages of 4096 bytes need 40960 bytes, so a 32768-byte file is refused. A file
  // longer than its pages passes.
  if (size >= 0 && pages * page_size > size)
    return Status::error(InvalidDataFile, "the file is truncated");

  std::string value;
  bool found = false;
  if (!(s = metaValue(db, schema, "format", value, found)).ok()) return s;
  // The format is checked first, so that a foreign database is not reported as belonging to
  // another table.
  if (!found || value != kFormatMark) return notATableFile();
  if (!(s = metaValue(db, schema, "label", value, found)).ok()) return s;
  if (!found) return notATableFile();
  // The right kind of file but another table's: the error names the file's own label.
  if (value != def.label)
    return Status::error(InvalidDataFile, "the file belongs to the table " + value);
  if (!(s = metaValue(db, schema, "layout", value, found)).ok()) return s;
  if (!found) return notATableFile();
  // The right table's file, but declared differently: InvalidDeclaration rather than
  // InvalidDataFile.
  if (value != def.layoutText())
    return Status::error(InvalidDeclaration, "the layout of " + def.fileName() +
                                                 " differs from the table's declaration");
  return {};
}

namespace {

// The positions of the declaration's date fields, as an SQL list ("" when there is none).
std::string datePositions(const TableDef& def) {
  // Date fields at positions 1 and 4 give "1,4".
  std::string list;
  for (size_t i = 0; i < def.fields.size(); ++i)
    if (def.fields[i].date) list += (list.empty() ? "" : ",") + std::to_string(i);
  return list;
}

}  // namespace

Status dateMarksMissing(sqlite3* db, const std::string& schema, const TableDef& def,
                        bool& missing) {
  missing = false;
  const std::string positions = datePositions(def);
  if (positions.empty()) return {};
  Stmt st;
  // Counts the date fields of `def` whose stored type is not DATE; any one of them sets `missing`.
  Status s = prepare(db,
                     "SELECT count(*) FROM " + quoteIdent(schema) +
                         ".fields WHERE type <> 'DATE' AND pos IN (" + positions + ")",
                     st);
  if (!s.ok()) return s;
  const int rc = sqlite3_step(st.get());
  if (rc != SQLITE_ROW) return sqliteStatus(db, rc);
  missing = sqlite3_column_int(st.get(), 0) > 0;
  return {};
}

Status markDateFields(sqlite3* db, const std::string& schema, const TableDef& def) {
  const std::string positions = datePositions(def);
  if (positions.empty()) return {};
  // Sets DATE on every date position, marked or not, so running it twice changes nothing more. It
  // does nothing when `def` has no date field.
  return exec(db, "UPDATE " + quoteIdent(schema) + ".fields SET type = 'DATE' WHERE pos IN (" +
                      positions + ")");
}

Status readLayout(sqlite3* db, const std::string& schema, TableDef& out) {
  TableDef def;
  const std::string q = quoteIdent(schema);
  std::string value;
  bool found = false;
  Status s = metaValue(db, schema, "format", value, found);
  // A schema without a meta table makes the prepare fail as DriverError, which means not a table
  // file; lock and file errors pass through.
  if (!s.ok()) return s.code == DriverError ? notATableFile() : s;
  if (!found || value != kFormatMark) return notATableFile();
  std::string layout, size, oem;
  bool f1 = false, f2 = false, f3 = false, f4 = false;
  if (!(s = metaValue(db, schema, "label", def.label, f1)).ok()) return s;
  if (!(s = metaValue(db, schema, "prefix", def.prefix, f2)).ok()) return s;
  if (!(s = metaValue(db, schema, "record_size", size, f3)).ok()) return s;
  if (!(s = metaValue(db, schema, "oem", oem, f4)).ok()) return s;
  if (!(s = metaValue(db, schema, "layout", layout, found)).ok()) return s;
  // Every one of the five values must be present; a missing one means not a table file.
  if (!f1 || !f2 || !f3 || !f4 || !found) return notATableFile();
  // Text that is not a number gives 0, which the validate call below then judges.
  def.record_size = std::atoi(size.c_str());
  def.oem = oem == "1";

  Stmt st;
  if (!(s = prepare(
            db, "SELECT name, type, offset, size, places FROM " + q + ".fields ORDER BY pos", st))
           .ok())
    return notATableFile();
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    FieldDef f;
    const unsigned char* name = sqlite3_column_text(st.get(), 0);
    const unsigned char* type = sqlite3_column_text(st.get(), 1);
    f.name = name ? reinterpret_cast<const char*>(name) : "";
    // A stored type name that fieldFromStoredTypeName does not know means not a table file.
    if (!type || !fieldFromStoredTypeName(reinterpret_cast<const char*>(type), f))
      return notATableFile();
    f.offset = sqlite3_column_int(st.get(), 2);
    f.size = sqlite3_column_int(st.get(), 3);
    f.places = sqlite3_column_int(st.get(), 4);
    def.fields.push_back(f);
  }
  if (rc != SQLITE_DONE) return sqliteStatus(db, rc);
  if (!(s = prepare(
            db,
            "SELECT name, fields, is_primary, dup, opt, nocase FROM " + q + ".keys ORDER BY pos",
            st))
           .ok())
    return notATableFile();
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    KeyDef k;
    const unsigned char* name = sqlite3_column_text(st.get(), 0);
    const unsigned char* fields = sqlite3_column_text(st.get(), 1);
    k.name = name ? reinterpret_cast<const char*>(name) : "";
    std::string list = fields ? reinterpret_cast<const char*>(fields) : "";
    size_t pos = 0;
    // Splits "0,2" into 0 and 2. An empty or NULL list gives a key with no fields, which validate
    // then judges.
    while (pos < list.size()) {
      size_t comma = list.find(',', pos);
      if (comma == std::string::npos) comma = list.size();
      k.fields.push_back(std::atoi(list.substr(pos, comma - pos).c_str()));
      pos = comma + 1;
    }
    k.primary = sqlite3_column_int(st.get(), 2) != 0;
    k.dup = sqlite3_column_int(st.get(), 3) != 0;
    k.opt = sqlite3_column_int(st.get(), 4) != 0;
    k.nocase = sqlite3_column_int(st.get(), 5) != 0;
    def.keys.push_back(k);
  }
  if (rc != SQLITE_DONE) return sqliteStatus(db, rc);
  // The rebuilt definition must validate and must give back exactly the stored layout text, so a
  // row changed without the others makes them disagree.
  if (!def.validate().empty() || def.layoutText() != layout)
    return Status::error(InvalidDataFile, "the file's description of its layout is inconsistent");
  out = def;
  return {};
}

Status openExisting(const std::string& path, sqlite3*& db) {
  db = nullptr;
  // Tries read-write first and falls back to read-only; a read-only failure returns its own
  // status.
  for (const char* mode : {"rw", "ro"}) {
    const int flags =
        (mode[1] == 'w' ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI;
    Status s = openDatabase(fileUri(path, mode), flags, db, "cannot open " + path);
    if (s.ok()) {
      // The connection waits up to five seconds on another connection's lock before reporting it.
      sqlite3_busy_timeout(db, 5000);
      return {};
    }
    if (mode[1] != 'w') return s;
  }
  return Status::error(FileSystemError, "cannot open " + path);
}

Status isEmptyFile(const std::string& path, bool& empty) {
  empty = false;
  struct stat sb;
  // A path that is missing or not a regular file gives Ok with `empty` false.
  if (stat(path.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return {};
  if (sb.st_size == 0) {
    empty = true;
    return {};
  }
  sqlite3* db = nullptr;
  // A file that cannot be opened gives Ok with `empty` false; readLayout reports what is wrong
  // with it.
  if (!openExisting(path, db).ok()) return {};
  Stmt st;
  Status s = prepare(db, "SELECT count(*) FROM main.sqlite_master", st);
  if (s.ok()) {
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW)
      empty = sqlite3_column_int(st.get(), 0) == 0 && mayBeSetUp(db, "main");
    else
      s = sqliteStatus(db, rc, path);
  }
  st = Stmt();
  sqlite3_close_v2(db);
  // Only a lock is reported; every other failure leaves Ok with `empty` false.
  return s.code == RecordHeld ? s : Status();
}

Status readLayout(const std::string& path, TableDef& out) {
  struct stat sb;
  // A missing path is FileNotFound; something that exists but is not a regular file is
  // InvalidDataFile.
  if (stat(path.c_str(), &sb) != 0) return Status::error(FileNotFound, path);
  if (!S_ISREG(sb.st_mode)) return Status::error(InvalidDataFile, path + " is not a file");
  sqlite3* db = nullptr;
  Status s = openExisting(path, db);
  if (!s.ok()) return s;
  sqlite3_busy_timeout(db, 5000);
  bool empty = false;
  // Same checks as an open (format mark, truncation), with the file's own label and layout.
  s = readLayout(db, "main", out);
  // `empty` is not looked at, because readLayout has already refused a file without meta.
  if (s.ok()) s = verifyLayout(db, "main", out, empty);
  // The connection is closed whatever the outcome, once it has been opened.
  sqlite3_close_v2(db);
  return s;
}

}  // namespace store
