#include "store/file.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "runtime/codepage.h"
#include "store/file_impl.h"
#include "store/key_encoding.h"
#include "store/session.h"

namespace store {

namespace {

// Statements kept per File. The first group is prepared once per key, the second once per File.
enum KeyQuery {
  QFirst,
  QLast,
  QFromGE,
  QFromGT,
  QBefore,
  QFetch,
  QFetchMany,
  QHighRange,
  QHighFrom,
  QHoldKey,
  kKeyQueries
};
enum FileQuery { QById, QInsert, QUpdate, QDelete, QCount, kFileQueries };

constexpr char kPositionMark = 'P';
constexpr size_t kMaxPosition = 1024;

void putBigEndian64(std::string& out, long long v) {
  for (int i = 7; i >= 0; --i)
    out.push_back(static_cast<char>((static_cast<unsigned long long>(v) >> (8 * i)) & 0xFF));
}

}  // namespace

File::File(const TableDef& def, void* buffer)
    : def_(def), buffer_(static_cast<unsigned char*>(buffer)), impl_(std::make_unique<Impl>()) {}

File::~File() { close(); }

bool File::isOpen() const { return impl_->conn != nullptr; }

std::string File::name() const { return def_.fileName(); }

void File::setPath(std::string path) { impl_->path = std::move(path); }

void File::setBusyTimeout(std::chrono::milliseconds t) { busy_ = t; }

Status File::setDriverOption(std::string_view) { return {}; }

namespace {

// A driver's status without a detail of its own names the table.
Status named(Status s, const std::string& name) {
  if (!s.ok() && s.text == errorText(s.code)) s.text += ": " + name;
  return s;
}

}  // namespace

Status File::open(int) {
  Impl& m = *impl_;
  if (m.conn) return Status::error(FileAlreadyOpen, name());
  std::string fault = def_.validate();
  if (!fault.empty()) return Status::error(InvalidDeclaration, fault);
  std::shared_ptr<Session> session = Session::forThisThread();
  Connection& conn = session->connection();
  conn.setBusyTimeout(busy_);
  TableRef table;
  Status s = conn.openTable(def_, m.path, def_.create, table);
  if (!s.ok()) return named(s, name());
  m.session = std::move(session);
  m.conn = &conn;
  m.table = std::move(table);
  m.columns = "id, version, data";
  for (size_t i = 0; i < def_.keys.size(); ++i) m.columns += ", k" + std::to_string(i);
  m.key_stmts.clear();
  m.key_stmts.resize(kKeyQueries * def_.keys.size());
  m.file_stmts.clear();
  m.file_stmts.resize(kFileQueries);
  m.seq_key = -1;
  m.at = Impl::At::BeforeFirst;
  m.cur.has = false;
  return {};
}

Status File::create() {
  Impl& m = *impl_;
  if (m.conn) return Status::error(FileAlreadyOpen, name());
  std::string fault = def_.validate();
  if (!fault.empty()) return Status::error(InvalidDeclaration, fault);
  std::shared_ptr<Session> session = Session::forThisThread();
  Connection& conn = session->connection();
  conn.setBusyTimeout(busy_);
  TableRef table;
  Status s = conn.openTable(def_, m.path, true, table);
  if (!s.ok()) return named(s, name());
  conn.closeTable(table);
  return {};
}

Status File::close() {
  Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  m.key_stmts.clear();
  m.file_stmts.clear();
  m.conn->closeTable(m.table);
  m.conn = nullptr;
  m.session.reset();
  m.cur.has = false;
  m.seq_key = -1;
  return {};
}

// ----- statements -----

// Reads in key order are seeks on the key's index: a unique key on k, a DUP key on (k, seq),
// where seq (= id) tells equal values apart in the order they were added.
static std::string keyQuerySql(const TableDef& def, const std::string& table, int q, int key) {
  const std::string k = "k" + std::to_string(key);
  const std::string cols = "id, version, data, " + k;
  const bool dup = def.keys[key].dup;
  const std::string asc = dup ? " ORDER BY " + k + ", seq" : " ORDER BY " + k;
  const std::string desc = dup ? " ORDER BY " + k + " DESC, seq DESC" : " ORDER BY " + k + " DESC";
  const std::string base = "SELECT " + cols + " FROM " + table + " WHERE " + k + " IS NOT NULL";
  switch (q) {
    case QFirst: return base + asc + " LIMIT ?1";
    case QLast: return base + desc + " LIMIT ?1";
    case QFromGE:
      return base + (dup ? " AND (" + k + ", seq) >= (?1, ?2)" : " AND " + k + " >= ?1") + asc +
             (dup ? " LIMIT ?3" : " LIMIT ?2");
    case QFromGT:
      return base + (dup ? " AND (" + k + ", seq) > (?1, ?2)" : " AND " + k + " > ?1") + asc +
             (dup ? " LIMIT ?3" : " LIMIT ?2");
    case QBefore:
      return base + (dup ? " AND (" + k + ", seq) < (?1, ?2)" : " AND " + k + " < ?1") + desc +
             (dup ? " LIMIT ?3" : " LIMIT ?2");
    case QFetch:
      return base + " AND " + k + " = ?1" + (dup ? " ORDER BY " + k + ", seq" : std::string()) +
             " LIMIT 1";
    case QFetchMany: {
      // File::kFetchChunk values ?1, ?2, ...; a value bound NULL matches no record. A unique key
      // has at most one record per value. A DUP key reads each value's first record added by a
      // seek of its own, so a value shared by many records costs no more than any other.
      std::string sql;
      for (int i = 1; i <= File::kFetchChunk; ++i) {
        const std::string p = "?" + std::to_string(i);
        if (!dup) {
          sql += (i == 1 ? base + " AND " + k + " IN (" : std::string(", ")) + p;
          continue;
        }
        if (i > 1) sql += " UNION ALL ";
        sql += "SELECT * FROM (" + base + " AND " + k + " = " + p + " ORDER BY " + k +
               ", seq LIMIT 1) AS v" + std::to_string(i);
      }
      return dup ? sql : sql + ")";
    }
    case QHighRange: return base + " AND " + k + " >= ?1 AND " + k + " < ?2" + desc + " LIMIT 1";
    case QHighFrom: return base + " AND " + k + " >= ?1" + desc + " LIMIT 1";
    // A rewrite that changes nothing takes the records' write locks (row locks on a server)
    // for the rest of the transaction, and waits for a station that holds them.
    case QHoldKey: return "UPDATE " + table + " SET version = version WHERE " + k + " = ?1";
  }
  return {};
}

static std::string fileQuerySql(const TableDef& def, const Connection& conn, const TableRef& t,
                                const std::string& cols, int q) {
  const size_t n = def.keys.size();
  switch (q) {
    case QById: return "SELECT " + cols + " FROM " + t.sql + " WHERE id = ?1";
    case QInsert: return conn.insertSql(t, n);
    case QUpdate: {
      std::string sql = "UPDATE " + t.sql + " SET version = version + 1, data = ?1";
      for (size_t i = 0; i < n; ++i)
        sql += ", k" + std::to_string(i) + " = ?" + std::to_string(i + 2);
      return sql + " WHERE id = ?" + std::to_string(n + 2) + " AND version = ?" +
             std::to_string(n + 3);
    }
    case QDelete: return "DELETE FROM " + t.sql + " WHERE id = ?1 AND version = ?2";
    case QCount: return "SELECT count(*) FROM " + t.sql;
  }
  return {};
}

namespace {

// The statement `q` of `key`, prepared on first use and reset when the operation ends, so that
// no read keeps a table locked.
class QueryUse {
 public:
  explicit QueryUse(Query* q) : q_(q) {}
  ~QueryUse() {
    if (q_) q_->reset();
  }
  QueryUse(const QueryUse&) = delete;
  QueryUse& operator=(const QueryUse&) = delete;
  Query* operator->() const { return q_; }
  Query& operator*() const { return *q_; }

