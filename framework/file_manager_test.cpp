/*
 * Exercises fw::FileManager through TestTable fixtures over a parent table keyed by id and by
 * name, and over a child table keyed by parent and line. The tests cover key registration, counted
 * opening and closing, and numbering by PrimeRecord, which works per table or per parent and
 * retries with yes/no questions. They also cover inserts and updates that clash or cannot be
 * stored, reading in key order, and numbering from concurrent threads and processes. TestErrors
 * holds a RecordingPresenter: answers queued on it drive the questions, and the boxes it records
 * are what most tests check.
 */
#include "framework/file_manager.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "framework/test_support.h"

namespace {

using namespace fw_test;
using fw::FileManager;

// Each ParentTable gets its own manager, so two tables never share numbering or reservation state.
std::unique_ptr<FileManager> parentManager() { return std::make_unique<FileManager>(); }

// The id key is registered with 1 and the name key with 0; the first test shows the manager then
// reports HasAutoInc with PrimaryKey PAR_BY_ID.
struct ParentTable : TestTable<Parent> {
  explicit ParentTable(fw::ErrorClass& errors, const store::TableDef& def = parentDef())
      : TestTable<Parent>(def, errors, parentManager()) {
    fm->AddKey(PAR_BY_ID, "Parent by id", 1);
    fm->AddKey(PAR_BY_NAME, "Parent by name", 0);
  }
  // Primes a new parent named `name`; returns the manager's result.
  int prime(std::string_view name) {
    // Clearing first stops the previous record's fields, such as ID, from carrying into the new
    // one; only NAME is set before numbering.
    fm->ClearBuffer();
    rt::setFixed(rec.NAME, name);
    return fm->PrimeRecord(true);
  }
};

struct ChildTable : TestTable<Child> {
  explicit ChildTable(fw::ErrorClass& errors)
      : TestTable<Child>(childDef(), errors, std::make_unique<FileManager>()) {
    // The child key is registered with 2; the line test shows LINE is numbered within each
    // PARENTID.
    fm->AddKey(CHI_BY_PARENT_LINE, "Child by parent and line", 2);
  }
};

// Each test gets a fresh TempDir and a TestErrors whose presenter records every box shown.
class FileManagerTest : public ::testing::Test {
 protected:
  TempDir dir;
  TestErrors te;
  RecordingPresenter& shown() { return *te.presenter; }
};

TEST_F(FileManagerTest, KeysAndSettingsAreRegisteredWithoutTouchingTheFile) {
  ParentTable p(te.errors);
  EXPECT_TRUE(p.fm->Initialized);
  EXPECT_EQ(p.fm->FileNameValue, "PARENT.TPS");
  EXPECT_TRUE(p.fm->HasAutoInc);
  EXPECT_EQ(p.fm->PrimaryKey, PAR_BY_ID);
  EXPECT_EQ(p.fm->GetKeyDescription(PAR_BY_NAME), "Parent by name");
  // Key number 7 is outside the keys the parent table defines, so AddKey refuses it.
  EXPECT_FALSE(p.fm->AddKey(7, "no such key", 0));
  // A 100-character description is accepted but cut to kMaxKeyDescription characters.
  EXPECT_TRUE(p.fm->AddKey(PAR_BY_NAME, std::string(100, 'x'), 0));
  EXPECT_EQ(p.fm->GetKeyDescription(PAR_BY_NAME).size(), FileManager::kMaxKeyDescription);
  // Initializing the file's use returns Benign without creating PARENT.TPS.
  EXPECT_EQ(p.fm->UseFile(fw::UseType_Initialize), fw::Level_Benign);
  EXPECT_FALSE(dir.exists("PARENT.TPS"));
}

TEST_F(FileManagerTest, OpenAndCloseAreCounted) {
  ParentTable p(te.errors);
  // Opens are counted: after two opens, the first Close leaves the file open and only the second
  // one closes it.
  ASSERT_EQ(p.fm->Open(), fw::Level_Benign);
  EXPECT_TRUE(dir.exists("PARENT.TPS"));
  ASSERT_EQ(p.fm->Open(), fw::Level_Benign);
  p.fm->Close();
  EXPECT_TRUE(p.fm->Opened());
  p.fm->Close();
  EXPECT_FALSE(p.fm->Opened());
  EXPECT_TRUE(shown().shown().empty());
}

TEST_F(FileManagerTest, NumbersAreHighestPlusOne) {
  ParentTable p(te.errors);
  std::vector<int> ids;
  for (const char* name : {"a", "b", "c"}) {
    ASSERT_EQ(p.prime(name), fw::Level_Benign);
    ids.push_back(p.rec.ID);
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p.fm->Records(), 3);

  // Deleting the highest frees its number; a gap below the highest is not reused.
  p.rec.ID = 3;
  ASSERT_EQ(p.fm->Fetch(PAR_BY_ID), fw::Level_Benign);
  ASSERT_EQ(p.fm->Delete(), fw::Level_Benign);
  ASSERT_EQ(p.prime("d"), fw::Level_Benign);
  EXPECT_EQ(p.rec.ID, 3);
  p.rec.ID = 2;
  ASSERT_EQ(p.fm->Fetch(PAR_BY_ID), fw::Level_Benign);
  ASSERT_EQ(p.fm->Delete(), fw::Level_Benign);
  ASSERT_EQ(p.prime("e"), fw::Level_Benign);
  EXPECT_EQ(p.rec.ID, 4);
  EXPECT_TRUE(shown().shown().empty());
}

TEST_F(FileManagerTest, LinesAreNumberedWithinTheirParent) {
  ChildTable c(te.errors);
  struct Step {
    int parent, expected_line;
  };
  const Step steps[] = {{7, 1}, {7, 2}, {8, 1}, {7, 3}, {8, 2}, {1, 1}};
  for (const Step& s : steps) {
    c.fm->ClearBuffer();
    c.rec.PARENTID = static_cast<std::uint16_t>(s.parent);
    ASSERT_EQ(c.fm->PrimeRecord(true), fw::Level_Benign);
    EXPECT_EQ(c.rec.LINE, s.expected_line) << "parent " << s.parent;
    EXPECT_EQ(c.rec.PARENTID, s.parent);
  }
  EXPECT_EQ(c.fm->Records(), 6);
}

TEST_F(FileManagerTest, InsertAfterPrimingRewritesTheReservedRecord) {
  ParentTable p(te.errors);
  // Priming already writes record 1 to the file, so the Insert rewrites it and the count stays 1.
  ASSERT_EQ(p.prime("first"), fw::Level_Benign);
  rt::setFixed(p.rec.NAME, "changed");
  ASSERT_EQ(p.fm->Insert(), fw::Level_Benign);
  EXPECT_EQ(p.fm->Records(), 1);
  p.rec = {};
  p.rec.ID = 1;
  ASSERT_EQ(p.fm->Fetch(PAR_BY_ID), fw::Level_Benign);
  EXPECT_EQ(text(p.rec.NAME, 10), "changed");
}

// A reserved record is listed like any other: when another station rewrote it meanwhile, the
// insert does not write over that change (message 7) and the station's record stays.
TEST_F(FileManagerTest, InsertDoesNotWriteOverAReservedRecordAnotherStationRewrote) {
  ParentTable p(te.errors);
  ASSERT_EQ(p.prime("mine"), fw::Level_Benign);
  {
    // A second store::File with its own buffer stands for another station and rewrites the
    // reserved record directly.
    Parent other{};
    store::File f(parentDef(), &other);
    ASSERT_TRUE(f.open().ok());
    other.ID = p.rec.ID;
    ASSERT_TRUE(f.fetch(PAR_BY_ID).ok());
    rt::setFixed(other.NAME, "theirs");
    ASSERT_TRUE(f.put().ok());
  }
  rt::setFixed(p.rec.NAME, "late");
  // The manager notices the changed stored record and refuses with Notify and a "Record Not
  // Updated" box.
  EXPECT_EQ(p.fm->Insert(), fw::Level_Notify);
  EXPECT_EQ(shown().captions(), std::vector<std::string>{"Record Not Updated"});
  p.rec = {};
  p.rec.ID = 1;
  ASSERT_EQ(p.fm->Fetch(PAR_BY_ID), fw::Level_Benign);
  EXPECT_EQ(text(p.rec.NAME, 10), "theirs");
  EXPECT_EQ(p.fm->Records(), 1);
}

TEST_F(FileManagerTest, CancelAutoIncRemovesTheReservedRecordOnly) {
  ParentTable p(te.errors);
  ASSERT_EQ(p.prime("kept"), fw::Level_Benign);
  ASSERT_EQ(p.fm->Insert(), fw::Level_Benign);
  ASSERT_EQ(p.prime("dropped"), fw::Level_Benign);
  // Record 1 was inserted, and record 2 is now only reserved.
  ASSERT_EQ(p.rec.ID, 2);
  // Reading elsewhere in between does not change which record is dropped.
  p.rec.ID = 1;
  ASSERT_EQ(p.fm->Fetch(PAR_BY_ID), fw::Level_Benign);
  // Although the buffer now holds record 1, the cancel removes reservation 2.
  ASSERT_EQ(p.fm->CancelAutoInc(), fw::Level_Benign);
  EXPECT_FALSE(p.fm->HasReservation());
  EXPECT_EQ(p.fm->Records(), 1);
  p.rec.ID = 1;
  ASSERT_EQ(p.fm->Fetch(PAR_BY_ID), fw::Level_Benign);
  EXPECT_EQ(text(p.rec.NAME, 10), "kept");
  EXPECT_EQ(p.fm->CancelAutoInc(), fw::Level_Benign);  // nothing reserved any more
  EXPECT_EQ(p.fm->Records(), 1);
}

TEST_F(FileManagerTest, DuplicateKeyNamesTheKeyDescription) {
  struct Case {
    const char* what;
    bool update;
  };
  // Each case gets its own TempDir, so the update case does not meet the insert case's records.
  for (const Case& c : {Case{"insert", false}, Case{"update", true}}) {
    SCOPED_TRACE(c.what);
    TempDir own;
    shown().clear();
    ParentTable p(te.errors);
    ASSERT_EQ(p.prime("same"), fw::Level_Benign);
    ASSERT_EQ(p.fm->Insert(), fw::Level_Benign);
    int result;
    if (c.update) {
      ASSERT_EQ(p.prime("other"), fw::Level_Benign);
      ASSERT_EQ(p.fm->Insert(), fw::Level_Benign);
      // Renaming record 2 to "SAME" clashes with record 1's "same" on the name key.
      rt::setFixed(p.rec.NAME, "SAME");  // the name key ignores case
      result = p.fm->Update();
    } else {
      // ID 9 is free, so only the name key can clash here.
      p.rec.ID = 9;
      rt::setFixed(p.rec.NAME, "Same");
      result = p.fm->Insert();
    }
    // Both cases end in one "Duplicate Key Error" box that names the clashing key by its
    // description, and no record is added.
    EXPECT_EQ(result, fw::Level_Notify);
    auto boxes = shown().shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Duplicate Key Error");
    EXPECT_NE(boxes[0].text.find("Parent by name"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(p.fm->Records(), c.update ? 2 : 1);
  }
}

TEST_F(FileManagerTest, TextTheOemTableCannotHoldIsRefusedNamingTheCharacter) {
  // The same parent layout under another label, with its text stored as OEM.
  store::TableDef oem = parentDef();
  oem.label = "OEMPAR";
  oem.oem = true;
  ParentTable p(te.errors, oem);
  ASSERT_EQ(p.prime("Pe\xF1"
                    "a"),
            fw::Level_Benign);  // "Peña": OEM holds it
  ASSERT_EQ(p.fm->Insert(), fw::Level_Benign);

  // A new record: not written, and the message says which character and where.
  p.fm->ClearBuffer();
  // The buffer was cleared, so ID is set by hand for a plain Insert without priming.
  p.rec.ID = 2;
  rt::setFixed(p.rec.NAME, "5 \x80");  // the euro sign
  EXPECT_EQ(p.fm->Insert(), fw::Level_Notify);
  auto boxes = shown().shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Add Error");
  // The message gives the character's code point and the field it sits in.
  EXPECT_NE(boxes[0].text.find("(U+20AC) in PAR:NAME"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(p.fm->Records(), 1);

  // A change: not written, the stored record stays as it was.
  shown().clear();
  // Record 1 is fetched again so the update works on the stored record.
  p.rec.ID = 1;
  ASSERT_EQ(p.fm->Fetch(PAR_BY_ID), fw::Level_Benign);
  rt::setFixed(p.rec.NAME,
               "\x93"
               "Pe\xF1"
               "a\x94");  // typographic quotes
  EXPECT_EQ(p.fm->Update(), fw::Level_Notify);
  ASSERT_EQ(shown().shown().size(), 1u);
  EXPECT_NE(shown().shown()[0].text.find("(U+201C)"), std::string::npos) << shown().shown()[0].text;
  p.rec.ID = 1;
  ASSERT_EQ(p.fm->Fetch(PAR_BY_ID), fw::Level_Benign);
  // The refused update left the stored name as first inserted.
  EXPECT_EQ(rt::clipped(p.rec.NAME),
            "Pe\xF1"
            "a");
}

TEST_F(FileManagerTest, FailedNumberingAsksAndStopsOnNo) {
  // A new record that clashes with another unique key can never be added, whatever its number.
  struct Case {
    std::vector<int> answers;
    int expected_questions;
  };
  // Answering No to the first question stops at once; Yes first starts another round, which fails
  // again and asks again.
  const Case cases[] = {{{fw::Button_No}, 1}, {{fw::Button_Yes, fw::Button_No}, 2}};
  for (const Case& c : cases) {
    TempDir own;
    shown().clear();
    ParentTable p(te.errors);
    ASSERT_EQ(p.prime("taken"), fw::Level_Benign);
    ASSERT_EQ(p.fm->Insert(), fw::Level_Benign);
    for (int a : c.answers) shown().answer(a);
    // "TAKEN" clashes with "taken" on the name key, which ignores case, so no number can help; the
    // code (40) appears in every question.
    EXPECT_EQ(p.prime("TAKEN"), fw::Level_User);
    auto boxes = shown().shown();
    ASSERT_EQ(static_cast<int>(boxes.size()), c.expected_questions);
    for (const ShownBox& b : boxes) {
      EXPECT_EQ(b.caption, "Auto-Number Error");
      EXPECT_NE(b.text.find("(40)"), std::string::npos) << b.text;
    }
    // No reservation is left behind after the user stops.
    EXPECT_EQ(p.fm->Records(), 1);
    EXPECT_FALSE(p.fm->HasReservation());
  }
}

TEST_F(FileManagerTest, UnreadableHighestRaisesRetrievalErrorAndAddsNothing) {
  ParentTable p(te.errors);
  ASSERT_EQ(p.prime("one"), fw::Level_Benign);
  ASSERT_EQ(p.fm->Insert(), fw::Level_Benign);
  // A short busy timeout lets the locked read fail quickly instead of waiting.
  p.file.setBusyTimeout(std::chrono::milliseconds(100));
  {
    // While another connection holds an exclusive lock, the highest number cannot be read.
    StationLock lock("PARENT.TPS", "BEGIN EXCLUSIVE");
    ASSERT_TRUE(lock.ok());
    EXPECT_EQ(p.prime("two"), fw::Level_Notify);
  }
  auto boxes = shown().shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Record Retrieval Error");
  EXPECT_NE(boxes[0].text.find("PARENT.TPS"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(p.fm->Records(), 1);
}

TEST_F(FileManagerTest, MissingFileIsCreatedOnlyWhenAllowed) {
  store::TableDef no_create = parentDef();
  no_create.create = false;
  {
    // With creation turned off in both the table definition and the manager, a missing file is a
    // Fatal "Access Error" and nothing is created.
    ParentTable p(te.errors, no_create);
    p.fm->Create = false;
    EXPECT_EQ(p.fm->Open(), fw::Level_Fatal);
    EXPECT_FALSE(dir.exists("PARENT.TPS"));
    ASSERT_EQ(shown().captions(), std::vector<std::string>{"Access Error"});
  }
  shown().clear();
  {
    // The manager's Create is left as constructed here, and the missing file is created despite
    // the definition's create being false.
    ParentTable p(te.errors, no_create);
    ASSERT_EQ(p.fm->Open(), fw::Level_Benign);
    EXPECT_TRUE(dir.exists("PARENT.TPS"));
    EXPECT_TRUE(shown().shown().empty());
  }
}

TEST_F(FileManagerTest, CreationFailureRaisesCreateError) {
  ParentTable p(te.errors);
  // The path points into a directory that does not exist, so creating the file fails.
  p.file.setPath(dir.file("missing-directory/PARENT.TPS"));
  EXPECT_EQ(p.fm->Open(), fw::Level_Fatal);
  auto boxes = shown().shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "File Creation Error");
  EXPECT_NE(boxes[0].text.find("creating PARENT.TPS"), std::string::npos) << boxes[0].text;
}

TEST_F(FileManagerTest, NumbersNeverWrapAroundToZero) {
  ParentTable p(te.errors);
  p.fm->ClearBuffer();
  // 65535 is inserted directly as the highest number.
  p.rec.ID = 65535;
  rt::setFixed(p.rec.NAME, "top");
  ASSERT_EQ(p.fm->Insert(), fw::Level_Benign);
  shown().answer(fw::Button_No);
  // The next number after 65535 is refused with an Auto-Number Error instead of wrapping; after
  // No, nothing is added.
  EXPECT_EQ(p.prime("next"), fw::Level_User);
  EXPECT_EQ(shown().captions(), std::vector<std::string>{"Auto-Number Error"});
  EXPECT_EQ(p.fm->Records(), 1);
  p.rec.ID = 0;
  // There is no record 0, which confirms that no wrapped number was written.
  EXPECT_EQ(p.fm->TryFetch(PAR_BY_ID), fw::Level_Notify);
}

TEST_F(FileManagerTest, ReadingInKeyOrderStopsQuietlyAtTheEnds) {
  ParentTable p(te.errors);
  // Priming b, c, a gives them ids 1, 2, 3, so id order reads "bca" and name order reads "abc".
  for (const char* name : {"b", "c", "a"}) ASSERT_EQ(p.prime(name), fw::Level_Benign);
  struct Case {
    int key;
    bool forward;
    std::string expected;
  };
  const Case cases[] = {{PAR_BY_ID, true, "bca"},
                        {PAR_BY_ID, false, "acb"},
                        {PAR_BY_NAME, true, "abc"},
                        {PAR_BY_NAME, false, "cba"}};
  for (const Case& c : cases) {
    // Set positions before the first record for Next, and SetAfter positions after the last for
    // Previous.
    ASSERT_EQ(c.forward ? p.fm->Set(c.key) : p.fm->SetAfter(c.key), fw::Level_Benign);
    std::string seen;
    while ((c.forward ? p.fm->Next() : p.fm->Previous()) == fw::Level_Benign)
      seen += text(p.rec.NAME, 10);
    EXPECT_EQ(seen, c.expected) << "key " << c.key << (c.forward ? " forward" : " backward");
    // Running off either end leaves RecordNotAvailable as the last status without showing a box.
    EXPECT_EQ(p.fm->LastStatus().code, store::RecordNotAvailable);
  }
  // Positioned by the buffer's key value, and fetched by key.
  rt::setFixed(p.rec.NAME, "B");
  // SetFrom positions at the buffer's name value; "B" finds "b" because the name key ignores case.
  ASSERT_EQ(p.fm->SetFrom(PAR_BY_NAME), fw::Level_Benign);
  ASSERT_EQ(p.fm->Next(), fw::Level_Benign);
  EXPECT_EQ(text(p.rec.NAME, 10), "b");
  p.rec.ID = 9;
  // TryFetch of a missing id stays quiet, while Fetch of the same id shows a "Record Retrieval
  // Error".
  EXPECT_EQ(p.fm->TryFetch(PAR_BY_ID), fw::Level_Notify);
  EXPECT_TRUE(shown().shown().empty());
  EXPECT_EQ(p.fm->Fetch(PAR_BY_ID), fw::Level_Notify);
  EXPECT_EQ(shown().captions(), std::vector<std::string>{"Record Retrieval Error"});
}

TEST_F(FileManagerTest, FileOfAnotherLayoutIsRefusedWithAccessError) {
  {
    // The first open creates PARENT.TPS with the standard layout.
    ParentTable p(te.errors);
    ASSERT_EQ(p.fm->Open(), fw::Level_Benign);
  }
  store::TableDef other = parentDef();
  // A narrower second field and a 10-byte record describe a layout that differs from the stored
  // file.
  other.fields[1].size = 8;
  other.record_size = 10;
  ParentTable p(te.errors, other);
  EXPECT_EQ(p.fm->Open(), fw::Level_Fatal);
  auto boxes = shown().shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Access Error");
  // The file is refused with code (47) and is left closed.
  EXPECT_NE(boxes[0].text.find("(47)"), std::string::npos) << boxes[0].text;
  EXPECT_FALSE(p.fm->Opened());
}

// A file manager whose first adds fail, as adds refused by another station would.
class RefusedAdds : public FileManager {
 public:
  // How many first calls are refused; calls counts every call, refused or not.
  int refuse = 0;
  int calls = 0;
  int TryInsert() override {
    // A refused call returns a RecordHeld status converted by result, as an add blocked elsewhere
    // would.
    if (++calls <= refuse)
      return result(store::Status::error(store::RecordHeld, "held for the test"));
    return FileManager::TryInsert();
  }
};

TEST_F(FileManagerTest, NumberingTriesThreeTimesPerRound) {
  struct Case {
    int refused;
    std::vector<int> answers;
    int expected, calls, questions;
  };
  // With 2 refused, the third of three tries succeeds, and with 3 refused and Yes, the fourth
  // succeeds. With 6 refused, Yes then No gives two rounds of three, and with 3 refused, No stops
  // after one round.
  const Case cases[] = {
      {2, {}, fw::Level_Benign, 3, 0},                // the third attempt succeeds
      {3, {fw::Button_Yes}, fw::Level_Benign, 4, 1},  // Yes: a new round succeeds at once
      {6, {fw::Button_Yes, fw::Button_No}, fw::Level_User, 6, 2},  // two rounds of three, then No
      {3, {fw::Button_No}, fw::Level_User, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    TempDir own;
    shown().clear();
    // The TestTable takes ownership through the unique_ptr, and m stays valid as long as p does.
    auto* m = new RefusedAdds;
    m->refuse = c.refused;
    TestTable<Parent> p(parentDef(), te.errors, std::unique_ptr<FileManager>(m));
    p.fm->AddKey(PAR_BY_ID, "Parent by id", 1);
    for (int a : c.answers) shown().answer(a);
    EXPECT_EQ(p.fm->PrimeRecord(), c.expected);
    EXPECT_EQ(m->calls, c.calls);
    EXPECT_EQ(static_cast<int>(shown().shown().size()), c.questions);
    // A failed round leaves neither a record nor a reservation; a success leaves one reserved
    // record.
    EXPECT_EQ(p.fm->Records(), c.expected == fw::Level_Benign ? 1 : 0);
    EXPECT_EQ(p.fm->HasReservation(), c.expected == fw::Level_Benign);
  }
}

// Primes `n` parents and collects their numbers; false when a prime failed.
bool primeMany(fw::ErrorClass& errors, int n, const std::string& tag, std::vector<int>& ids) {
  // Each call builds its own table and manager, so each thread or process numbers on its own.
  ParentTable p(errors);
  for (int i = 0; i < n; ++i) {
    if (p.prime(tag + std::to_string(i)) != fw::Level_Benign) return false;
    ids.push_back(p.rec.ID);
  }
  return true;
}

TEST_F(FileManagerTest, ConcurrentThreadsNeverShareANumber) {
  constexpr int kEach = 40;
  std::vector<int> a, b;
  bool ok_a = false, ok_b = false;
  // Each flag and vector is written by one thread only and is read after both joins.
  std::thread t1([&] { ok_a = primeMany(te.errors, kEach, "a", a); });
  std::thread t2([&] { ok_b = primeMany(te.errors, kEach, "b", b); });
  t1.join();
  t2.join();
  ASSERT_TRUE(ok_a && ok_b);
  // 80 distinct numbers in all show that no two primes took the same number.
  std::set<int> all(a.begin(), a.end());
  all.insert(b.begin(), b.end());
  EXPECT_EQ(all.size(), 2u * kEach);
  ParentTable p(te.errors);
  EXPECT_EQ(p.fm->Records(), 2 * kEach);
}

TEST_F(FileManagerTest, ConcurrentProcessesNeverShareANumber) {
  constexpr int kEach = 40;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child primes through its own TestErrors and sends its ids through the pipe as raw ints.
  if (pid == 0) {
    close(fds[0]);
    std::vector<int> ids;
    TestErrors own;
    const bool ok = primeMany(own.errors, kEach, "child", ids);
    for (int id : ids) (void)!write(fds[1], &id, sizeof id);
    close(fds[1]);
    // _exit leaves the child without running the test framework's teardown or destructors.
    _exit(ok ? 0 : 1);
  }
  // Closing the parent's write end lets read see end-of-file once the child closes its own.
  close(fds[1]);
  std::vector<int> mine;
  const bool ok = primeMany(te.errors, kEach, "parent", mine);
  std::vector<int> theirs;
  int id;
  while (read(fds[0], &id, sizeof id) == static_cast<ssize_t>(sizeof id)) theirs.push_back(id);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The child must have exited normally with 0, which means every one of its primes was Benign.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(ok);
  ASSERT_EQ(theirs.size(), static_cast<std::size_t>(kEach));
  std::set<int> all(mine.begin(), mine.end());
  all.insert(theirs.begin(), theirs.end());
  EXPECT_EQ(all.size(), 2u * kEach);
  ParentTable p(te.errors);
  EXPECT_EQ(p.fm->Records(), 2 * kEach);
}

}  // namespace
