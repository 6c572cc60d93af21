/*
 * Pages through the records of a ViewManager in the current sort order. It holds one list-height
 * of rows in a BrowseQueue and copies each row's table fields into the queue fields the list
 * control shows. Init binds the list, view, queue and window. AddSortOrder, AddLocator, AddRange
 * and AddField then describe the orders, and Reset, through SetSort, makes the first fill. Pages
 * are built from ViewRow positions by loadFirst, locate, loadAround and placePage, then loaded by
 * fillQueue, which keeps choice_ (the 1-based highlighted row, 0 when empty) in step with
 * at_first_ and at_last_. Events, keys and the popup become Fetch moves or Ask requests. Kill puts
 * the chosen record, or the caller's own, back into the buffers.
 */
#include "framework/browse_class.h"

#include <algorithm>
#include <cstring>

#include "framework/browse_popup_texts.h"
#include "framework/error_class.h"
#include "framework/file_manager.h"
#include "framework/ini_class.h"
#include "framework/program_globals.h"
#include "framework/record_field.h"
#include "framework/request_codes.h"
#include "framework/window_manager.h"
#include "runtime/event.h"
#include "runtime/window.h"

namespace fw {

namespace {

// The page size used when the window reports no visible rows in the list.
constexpr int kFallbackPageSize = 10;

// A numeric target takes the number and any other target the raw text; the status of the store is
// not checked.
void copyValue(const rt::Binding& from, const rt::Binding& to) {
  if (to.isNumeric())
    (void)to.storeNumber(from.number());
  else
    (void)to.store(nullptr, from.rawText());
}

}  // namespace

BrowseClass::BrowseClass() = default;
BrowseClass::~BrowseClass() = default;

// ----- Set-up -------------------------------------------------------------------------------

void BrowseClass::Init(int list_control, char* position_field, std::size_t position_size,
                       ViewManager& view, BrowseQueue& queue, RelationManager* relation,
                       WindowManager& window) {
  list_ = list_control;
  position_field_ = position_field;
  position_size_ = position_size;
  view_ = &view;
  queue_ = &queue;
  relation_ = relation;
  window_ = &window;
  // Whether the window was called to select a record is fixed here. It governs the Select button,
  // the first fill and what Kill puts back.
  Selecting = window.Request == SelectRecord;
  // The setting is read only when the program has an INI object; otherwise FollowOtherDesks keeps
  // its current value.
  if (INIClass* ini = ProgramGlobals().ini) FollowOtherDesks = ini->ListsFollowOtherDesks();
  // An existing PrimePrimary on the view is kept; only a missing one is set from the relation.
  if (relation && !view.PrimePrimary) view.PrimePrimary = PrimeThrough(*relation);
  if (Selecting && view.Tables() > 0) {
    // The caller's record: put back byte for byte when the selection is cancelled.
    saved_buffer_.assign(reinterpret_cast<const char*>(view.BufferOf(0)),
                         static_cast<std::size_t>(view.DefOf(0).record_size));
    saved_ = true;
  }
  // The browse is registered as an item of its window.
  window.AddItem(*this);
}

// The browse is re-pointed at the window it is attached to.
void BrowseClass::Attached(WindowManager& window) { window_ = &window; }

// Returns the 1-based number that SetSort takes, so the first order added is 1. It returns 0 when
// there is no view or table, or when the key is not one of the first table's keys.
int BrowseClass::AddSortOrder(StepClass* step, int key) {
  if (!view_ || view_->Tables() == 0 || key < 0 ||
      key >= static_cast<int>(view_->DefOf(0).keys.size()))
    return 0;
  SortOrder o;
  o.key = key;
  o.step = step;
  orders_.push_back(std::move(o));
  return static_cast<int>(orders_.size());
}

// The locator belongs to the order added last; before any order it is refused.
bool BrowseClass::AddLocator(StepLocatorClass& locator) {
  if (orders_.empty()) return false;
  orders_.back().locator = &locator;
  return true;
}

bool BrowseClass::AddRange(const void* field, const void* value) {
  return addRange(field, value, nullptr);
}

bool BrowseClass::AddRangeByField(const void* field, const void* parent_field) {
  return addRange(field, nullptr, parent_field);
}

// A fixed value is copied now, at the field's size. A parent field is kept as an address and read
// again each time rangeValues and applySort run, so the range follows the parent's record.
bool BrowseClass::addRange(const void* field, const void* value, const void* parent_field) {
  if (orders_.empty() || !view_ || !field || !(value || parent_field)) return false;
  const store::TableDef& d = view_->DefOf(0);
  // fieldIndexAt finds which of the table's fields lies at this address in the record buffer; a
  // negative result means none does.
  const int fi = fieldIndexAt(d, view_->BufferOf(0), field);
  SortOrder& o = orders_.back();
  const auto& comps = d.keys[o.key].fields;
  // Only the next leading component of the order's key can be limited.
  if (fi < 0 || o.ranges.size() >= comps.size() || comps[o.ranges.size()] != fi) return false;
  SortOrder::Range r;
  r.field = fi;
  if (value)
    r.fixed.assign(static_cast<const char*>(value), static_cast<std::size_t>(d.fields[fi].size));
  else
    r.source = parent_field;
  o.ranges.push_back(std::move(r));
  return true;
}

// Pairs are added in column order; UpdateWindow shows the first pairs, as many as the list has
// columns.
void BrowseClass::AddField(rt::Binding table_field, rt::Binding queue_field) {
  fields_.push_back({table_field, queue_field});
}

// ----- Sorting and reloading ------------------------------------------------------------------

void BrowseClass::applySort() {
  // current_sort_ is 1-based, and the callers call this only after setting it to a valid order.
  SortOrder& o = orders_[current_sort_ - 1];
  view_->SetOrder(o.key);
  for (const SortOrder::Range& r : o.ranges) {
    if (r.source)
      view_->AddRangeByRelation(r.field, r.source);
    else
      view_->AddRangeValue(r.field, r.fixed.data());
  }
  const store::TableDef& d = view_->DefOf(0);
  const store::KeyDef& k = d.keys[o.key];
  // The step is bound to the first key component not taken by a range. For example, with key (A,
  // B, C) and a range on A, the step works on B.
  if (o.step && o.ranges.size() < k.fields.size())
    o.step->SetField(d.fields[k.fields[o.ranges.size()]], k.nocase);
  if (o.locator) {
    const int fi = fieldIndexAt(d, view_->BufferOf(0), o.locator->FieldAddress());
    if (fi >= 0) o.locator->Bind(d.fields[fi]);
  }
}

std::string BrowseClass::rangeValues() const {
  // The current range values are joined into one byte string; comparing it with last_range_ tells
  // whether a parent moved on. It is empty when no order is chosen.
  std::string v;
  if (current_sort_ < 1) return v;
  const store::TableDef& d = view_->DefOf(0);
  for (const SortOrder::Range& r : orders_[current_sort_ - 1].ranges) {
    if (r.source)
      v.append(static_cast<const char*>(r.source),
               static_cast<std::size_t>(d.fields[r.field].size));
    else
      v += r.fixed;
  }
  return v;
}

// Returns 1 when the order changed and 0 otherwise, including for an order out of range.
int BrowseClass::SetSort(int order, bool force) {
  if (!view_ || order < 1 || order > static_cast<int>(orders_.size())) return 0;
  const bool changed = order != current_sort_;
  // The highlighted row's record, to stay on it in the new order.
  std::string keep;
  // The record is taken before applySort, while choice_ still points at a row of the old order.
  if (changed && loaded_ && choice_ > 0 && !queue_->Row(choice_).records.empty())
    keep = queue_->Row(choice_).records[0];
  if (changed) {
    current_sort_ = order;
    applySort();
  }
  if (!changed && !force && loaded_ && rangeValues() == last_range_) return 0;
  if (!loaded_) {
    firstFill();
  } else if (changed) {
    setThumbLimits();
    // The kept record is looked up in the new order at the same row number; when it is gone, the
    // list starts at the first page.
    if (keep.empty() || !locate(keep.data(), choice_)) {
      loadFirst();
    }
    finishReload(true);
  } else {
    reloadPage(true);
  }
  return changed ? 1 : 0;
}

// Reads the highlighted row again from the queue.
void BrowseClass::ResetFromView() {
  if (choice_ > 0) queue_->Get(choice_);
}

int BrowseClass::ResetSort(bool force) {
  // The first order is used when none has been chosen yet.
  return SetSort(current_sort_ > 0 ? current_sort_ : 1, force);
}

void BrowseClass::ResetQueue(bool force) {
  if (!loaded_) {
    ResetSort(true);
    return;
  }
  // A loaded list is reloaded only when forced or when the range changed.
  if (force || rangeValues() != last_range_) reloadPage(true);
}

void BrowseClass::firstFill() {
  // loaded_ is set first, so a later SetSort reloads rather than calling firstFill again.
  loaded_ = true;
  // Read before the page: a change committed while it is read shows at the next look.
  if (FollowOtherDesks) stamps_ = changeStamps();
  setThumbLimits();
  bool placed = false;
  if (Selecting && saved_) {
    // The caller's record is placed on the first row.
    placed = locate(saved_buffer_.data(), 1);
    if (!placed) {
      // Nothing at or after the caller's value: the nearest rows, the last page.
      std::vector<ViewRow> rows;
      store::Status s = view_->ReadLast(PageSize(), rows);
      if (!s.ok()) report(s);
      at_last_ = true;
      // A short last page holds the whole range, for example 4 rows with a page of 10.
      at_first_ = static_cast<int>(rows.size()) < PageSize();
      fillQueue(rows, static_cast<int>(rows.size()));
      placed = true;
    }
  }
  if (!placed) loadFirst();
  finishReload(true);
}

// Reads the first page, highlights row 1 and marks the end reached when fewer rows than a page
// came back.
void BrowseClass::loadFirst() {
  std::vector<ViewRow> rows;
  store::Status s = view_->ReadFirst(PageSize(), rows);
  if (!s.ok()) report(s);
  at_first_ = true;
  at_last_ = static_cast<int>(rows.size()) < PageSize();
  fillQueue(rows, 1);
}

// Used after an event that may change the rows, such as a parent moving or another desk changing
// the table.
void BrowseClass::reloadPage(bool hook) {
  setThumbLimits();
  // Another range (the parent moved on) starts at its first page; else the same place.
  if (rangeValues() != last_range_) {
    loadFirst();
  } else if (choice_ > 0 && !queue_->Row(choice_).position.empty()) {
    const ViewRow anchor = queue_->Row(choice_);
    loadAround(&anchor, nullptr, choice_);
  } else {
    loadFirst();
  }
  finishReload(hook);
}

void BrowseClass::finishReload(bool hook) {
  // last_range_ is recorded here, so a later ResetQueue or SetSort with the same range does
  // nothing.
  last_range_ = rangeValues();
  UpdateWindow();
  if (hook) ResetFromView();
}

// Reads a page from the given record and places it at row `choice`. It returns false on a read
// error or when nothing was read.
bool BrowseClass::locate(const void* record, int choice) {
  std::vector<ViewRow> probe;
  const int n = PageSize();
  store::Status s = view_->ReadFrom(record, n, probe);
  if (!s.ok()) {
    report(s);
    return false;
  }
  if (probe.empty()) return false;
  placePage(std::move(probe), choice);
  return true;
}

// Reads forward from the anchor's position when there is one, otherwise from the key values in
// key_record.
void BrowseClass::loadAround(const ViewRow* anchor, const void* key_record, int choice) {
  const int n = PageSize();
  std::vector<ViewRow> fwd;
  store::Status s = anchor ? view_->ReadAt(*anchor, n, fwd) : view_->ReadFrom(key_record, n, fwd);
  if (!s.ok()) {
    report(s);
    return;
  }
  if (fwd.empty()) {
    // Nothing at or after the anchor any more: the last page.
    s = view_->ReadLast(n, fwd);
    if (!s.ok()) report(s);
    at_last_ = true;
    at_first_ = static_cast<int>(fwd.size()) < n;
    fillQueue(fwd, static_cast<int>(fwd.size()));
    return;
  }
  placePage(std::move(fwd), choice);
}

// Rows before the anchor are read so that the anchor lands at row `choice` and the page stays
// full. For n=10 and choice=4 with 10 rows forward: want=3, anchor_row=4, and 13 rows are cut to
// 10, so at_last_ is false. For choice=1 with 6 rows forward: want=4, and if 2 come back,
// at_first_ is true and the anchor sits at row 3.
void BrowseClass::placePage(std::vector<ViewRow> fwd, int choice) {
  const int n = PageSize();
  const int before = std::clamp(choice - 1, 0, n - 1);
  const int want = std::max(before, n - static_cast<int>(fwd.size()));
  std::vector<ViewRow> bwd;
  if (want > 0) {
    store::Status s = view_->ReadBefore(fwd.front(), want, bwd);
    if (!s.ok()) report(s);
  }
  // When no rows were asked for (want 0), at_first_ stays false even at the start of the table.
  at_first_ = want > 0 && static_cast<int>(bwd.size()) < want;
  const int anchor_row = static_cast<int>(bwd.size()) + 1;
  std::vector<ViewRow> rows = std::move(bwd);
  const bool dropped = static_cast<int>(rows.size() + fwd.size()) > n;
  at_last_ = static_cast<int>(fwd.size()) < n && !dropped;
  rows.insert(rows.end(), std::make_move_iterator(fwd.begin()), std::make_move_iterator(fwd.end()));
  if (static_cast<int>(rows.size()) > n) rows.resize(static_cast<std::size_t>(n));
  fillQueue(rows, anchor_row);
}

// Each row is loaded into the view buffers before SetQueueRecord, because the table side of each
// pair is read from those buffers.
void BrowseClass::fillQueue(const std::vector<ViewRow>& rows, int choice) {
  queue_->Free();
  for (const ViewRow& row : rows) {
    view_->Load(row);
    SetQueueRecord(row);
    queue_->Add(row);
  }
  // The highlight is clamped to the page: choice 12 on 8 rows gives 8, and an empty page gives 0.
  choice_ = rows.empty() ? 0 : std::clamp(choice, 1, static_cast<int>(rows.size()));
  if (choice_ > 0) queue_->Get(choice_);
}

// The step's limits are the first and last records of the current order and range.
void BrowseClass::setThumbLimits() {
  if (current_sort_ < 1) return;
  StepClass* step = orders_[current_sort_ - 1].step;
  if (!step || !step->Bound()) return;
  // The reads must not disturb what the buffers hold.
  const ViewRow held = view_->Current();
  std::vector<ViewRow> first, last;
  store::Status s = view_->ReadFirst(1, first);
  if (s.ok()) s = view_->ReadLast(1, last);
  // The held row is loaded back before the status is checked, so the buffers are restored even
  // when a read failed.
  view_->Load(held);
  if (!s.ok()) {
    report(s);
    return;
  }
  const auto rec = [](const std::vector<ViewRow>& r) {
    return r.empty() ? nullptr
                     : reinterpret_cast<const unsigned char*>(r.front().records[0].data());
  };
  step->SetLimit(rec(first), rec(last));
}

// The step's percentile of the highlighted record is used when the step can compute it. Otherwise
// the thumb goes to 0 at the top, to 1 at the bottom, or to 0.5 when the place is unknown.
void BrowseClass::updateThumb() {
  if (!window_) return;
  rt::Window& w = window_->Window();
  double f = 0;
  StepClass* step = current_sort_ > 0 ? orders_[current_sort_ - 1].step : nullptr;
  if (choice_ > 0 && step && step->Bound() && !queue_->Row(choice_).records.empty()) {
    f = step->GetPercentile(
        reinterpret_cast<const unsigned char*>(queue_->Row(choice_).records[0].data()));
  } else if (at_first_ && (choice_ <= 1)) {
    f = 0;
  } else if (at_last_ && choice_ == Records()) {
    f = 1;
  } else {
    f = at_first_ ? 0 : at_last_ ? 1 : 0.5;
  }
  w.setThumb(list_, f);
}

void BrowseClass::report(const store::Status& s, int message) {
  // Nothing is raised without a window and its error object, or when the status is ok.
  if (!window_ || !window_->Errors || s.ok()) return;
  window_->Errors->SetErrors(s.code, s.text, s.store_code, s.store_text);
  window_->Errors->ThrowFile(message, view_ ? view_->FileOf(0).name() : std::string());
}

// ----- Rows, queue and window ----------------------------------------------------------------

int BrowseClass::Records() const { return queue_ ? queue_->Records() : 0; }
int BrowseClass::CurrentChoice() const { return choice_; }

// The row is clamped to 1..Records(); an empty list is left as it is.
void BrowseClass::SetCurrentChoice(int row) {
  if (Records() == 0) return;
  choice_ = std::clamp(row, 1, Records());
  queue_->Get(choice_);
  if (window_) window_->Window().setSelectedRow(list_, choice_);
  updateThumb();
}

int BrowseClass::PageSize() const {
  if (window_) {
    const int v = window_->Window().visibleRows(list_);
    if (v > 0) return v;
  }
  return kFallbackPageSize;
}

// The position field is zeroed and then takes up to position_size_ bytes of the row's position; a
// longer position is cut off.
void BrowseClass::SetQueueRecord(const ViewRow& row) {
  for (const FieldPair& p : fields_) copyValue(p.from, p.to);
  if (position_field_ && position_size_ > 0) {
    std::memset(position_field_, 0, position_size_);
    std::memcpy(position_field_, row.position.data(),
                std::min(position_size_, row.position.size()));
  }
}

// Copies the queue fields back into the table fields, the opposite direction to SetQueueRecord.
void BrowseClass::UpdateBuffer() {
  for (const FieldPair& p : fields_) copyValue(p.to, p.from);
}

// The list is filled with one cell per shown column of each queue row. The highlighted row is read
// again afterwards, because the loop leaves the queue on the last row.
void BrowseClass::UpdateWindow() {
  if (!window_ || !queue_) return;
  rt::Window& w = window_->Window();
  if (!w.isOpen()) return;
  int cols = w.columnCount(list_);
  if (cols <= 0 || cols > static_cast<int>(fields_.size())) cols = static_cast<int>(fields_.size());
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= queue_->Records(); ++i) {
    queue_->Get(i);
    std::vector<std::string> cells;
    for (int c = 0; c < cols; ++c) cells.push_back(fields_[c].to.rawText());
    rows.push_back(std::move(cells));
  }
  if (choice_ > 0) queue_->Get(choice_);
  w.setListRows(list_, rows);
  w.setSelectedRow(list_, choice_);
  updateThumb();
  UpdateButtons();
}