 private:
  Query* q_;
};

Status getKeyStmt(const TableDef& def, File::Impl& m, int q, int key, Query*& out) {
  std::unique_ptr<Query>& slot = m.key_stmts[static_cast<size_t>(q) * def.keys.size() + key];
  if (!slot) {
    Status s = m.conn->prepare(keyQuerySql(def, m.table.sql, q, key), slot);
    if (!s.ok()) return s;
  }
  out = slot.get();
  return {};
}

Status getFileStmt(const TableDef& def, File::Impl& m, int q, Query*& out) {
  std::unique_ptr<Query>& slot = m.file_stmts[q];
  if (!slot) {
    Status s = m.conn->prepare(fileQuerySql(def, *m.conn, m.table, m.columns, q), slot);
    if (!s.ok()) return s;
  }
  out = slot.get();
  return {};
}

// Copies the record bytes of a row (as stored) into `dest`, converting OEM text.
Status rowToRecord(const TableDef& def, const Query& st, unsigned char* dest) {
  const std::string_view data = st.blob(2);
  if (static_cast<int>(data.size()) != def.record_size || st.isNull(2))
    return Status::error(InvalidDataFile, "a record of " + def.fileName() + " has the wrong size");
  std::memcpy(dest, data.data(), data.size());
  if (def.oem) {
    for (const FieldDef& f : def.fields) {
      if (f.type != FieldType::String) continue;
      std::string t = rt::cp850ToCp1252(
          std::string_view(reinterpret_cast<const char*>(dest + f.offset), f.size));
      std::memcpy(dest + f.offset, t.data(), f.size);
    }
  }
  return {};
}

std::string encodePosition(const File::Impl::Current& c) {
  std::string p;
  p.push_back(kPositionMark);
  putBigEndian64(p, c.id);
  const size_t n = c.keys.size();
  for (size_t i = 0; i < n; ++i) {
    if (!c.known[i]) {
      p.push_back(2);  // not read with the record: found again by the record's id
    } else if (!c.in_key[i]) {
      p.push_back(0);
    } else if (p.size() + 3 + c.keys[i].size() + (n - i - 1) > kMaxPosition) {
      p.push_back(2);  // too long to keep
    } else {
      p.push_back(1);
      p.push_back(static_cast<char>(c.keys[i].size() >> 8));
      p.push_back(static_cast<char>(c.keys[i].size() & 0xFF));
      p += c.keys[i];
    }
  }
  return p;
}

// Decodes a position: the record's id and, for `key`, its encoded value (state 0 = the record is
// not in that key, 1 = value given, 2 = not kept). False when the text is not a position of a
// table with `nkeys` keys.
bool decodePosition(const std::string& p, size_t nkeys, int key, long long& id, int& state,
                    std::string& value) {
  if (p.size() < 9 || p[0] != kPositionMark) return false;
  unsigned long long v = 0;
  for (int i = 1; i <= 8; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  id = static_cast<long long>(v);
  size_t at = 9;
  for (size_t i = 0; i < nkeys; ++i) {
    if (at >= p.size()) return false;
    const int flag = static_cast<unsigned char>(p[at++]);
    std::string k;
    if (flag == 1) {
      if (at + 2 > p.size()) return false;
      const size_t len =
          (static_cast<unsigned char>(p[at]) << 8) | static_cast<unsigned char>(p[at + 1]);
      at += 2;
      if (at + len > p.size()) return false;
      k = p.substr(at, len);
      at += len;
    } else if (flag != 0 && flag != 2) {
      return false;
    }
    if (static_cast<int>(i) == key) {
      state = flag;
      value = std::move(k);
    }
  }
  return at == p.size();
}

void bindKey(Query& st, int index, const std::string& k, bool in_key) {
  if (in_key)
    st.bindBlob(index, k);
  else
    st.bindNull(index);
}

// Runs `st` for its one result row: RecordNotFound when it gives none.
Status stepOne(Query& st, const std::string& name) {
  bool row = false;
  Status s = st.step(row);
  if (!s.ok()) return named(s, name);
  if (!row) return Status::error(RecordNotFound, name);
  return {};
}

}  // namespace

// Takes the row under `st` as the current record: its bytes into the buffer, its identity and
// keys. The row holds every key's column (only_key < 0) or only that of `only_key`.
static Status takeRow(const TableDef& def, File::Impl& m, const Query& st, unsigned char* buffer,
                      int only_key) {
  Status s = rowToRecord(def, st, buffer);
  if (!s.ok()) return s;
  File::Impl::Current& c = m.cur;
  c.has = true;
  c.id = st.int64(0);
  c.version = st.int64(1);
  const size_t n = def.keys.size();
  c.keys.resize(n);
  c.in_key.resize(n);
  c.known.assign(n, only_key < 0);
  for (size_t i = 0; i < n; ++i) {
    if (only_key >= 0 && static_cast<int>(i) != only_key) continue;
    const int col = only_key >= 0 ? 3 : static_cast<int>(3 + i);
    c.known[i] = true;
    c.in_key[i] = !st.isNull(col);
    if (c.in_key[i])
      c.keys[i] = std::string(st.blob(col));
    else
      c.keys[i].clear();
  }
  return {};
}

// ----- reading in key order -----

Status File::set(int key) {
  if (!impl_->conn) return Status::error(FileNotOpen, name());
  if (key < 0 || key >= static_cast<int>(def_.keys.size()))
    return Status::error(InvalidKey, name());
  impl_->seq_key = key;
  impl_->at = Impl::At::BeforeFirst;
  return {};
}

Status File::setAfter(int key) {
  Status s = set(key);
  if (s.ok()) impl_->at = Impl::At::AfterLast;
  return s;
}

Status File::set(int key, const void* record) {
  Status s = set(key);
  if (!s.ok()) return s;
  KeyDef k = def_.keys[key];
  k.opt = false;  // a blank value positions before the first record like any other value
  encodeKey(def_, k, static_cast<const unsigned char*>(record), impl_->at_k);
  impl_->at_id = 0;
  impl_->at = Impl::At::Gap;
  return {};
}

Status File::readPage(int n, bool forward, std::vector<PageRow>& rows) {
  rows.clear();
  Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  if (m.seq_key < 0) return Status::error(RecordNotAvailable, "no key order was set");
  if (n <= 0) return {};
  using At = Impl::At;
  int q;
  if (forward) {
    if (m.at == At::AfterLast) return {};
    q = m.at == At::BeforeFirst ? QFirst : m.at == At::Gap ? QFromGE : QFromGT;
  } else {
    if (m.at == At::BeforeFirst) return {};
    q = m.at == At::AfterLast ? QLast : QBefore;
  }
  m.conn->setBusyTimeout(busy_);
  Query* raw = nullptr;
  Status s = getKeyStmt(def_, m, q, m.seq_key, raw);
  if (!s.ok()) return named(s, name());
  QueryUse st(raw);
  int limit_at = 1;
  if (q != QFirst && q != QLast) {
    st->bindBlob(1, m.at_k);
    limit_at = 2;
    if (def_.keys[m.seq_key].dup) st->bindInt64(limit_at++, m.at_id);
  }
  st->bindInt64(limit_at, n);
  bool row = false;
  while ((s = st->step(row)).ok() && row) {
    if (!(s = takeRow(def_, m, *st, buffer_, m.seq_key)).ok()) return s;
    PageRow page_row;
    page_row.record.assign(reinterpret_cast<const char*>(buffer_), def_.record_size);
    page_row.position = encodePosition(m.cur);
    page_row.version = m.cur.version;
    rows.push_back(std::move(page_row));
    m.at = At::Record;
    m.at_k = m.cur.keys[m.seq_key];
    m.at_id = m.cur.id;
  }
  return named(s, name());
}

namespace {

Status readOne(File& f, bool forward, std::vector<PageRow>& scratch) {
  Status s = f.readPage(1, forward, scratch);
  if (s.ok() && scratch.empty()) return Status::error(RecordNotAvailable, f.name());
  return s;
}

}  // namespace

Status File::next() {
  std::vector<PageRow> rows;
  return readOne(*this, true, rows);
}

Status File::previous() {
  std::vector<PageRow> rows;
  return readOne(*this, false, rows);
}

// ----- direct access -----

Status File::fetch(int key) {
  Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  if (key < 0 || key >= static_cast<int>(def_.keys.size()))
    return Status::error(InvalidKey, name());
  std::string k;
  if (!encodeKey(def_, def_.keys[key], buffer_, k)) return Status::error(RecordNotFound, name());
  m.conn->setBusyTimeout(busy_);
  Query* raw = nullptr;
  Status s = getKeyStmt(def_, m, QFetch, key, raw);
  if (!s.ok()) return named(s, name());
  QueryUse st(raw);
  st->bindBlob(1, k);
  if (!(s = stepOne(*st, name())).ok()) return s;
  return takeRow(def_, m, *st, buffer_, key);
}

Status File::fetchMany(int key, const std::vector<std::string>& records,
                       std::vector<std::string>& found) {
  found.clear();
  Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  if (key < 0 || key >= static_cast<int>(def_.keys.size()))
    return Status::error(InvalidKey, name());
  const auto size = static_cast<size_t>(def_.record_size);
  // Each distinct key value once, with the indexes of the records that have it.
  std::vector<std::string> values;
  std::unordered_map<std::string, std::vector<size_t>> wanted;
  std::string k;
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].size() != size)
      return Status::error(InvalidKey, "a record of the wrong size for " + name());
    if (!encodeKey(def_, def_.keys[key], reinterpret_cast<const unsigned char*>(records[i].data()),
                   k))
      continue;  // a blank value of an OPT key: no record has it
    auto [it, fresh] = wanted.try_emplace(k);
    if (fresh) values.push_back(k);
    it->second.push_back(i);
  }
  std::vector<std::string> out(records.size());
  if (!values.empty()) m.conn->setBusyTimeout(busy_);
  std::string record(size, '\0');
  for (size_t from = 0; from < values.size(); from += kFetchChunk) {
    Query* raw = nullptr;
    Status s = getKeyStmt(def_, m, QFetchMany, key, raw);
    if (!s.ok()) return named(s, name());
    QueryUse st(raw);
    for (int p = 0; p < kFetchChunk; ++p) {
      const size_t v = from + static_cast<size_t>(p);
      if (v < values.size())
        st->bindBlob(p + 1, values[v]);
      else
        st->bindNull(p + 1);
    }
    bool row = false;
    while ((s = st->step(row)).ok() && row) {
      auto it = wanted.find(std::string(st->blob(3)));
      if (it == wanted.end()) continue;
      if (!(s = rowToRecord(def_, *st, reinterpret_cast<unsigned char*>(record.data()))).ok())
        return s;
      for (size_t i : it->second) out[i] = record;
    }
    if (!s.ok()) return named(s, name());
  }
  found = std::move(out);
  return {};
}

