/*
 * Exercises the traits-driven table managers on two tables, PARENT and CHILD, declared as a
 * program declares them. Each has per-thread buffers and manager variables, and a traits struct
 * naming its definition, buffer, keys and references, plus relations for PARENT. The fixture
 * installs a test error manager and runs DctInit; teardown releases the thread's tables and
 * restores the earlier error manager. Each test therefore starts with fresh managers bound and no
 * file touched. The tests follow the life cycle: binding, first use, relations on first need, kill
 * and release, per-thread separation, and running without an error manager.
 */
#include "framework/table_managers.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/test_support.h"

namespace fw_test {
namespace {

// PARENT with its lines CHILD as a program declares them: PARENT numbered by its key and
// cascading its deletes to CHILD; CHILD declaring no relation of its own.
thread_local Parent PAR{};
thread_local Child CHI{};

struct PARENT_Table;
struct CHILD_Table;
// All eight manager variables are thread_local, so each thread's DctInit binds and frees only its
// own managers.
thread_local fw::FileManager* Access_PARENT = nullptr;
thread_local fw::RelationManager* Relate_PARENT = nullptr;
thread_local std::unique_ptr<fw::HideAccess<PARENT_Table>> Access_PARENT_Owner;
thread_local std::unique_ptr<fw::HideRelate<PARENT_Table>> Relate_PARENT_Owner;
thread_local fw::FileManager* Access_CHILD = nullptr;
thread_local fw::RelationManager* Relate_CHILD = nullptr;
thread_local std::unique_ptr<fw::HideAccess<CHILD_Table>> Access_CHILD_Owner;
thread_local std::unique_ptr<fw::HideRelate<CHILD_Table>> Relate_CHILD_Owner;

struct PARENT_Table {
  static const store::TableDef& def() { return parentDef(); }
  static Parent& buffer() { return PAR; }
  // PAR_BY_ID numbers component 1, so priming a new PARENT gives it the next ID; PAR_BY_NAME is
  // not numbered.
  static constexpr fw::TableKey keys[] = {{PAR_BY_ID, "By number", 1}, {PAR_BY_NAME, "By name", 0}};
  static fw::TableRefs<PARENT_Table> refs() {
    return {Access_PARENT, Relate_PARENT, Access_PARENT_Owner, Relate_PARENT_Owner};
  }
  // Runs on first need through HideRelate::DeferedAddRelations. By then DctInit has made and
  // referenced every table's managers, so Relate_CHILD is set. The relation cascades deletes to
  // the CHILD rows whose PARENTID equals PAR.ID.
  static void relations(fw::RelationManager& self) {
    self.AddRelation(*Relate_CHILD, fw::RI_None, fw::RI_Cascade, CHI_BY_PARENT_LINE);
    self.AddRelationLink(PAR.ID, CHI.PARENTID);
  }
};

// CHILD has no relations function, so the requires check in DeferedAddRelations registers nothing
// for it.
struct CHILD_Table {
  static const store::TableDef& def() { return childDef(); }
  static Child& buffer() { return CHI; }
  // Component 2, LINE, is numbered within each PARENTID.
  static constexpr fw::TableKey keys[] = {{CHI_BY_PARENT_LINE, "By parent and line", 2}};
  static fw::TableRefs<CHILD_Table> refs() {
    return {Access_CHILD, Relate_CHILD, Access_CHILD_Owner, Relate_CHILD_Owner};
  }
};

using Dictionary = fw::TableDictionary<PARENT_Table, CHILD_Table>;

class TableManagersTest : public ::testing::Test {
 protected:
  TempDir dir;
  TestErrors te;
  // Initialised before the constructor body replaces the error manager, so the destructor can
  // restore the earlier one.
  fw::ErrorClass* before = fw::TableErrors();