// Change, Delete and View are disabled when the list is empty. Select is shown and made the
// default button only when selecting; otherwise it is disabled, and hidden when HideSelect is set.
void BrowseClass::UpdateButtons() {
  if (!window_) return;
  rt::Window& w = window_->Window();
  if (!w.isOpen()) return;
  const bool rows = Records() > 0;
  for (int feq : {ChangeControl, DeleteControl, ViewControl})
    if (feq) w.setFlag(feq, rt::ControlFlag::Disabled, !rows);
  if (SelectControl) {
    if (Selecting) {
      w.unhide(SelectControl);
      w.setFlag(SelectControl, rt::ControlFlag::Disabled, !rows);
      w.setDefaultButton(SelectControl, rows);
    } else {
      w.disable(SelectControl);
      if (HideSelect) w.hide(SelectControl);
    }
  }
}

// Reads the highlighted record again by its stored position. It returns false when no row is
// highlighted, when the row has no position, or when the read fails.
bool BrowseClass::UpdateViewRecord() {
  if (choice_ < 1 || choice_ > Records()) return false;
  const ViewRow& row = queue_->Row(choice_);
  if (row.position.empty()) return false;
  return view_->Reget(row.position).ok();
}

// ----- Moving ---------------------------------------------------------------------------------

void BrowseClass::Fetch(int move) {
  // Line moves inside the page only move the highlight. At an edge, one row is read and the page
  // shifts: at row 10 of 10, moving down drops row 1, adds the new row and highlights row 10. A
  // page move keeps the highlight row when a full page is read, and falls back to the last or
  // first page when only part of a page exists.
  if (!view_ || current_sort_ < 1) return;
  const int n = PageSize();
  std::vector<ViewRow> rows;
  store::Status s;
  auto current = [&] {
    std::vector<ViewRow> r;
    for (int i = 1; i <= Records(); ++i) r.push_back(queue_->Row(i));
    return r;
  };
  switch (move) {
    case Fetch_First: loadFirst(); break;
    case Fetch_Last:
      s = view_->ReadLast(n, rows);
      if (!s.ok()) report(s);
      at_last_ = true;
      at_first_ = static_cast<int>(rows.size()) < n;
      fillQueue(rows, static_cast<int>(rows.size()));
      break;
    case Fetch_LineDown:
    case Fetch_LineUp: {
      const bool down = move == Fetch_LineDown;
      if (Records() == 0) break;
      if (down ? choice_ < Records() : choice_ > 1) {
        choice_ += down ? 1 : -1;
        queue_->Get(choice_);
        break;
      }
      s = down ? view_->ReadAfter(queue_->Row(Records()), 1, rows)
               : view_->ReadBefore(queue_->Row(1), 1, rows);
      if (!s.ok()) {
        report(s);
        break;
      }
      if (rows.empty()) {
        (down ? at_last_ : at_first_) = true;
        break;
      }
      std::vector<ViewRow> page = current();
      if (down) {
        page.push_back(std::move(rows.front()));
        if (static_cast<int>(page.size()) > n) page.erase(page.begin()), at_first_ = false;
        fillQueue(page, static_cast<int>(page.size()));
      } else {
        page.insert(page.begin(), std::move(rows.front()));
        if (static_cast<int>(page.size()) > n) page.pop_back(), at_last_ = false;
        fillQueue(page, 1);
      }
      break;
    }
    case Fetch_PageDown:
    case Fetch_PageUp: {
      const bool down = move == Fetch_PageDown;
      if (Records() == 0) break;
      s = down ? view_->ReadAfter(queue_->Row(Records()), n, rows)
               : view_->ReadBefore(queue_->Row(1), n, rows);
      if (!s.ok()) {
        report(s);
        break;
      }
      if (rows.empty()) {
        choice_ = down ? Records() : 1;
        queue_->Get(choice_);
        (down ? at_last_ : at_first_) = true;
        break;
      }
      if (static_cast<int>(rows.size()) == n) {
        at_first_ = at_last_ = false;
        fillQueue(rows, choice_);
      } else if (down) {
        // The recursive call has already redrawn the window, so this one returns instead of
        // redrawing again.
        Fetch(Fetch_Last);
        return;
      } else {
        loadFirst();
      }
      break;
    }
    // An unknown move does not redraw.
    default: return;
  }
  UpdateWindow();
}