std::string File::position() const {
  const Impl& m = *impl_;
  if (!m.cur.has) return {};
  return encodePosition(m.cur);
}

Status File::changeStamp(std::uint64_t& stamp) const {
  const Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  return named(m.conn->changeStamp(m.table, stamp), name());
}

long long File::version() const {
  const Impl& m = *impl_;
  return m.cur.has ? m.cur.version : 0;
}

bool File::sameRecord(const std::string& a, const std::string& b) {
  // The record's id leads every position; the key values after it may differ.
  constexpr std::size_t kIdEnd = 1 + 8;  // the mark, then the id in 8 bytes
  if (a.size() < kIdEnd || b.size() < kIdEnd || a[0] != kPositionMark || b[0] != kPositionMark)
    return false;
  return a.compare(0, kIdEnd, b, 0, kIdEnd) == 0;
}

Status File::reget(const std::string& position) {
  Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  long long id = 0;
  int state = 0;
  std::string value;
  if (!decodePosition(position, def_.keys.size(), -1, id, state, value))
    return Status::error(InvalidKey, "not a position of " + name());
  m.conn->setBusyTimeout(busy_);
  Query* raw = nullptr;
  Status s = getFileStmt(def_, m, QById, raw);
  if (!s.ok()) return named(s, name());
  QueryUse st(raw);
  st->bindInt64(1, id);
  if (!(s = stepOne(*st, name())).ok()) return s;
  return takeRow(def_, m, *st, buffer_, -1);
}

