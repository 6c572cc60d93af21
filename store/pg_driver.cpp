#include "store/pg_driver.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "store/key_index.h"
#include "store/layout.h"

namespace store {

namespace {

constexpr const char* kTablesTable = "tps_tables";
constexpr const char* kWriteSavepoint = "tps_write";
constexpr const char* kUnitSavepoint = "tps_unit";
constexpr int kDefaultConnectTimeoutSeconds = 5;
constexpr int kBinary = 1;
// How long the outcome of a commit whose reply was lost is waited for, and how often asked.
constexpr std::chrono::seconds kOutcomeWait{10};
constexpr std::chrono::milliseconds kOutcomePoll{50};
constexpr const char* kReplyLost =
    "the connection to the data set's server was lost before its reply";
constexpr const char* kOutcomeUnknown =
    "the outcome is unknown: check the table before trying again";
// The longest name the server keeps whole (its NAMEDATALEN less one); a longer one is cut.
constexpr size_t kServerNameLimit = 63;
constexpr const char* kSequenceSuffix = "_id";
constexpr const char* kIndexSuffix = "_k";
// The schema of the server's own functions and types.
constexpr const char* kCatalog = "pg_catalog";
// Committed changes of a table are announced on a channel of its own (PgConnection::channelOf),
// by a trigger of the table that calls the data set's notice function.
constexpr const char* kChannelPrefix = "tps_";
constexpr const char* kNoticeTrigger = "tps_notice";
constexpr const char* kNoticeFunction = "tps_notice";

// SQLSTATE codes the store tells apart.
constexpr const char* kUniqueViolation = "23505";
constexpr const char* kLockNotAvailable = "55P03";
constexpr const char* kDeadlock = "40P01";
constexpr const char* kSerialization = "40001";
constexpr const char* kQueryCanceled = "57014";
constexpr const char* kUndefinedTable = "42P01";
constexpr const char* kUndefinedSchema = "3F000";

struct Result {
  PGresult* r = nullptr;
  explicit Result(PGresult* res) : r(res) {}
  ~Result() { PQclear(r); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  bool ok() const {
    const ExecStatusType t = PQresultStatus(r);
    return r && (t == PGRES_COMMAND_OK || t == PGRES_TUPLES_OK);
  }
};

std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// The date fields of a table as the server's description keeps them: their numbers, "2,5".
std::string dateList(const TableDef& def) {
  std::string list;
  for (size_t i = 0; i < def.fields.size(); ++i)
    if (def.fields[i].date) list += (list.empty() ? "" : ",") + std::to_string(i);
  return list;
}

// Marks the date fields `list` names; false when it names no LONG field of `def`.
bool markDates(const std::string& list, TableDef& def) {
  size_t from = 0;
  while (from < list.size()) {
    size_t end = list.find(',', from);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(from, end - from);
    if (item.empty() || item.size() > 4 ||
        item.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const size_t i = std::stoul(item);
    if (i >= def.fields.size() || def.fields[i].type != FieldType::Long) return false;
    def.fields[i].date = true;
    from = end + 1;
  }
  return true;
}

// Our own SQL writes parameters as ?N; the server wants $N.
std::string serverParameters(const std::string& sql) {
  std::string out;
  out.reserve(sql.size());
  for (size_t i = 0; i < sql.size(); ++i) {
    if (sql[i] == '?' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])))
      out += '$';
    else
      out += sql[i];
  }
  return out;
}

bool isWrite(const std::string& sql) {
  return sql.rfind("INSERT", 0) == 0 || sql.rfind("UPDATE", 0) == 0 || sql.rfind("DELETE", 0) == 0;
}

long long bigEndian64(const char* p) {
  unsigned long long v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<long long>(v);
}

// A write or commit whose reply was lost with the connection (`reason`, libpq's words) and whose
// outcome cannot be learnt.
Status outcomeUnknown(const std::string& reason) {
  Status s = Status::error(DriverError, std::string(kReplyLost) + "; " + kOutcomeUnknown);
  s.store_text = (reason.empty() ? std::string(kReplyLost) : reason) + "; " + kOutcomeUnknown;
  s.outcome_unknown = true;
  return s;
}

}  // namespace