// When nothing lies at or after the record, the last page is shown. Either way the window is
// redrawn, by UpdateWindow here or by Fetch.
bool BrowseClass::LocateRecord(const void* record) {
  if (!view_ || current_sort_ < 1) return false;
  const bool found = locate(record, 1);
  if (!found)
    Fetch(Fetch_Last);
  else
    UpdateWindow();
  return found;
}

void BrowseClass::TakeLocate(char c) {
  if (current_sort_ < 1) return;
  StepLocatorClass* loc = orders_[current_sort_ - 1].locator;
  if (!loc || !loc->Bound()) return;
  // One row down first: typing the same character again steps through the rows it begins.
  const int before = choice_;
  const ViewRow last = Records() > 0 ? queue_->Row(Records()) : ViewRow();
  Fetch(Fetch_LineDown);
  const bool moved =
      Records() > 0 && (choice_ != before || queue_->Row(Records()).position != last.position);
  if (moved &&
      loc->BeginsWith(
          reinterpret_cast<const unsigned char*>(queue_->Row(choice_).records[0].data()), c))
    return;
  // The seek record starts with every key field at its lowest value, and the locator then puts the
  // typed character into its own field.
  const store::TableDef& d = view_->DefOf(0);
  std::string seek(static_cast<std::size_t>(d.record_size), '\0');
  auto* rec = reinterpret_cast<unsigned char*>(seek.data());
  for (int f : d.keys[orders_[current_sort_ - 1].key].fields) setFieldLowest(d.fields[f], rec);
  if (!loc->SeekValue(c, rec)) return;
  LocateRecord(rec);
}

