// Brassol through the Qt front end on a data set kept on a PostgreSQL server, named in
// Brassol.INI: a person adds a brand with real keys in the brand list, and the server's table
// holds it beside the brand another desk added there. Runs when TPS_TEST_PG names a server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <Qt>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brassol/tests/scenario_support.h"
#include "brassol/windows/browse_marcas.h"
#include "framework/ini_class.h"
#include "runtime/ini_file.h"
#include "store/data_set.h"
#include "store/test_support.h"
#include "ui/qt/qt_program_driver.h"

namespace {

using namespace brassol_test;
namespace bm = brassol::browse_marcas;

const std::string kMarcasTitle = kMarcas;

class QtOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* server = store_test::testServer();
    if (!server) GTEST_SKIP() << "no PostgreSQL server: TPS_TEST_PG is not set (./test starts one)";
    unsetenv(store::kDataSetVariable);  // Brassol.INI decides
    schema_ = "brassol_qt_" + std::to_string(getpid());
    const std::string data_set = std::string(server) + " schema=" + schema_;
    ASSERT_TRUE(rt::IniFile(dir_.path() + "/Brassol.INI")
                    .set(fw::INIClass::kStoreSection, fw::INIClass::kStoreServerEntry, data_set));
    // Another desk keeps a brand there already.
    std::string fault;
    ASSERT_TRUE(store::configureDataSet(data_set, fault)) << fault;
    addAll(brassol::MARCAS_Def(), std::vector<brassol::MARCAS>{brand("Sony")});
  }
  void TearDown() override {
    p_.reset();
    std::string fault;
    (void)store::configureDataSet("", fault);
    if (schema_.empty()) return;
    std::string error;
    EXPECT_TRUE(store_test::dropTestSchema(schema_, &error)) << error;
  }

  scripted::TempDir dir_;
  std::string schema_;
  std::unique_ptr<uiqt::test::QtProgram> p_;
};

TEST_F(QtOnServer, ABrandTypedInTheListIsKeptOnTheServer) {
  p_ = std::make_unique<uiqt::test::QtProgram>(ProgramRunning(brassol::BrowseMarcas),
                                               uiqt::test::QtProgram::Options{dir_.path()});
  ASSERT_TRUE(p_->started());
  ASSERT_TRUE(p_->waitWindow(kMarcasTitle));
  std::vector<std::string> shown;
  for (const auto& r : p_->shownRows(kMarcasTitle, bm::BROWSE_1)) shown.push_back(r.at(0));
  EXPECT_EQ(shown, std::vector<std::string>{"Sony"});
  ASSERT_TRUE(p_->click(kMarcasTitle, bm::BROWSE_1));
  ASSERT_TRUE(p_->key(Qt::Key_Insert));
  ASSERT_NE(p_->cellEditor(kMarcasTitle, bm::BROWSE_1), nullptr) << p_->dump();
  ASSERT_TRUE(p_->type("Philips"));
  ASSERT_TRUE(p_->key(Qt::Key_Return));
  EXPECT_FALSE(p_->openMessage().has_value());
  EXPECT_EQ(brands(), (std::vector<std::string>{"Philips", "Sony"}));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/MARCAS.TPS"));
}

}  // namespace
