// Two desks on Brassol's tables: two lists of one program, each on a thread of its own with its own
// connection to the tables as two desks have, change the same product or the same brand, on the
// table files and on a server data set (when TPS_TEST_PG names one). The later save is refused
// with the framework's message, its row stays open with the user's values and the table keeps the
// earlier save; Esc shows the row as stored now and the change made again is saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "brassol/tests/scenario_support.h"
#include "brassol/windows/browse_marcas.h"
#include "brassol/windows/browse_productos.h"
#include "framework/ini_class.h"
#include "runtime/ini_file.h"
#include "runtime/threads.h"
#include "store/data_set.h"
#include "store/test_support.h"

namespace {

using namespace brassol_test;
namespace bp = brassol::browse_productos;
namespace bm = brassol::browse_marcas;

constexpr const char* kChanged = "Record Not Updated";

// The program: the same list twice, one on the first thread and one on a thread of its own.
std::atomic<rt::Procedure> g_list{nullptr};
void TwoLists() {
  rt::start(g_list.load(), 50000);
  g_list.load()();
}

enum class Driver { Files, Server };

class TwoDesks : public BrassolScenario, public ::testing::WithParamInterface<Driver> {
 protected:
  void SetUp() override {
    if (GetParam() == Driver::Files) return;
    server_ = std::make_unique<store_test::ServerDataSet>("brassol_desks");
    if (!server_->ok()) GTEST_SKIP() << server_->why();
    // The program's INI file names the server, as a shop would write it.
    ASSERT_TRUE(
        rt::IniFile(dirPath() + "/Brassol.INI")
            .set(fw::INIClass::kStoreSection, fw::INIClass::kStoreServerEntry, server_->text()));
  }

  // Starts the two lists; desk A is the first window listed, desk B the other.
  void startTwo(rt::Procedure list, const char* title) {
    g_list = list;
    start(TwoLists);
    ASSERT_TRUE(p().waitIdle());
    std::vector<rt::WindowId> ids;
    for (const auto& v : p().windows())
      if (v.title == title) ids.push_back(v.id);
    ASSERT_EQ(ids.size(), 2u) << p().dump();
    a_ = ids[0];
    b_ = ids[1];
  }
  // Changes the text of `column` of the highlighted row of desk `w` and leaves it open.
  void typeInto(rt::WindowId w, int list, int change, int column, const char* text) {
    ASSERT_TRUE(p().click(w, change));
    for (int guard = 0; guard < 8 && editColumn(w, list) != column; ++guard)
      ASSERT_TRUE(p().pressKey(w, rt::TabKey));
    ASSERT_EQ(editColumn(w, list), column) << p().dump();
    ASSERT_TRUE(p().typeText(w, p().cellEditor(w, list), text));
  }
  // Desk `w` saves its row with Enter (a message box it raises is answered with OK).
  void save(rt::WindowId w) {
    p().queueAnswer(rt::BUTTON_OK);
    ASSERT_TRUE(p().pressKey(w, rt::EnterKey));
  }
  std::vector<std::string> captions() {
    std::vector<std::string> out;
    for (const auto& m : p().messages()) out.push_back(m.caption);
    return out;
  }

  rt::WindowId a_ = 0, b_ = 0;
  std::unique_ptr<store_test::ServerDataSet> server_;
};

TEST_P(TwoDesks, TheLaterSaveOfOneProductIsRefusedAndTheEarlierOneKept) {
  seedProducts({product(1, "Caja", "Radio", "Sony", "25.50"),
                product(2, "Bolsa", "Arroz", "Gallo", "1.20")});
  startTwo(brassol::BrowseProductos, kProductos);
  // Desk A starts changing product 1; desk B changes it and saves first.
  typeInto(a_, bp::BROWSE_1, bp::CHANGE_3, bp::COL_DESCRPCION, "Desde A");
  typeInto(b_, bp::BROWSE_1, bp::CHANGE_3, bp::COL_DESCRPCION, "Desde B");
  save(b_);
  ASSERT_EQ(editColumn(b_, bp::BROWSE_1), 0) << p().dump();
  save(a_);
  EXPECT_EQ(captions(), std::vector<std::string>{kChanged});
  EXPECT_EQ(editColumn(a_, bp::BROWSE_1), bp::COL_DESCRPCION) << "the row stays open";
  EXPECT_EQ(editText(a_, bp::BROWSE_1), "Desde A");
  EXPECT_EQ(text(products().at(0).DESCRPCION), "Desde B");
  ASSERT_TRUE(p().pressKey(a_, rt::EscKey));
  EXPECT_EQ(listColumn(a_, bp::BROWSE_1, bp::COL_DESCRPCION - 1).at(0), "Desde B");
  // Made again on what is stored now, the change is saved.
  typeInto(a_, bp::BROWSE_1, bp::CHANGE_3, bp::COL_DESCRPCION, "Desde A");
  save(a_);
  EXPECT_EQ(captions().size(), 1u);
  EXPECT_EQ(text(products().at(0).DESCRPCION), "Desde A");
}

TEST_P(TwoDesks, ARenamedBrandIsNotRenamedAgainOverTheOtherDesk) {
  seedBrands({"Acme", "Sony"});
  startTwo(brassol::BrowseMarcas, kMarcas);
  typeInto(a_, bm::BROWSE_1, bm::CHANGE_3, 1, "Akme");
  typeInto(b_, bm::BROWSE_1, bm::CHANGE_3, 1, "Acme Corp");
  save(b_);
  ASSERT_EQ(editColumn(b_, bm::BROWSE_1), 0) << p().dump();
  save(a_);
  EXPECT_EQ(captions(), std::vector<std::string>{kChanged});
  EXPECT_EQ(editText(a_, bm::BROWSE_1), "Akme");
  EXPECT_EQ(brands(), (std::vector<std::string>{"Acme Corp", "Sony"}));
  ASSERT_TRUE(p().pressKey(a_, rt::EscKey));
  EXPECT_EQ(listColumn(a_, bm::BROWSE_1, 0), (std::vector<std::string>{"Acme Corp", "Sony"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, TwoDesks, ::testing::Values(Driver::Files, Driver::Server),
                         [](const auto& info) {
                           return info.param == Driver::Files ? "Files" : "Server";
                         });

}  // namespace
