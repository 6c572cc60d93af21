// A thread's connection to its data set.
//
// Every thread has one connection for all its Files, made by the process's data set's driver
// (sqlite_driver.h for table files, pg_driver.h for a server): one connection per thread is what
// makes a transaction over several tables atomic. The session lives while a File of the thread
// holds it and ends after the last one: a file connection is closed, a server connection is
// given back for the process's next thread (PgConnection::keep). Only the owning thread may use
// it.
#pragma once

#include <memory>
#include <string>

#include "store/data_set.h"
#include "store/driver.h"

namespace store {

class Session {
 public:
  // The calling thread's session on the process's current data set, made when the thread has
  // none, has one on another data set, or has only one inherited through fork() from the parent
  // process (whose connection the child must not use).
  static std::shared_ptr<Session> forThisThread();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Connection& connection() { return *conn_; }
  const DataSet& dataSet() const { return data_set_; }
  bool inTransaction() const { return conn_->inTransaction(); }

 private:
  Session() = default;
  int pid_ = 0;  // the process that made the connection: a forked child makes its own
  DataSet data_set_;
  std::unique_ptr<Connection> conn_;
};

}  // namespace store