Status File::holdByKey(int key, const void* record, bool& found) {
  Impl& m = *impl_;
  found = false;
  if (!m.conn) return Status::error(FileNotOpen, name());
  if (key < 0 || key >= static_cast<int>(def_.keys.size()))
    return Status::error(InvalidKey, name());
  std::string k;
  if (!encodeKey(def_, def_.keys[key], static_cast<const unsigned char*>(record), k)) return {};
  m.conn->setBusyTimeout(busy_);
  Query* raw = nullptr;
  Status s = getKeyStmt(def_, m, QHoldKey, key, raw);
  if (!s.ok()) return named(s, name());
  QueryUse st(raw);
  st->bindBlob(1, k);
  bool row = false;
  if (!(s = st->step(row)).ok()) return named(s, name());
  found = st->changes() > 0;
  return {};
}

Status File::resetTo(int key, const std::string& position) {
  Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  if (key < 0 || key >= static_cast<int>(def_.keys.size()))
    return Status::error(InvalidKey, name());
  long long id = 0;
  int state = 0;
  std::string value;
  if (!decodePosition(position, def_.keys.size(), key, id, state, value))
    return Status::error(InvalidKey, "not a position of " + name());
  if (state == 2) {  // the key value was not kept in the position: read it from the record
    m.conn->setBusyTimeout(busy_);
    Query* raw = nullptr;
    Status s = getFileStmt(def_, m, QById, raw);
    if (!s.ok()) return named(s, name());
    QueryUse st(raw);
    st->bindInt64(1, id);
    if (!(s = stepOne(*st, name())).ok()) return s;
    const int col = 3 + key;
    if (st->isNull(col)) return Status::error(RecordNotFound, name());
    value = std::string(st->blob(col));
  } else if (state == 0) {
    return Status::error(RecordNotFound,
                         "the record is not in the order of " + def_.keys[key].name);
  }
  m.seq_key = key;
  m.at = Impl::At::Gap;
  m.at_k = std::move(value);
  m.at_id = id;
  return {};
}