// Fractions at or beyond the ends go to the first or last page. Without a bound step, the list
// jumps to whichever end the fraction is nearer.
void BrowseClass::TakeDrag(double fraction) {
  if (current_sort_ < 1) return;
  if (fraction <= 0) {
    Fetch(Fetch_First);
    return;
  }
  if (fraction >= 1) {
    Fetch(Fetch_Last);
    return;
  }
  StepClass* step = orders_[current_sort_ - 1].step;
  if (!step || !step->Bound()) {
    Fetch(fraction < 0.5 ? Fetch_First : Fetch_Last);
    return;
  }
  const store::TableDef& d = view_->DefOf(0);
  std::string seek(static_cast<std::size_t>(d.record_size), '\0');
  auto* rec = reinterpret_cast<unsigned char*>(seek.data());
  for (int f : d.keys[orders_[current_sort_ - 1].key].fields) setFieldLowest(d.fields[f], rec);
  // The step fills in the key value that lies at this fraction of the range, and the list is
  // placed at that record.
  step->GetValue(fraction, rec);
  LocateRecord(rec);
}

// ----- Requests -------------------------------------------------------------------------------

int BrowseClass::PrimeRecord() { return view_ ? view_->PrimeRecord() : Level_Notify; }

// Without an ask procedure, every request is cancelled.
int BrowseClass::AskRecord(int /*request*/) { return RequestCancelled; }

