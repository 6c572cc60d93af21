/*
 * Tests RelationManager on a parent table and a child table linked by the parent's number. A
 * fixture builds both tables with file managers whose deletes can be made to fail on chosen calls,
 * and binds a relation manager to each. ParentRelations registers one relation to the children,
 * with modes the test sets before first need; ChildRelations registers a plain lookup back. Each
 * test seeds records, drives Open, Close, Delete, Update or CancelAutoInc, then checks the stored
 * rows and the message captions the recording presenter captured. OwnerRace forks a deleting
 * process and an inserting one, on table files and on a PostgreSQL server.
 */
#include "framework/relation_manager.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <vector>

#include "framework/test_support.h"
#include "framework/window_manager.h"
#include "runtime/window.h"
#include "store/data_set.h"
#include "store/test_support.h"

namespace {

using namespace fw_test;
using fw::FileManager;
using fw::RelationManager;

// A file manager whose deletes fail on chosen calls (counted from 1), as a record held by another
// station would make them fail.
class FailingDeletes : public FileManager {
 public:
  // Call numbers on which TryDelete fails, matched against `calls`; a test that reuses the object
  // must reset `calls` itself.
  std::vector<int> fail_on;
  int calls = 0;
  // The call is counted before the check, so with fail_on {2} the first delete reaches the real
  // file manager and only the second returns a RecordHeld result, leaving its record in place.
  int TryDelete() override {
    ++calls;
    for (int n : fail_on)
      if (n == calls) return result(store::Status::error(store::RecordHeld, "held for the test"));
    return FileManager::TryDelete();
  }
};

// The modes are read only when DeferedAddRelations runs, so setModes must come before the first
// Open, Delete, Update or Relations(); `registered` lets a test see that this happens once.
class ParentRelations : public RelationManager {
 public:
  RelationManager* child = nullptr;
  int update_mode = fw::RI_None, delete_mode = fw::RI_None;
  Parent* prec = nullptr;
  Child* crec = nullptr;
  int registered = 0;
  // With this set, the parent's number is matched against the children's LINE, which does not lead
  // CHI_BY_PARENT_LINE, so the children cannot be sought by the key's leading field.
  bool link_to_line = false;  // link the parent's number with the lines' LINE instead
  void DeferedAddRelations() override {
    ++registered;
    // The relation must come first: AddRelationLink adds to the relation registered last.
    AddRelation(*child, update_mode, delete_mode, CHI_BY_PARENT_LINE);
    if (link_to_line)
      AddRelationLink(prec->ID, crec->LINE);
    else
      AddRelationLink(prec->ID, crec->PARENTID);
    RelationManager::DeferedAddRelations();
  }
};

class ChildRelations : public RelationManager {
 public:
  RelationManager* parent = nullptr;
  // A lookup with no integrity rules: crm's Open reaches the parent table through it.
  void DeferedAddRelations() override { AddRelation(*parent); }
};

class RelationManagerTest : public ::testing::Test {
 protected:
  TempDir dir;
  TestErrors te;
  // Raw pointers are kept so tests can set fail_on after ownership passes to the TestTables below;
  // they are declared before p and c, so they exist when those are built.
  FailingDeletes* pfail = new FailingDeletes;
  FailingDeletes* cfail = new FailingDeletes;
  TestTable<Parent> p{parentDef(), te.errors, std::unique_ptr<FileManager>(pfail)};
  TestTable<Child> c{childDef(), te.errors, std::unique_ptr<FileManager>(cfail)};
  ParentRelations prm;
  ChildRelations crm;

  RelationManagerTest() {
    p.fm->AddKey(PAR_BY_ID, "Parent by id", 1);
    p.fm->AddKey(PAR_BY_NAME, "Parent by name", 0);
    c.fm->AddKey(CHI_BY_PARENT_LINE, "Child by parent and line", 2);
    // use_logout is true, so every Delete and Update here runs inside one store transaction.
    prm.Init(*p.fm, true);
    crm.Init(*c.fm, true);
    prm.child = &crm;
    prm.prec = &p.rec;
    prm.crec = &c.rec;
    crm.parent = &prm;
  }
  // Kill closes whatever a test's Open left open.
  ~RelationManagerTest() override {
    prm.Kill();
    crm.Kill();
  }
  void setModes(int update_mode, int delete_mode) {
    prm.update_mode = update_mode;
    prm.delete_mode = delete_mode;
  }
  RecordingPresenter& shown() { return *te.presenter; }

