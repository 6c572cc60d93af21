// The file driver: every table is a file (LABEL.TPS, an SQLite database) in the working
// directory or at the path its File names.
//
// A thread's connection is one SQLite connection for all its files: the first file it opens is
// the connection's main database and every further file is attached to it. One connection per
// thread is what makes a transaction over several tables atomic across their files (SQLite
// commits attached databases together through a super-journal in rollback-journal mode). Only
// the thread that made it may use it.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "store/driver.h"

namespace store {

class SqliteConnection : public Connection {
 public:
  SqliteConnection() = default;
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  Status openTable(const TableDef& def, const std::string& path, bool create,
                   TableRef& out) override;
  void closeTable(const TableRef& t) override;
  Status prepare(const std::string& sql, std::unique_ptr<Query>& out) override;
  std::string insertSql(const TableRef& t, size_t keys) const override;
  void setBusyTimeout(std::chrono::milliseconds t) override;
  Status begin(std::chrono::milliseconds limit) override;
  Status commit() override;
  Status rollback() override;
  bool inTransaction() const override { return db_ && sqlite3_get_autocommit(db_) == 0; }
  Status changeStamp(const TableRef& t, std::uint64_t& out) override;

 private:
  // Makes the file at the absolute `path` available under a schema name (counted: one per
  // open). When `create` is false a missing file is never created.
  Status attach(const std::string& path, bool create, std::string& schema);
  // Releases one use of the file; the last use detaches it (the main database stays).
  void release(const std::string& path);

  struct Use {
    std::string schema;
    int count = 0;
  };
  sqlite3* db_ = nullptr;
  std::map<std::string, Use> uses_;
  int next_schema_ = 1;
  long long busy_ms_ = -1;
};

}  // namespace store