int BrowseClass::Ask(int request) {
  if (!window_ || !view_) return RequestCancelled;
  int response = RequestCancelled;
  // One round per record; the loop repeats while a VCR request asks for the next record to be
  // edited.
  for (;;) {
    window_->Update();
    if (request != InsertRecord && !UpdateViewRecord()) {
      // The row is gone (or the list is empty): show what is there now.
      reloadPage(true);
      return RequestCancelled;
    }
    if (request == DeleteRecord && view_->FileOf(0).version() != queue_->Row(choice_).version) {
      // Another window or station changed the record since it was listed: it is not deleted
      // unseen; the list shows it as it is now, and the user may delete it again.
      report(store::Status::error(store::RecordChanged, view_->FileOf(0).name()),
             Msg_RecordChangedByOther);
      reloadPage(true);
      return RequestCancelled;
    }
    if (AskProcedure) {
      // A nonzero result from priming the record cancels the insert before the form opens.
      if (request == InsertRecord && PrimeRecord() != 0) return RequestCancelled;
      response = window_->Run(AskProcedure, request);
    } else {
      response = AskRecord(request);
    }
    ResetFromAsk(request, response);
    std::int32_t* vcr = window_->VCRRequest;
    // The VCR request is cleared before the next round, so that round starts without a pending
    // move.
    if (!vcr || *vcr == VCRNone) break;
    *vcr = VCRNone;
  }
  // Focus goes back to the list after the form.
  if (window_->Window().isOpen()) window_->Window().select(list_);
  return response;
}

