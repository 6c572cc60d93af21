#include "store/sqlite_util.h"

#include <cerrno>
#include <cstring>

namespace store {

Status prepare(sqlite3* db, const std::string& sql, Stmt& out) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(s);
    return sqliteStatus(db, rc);
  }
  out = Stmt(s);
  return {};
}

Status exec(sqlite3* db, const std::string& sql) {
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqliteStatus(db, rc);
  return {};
}

namespace {

// Why a write found no room, in words for the user; nullptr when it is not that. SQLite reports
// a full disk as SQLITE_FULL; other limits come as an I/O error with the system's errno.
const char* noRoomCause(int rc, int err) {
  if ((rc & 0xFF) == SQLITE_FULL || err == ENOSPC) return "the disk is full";
  if (err == EDQUOT) return "the disk quota is used up";
  if (err == EFBIG) return "the file size limit is reached";
  return nullptr;
}

// The errno of the last failure of a file of the connection. SQLite keeps the errno of its last
// failed system call per connection too, but that is often lost by the time a failed commit is
// reported (the rollback that follows makes calls of its own); each open file keeps its own.
int fileErrno(sqlite3* db) {
  for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
    int err = 0;
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_LAST_ERRNO, &err) == SQLITE_OK && err != 0)
      return err;
  }
  return 0;
}

}  // namespace

Status sqliteStatus(sqlite3* db, int rc, const std::string& what) {
  int ext = db ? sqlite3_extended_errcode(db) : rc;
  if ((ext & 0xFF) != (rc & 0xFF)) ext = rc;
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  Status s;
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: s = Status::error(RecordHeld, what); break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      s = Status::error(InvalidDataFile,
                        what.empty() ? "the file is damaged or not a table file" : what);
      break;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY: {
      const int err = db ? sqlite3_system_errno(db) : 0;
      if (err != 0) msg += std::string(" (") + std::strerror(err) + ")";
      const std::string on = what.empty() ? std::string() : ": " + what;
      const char* cause = noRoomCause(rc, err);
      if (!cause && err == 0 && db) cause = noRoomCause(rc, fileErrno(db));
      if (cause) {
        s = Status::error(FileSystemError, cause + on);
        msg = cause + std::string(" (") + msg + ")";
      } else if (ext == SQLITE_READONLY_DIRECTORY) {
        // A change needs its journal file beside the table, in the table's folder.
        s = Status::error(AccessDenied, (what.empty() ? std::string("the table") : what) +
                                            ": its folder may not be written (a change needs a "
                                            "journal file beside the table)");
        msg = "the folder may not be written (" + msg + ")";
      } else if (err == EACCES || err == EPERM || err == EROFS) {
        s = Status::error(AccessDenied, what);
      } else {
        s = Status::error(FileSystemError, what);
      }
      break;
    }
    default: s = Status::error(DriverError, what); break;
  }
  s.store_code = ext;
  s.store_text = msg;
  return s;
}

Status openDatabase(const std::string& uri, int flags, sqlite3*& db, const std::string& what) {
  db = nullptr;
  sqlite3* opened = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &opened, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(opened, 1);
    rc = sqlite3_db_config(opened, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_db_config(opened, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  }
  if (rc != SQLITE_OK) {
    Status s = sqliteStatus(opened, rc, what);
    sqlite3_close_v2(opened);
    return s;
  }
  db = opened;
  return {};
}

std::string fileUri(const std::string& path, const char* mode) {
  std::string uri = "file:";
  static const char hex[] = "0123456789ABCDEF";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7F) {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  uri += "?mode=";
  uri += mode;
  return uri;
}

std::string quoteIdent(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

}  // namespace store
