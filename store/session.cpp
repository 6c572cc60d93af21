/*
 * Keeps each thread's session through a thread_local weak pointer, so the session lives only while
 * the thread's Files hold it. forThisThread makes a new one when the process or the data set has
 * changed.
 */
#include "store/session.h"

#include <unistd.h>

#include "store/pg_driver.h"
#include "store/sqlite_driver.h"

namespace store {

namespace {
thread_local std::weak_ptr<Session> t_session;
}

std::shared_ptr<Session> Session::forThisThread() {
  std::shared_ptr<Session> s = t_session.lock();
  const DataSet ds = currentDataSet();
  if (!s || s->pid_ != getpid() || s->data_set_.text != ds.text || s->data_set_.kind != ds.kind) {
    s.reset(new Session());
    s->pid_ = getpid();
    s->data_set_ = ds;
    if (ds.isServer())
      s->conn_ = PgConnection::take(ds);
    else
      s->conn_ = std::make_unique<SqliteConnection>();
    t_session = s;
  }
  return s;
}

Session::~Session() {
  // The thread has closed its last table: a server connection serves the next thread.
  if (auto* pg = dynamic_cast<PgConnection*>(conn_.get())) {
    (void)conn_.release();
    // The pointer is released first so conn_'s destructor does not delete the connection that is
    // handed back.
    PgConnection::keep(std::unique_ptr<PgConnection>(pg));
  }
}

}  // namespace store