void BrowseClass::ResetFromAsk(int& request, int& response) {
  // The view's current row is the record the form just saved; the thumb limits are then reset,
  // since an insert or delete can move the range's ends.
  const ViewRow saved = view_->Current();
  setThumbLimits();
  if (response == RequestCompleted && (request == InsertRecord || request == ChangeRecord)) {
    // The page around the saved record, at the highlighted row's place.
    std::vector<ViewRow> probe;
    bool placed = false;
    // The saved record is placed by its position only when that position still holds it; otherwise
    // it is found again by its key values.
    if (!saved.position.empty() && view_->ReadAt(saved, 1, probe).ok() && !probe.empty() &&
        probe.front().position == saved.position) {
      loadAround(&saved, nullptr, std::max(choice_, 1));
      placed = true;
    }
    if (!placed) loadAround(nullptr, saved.records[0].data(), std::max(choice_, 1));
  } else if (choice_ > 0 && !queue_->Row(choice_).position.empty()) {
    // After a delete the row after the deleted one takes its place; otherwise the same page.
    const ViewRow anchor = queue_->Row(choice_);
    loadAround(&anchor, nullptr, choice_);
  } else {
    loadFirst();
  }
  last_range_ = rangeValues();
  UpdateWindow();
  // followVCR can turn an insert into a change for the next round; the queue row is read again
  // only when no further round follows.
  const bool more = followVCR(request);
  if (!more) ResetFromView();
}

// Forward after an insert asks for another new record without moving. Any other move that fails
// clears the request and ends the rounds.
bool BrowseClass::followVCR(int& request) {
  std::int32_t* vcr = window_ ? window_->VCRRequest : nullptr;
  if (!vcr || *vcr == VCRNone) return false;
  const std::int32_t v = *vcr;
  if (request == InsertRecord && v == VCRForward) return true;  // another new record
  if (!moveVCR(v)) {
    *vcr = VCRNone;
    return false;
  }
  if (request == InsertRecord) request = ChangeRecord;
  return true;
}

