/*
 * Wraps one table's store::File and a caller-owned record buffer. Every public operation first
 * passes UseFile, which binds and opens the file when needed, then calls the store; result keeps
 * the store's status in status_ and maps it to Level_Benign or Level_Notify. The Try forms stop
 * there, while the plain forms pass a failure to Report or ReportWriteFailure, which fill the
 * error manager and raise a message. Inserts and updates run through writeOwned, which holds each
 * registered owner record inside a transaction before writing. Auto-numbering reserves a number by
 * adding the record at once, and the next insert rewrites that reserved record (reserved_) instead
 * of adding another.
 */
#include "framework/file_manager.h"

#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "framework/error_class.h"
#include "store/transaction.h"

namespace fw {

namespace {

// Reads an integer field of a record (little-endian); false for a field that is not an integer.
bool readInteger(const unsigned char* rec, const store::FieldDef& f, long long& out) {
  // Only the five integer types pass the switch below; any other type returns false before the
  // record is read.
  unsigned long long u = 0;
  switch (f.type) {
    case store::FieldType::Byte:
    case store::FieldType::UShort:
    case store::FieldType::Short:
    case store::FieldType::Long:
    case store::FieldType::ULong: break;
    default: return false;
  }
  // Bytes are assembled from the last, most significant one down to the first, so a 2-byte field
  // holding 0x34 0x12 gives u = 0x1234.
  for (int i = f.size - 1; i >= 0; --i) u = (u << 8) | rec[f.offset + i];
  switch (f.type) {
    // Short and Long are signed, so their low bytes are reinterpreted: 0xFFFF in a Short gives -1.
    // The unsigned types keep their plain value.
    case store::FieldType::Short: out = static_cast<std::int16_t>(u); break;
    case store::FieldType::Long: out = static_cast<std::int32_t>(u); break;
    default: out = static_cast<long long>(u); break;
  }
  return true;
}

// The largest value a numbered field of type t can hold. Any other type gives 0, so autoIncAttempt
// finds no number left for it.
long long maxInteger(store::FieldType t) {
  switch (t) {
    case store::FieldType::Byte: return std::numeric_limits<std::uint8_t>::max();
    case store::FieldType::UShort: return std::numeric_limits<std::uint16_t>::max();
    case store::FieldType::Short: return std::numeric_limits<std::int16_t>::max();
    case store::FieldType::Long: return std::numeric_limits<std::int32_t>::max();
    case store::FieldType::ULong: return std::numeric_limits<std::uint32_t>::max();
    default: return 0;
  }
}

// Stores the low f.size bytes of v, least significant first, as the inverse of readInteger. Bytes
// beyond the field are dropped, so 300 in a Byte field is written as 44; callers check maxInteger
// first.
void writeInteger(unsigned char* rec, const store::FieldDef& f, long long v) {
  unsigned long long u = static_cast<unsigned long long>(v);
  for (int i = 0; i < f.size; ++i)
    rec[f.offset + i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
}

// The outcome of one numbering attempt.
enum class Attempt { Reserved, AddFailed, HighestFailed };

}  // namespace

// ----- set-up -----

void FileManager::Init() {
  // Clears only the manager's own state. The owner links (owners_, owned_), seen_, open_count_,
  // opened_by_use_ and Initialized are left as they are.
  keys_.clear();
  HasAutoInc = false;
  PrimaryKey = -1;
  Create = false;
  LockRecover = 0;
  OpenMode = kDefaultOpenMode;
  status_ = {};
  reserved_.clear();
  last_record_.clear();
  last_position_.clear();
}

// Resets no keys or counters. UseFile calls this on first use when File and Errors are set but
// Initialized is false, as after Kill.
void FileManager::Init(store::File& table, ErrorClass& errors) {
  File = &table;
  Errors = &errors;
  OpenMode = kDefaultOpenMode;
  FileNameValue = table.name();
  Initialized = true;
}

void FileManager::Kill() {
  // The file is closed only if this manager opened it, by Open (open_count_) or on demand
  // (opened_by_use_); a file this manager did not open stays open.
  if (File && File->isOpen() && (open_count_ > 0 || opened_by_use_)) File->close();
  open_count_ = 0;
  opened_by_use_ = false;
  keys_.clear();
  HasAutoInc = false;
  PrimaryKey = -1;
  reserved_.clear();
  owners_.clear();
  owned_.clear();
  Initialized = false;
}

// Without File or Errors nothing can be bound, so the call fails with FileNotOpen in status_ and
// raises no message. UseType_Open counts every call, even when the file is already open, so Close
// must be called as often. Any other use opens the file uncounted and sets opened_by_use_, and a
// later Close with a zero count still closes it.
int FileManager::UseFile(int use_type) {
  if (!Initialized) {
    if (!File || !Errors) {
      status_ = store::Status::error(store::FileNotOpen, FileNameValue);
      return Level_Notify;
    }
    Init(*File, *Errors);
  }
  switch (use_type) {
    case UseType_Initialize: return Level_Benign;
    case UseType_Open: {
      if (!File->isOpen()) {
        int r = openFile();
        if (r != Level_Benign) return r;
      }
      ++open_count_;
      return Level_Benign;
    }
    default:
      if (!File->isOpen()) {
        int r = openFile();
        if (r != Level_Benign) return r;
        opened_by_use_ = true;
      }
      return Level_Benign;
  }
}

// Registering a key index again replaces its entry in place, and info.key is set to -1 only to
// skip the push_back. keys_ therefore holds each index at most once. HasAutoInc and PrimaryKey are
// only set here, never cleared by a later registration.
bool FileManager::AddKey(int key, std::string_view description, int auto_number) {
  if (!File || key < 0 || key >= static_cast<int>(File->def().keys.size())) return false;
  const store::KeyDef& kd = File->def().keys[key];
  KeyInfo info;
  info.key = key;
  info.description = std::string(description.substr(0, kMaxKeyDescription));
  info.auto_number = auto_number;
  info.dup = kd.dup;
  info.nocase = kd.nocase;
  info.primary = kd.primary;
  for (KeyInfo& k : keys_) {
    if (k.key == key) {
      k = info;
      info.key = -1;
      break;
    }
  }
  if (info.key >= 0) keys_.push_back(info);
  if (auto_number != 0) HasAutoInc = true;
  if (kd.primary) PrimaryKey = key;
  return true;
}

const KeyInfo* FileManager::GetKey(int key) const {
  // Linear search. The returned pointer points into keys_ and is invalidated when a later AddKey
  // grows the vector.
  for (const KeyInfo& k : keys_)
    if (k.key == key) return &k;
  return nullptr;
}

std::string FileManager::GetKeyDescription(int key) const {
  if (const KeyInfo* k = GetKey(key)) return k->description;
  // An unregistered key falls back to the table definition's key name; an index outside the table
  // gives an empty string.
  if (File && key >= 0 && key < static_cast<int>(File->def().keys.size()))
    return File->def().keys[key].name;
  return {};
}

// ----- opening -----

int FileManager::openFile() {
  // existed is read before any open, because a failed open is later judged a creation failure only
  // for a file that was missing. With ec, a filesystem error does not throw and counts as the file
  // not existing.
  std::error_code ec;
  const bool existed = std::filesystem::exists(File->name(), ec);
  store::Status s = File->open(OpenMode);
  // Creation is tried only for FileNotFound with Create set, and the file is then opened again; a
  // failing create is reported at once as Msg_CreateError.
  if (s.code == store::FileNotFound && Create) {
    store::Status c = File->create();
    if (!c.ok()) {
      status_ = c;
      return Report(Msg_CreateError, c);
    }
    s = File->open(OpenMode);
  }
  // An access-denied open is retried exactly once, after the lock-recovery option is passed to the
  // driver.
  if (s.code == store::AccessDenied && LockRecover > 0) {
    File->setDriverOption("Recover=" + std::to_string(LockRecover));
    s = File->open(OpenMode);
  }
  status_ = s;
  if (s.ok()) return Level_Benign;
  // The store creates a missing file of a table declared CREATE as it opens it: a failure then
  // is a failure to create it.
  const bool creating = !existed && (Create || File->def().create) && s.code != store::AccessDenied;
  return Report(creating ? Msg_CreateError : Msg_OpenError, s);
}

int FileManager::Open() { return UseFile(UseType_Open); }

// A Close with the count already 0 still closes an open file, which is how an on-demand open
// (opened_by_use_) gets closed.
int FileManager::Close() {
  if (open_count_ > 0) --open_count_;
  if (open_count_ == 0 && File && File->isOpen()) {
    opened_by_use_ = false;
    store::Status s = File->close();
    status_ = s;
    if (!s.ok()) return Report(Msg_CloseError, s);
  }
  return Level_Benign;
}

bool FileManager::Opened() const { return File && File->isOpen(); }

// ----- reporting -----

int FileManager::result(const store::Status& s) {
  // Store calls funnel through here, so LastStatus reflects the latest one; no message is ever
  // raised here.
  status_ = s;
  return s.ok() ? Level_Benign : Level_Notify;
}

// Copies RecordSize bytes of the buffer and the store's current position, so it must run right
// after the read or write that placed the file on that record.
void FileManager::remember() {
  if (Buffer && RecordSize > 0)
    last_record_.assign(reinterpret_cast<const char*>(Buffer), RecordSize);
  last_position_ = File ? File->position() : std::string();
}

// Without an error manager the failure is only returned as Level_Notify. Otherwise %File and the
// store's code and texts are set before Throw. Any answer but Severity_Fatal maps to Level_Notify.
int FileManager::Report(int message, const store::Status& status) {
  if (!Errors) return Level_Notify;
  Errors->SetFile(FileNameValue);
  Errors->SetErrors(status.code, store::errorText(status.code), status.store_code,
                    status.store_text);
  const int answer = Errors->Throw(static_cast<std::uint16_t>(message));
  return answer == Severity_Fatal ? Level_Fatal : Level_Notify;
}

// ----- reading -----

int FileManager::TryFetch(int key) {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  int r = result(File->fetch(key));
  if (r == Level_Benign) remember();
  return r;
}

// The Initialized and isOpen checks keep a failure inside UseFile, which openFile already reported
// or which had no error manager, from being reported twice.
int FileManager::Fetch(int key) {
  int r = TryFetch(key);
  if (r == Level_Notify && Initialized && File->isOpen())
    return Report(Msg_RetrievalError, status_);
  return r;
}

int FileManager::Set(int key) {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  return result(File->set(key));
}

int FileManager::SetAfter(int key) {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  return result(File->setAfter(key));
}

int FileManager::SetFrom(int key) {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  return result(File->set(key, Buffer));
}

int FileManager::TryNext() {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  int r = result(File->next());
  if (r == Level_Benign) remember();
  return r;
}

int FileManager::Next() {
  // RecordNotAvailable marks the end of the key, which loops run into normally, so it comes back
  // as a plain Level_Notify without a message.
  int r = TryNext();
  if (r == Level_Notify && status_.code != store::RecordNotAvailable && File && File->isOpen())
    return Report(Msg_RetrievalError, status_);
  return r;
}

int FileManager::TryPrevious() {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  int r = result(File->previous());
  if (r == Level_Benign) remember();
  return r;
}

int FileManager::Previous() {
  int r = TryPrevious();
  if (r == Level_Notify && status_.code != store::RecordNotAvailable && File && File->isOpen())
    return Report(Msg_RetrievalError, status_);
  return r;
}

int FileManager::TryReget(const std::string& position) {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  int r = result(File->reget(position));
  if (r == Level_Benign) remember();
  return r;
}

int FileManager::ResetTo(int key, const std::string& position) {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  return result(File->resetTo(key, position));
}

int FileManager::ReadPage(int n, bool forward, std::vector<store::PageRow>& rows) {
  // rows is emptied first, so a failure never leaves an earlier page in it; remember runs only
  // when at least one row came back.
  rows.clear();
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  int r = result(File->readPage(n, forward, rows));
  if (r == Level_Benign && !rows.empty()) remember();
  return r;
}

std::string FileManager::Position() const { return File ? File->position() : std::string(); }

// -1 means the file could not be used, which keeps it apart from an empty table's count.
long long FileManager::Records() {
  if (UseFile(UseType_Use) != Level_Benign) return -1;
  return File->records();
}

// ----- writing -----

void FileManager::AddOwner(FileManager& owner, std::vector<OwnerLink> links, int owned_key) {
  // A second registration for the same owner is ignored, so the links are kept once on each side:
  // owners_ here for the write checks, and owned_ on the owner for its numbering. links is copied
  // into owners_ before it is moved into the owner's entry.
  for (const Owner& o : owners_)
    if (o.owner == &owner) return;
  owners_.push_back(Owner{&owner, links});
  owner.owned_.push_back(Owned{this, std::move(links), owned_key});
}

// A child that cannot be checked (no key, file or buffer, a failed open, a key out of range) is
// skipped, so it never blocks a number.
bool FileManager::hasOwnedRecords() {
  for (const Owned& o : owned_) {
    FileManager& child = *o.child;
    if (o.key < 0 || !child.File || !child.Buffer) continue;
    if (child.UseFile(UseType_Use) != Level_Benign) continue;
    // Only a key that the links lead tells by a seek whether records stand under the number.
    const store::TableDef& cd = child.File->def();
    if (o.key >= static_cast<int>(cd.keys.size())) continue;
    const store::KeyDef& kd = cd.keys[static_cast<std::size_t>(o.key)];
    // The links must match the first key components in order, by offset. For example, with links
    // at child offsets 0 and 4, the key's first two fields must lie at offsets 0 and 4.
    bool leads = kd.fields.size() >= o.links.size();
    for (std::size_t i = 0; leads && i < o.links.size(); ++i)
      leads = cd.fields[static_cast<std::size_t>(kd.fields[i])].offset == o.links[i].my_offset;
    if (!leads) continue;
    // The child's key is sought from its buffer: given the links' values for the time of the
    // look, then put back.
    const std::string kept = child.SaveBuffer();
    for (const OwnerLink& l : o.links)
      std::memcpy(child.Buffer + l.my_offset, Buffer + l.owner_offset,
                  static_cast<std::size_t>(l.size));
    // highest is asked with the link count as the number of leading components, so success means
    // some child record carries these owner values; found is only scratch space.
    std::string found(static_cast<std::size_t>(child.RecordSize), '\0');
    const bool any =
        child.File->highest(o.key, static_cast<int>(o.links.size()), found.data()).ok();
    // The child's buffer is restored before the result is used, so a record the child is editing
    // is left as it was.
    child.RestoreBuffer(kept);
    if (any) return true;
  }
  return false;
}

// For each owner, builds a record-sized key image from this buffer's link fields and holds the
// owner's record by its primary key inside the running transaction. An owner without a primary
// key, or whose linked bytes are all zeros or spaces, is skipped. A missing owner sets
// owner_missing_ and missing_owner_ and fails with RecordNotFound.
int FileManager::holdOwners() {
  for (const Owner& o : owners_) {
    FileManager& owner = *o.owner;
    if (owner.PrimaryKey < 0 || !owner.File) continue;
    std::string key(static_cast<std::size_t>(owner.File->def().record_size), '\0');
    bool linked = false;
    for (const OwnerLink& l : o.links) {
      std::memcpy(key.data() + l.owner_offset, Buffer + l.my_offset,
                  static_cast<std::size_t>(l.size));
      for (int i = 0; i < l.size; ++i)
        if (Buffer[l.my_offset + i] != 0 && Buffer[l.my_offset + i] != ' ') linked = true;
    }
    if (!linked) continue;
    if (int r = owner.UseFile(UseType_Use); r != Level_Benign) return result(owner.LastStatus());
    bool found = false;
    if (int r = result(owner.File->holdByKey(owner.PrimaryKey, key.data(), found));
        r != Level_Benign)
      return r;
    if (!found) {
      owner_missing_ = true;
      missing_owner_ = owner.FileNameValue;
      return result(store::Status::error(
          store::RecordNotFound,
          "the record it belongs to in " + owner.FileNameValue + " no longer exists"));
    }
  }
  return Level_Benign;
}

template <class Write>
int FileManager::writeOwned(Write write) {
  // owner_missing_ is cleared on every write, so OwnerMissing describes only the latest one. With
  // no owners, or while paused, the write runs bare, with no transaction.
  owner_missing_ = false;
  if (owners_.empty() || owner_checks_paused_ > 0) return write();
  // The transaction spans this file and every owner's file, so each owner's file is opened first.
  std::vector<store::File*> files{File};
  for (const Owner& o : owners_) {
    if (o.owner->UseFile(UseType_Use) != Level_Benign) return result(o.owner->LastStatus());
    files.push_back(o.owner->File);
  }
  std::unique_ptr<store::Transaction> t;
  store::Status s = store::Transaction::begin(files, File->busyTimeout(), t);
  // Inside the caller's transaction the check and the write belong to it.
  if (!s.ok() && s.code != store::TransactionActive) return result(s);
  if (int r = holdOwners(); r != Level_Benign) return r;  // t rolls back
  const int r = write();
  // Without t, because an enclosing transaction is active, nothing is committed here. A failed
  // write returns without commit, so t rolls it back just as after a failed owner check.
  if (r != Level_Benign || !t) return r;
  return result(t->commit());
}

// The numbering also calls this to add its reservation, with reserved_ empty at that point, so it
// always adds.
int FileManager::TryInsert() {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  return writeOwned([this] { return insertRecord(); });
}

int FileManager::insertRecord() {
  // The buffer is saved across reget, which loads the stored record into it. The wanted contents
  // are then put back, so put writes them over the reserved record.
  if (!reserved_.empty()) {
    // The new record was added when it was numbered: rewrite that record with the buffer.
    const std::string wanted = SaveBuffer();
    store::Status s = File->reget(reserved_);
    RestoreBuffer(wanted);
    // Another station may have rewritten the reserved record (it is listed like any other).
    if (s.ok() && File->version() != reserved_version_)
      s = store::Status::error(store::RecordChanged, File->name());
    if (s.ok()) {
      s = File->put();
      if (s.ok()) {
        reserved_.clear();
        remember();
      }
      return result(s);
    }
    // Any reget failure other than a vanished record returns with reserved_ kept, so a later
    // insert tries the reservation again.
    if (s.code != store::RecordNotFound) return result(s);
    reserved_.clear();  // the reserved record is gone: add the buffer as a new record
  }
  int r = result(File->add());
  if (r == Level_Benign) remember();
  return r;
}

int FileManager::Insert() {
  int r = TryInsert();
  if (r != Level_Notify || !File || !File->isOpen()) return r;
  return ReportWriteFailure(status_, true);
}

// The owner case is checked first because a missing owner also shows RecordNotFound; any other
// RecordNotFound falls through to the add or put message. For a duplicate, status.key names the
// clashing key, and its description fills both %Key and %Message.
int FileManager::ReportWriteFailure(const store::Status& status, bool adding) {
  if (owner_missing_ && status.code == store::RecordNotFound) {
    if (!Errors) return Level_Notify;
    Errors->SetFile(missing_owner_);
    Errors->SetErrors(status.code, store::errorText(status.code), status.store_code,
                      status.store_text);
    return Errors->Throw(Msg_OwnerMissing) == Severity_Fatal ? Level_Fatal : Level_Notify;
  }
  if (status.code == store::DuplicateKey) {
    const std::string desc = GetKeyDescription(status.key);
    if (Errors) {
      Errors->SetKey(desc);
      Errors->SetMessage(desc);
    }
    return Report(Msg_DuplicateKey, status);
  }
  if (status.code == store::RecordChanged) return Report(Msg_RecordChangedByOther, status);
  return Report(adding ? Msg_AddError : Msg_PutError, status);
}

// Passes when no seen record is set, when the current record is another one, or when its version
// matches. For example, seen version 5 with version 6 now at that position fails with
// RecordChanged.
int FileManager::refuseChangedSinceSeen() {
  if (seen_.position.empty() || !store::File::sameRecord(File->position(), seen_.position) ||
      File->version() == seen_.version)
    return Level_Benign;
  return result(store::Status::error(store::RecordChanged, File->name()));
}

int FileManager::TryUpdate() {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  if (int r = refuseChangedSinceSeen(); r != Level_Benign) return r;
  return writeOwned([this] { return updateRecord(); });
}

int FileManager::updateRecord() {
  // Both flags are taken before put, so they describe the record being rewritten. Afterwards the
  // seen version moves on to the written one, so a second save of the same record is not refused.
  const bool was_reserved = !reserved_.empty() && File->position() == reserved_;
  const bool was_seen =
      !seen_.position.empty() && store::File::sameRecord(File->position(), seen_.position);
  int r = result(File->put());
  if (r == Level_Benign) {
    if (was_reserved) reserved_.clear();
    if (was_seen) seen_ = {File->position(), File->version()};
    remember();
  }
  return r;
}

int FileManager::Update() {
  int r = TryUpdate();
  if (r != Level_Notify || !File || !File->isOpen()) return r;
  return ReportWriteFailure(status_, false);
}

int FileManager::TryDelete() {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  if (int r = refuseChangedSinceSeen(); r != Level_Benign) return r;
  // pos is taken before erase because it is needed afterwards to drop a matching reservation and
  // the last-record copy.
  const std::string pos = File->position();
  int r = result(File->erase());
  if (r == Level_Benign) {
    if (!reserved_.empty() && pos == reserved_) reserved_.clear();
    if (pos == last_position_) {
      last_record_.clear();
      last_position_.clear();
    }
  }
  return r;
}

int FileManager::Delete() {
  int r = TryDelete();
  if (r == Level_Notify && File && File->isOpen()) return Report(Msg_DeleteError, status_);
  return r;
}

// ----- new records -----

int FileManager::PrimeRecord(bool keep_buffer) {
  // keep_buffer lets the caller pre-fill leading key fields, which the numbering uses as the group
  // it numbers within.
  if (!keep_buffer) ClearBuffer();
  return PrimeAutoInc();
}

const KeyInfo* FileManager::autoIncKey() const {
  // Only the first registered key with a positive auto_number is numbered.
  for (const KeyInfo& k : keys_)
    if (k.auto_number > 0) return &k;
  return nullptr;
}

// Reads the highest record sharing the buffer's leading components and adds 1, skips values owned
// tables already stand under, then adds the buffer as the new record. For example, numbering
// component 2 where group 7 holds 1..4 gives 5; an empty group gives 1.
int FileManager::autoIncAttempt(const KeyInfo& k, store::Status& s) {
  const store::TableDef& def = File->def();
  const store::KeyDef& kd = def.keys[k.key];
  const int components = static_cast<int>(kd.fields.size());
  // An auto_number beyond the key's component count is clamped to the last component.
  const int component = k.auto_number > components ? components : k.auto_number;
  const store::FieldDef& f = def.fields[kd.fields[component - 1]];
  std::string high(static_cast<std::size_t>(def.record_size), '\0');
  s = File->highest(k.key, component - 1, high.data());
  long long value = 1;
  if (s.ok()) {
    long long top = 0;
    if (!readInteger(reinterpret_cast<const unsigned char*>(high.data()), f, top)) {
      s = store::Status::error(store::InvalidKey,
                               "the numbered field " + f.name + " is not an integer");
      return static_cast<int>(Attempt::HighestFailed);
    }
    value = top + 1;
  } else if (s.code != store::RecordNotFound) {
    return static_cast<int>(Attempt::HighestFailed);
  }
  // A number under which records of another table already stand (left behind by an earlier
  // version, or written outside the programs) is passed over: a new record never comes with
  // records that belong to it already.
  for (;;) {
    if (value > maxInteger(f.type)) {
      // Never wrap around to 0: such a record would fall out of the key.
      s = store::Status::error(store::InvalidKey, "no number is left for " + f.name);
      return static_cast<int>(Attempt::AddFailed);
    }
    writeInteger(Buffer, f, value);
    if (!hasOwnedRecords()) break;
    ++value;
  }
  // On success the file stands on the added record, whose position and version become the
  // reservation that insertRecord later rewrites and checks.
  const int added = TryInsert();  // nothing is reserved here: this adds
  s = status_;
  if (added != Level_Benign) return static_cast<int>(Attempt::AddFailed);
  reserved_ = File->position();
  reserved_version_ = File->version();
  return static_cast<int>(Attempt::Reserved);
}

// Each round tries kAutoIncAttempts adds, and a failed add, such as a duplicate key, reads the
// highest value again on the next attempt. HighestFailed and a missing owner stop at once. After a
// failed round, Msg_AutoIncError is raised: answer 0 starts another round, Severity_Fatal gives
// Level_Fatal, and any other answer gives Level_User. Without reporting, one failed round returns
// Level_Notify.
int FileManager::primeAutoInc(bool report) {
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  const KeyInfo* k = autoIncKey();
  if (!k) return Level_Benign;
  // reserved_ is cleared first so that the TryInsert in each attempt adds a record rather than
  // rewriting an earlier reservation.
  reserved_.clear();
  for (;;) {
    store::Status s;
    for (int attempt = 0; attempt < kAutoIncAttempts; ++attempt) {
      const int a = autoIncAttempt(*k, s);
      status_ = s;
      if (a == static_cast<int>(Attempt::Reserved)) return Level_Benign;
      if (a == static_cast<int>(Attempt::HighestFailed))
        return report ? Report(Msg_RetrievalError, s) : Level_Notify;
      // Another number cannot help a record whose owner is gone.
      if (owner_missing_) return report ? ReportWriteFailure(s, true) : Level_Notify;
    }
    if (!report || !Errors) return Level_Notify;
    Errors->SetFile(FileNameValue);
    Errors->SetErrors(s.code, store::errorText(s.code), s.store_code, s.store_text);
    const int answer = Errors->Throw(Msg_AutoIncError);
    if (answer != 0) return answer == Severity_Fatal ? Level_Fatal : Level_User;
  }
}

int FileManager::TryPrimeAutoInc() { return primeAutoInc(false); }
int FileManager::PrimeAutoInc() { return primeAutoInc(true); }

// The reserved record is read back so that Delete erases that record and no other; TryDelete then
// clears reserved_ because the position matches. A reservation already gone counts as cancelled,
// with a cleared status.
int FileManager::CancelAutoInc() {
  if (reserved_.empty()) return Level_Benign;
  if (int r = UseFile(UseType_Use); r != Level_Benign) return r;
  store::Status s = File->reget(reserved_);
  if (s.code == store::RecordNotFound) {
    reserved_.clear();
    status_ = {};
    return Level_Benign;
  }
  if (!s.ok()) return Report(Msg_DeleteError, status_ = s);
  return Delete();
}

// ----- buffer helpers -----

void FileManager::ClearBuffer() {
  // String fields are set to spaces only when they fit within RecordSize, and all other bytes stay
  // zero. For example, a 10-byte String at offset 4 gets bytes 4 to 13 set to ' '.
  if (!Buffer || RecordSize <= 0) return;
  std::memset(Buffer, 0, static_cast<std::size_t>(RecordSize));
  if (!File) return;
  for (const store::FieldDef& f : File->def().fields)
    if (f.type == store::FieldType::String && f.offset + f.size <= RecordSize)
      std::memset(Buffer + f.offset, ' ', static_cast<std::size_t>(f.size));
}

std::string FileManager::SaveBuffer() const {
  if (!Buffer || RecordSize <= 0) return {};
  return std::string(reinterpret_cast<const char*>(Buffer), static_cast<std::size_t>(RecordSize));
}

// A saved copy of another length, such as the empty string SaveBuffer gives without a buffer, is
// ignored and the buffer left as it is.
void FileManager::RestoreBuffer(const std::string& saved) {
  if (Buffer && static_cast<int>(saved.size()) == RecordSize)
    std::memcpy(Buffer, saved.data(), saved.size());
}

// False without a buffer or for a copy of another length; otherwise a bytewise compare.
bool FileManager::EqualBuffer(const std::string& saved) const {
  return Buffer && static_cast<int>(saved.size()) == RecordSize &&
         std::memcmp(Buffer, saved.data(), saved.size()) == 0;
}

}  // namespace fw
