/*
 * Tests Brassol's two table declarations and the per-thread managers that DctInit builds. The
 * checks cover files that appear only on first open, key labels, case-insensitive brand
 * uniqueness, OEM text conversion for MARCAS only, product numbering with reuse of the top number,
 * and a description key that leaves blank descriptions out. The fixture sends table errors to a
 * recording presenter, keeps a TempDir in which the tests look for the table files, and releases
 * the tables at the end. Its helpers add brands and products through the managers and walk a key's
 * order; storedRecords reads raw record bytes straight from the SQLite file.
 */
#include "brassol/tables/dictionary.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "brassol/tables/marcas.h"
#include "brassol/tables/productos.h"
#include "framework/test_support.h"
#include "runtime/codepage.h"
#include "runtime/fixed_string.h"

namespace brassol {
namespace {

using fw_test::RecordingPresenter;
using fw_test::TempDir;

// The table managers report to an error manager with the framework's English messages whose
// boxes are recorded.
struct RecordedErrors {
  // Shared so the fixture can still read the recorded boxes through its own pointer while the
  // error manager holds it.
  std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
  fw::ErrorClass errors{presenter};
  fw::ErrorStatusClass status;
  RecordedErrors() {
    // The error manager is tied to its status before the framework's table errors point at it, so
    // a report never finds it uninitialised.
    errors.Init(status);
    fw::SetTableErrors(&errors);
  }
  ~RecordedErrors() {
    // Detached before Kill, so nothing reports through an error manager that has been killed.
    fw::SetTableErrors(nullptr);
    errors.Kill();
  }
};

std::string cp1252(const char* utf8) { return rt::utf8ToCp1252(utf8); }

// The stored bytes of every record of a table file, as they lie in the file.
std::vector<std::string> storedRecords(const std::string& file) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  // A missing or unreadable file yields an empty list; the handle is closed even on failure, since
  // SQLite may allocate one anyway.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT data FROM records ORDER BY id", -1, &st, nullptr) ==
      SQLITE_OK) {
    // The blob is copied with its explicit length because record bytes can contain zeros.
    while (sqlite3_step(st) == SQLITE_ROW)
      out.emplace_back(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                       static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
  }
  // Finalizing a null statement is a no-op in SQLite, so this also covers a failed prepare.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

class BrassolTables : public ::testing::Test {
 protected:
  RecordedErrors re;
  TempDir dir;

  // Every test starts with managers in place but no table file opened or created.
  BrassolTables() { DctInit(); }
  // Runs before the members are destroyed, so the recording error manager is still attached while
  // the tables close.
  ~BrassolTables() override { ReleaseThreadTables(); }

  RecordingPresenter& shown() { return *re.presenter; }

  int addBrand(const std::string& name) {
    // Clears the buffer first so no field is left over from an earlier record.
    Access_MARCAS->ClearBuffer();
    rt::setFixed(MAR.MARCAS, name);
    return Access_MARCAS->Insert();
  }
  // A new product as a window makes one: numbered and reserved, then written with its values.
  int addProduct(const std::string& description, const std::string& brand = "") {
    EXPECT_EQ(Access_PRODUCTOS->PrimeRecord(), fw::Level_Benign);
    rt::setFixed(PRO.DESCRPCION, description);
    rt::setFixed(PRO.MARCA, brand);
    EXPECT_EQ(Access_PRODUCTOS->Insert(), fw::Level_Benign);
    // After Insert the buffer holds the number PrimeRecord assigned.
    return PRO.IDPRODUCTO;
  }
  // The products in an order, by number.
  std::vector<int> productsBy(int key) {
    std::vector<int> out;
    // Set positions at the start of the key's order; TryNext reads until it returns anything other
    // than Level_Benign, which marks the end.
    EXPECT_EQ(Access_PRODUCTOS->Set(key), fw::Level_Benign);
    while (Access_PRODUCTOS->TryNext() == fw::Level_Benign) out.push_back(PRO.IDPRODUCTO);
    return out;
  }
};

TEST(BrassolTableDefs, LayoutsFilesAndKeysAreDeclaredAsStored) {
  struct Case {
    const store::TableDef& def;
    const char* file;
    int size;
    std::size_t fields;
    bool oem;
  };
  // MARCAS is one 22-byte field with OEM conversion; PRODUCTOS has seven fields in 112 bytes,
  // stored as typed.
  const Case cases[] = {{MARCAS_Def(), "MARCAS.TPS", 22, 1, true},
                        {PRODUCTOS_Def(), "PRODUCTO.TPS", 112, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // An empty string from validate means the declaration raised no complaint.
    EXPECT_EQ(c.def.validate(), "");
    EXPECT_EQ(c.def.fileName(), c.file);
    EXPECT_EQ(c.def.record_size, c.size);
    EXPECT_EQ(c.def.fields.size(), c.fields);
    EXPECT_EQ(c.def.oem, c.oem);
    EXPECT_TRUE(c.def.create && c.def.threaded);
  }
}

TEST_F(BrassolTables, ManagersAreMadeWithoutTouchingAFileAndFilesAppearOnFirstUse) {
  ASSERT_NE(Access_MARCAS, nullptr);
  ASSERT_NE(Access_PRODUCTOS, nullptr);
  EXPECT_EQ(Relate_MARCAS->Me(), Access_MARCAS);
  EXPECT_EQ(Relate_PRODUCTOS->Me(), Access_PRODUCTOS);
  // Building the managers touched no file.
  EXPECT_FALSE(dir.exists("MARCAS.TPS"));
  EXPECT_FALSE(dir.exists("PRODUCTO.TPS"));

  ASSERT_EQ(Relate_MARCAS->Open(), fw::Level_Benign);
  EXPECT_TRUE(dir.exists("MARCAS.TPS"));
  EXPECT_FALSE(dir.exists("PRODUCTO.TPS"));
  ASSERT_EQ(Relate_PRODUCTOS->Open(), fw::Level_Benign);
  EXPECT_TRUE(dir.exists("PRODUCTO.TPS"));
  // The file name is cut to eight characters, so no PRODUCTOS.TPS appears.
  EXPECT_FALSE(dir.exists("PRODUCTOS.TPS"));
  // The keys are registered on that first use under their own labels.
  EXPECT_EQ(Access_MARCAS->GetKeyDescription(MAR_MarcaKey), "MAR:MarcaKey");
  EXPECT_EQ(Access_PRODUCTOS->GetKeyDescription(PRO_IdproKey), "PRO:IdproKey");
  EXPECT_EQ(Access_PRODUCTOS->GetKeyDescription(PRO_descripKey), "PRO:descripKey");
  Relate_MARCAS->Close();
  Relate_PRODUCTOS->Close();

  // After DctKill the fixture's ReleaseThreadTables runs with no managers left.
  DctKill();
  EXPECT_EQ(Access_MARCAS, nullptr);
  EXPECT_EQ(Relate_MARCAS, nullptr);
  EXPECT_EQ(Access_PRODUCTOS, nullptr);
  EXPECT_EQ(Relate_PRODUCTOS, nullptr);
}

TEST_F(BrassolTables, ABrandDifferingOnlyInCaseIsADuplicateNamedByItsKey) {
  ASSERT_EQ(addBrand("Sony"), fw::Level_Benign);
  // The key is nocase, so "SONY" collides with "Sony"; the second insert is refused at Notify
  // level and the record count stays 1.
  EXPECT_EQ(addBrand("SONY"), fw::Level_Notify);
  const auto boxes = shown().shown();
  ASSERT_EQ(boxes.size(), 1u);
  const std::string tail = "MAR:MarcaKey";
  // 49 is the length of this fixed prefix; the key label closes the message.
  EXPECT_EQ(boxes[0].text.substr(0, 49), "Adding this record creates a duplicate entry for ");
  ASSERT_GE(boxes[0].text.size(), tail.size());
  EXPECT_EQ(boxes[0].text.substr(boxes[0].text.size() - tail.size()), tail) << boxes[0].text;
  EXPECT_EQ(Access_MARCAS->Records(), 1);
}

TEST_F(BrassolTables, BrandTextIsKeptInOemAndReadsBackAsTyped) {
  // Five characters, each one byte in CP1252, which is why the checks below take five bytes.
  const std::string name = cp1252("ÑANDÚ");
  ASSERT_EQ(addBrand(name), fw::Level_Benign);
  addProduct("Yerba", name);

  const auto brands = storedRecords("MARCAS.TPS");
  ASSERT_EQ(brands.size(), 1u);
  EXPECT_EQ(brands[0].substr(0, 5), rt::cp1252ToCp850(name));
  // Ñ and Ú have different codes in CP850 and CP1252, so the stored bytes differ from the typed
  // ones.
  EXPECT_NE(brands[0].substr(0, 5), name);
  // Products store text unconverted.
  const auto products = storedRecords("PRODUCTO.TPS");
  ASSERT_EQ(products.size(), 1u);
  // offsetof gives MARCA's place in the packed record: 4 + 21 + 50 = 75.
  EXPECT_EQ(products[0].substr(offsetof(PRODUCTOS, MARCA), 5), name);

  // Read again through fresh managers and file instances.
  ReleaseThreadTables();
  DctInit();
  rt::setFixed(MAR.MARCAS, name);
  // The lookup uses the typed CP1252 name, which shows the key is converted on the way in as well
  // as on the way out.
  ASSERT_EQ(Access_MARCAS->TryFetch(MAR_MarcaKey), fw::Level_Benign);
  EXPECT_EQ(std::string(rt::clipped(MAR.MARCAS)), name);
}

TEST_F(BrassolTables, ProductNumbersCountFromOneAndTheHighestIsReusedAfterItsDelete) {
  // Numbers start at 1; after 2 is deleted the highest left is 1, so the next product gets 2
  // again.
  EXPECT_EQ(addProduct("Aceite"), 1);
  EXPECT_EQ(addProduct("Harina"), 2);
  PRO.IDPRODUCTO = 2;
  ASSERT_EQ(Access_PRODUCTOS->Fetch(PRO_IdproKey), fw::Level_Benign);
  ASSERT_EQ(Relate_PRODUCTOS->Delete(false), fw::Level_Benign);
  EXPECT_EQ(addProduct("Sal"), 2);
  EXPECT_EQ(productsBy(PRO_IdproKey), (std::vector<int>{1, 2}));
}

TEST_F(BrassolTables, DescriptionOrderLeavesBlanksOutAndKeepsEqualDescriptions) {
  // The blank description is absent from descripKey but present in the number order; "Arroz" and
  // "arroz" are equal under nocase and both kept, in the order they were added.
  const int blank = addProduct("");
  const int first = addProduct("Arroz");
  const int second = addProduct("arroz");
  const int other = addProduct("Azucar");
  EXPECT_EQ(productsBy(PRO_descripKey), (std::vector<int>{first, second, other}));
  EXPECT_EQ(productsBy(PRO_IdproKey), (std::vector<int>{blank, first, second, other}));
}

TEST_F(BrassolTables, DeletingABrandLeavesTheProductsThatNameIt) {
  ASSERT_EQ(addBrand("Sony"), fw::Level_Benign);
  const int id = addProduct("Radio", "Sony");
  // The tables are not related, so deleting the brand leaves the product's copied brand name as it
  // was.
  ASSERT_EQ(Relate_MARCAS->Delete(false), fw::Level_Benign);
  EXPECT_EQ(Access_MARCAS->Records(), 0);
  PRO.IDPRODUCTO = id;
  ASSERT_EQ(Access_PRODUCTOS->Fetch(PRO_IdproKey), fw::Level_Benign);
  EXPECT_EQ(std::string(rt::clipped(PRO.MARCA)), "Sony");
}

}  // namespace
}  // namespace brassol