// A move counts when the highlight or the page's first row changed. Last and First count whenever
// the list has rows.
bool BrowseClass::moveVCR(std::int32_t vcr) {
  const int before = choice_;
  const std::string first = Records() > 0 ? queue_->Row(1).position : std::string();
  switch (vcr) {
    case VCRForward: Fetch(Fetch_LineDown); break;
    case VCRBackward: Fetch(Fetch_LineUp); break;
    case VCRLast: Fetch(Fetch_Last); return Records() > 0;
    case VCRFirst: Fetch(Fetch_First); return Records() > 0;
    case VCRPageDown: Fetch(Fetch_PageDown); break;
    case VCRPageUp: Fetch(Fetch_PageUp); break;
    default: return false;
  }
  return Records() > 0 && (choice_ != before || queue_->Row(1).position != first);
}

// ----- Buttons, keys and the menu ------------------------------------------------------------

std::vector<int> BrowseClass::popupButtons() const {
  // The entries are built in this order, skipping controls set to 0; the popup's 1-based entry
  // number indexes this list.
  std::vector<int> feqs;
  for (int feq : {InsertControl, ChangeControl, DeleteControl, ViewControl})
    if (feq) feqs.push_back(feq);
  if (SelectControl && Selecting) feqs.push_back(SelectControl);
  return feqs;
}

std::vector<std::string> BrowseClass::PopupEntries() const {
  std::vector<std::string> out;
  const BrowsePopupTexts t = GetBrowsePopupTexts();
  for (int feq : popupButtons()) {
    if (feq == InsertControl)
      out.push_back(t.Insert);
    else if (feq == ChangeControl)
      out.push_back(t.Change);
    else if (feq == DeleteControl)
      out.push_back(t.Delete);
    else if (feq == ViewControl)
      out.push_back(t.View);
    else
      out.push_back(t.Select);
  }
  return out;
}

void BrowseClass::TakePopupChoice(int entry) {
  const std::vector<int> feqs = popupButtons();
  if (entry >= 1 && entry <= static_cast<int>(feqs.size())) pressButton(feqs[entry - 1]);
}

void BrowseClass::showPopup() {
  // An entry whose button is disabled (nothing to change, delete or view in an empty list) is
  // offered greyed.
  std::vector<bool> disabled;
  // The disabled flags run parallel to PopupEntries, one for each entry.
  const rt::Window& w = window_->Window();
  for (int feq : popupButtons())
    disabled.push_back(w.exists(feq) && w.flag(feq, rt::ControlFlag::Disabled));
  TakePopupChoice(ShowBrowsePopup(PopupEntries(), disabled));
}

// The row the user highlighted in the control is picked up before acting on it.
void BrowseClass::syncChoice() {
  if (!window_ || !window_->Window().isOpen()) return;
  const int row = window_->Window().selectedRow(list_);
  if (row >= 1 && row <= Records() && row != choice_) {
    choice_ = row;
    queue_->Get(choice_);
  }
}

void BrowseClass::pressButton(int feq) {
  if (!feq || !window_) return;
  syncChoice();
  rt::Window& w = window_->Window();
  // A control that exists and is disabled or hidden is ignored, so its key or popup entry does
  // nothing.
  if (w.exists(feq) &&
      (w.flag(feq, rt::ControlFlag::Disabled) || w.flag(feq, rt::ControlFlag::Hidden)))
    return;
  if (feq == SelectControl && Selecting) {
    selectNow();
  } else if (feq == InsertControl) {
    Ask(InsertRecord);
  } else if (feq == ChangeControl) {
    Ask(ChangeRecord);
  } else if (feq == DeleteControl) {
    Ask(DeleteRecord);
  } else if (feq == ViewControl) {
    Ask(ViewRecord);
  }
}

// Only sets the window's response; Kill then copies the highlighted row into the buffers.
void BrowseClass::selectNow() {
  if (Records() == 0 || !window_) return;
  window_->SetResponse(RequestCompleted);
}

int BrowseClass::handleKey(int keycode) {
  switch (keycode) {
    case rt::InsertKey: pressButton(InsertControl); return Level_Handled;
    case rt::DeleteKey: pressButton(DeleteControl); return Level_Handled;
    case rt::CtrlEnter: pressButton(ChangeControl); return Level_Handled;
    case rt::ShiftEnter: pressButton(ViewControl); return Level_Handled;
    case rt::MouseLeft2:
      if (Records() == 0) return Level_Handled;
      // A double click selects when the window is selecting, and otherwise changes the record.
      pressButton(Selecting && SelectControl ? SelectControl : ChangeControl);
      return Level_Handled;
    case rt::MouseRight:
      if (UsePopup && EditViaPopup && window_) showPopup();
      return Level_Handled;
    default: return Level_Benign;
  }
}