Status File::highest(int key, int leading, void* out) const {
  Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  if (key < 0 || key >= static_cast<int>(def_.keys.size()))
    return Status::error(InvalidKey, name());
  const KeyDef& kd = def_.keys[key];
  if (leading < 0 || leading > static_cast<int>(kd.fields.size()))
    return Status::error(InvalidKey, name());
  m.conn->setBusyTimeout(busy_);
  std::string low, high;
  int q = QLast;
  if (leading > 0) {
    KeyDef k = kd;
    k.opt = false;
    encodeKey(def_, k, buffer_, low, leading);
    high = low;
    int i = static_cast<int>(high.size()) - 1;
    while (i >= 0 && static_cast<unsigned char>(high[i]) == 0xFF) high[i--] = 0;
    if (i >= 0) {
      high[i] = static_cast<char>(static_cast<unsigned char>(high[i]) + 1);
      high.resize(i + 1);
      q = QHighRange;
    } else {
      q = QHighFrom;
    }
  }
  Query* raw = nullptr;
  Status s = getKeyStmt(def_, m, q, key, raw);
  if (!s.ok()) return named(s, name());
  QueryUse st(raw);
  if (q == QLast) {
    st->bindInt64(1, 1);
  } else {
    st->bindBlob(1, low);
    if (q == QHighRange) st->bindBlob(2, high);
  }
  if (!(s = stepOne(*st, name())).ok()) return s;
  return rowToRecord(def_, *st, static_cast<unsigned char*>(out));
}

