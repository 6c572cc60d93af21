// Brassol on a data set kept on a PostgreSQL server, named in its INI file: the program is the
// same, its tables live in the server's schema and no table file is made beside it. Runs when
// TPS_TEST_PG names a server (./test starts one), skipped otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "brassol/tests/scenario_support.h"
#include "brassol/windows/browse_marcas.h"
#include "framework/ini_class.h"
#include "runtime/ini_file.h"
#include "runtime/vocabulary.h"
#include "store/data_set.h"
#include "store/test_support.h"

namespace {

using namespace brassol_test;
namespace bm = brassol::browse_marcas;

class BrassolOnServer : public BrassolScenario {
 protected:
  void SetUp() override {
    const char* server = store_test::testServer();
    if (!server) GTEST_SKIP() << "no PostgreSQL server: TPS_TEST_PG is not set (./test starts one)";
    unsetenv(store::kDataSetVariable);  // the INI file decides
    schema_ = "brassol_" + std::to_string(getpid());
    // The program's INI file names the server, as a shop would write it.
    ASSERT_TRUE(rt::IniFile(dirPath() + "/Brassol.INI")
                    .set(fw::INIClass::kStoreSection, fw::INIClass::kStoreServerEntry,
                         std::string(server) + " schema=" + schema_));
  }
  void TearDown() override {
    std::string fault;
    (void)store::configureDataSet("", fault);
    if (schema_.empty()) return;
    std::string error;
    EXPECT_TRUE(store_test::dropTestSchema(schema_, &error)) << error;
  }
  std::string schema_;
};

TEST_F(BrassolOnServer, BrandsAddedInTheListAreKeptOnTheServerNamedInTheIniFile) {
  start(brassol::BrowseMarcas);
  const int list = bm::BROWSE_1;
  for (const char* name : {"Sony", "Ñandú"}) {
    ASSERT_TRUE(p().pressKey(kMarcas, rt::InsertKey));
    const int cell = p().cellEditor(kMarcas, list);
    ASSERT_NE(cell, 0) << p().dump();
    ASSERT_TRUE(p().typeText(kMarcas, cell, name));
    ASSERT_TRUE(p().pressKey(kMarcas, rt::EnterKey));
  }
  // A duplicate by letter case is refused by the server's key as by the file's.
  ASSERT_TRUE(p().pressKey(kMarcas, rt::InsertKey));
  ASSERT_TRUE(p().typeText(kMarcas, p().cellEditor(kMarcas, list), "SONY"));
  ASSERT_TRUE(p().pressKey(kMarcas, rt::EnterKey));
  auto box = p().pendingMessage();
  ASSERT_TRUE(box.has_value()) << p().dump();
  EXPECT_NE(box->text.find("MAR:MarcaKey"), std::string::npos) << box->text;
  ASSERT_TRUE(p().answer(rt::BUTTON_OK));
  ASSERT_TRUE(p().pressKey(kMarcas, rt::EscKey));
  if (auto question = p().pendingMessage()) ASSERT_TRUE(p().answer(rt::BUTTON_YES));
  ASSERT_TRUE(p().click(kMarcas, bm::CLOSE));
  EXPECT_EQ(p().end(), 0);

  // Read back through the store on the same data set, in the key's order (accented letters after
  // the plain alphabet, as in a file); no table file was made.
  EXPECT_EQ(brands(), (std::vector<std::string>{"Sony", "Ñandú"}));
  EXPECT_FALSE(std::filesystem::exists(dirPath() + "/MARCAS.TPS"));
  std::string error;
  EXPECT_TRUE(store_test::serverExec("SELECT 1 FROM \"" + schema_ + "\".\"MARCAS\"", &error))
      << error;
}

}  // namespace

namespace {

class BrassolOnUnreachableServer : public BrassolScenario {
 protected:
  void SetUp() override {
    unsetenv(store::kDataSetVariable);
    ASSERT_TRUE(rt::IniFile(dirPath() + "/Brassol.INI")
                    .set(fw::INIClass::kStoreSection, fw::INIClass::kStoreServerEntry,
                         "host=/nonexistent/tps-server dbname=tienda"));
  }
  void TearDown() override {
    std::string fault;
    (void)store::configureDataSet("", fault);
  }
};

TEST_F(BrassolOnUnreachableServer, TheFirstTableGivesTheFatalOpenMessageWithTheServersReason) {
  start(brassol::BrowseMarcas);
  auto box = p().pendingMessage();
  ASSERT_TRUE(box.has_value()) << p().dump();
  EXPECT_NE(box->text.find("MARCAS"), std::string::npos) << box->text;
  EXPECT_NE(box->text.find("/nonexistent/tps-server"), std::string::npos) << box->text;
  ASSERT_TRUE(p().answer(rt::BUTTON_OK));
  // The program ends rather than going on without its table; no file was made in its place.
  p().end();
  EXPECT_FALSE(std::filesystem::exists(dirPath() + "/MARCAS.TPS"));
}

}  // namespace