  TableManagersTest() {
    fw::SetTableErrors(&te.errors);
    Dictionary::DctInit();
  }
  ~TableManagersTest() override {
    // ReleaseThreadTables kills any managers still there before it drops the File instances.
    Dictionary::ReleaseThreadTables();
    fw::SetTableErrors(before);
  }
};

TEST_F(TableManagersTest, DctInitBindsEveryManagerAndTouchesNoFile) {
  ASSERT_NE(Access_PARENT, nullptr);
  ASSERT_NE(Access_CHILD, nullptr);
  EXPECT_EQ(Access_PARENT, Access_PARENT_Owner.get());
  EXPECT_EQ(Relate_PARENT, Relate_PARENT_Owner.get());
  EXPECT_EQ(Relate_PARENT->Me(), Access_PARENT);
  EXPECT_EQ(Relate_CHILD->Me(), Access_CHILD);
  EXPECT_EQ(Access_PARENT->Buffer, reinterpret_cast<unsigned char*>(&PAR));
  EXPECT_EQ(Access_PARENT->RecordSize, static_cast<int>(sizeof(Parent)));
  EXPECT_EQ(Access_PARENT->File, &fw::ThreadTable<PARENT_Table>::get());
  EXPECT_EQ(Access_PARENT->Errors, &te.errors);
  EXPECT_TRUE(Relate_PARENT->UseLogout);
  // Init leaves Initialized false and registers no keys; the first UseFile does that setup.
  EXPECT_FALSE(Access_PARENT->Initialized);
  EXPECT_TRUE(Access_PARENT->Keys().empty());
  EXPECT_FALSE(dir.exists("PARENT.TPS"));
  EXPECT_FALSE(dir.exists("CHILD.TPS"));
}

TEST_F(TableManagersTest, FirstUseSetsTheTableUpAndCreatesItsFile) {
  // UseType_Initialize only sets the manager up; the file appears once a record is inserted.
  ASSERT_EQ(Access_PARENT->UseFile(fw::UseType_Initialize), fw::Level_Benign);
  EXPECT_FALSE(dir.exists("PARENT.TPS"));
  EXPECT_TRUE(Access_PARENT->Initialized && Access_PARENT->Create);
  EXPECT_EQ(Access_PARENT->LockRecover, fw::kTableLockRecover);
  EXPECT_EQ(Access_PARENT->FileNameValue, "PARENT.TPS");
  ASSERT_EQ(Access_PARENT->Keys().size(), 2u);
  EXPECT_EQ(Access_PARENT->GetKeyDescription(PAR_BY_NAME), "By name");
  EXPECT_EQ(Access_PARENT->PrimaryKey, PAR_BY_ID);
  EXPECT_TRUE(Access_PARENT->HasAutoInc);

  // Numbering and the cascade declared in the traits work through the managers.
  ASSERT_EQ(Access_PARENT->PrimeRecord(), fw::Level_Benign);
  // The auto-numbered key gives the first parent ID 1 on an empty table.
  EXPECT_EQ(PAR.ID, 1);
  ASSERT_EQ(Access_PARENT->Insert(), fw::Level_Benign);
  EXPECT_TRUE(dir.exists("PARENT.TPS"));
  for (int i = 0; i < 2; ++i) {
    Access_CHILD->ClearBuffer();
    CHI.PARENTID = PAR.ID;
    ASSERT_EQ(Access_CHILD->PrimeRecord(true), fw::Level_Benign);
    // Lines are numbered within their parent: 1, then 2.
    EXPECT_EQ(CHI.LINE, i + 1);
  }
  PAR.ID = 1;
  ASSERT_EQ(Access_PARENT->Fetch(PAR_BY_ID), fw::Level_Benign);
  // Deleting the parent cascades to both child lines, leaving CHILD empty, and no message box is
  // shown.
  ASSERT_EQ(Relate_PARENT->Delete(false), fw::Level_Benign);
  EXPECT_EQ(Access_CHILD->Records(), 0);
  EXPECT_TRUE(te.presenter->shown().empty());
}

TEST_F(TableManagersTest, RelationsComeFromTheTraitsOnFirstNeedOnly) {
  // Asking for the relations pulls PARENT's single relation from its traits.
  ASSERT_EQ(Relate_PARENT->Relations().size(), 1u);
  EXPECT_EQ(Relate_PARENT->Relations()[0].related, Relate_CHILD);
  EXPECT_EQ(Relate_PARENT->Relations()[0].DeleteMode, fw::RI_Cascade);
  EXPECT_TRUE(Relate_CHILD->Relations().empty());  // a table without relations registers none
}

TEST_F(TableManagersTest, DctKillAndReleaseLeaveNothingBehind) {
  ASSERT_EQ(Relate_PARENT->Open(), fw::Level_Benign);
  store::File* instance = &fw::ThreadTable<PARENT_Table>::get();
  ASSERT_TRUE(instance->isOpen());
  // After DctKill the open instance is closed and all eight variables are null.
  Dictionary::DctKill();
  EXPECT_FALSE(Access_PARENT || Relate_PARENT || Access_CHILD || Relate_CHILD);
  EXPECT_FALSE(Access_PARENT_Owner || Relate_PARENT_Owner || Access_CHILD_Owner ||
               Relate_CHILD_Owner);
  EXPECT_FALSE(instance->isOpen());
  Dictionary::DctInit();  // again on the same thread, then released with the managers still there
  ASSERT_NE(Access_PARENT, nullptr);
  Dictionary::ReleaseThreadTables();
  EXPECT_FALSE(Access_PARENT || Relate_PARENT_Owner);
  EXPECT_FALSE(fw::ThreadTable<PARENT_Table>::get().isOpen());
}

TEST_F(TableManagersTest, EveryThreadHasItsOwnManagersAndInstances) {
  const void* theirs = nullptr;
  const void* their_file = nullptr;
  // A new thread starts with its own null variables and builds managers over its own File
  // instance.
  std::thread t([&] {
    EXPECT_EQ(Access_PARENT, nullptr);
    Dictionary::DctInit();
    theirs = Access_PARENT;
    their_file = Access_PARENT->File;
    Dictionary::ReleaseThreadTables();
  });
  t.join();
  EXPECT_NE(theirs, nullptr);
  EXPECT_NE(theirs, Access_PARENT);
  EXPECT_NE(their_file, Access_PARENT->File);
}

TEST(TableManagers, WithoutAnErrorManagerEveryUseFailsQuietly) {
  TempDir dir;
  fw::ErrorClass* before = fw::TableErrors();
  // With no error manager, UseFile skips the first-use setup because it checks Errors. Open then
  // returns Level_Notify and no file is created.
  fw::SetTableErrors(nullptr);
  Dictionary::DctInit();
  EXPECT_EQ(Access_PARENT->Open(), fw::Level_Notify);
  EXPECT_FALSE(dir.exists("PARENT.TPS"));
  Dictionary::ReleaseThreadTables();
  fw::SetTableErrors(before);
}

}  // namespace
}  // namespace fw_test