Status pgStatus(PGconn* conn, const PGresult* res, const std::string& what) {
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  std::string message = res ? trimmed(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY)) : "";
  if (message.empty()) message = trimmed(res ? PQresultErrorMessage(res) : nullptr);
  if (message.empty() && conn) message = trimmed(PQerrorMessage(conn));
  const std::string code = state ? state : "";
  Status s;
  if (code == kUniqueViolation) {
    s = Status::error(DuplicateKey, what);
    // The key's index is named TABLE_kN.
    const std::string index = res ? trimmed(PQresultErrorField(res, PG_DIAG_CONSTRAINT_NAME)) : "";
    const size_t at = index.rfind(kIndexSuffix);
    if (at != std::string::npos) s.key = std::atoi(index.c_str() + at + std::strlen(kIndexSuffix));
  } else if (code == kLockNotAvailable || code == kDeadlock || code == kSerialization ||
             code == kQueryCanceled) {
    s = Status::error(RecordHeld, what);
  } else {
    s = Status::error(DriverError, what);
  }
  s.store_text = code.empty() ? message : message + " (SQLSTATE " + code + ")";
  return s;
}

// ----- queries -----

class PgQuery : public Query {
 public:
  PgQuery(PgConnection& c, std::string sql, bool write)
      : c_(c), sql_(std::move(sql)), write_(write) {}
  ~PgQuery() override { PQclear(res_); }

  void bindBlob(int index, std::string_view bytes) override {
    slot(index).assign(bytes.data(), bytes.size());
    null_[index - 1] = false;
  }
  void bindInt64(int index, long long value) override {
    std::string& v = slot(index);
    v.resize(8);
    for (int i = 0; i < 8; ++i)
      v[i] = static_cast<char>((static_cast<unsigned long long>(value) >> (8 * (7 - i))) & 0xFF);
    null_[index - 1] = false;
  }
  void bindNull(int index) override {
    slot(index).clear();
    null_[index - 1] = true;
  }

  Status step(bool& row) override {
    row = false;
    if (!ran_) {
      ran_ = true;
      if (Status s = run(); !s.ok()) return s;
      at_ = 0;
    } else {
      ++at_;
    }
    row = at_ < PQntuples(res_);
    return {};
  }
  bool isNull(int column) const override { return PQgetisnull(res_, at_, column) != 0; }
  std::string_view blob(int column) const override {
    return std::string_view(PQgetvalue(res_, at_, column), PQgetlength(res_, at_, column));
  }
  long long int64(int column) const override {
    if (PQgetlength(res_, at_, column) != 8) return 0;
    return bigEndian64(PQgetvalue(res_, at_, column));
  }
  long long changes() const override {
    const char* n = res_ ? PQcmdTuples(res_) : "";
    return n && *n ? std::atoll(n) : 0;
  }
  void reset() override {
    PQclear(res_);
    res_ = nullptr;
    ran_ = false;
    values_.clear();
    null_.clear();
  }

 private:
  std::string& slot(int index) {
    if (static_cast<int>(values_.size()) < index) {
      values_.resize(index);
      null_.resize(index, true);
    }
    return values_[index - 1];
  }

  // A read outside a transaction that failed because the connection was gone is run once more,
  // on a new connection; a write is not (it may have been done), nor a statement of a transaction
  // (the transaction went with the connection).
  Status run() {
    bool outside = false;
    Status s = runOnce(outside);
    if (s.ok() || write_ || !outside || PQstatus(c_.conn_) != CONNECTION_BAD) return s;
    return runOnce(outside);
  }

  // `outside` tells whether the statement was sent outside a transaction.
  Status runOnce(bool& outside) {
    // Prepared on this connection (again, after the connection was made anew).
    std::string name;
    Status s = c_.prepared(sql_, name);
    if (!s.ok()) return s;
    outside = PQtransactionStatus(c_.conn_) == PQTRANS_IDLE;
    const int n = static_cast<int>(values_.size());
    std::vector<const char*> values(n);
    std::vector<int> lengths(n), formats(n, kBinary);
    for (int i = 0; i < n; ++i) {
      values[i] = null_[i] ? nullptr : values_[i].data();
      lengths[i] = static_cast<int>(values_[i].size());
    }
    // Inside a transaction a refused write must not end the transaction: it runs under a
    // savepoint, sent with it in one round trip.
    if (write_ && c_.inTransaction())
      return runGuarded(name, n, values.data(), lengths.data(), formats.data());
    res_ = PQexecPrepared(c_.conn_, name.c_str(), n, values.data(), lengths.data(), formats.data(),
                          kBinary);
    const ExecStatusType t = PQresultStatus(res_);
    if (res_ && (t == PGRES_COMMAND_OK || t == PGRES_TUPLES_OK)) return {};
    s = pgStatus(c_.conn_, res_);
    // A write of its own (committed by itself) whose reply was lost may have been done.
    if (write_ && outside && PQstatus(c_.conn_) == CONNECTION_BAD) s = outcomeUnknown(s.store_text);
    PQclear(res_);
    res_ = nullptr;
    return s;
  }