// ----- WindowComponent ------------------------------------------------------------------------

std::vector<std::uint64_t> BrowseClass::changeStamps() const {
  // An empty result stands for "unknown", and followOtherDesks then leaves the page alone.
  std::vector<std::uint64_t> out;
  if (!view_ || !view_->ChangeStamps(out).ok()) out.clear();
  return out;
}

// The page is reloaded only when the stamps read now differ from the last ones kept.
void BrowseClass::followOtherDesks() {
  if (!loaded_ || !window_->Window().isOpen()) return;
  std::vector<std::uint64_t> now = changeStamps();
  if (now.empty() || now == stamps_) return;
  stamps_ = std::move(now);
  reloadPage(true);
}

int BrowseClass::TakeEvent() {
  if (!window_ || !view_) return Level_Benign;
  const int ev = rt::event();
  const int f = rt::field();
  // A timer event with no field is the window's own timer, used to follow changes from other
  // desks.
  if (ev == rt::EVENT_Timer && f == 0) {
    if (FollowOtherDesks) followOtherDesks();
    return Level_Benign;
  }
  if (f == list_ && list_ != 0) {
    syncChoice();
    switch (ev) {
      case rt::EVENT_ScrollUp: Fetch(Fetch_LineUp); return Level_Benign;
      case rt::EVENT_ScrollDown: Fetch(Fetch_LineDown); return Level_Benign;
      case rt::EVENT_PageUp: Fetch(Fetch_PageUp); return Level_Benign;
      case rt::EVENT_PageDown: Fetch(Fetch_PageDown); return Level_Benign;
      case rt::EVENT_ScrollTop: Fetch(Fetch_First); return Level_Benign;
      case rt::EVENT_ScrollBottom: Fetch(Fetch_Last); return Level_Benign;
      case rt::EVENT_ScrollDrag: TakeDrag(rt::thumbFraction()); return Level_Benign;
      case rt::EVENT_Locate: TakeLocate(rt::typedChar()); return Level_Benign;
      case rt::EVENT_NewSelection: {
        const int row = window_->Window().selectedRow(list_);
        if (row >= 1 && row <= Records()) {
          choice_ = row;
          queue_->Get(choice_);
        }
        updateThumb();
        UpdateButtons();
        // A right click that moved the highlight also opens the popup.
        if (rt::keyCode() == rt::MouseRight) handleKey(rt::MouseRight);
        return Level_Benign;
      }
      case rt::EVENT_AlertKey: return handleKey(rt::keyCode());
      case rt::EVENT_Accepted:
        if (rt::keyCode() == rt::MouseLeft2) return handleKey(rt::MouseLeft2);
        return Level_Benign;
      default: return Level_Benign;
    }
  }
  if (ev == rt::EVENT_Accepted && f != 0) {
    if (f == SelectControl && Selecting) {
      selectNow();
      return Level_Handled;
    }
    if (f == InsertControl || f == ChangeControl || f == DeleteControl || f == ViewControl) {
      pressButton(f);
      return Level_Handled;
    }
  }
  return Level_Benign;
}

void BrowseClass::Reset(bool force) {
  if (!window_ || !view_ || orders_.empty()) return;
  // Once the window is open, the list is marked page-loaded and the follow timer is started, both
  // only once.
  if (!page_loaded_set_ && window_->Window().isOpen()) {
    window_->Window().setPageLoaded(list_, true);
    if (FollowOtherDesks) window_->Window().setTimer(kFollowInterval);
    page_loaded_set_ = true;
  }
  if (!loaded_) {
    ResetSort(true);
    return;
  }
  ResetSort(force);
}

// There is nothing to write back from the browse.
void BrowseClass::Update() {}

// Each key is routed to the list only when its button exists.
void BrowseClass::SetAlerts() {
  if (!window_) return;
  rt::Window& w = window_->Window();
  if (InsertControl) w.addAlert(list_, rt::InsertKey);
  if (DeleteControl) w.addAlert(list_, rt::DeleteKey);
  if (ChangeControl) w.addAlert(list_, rt::CtrlEnter);
  if (ViewControl) w.addAlert(list_, rt::ShiftEnter);
}

void BrowseClass::Kill() {
  if (Selecting && saved_ && view_) {
    // A completed selection puts the highlighted row into the buffers, read again or as listed
    // when it is gone; any other ending restores the caller's bytes. loaded_ is cleared so the
    // next Reset fills the list again.
    const bool chosen = window_ && window_->Response == RequestCompleted;
    if (chosen && choice_ > 0) {
      // The highlighted row into the buffers: re-read, or as listed when it is gone.
      if (!UpdateViewRecord()) view_->Load(queue_->Row(choice_));
    } else {
      std::memcpy(view_->BufferOf(0), saved_buffer_.data(), saved_buffer_.size());
    }
    saved_ = false;
  }
  loaded_ = false;
}

}  // namespace fw
