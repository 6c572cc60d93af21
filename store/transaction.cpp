/*
 * Runs changes to several open Files of the calling thread's session as one transaction on that
 * session's connection. begin checks every file, starts the transaction and saves each file's
 * current position. commit ends it. rollback, which the destructor and a failed commit also call
 * while the transaction is active, undoes it and puts each file's position back.
 */
#include "store/transaction.h"

#include <string>

#include "store/file.h"
#include "store/file_impl.h"

namespace store {

// Holds one file's saved position; saved_[i] belongs to files_[i].
struct Transaction::Saved {
  File::Impl::Current current;
};

Transaction::Transaction() = default;

Transaction::~Transaction() {
  if (active_) rollback();
}

Status Transaction::begin(std::vector<File*> files, std::chrono::milliseconds limit,
                          std::unique_ptr<Transaction>& out) {
  // Cleared first, so out is empty on every error return.
  out.reset();
  if (files.empty()) return Status::error(TransactionNotBegun, "no files");
  std::shared_ptr<Session> session = Session::forThisThread();
  for (File* f : files) {
    if (!f || !f->isOpen())
      return Status::error(FileNotOpen, f ? f->name() : std::string("no file"));
    // One connection's transaction can only cover files of the same session.
    if (f->impl_->session != session)
      return Status::error(TransactionNotBegun, f->name() + " is open on another thread");
  }
  if (session->inTransaction()) return Status::error(TransactionActive);
  Status s = session->connection().begin(limit);
  if (!s.ok()) {
    // The store's own code and text are kept, while RecordHeld gets a clearer message.
    Status e =
        Status::error(TransactionNotBegun,
                      s.code == RecordHeld ? "the files are in use by another station" : s.text);
    e.store_code = s.store_code;
    e.store_text = s.store_text;
    return e;
  }
  std::unique_ptr<Transaction> t(new Transaction());
  t->session_ = std::move(session);
  t->files_ = std::move(files);
  for (File* f : t->files_) {
    t->saved_.push_back(Saved{f->impl_->cur});
  }
  t->active_ = true;
  out = std::move(t);
  return {};
}

Status Transaction::commit() {
  if (!active_) return Status::error(TransactionActive, "no transaction is active");
  Status s = session_->connection().commit();
  if (!s.ok()) {
    rollback();
    return s;
  }
  active_ = false;
  return {};
}

Status Transaction::rollback() {
  if (!active_) return Status::error(TransactionActive, "no transaction is active");
  // Cleared before the connection call, so the destructor never retries, even when rollback fails.
  active_ = false;
  Status s = session_->connection().rollback();
  for (size_t i = 0; i < files_.size(); ++i) {
    File::Impl& m = *files_[i]->impl_;
    // Only files that hold a connection get their position restored.
    if (m.conn) m.cur = saved_[i].current;
  }
  return s;
}

}  // namespace store