  // SAVEPOINT, the statement and RELEASE in one pipeline; when the statement fails, the
  // transaction is taken back to the savepoint.
  Status runGuarded(const std::string& name, int n, const char* const* values, const int* lengths,
                    const int* formats) {
    PGconn* conn = c_.conn_;
    const std::string savepoint = std::string("SAVEPOINT ") + kWriteSavepoint;
    const std::string release = std::string("RELEASE SAVEPOINT ") + kWriteSavepoint;
    if (PQenterPipelineMode(conn) != 1) return pgStatus(conn, nullptr);
    const bool sent =
        PQsendQueryParams(conn, savepoint.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
        PQsendQueryPrepared(conn, name.c_str(), n, values, lengths, formats, kBinary) == 1 &&
        PQsendQueryParams(conn, release.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
        PQpipelineSync(conn) == 1;
    Status s;
    bool lost = !sent;
    // Each of the three statements gives its result and then a null; the sync ends the pipeline.
    for (int step = 0; step < 3 && !lost; ++step) {
      PGresult* r = PQgetResult(conn);
      if (!r) {
        lost = true;
        break;
      }
      const ExecStatusType t = PQresultStatus(r);
      const bool ok = t == PGRES_COMMAND_OK || t == PGRES_TUPLES_OK;
      if (step == 1) {
        if (ok) {
          res_ = r;
        } else {
          s = pgStatus(conn, r);
          PQclear(r);
        }
      } else {
        if (!ok && t != PGRES_PIPELINE_ABORTED && s.ok()) s = pgStatus(conn, r);
        PQclear(r);
      }
      while (PGresult* extra = PQgetResult(conn)) PQclear(extra);
    }
    if (!lost) {
      PGresult* sync = PQgetResult(conn);
      lost = !sync || PQresultStatus(sync) != PGRES_PIPELINE_SYNC;
      PQclear(sync);
    }
    PQexitPipelineMode(conn);
    if (lost) {
      PQclear(res_);
      res_ = nullptr;
      return s.ok() ? pgStatus(conn, nullptr) : s;
    }
    if (!s.ok()) {
      PQclear(res_);
      res_ = nullptr;
      (void)c_.exec("ROLLBACK TO SAVEPOINT " + std::string(kWriteSavepoint) + "; " + release);
    }
    return s;
  }

  PgConnection& c_;
  std::string sql_;
  bool write_;
  bool ran_ = false;
  int at_ = 0;
  PGresult* res_ = nullptr;
  std::vector<std::string> values_;
  std::vector<bool> null_;
};

// ----- the connection -----

PgConnection::PgConnection(DataSet ds) : ds_(std::move(ds)), pid_(getpid()) {}

PgConnection::~PgConnection() {
  // A forked child must not end its parent's connection (that would tell the server to close
  // it): it leaves the inherited one as it is.
  if (conn_ && getpid() == pid_) PQfinish(conn_);
}

namespace {

// The connections given back by threads that closed their last table. Never destroyed: a thread
// may give its connection back while the process exits; the server ends the sessions of those
// still here when their sockets close.
struct KeptConnections {
  std::mutex mu;
  std::vector<std::unique_ptr<PgConnection>> idle;
};

KeptConnections& kept() {
  static KeptConnections* k = new KeptConnections;
  return *k;
}

}  // namespace

std::unique_ptr<PgConnection> PgConnection::take(const DataSet& ds) {
  KeptConnections& k = kept();
  std::unique_ptr<PgConnection> found;
  {
    std::lock_guard<std::mutex> lock(k.mu);
    for (auto it = k.idle.begin(); it != k.idle.end();) {
      if ((*it)->pid_ != getpid()) {
        // Inherited through fork(): the parent's, never to be used or ended here.
        (void)it->release();
        it = k.idle.erase(it);
      } else if (!found && (*it)->ds_.text == ds.text) {
        found = std::move(*it);
        it = k.idle.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (found && !found->finishUnlisten()) found.reset();  // the server ended it meanwhile
  return found ? std::move(found) : std::make_unique<PgConnection>(ds);
}

bool PgConnection::finishUnlisten() {
  if (!unlisten_sent_) return true;
  unlisten_sent_ = false;
  bool ok = true;
  while (PGresult* r = PQgetResult(conn_)) {
    ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
  }
  // Notices that came before the server stopped sending them are of tables no longer followed.
  while (PGnotify* n = PQnotifies(conn_)) PQfreemem(n);
  return ok && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

void PgConnection::keep(std::unique_ptr<PgConnection> c) {
  if (!c) return;
  if (c->pid_ != getpid()) {
    (void)c.release();  // a forked child leaves its parent's connection alone
    return;
  }
  if (!c->conn_ || c->in_tx_ || PQstatus(c->conn_) != CONNECTION_OK ||
      PQtransactionStatus(c->conn_) != PQTRANS_IDLE)
    return;
  // Kept, it would be sent every change of the tables it followed with nobody to read them. The
  // statement is only sent, so that an ending thread never waits for the server: take() reads
  // the reply.
  if (PQsendQuery(c->conn_, "UNLISTEN *") == 0) return;
  c->unlisten_sent_ = true;
  c->listening_.clear();
  c->notices_.clear();
  // The schema may be dropped before the next thread opens a table.
  c->schema_made_ = false;
  std::unique_ptr<PgConnection> oldest;  // closed outside the lock
  KeptConnections& k = kept();
  std::lock_guard<std::mutex> lock(k.mu);
  if (k.idle.size() >= kKept) {
    oldest = std::move(k.idle.front());
    k.idle.erase(k.idle.begin());
  }
  k.idle.push_back(std::move(c));
}

std::string PgConnection::sequenceName(const std::string& label) { return label + kSequenceSuffix; }

std::string PgConnection::indexName(const std::string& label, size_t key) {
  return label + kIndexSuffix + std::to_string(key);
}

std::string PgConnection::nameFault(const TableDef& def) {
  size_t longest = sequenceName(def.label).size();
  if (!def.keys.empty())
    longest = std::max(longest, indexName(def.label, def.keys.size() - 1).size());
  if (longest <= kServerNameLimit) return {};
  return "the label " + def.label + " is too long for a server table: with its " +
         std::to_string(def.keys.size()) + " keys it may have at most " +
         std::to_string(def.label.size() - (longest - kServerNameLimit)) + " characters";
}

std::string PgConnection::advisoryLock(const std::string& name) const {
  return "SELECT pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext(" + literal(name) +
         "::pg_catalog.text)::pg_catalog.int8)";
}

std::string PgConnection::qualified(const std::string& name) const {
  return quoted(ds_.schema) + "." + quoted(name);
}

Status PgConnection::exec(const std::string& sql, std::vector<std::string>* rows) {
  Result r(PQexec(conn_, sql.c_str()));
  if (!r.ok()) return pgStatus(conn_, r.r);
  if (rows) {
    rows->clear();
    for (int i = 0; i < PQntuples(r.r); ++i) rows->push_back(PQgetvalue(r.r, i, 0));
  }
  return {};
}

Status PgConnection::inUnit(const std::string& body) {
  if (inTransaction()) {
    const std::string sp = kUnitSavepoint;
    Status s = exec("SAVEPOINT " + sp + "; " + body + "; RELEASE SAVEPOINT " + sp);
    if (!s.ok()) (void)exec("ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp);
    return s;
  }
  Status s = exec("BEGIN; " + body + "; COMMIT");
  if (!s.ok() && inTransaction()) (void)exec("ROLLBACK");
  return s;
}

bool PgConnection::endedByServer() {
  // An idle connection is sent nothing but change notices unless the server ends it (restarted,
  // or the session was terminated): then its socket has the server's last words or its end.
  if (PQtransactionStatus(conn_) != PQTRANS_IDLE) return false;
  pollfd p{.fd = PQsocket(conn_), .events = POLLIN, .revents = 0};
  if (p.fd < 0 || poll(&p, 1, 0) <= 0) return false;
  takeNotices();
  return PQstatus(conn_) != CONNECTION_OK;
}

void PgConnection::takeNotices() {
  if (!conn_ || PQconsumeInput(conn_) == 0) return;
  while (PGnotify* n = PQnotifies(conn_)) {
    ++notices_[n->relname];
    PQfreemem(n);
  }
}

std::string PgConnection::channelOf(const std::string& label) const {
  // A name of fixed length, the same on every desk: FNV-1a of the table's qualified name.
  std::uint64_t h = 14695981039346656037ull;
  for (char c : ds_.schema + "." + label) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%s%016llx", kChannelPrefix, static_cast<unsigned long long>(h));
  return name;
}

Status PgConnection::followChanges(const std::string& label) {
  const std::string channel = channelOf(label);
  if (std::find(listening_.begin(), listening_.end(), channel) != listening_.end()) return {};
  std::vector<std::string> found;
  Status s =
      exec("SELECT 1 FROM pg_catalog.pg_trigger WHERE tgrelid = " + literal(qualified(label)) +
               "::pg_catalog.regclass AND tgname = " + literal(kNoticeTrigger),
           &found);
  if (!s.ok()) return s;
  if (found.empty()) {
    // The function runs in the writer's transaction: the notice goes out when it commits.
    const std::string function = qualified(kNoticeFunction);
    (void)inUnit(advisoryLock("tps:" + ds_.schema + "." + label) + "; CREATE OR REPLACE FUNCTION " +
                 function +
                 "() RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog AS "
                 "$f$ BEGIN PERFORM pg_catalog.pg_notify(TG_ARGV[0], ''); RETURN NULL; END $f$; "
                 "CREATE OR REPLACE TRIGGER " +
                 quoted(kNoticeTrigger) + " AFTER INSERT OR UPDATE OR DELETE ON " +
                 qualified(label) + " FOR EACH STATEMENT EXECUTE FUNCTION " + function + "(" +
                 literal(channel) + ")");
  }
  if (!(s = exec("LISTEN " + quoted(channel))).ok()) return s;
  listening_.push_back(channel);
  return {};
}

Status PgConnection::connect() {
  if (conn_) {
    if (PQstatus(conn_) == CONNECTION_OK && (in_tx_ || !endedByServer())) return {};
    if (in_tx_) {
      // The transaction went with the connection: it must fail, never be taken as committed.
      Status s = Status::error(DriverError, "the connection to the data set's server was lost");
      s.store_text = trimmed(PQerrorMessage(conn_));
      return s;
    }
    // The server closed the connection (restarted): one new try.
    PQreset(conn_);
    prepared_.clear();
    busy_set_ = -1;
    if (PQstatus(conn_) == CONNECTION_OK) return setUpSession();
    Status s = Status::error(DriverError, "the data set's server cannot be reached");
    s.store_text = trimmed(PQerrorMessage(conn_));
    return s;
  }
  if (!ds_.fault.empty()) {
    Status s = Status::error(DriverError, ds_.fault);
    s.store_text = ds_.fault;
    return s;
  }
  std::string conninfo = ds_.conninfo;
  if (conninfo.find("connect_timeout") == std::string::npos)
    conninfo += " connect_timeout=" + std::to_string(kDefaultConnectTimeoutSeconds);
  PGconn* c = PQconnectdb(conninfo.c_str());
  if (!c || PQstatus(c) != CONNECTION_OK) {
    Status s = Status::error(DriverError, "the data set's server cannot be reached");
    s.store_text = c ? trimmed(PQerrorMessage(c)) : "out of memory";
    PQfinish(c);
    return s;
  }
  // Notices (an object that already exists...) are not the user's business.
  PQsetNoticeProcessor(
      c, [](void*, const char*) {}, nullptr);
  conn_ = c;
  busy_set_ = -1;
  return setUpSession();
}

Status PgConnection::setUpSession() {
  // The system's own functions and operators come first, so that nothing another role made in
  // the data set's schema (public, say) is ever taken for them; then the data set's tables.
  // Text is read as the SQL standard says, whatever the database or the connection string set.
  const std::string path = std::string(kCatalog) + ", " + quoted(ds_.schema);
  const char* values[] = {path.c_str()};
  Result r(PQexecParams(conn_,
                        "SELECT pg_catalog.set_config('search_path', $1::pg_catalog.text, false),"
                        " pg_catalog.set_config('standard_conforming_strings', 'on', false)",
                        1, nullptr, values, nullptr, nullptr, 0));
  if (r.ok()) {
    // A new connection listens again; what was announced while there was none is not known,
    // so every table followed counts as changed once.
    for (const std::string& channel : listening_) {
      if (Status s = exec("LISTEN " + quoted(channel)); !s.ok()) return s;
      ++notices_[channel];
    }
    return {};
  }
  Status s = pgStatus(conn_, r.r);
  s.text = Status::error(DriverError, "the session on the data set's server cannot be set up").text;
  return s;
}

std::string PgConnection::literal(const std::string& text) const {
  // libpq knows how the server reads text on this connection; without one, nothing is quoted.
  char* escaped = conn_ ? PQescapeLiteral(conn_, text.data(), text.size()) : nullptr;
  if (!escaped) return "NULL";
  std::string out(escaped);
  PQfreemem(escaped);
  return out;
}

Status PgConnection::ensureSchema() {
  if (schema_made_) return {};
  Status s = inUnit(advisoryLock("tps:" + ds_.schema) + "; CREATE SCHEMA IF NOT EXISTS " +
                    quoted(ds_.schema) + "; CREATE TABLE IF NOT EXISTS " + qualified(kTablesTable) +
                    "(label text PRIMARY KEY, format text NOT NULL, prefix text NOT NULL,"
                    " layout text NOT NULL, dates text NOT NULL DEFAULT '')");
  schema_made_ = s.ok();
  return s;
}

void PgConnection::setBusyTimeout(std::chrono::milliseconds t) {
  busy_ms_ = t.count();
  if (!conn_ || busy_set_ == busy_ms_ || PQtransactionStatus(conn_) == PQTRANS_INERROR) return;
  if (exec("SET lock_timeout = " + std::to_string(busy_ms_)).ok()) busy_set_ = busy_ms_;
}

bool PgConnection::inTransaction() const {
  if (!conn_) return false;
  const PGTransactionStatusType t = PQtransactionStatus(conn_);
  return t == PQTRANS_INTRANS || t == PQTRANS_INERROR;
}

Status PgConnection::begin(std::chrono::milliseconds limit) {
  Status s = connect();
  if (!s.ok()) return s;
  setBusyTimeout(limit);
  // The transaction's id, to learn its outcome when the reply to its COMMIT is lost.
  std::vector<std::string> id;
  if (!(s = exec("BEGIN; SELECT pg_catalog.txid_current()", &id)).ok()) {
    if (inTransaction()) (void)exec("ROLLBACK");
    return s;
  }
  tx_id_ = id.empty() ? std::string() : id[0];
  in_tx_ = true;
  return {};
}

Status PgConnection::outcomeOfLostCommit() {
  const Status unknown = outcomeUnknown(trimmed(PQerrorMessage(conn_)));
  PQreset(conn_);
  prepared_.clear();
  busy_set_ = -1;
  if (PQstatus(conn_) != CONNECTION_OK || !setUpSession().ok() || tx_id_.empty()) return unknown;
  // The server may still be ending the old session: its transaction is in progress until then.
  const auto until = std::chrono::steady_clock::now() + kOutcomeWait;
  const char* values[] = {tx_id_.c_str()};
  for (;;) {
    Result r(PQexecParams(conn_, "SELECT pg_catalog.txid_status($1::pg_catalog.int8)", 1, nullptr,
                          values, nullptr, nullptr, 0));
    if (!r.ok() || PQntuples(r.r) != 1 || PQgetisnull(r.r, 0, 0)) return unknown;
    const std::string outcome = PQgetvalue(r.r, 0, 0);
    if (outcome == "committed") return {};
    if (outcome == "aborted") {
      Status s = Status::error(DriverError, "the transaction was rolled back");
      s.store_text =
          "the connection to the data set's server was lost before the commit: the transaction "
          "was rolled back";
      return s;
    }
    if (std::chrono::steady_clock::now() >= until) return unknown;
    std::this_thread::sleep_for(kOutcomePoll);
  }
}

Status PgConnection::commit() {
  if (PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) == PQTRANS_IDLE) {
    in_tx_ = false;
    Status s = Status::error(DriverError, "the transaction was rolled back");
    s.store_text = "the connection to the data set's server was lost";
    return s;
  }
  if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
    (void)rollback();
    Status s = Status::error(DriverError, "the transaction was rolled back");
    s.store_text = "a statement of the transaction failed";
    return s;
  }
  Status s = exec("COMMIT");
  in_tx_ = false;
  // The reply was lost with the connection: the server may have committed all the same.
  if (!s.ok() && PQstatus(conn_) == CONNECTION_BAD) return outcomeOfLostCommit();
  if (!s.ok()) {
    s.text += ": the transaction was rolled back";
    (void)rollback();
  }
  return s;
}

Status PgConnection::changeStamp(const TableRef& t, std::uint64_t& out) {
  if (!conn_) return Status::error(FileNotOpen, t.id);
  takeNotices();
  out = notices_[channelOf(t.id)];
  return {};
}

Status PgConnection::rollback() {
  // Settings made inside the transaction go with it.
  busy_set_ = -1;
  in_tx_ = false;
  if (!inTransaction()) return {};
  return exec("ROLLBACK");
}

Status PgConnection::statement(const std::string& sql, std::string& name) {
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    const std::string fresh = "tps" + std::to_string(++statements_);
    Result r(PQprepare(conn_, fresh.c_str(), serverParameters(sql).c_str(), 0, nullptr));
    if (!r.ok()) return pgStatus(conn_, r.r);
    it = prepared_.emplace(sql, fresh).first;
  }
  name = it->second;
  return {};
}

Status PgConnection::prepared(const std::string& sql, std::string& name) {
  Status s = connect();
  if (!s.ok()) return s;
  const bool outside = PQtransactionStatus(conn_) == PQTRANS_IDLE;
  s = statement(sql, name);
  // Preparing does nothing to the data: outside a transaction, it is done again on a new
  // connection when the connection went meanwhile.
  if (s.ok() || !outside || PQstatus(conn_) != CONNECTION_BAD) return s;
  if (!(s = connect()).ok()) return s;
  return statement(sql, name);
}

Status PgConnection::prepare(const std::string& sql, std::unique_ptr<Query>& out) {
  std::string name;
  Status s = prepared(sql, name);
  if (!s.ok()) return s;  // a fault in the SQL shows here
  out = std::make_unique<PgQuery>(*this, sql, isWrite(sql));
  return {};
}

std::string PgConnection::insertSql(const TableRef& t, size_t n) const {
  // The id comes from the table's sequence: never given twice, whichever station asks.
  std::string sql = "INSERT INTO " + t.sql + "(id, seq, version, data";
  for (size_t i = 0; i < n; ++i) sql += ", k" + std::to_string(i);
  sql += ") SELECT n, n, 1, ?1::pg_catalog.bytea";
  for (size_t i = 0; i < n; ++i) sql += ", ?" + std::to_string(i + 2) + "::pg_catalog.bytea";
  sql += " FROM (SELECT pg_catalog.nextval(" + literal(qualified(sequenceName(t.id))) +
         "::pg_catalog.regclass) AS n) AS fresh RETURNING id";
  return sql;
}

Status PgConnection::dropTableIfEmpty(const std::string& label) {
  Status s = connect();
  if (!s.ok()) return s;
  if (inTransaction()) return Status::error(TransactionActive);
  const std::string t = qualified(label);
  // Under the lock that makes tables, so that no station makes or opens it meanwhile.
  if (!(s = exec("BEGIN; " + advisoryLock("tps:" + ds_.schema + "." + label) + "; LOCK TABLE " + t +
                 " IN ACCESS EXCLUSIVE MODE"))
           .ok()) {
    if (inTransaction()) (void)exec("ROLLBACK");
    return s;
  }
  std::vector<std::string> any;
  s = exec("SELECT pg_catalog.count(*) FROM (SELECT 1 FROM " + t + " LIMIT 1) AS one", &any);
  if (s.ok() && any.size() == 1 && any[0] == "0")
    s = exec("DROP TABLE " + t + "; DROP SEQUENCE IF EXISTS " + qualified(sequenceName(label)) +
             "; DELETE FROM " + qualified(kTablesTable) + " WHERE label = " + literal(label));
  if (!s.ok()) {
    (void)exec("ROLLBACK");
    return s;
  }
  return exec("COMMIT");
}

Status PgConnection::readLayout(const std::string& label, TableDef& out) {
  Status s = connect();
  if (!s.ok()) return s;
  const std::string sql =
      "SELECT format, prefix, layout, dates FROM " + qualified(kTablesTable) + " WHERE label = $1";
  const char* values[] = {label.c_str()};
  Result r(PQexecParams(conn_, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0));
  if (!r.ok()) {
    // A data set whose schema was never made has no tables yet.
    const char* state = PQresultErrorField(r.r, PG_DIAG_SQLSTATE);
    const std::string code = state ? state : "";
    if (code == kUndefinedTable || code == kUndefinedSchema)
      return Status::error(FileNotFound, label);
    return pgStatus(conn_, r.r, label);
  }
  if (PQntuples(r.r) == 0) return Status::error(FileNotFound, label);
  if (std::string(PQgetvalue(r.r, 0, 0)) != kFormatMark)
    return Status::error(InvalidDataFile, label + " is not a table of this store");
  TableDef def;
  if (!TableDef::fromLayoutText(PQgetvalue(r.r, 0, 2), def))
    return Status::error(InvalidDataFile, "the description of " + label + " is damaged");
  def.label = label;
  def.prefix = PQgetvalue(r.r, 0, 1);
  if (!def.validate().empty() || !markDates(PQgetvalue(r.r, 0, 3), def))
    return Status::error(InvalidDataFile, "the description of " + label + " is damaged");
  out = def;
  return {};
}

Status PgConnection::openTable(const TableDef& def, const std::string&, bool create,
                               TableRef& out) {
  if (const std::string fault = nameFault(def); !fault.empty())
    return Status::error(InvalidDeclaration, fault);
  Status s = connect();
  if (!s.ok()) return s;
  TableDef stored;
  s = readLayout(def.label, stored);
  if (s.code == FileNotFound) {
    if (!create) return Status::error(FileNotFound, def.fileName());
    if (!(s = ensureSchema()).ok()) return s;
    // Made under a lock of its own, so that two stations opening it first make it once.
    const std::string t = qualified(def.label);
    std::string body = advisoryLock("tps:" + ds_.schema + "." + def.label) + ";";
    body += "CREATE SEQUENCE IF NOT EXISTS " + qualified(sequenceName(def.label)) + ";";
    body += "CREATE TABLE IF NOT EXISTS " + t +
            "(id bigint PRIMARY KEY, seq bigint NOT NULL, version bigint NOT NULL,"
            " data bytea NOT NULL";
    for (size_t i = 0; i < def.keys.size(); ++i) body += ", " + keyColumn(i) + " bytea";
    body += ");";
    for (size_t i = 0; i < def.keys.size(); ++i)
      body +=
          createIndexSql(keyIndex(def, i), "IF NOT EXISTS " + quoted(indexName(def.label, i)), t) +
          ";";
    body += "INSERT INTO " + qualified(kTablesTable) + "(label, format, prefix, layout, dates)" +
            " VALUES (" + literal(def.label) + ", " + literal(kFormatMark) + ", " +
            literal(def.prefix) + ", " + literal(def.layoutText()) + ", " + literal(dateList(def)) +
            ") ON CONFLICT (label) DO NOTHING";
    if (!(s = inUnit(body)).ok()) return s;
    if (!(s = readLayout(def.label, stored)).ok()) return s;
  } else if (!s.ok()) {
    return s;
  } else if (dateList(stored).empty() && !dateList(def).empty() && !inTransaction()) {
    // A table made before date fields were marked gets its declaration's marks (for tools).
    exec("UPDATE " + qualified(kTablesTable) + " SET dates = " + literal(dateList(def)) +
         " WHERE label = " + literal(def.label) + " AND dates = ''");
  }
  if (stored.layoutText() != def.layoutText())
    return Status::error(InvalidDeclaration,
                         "the layout of " + def.label + " differs from the table's declaration");
  // A table whose key indexes were dropped or changed would take records its keys forbid.
  std::vector<std::string> differences;
  if (!(s = indexDifferences(def.label, def, differences, /*extras=*/false)).ok()) return s;
  if (!differences.empty()) return alteredTable("the table " + def.label, differences);
  if (!(s = followChanges(def.label)).ok()) return s;
  out.id = def.label;
  out.sql = qualified(def.label);
  return {};
}

}  // namespace store
