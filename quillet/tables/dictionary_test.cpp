/*
 * Tests the per-thread dictionary against real table files in a temporary directory. It covers the
 * declarations, manager set-up and teardown, relations, auto-numbering, cascades, isolation
 * between threads, and the boxes shown when another station holds a file. Each DictionaryTest
 * first installs an error manager with Quillet's messages that records every box, then builds the
 * managers with DctInit. When the test ends it releases the managers and table instances. Answers
 * queued with answer() go to the boxes that ask a question.
 */
#include "quillet/tables/dictionary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/test_support.h"
#include "quillet/app/messages.h"
#include "quillet/tables/articulo.h"
#include "quillet/tables/cabecera.h"
#include "quillet/tables/items.h"
#include "runtime/codepage.h"
#include "runtime/fixed_string.h"

namespace quillet {
namespace {

using fw_test::RecordingPresenter;
using fw_test::StationLock;
using fw_test::TempDir;

// The table managers report to an error manager with Quillet's Spanish messages whose boxes
// are recorded.
struct RecordedErrors {
  // Shared so the error class and the test both reach the recorded boxes.
  std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
  fw::ErrorClass errors{presenter};
  fw::ErrorStatusClass status;
  // Member initialisers run before the constructor body, so this captures the manager in place
  // before SetTableErrors replaces it.
  fw::ErrorClass* before = fw::TableErrors();
  RecordedErrors() {
    // Init and loading the messages come before SetTableErrors, so the managers only ever see a
    // complete error class.
    errors.Init(status);
    EXPECT_TRUE(errors.AddErrors(DefaultErrors()));
    fw::SetTableErrors(&errors);
  }
  // Restores the previous manager before Kill, so no table manager is left pointing at a killed
  // error class.
  ~RecordedErrors() {
    fw::SetTableErrors(before);
    errors.Kill();
  }
};

// Expected texts with accented letters are converted from this file's UTF-8 before they are
// compared with what the managers report.
std::string cp1252(const char* utf8) { return rt::utf8ToCp1252(utf8); }

class DictionaryTest : public ::testing::Test {
 protected:
  // Constructed before dir and before the constructor body, so the error manager exists before
  // DctInit. It is destroyed last, after ReleaseThreadTables has run.
  RecordedErrors re;
  TempDir dir;

  DictionaryTest() { DctInit(); }
  // ReleaseThreadTables runs DctKill itself when the managers still exist, so a test may end with
  // or without calling DctKill.
  ~DictionaryTest() override { ReleaseThreadTables(); }

  RecordingPresenter& shown() { return *re.presenter; }

