// The server driver: the data set is a schema on a PostgreSQL server, and every table is one
// table of it named by its label ("PRODUCTOS"), with a sequence for its record ids
// ("PRODUCTOS_id") and one index per key ("PRODUCTOS_k0", ...); a label whose derived names the
// server would cut (it keeps 63 bytes of a name) is refused (InvalidDeclaration). The schema's
// table tps_tables describes each table (label, prefix, layout text), so that an open with another
// declaration is refused and tools can read a table without its program.
//
// A thread's connection is one libpq connection, made at its first open: a server that cannot be
// reached fails that open within the connection timeout (5 s unless the connection string says
// otherwise) with DriverError and the server's own reason in store_text. Every connection (and
// every one made anew) reads the server's own functions and operators first (search_path
// pg_catalog, then the data set's schema), calls them qualified with pg_catalog and typed, and
// reads text as the SQL standard says (standard_conforming_strings on), so that neither what
// another role made in a schema nor a setting of the database or the connection string changes
// what a statement does; text put into a statement is quoted by libpq. Lock waits are bounded
// by lock_timeout (the busy timeout) and give RecordHeld. Inside a transaction every write runs
// under a savepoint, so that a refused write (a duplicate key) fails alone as it does with files,
// not the whole transaction. A forked child makes its own connection and leaves the inherited one
// alone. A connection the server ended (a restart) is made anew before the next statement outside
// a transaction, and a read outside a transaction that fails because the connection went is run
// once more on a new one; inside a transaction it fails (DriverError). When the reply to a COMMIT
// is lost with the connection, the transaction's outcome is learnt on a new connection (by the
// transaction's id): the commit succeeds when the server committed, and fails with
// outcome_unknown set when that cannot be learnt; a write outside a transaction whose reply was
// lost fails with outcome_unknown too. Only one thread at a time may use a connection: the
// thread's own while it has tables open. A thread that closes its last table gives its
// connection back (keep), idle and listening on nothing, and the next thread of the process that
// opens a table of the same data set takes it (take) instead of connecting anew: a list opened
// on a thread of its own then costs no new session on the server.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/data_set.h"
#include "store/driver.h"

namespace store {

class PgConnection : public Connection {
 public:
  explicit PgConnection(DataSet ds);
  ~PgConnection() override;

  // The most connections kept for later threads (per process); the one kept longest is closed
  // to keep another.
  static constexpr size_t kKept = 4;
  // A connection to `ds` for a thread that has none: one given back by keep() for the same data
  // set in this process, else a new one (it connects at its first use).
  static std::unique_ptr<PgConnection> take(const DataSet& ds);
  // Takes back a thread's connection once the thread has closed its last table: an idle,
  // healthy connection of this process stops listening and is kept for take(); any other one is
  // closed (or, inherited through fork(), left alone).
  static void keep(std::unique_ptr<PgConnection> c);
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  Status openTable(const TableDef& def, const std::string& path, bool create,
                   TableRef& out) override;
  void closeTable(const TableRef&) override {}
  Status prepare(const std::string& sql, std::unique_ptr<Query>& out) override;
  std::string insertSql(const TableRef& t, size_t keys) const override;
  void setBusyTimeout(std::chrono::milliseconds t) override;
  Status begin(std::chrono::milliseconds limit) override;
  Status commit() override;
  Status rollback() override;
  bool inTransaction() const override;
  Status changeStamp(const TableRef& t, std::uint64_t& out) override;