  // The number returned is the one PrimeRecord(true) put in the buffer; on an empty table the
  // tests expect 1, 2, 3 in turn.
  int addParent(std::string_view name) {
    p.fm->ClearBuffer();
    rt::setFixed(p.rec.NAME, name);
    EXPECT_EQ(p.fm->PrimeRecord(true), fw::Level_Benign);
    EXPECT_EQ(p.fm->Insert(), fw::Level_Benign);
    return p.rec.ID;
  }
  void addChild(int parent, std::string_view note) {
    c.fm->ClearBuffer();
    c.rec.PARENTID = static_cast<std::uint16_t>(parent);
    rt::setFixed(c.rec.NOTE, note);
    EXPECT_EQ(c.fm->PrimeRecord(true), fw::Level_Benign);
    EXPECT_EQ(c.fm->Insert(), fw::Level_Benign);
  }
  // The fetch also makes this record current in p.rec, which is what Delete and Update act on; any
  // level but Level_Benign counts as not found.
  bool fetchParent(int id) {
    p.rec.ID = static_cast<std::uint16_t>(id);
    return p.fm->TryFetch(PAR_BY_ID) == fw::Level_Benign;
  }
  // Lines per parent number, read in key order.
  std::map<int, int> childrenByParent() {
    std::map<int, int> out;
    EXPECT_EQ(c.fm->Set(CHI_BY_PARENT_LINE), fw::Level_Benign);
    while (c.fm->TryNext() == fw::Level_Benign) ++out[c.rec.PARENTID];
    return out;
  }
  // Two parents: 1 with three lines, 2 with two.
  void addFamilies() {
    ASSERT_EQ(addParent("one"), 1);
    ASSERT_EQ(addParent("two"), 2);
    for (const char* n : {"a", "b", "c"}) addChild(1, n);
    for (const char* n : {"d", "e"}) addChild(2, n);
  }
};

TEST_F(RelationManagerTest, RelationsAreRegisteredOnFirstNeedOnly) {
  EXPECT_EQ(prm.registered, 0);
  ASSERT_EQ(prm.Open(), fw::Level_Benign);
  EXPECT_EQ(prm.registered, 1);
  ASSERT_EQ(prm.Relations().size(), 1u);
  EXPECT_EQ(prm.Relations()[0].HisKey, CHI_BY_PARENT_LINE);
  EXPECT_EQ(prm.Relations()[0].links.size(), 1u);
  // The second Open registers nothing again; the two Close calls match the two Opens.
  ASSERT_EQ(prm.Open(), fw::Level_Benign);
  EXPECT_EQ(prm.registered, 1);
  prm.Close();
  prm.Close();
}

// A window opens its tables through its window manager, whose Kill closes each one once.
TEST_F(RelationManagerTest, AWindowsKillClosesTheRelationsItOpenedOnce) {
  rt::Window window;
  fw::WindowManager w(window);
  ASSERT_EQ(w.OpenRelation(prm), fw::Level_Benign);
  ASSERT_EQ(w.OpenRelation(crm), fw::Level_Benign);
  ASSERT_TRUE(p.fm->Opened() && c.fm->Opened());
  ASSERT_EQ(w.Kill(), fw::Level_Benign);
  EXPECT_FALSE(p.fm->Opened());
  EXPECT_FALSE(c.fm->Opened());

  // After the window's Kill, its second Kill returns Level_Notify and must not close the table
  // this Open reopened.
  ASSERT_EQ(prm.Open(), fw::Level_Benign);  // another window's
  EXPECT_EQ(w.Kill(), fw::Level_Notify);    // already killed: closes nothing again
  EXPECT_TRUE(p.fm->Opened());
  prm.Close();
}

TEST_F(RelationManagerTest, OpenOpensRelatedTablesAndCloseClosesThem) {
  ASSERT_EQ(prm.Open(), fw::Level_Benign);
  EXPECT_TRUE(p.fm->Opened());
  EXPECT_TRUE(c.fm->Opened());
  ASSERT_EQ(crm.Open(), fw::Level_Benign);  // reaches the parent through its lookup
  prm.Close();
  // Each table stays open until every Open that reached it has been closed: the child was reached
  // by both prm and crm.
  EXPECT_TRUE(c.fm->Opened());  // still open for the child's own window
  crm.Close();
  EXPECT_FALSE(p.fm->Opened());
  EXPECT_FALSE(c.fm->Opened());
}

TEST_F(RelationManagerTest, LinksOutsideTheBuffersAreRefused) {
  std::uint16_t elsewhere = 0;
  // Registered directly, without DeferedAddRelations; `elsewhere` lies in neither record buffer.
  prm.AddRelation(crm, fw::RI_None, fw::RI_Cascade, CHI_BY_PARENT_LINE);
  EXPECT_FALSE(prm.AddRelationLink(elsewhere, c.rec.PARENTID));
  EXPECT_FALSE(prm.AddRelationLink(p.rec.ID, elsewhere));
  EXPECT_FALSE(prm.AddRelationLink(p.rec.NAME, c.rec.PARENTID));  // sizes differ
  EXPECT_TRUE(prm.AddRelationLink(p.rec.ID, c.rec.PARENTID));
}

TEST_F(RelationManagerTest, CascadeDeleteRemovesTheRecordWithItsChildren) {
  setModes(fw::RI_None, fw::RI_Cascade);
  addFamilies();
  ASSERT_TRUE(fetchParent(1));
  // Without the question: parent 1 and its three lines go, parent 2's two lines stay, and nothing
  // is shown.
  ASSERT_EQ(prm.Delete(false), fw::Level_Benign);
  EXPECT_FALSE(fetchParent(1));
  EXPECT_TRUE(fetchParent(2));
  EXPECT_EQ(childrenByParent(), (std::map<int, int>{{2, 2}}));
  EXPECT_TRUE(shown().shown().empty());
}

TEST_F(RelationManagerTest, DeleteAsksFirstAndOnlyYesDeletes) {
  setModes(fw::RI_None, fw::RI_Cascade);
  addFamilies();
  struct Case {
    int answer, expected;
    bool deleted;
  };
  // No comes first, so the same parent is still there for the Yes case to delete.
  for (const Case& k :
       {Case{fw::Button_No, fw::Level_User, false}, Case{fw::Button_Yes, fw::Level_Benign, true}}) {
    shown().clear();
    shown().answer(k.answer);
    ASSERT_TRUE(fetchParent(1));
    EXPECT_EQ(prm.Delete(true), k.expected);
    EXPECT_EQ(shown().captions(), std::vector<std::string>{"Confirm Delete"});
    EXPECT_EQ(fetchParent(1), !k.deleted);
    EXPECT_EQ(childrenByParent().count(1), k.deleted ? 0u : 1u);
  }
}

TEST_F(RelationManagerTest, ChildThatCannotBeDeletedLeavesEverything) {
  setModes(fw::RI_None, fw::RI_Cascade);
  addFamilies();
  // The first line is deleted before the second fails; the rollback brings it back, giving three
  // lines again.
  cfail->fail_on = {2};  // the first line goes, the second is held
  ASSERT_TRUE(fetchParent(1));
  EXPECT_EQ(prm.Delete(false), fw::Level_Notify);
  EXPECT_EQ(shown().captions(), std::vector<std::string>{"Record Not Deleted"});
  EXPECT_TRUE(fetchParent(1));
  EXPECT_EQ(childrenByParent(), (std::map<int, int>{{1, 3}, {2, 2}}));
}

TEST_F(RelationManagerTest, TransactionThatCannotBeginDeletesNothing) {
  setModes(fw::RI_None, fw::RI_Cascade);
  addFamilies();
  // Shorter than the 2000 ms default so the refused transaction does not slow the test.
  prm.LogoutTimeout = std::chrono::milliseconds(150);
  ASSERT_TRUE(fetchParent(1));
  {
    // Holding the child table's store keeps Delete from beginning its transaction within
    // LogoutTimeout, so Level_Notify comes back with nothing deleted.
    StationLock lock("CHILD.TPS", "BEGIN IMMEDIATE");
    ASSERT_TRUE(lock.ok());
    EXPECT_EQ(prm.Delete(false), fw::Level_Notify);
  }
  auto boxes = shown().shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Transaction Cancelled");
  EXPECT_NE(boxes[0].text.find("PARENT.TPS"), std::string::npos) << boxes[0].text;
  EXPECT_TRUE(fetchParent(1));
  EXPECT_EQ(childrenByParent(), (std::map<int, int>{{1, 3}, {2, 2}}));
}

TEST_F(RelationManagerTest, OwnDeleteFailureOffersToTryAgain) {
  setModes(fw::RI_None, fw::RI_Cascade);
  struct Case {
    const char* what;
    std::vector<int> answers;
    int expected;
    bool deleted;
  };
  const Case cases[] = {{"Yes tries again", {fw::Button_Yes}, fw::Level_Benign, true},
                        {"No gives up", {fw::Button_No}, fw::Level_Notify, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case kills and re-inits both file managers and seeds again, so addFamilies once more
    // gets numbers 1 and 2.
    TempDir own;
    p.fm->Kill();
    c.fm->Kill();
    p.fm->Init(p.file, te.errors);
    c.fm->Init(c.file, te.errors);
    p.fm->AddKey(PAR_BY_ID, "Parent by id", 1);
    c.fm->AddKey(CHI_BY_PARENT_LINE, "Child by parent and line", 2);
    shown().clear();
    addFamilies();
    pfail->calls = 0;
    // Only the parent's own first delete fails: Yes on Msg_RetryDelete runs the whole delete again
    // and it succeeds; No returns Level_Notify after the rollback.
    pfail->fail_on = {1};
    for (int a : k.answers) shown().answer(a);
    ASSERT_TRUE(fetchParent(1));
    EXPECT_EQ(prm.Delete(false), k.expected);
    EXPECT_EQ(shown().captions(), std::vector<std::string>{"Delete Error"});
    EXPECT_EQ(fetchParent(1), !k.deleted);
    // The lines deleted before the failure came back with the rollback.
    EXPECT_EQ(childrenByParent().count(1), k.deleted ? 0u : 1u);
    if (!k.deleted) {
      EXPECT_EQ(childrenByParent()[1], 3);
    }
    p.fm->Kill();
    c.fm->Kill();
  }
}

TEST_F(RelationManagerTest, RestrictRefusesToDeleteAParentWithChildren) {
  setModes(fw::RI_None, fw::RI_Restrict);
  addFamilies();
  // Parent 3 has no lines, so restrict lets it go while parent 1 with three lines is refused with
  // a message naming CHILD.TPS.
  ASSERT_EQ(addParent("lonely"), 3);
  ASSERT_TRUE(fetchParent(1));
  EXPECT_EQ(prm.Delete(false), fw::Level_Notify);
  auto boxes = shown().shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Referential Integrity Error (Delete)");
  EXPECT_NE(boxes[0].text.find("CHILD.TPS"), std::string::npos) << boxes[0].text;
  EXPECT_TRUE(fetchParent(1));
  EXPECT_EQ(childrenByParent(), (std::map<int, int>{{1, 3}, {2, 2}}));
  ASSERT_TRUE(fetchParent(3));
  EXPECT_EQ(prm.Delete(false), fw::Level_Benign);
  EXPECT_FALSE(fetchParent(3));
}

TEST_F(RelationManagerTest, ClearDeleteKeepsTheChildrenWithoutTheirLink) {
  setModes(fw::RI_None, fw::RI_Clear);
  addFamilies();
  ASSERT_TRUE(fetchParent(1));
  ASSERT_EQ(prm.Delete(false), fw::Level_Benign);
  EXPECT_FALSE(fetchParent(1));
  // Cleared links leave the three former lines of parent 1 under number 0.
  EXPECT_EQ(childrenByParent(), (std::map<int, int>{{0, 3}, {2, 2}}));
}

TEST_F(RelationManagerTest, ChangingTheLinkedFieldFollowsTheUpdateMode) {
  struct Case {
    const char* what;
    int mode;
    int expected;
    int stored_id;                // the parent's number afterwards
    std::map<int, int> children;  // lines per parent afterwards
    std::vector<std::string> captions;
  };
  const Case cases[] = {
      {"none", fw::RI_None, fw::Level_Benign, 5, {{1, 3}, {2, 2}}, {}},
      {"clear", fw::RI_Clear, fw::Level_Benign, 5, {{0, 3}, {2, 2}}, {}},
      {"restrict",
       fw::RI_Restrict,
       fw::Level_Notify,
       1,
       {{1, 3}, {2, 2}},
       {"Referential Integrity Error (Change)"}},
      {"cascade", fw::RI_Cascade, fw::Level_Benign, 5, {{2, 2}, {5, 3}}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TempDir own;
    p.fm->Kill();
    c.fm->Kill();
    // prm is killed and re-inited too, so DeferedAddRelations runs again with this case's update
    // mode.
    prm.Kill();
    prm.Init(*p.fm, true);
    p.fm->Init(p.file, te.errors);
    c.fm->Init(c.file, te.errors);
    p.fm->AddKey(PAR_BY_ID, "Parent by id", 1);
    c.fm->AddKey(CHI_BY_PARENT_LINE, "Child by parent and line", 2);
    setModes(k.mode, fw::RI_None);
    shown().clear();
    addFamilies();
    ASSERT_TRUE(fetchParent(1));
    // Changing the linked field from 1 to 5: none leaves the lines under 1, clear moves them to 0,
    // cascade moves them to 5, restrict refuses and puts 1 back in the buffer with nothing
    // written.
    p.rec.ID = 5;
    rt::setFixed(p.rec.NAME, "renamed");
    EXPECT_EQ(prm.Update(), k.expected);
    EXPECT_EQ(shown().captions(), k.captions);
    if (k.mode == fw::RI_Restrict) {
      EXPECT_EQ(p.rec.ID, 1);  // the link field is put back
    }
    EXPECT_TRUE(fetchParent(k.stored_id));
    EXPECT_EQ(childrenByParent(), k.children);
    p.fm->Kill();
    c.fm->Kill();
  }
}

TEST_F(RelationManagerTest, UpdateWithoutLinkChangeWritesOnlyTheRecord) {
  // Restrict would refuse a link change, but only NAME differs, so the record is written without
  // consulting the children.
  setModes(fw::RI_Restrict, fw::RI_None);
  addFamilies();
  ASSERT_TRUE(fetchParent(1));
  rt::setFixed(p.rec.NAME, "renamed");
  EXPECT_EQ(prm.Update(), fw::Level_Benign);
  ASSERT_TRUE(fetchParent(1));
  EXPECT_EQ(text(p.rec.NAME, 10), "renamed");
  EXPECT_TRUE(shown().shown().empty());
}

TEST_F(RelationManagerTest, ChildrenAreFoundWhenTheLinkDoesNotLeadTheKey) {
  setModes(fw::RI_None, fw::RI_Cascade);
  prm.link_to_line = true;
  addFamilies();
  ASSERT_TRUE(fetchParent(2));
  // Under link_to_line, deleting parent 2 cascades to the lines whose LINE is 2, one under each
  // parent: {1:3, 2:2} becomes {1:2, 2:1}.
  ASSERT_EQ(prm.Delete(false), fw::Level_Benign);
  // The second line of each parent went with parent 2.
  EXPECT_EQ(childrenByParent(), (std::map<int, int>{{1, 2}, {2, 1}}));
  c.rec.PARENTID = 1;
  c.rec.LINE = 2;
  EXPECT_EQ(c.fm->TryFetch(CHI_BY_PARENT_LINE), fw::Level_Notify);
}

TEST_F(RelationManagerTest, CancelAutoIncDeletesTheNewRecordByTheRulesWithoutAsking) {
  setModes(fw::RI_None, fw::RI_Cascade);
  addFamilies();
  p.fm->ClearBuffer();
  rt::setFixed(p.rec.NAME, "new");
  // PrimeRecord reserves number 3 without inserting the parent; a line is then added under it.
  ASSERT_EQ(p.fm->PrimeRecord(true), fw::Level_Benign);
  const int id = p.rec.ID;
  ASSERT_EQ(id, 3);
  addChild(id, "x");
  ASSERT_TRUE(fetchParent(2));  // the browse reads on meanwhile
  // The buffer now holds parent 2, yet the reserved record 3 and its line are what go, and no
  // question is shown.
  EXPECT_EQ(prm.CancelAutoInc(), fw::Level_Benign);
  EXPECT_TRUE(shown().shown().empty());
  EXPECT_FALSE(fetchParent(id));
  EXPECT_TRUE(fetchParent(1));
  EXPECT_EQ(childrenByParent(), (std::map<int, int>{{1, 3}, {2, 2}}));
}

// One process deletes every parent with its children while another keeps adding children to
// them: a child's write either goes in before its parent's delete begins (and goes with the
// others) or finds its parent gone and writes nothing. Afterwards no child is left.
class OwnerRace : public RelationManagerTest {
 protected:
  // 30 parents, each seeded with one line; the writer tries 4 rounds of one insert per parent.
  static constexpr int kParents = 30, kRounds = 4;

  // Runs `role` in a process of its own; its exit status is what it returns.
  template <class Role>
  pid_t fork_(Role role) {
    const pid_t pid = fork();
    // The child leaves through _exit, so no test teardown or destructor runs in it; true becomes
    // exit status 0.
    if (pid == 0) _exit(role() ? 0 : 1);
    return pid;
  }
  void race() {
    {
      // Seeded through Files of their own, closed again before the desks fork.
      Parent pr{};
      Child ch{};
      store::File pf(parentDef(), &pr), cf(childDef(), &ch);
      ASSERT_TRUE(pf.open().ok() && cf.open().ok());
      for (int id = 1; id <= kParents; ++id) {
        pr = {};
        pr.ID = static_cast<std::uint16_t>(id);
        rt::setFixed(pr.NAME, "p" + std::to_string(id));
        ASSERT_TRUE(pf.add().ok());
        ch = {};
        ch.PARENTID = pr.ID;
        ch.LINE = 1;
        ASSERT_TRUE(cf.add().ok());
      }
    }
    // Each parent gets up to 20 attempts, since a delete can fail while the writer is busy on the
    // child table; the deleter succeeds only if all 30 go.
    const pid_t deleter = fork_([&] {
      int deleted = 0;
      for (int id = 1; id <= kParents; ++id)
        for (int attempt = 0; attempt < 20; ++attempt)
          if (fetchParent(id) && prm.Delete(false) == fw::Level_Benign) {
            ++deleted;
            break;
          }
      return deleted == kParents;
    });
    // A failed insert is not an error here: the writer fails only when its Open fails.
    const pid_t writer = fork_([&] {
      // As a window opens its tables: through the children's relation manager.
      if (crm.Open() != fw::Level_Benign) return false;
      int added = 0;
      for (int round = 0; round < kRounds; ++round)
        for (int id = 1; id <= kParents; ++id) {
          c.fm->ClearBuffer();
          c.rec.PARENTID = static_cast<std::uint16_t>(id);
          if (c.fm->PrimeRecord(true) == fw::Level_Benign && c.fm->Insert() == fw::Level_Benign)
            ++added;
        }
      return true;
    });
    // Both processes must be reaped with exit status 0 before the tables are checked.
    for (pid_t pid : {deleter, writer}) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "desk " << pid;
    }
    Parent pr{};
    Child ch{};
    store::File pf(parentDef(), &pr), cf(childDef(), &ch);
    ASSERT_TRUE(pf.open().ok() && cf.open().ok());
    // Afterwards the parent table must be empty and no line of any parent may remain; the set
    // collects the numbers of leftover lines' parents.
    EXPECT_EQ(pf.records(), 0);
    std::set<int> orphans;
    ASSERT_TRUE(cf.set(0).ok());
    while (cf.next().ok()) orphans.insert(ch.PARENTID);
    EXPECT_TRUE(orphans.empty()) << orphans.size() << " parents have children left";
  }
};

TEST_F(OwnerRace, ChildrenWrittenWhileTheirParentsGoNeverOutliveThemInTableFiles) {
  setModes(fw::RI_None, fw::RI_Cascade);
  race();
}

TEST_F(OwnerRace, ChildrenWrittenWhileTheirParentsGoNeverOutliveThemOnAServer) {
  const char* server = store_test::testServer();
  if (!server) GTEST_SKIP() << "no PostgreSQL server: TPS_TEST_PG is not set (./test starts one)";
  // The schema name carries the process id, so runs of this test on the same server use separate
  // schemas.
  const std::string schema = "fw_owner_race_" + std::to_string(getpid());
  std::string fault;
  ASSERT_TRUE(store::configureDataSet(std::string(server) + " schema=" + schema, fault)) << fault;
  setModes(fw::RI_None, fw::RI_Cascade);
  race();
  (void)store::configureDataSet("", fault);
  std::string error;
  EXPECT_TRUE(store_test::dropTestSchema(schema, &error)) << error;
}

}  // namespace