  // PrimeRecord draws the next IDARTICULO; the test ArticlesAreNumberedFromOne shows 1, 2, 3 from
  // an empty file.
  int addArticle(const char* description) {
    EXPECT_EQ(Access_ARTICULO->PrimeRecord(), fw::Level_Benign);
    rt::setFixed(ART.DESCRIPCION, description);
    EXPECT_EQ(Access_ARTICULO->Insert(), fw::Level_Benign);
    return ART.IDARTICULO;
  }
  int addHeader() {
    EXPECT_EQ(Access_CABECERA->PrimeRecord(), fw::Level_Benign);
    // Any date serves; only the auto-numbered IDCABECERA is returned.
    CAB.FECHA = 80000;
    EXPECT_EQ(Access_CABECERA->Insert(), fw::Level_Benign);
    return CAB.IDCABECERA;
  }
  int addLine(int header) {
    // Clears the previous line first, then sets the header before PrimeRecord(true), so NORDEN is
    // numbered within that header.
    Access_ITEMS->ClearBuffer();
    ITE.IDCABECERA = static_cast<std::uint16_t>(header);
    EXPECT_EQ(Access_ITEMS->PrimeRecord(true), fw::Level_Benign);
    EXPECT_EQ(Access_ITEMS->Insert(), fw::Level_Benign);
    return ITE.NORDEN;
  }
  // Fetches by primary key and returns false when no such header exists, as after a delete or a
  // cancel.
  bool fetchHeader(int id) {
    CAB.IDCABECERA = static_cast<std::uint16_t>(id);
    return Access_CABECERA->TryFetch(CAB_POR_IDCABECERA) == fw::Level_Benign;
  }
  // Header 1 with three lines, header 2 with two.
  void addInvoices() {
    // A fresh directory numbers the headers 1 and 2, so the lines below can use those numbers
    // directly. Together they give 7 records: 2 headers plus 3 and 2 lines.
    ASSERT_EQ(addHeader(), 1);
    ASSERT_EQ(addHeader(), 2);
    for (int i = 0; i < 3; ++i) addLine(1);
    for (int i = 0; i < 2; ++i) addLine(2);
  }
};

// A plain test without the fixture: the declarations are static and need no managers. An empty
// validate() result means the declaration has no error.
TEST(QuilletTables, RecordLayoutsAreDeclaredAsStored) {
  struct Case {
    const store::TableDef& def;
    const char* file;
    int size;
    std::size_t fields, keys;
  };
  // Sizes match the headers' static_asserts. ITEMS has seven fields and a single key.
  const Case cases[] = {{ARTICULO_Def(), "ARTICULO.TPS", 36, 3, 2},
                        {ITEMS_Def(), "ITEMS.TPS", 48, 7, 1},
                        {CABECERA_Def(), "CABECERA.TPS", 10, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.def.validate(), "");
    EXPECT_EQ(c.def.fileName(), c.file);
    EXPECT_EQ(c.def.record_size, c.size);
    EXPECT_EQ(c.def.fields.size(), c.fields);
    EXPECT_EQ(c.def.keys.size(), c.keys);
    EXPECT_TRUE(c.def.create && c.def.threaded && !c.def.oem);
  }
}

// DctInit only makes and wires the managers: no keys are registered and no file exists yet.
TEST_F(DictionaryTest, DctInitSetsUpEveryManagerButOpensNothing) {
  ASSERT_NE(Access_ARTICULO, nullptr);
  ASSERT_NE(Access_ITEMS, nullptr);
  ASSERT_NE(Access_CABECERA, nullptr);
  ASSERT_NE(Relate_ARTICULO, nullptr);
  ASSERT_NE(Relate_ITEMS, nullptr);
  ASSERT_NE(Relate_CABECERA, nullptr);
  // Each relation manager's Me() is the file manager of the same table.
  EXPECT_EQ(Relate_CABECERA->Me(), Access_CABECERA);
  EXPECT_EQ(Relate_ITEMS->Me(), Access_ITEMS);
  EXPECT_EQ(Relate_ARTICULO->Me(), Access_ARTICULO);
  struct Case {
    fw::FileManager* fm;
    const char* table;
    const void* buffer;
    int size;
  };
  for (const Case& c :
       {Case{Access_ARTICULO, "ARTICULO", &ART, 36}, Case{Access_ITEMS, "ITEMS", &ITE, 48},
        Case{Access_CABECERA, "CABECERA", &CAB, 10}}) {
    SCOPED_TRACE(c.table);
    EXPECT_FALSE(c.fm->Initialized);
    EXPECT_TRUE(c.fm->Keys().empty());
    EXPECT_EQ(c.fm->Buffer, c.buffer);
    EXPECT_EQ(c.fm->RecordSize, c.size);
  }
  // CABECERA's relation manager starts with a 2000 ms LogoutTimeout.
  // HeaderDeleteWhoseTransactionCannotBeginRaises24 lowers it to 200 ms.
  EXPECT_EQ(Relate_CABECERA->LogoutTimeout, std::chrono::milliseconds(2000));
  EXPECT_TRUE(Relate_CABECERA->UseLogout);
  for (const char* f : {"ARTICULO.TPS", "ITEMS.TPS", "CABECERA.TPS"})
    EXPECT_FALSE(dir.exists(f)) << f;
}

TEST_F(DictionaryTest, FirstUseRegistersKeysAndSettings) {
  // Initialising without opening registers keys and settings, but still creates no file.
  ASSERT_EQ(Access_ARTICULO->UseFile(fw::UseType_Initialize), fw::Level_Benign);
  EXPECT_FALSE(dir.exists("ARTICULO.TPS"));
  ASSERT_EQ(Access_ITEMS->UseFile(fw::UseType_Initialize), fw::Level_Benign);
  ASSERT_EQ(Access_CABECERA->UseFile(fw::UseType_Initialize), fw::Level_Benign);
  struct Key {
    int key;
    std::string description;
    int auto_number;
  };
  struct Case {
    fw::FileManager* fm;
    const char* file;
    std::vector<Key> keys;
    int primary;
  };
  // auto_number is the 1-based key component that gets numbered. It is 1 for IDARTICULO and
  // IDCABECERA and 2 for NORDEN, which follows IDCABECERA. Keys without numbering get 0.
  const Case cases[] = {
      {Access_ARTICULO,
       "ARTICULO.TPS",
       {{ART_POR_IDARTICULO, "Por IDArticulo", 1},
        {ART_POR_DESCRIPCION, cp1252("Por Descripción"), 0}},
       ART_POR_IDARTICULO},
      {Access_ITEMS,
       "ITEMS.TPS",
       {{ITE_POR_IDCABECERAYNORDEN, "Por IDCabecera y NOrden", 2}},
       ITE_POR_IDCABECERAYNORDEN},
      {Access_CABECERA,
       "CABECERA.TPS",
       {{CAB_POR_IDCABECERA, "Por IDCabecera", 1}, {CAB_POR_FECHA, "Por Fecha", 0}},
       CAB_POR_IDCABECERA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_TRUE(c.fm->Initialized);
    EXPECT_TRUE(c.fm->Create);
    // All three tables share the same lock-recovery and open-mode values, so one expectation
    // covers them.
    EXPECT_EQ(c.fm->LockRecover, 10);
    EXPECT_EQ(c.fm->OpenMode, 0x42);
    EXPECT_TRUE(c.fm->HasAutoInc);
    EXPECT_EQ(c.fm->PrimaryKey, c.primary);
    EXPECT_EQ(c.fm->FileNameValue, c.file);
    ASSERT_EQ(c.fm->Keys().size(), c.keys.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(c.fm->Keys()[i].key, c.keys[i].key);
      EXPECT_EQ(c.fm->Keys()[i].description, c.keys[i].description);
      EXPECT_EQ(c.fm->Keys()[i].auto_number, c.keys[i].auto_number);
    }
  }
}

// Each list follows the order of the AddRelation calls in the table's relations(). ITEMS therefore
// lists CABECERA before ARTICULO.
TEST_F(DictionaryTest, RelationsAreThoseOfTheTables) {
  const auto& cab = Relate_CABECERA->Relations();
  ASSERT_EQ(cab.size(), 1u);
  EXPECT_EQ(cab[0].related, Relate_ITEMS);
  // CABECERA's side carries the cascade, so it is not a lookup. ITEMS's side of the same pair is.
  EXPECT_FALSE(cab[0].lookup);
  EXPECT_EQ(cab[0].UpdateMode, fw::RI_None);
  EXPECT_EQ(cab[0].DeleteMode, fw::RI_Cascade);
  EXPECT_EQ(cab[0].HisKey, ITE_POR_IDCABECERAYNORDEN);
  ASSERT_EQ(cab[0].links.size(), 1u);
  EXPECT_EQ(cab[0].links[0].my_offset, 0);
  EXPECT_EQ(cab[0].links[0].his_offset, 0);

  const auto& ite = Relate_ITEMS->Relations();
  ASSERT_EQ(ite.size(), 2u);
  EXPECT_EQ(ite[0].related, Relate_CABECERA);
  EXPECT_TRUE(ite[0].lookup);
  EXPECT_EQ(ite[1].related, Relate_ARTICULO);
  EXPECT_FALSE(ite[1].lookup);
  EXPECT_EQ(ite[1].DeleteMode, fw::RI_None);
  EXPECT_EQ(ite[1].HisKey, ART_POR_IDARTICULO);
  ASSERT_EQ(ite[1].links.size(), 1u);
  // DESCRIPCION and IDARTICULO offsets follow the packed layout: 2+2+4 bytes precede IDARTICULO.
  EXPECT_EQ(ite[1].links[0].my_offset, 8);  // ITE:IDARTICULO
  EXPECT_EQ(ite[1].links[0].his_offset, 0);

  const auto& art = Relate_ARTICULO->Relations();
  ASSERT_EQ(art.size(), 1u);
  EXPECT_EQ(art[0].related, Relate_ITEMS);
  EXPECT_TRUE(art[0].lookup);
}

// Opening CABECERA through its relation manager also opens the related tables. With create set,
// all three files appear. Close closes ITEMS as well, and no box is shown.
TEST_F(DictionaryTest, OpeningAHeaderCreatesTheFilesOfItsTables) {
  ASSERT_EQ(Relate_CABECERA->Open(), fw::Level_Benign);
  for (const char* f : {"ARTICULO.TPS", "ITEMS.TPS", "CABECERA.TPS"})
    EXPECT_TRUE(dir.exists(f)) << f;
  EXPECT_EQ(Access_CABECERA->FileNameValue, "CABECERA.TPS");
  Relate_CABECERA->Close();
  EXPECT_FALSE(Access_CABECERA->Opened());
  EXPECT_FALSE(Access_ITEMS->Opened());
  EXPECT_TRUE(shown().shown().empty());
}

// The thread's table instances outlive DctKill, but they are left closed.
TEST_F(DictionaryTest, DctKillLeavesEveryReferenceNull) {
  ASSERT_EQ(Relate_CABECERA->Open(), fw::Level_Benign);
  DctKill();
  EXPECT_EQ(Access_ARTICULO, nullptr);
  EXPECT_EQ(Access_ITEMS, nullptr);
  EXPECT_EQ(Access_CABECERA, nullptr);
  EXPECT_EQ(Relate_ARTICULO, nullptr);
  EXPECT_EQ(Relate_ITEMS, nullptr);
  EXPECT_EQ(Relate_CABECERA, nullptr);
  EXPECT_FALSE(Access_ARTICULO_Owner || Relate_ARTICULO_Owner || Access_ITEMS_Owner ||
               Relate_ITEMS_Owner || Access_CABECERA_Owner || Relate_CABECERA_Owner);
  EXPECT_FALSE(CABECERA_File().isOpen());
  EXPECT_FALSE(ITEMS_File().isOpen());
  EXPECT_FALSE(ARTICULO_File().isOpen());
}

// With managers still present, ReleaseThreadTables removes them first. CABECERA_File() then makes
// a new, unopened instance, and a second DctInit wires the new manager to it.
TEST_F(DictionaryTest, ThreadEndReleaseRemovesManagersAndTableInstances) {
  ASSERT_EQ(Relate_CABECERA->Open(), fw::Level_Benign);
  store::File* before = &CABECERA_File();
  ASSERT_TRUE(before->isOpen());
  ReleaseThreadTables();  // managers still there: they go first
  EXPECT_EQ(Relate_CABECERA, nullptr);
  EXPECT_EQ(Access_CABECERA, nullptr);
  EXPECT_FALSE(Access_CABECERA_Owner || Relate_CABECERA_Owner);
  EXPECT_FALSE(CABECERA_File().isOpen());  // a new, unopened instance
  EXPECT_FALSE(ITEMS_File().isOpen());
  DctInit();  // the thread may build its managers again
  ASSERT_NE(Access_CABECERA, nullptr);
  EXPECT_EQ(Access_CABECERA->File, &CABECERA_File());
  EXPECT_EQ(Relate_CABECERA->Open(), fw::Level_Benign);
  Relate_CABECERA->Close();
}

// Each thread that runs DctInit gets its own buffer, managers and table instance. Writes to its
// buffer never reach the main thread's.
TEST_F(DictionaryTest, EachThreadHasItsOwnBuffersAndManagers) {
  struct Seen {
    const void* access = nullptr;
    const void* relate = nullptr;
    const void* buffer = nullptr;
    const void* file = nullptr;
    int id_before_write = -1;
  };
  // The threads must still read 0 in their own buffers, and this 77 must survive their writes of
  // 5.
  ART.IDARTICULO = 77;
  // Both threads keep their objects until each has seen its own: addresses compared only while
  // both are alive (a thread that has ended may leave its memory to the next one).
  std::latch both_seen(2);
  auto run = [&both_seen](Seen& s) {
    DctInit();
    s.access = Access_ARTICULO;
    s.relate = Relate_ARTICULO;
    s.buffer = &ART;
    s.file = &ARTICULO_File();
    s.id_before_write = ART.IDARTICULO;
    ART.IDARTICULO = 5;
    both_seen.arrive_and_wait();
    // Each thread tears down its own objects before it ends: managers first, then table instances.
    DctKill();
    ReleaseThreadTables();
  };
  Seen a, b;
  std::thread ta(run, std::ref(a));
  std::thread tb(run, std::ref(b));
  ta.join();
  tb.join();
  for (const Seen* s : {&a, &b}) {
    EXPECT_NE(s->access, nullptr);
    EXPECT_NE(s->access, Access_ARTICULO);
    EXPECT_NE(s->relate, Relate_ARTICULO);
    EXPECT_NE(s->buffer, &ART);
    EXPECT_NE(s->file, &ARTICULO_File());
    EXPECT_EQ(s->id_before_write, 0);
  }
  EXPECT_NE(a.access, b.access);
  EXPECT_NE(a.relate, b.relate);
  EXPECT_NE(a.buffer, b.buffer);
  EXPECT_NE(a.file, b.file);
  EXPECT_EQ(ART.IDARTICULO, 77);
}

// Delete(false) asks no question, so no box appears. Once article 3 is gone, the next add gets 3
// again: numbers come from the records present.
TEST_F(DictionaryTest, ArticlesAreNumberedFromOne) {
  EXPECT_EQ(addArticle("Tornillo"), 1);
  EXPECT_EQ(addArticle("Tuerca"), 2);
  EXPECT_EQ(addArticle("Arandela"), 3);
  ART.IDARTICULO = 3;
  ASSERT_EQ(Access_ARTICULO->Fetch(ART_POR_IDARTICULO), fw::Level_Benign);
  ASSERT_EQ(Relate_ARTICULO->Delete(false), fw::Level_Benign);
  EXPECT_EQ(addArticle("Clavo"), 3);
  EXPECT_TRUE(shown().shown().empty());
}

// NORDEN restarts for each header: h1 gets 1, 2, 3 and h2 gets 1, 2, however the calls interleave.
TEST_F(DictionaryTest, LinesAreNumberedPerHeader) {
  const int h1 = addHeader(), h2 = addHeader();
  EXPECT_EQ(addLine(h1), 1);
  EXPECT_EQ(addLine(h1), 2);
  EXPECT_EQ(addLine(h2), 1);
  EXPECT_EQ(addLine(h1), 3);
  EXPECT_EQ(addLine(h2), 2);
}

// Two threads each prime 25 lines under one header at the same time. All 50 numbers must differ
// and must run from 1 to 50 with no gap. Records() counts 50 although no Insert ran, so each
// PrimeRecord(true) leaves a stored record.
TEST_F(DictionaryTest, ThreadsAddingLinesToOneHeaderNeverShareANumber) {
  const int header = addHeader();
  constexpr int kEach = 25;
  auto run = [header](std::vector<int>& got) {
    DctInit();
    for (int i = 0; i < kEach; ++i) {
      Access_ITEMS->ClearBuffer();
      ITE.IDCABECERA = static_cast<std::uint16_t>(header);
      // Stops at the first failure so the size assertions below report it.
      if (Access_ITEMS->PrimeRecord(true) != fw::Level_Benign) break;
      got.push_back(ITE.NORDEN);
    }
    // No DctKill here: ReleaseThreadTables runs it because the managers are still there.
    ReleaseThreadTables();
  };
  std::vector<int> a, b;
  std::thread ta(run, std::ref(a));
  std::thread tb(run, std::ref(b));
  ta.join();
  tb.join();
  ASSERT_EQ(a.size(), static_cast<std::size_t>(kEach));
  ASSERT_EQ(b.size(), static_cast<std::size_t>(kEach));
  std::set<int> all(a.begin(), a.end());
  all.insert(b.begin(), b.end());
  EXPECT_EQ(all.size(), 2u * kEach);
  EXPECT_EQ(*all.begin(), 1);
  EXPECT_EQ(*all.rbegin(), 2 * kEach);
  EXPECT_EQ(Access_ITEMS->Records(), 2 * kEach);
}

TEST_F(DictionaryTest, DeletingAHeaderDeletesItsLines) {
  addInvoices();
  ASSERT_EQ(Access_ITEMS->Records() + Access_CABECERA->Records(), 7);
  ASSERT_TRUE(fetchHeader(1));
  // Queued before Delete(true), whose confirmation box takes this answer.
  shown().answer(fw::Button_Yes);
  ASSERT_EQ(Relate_CABECERA->Delete(true), fw::Level_Benign);
  EXPECT_EQ(shown().captions(), std::vector<std::string>{"Confirmar Borrado"});
  // 7 minus header 1 and its three lines leaves header 2 and its two lines.
  EXPECT_EQ(Access_ITEMS->Records() + Access_CABECERA->Records(), 3);
  EXPECT_FALSE(fetchHeader(1));
  EXPECT_TRUE(fetchHeader(2));
  ITE.IDCABECERA = 2;
  ITE.NORDEN = 1;
  EXPECT_EQ(Access_ITEMS->TryFetch(ITE_POR_IDCABECERAYNORDEN), fw::Level_Benign);
}

TEST_F(DictionaryTest, AnsweringNoToTheDeleteQuestionChangesNothing) {
  addInvoices();
  ASSERT_TRUE(fetchHeader(1));
  shown().answer(fw::Button_No);
  // Answering No returns Level_User, and neither table changes.
  EXPECT_EQ(Relate_CABECERA->Delete(true), fw::Level_User);
  EXPECT_EQ(Access_ITEMS->Records() + Access_CABECERA->Records(), 7);
}

TEST_F(DictionaryTest, HeaderDeleteThatCannotCompleteRemovesNothing) {
  addInvoices();
  // Short waits make the delete give up quickly while another station holds ITEMS.TPS.
  ITEMS_File().setBusyTimeout(std::chrono::milliseconds(200));
  CABECERA_File().setBusyTimeout(std::chrono::milliseconds(200));
  ASSERT_TRUE(fetchHeader(1));
  {
    // Another station is reading the lines and keeps the file until the delete gives up.
    StationLock reader("ITEMS.TPS", "BEGIN");
    ASSERT_TRUE(reader.ok());
    // Delete(false) asks no question. It fails with Level_Notify and a single box, and every count
    // stays as before: header 1 is still there.
    EXPECT_EQ(Relate_CABECERA->Delete(false), fw::Level_Notify);
  }
  EXPECT_EQ(shown().captions(), std::vector<std::string>{"Registro no fue Borrado"});
  EXPECT_EQ(Access_ITEMS->Records(), 5);
  EXPECT_EQ(Access_CABECERA->Records(), 2);
  EXPECT_TRUE(fetchHeader(1));
}

TEST_F(DictionaryTest, HeaderDeleteWhoseTransactionCannotBeginRaises24) {
  addInvoices();
  // Shortened so beginning the transaction gives up quickly while a writer holds ITEMS.TPS. The
  // one box shown names CABECERA.TPS, and nothing is removed.
  Relate_CABECERA->LogoutTimeout = std::chrono::milliseconds(200);
  ASSERT_TRUE(fetchHeader(1));
  {
    StationLock writer("ITEMS.TPS", "BEGIN IMMEDIATE");
    ASSERT_TRUE(writer.ok());
    EXPECT_EQ(Relate_CABECERA->Delete(false), fw::Level_Notify);
  }
  auto boxes = shown().shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, cp1252("Transacción Cancelada"));
  EXPECT_NE(boxes[0].text.find("CABECERA.TPS"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(Access_ITEMS->Records() + Access_CABECERA->Records(), 7);
}

TEST_F(DictionaryTest, DuplicateArticleNumberNamesTheKey) {
  addArticle("Tornillo");
  // Reuses number 1 without PrimeRecord. The insert fails with Level_Notify, and the box names the
  // key by its description.
  ART.IDARTICULO = 1;
  rt::setFixed(ART.DESCRIPCION, "Otro");
  EXPECT_EQ(Access_ARTICULO->Insert(), fw::Level_Notify);
  auto boxes = shown().shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error Clave Duplicada");
  EXPECT_EQ(boxes[0].text,
            "Agregar este registro crea una clave duplicada para la clave: Por IDArticulo");
}

TEST_F(DictionaryTest, NumberingThatKeepsFailingAsksToGoOn) {
  addArticle("Tornillo");
  ARTICULO_File().setBusyTimeout(std::chrono::milliseconds(50));
  {
    // A reader elsewhere keeps every add from being written.
    StationLock reader("ARTICULO.TPS", "BEGIN");
    ASSERT_TRUE(reader.ok());
    // Two numbering failures each ask whether to go on: Yes to the first, No to the second.
    // PrimeRecord then returns Level_User, no record is added, and no reservation is left.
    shown().answer(fw::Button_Yes);
    shown().answer(fw::Button_No);
    EXPECT_EQ(Access_ARTICULO->PrimeRecord(), fw::Level_User);
  }
  EXPECT_EQ(shown().captions(), (std::vector<std::string>{cp1252("Error AutoNumeración"),
                                                          cp1252("Error AutoNumeración")}));
  EXPECT_EQ(Access_ARTICULO->Records(), 1);
  EXPECT_FALSE(Access_ARTICULO->HasReservation());
}

TEST_F(DictionaryTest, UnreadableTableAbandonsTheNewRecord) {
  addArticle("Tornillo");
  ARTICULO_File().setBusyTimeout(std::chrono::milliseconds(50));
  {
    // An exclusive hold stops the numbering from reading the file. PrimeRecord returns
    // Level_Notify with one box that names ARTICULO.TPS, and no record is added.
    StationLock holder("ARTICULO.TPS", "BEGIN EXCLUSIVE");
    ASSERT_TRUE(holder.ok());
    EXPECT_EQ(Access_ARTICULO->PrimeRecord(), fw::Level_Notify);
  }
  auto boxes = shown().shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, cp1252("Error de Retribución"));
  EXPECT_NE(boxes[0].text.find("ARTICULO.TPS"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(Access_ARTICULO->Records(), 1);
}

TEST_F(DictionaryTest, CancelledNewHeaderTakesItsLinesAlong) {
  addInvoices();
  // PrimeRecord stores the new header, number 3 after addInvoices, and one line is added to it.
  // CancelAutoInc removes both without a box, leaving the count at 7.
  ASSERT_EQ(Access_CABECERA->PrimeRecord(), fw::Level_Benign);
  const int id = CAB.IDCABECERA;
  ASSERT_EQ(id, 3);
  addLine(id);
  EXPECT_EQ(Relate_CABECERA->CancelAutoInc(), fw::Level_Benign);
  EXPECT_TRUE(shown().shown().empty());
  EXPECT_FALSE(fetchHeader(id));
  EXPECT_EQ(Access_ITEMS->Records() + Access_CABECERA->Records(), 7);
}

TEST_F(DictionaryTest, DeletingAnArticleLeavesItsLines) {
  const int art = addArticle("Tornillo");
  const int header = addHeader();
  addLine(header);
  ITE.IDARTICULO = static_cast<std::uint16_t>(art);
  rt::setFixed(ITE.DESCRIPCION, "Tornillo");
  // Writes the changed line through ITEMS's relation manager, so ITE.IDARTICULO now points at the
  // article.
  ASSERT_EQ(Relate_ITEMS->Update(), fw::Level_Benign);
  ART.IDARTICULO = static_cast<std::uint16_t>(art);
  ASSERT_EQ(Access_ARTICULO->Fetch(ART_POR_IDARTICULO), fw::Level_Benign);
  ASSERT_EQ(Relate_ARTICULO->Delete(false), fw::Level_Benign);
  EXPECT_EQ(Access_ARTICULO->Records(), 0);
  // Clears the buffer so the values checked below come from the stored line, not from what
  // remained in memory.
  ITE = {};
  ITE.IDCABECERA = static_cast<std::uint16_t>(header);
  ITE.NORDEN = 1;
  ASSERT_EQ(Access_ITEMS->TryFetch(ITE_POR_IDCABECERAYNORDEN), fw::Level_Benign);
  EXPECT_EQ(ITE.IDARTICULO, art);
  EXPECT_EQ(std::string(rt::clipped(ITE.DESCRIPCION)), "Tornillo");
}

}  // namespace
}  // namespace quillet
