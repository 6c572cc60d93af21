/*
 * Lists the rows of a primary table, optionally joined to further tables, in the order of one
 * primary key and within a range on that key's leading components. A caller sets the tables,
 * links, order and range first; the read methods then seek the primary File and hand over pages.
 * collect drives every page read: it takes primary records from the File, stops at the range's
 * end, and fills joined records through lookupJoins (batched fetch) or lookupJoin (one seek per
 * row). Each candidate row is then copied into the shared table buffers so Filter can judge it;
 * completeRow does the same for a single record.
 */
#include "framework/view_manager.h"

#include <algorithm>
#include <cstring>

#include "framework/record_field.h"

namespace fw {

using store::PageRow;
using store::Status;

void ViewManager::Init(store::File& primary, void* buffer) {
  tables_.clear();
  range_.clear();
  // -1 means no order: every read returns InvalidKey until SetOrder succeeds.
  order_ = -1;
  Table t;
  t.file = &primary;
  t.buffer = static_cast<unsigned char*>(buffer);
  tables_.push_back(std::move(t));
}

int ViewManager::AddJoin(int parent, store::File& file, void* buffer, int key, bool inner) {
  // A parent must already be in the view, so every table's parent has a lower index and is filled
  // before it.
  if (parent < 0 || parent >= Tables()) return -1;
  if (key < 0 || key >= static_cast<int>(file.def().keys.size())) return -1;
  Table t;
  t.file = &file;
  t.buffer = static_cast<unsigned char*>(buffer);
  t.parent = parent;
  t.key = key;
  t.inner = inner;
  tables_.push_back(std::move(t));
  return Tables() - 1;
}

bool ViewManager::AddJoinLink(int parent_field, int child_field) {
  // Links always go to the join added last; with only the primary there is nothing to link.
  if (Tables() < 2) return false;
  Table& t = tables_.back();
  const store::TableDef& pd = DefOf(t.parent);
  if (parent_field < 0 || parent_field >= static_cast<int>(pd.fields.size())) return false;
  if (child_field < 0 || child_field >= static_cast<int>(t.file->def().fields.size())) return false;
  t.links.push_back({parent_field, child_field});
  return true;
}

void ViewManager::AddProjection(int table, int field) {
  // An invalid table is ignored, and the field index is not checked.
  if (table >= 0 && table < Tables()) tables_[table].projection.push_back(field);
}

bool ViewManager::SetOrder(int key) {
  if (tables_.empty() || key < 0 || key >= static_cast<int>(DefOf(0).keys.size())) return false;
  order_ = key;
  // Range components belong to one key's fields, so a new order drops them.
  range_.clear();
  return true;
}

void ViewManager::ClearRange() { range_.clear(); }

bool ViewManager::AddRangeValue(int field, const void* value) {
  if (order_ < 0) return false;
  const store::KeyDef& k = DefOf(0).keys[order_];
  // range_.size() is the index of the next key component; for key fields {3, 5, 1}, the first call
  // must name field 3 and the second field 5.
  if (range_.size() >= k.fields.size() || k.fields[range_.size()] != field) return false;
  RangeValue r;
  r.field = field;
  // Copies the primary field's declared size from value, so value must hold at least that many
  // bytes.
  r.fixed.assign(static_cast<const char*>(value), DefOf(0).fields[field].size);
  range_.push_back(std::move(r));
  return true;
}

bool ViewManager::AddRangeByRelation(int field, const void* parent_field) {
  if (order_ < 0 || parent_field == nullptr) return false;
  const store::KeyDef& k = DefOf(0).keys[order_];
  if (range_.size() >= k.fields.size() || k.fields[range_.size()] != field) return false;
  RangeValue r;
  r.field = field;
  // Only the pointer is kept; the bytes are read each time rangeBytes runs, so the pointed-to
  // buffer must outlive the range.
  r.source = static_cast<const unsigned char*>(parent_field);
  range_.push_back(std::move(r));
  return true;
}

std::string ViewManager::rangeBytes(const RangeValue& r) const {
  if (!r.source) return r.fixed;
  // Reads the parent's bytes as they are now, using the primary field's size.
  return std::string(reinterpret_cast<const char*>(r.source), DefOf(0).fields[r.field].size);
}

void ViewManager::putRange(unsigned char* record) const {
  const store::TableDef& d = DefOf(0);
  for (const RangeValue& r : range_) {
    const std::string v = rangeBytes(r);
    // Overwrites only the range fields; every other byte of record keeps what it held.
    std::memcpy(record + d.fields[r.field].offset, v.data(), v.size());
  }
}

bool ViewManager::InRange(const unsigned char* record) const {
  // No range: every record is in it.
  if (range_.empty()) return true;
  const store::TableDef& d = DefOf(0);
  const bool nocase = d.keys[order_].nocase;
  std::string limit(static_cast<size_t>(d.record_size), '\0');
  auto* lim = reinterpret_cast<unsigned char*>(limit.data());
  // A zeroed record with only the range fields filled; only those fields are compared below, so
  // the zero bytes elsewhere never matter.
  putRange(lim);
  for (const RangeValue& r : range_)
    if (compareField(d.fields[r.field], record, lim, nocase) != 0) return false;
  return true;
}

bool ViewManager::sameOrderKey(const unsigned char* a, const unsigned char* b) const {
  const store::TableDef& d = DefOf(0);
  const store::KeyDef& k = d.keys[order_];
  // Compares every component of the order key, with the key's case rule; used to skip a unique-key
  // anchor and to find the last of equal keys in ReadLast.
  for (int f : k.fields)
    if (compareField(d.fields[f], a, b, k.nocase) != 0) return false;
  return true;
}

void ViewManager::linkRecord(int t, const unsigned char* parent, unsigned char* dest) const {
  const Table& j = tables_[t];
  const store::TableDef& cd = j.file->def();
  const store::TableDef& pd = DefOf(j.parent);
  // dest starts cleared, so key components without a link hold cleared values.
  clearRecord(cd, dest);
  for (const Link& l : j.links) {
    const store::FieldDef& pf = pd.fields[l.parent_field];
    const store::FieldDef& cf = cd.fields[l.child_field];
    // Fields with the same type, size and places are copied byte for byte; otherwise the value is
    // converted, numerically when the child field is numeric, else as text.
    if (pf.type == cf.type && pf.size == cf.size && pf.places == cf.places)
      std::memcpy(dest + cf.offset, parent + pf.offset, static_cast<size_t>(cf.size));
    else if (fieldIsNumeric(cf))
      setFieldNumber(cf, dest, fieldNumber(pf, parent));
    else
      setFieldText(cf, dest, fieldText(pf, parent));
  }
}

bool ViewManager::linksGiveWholeKey(int t) const {
  const Table& j = tables_[t];
  // Counts links only: at least as many links as the key has components counts as the whole key.
  return j.links.size() >= j.file->def().keys[j.key].fields.size();
}

Status ViewManager::lookupJoin(int t) {
  Table& j = tables_[t];
  const store::TableDef& cd = j.file->def();
  // Builds the key record in t's own buffer from the parent's buffer, so the parent's record must
  // already be loaded there.
  linkRecord(t, tables_[j.parent].buffer, j.buffer);
  const store::KeyDef& k = cd.keys[j.key];
  if (linksGiveWholeKey(t)) return j.file->fetch(j.key);
  // The links give only leading components: the first record in the key's order that matches.
  std::string want(reinterpret_cast<const char*>(j.buffer), static_cast<size_t>(cd.record_size));
  Status s = j.file->set(j.key, j.buffer);
  if (!s.ok()) return s;
  std::vector<PageRow> one;
  // Reads the first record at or after the seek in key order; want keeps the key record, because
  // this read replaces the buffer's contents.
  s = j.file->readPage(1, true, one);
  if (!s.ok()) return s;
  if (one.empty()) return Status::error(store::RecordNotFound);
  const auto* w = reinterpret_cast<const unsigned char*>(want.data());
  // Only the linked components must match; a first record with other leading values means no
  // record for this parent.
  for (const Link& l : j.links)
    if (compareField(cd.fields[l.child_field], j.buffer, w, k.nocase) != 0)
      return Status::error(store::RecordNotFound);
  return {};
}

bool ViewManager::completeRow(ViewRow& row, const PageRow& pr) {
  row.position = pr.position;
  row.version = pr.version;
  row.records.assign(tables_.size(), std::string());
  row.records[0] = pr.record;
  // The primary buffer must hold the row before the joins, because each lookup takes its link
  // values from the parent's buffer.
  std::memcpy(tables_[0].buffer, pr.record.data(), pr.record.size());
  // With read_joins_ off, the joined records stay empty strings and the joined buffers are not
  // touched.
  for (int t = 1; t < Tables() && read_joins_; ++t) {
    Status s = lookupJoin(t);
    if (!s.ok()) {
      // An inner join's missing record drops the row; a failed read counts the same as a missing
      // record.
      if (tables_[t].inner) return false;
      clearRecord(tables_[t].file->def(), tables_[t].buffer);
    }
    row.records[t].assign(reinterpret_cast<const char*>(tables_[t].buffer),
                          static_cast<size_t>(tables_[t].file->def().record_size));
  }
  // The filter runs last, with every buffer holding this row.
  return !Filter || Filter();
}

void ViewManager::lookupJoins(std::vector<ViewRow>& rows, std::vector<int>& dropped) {
  dropped.assign(rows.size(), 0);
  std::vector<size_t> live;  // the rows that no inner join has left out yet
  std::vector<std::string> keys, found;
  for (int t = 1; t < Tables(); ++t) {
    const Table& j = tables_[t];
    const store::TableDef& cd = j.file->def();
    const auto size = static_cast<size_t>(cd.record_size);
    live.clear();
    for (size_t i = 0; i < rows.size(); ++i)
      if (dropped[i] == 0) live.push_back(i);
    // Every row already dropped by an inner join: later tables have nothing to look up.
    if (live.empty()) return;
    // Each row's key record: the table cleared, with the link values from the row's parent record.
    keys.assign(live.size(), std::string(size, '\0'));
    for (size_t a = 0; a < live.size(); ++a)
      linkRecord(t, reinterpret_cast<const unsigned char*>(rows[live[a]].records[j.parent].data()),
                 reinterpret_cast<unsigned char*>(keys[a].data()));
    // A failed read counts as records missing, as a failed lookup of one row does: the rows are
    // looked up one by one, which gives each row what a row read alone gets.
    const bool batched = linksGiveWholeKey(t) && j.file->fetchMany(j.key, keys, found).ok();
    if (!batched) {
      // One lookup per row through the buffers, which are given back as they were after it.
      unsigned char* parent = tables_[j.parent].buffer;
      const auto parent_size = static_cast<size_t>(DefOf(j.parent).record_size);
      // Both buffers are saved, because each lookup loads the parent's buffer with a row's parent
      // record and overwrites t's buffer.
      const std::string parent_held(reinterpret_cast<const char*>(parent), parent_size);
      const std::string held(reinterpret_cast<const char*>(j.buffer), size);
      found.assign(live.size(), std::string());
      for (size_t a = 0; a < live.size(); ++a) {
        std::memcpy(parent, rows[live[a]].records[j.parent].data(), parent_size);
        // On failure the buffer goes to keys[a]: that is what the inner-join branch below stores
        // for a dropped row.
        std::string& out = lookupJoin(t).ok() ? found[a] : keys[a];
        out.assign(reinterpret_cast<const char*>(j.buffer), size);
      }
      // Puts back the buffers held before the loop.
      std::memcpy(parent, parent_held.data(), parent_size);
      std::memcpy(j.buffer, held.data(), size);
    }
    std::string cleared(size, '\0');
    clearRecord(cd, reinterpret_cast<unsigned char*>(cleared.data()));
    for (size_t a = 0; a < live.size(); ++a) {
      ViewRow& row = rows[live[a]];
      // An empty found entry means no record for that row.
      if (!found[a].empty()) {
        row.records[t] = std::move(found[a]);
      } else if (j.inner) {
        // Left out. Its records end with what the lookup left in this table's buffer, so that
        // loading the row leaves the buffers as a lookup of this row alone would.
        row.records[t] = std::move(keys[a]);
        // Records for tables after t are cut off; Load then stops at t. Example: three rows, row 1
        // missing from inner table 1, gives dropped {0, 1, 0}, and table 2 looks up only rows 0
        // and 2.
        row.records.resize(static_cast<size_t>(t) + 1);
        dropped[live[a]] = t;
      } else {
        // Outer join: the row keeps a cleared record for t.
        row.records[t] = cleared;
      }
    }
  }
}

Status ViewManager::collect(bool forward, int n, std::vector<ViewRow>& rows, const ViewRow* skip) {
  store::File& f = *tables_[0].file;
  std::vector<ViewRow> got;
  std::vector<PageRow> page;
  std::vector<ViewRow> candidates;
  std::vector<int> dropped;
  bool first = true;
  while (static_cast<int>(got.size()) < n) {
    // Ask for what is still missing (one more when the anchor itself may come back first).
    const int want = n - static_cast<int>(got.size()) + (first && skip ? 1 : 0);
    Status s = f.readPage(want, forward, page);
    if (!s.ok()) return s;
    // A short page means the table has no more records in this direction.
    bool ended = static_cast<int>(page.size()) < want;
    for (PageRow& pr : page) {
      const auto* rec = reinterpret_cast<const unsigned char*>(pr.record.data());
      if (first && skip) {
        first = false;
        const bool unique = !DefOf(0).keys[order_].dup;
        const auto* anchor = reinterpret_cast<const unsigned char*>(skip->records[0].data());
        // On a unique key, a record with the anchor's key value is skipped too, so a replaced
        // anchor record is not listed again.
        if (pr.position == skip->position || (unique && sameOrderKey(rec, anchor))) continue;
      }
      first = false;
      // The range fixes the order key's leading components, so the first record out of range ends
      // the range; nothing later can be in it.
      if (!InRange(rec)) {
        ended = true;
        break;
      }
      ViewRow row;
      row.position = std::move(pr.position);
      row.version = pr.version;
      row.records.assign(tables_.size(), std::string());
      row.records[0] = std::move(pr.record);
      candidates.push_back(std::move(row));
    }
    // The joined records of the page's rows in the range, a table at a time; then each row in
    // the buffers for the filter, in the order read, until n are accepted.
    if (read_joins_)
      lookupJoins(candidates, dropped);
    else
      dropped.assign(candidates.size(), 0);
    for (size_t i = 0; i < candidates.size() && static_cast<int>(got.size()) < n; ++i) {
      // Each candidate is loaded, dropped ones included, so the buffers end with the last row
      // looked at and the filter sees that row's records.
      Load(candidates[i]);
      if (dropped[i] != 0 || (Filter && !Filter())) continue;
      got.push_back(std::move(candidates[i]));
    }
    candidates.clear();
    // Candidates past the n-th accepted row were looked up but are discarded.
    if (ended || page.empty()) break;
  }
  // Backward reads gather the nearest rows first; reversing gives ascending order.
  if (!forward) std::reverse(got.begin(), got.end());
  rows = std::move(got);
  return {};
}

Status ViewManager::ReadFirst(int n, std::vector<ViewRow>& rows) {
  rows.clear();
  if (order_ < 0) return Status::error(store::InvalidKey, "no order");
  store::File& f = *tables_[0].file;
  Status s;
  if (range_.empty()) {
    s = f.set(order_);
  } else {
    const store::TableDef& d = DefOf(0);
    std::string seek(static_cast<size_t>(d.record_size), '\0');
    auto* rec = reinterpret_cast<unsigned char*>(seek.data());
    // Example: with order key (customer, date) and customer fixed to 42, the seek is (42, lowest
    // date), the first record of the range.
    for (int fi : d.keys[order_].fields) setFieldLowest(d.fields[fi], rec);
    putRange(rec);
    s = f.set(order_, rec);
  }
  if (!s.ok()) return s;
  return collect(true, n, rows);
}

Status ViewManager::ReadLast(int n, std::vector<ViewRow>& rows) {
  rows.clear();
  if (order_ < 0) return Status::error(store::InvalidKey, "no order");
  store::File& f = *tables_[0].file;
  if (range_.empty()) {
    // Positions after the key's last record, so reading backward starts with that record.
    Status s = f.setAfter(order_);
    if (!s.ok()) return s;
    return collect(false, n, rows);
  }
  // The highest record of the range, found through the primary buffer's range components.
  const store::TableDef& d = DefOf(0);
  unsigned char* buf = tables_[0].buffer;
  // highest reads the range values from the primary buffer, so they are put there for the call and
  // the buffer is put back afterwards.
  std::string saved(reinterpret_cast<const char*>(buf), static_cast<size_t>(d.record_size));
  putRange(buf);
  std::string last(static_cast<size_t>(d.record_size), '\0');
  Status s = f.highest(order_, RangeComponents(), last.data());
  std::memcpy(buf, saved.data(), saved.size());
  // No record in the range: an empty result, not a failure.
  if (s.code == store::RecordNotFound) return {};
  if (!s.ok()) return s;
  // With equal key values (DUP) the last of them is the last read forward from the first.
  s = f.set(order_, last.data());
  if (!s.ok()) return s;
  const auto* lastRec = reinterpret_cast<const unsigned char*>(last.data());
  std::vector<PageRow> page;
  PageRow end;
  for (;;) {
    s = f.readPage(16, true, page);
    if (!s.ok()) return s;
    // Each page holds at most 16 records; a short page means the table ended.
    bool done = page.size() < 16;
    for (PageRow& pr : page) {
      if (!sameOrderKey(reinterpret_cast<const unsigned char*>(pr.record.data()), lastRec)) {
        done = true;
        break;
      }
      end = std::move(pr);
    }
    if (done) break;
  }
  // Nothing matched the highest key value: empty result.
  if (end.position.empty()) return {};
  // That record, then the rows before it.
  ViewRow endRow;
  // The last row goes through joins and filter; if it is left out, all n rows come from before it.
  const bool keep = completeRow(endRow, end);
  s = f.resetTo(order_, end.position);
  if (!s.ok()) return s;
  // Reads backward from the last record's position, which gives the rows strictly before it, as
  // ReadBefore does.
  s = collect(false, keep ? n - 1 : n, rows);
  if (!s.ok()) return s;
  // With n of 0, collect returns nothing and the last row is not added.
  if (keep && n > 0) rows.push_back(std::move(endRow));
  return {};
}

Status ViewManager::ReadFrom(const void* key_record, int n, std::vector<ViewRow>& rows) {
  rows.clear();
  if (order_ < 0) return Status::error(store::InvalidKey, "no order");
  const store::TableDef& d = DefOf(0);
  std::string seek(static_cast<const char*>(key_record), static_cast<size_t>(d.record_size));
  // The range components of key_record are overwritten, so the seek never lands before the range.
  putRange(reinterpret_cast<unsigned char*>(seek.data()));
  Status s = tables_[0].file->set(order_, seek.data());
  if (!s.ok()) return s;
  return collect(true, n, rows);
}

Status ViewManager::ReadAt(const ViewRow& anchor, int n, std::vector<ViewRow>& rows) {
  rows.clear();
  if (order_ < 0) return Status::error(store::InvalidKey, "no order");
  Status s = tables_[0].file->resetTo(order_, anchor.position);
  if (!s.ok()) return s;
  return collect(true, n, rows);
}

Status ViewManager::ReadAfter(const ViewRow& anchor, int n, std::vector<ViewRow>& rows) {
  rows.clear();
  if (order_ < 0) return Status::error(store::InvalidKey, "no order");
  Status s = tables_[0].file->resetTo(order_, anchor.position);
  if (!s.ok()) return s;
  // Passing the anchor makes collect skip it when it comes back first.
  return collect(true, n, rows, &anchor);
}

Status ViewManager::ReadBefore(const ViewRow& anchor, int n, std::vector<ViewRow>& rows) {
  rows.clear();
  if (order_ < 0) return Status::error(store::InvalidKey, "no order");
  Status s = tables_[0].file->resetTo(order_, anchor.position);
  if (!s.ok()) return s;
  return collect(false, n, rows);
}

void ViewManager::Reset() {
  cursor_ = ViewRow();
  cursor_set_ = false;
}

Status ViewManager::Next() {
  std::vector<ViewRow> rows;
  // The first call seeks the start; later calls resume strictly after the row read last.
  Status s = cursor_set_ ? ReadAfter(cursor_, 1, rows) : ReadFirst(1, rows);
  if (!s.ok()) return s;
  if (rows.empty()) return Status::error(store::RecordNotAvailable);
  cursor_ = std::move(rows.front());
  cursor_set_ = true;
  Load(cursor_);
  return {};
}

Status ViewManager::ReadThrough(Joined joined,
                                const std::function<bool(const ViewRow&)>& visit) {
  Reset();
  // Joins are skipped only when the caller asks for it and no Filter is set, because a filter may
  // read joined buffers.
  read_joins_ = joined == Joined::Read || static_cast<bool>(Filter);
  struct JoinsBack {
    bool& on;
    // Turns joins back on however ReadThrough returns, so later reads look joined records up
    // again.
    ~JoinsBack() { on = true; }
  } joins_back{read_joins_};
  std::vector<ViewRow> rows;
  Status s = ReadFirst(kReadThroughPage, rows);
  for (;;) {
    if (!s.ok()) return s;
    for (const ViewRow& row : rows) {
      Load(row);
      if (!visit(row)) return {};
    }
    // A short page is the view's last.
    if (static_cast<int>(rows.size()) < kReadThroughPage) return {};
    // Copied because ReadAfter clears rows before it uses the anchor; a reference into rows would
    // be left pointing at nothing.
    const ViewRow last = rows.back();
    s = ReadAfter(last, kReadThroughPage, rows);
  }
}

Status ViewManager::Reget(const std::string& position) {
  if (tables_.empty()) return Status::error(store::FileNotOpen);
  Status s = tables_[0].file->reget(position);
  if (!s.ok()) return s;
  const store::TableDef& d = DefOf(0);
  PageRow pr;
  // reget loaded the primary buffer; the row is built from it so completeRow can look up the
  // joins.
  pr.record.assign(reinterpret_cast<const char*>(tables_[0].buffer),
                   static_cast<size_t>(d.record_size));
  pr.position = tables_[0].file->position();
  pr.version = tables_[0].file->version();
  // The range is checked only when an order is set; with no order, any record counts as in the
  // view.
  if (order_ >= 0 && !InRange(tables_[0].buffer)) return Status::error(store::RecordNotFound);
  ViewRow row;
  // The ViewRow is discarded: the result is the loaded buffers.
  if (!completeRow(row, pr)) return Status::error(store::RecordNotFound);
  return {};
}

Status ViewManager::ChangeStamps(std::vector<std::uint64_t>& out) const {
  out.assign(tables_.size(), 0);
  for (std::size_t t = 0; t < tables_.size(); ++t)
    if (Status s = tables_[t].file->changeStamp(out[t]); !s.ok()) return s;
  return {};
}

void ViewManager::Load(const ViewRow& row) const {
  // A dropped row's shorter record list loads only the tables it has; an empty record copies
  // nothing, so unread joins leave their buffers as they are.
  for (int t = 0; t < Tables() && t < static_cast<int>(row.records.size()); ++t)
    std::memcpy(tables_[t].buffer, row.records[t].data(),
                std::min(row.records[t].size(), static_cast<size_t>(DefOf(t).record_size)));
}

ViewRow ViewManager::Current() const {
  ViewRow row;
  if (tables_.empty()) return row;
  // Position and version come from the File's current record, which may differ from the record in
  // the buffers.
  row.position = tables_[0].file->position();
  row.version = tables_[0].file->version();
  for (int t = 0; t < Tables(); ++t)
    row.records.emplace_back(reinterpret_cast<const char*>(tables_[t].buffer),
                             static_cast<size_t>(DefOf(t).record_size));
  return row;
}

int ViewManager::PrimeRecord() {
  // Every buffer is cleared first, so no field of an earlier row carries over into the new record.
  for (int t = 0; t < Tables(); ++t) clearRecord(DefOf(t), tables_[t].buffer);
  // Range values are put into the primary buffer so the primed record falls inside the view's
  // range.
  if (order_ >= 0) putRange(tables_[0].buffer);
  if (PrimePrimary) return PrimePrimary();
  return 0;
}

}  // namespace fw