  // Connects when not connected yet, and anew (once) when the server ended the connection
  // outside a transaction; inside one, a lost connection is an error (DriverError).
  Status connect();
  // Makes the data set's schema and its table of tables when they are missing.
  Status ensureSchema();
  // Runs statements without parameters; `rows` (when given) gets the first column of every row.
  Status exec(const std::string& sql, std::vector<std::string>* rows = nullptr);
  // Drops the table `label` with its sequence and description when it holds no record (it is
  // kept otherwise, and that is no error); its own transaction, under the table's lock.
  Status dropTableIfEmpty(const std::string& label);
  // The layout stored for the table `label`: FileNotFound when the data set has no such table.
  Status readLayout(const std::string& label, TableDef& out);
  // How the indexes of the table `label` differ from what the store makes for `def`
  // (key_index.h): each key's index, usable, with its uniqueness, columns and condition; the
  // index of the records' ids; with `extras`, no other index. One English sentence per
  // difference, none when they are exactly the store's; an error when the server's catalogue
  // cannot be read. Reads the catalogue once, nothing per record. An index the store does not
  // make keeps no record out and may be an administrator's for speed: the check reports it, an
  // open (extras false) does not refuse the table for it.
  Status indexDifferences(const std::string& label, const TableDef& def,
                          std::vector<std::string>& out, bool extras = true);
  // The schema-qualified SQL name of the table `label` (or of another object of the schema).
  std::string qualified(const std::string& name) const;
  // `text` as an SQL literal, quoted by libpq for this connection ("NULL" without one).
  std::string literal(const std::string& text) const;
  // The name of the sequence of record ids of the table `label` ("PRODUCTOS_id").
  static std::string sequenceName(const std::string& label);
  // The name of the index of key `key` of the table `label` ("PRODUCTOS_k0").
  static std::string indexName(const std::string& label, size_t key);
  // Empty when the server can keep every name derived from the label of `def` (its sequence and
  // its key indexes) whole; otherwise why not.
  static std::string nameFault(const TableDef& def);
  PGconn* raw() const { return conn_; }

 private:
  friend class PgQuery;
  // The outcome of the transaction whose COMMIT lost its reply with the connection, learnt on a
  // new connection from the transaction's id: ok when it committed, DriverError when it was
  // rolled back, DriverError with outcome_unknown when it cannot be learnt.
  Status outcomeOfLostCommit();
  // Whether the server ended this idle connection. Reads what the server sent meanwhile: change
  // notices are counted (takeNotices), anything else there means the server ended it.
  bool endedByServer();
  // Counts the change notices the server has sent to this connection (none is waited for).
  void takeNotices();
  // The channel on which the server announces committed changes of table `label`, and the
  // trigger that announces them: made with the table, or added to a table made without it when
  // this role may (otherwise the table is shown as it is read, without notices). Listens on it.
  Status followChanges(const std::string& label);
  std::string channelOf(const std::string& label) const;
  // Reads the reply to the UNLISTEN that keep() sent, if any, and drops the notices that came
  // before it; false when the connection cannot serve (the server ended it meanwhile).
  bool finishUnlisten();
  // Makes the new connection's session safe to use: the search path and the reading of text.
  Status setUpSession();
  // The statement that takes the transaction's advisory lock called `name`.
  std::string advisoryLock(const std::string& name) const;
  // Runs `body` (statements) as one unit: its own transaction, or a savepoint inside the caller's.
  Status inUnit(const std::string& body);
  // The name of `sql` prepared on the current connection, preparing it when it is not yet.
  Status statement(const std::string& sql, std::string& name);
  // The same, connecting first, and once more on a new connection when the connection went
  // while preparing outside a transaction.
  Status prepared(const std::string& sql, std::string& name);

  DataSet ds_;
  PGconn* conn_ = nullptr;
  int pid_ = 0;
  bool schema_made_ = false;
  bool in_tx_ = false;          // a transaction was begun and not yet ended
  bool unlisten_sent_ = false;  // keep() sent UNLISTEN; its reply is not read yet
  std::string tx_id_;           // the server's id of the transaction begun last
  long long busy_ms_ = 5000;
  long long busy_set_ = -1;  // the lock_timeout last set on the server; -1 unknown
  std::map<std::string, std::string> prepared_;   // SQL text -> prepared statement name
  std::map<std::string, std::uint64_t> notices_;  // channel -> change notices received
  std::vector<std::string> listening_;            // channels listened on (again after a reset)
  long long statements_ = 0;                      // statements prepared, for fresh names
};

// The store's status for a failed server call (`res` may be null: then the connection's error).
Status pgStatus(PGconn* conn, const PGresult* res, const std::string& what = {});

}  // namespace store
