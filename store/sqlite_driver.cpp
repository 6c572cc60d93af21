#include "store/sqlite_driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "store/file_schema.h"
#include "store/layout.h"
#include "store/sqlite_util.h"

namespace store {

namespace {

class SqliteQuery : public Query {
 public:
  SqliteQuery(sqlite3* db, Stmt st) : db_(db), st_(std::move(st)) {}
  void bindBlob(int index, std::string_view bytes) override {
    sqlite3_bind_blob(st_.get(), index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
  }
  void bindInt64(int index, long long value) override {
    sqlite3_bind_int64(st_.get(), index, value);
  }
  void bindNull(int index) override { sqlite3_bind_null(st_.get(), index); }
  Status step(bool& row) override {
    row = false;
    const int rc = sqlite3_step(st_.get());
    if (rc == SQLITE_ROW) {
      row = true;
      return {};
    }
    if (rc == SQLITE_DONE) {
      changes_ = sqlite3_changes(db_);
      return {};
    }
    return failure(rc);
  }
  bool isNull(int column) const override {
    return sqlite3_column_type(st_.get(), column) == SQLITE_NULL;
  }
  std::string_view blob(int column) const override {
    const void* p = sqlite3_column_blob(st_.get(), column);
    const int n = sqlite3_column_bytes(st_.get(), column);
    return p ? std::string_view(static_cast<const char*>(p), n) : std::string_view();
  }
  long long int64(int column) const override { return sqlite3_column_int64(st_.get(), column); }
  long long changes() const override { return changes_; }
  void reset() override {
    sqlite3_reset(st_.get());
    sqlite3_clear_bindings(st_.get());
  }

 private:
  // A unique index refusing a write names its key column (records.kN): DuplicateKey for key N.
  Status failure(int rc) {
    const int ext = sqlite3_extended_errcode(db_);
    if (ext == SQLITE_CONSTRAINT_UNIQUE) {
      const std::string msg = sqlite3_errmsg(db_);
      const size_t at = msg.rfind("records.k");
      if (at != std::string::npos) {
        Status s = Status::error(DuplicateKey);
        s.key = std::atoi(msg.c_str() + at + 9);
        s.store_code = ext;
        s.store_text = msg;
        return s;
      }
    }
    return sqliteStatus(db_, rc);
  }

  sqlite3* db_;
  Stmt st_;
  long long changes_ = 0;
};

Status resolvePath(const TableDef& def, const std::string& given, std::string& path) {
  std::string p = given.empty() ? def.fileName() : given;
  if (!p.empty() && p[0] == '/') {
    path = p;
    return {};
  }
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd))
    return Status::fileSystem(errno, "cannot read the working directory");
  path = std::string(cwd) + "/" + p;
  return {};
}

// Whether the file exists; an error when it cannot be used (not a plain file, no permission).
Status probeFile(const std::string& path, bool& exists) {
  struct stat sb;
  if (stat(path.c_str(), &sb) != 0) {
    if (errno == ENOENT) {
      exists = false;
      return {};
    }
    if (errno == EACCES) {
      Status s = Status::error(AccessDenied, path);
      s.store_code = EACCES;
      s.store_text = std::strerror(EACCES);
      return s;
    }
    return Status::fileSystem(errno, path);
  }
  if (!S_ISREG(sb.st_mode)) return Status::error(InvalidDataFile, path + " is not a file");
  if (access(path.c_str(), R_OK | W_OK) != 0) {
    Status s = Status::error(AccessDenied, path);
    s.store_code = errno;
    s.store_text = std::strerror(errno);
    return s;
  }
  exists = true;
  return {};
}

// The status of a new file at the absolute `path` that could not be made: when its folder may
// not be written, that is the cause (SQLite reports only the failed open, with the errno of its
// last attempt, which may be "No such file or directory").
Status creationFailure(const std::string& path, const Status& s) {
  const std::string dir = path.substr(0, path.rfind('/'));
  if (faccessat(AT_FDCWD, dir.empty() ? "/" : dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return s;
  const int err = errno;
  if (err != EACCES && err != EPERM && err != EROFS) return s;
  Status d =
      Status::error(AccessDenied, "cannot create " + path + ": its folder may not be written");
  d.store_code = err;
  d.store_text = std::strerror(err);
  return d;
}

// Gives a file made before date fields were marked the marks of its declaration's date fields,
// when it can be written now; otherwise a later open does it (nothing depends on it but tools).
void markDatesOfAnOlderFile(sqlite3* db, bool in_transaction, const std::string& schema,
                            const TableDef& def) {
  bool missing = false;
  if (!dateMarksMissing(db, schema, def, missing).ok() || !missing) return;
  const bool own = !in_transaction;
  if (own && !exec(db, "BEGIN IMMEDIATE").ok()) return;
  const bool marked = markDateFields(db, schema, def).ok();
  if (own && !(marked && exec(db, "COMMIT").ok())) exec(db, "ROLLBACK");
}

// Verifies the file attached as `schema`, creating its tables when it is new and `may_create`.
Status verifyOrInitialise(sqlite3* db, bool in_transaction, const std::string& schema,
                          const TableDef& def, bool may_create) {
  bool empty = false;
  Status s = verifyLayout(db, schema, def, empty);
  if (!s.ok()) return s;
  if (!empty) {
    // A file whose keys or schema were altered is refused before anything is written to it.
    if (!(s = verifySchema(db, schema, def)).ok()) return s;
    markDatesOfAnOlderFile(db, in_transaction, schema, def);
    return s;
  }
  if (!may_create) return Status::error(InvalidDataFile, "not a table file");
  const bool own = !in_transaction;
  if (own && !(s = exec(db, "BEGIN IMMEDIATE")).ok()) return s;
  s = verifyLayout(db, schema, def, empty);  // another station may have created it meanwhile
  if (s.ok() && empty) s = createLayout(db, schema, def);
  if (own) {
    if (s.ok()) s = exec(db, "COMMIT");
    if (!s.ok()) exec(db, "ROLLBACK");
  }
  return s;
}

// Every file keeps a rollback journal, synced on each commit: that is what makes a transaction
// over several files atomic (a write-ahead log is not atomic across files). A file that another
// tool switched to another journal mode is switched back.
Status configureJournal(sqlite3* db, const std::string& schema) {
  const std::string q = quoteIdent(schema);
  Stmt st;
  Status s = prepare(db, "PRAGMA " + q + ".journal_mode", st);
  if (!s.ok()) return s;
  int rc = sqlite3_step(st.get());
  if (rc != SQLITE_ROW) return sqliteStatus(db, rc);
  const unsigned char* t = sqlite3_column_text(st.get(), 0);
  const std::string mode = t ? reinterpret_cast<const char*>(t) : "";
  st = Stmt();
  if (mode != "delete" && mode != "truncate" && mode != "persist") {
    if (!(s = prepare(db, "PRAGMA " + q + ".journal_mode = DELETE", st)).ok()) return s;
    rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW)
      return sqliteStatus(db, rc, "cannot switch the file to a rollback journal");
    t = sqlite3_column_text(st.get(), 0);
    if (!t || std::string(reinterpret_cast<const char*>(t)) != "delete")
      return Status::error(RecordHeld, "the file is in use with a write-ahead log");
  }
  return exec(db, "PRAGMA " + q + ".synchronous = FULL");
}

}  // namespace

SqliteConnection::~SqliteConnection() {
  if (db_) sqlite3_close_v2(db_);
}

void SqliteConnection::setBusyTimeout(std::chrono::milliseconds t) {
  if (db_ && busy_ms_ != t.count()) {
    sqlite3_busy_timeout(db_, static_cast<int>(t.count()));
    busy_ms_ = t.count();
  }
}

Status SqliteConnection::attach(const std::string& path, bool create, std::string& schema) {
  auto it = uses_.find(path);
  if (it != uses_.end()) {
    ++it->second.count;
    schema = it->second.schema;
    return {};
  }
  const std::string uri = fileUri(path, create ? "rwc" : "rw");
  if (!db_) {
    sqlite3* db = nullptr;
    Status st = openDatabase(uri, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, db,
                             "cannot open " + path);
    if (!st.ok()) return st;
    const long long busy = busy_ms_ < 0 ? 5000 : busy_ms_;
    db_ = db;
    busy_ms_ = -1;
    setBusyTimeout(std::chrono::milliseconds(busy));
    schema = "main";
  } else {
    std::string name = "t" + std::to_string(next_schema_++);
    Stmt st;
    Status s = store::prepare(db_, "ATTACH DATABASE ?1 AS " + name, st);
    if (!s.ok()) return s;
    sqlite3_bind_text(st.get(), 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE) return sqliteStatus(db_, rc, "cannot open " + path);
    schema = name;
  }
  uses_[path] = Use{schema, 1};
  return {};
}

void SqliteConnection::release(const std::string& path) {
  auto it = uses_.find(path);
  if (it == uses_.end()) return;
  if (--it->second.count > 0) return;
  if (it->second.schema == "main") return;  // the main database stays until the connection closes
  if (exec(db_, "DETACH DATABASE " + it->second.schema).ok()) uses_.erase(it);
}

Status SqliteConnection::openTable(const TableDef& def, const std::string& given, bool create,
                                   TableRef& out) {
  std::string path;
  Status s = resolvePath(def, given, path);
  if (!s.ok()) return s;
  bool exists = false;
  if (!(s = probeFile(path, exists)).ok()) return s;
  if (!exists && !create) return Status::error(FileNotFound, def.fileName());
  std::string schema;
  if (!(s = attach(path, !exists, schema)).ok()) return exists ? s : creationFailure(path, s);
  s = verifyOrInitialise(db_, inTransaction(), schema, def, create);
  if (s.ok()) s = configureJournal(db_, schema);
  if (!s.ok()) {
    release(path);
    return s;
  }
  out.id = path;
  out.sql = quoteIdent(schema) + ".records";
  return {};
}

void SqliteConnection::closeTable(const TableRef& t) { release(t.id); }

Status SqliteConnection::changeStamp(const TableRef& t, std::uint64_t& out) {
  auto it = uses_.find(t.id);
  if (it == uses_.end()) return Status::error(FileNotOpen, t.id);
  Stmt st;
  Status s = store::prepare(db_, "PRAGMA " + quoteIdent(it->second.schema) + ".data_version", st);
  if (!s.ok()) return s;
  const int rc = sqlite3_step(st.get());
  if (rc != SQLITE_ROW) return sqliteStatus(db_, rc);
  out = static_cast<std::uint64_t>(sqlite3_column_int64(st.get(), 0));
  return {};
}

Status SqliteConnection::prepare(const std::string& sql, std::unique_ptr<Query>& out) {
  Stmt st;
  Status s = store::prepare(db_, sql, st);
  if (!s.ok()) return s;
  out = std::make_unique<SqliteQuery>(db_, std::move(st));
  return {};
}

std::string SqliteConnection::insertSql(const TableRef& t, size_t n) const {
  // The new record's id and seq: one above every id ever given (the AUTOINCREMENT counter),
  // chosen inside the statement, so the add stays one atomic statement.
  const std::string schema = t.sql.substr(0, t.sql.size() - std::string(".records").size());
  std::string sql = "INSERT INTO " + t.sql + "(id, seq, version, data";
  for (size_t i = 0; i < n; ++i) sql += ", k" + std::to_string(i);
  sql += ") SELECT n, n, 1, ?1";
  for (size_t i = 0; i < n; ++i) sql += ", ?" + std::to_string(i + 2);
  sql += " FROM (SELECT max(coalesce((SELECT seq FROM " + schema +
         ".sqlite_sequence WHERE name = 'records'), 0), coalesce((SELECT max(id) FROM " + t.sql +
         "), 0)) + 1 AS n) RETURNING id";
  return sql;
}

Status SqliteConnection::begin(std::chrono::milliseconds limit) {
  // Takes the write lock of every file of this connection, one file after the other in the
  // order of their paths, waiting at most `limit` for each. Every station takes them in that one
  // order, so two transactions over the same files never each hold one and wait for the other
  // until both give up (BEGIN IMMEDIATE takes them in the order the files were opened, which
  // differs between threads and desks). A rewrite that changes nothing takes a file's lock.
  setBusyTimeout(limit);
  int rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqliteStatus(db_, rc);
  for (const auto& [path, use] : uses_) {  // a std::map: in path order
    const std::string lock = "UPDATE " + quoteIdent(use.schema) + ".meta SET value = value WHERE 0";
    rc = sqlite3_exec(db_, lock.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Status s = sqliteStatus(db_, rc);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return s;
    }
  }
  return {};
}

Status SqliteConnection::commit() {
  int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Status s = sqliteStatus(db_, rc, "the transaction was rolled back");
    if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return s;
  }
  return {};
}

Status SqliteConnection::rollback() {
  if (!inTransaction()) return {};
  int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqliteStatus(db_, rc);
  return {};
}

}  // namespace store
