// Small helpers around SQLite for the store's own code: an owning statement handle, a guard that
// resets a statement when an operation ends (so no read keeps the file locked), the mapping of
// SQLite results to the store's error numbers, and URI file names.
#pragma once

#include <sqlite3.h>

#include <string>

#include "store/status.h"

namespace store {

class Stmt {
 public:
  Stmt() = default;
  explicit Stmt(sqlite3_stmt* s) : s_(s) {}
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(Stmt&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  Stmt& operator=(Stmt&& o) noexcept {
    if (this != &o) {
      sqlite3_finalize(s_);
      s_ = o.s_;
      o.s_ = nullptr;
    }
    return *this;
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  sqlite3_stmt* get() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }

 private:
  sqlite3_stmt* s_ = nullptr;
};

class ResetGuard {
 public:
  explicit ResetGuard(sqlite3_stmt* s) : s_(s) {}
  ~ResetGuard() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  ResetGuard(const ResetGuard&) = delete;
  ResetGuard& operator=(const ResetGuard&) = delete;

 private:
  sqlite3_stmt* s_;
};

// Prepares `sql`; on failure returns the driver's error.
Status prepare(sqlite3* db, const std::string& sql, Stmt& out);

// Runs statements without results.
Status exec(sqlite3* db, const std::string& sql);

// Holds one read transaction from its first read until it goes, unless the connection is in a
// transaction already (which holds the lock itself). `status` says whether it could begin.
class ReadLock {
 public:
  explicit ReadLock(sqlite3* db) : db_(db) {
    if (sqlite3_get_autocommit(db_) == 0) return;
    status = exec(db_, "BEGIN");
    began_ = status.ok();
  }
  ~ReadLock() {
    if (began_) (void)exec(db_, "COMMIT");
  }
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;

  Status status;

 private:
  sqlite3* db_;
  bool began_ = false;
};

// The store's status for a failed SQLite call with result `rc` on `db`:
// busy or locked -> RecordHeld; not a database or damaged -> InvalidDataFile; a folder that may
// not be written (where a change needs its journal) or a file the system refuses (EACCES, EPERM,
// EROFS) -> AccessDenied; other I/O, full disk, permission or read-only -> FileSystemError (90),
// whose texts say so when the disk, the quota or the file size limit is full; anything else ->
// DriverError (100). The SQLite extended code and message go to store_code and store_text.
Status sqliteStatus(sqlite3* db, int rc, const std::string& what = {});

// Opens the database at the "file:" URI `uri` (`flags` as sqlite3_open_v2 takes them) as every
// connection to table files is opened: with extended result codes, in SQLite's defensive mode (no
// statement may alter a file's schema or pages behind SQLite's back) and with trusted_schema off
// (what a file's schema holds, a view or a trigger, never calls an SQL function with side
// effects). `db` is null on failure, which is reported as sqliteStatus does with `what`.
Status openDatabase(const std::string& uri, int flags, sqlite3*& db, const std::string& what);

// "file:" URI of an absolute path, with mode "rw" (never creates), "rwc" or "ro".
std::string fileUri(const std::string& path, const char* mode);

// SQL quoting of an identifier.
std::string quoteIdent(const std::string& name);

}  // namespace store
