// Quillet on a data set kept on a PostgreSQL server, named in Quillet.INI: the same program reads
// and writes its articles in the server's schema, and the code it reserves for a new article is
// refused to another desk. Runs when TPS_TEST_PG names a server (./test starts one).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/ini_class.h"
#include "quillet/app/startup.h"
#include "quillet/tables/articulo.h"
#include "quillet/tests/scenario_support.h"
#include "quillet/windows/actualiza_articulos.h"
#include "quillet/windows/browse_articulos.h"
#include "runtime/ini_file.h"
#include "runtime/vocabulary.h"
#include "store/data_set.h"
#include "store/file.h"
#include "store/test_support.h"
#include "ui/scripted/program_driver.h"

namespace {

using quillet::ARTICULO;
using quillet_test::column;
using quillet_test::kArticles;
using quillet_test::kFrame;
using quillet_test::kInsertTitle;
using quillet_test::trim;
using scripted::Program;
namespace ba = quillet::browse_articulos;
namespace aa = quillet::actualiza_articulos;

ARTICULO art(std::uint16_t id, const char* desc) {
  ARTICULO a{};
  a.IDARTICULO = id;
  std::memset(a.DESCRIPCION, ' ', sizeof a.DESCRIPCION);
  std::memcpy(a.DESCRIPCION, desc, std::min(std::strlen(desc), sizeof a.DESCRIPCION));
  return a;
}

std::vector<ARTICULO> readAll() {
  return quillet_test::readAll<ARTICULO>(quillet::ARTICULO_Def(), quillet::ART_POR_IDARTICULO);
}

class QuilletOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* server = store_test::testServer();
    if (!server) GTEST_SKIP() << "no PostgreSQL server: TPS_TEST_PG is not set (./test starts one)";
    unsetenv(store::kDataSetVariable);  // Quillet.INI decides
    schema_ = "quillet_" + std::to_string(getpid());
    data_set_ = std::string(server) + " schema=" + schema_;
    ASSERT_TRUE(rt::IniFile(dir_.path() + "/Quillet.INI")
                    .set(fw::INIClass::kStoreSection, fw::INIClass::kStoreServerEntry, data_set_));
    // Another desk already keeps an article there.
    std::string fault;
    ASSERT_TRUE(store::configureDataSet(data_set_, fault)) << fault;
    quillet_test::addAll(quillet::ARTICULO_Def(), std::vector<ARTICULO>{art(1, "Otra mesa")});
  }
  void TearDown() override {
    std::string fault;
    (void)store::configureDataSet("", fault);
    if (schema_.empty()) return;
    std::string error;
    EXPECT_TRUE(store_test::dropTestSchema(schema_, &error)) << error;
  }

  scripted::TempDir dir_;
  std::string schema_, data_set_;
};

TEST_F(QuilletOnServer, ArticlesAreListedAndAddedOnTheServerNamedInQuilletIni) {
  Program p(quillet::QuilletProgram(), Program::Options{dir_.path()});
  ASSERT_TRUE(p.waitIdle());
  ASSERT_TRUE(p.chooseMenu(kFrame, {"&Tablas", "Articulos"}));
  ASSERT_TRUE(p.hasWindow(kArticles)) << p.dump();
  EXPECT_EQ(column(p.listRows(kArticles, ba::BROWSE_1), 1), std::vector<std::string>{"Otra mesa"});

  // A new article takes the next code free on the server, reserved at once.
  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  EXPECT_EQ(trim(p.text(kInsertTitle, aa::ART_IDARTICULO)), "2");
  // Another desk wanting the same code meanwhile is refused: it numbers again.
  {
    ARTICULO other = art(2, "Otra mesa, otra vez");
    store::File f(quillet::ARTICULO_Def(), &other);
    ASSERT_TRUE(f.open().ok());
    EXPECT_EQ(f.add().code, store::DuplicateKey);
  }
  ASSERT_TRUE(p.typeText(kInsertTitle, aa::ART_DESCRIPCION, "Tornillo"));
  ASSERT_TRUE(p.pressKey(kInsertTitle, rt::EnterKey));
  ASSERT_TRUE(p.typeText(kInsertTitle, aa::ART_IMPORTE, "2.5"));
  ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
  EXPECT_FALSE(p.hasWindow(kInsertTitle)) << p.dump();
  EXPECT_EQ(column(p.listRows(kArticles, ba::BROWSE_1), 1),
            (std::vector<std::string>{"Otra mesa", "Tornillo"}));
  ASSERT_TRUE(p.chooseMenu(kFrame, {"&Archivo", "&Salir"}));
  ASSERT_TRUE(p.waitEnd()) << p.dump();

  const auto all = readAll();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].IDARTICULO, 2);
  EXPECT_EQ(trim(std::string(all[1].DESCRIPCION, sizeof all[1].DESCRIPCION)), "Tornillo");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/ARTICULO.TPS"));
}

}  // namespace
