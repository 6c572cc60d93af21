// What a data set's driver gives the table logic of store::File: one thread's connection to the
// data set, the tables it opens, and prepared queries over them.
//
// Two drivers exist: table files beside the program (SQLite, sqlite_driver.h) and a PostgreSQL
// server (pg_driver.h). File and Transaction hold the table logic once and speak to a driver only
// through these classes, in SQL that both understand: parameters are written ?1, ?2, ...; keys
// are byte strings (BLOB, bytea) compared as memcmp and then by length; every table has the
// columns id, seq, version, data and k0..kN-1.
//
// A Connection and its Queries belong to the thread that made them. Every call returns a Status
// in the store's error numbers (a unique key refused gives DuplicateKey with Status::key set; a
// lock held past the busy timeout gives RecordHeld); nothing throws.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "store/status.h"
#include "store/table_def.h"

namespace store {

// A prepared statement. Parameters are numbered from 1, result columns from 0. Values bound are
// copied. A Query that ran is reset() before it is bound and run again.
class Query {
 public:
  virtual ~Query() = default;
  virtual void bindBlob(int index, std::string_view bytes) = 0;
  virtual void bindInt64(int index, long long value) = 0;
  virtual void bindNull(int index) = 0;
  // Runs the statement (on the first call) and moves to the next result row: `row` is false when
  // there is none left.
  virtual Status step(bool& row) = 0;
  virtual bool isNull(int column) const = 0;
  virtual std::string_view blob(int column) const = 0;  // valid until the next step or reset
  virtual long long int64(int column) const = 0;
  virtual long long changes() const = 0;  // rows written by the statement that ran
  virtual void reset() = 0;               // ends the run and clears the bindings
};

// A table as its connection opened it.
struct TableRef {
  std::string id;   // what the connection knows it by (file driver: the file's absolute path)
  std::string sql;  // the table of records as SQL names it
};

class Connection {
 public:
  virtual ~Connection() = default;

  // Opens the table of `def` for this connection, verifying its stored layout: InvalidDeclaration
  // when it differs, InvalidDataFile when the table is not this table's. A missing table is made
  // when `create`, else FileNotFound. `path` names the table's file (file driver; empty: the
  // declaration's file in the working directory); the server driver ignores it.
  virtual Status openTable(const TableDef& def, const std::string& path, bool create,
                           TableRef& out) = 0;
  // Releases one openTable of `t`.
  virtual void closeTable(const TableRef& t) = 0;

  virtual Status prepare(const std::string& sql, std::unique_ptr<Query>& out) = 0;
  // The statement that adds a record to `t` under a new id (one above every id ever given, never
  // given twice, also between stations), from the parameters ?1 = data, ?2.. = the keys, and
  // returns that id as its one result row.
  virtual std::string insertSql(const TableRef& t, size_t keys) const = 0;

  // How long a statement waits for a record or table that another station holds.
  virtual void setBusyTimeout(std::chrono::milliseconds t) = 0;

  // A transaction over every table of the connection. begin() waits at most `limit` for other
  // stations (RecordHeld when they keep the tables longer).
  virtual Status begin(std::chrono::milliseconds limit) = 0;
  virtual Status commit() = 0;  // on failure the transaction is rolled back
  virtual Status rollback() = 0;
  virtual bool inTransaction() const = 0;

  // A number that changes whenever another connection (another thread or station) commits a
  // change to `t`; this connection's own writes need not change it. It reads no records (table
  // files: the file's data version; a server: the notices it sent for the table), so a list may
  // ask it often to learn whether it must read its page again.
  virtual Status changeStamp(const TableRef& t, std::uint64_t& out) = 0;
};

}  // namespace store