long long File::records() const {
  Impl& m = *impl_;
  if (!m.conn) return -1;
  m.conn->setBusyTimeout(busy_);
  Query* raw = nullptr;
  if (!getFileStmt(def_, m, QCount, raw).ok()) return -1;
  QueryUse st(raw);
  bool row = false;
  if (!st->step(row).ok() || !row) return -1;
  return st->int64(0);
}

// ----- writing -----

namespace {

// The first character of an OEM table's String field that code page 850 cannot hold, as a
// refusal naming it and the field; success when every character has its OEM form.
Status checkOemText(const TableDef& def, const FieldDef& f, std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) continue;  // the same in both pages
    bool lossy = false;
    (void)rt::cp1252ToCp850(std::string_view(&c, 1), &lossy);
    if (!lossy) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(rt::cp1252ToCodePoint(byte)));
    const std::string field = def.prefix.empty() ? f.name : def.prefix + ":" + f.name;
    return Status::textNotStorable("the character \"" + std::string(1, c) + "\" (" + code +
                                   ") in " + field +
                                   " has no form in the table's OEM character set");
  }
  return {};
}

// The bytes to store for the buffer and its key values. OEM text is converted to code page 850;
// keys are computed from the text as it will read back, so they always agree with the record.
// Text that code page 850 cannot hold is refused rather than stored changed (it would read back
// as '?', and two different texts could then collide as one key).
Status prepareWrite(const TableDef& def, const unsigned char* buffer, File::Impl& m) {
  m.stored.assign(reinterpret_cast<const char*>(buffer), def.record_size);
  const unsigned char* keysource = buffer;
  std::string readback;
  if (def.oem) {
    readback = m.stored;
    for (const FieldDef& f : def.fields) {
      if (f.type != FieldType::String) continue;
      const std::string_view text(m.stored.data() + f.offset, f.size);
      if (Status s = checkOemText(def, f, text); !s.ok()) return s;
      std::string oem = rt::cp1252ToCp850(text);
      std::memcpy(m.stored.data() + f.offset, oem.data(), f.size);
      std::string back = rt::cp850ToCp1252(oem);
      std::memcpy(readback.data() + f.offset, back.data(), f.size);
    }
    keysource = reinterpret_cast<const unsigned char*>(readback.data());
  }
  const size_t n = def.keys.size();
  m.new_keys.resize(n);
  m.new_in_key.resize(n);
  for (size_t i = 0; i < n; ++i)
    m.new_in_key[i] = encodeKey(def, def.keys[i], keysource, m.new_keys[i]);
  return {};
}

