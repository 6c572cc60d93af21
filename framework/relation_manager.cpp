/*
 * Keeps a file manager's relations to other relation managers, each a lookup or an integrity
 * relation with update and delete rules, linked by byte offsets in the two record buffers.
 * Relations are completed lazily: ensureRelations calls DeferedAddRelations once and registers
 * cascade-delete ownership with the related file managers. Open and Close handle the whole
 * reachable graph as a stack of groups. Delete and Update walk the graph recursively, checking
 * restrict rules, cascading or clearing children found by seekChild, then writing their own
 * record, optionally inside one store transaction over every integrity-reachable file; Delete
 * repeats on a retry answer.
 */
#include "framework/relation_manager.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "framework/error_class.h"
#include "store/transaction.h"

namespace fw {

namespace {

// Matches only a field starting exactly at the offset; null when the manager has no file.
const store::FieldDef* fieldAt(const FileManager& fm, int offset) {
  if (!fm.File) return nullptr;
  for (const store::FieldDef& f : fm.File->def().fields)
    if (f.offset == offset) return &f;
  return nullptr;
}

// Compares the link's bytes of a saved record of this table with the related table's buffer.
bool linkEqual(const RelationLink& l, const std::string& mine, const unsigned char* his) {
  return std::memcmp(mine.data() + l.my_offset, his + l.his_offset,
                     static_cast<std::size_t>(l.size)) == 0;
}

}  // namespace

// Resets every relation, link and open group, so a later Init starts empty.
void RelationManager::Init(FileManager& file, bool use_logout) {
  file_ = &file;
  UseLogout = use_logout;
  LogoutTimeout = kDefaultLogoutTimeout;
  relations_.clear();
  relations_added_ = false;
  opened_.clear();
}

// Only forgets the lists: no file is closed here.
void RelationManager::Kill() {
  // Each file manager's Kill closes its own file; related managers may already be gone.
  opened_.clear();
  relations_.clear();
  relations_added_ = false;
}

// The base version adds nothing; ensureRelations calls it once, before relations_ is first read.
void RelationManager::DeferedAddRelations() {}

void RelationManager::ensureRelations() {
  if (relations_added_) return;
  // The flag is set before any call out, so a cycle of relations coming back to this manager
  // returns at once instead of recursing without end.
  relations_added_ = true;
  DeferedAddRelations();
  for (const Relation& r : relations_) {
    // The related table may own this one (its relations name this table with a cascade
    // delete): registering its relations tells this table's file manager so.
    r.related->ensureRelations();
    if (r.lookup || r.DeleteMode != RI_Cascade || r.links.empty() || !r.related->file_) continue;
    std::vector<FileManager::OwnerLink> links;
    // Each owner link is given from the child's side: its offset first, then this table's.
    for (const RelationLink& l : r.links) links.push_back({l.his_offset, l.my_offset, l.size});
    r.related->file_->AddOwner(*file_, std::move(links), r.HisKey);
  }
}

const std::vector<Relation>& RelationManager::Relations() {
  ensureRelations();
  return relations_;
}

void RelationManager::AddRelation(RelationManager& related) {
  Relation r;
  r.related = &related;
  // Lookup relations carry no rules and no key; all integrity work skips them.
  r.lookup = true;
  relations_.push_back(std::move(r));
}

void RelationManager::AddRelation(RelationManager& related, int update_mode, int delete_mode,
                                  int his_key) {
  Relation r;
  r.related = &related;
  r.lookup = false;
  r.UpdateMode = update_mode;
  r.DeleteMode = delete_mode;
  r.HisKey = his_key;
  relations_.push_back(std::move(r));
}

bool RelationManager::AddRelationLink(const void* my_field, std::size_t my_size,
                                      const void* his_field, std::size_t his_size) {
  // Links attach to the most recently added relation; a call before any AddRelation, with unequal
  // or zero sizes, fails and adds nothing.
  if (relations_.empty() || !file_ || my_size != his_size || my_size == 0) return false;
  FileManager* his = relations_.back().related->file_;
  if (!his || !file_->Buffer || !his->Buffer) return false;
  const auto* mine = static_cast<const unsigned char*>(my_field);
  const auto* other = static_cast<const unsigned char*>(his_field);
  // Both fields must lie wholly inside their managers' record buffers, since only their offsets
  // are kept: a field 8 bytes into the buffer is stored as offset 8.
  if (mine < file_->Buffer || mine + my_size > file_->Buffer + file_->RecordSize) return false;
  if (other < his->Buffer || other + his_size > his->Buffer + his->RecordSize) return false;
  RelationLink l;
  l.my_offset = static_cast<int>(mine - file_->Buffer);
  l.his_offset = static_cast<int>(other - his->Buffer);
  l.size = static_cast<int>(my_size);
  const store::FieldDef* hf = fieldAt(*his, l.his_offset);
  // Decides what a clear writes into the child: spaces for a String field, zero bytes otherwise.
  l.his_text = hf && hf->type == store::FieldType::String;
  relations_.back().links.push_back(l);
  return true;
}

// ----- opening -----

void RelationManager::collect(std::vector<RelationManager*>& into, bool integrity_only) {
  // Already visited managers are skipped, so cycles end; the list is depth-first with this manager
  // first.
  if (std::find(into.begin(), into.end(), this) != into.end()) return;
  into.push_back(this);
  ensureRelations();
  for (const Relation& r : relations_) {
    // Integrity-only walks skip lookups and relations with neither rule, since no delete or update
    // reaches through them.
    if (integrity_only && (r.lookup || (r.DeleteMode == RI_None && r.UpdateMode == RI_None)))
      continue;
    r.related->collect(into, integrity_only);
  }
}

int RelationManager::Open() {
  if (!file_) return Level_Notify;
  std::vector<RelationManager*> all;
  // Lookup relations are followed too, so every table reachable is opened.
  collect(all, false);
  std::vector<RelationManager*> done;
  for (RelationManager* m : all) {
    // A manager without a file counts as a failure at the Notify level.
    const int r = m->file_ ? m->file_->Open() : Level_Notify;
    if (r != Level_Benign) {
      // The first failure closes the files already opened, newest first, so an Open either opens
      // the whole group or leaves nothing of it open.
      for (auto it = done.rbegin(); it != done.rend(); ++it) (*it)->file_->Close();
      return r;
    }
    done.push_back(m);
  }
  // Each successful Open pushes its own group, so each Close undoes the most recent Open.
  opened_.push_back(std::move(done));
  return Level_Benign;
}

int RelationManager::Close() {
  // A Close with no open group does nothing and is benign.
  if (opened_.empty()) return Level_Benign;
  std::vector<RelationManager*> list = std::move(opened_.back());
  opened_.pop_back();
  int worst = Level_Benign;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    worst = std::max(worst, (*it)->file_->Close());
  return worst;
}

// ----- children -----

bool RelationManager::linksBlank(const Relation& r, const std::string& mine) const {
  // A link is blank when each byte is zero, or a space in a String field of this table; a relation
  // with all links blank has no children to look for.
  for (const RelationLink& l : r.links) {
    const store::FieldDef* f = fieldAt(*file_, l.my_offset);
    const bool text = f && f->type == store::FieldType::String;
    for (int i = 0; i < l.size; ++i) {
      const char c = mine[static_cast<std::size_t>(l.my_offset + i)];
      if (c != 0 && !(text && c == ' ')) return false;
    }
  }
  return true;
}

// Reads the first child of the record `mine` (this table's record bytes) into the related
// table's buffer. When the linked fields lead the relation's key the read is a seek; otherwise
// the key is scanned.
int RelationManager::seekChild(const Relation& r, const std::string& mine, bool& found) {
  found = false;
  FileManager& c = *r.related->file_;
  // Without links or a key there is nothing to seek: benign, not found.
  if (r.links.empty() || r.HisKey < 0) return Level_Benign;
  const store::TableDef& def = c.File->def();
  // A key index past the table's keys is refused at the Notify level.
  if (r.HisKey >= static_cast<int>(def.keys.size())) return Level_Notify;
  const store::KeyDef& kd = def.keys[r.HisKey];
  // Leading only when each of the key's first links.size() fields is one of the linked fields: key
  // (A,B,C) with links on A and B seeks, links on B and C scans.
  bool leading = r.links.size() <= kd.fields.size();
  for (std::size_t i = 0; leading && i < r.links.size(); ++i) {
    const int off = def.fields[kd.fields[i]].offset;
    leading = std::any_of(r.links.begin(), r.links.end(),
                          [&](const RelationLink& l) { return l.his_offset == off; });
  }
  // The buffer is cleared before the parent's values go in, so fields outside the links do not
  // steer the positioning.
  c.ClearBuffer();
  for (const RelationLink& l : r.links)
    std::memcpy(c.Buffer + l.his_offset, mine.data() + l.my_offset,
                static_cast<std::size_t>(l.size));
  int rc = leading ? c.SetFrom(r.HisKey) : c.Set(r.HisKey);
  if (rc != Level_Benign) return rc;
  for (;;) {
    rc = c.TryNext();
    if (rc != Level_Benign)
      return c.LastStatus().code == store::RecordNotAvailable ? Level_Benign : rc;
    const bool match = std::all_of(r.links.begin(), r.links.end(), [&](const RelationLink& l) {
      return linkEqual(l, mine, c.Buffer);
    });
    if (match) {
      found = true;
      return Level_Benign;
    }
    // With a seek, the first record read decides: a mismatch means no child has these values.
    if (leading) return Level_Benign;
  }
}

int RelationManager::reportChild(RelationManager& child, int message) {
  return child.file_->Report(message, child.file_->LastStatus());
}

// Refuses the change when a relation with the restrict rule has children of `mine`. For an
// update only relations whose linked fields differ in `after` count.
int RelationManager::checkRestrict(const std::string& mine, bool for_update,
                                   const std::string* after) {
  for (const Relation& r : relations_) {
    if (r.lookup || (for_update ? r.UpdateMode : r.DeleteMode) != RI_Restrict ||
        linksBlank(r, mine))
      continue;
    if (for_update && after &&
        std::all_of(r.links.begin(), r.links.end(), [&](const RelationLink& l) {
          return std::memcmp(mine.data() + l.my_offset, after->data() + l.my_offset,
                             static_cast<std::size_t>(l.size)) == 0;
        }))
      continue;
    FileManager& c = *r.related->file_;
    // The child's buffer is restored after the probe, so checking does not change the record the
    // child's manager holds.
    const std::string keep = c.SaveBuffer();
    bool found = false;
    int rc = seekChild(r, mine, found);
    c.RestoreBuffer(keep);
    if (rc != Level_Benign) return reportChild(*r.related, Msg_RetrievalError);
    if (found) {
      // A child refuses the change; with an errors manager the message names the child's file and
      // a fatal answer gives Level_Fatal, otherwise the refusal is Level_Notify without a message.
      if (file_->Errors) {
        file_->Errors->SetFile(c.FileNameValue);
        const int answer =
            file_->Errors->Throw(for_update ? Msg_RestrictUpdate : Msg_RestrictDelete);
        if (answer == Severity_Fatal) return Level_Fatal;
      }
      return Level_Notify;
    }
  }
  return Level_Benign;
}

// ----- delete -----

int RelationManager::deleteRecord(int depth) {
  FileManager& me = *file_;
  // Guards against cascades deeper than kMaxDepth, which a cycle of cascade relations would
  // otherwise cause.
  if (depth > kMaxDepth)
    return me.Report(Msg_DeleteError,
                     store::Status::error(store::InvalidKey, "relations nested too deep"));
  // The record's bytes are kept as the parent values for every child search, and put back before
  // the delete since child work may change this buffer.
  const std::string mine = me.SaveBuffer();
  const std::string pos = me.Position();
  // Without a current position there is no record to delete.
  if (pos.empty())
    return me.Report(Msg_DeleteError,
                     store::Status::error(store::RecordNotAvailable, me.FileNameValue));
  ensureRelations();
  // Restrict rules are checked before anything is changed.
  if (int rc = checkRestrict(mine, false, nullptr); rc != Level_Benign) return rc;
  if (me.PrimaryKey >= 0 && me.File) {
    // The record is held before its children go: a child written meanwhile (its write holds
    // this record too) is either in before the delete begins, and goes with the others, or
    // waits and then finds its owner gone.
    bool found = false;
    if (store::Status s = me.File->holdByKey(me.PrimaryKey, mine.data(), found); !s.ok())
      return me.Report(Msg_DeleteError, s);
  }
  // For each cascade or clear relation, the first child is found, handled and the search repeated;
  // a handled child no longer matches, so the loop ends when none is left.
  for (const Relation& r : relations_) {
    if (r.lookup || (r.DeleteMode != RI_Cascade && r.DeleteMode != RI_Clear) || linksBlank(r, mine))
      continue;
    RelationManager& child = *r.related;
    for (;;) {
      bool found = false;
      int rc = seekChild(r, mine, found);
      if (rc != Level_Benign) return reportChild(child, Msg_RetrievalError);
      if (!found) break;
      if (r.DeleteMode == RI_Cascade) {
        rc = child.deleteRecord(depth + 1);
      } else {
        // The child's record before the clear lets its own update judge which of its links
        // changed.
        const std::string before = child.file_->SaveBuffer();
        for (const RelationLink& l : r.links)
          std::memset(child.file_->Buffer + l.his_offset, l.his_text ? ' ' : 0,
                      static_cast<std::size_t>(l.size));
        rc = child.updateRecord(before, depth + 1);
      }
      if (rc != Level_Benign) return rc;
    }
  }
  // A related manager of this same table may have moved it: take the record up again.
  if (me.Position() != pos && me.TryReget(pos) != Level_Benign)
    return me.Report(Msg_DeleteError, me.LastStatus());
  me.RestoreBuffer(mine);
  const int rc = me.TryDelete();
  // Nested failures are reported here; at the top level Delete decides whether to report or offer
  // a retry.
  if (rc != Level_Benign && depth > 0) return me.Report(Msg_DeleteError, me.LastStatus());
  // Set only when this manager's own delete ran, so Delete can tell it from a child's failure.
  own_failed_ = rc != Level_Benign;
  return rc;
}

int RelationManager::Delete(bool ask) {
  if (!file_) return Level_Notify;
  FileManager& me = *file_;
  ensureRelations();
  if (ask && me.Errors) {
    const int answer = me.Errors->Throw(Msg_ConfirmDelete);
    // Any answer other than 0 cancels: fatal gives Level_Fatal, otherwise Level_User.
    if (answer != 0) return answer == Severity_Fatal ? Level_Fatal : Level_User;
  }
  std::vector<RelationManager*> involved;
  // Only integrity-reachable tables are put in use and join the transaction; lookup-only tables
  // are left alone.
  collect(involved, true);
  std::vector<store::File*> files;
  for (RelationManager* m : involved) {
    if (int rc = m->file_->UseFile(UseType_Use); rc != Level_Benign) return rc;
    files.push_back(m->file_->File);
  }
  const std::string mine = me.SaveBuffer();
  const std::string pos = me.Position();
  // Each pass begins a fresh transaction and repeats the whole delete; it loops while the user
  // answers 0 to the retry message.
  for (;;) {
    std::unique_ptr<store::Transaction> t;
    if (UseLogout) {
      store::Status s = store::Transaction::begin(files, LogoutTimeout, t);
      if (!s.ok()) return me.Report(Msg_LogoutError, s);
    }
    own_failed_ = false;
    const int rc = deleteRecord(0);
    if (rc == Level_Benign) {
      if (t) {
        store::Status s = t->commit();
        if (!s.ok()) {
          // After a failed commit the record is read again and its bytes restored, so the manager
          // shows it as before.
          if (!pos.empty()) me.TryReget(pos);
          me.RestoreBuffer(mine);
          return me.Report(Msg_DeleteError, s);
        }
      }
      return Level_Benign;
    }
    // Whether the record's own delete failed (its children, if any, were all handled).
    const bool own_failed = own_failed_;
    const store::Status own = me.LastStatus();
    if (t) t->rollback();
    me.RestoreBuffer(mine);
    // A retry is offered only when the own delete failed at the Notify level and there is an
    // errors manager; other failures were already reported or are returned as they are.
    if (rc != Level_Notify || !own_failed || !me.Errors) return rc;
    // Changed by another station since the user saw it: trying again cannot help.
    if (own.code == store::RecordChanged) return me.Report(Msg_RecordChangedByOther, own);
    me.Errors->SetFile(me.FileNameValue);
    // The store's status details go to the errors manager so the retry message can show them.
    me.Errors->SetErrors(own.code, store::errorText(own.code), own.store_code, own.store_text);
    const int answer = me.Errors->Throw(Msg_RetryDelete);
    // Answer 0 retries; any other ends with Level_Notify, or Level_Fatal for a fatal answer.
    if (answer != 0) return answer == Severity_Fatal ? Level_Fatal : Level_Notify;
  }
}

// ----- update -----

int RelationManager::updateRecord(const std::string& before, int depth) {
  FileManager& me = *file_;
  if (depth > kMaxDepth)
    return me.Report(Msg_PutError,
                     store::Status::error(store::InvalidKey, "relations nested too deep"));
  // `after` is the buffer as the caller changed it; `before` is the stored record the caller
  // passed in.
  const std::string after = me.SaveBuffer();
  const std::string pos = me.Position();
  ensureRelations();
  if (int rc = checkRestrict(before, true, &after); rc != Level_Benign) {
    // The linked fields go back to what they were; nothing is written.
    for (const Relation& r : relations_) {
      if (r.lookup || r.UpdateMode != RI_Restrict) continue;
      for (const RelationLink& l : r.links)
        std::memcpy(me.Buffer + l.my_offset, before.data() + l.my_offset,
                    static_cast<std::size_t>(l.size));
    }
    return rc;
  }
  // Children are touched only for cascade or clear relations with non-blank old links where at
  // least one linked field actually changed.
  for (const Relation& r : relations_) {
    if (r.lookup || (r.UpdateMode != RI_Cascade && r.UpdateMode != RI_Clear) ||
        linksBlank(r, before))
      continue;
    const bool changed = std::any_of(r.links.begin(), r.links.end(), [&](const RelationLink& l) {
      return std::memcmp(before.data() + l.my_offset, after.data() + l.my_offset,
                         static_cast<std::size_t>(l.size)) != 0;
    });
    if (!changed) continue;
    RelationManager& child = *r.related;
    for (;;) {
      bool found = false;
      // Children are sought by the old values, since they still carry the owner's old key.
      int rc = seekChild(r, before, found);
      if (rc != Level_Benign) return reportChild(child, Msg_RetrievalError);
      if (!found) break;
      const std::string child_before = child.file_->SaveBuffer();
      for (const RelationLink& l : r.links) {
        // A cascade copies the owner's new values into the child's links; a clear blanks them.
        if (r.UpdateMode == RI_Cascade)
          std::memcpy(child.file_->Buffer + l.his_offset, after.data() + l.my_offset,
                      static_cast<std::size_t>(l.size));
        else
          std::memset(child.file_->Buffer + l.his_offset, l.his_text ? ' ' : 0,
                      static_cast<std::size_t>(l.size));
      }
      // The child follows its owner's new key in this transaction: the owner is not written
      // yet, so the child's write does not look for it.
      OwnerCheckPause pause(*child.file_);
      rc = child.updateRecord(child_before, depth + 1);
      if (rc != Level_Benign) return rc;
    }
  }
  // Same steps as a delete: take the record up again if a related manager of this table moved it,
  // then restore the changed bytes before writing.
  if (me.Position() != pos && me.TryReget(pos) != Level_Benign)
    return me.Report(Msg_PutError, me.LastStatus());
  me.RestoreBuffer(after);
  const int rc = me.TryUpdate();
  // Nested write failures are reported here; the top level leaves that to Update.
  if (rc != Level_Benign && depth > 0) return me.ReportWriteFailure(me.LastStatus(), false);
  own_failed_ = rc != Level_Benign;
  return rc;
}

int RelationManager::Update() {
  if (!file_) return Level_Notify;
  FileManager& me = *file_;
  ensureRelations();
  if (int rc = me.UseFile(UseType_Use); rc != Level_Benign) return rc;
  const std::string after = me.SaveBuffer();
  const std::string pos = me.Position();
  // The record as stored: as the manager last read it, else read again.
  std::string before;
  // The stored record comes from the last read when it is at the same position; else it is read
  // again, the changed bytes restored; failing both, before equals after, so no link counts as
  // changed.
  if (!pos.empty() && me.LastRecordPosition() == pos && !me.LastRecord().empty()) {
    before = me.LastRecord();
  } else if (!pos.empty() && me.TryReget(pos) == Level_Benign) {
    before = me.SaveBuffer();
    me.RestoreBuffer(after);
  } else {
    before = after;
  }
  // Only a changed link of a non-lookup relation with an update rule needs the relational path.
  const bool linked_change =
      std::any_of(relations_.begin(), relations_.end(), [&](const Relation& r) {
        return !r.lookup && r.UpdateMode != RI_None &&
               std::any_of(r.links.begin(), r.links.end(), [&](const RelationLink& l) {
                 return std::memcmp(before.data() + l.my_offset, after.data() + l.my_offset,
                                    static_cast<std::size_t>(l.size)) != 0;
               });
      });
  // Without such a change a plain file-manager update is enough: no walk, no transaction.
  if (!linked_change) return me.Update();

  std::vector<RelationManager*> involved;
  collect(involved, true);
  std::vector<store::File*> files;
  for (RelationManager* m : involved) {
    if (int rc = m->file_->UseFile(UseType_Use); rc != Level_Benign) return rc;
    files.push_back(m->file_->File);
  }
  std::unique_ptr<store::Transaction> t;
  if (UseLogout) {
    store::Status s = store::Transaction::begin(files, LogoutTimeout, t);
    if (!s.ok()) return me.Report(Msg_LogoutError, s);
  }
  own_failed_ = false;
  const int rc = updateRecord(before, 0);
  if (rc == Level_Benign) {
    if (t) {
      store::Status s = t->commit();
      // A failed commit is reported as a put error; the transaction's changes do not stand.
      if (!s.ok()) return me.Report(Msg_PutError, s);
    }
    return Level_Benign;
  }
  const store::Status own = me.LastStatus();
  const bool own_failed = own_failed_;
  if (t) t->rollback();
  // An own write failure at the Notify level is reported here; child failures were already
  // reported inside updateRecord.
  if (rc == Level_Notify && own_failed) return me.ReportWriteFailure(own, false);
  return rc;
}

int RelationManager::CancelAutoInc() {
  if (!file_) return Level_Notify;
  FileManager& me = *file_;
  // Nothing is reserved, so there is nothing to cancel.
  if (!me.HasReservation()) return Level_Benign;
  if (int rc = me.UseFile(UseType_Use); rc != Level_Benign) return rc;
  if (me.TryReget(me.ReservedPosition()) != Level_Benign) {
    // The reserved record is already gone, so only the file manager's reservation is cancelled.
    if (me.LastStatus().code == store::RecordNotFound) return me.CancelAutoInc();  // already gone
    return me.Report(Msg_DeleteError, me.LastStatus());
  }
  // Deletes the reserved record without asking, so its relations are applied like any delete.
  return Delete(false);
}

}  // namespace fw