// A failed write: a unique key's refusal names the key.
Status writeFailure(const TableDef& def, Status s, const std::string& name) {
  if (s.code == DuplicateKey && s.key >= 0 && s.key < static_cast<int>(def.keys.size())) {
    Status d = Status::error(DuplicateKey, def.keys[s.key].name);
    d.key = s.key;
    d.store_code = s.store_code;
    d.store_text = s.store_text;
    return d;
  }
  return named(s, name);
}

}  // namespace

Status File::add() {
  Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  m.conn->setBusyTimeout(busy_);
  Query* raw = nullptr;
  Status s = getFileStmt(def_, m, QInsert, raw);
  if (!s.ok()) return named(s, name());
  if (s = prepareWrite(def_, buffer_, m); !s.ok()) return s;
  QueryUse st(raw);
  st->bindBlob(1, m.stored);
  for (size_t i = 0; i < def_.keys.size(); ++i)
    bindKey(*st, static_cast<int>(i + 2), m.new_keys[i], m.new_in_key[i]);
  bool row = false;
  if (!(s = st->step(row)).ok()) return writeFailure(def_, s, name());
  if (!row) return Status::error(DriverError, "the new record's id was not returned");
  const long long id = st->int64(0);
  // The statement ends (and, outside a transaction, commits) only once it has run to its end: a
  // commit refused there is the add's failure, never taken for success.
  bool more = false;
  if (!(s = st->step(more)).ok()) return writeFailure(def_, s, name());
  m.cur.has = true;
  m.cur.id = id;
  m.cur.version = 1;
  m.cur.keys = m.new_keys;
  m.cur.in_key = m.new_in_key;
  m.cur.known.assign(def_.keys.size(), true);
  return {};
}

Status File::put() {
  Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  if (!m.cur.has) return Status::error(RecordNotAvailable, name());
  m.conn->setBusyTimeout(busy_);
  Query* raw = nullptr;
  Status s = getFileStmt(def_, m, QUpdate, raw);
  if (!s.ok()) return named(s, name());
  if (s = prepareWrite(def_, buffer_, m); !s.ok()) return s;
  QueryUse st(raw);
  const int n = static_cast<int>(def_.keys.size());
  st->bindBlob(1, m.stored);
  for (int i = 0; i < n; ++i) bindKey(*st, i + 2, m.new_keys[i], m.new_in_key[i]);
  st->bindInt64(n + 2, m.cur.id);
  st->bindInt64(n + 3, m.cur.version);
  bool row = false;
  if (!(s = st->step(row)).ok()) return writeFailure(def_, s, name());
  if (st->changes() == 0) return Status::error(RecordChanged, name());
  ++m.cur.version;
  m.cur.keys = m.new_keys;
  m.cur.in_key = m.new_in_key;
  m.cur.known.assign(def_.keys.size(), true);
  // Reading on from a record that moved goes on from its new place in the order.
  if (m.at == Impl::At::Record && m.at_id == m.cur.id && m.seq_key >= 0 && m.cur.in_key[m.seq_key])
    m.at_k = m.cur.keys[m.seq_key];
  return {};
}

Status File::erase() {
  Impl& m = *impl_;
  if (!m.conn) return Status::error(FileNotOpen, name());
  if (!m.cur.has) return Status::error(RecordNotAvailable, name());
  m.conn->setBusyTimeout(busy_);
  Query* raw = nullptr;
  Status s = getFileStmt(def_, m, QDelete, raw);
  if (!s.ok()) return named(s, name());
  QueryUse st(raw);
  st->bindInt64(1, m.cur.id);
  st->bindInt64(2, m.cur.version);
  bool row = false;
  if (!(s = st->step(row)).ok()) return named(s, name());
  if (st->changes() == 0) return Status::error(RecordChanged, name());
  m.cur.has = false;
  return {};
}

}  // namespace store
