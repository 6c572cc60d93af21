// Brassol's lists through the Qt front end as a person uses them, with real key and mouse events
// on the real widgets: the brand cell of the second product list typed into, looked up, picked
// with the keyboard and with its drop button; brands added in the brand list; a row viewed; the
// buttons' icons. The table files then hold what the person saw.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <Qt>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brassol/tests/scenario_support.h"
#include "brassol/windows/browse_marcas.h"
#include "brassol/windows/browse_productos.h"
#include "brassol/windows/browse_productos2.h"
#include "brassol/windows/select_marcas.h"
#include "ui/qt/drop_combo.h"
#include "ui/qt/qt_program_driver.h"
#include "ui/qt/window_host.h"

namespace {

using namespace brassol_test;
namespace bp = brassol::browse_productos;
namespace bm = brassol::browse_marcas;
namespace sm = brassol::select_marcas;

const std::string kProductosTitle = kProductos;
const std::string kMarcasTitle = kMarcas;

class ListsThroughQt : public ::testing::Test {
 protected:
  void seedBrands(const std::vector<const char*>& names) {
    brassol_test::seedBrands(dir_.path(), names);
  }
  void seedProducts(const std::vector<brassol::PRODUCTOS>& recs) {
    brassol_test::seedProducts(dir_.path(), recs);
  }
  testing::AssertionResult start(rt::Procedure procedure, const std::string& title) {
    p_ = std::make_unique<uiqt::test::QtProgram>(ProgramRunning(procedure),
                                                 uiqt::test::QtProgram::Options{dir_.path()});
    if (auto r = p_->started(); !r) return r;
    return p_->waitWindow(title);
  }
  uiqt::test::QtProgram& p() { return *p_; }
  void p_reset() { p_.reset(); }

  int editColumn(const std::string& title, int list) {
    const auto e = p().cellEditorModel(title, list);
    return e ? e->over_col : 0;
  }
  std::string editText(const std::string& title, int list) {
    QLineEdit* e = p().cellEditor(title, list);
    return e ? trim(e->text().toStdString()) : std::string("(no cell editor)");
  }
  std::vector<std::string> shownColumn(const std::string& title, int list, std::size_t c) {
    std::vector<std::string> out;
    for (const auto& r : p().shownRows(title, list)) out.push_back(c < r.size() ? r[c] : "");
    return out;
  }
  std::string highlighted(const std::string& title, int list) {
    const auto names = shownColumn(title, list, 0);
    const int row = p().shownSelectedRow(title, list);
    return row >= 1 && row <= static_cast<int>(names.size())
               ? names[static_cast<std::size_t>(row - 1)]
               : "(none)";
  }

 private:
  scripted::TempDir dir_;
  std::unique_ptr<uiqt::test::QtProgram> p_;
};

class BrandCellThroughQt : public ListsThroughQt {
 protected:
  void SetUp() override {
    seedBrands({"Acme", "Gallo", "Sony"});
    seedProducts({product(1, "Caja", "Radio", "Sony", "25.50"),
                  product(2, "Bolsa", "Arroz", "Gallo", "1.20")});
    ASSERT_TRUE(start(brassol::BrowseProductos2, kProductosTitle));
  }
  // A double click on the brand cell of `row`: its text is selected, so typing replaces it.
  testing::AssertionResult editBrand(int row) {
    if (auto r =
            p().clickCell(kProductosTitle, bp::BROWSE_1, row, bp::COL_MARCA, /*double_click=*/true);
        !r)
      return r;
    if (editColumn(kProductosTitle, bp::BROWSE_1) != bp::COL_MARCA ||
        !p().cellEditor(kProductosTitle, bp::BROWSE_1))
      return testing::AssertionFailure() << "the brand cell is not open\n" << p().dump();
    return testing::AssertionSuccess();
  }
  std::string storedBrand(std::size_t i) { return text(products().at(i).MARCA); }
};

TEST_F(BrandCellThroughQt, ATypedBrandThatExistsMovesOnWithTabAndIsSavedAsTyped) {
  ASSERT_TRUE(editBrand(1));
  ASSERT_TRUE(p().type("gallo"));
  EXPECT_EQ(editText(kProductosTitle, bp::BROWSE_1), "gallo");
  ASSERT_TRUE(p().key(Qt::Key_Tab));
  EXPECT_FALSE(p().hasWindow(kMarcasTitle));
  ASSERT_EQ(editColumn(kProductosTitle, bp::BROWSE_1), bp::COL_PECIO_UNITARIOS) << p().dump();
  // The price reached by Tab is replaced by what is typed.
  ASSERT_TRUE(p().type("3.5"));
  ASSERT_TRUE(p().key(Qt::Key_Return));
  EXPECT_EQ(p().cellEditor(kProductosTitle, bp::BROWSE_1), nullptr);
  const auto all = products();
  EXPECT_EQ(text(all[0].MARCA), "gallo");
  EXPECT_EQ(all[0].PECIO_UNITARIOS.value().toString(2), "3.50");
  EXPECT_EQ(shownColumn(kProductosTitle, bp::BROWSE_1, 3)[0], "gallo");
}

TEST_F(BrandCellThroughQt, AMissingBrandOpensThePickerWhereItsSelectSavesTheRow) {
  ASSERT_TRUE(editBrand(2));
  ASSERT_TRUE(p().type("R"));
  ASSERT_TRUE(p().key(Qt::Key_Return));
  ASSERT_TRUE(p().waitWindow(kMarcasTitle));
  EXPECT_EQ(highlighted(kMarcasTitle, sm::BROWSE_1), "Sony");
  EXPECT_EQ(p().focusWindowTitle(), kMarcasTitle);
  ASSERT_TRUE(p().key(Qt::Key_Up));
  ASSERT_TRUE(p().click(kMarcasTitle, sm::SELECT));
  ASSERT_TRUE(p().waitWindowGone(kMarcasTitle));
  EXPECT_EQ(p().focusWindowTitle(), kProductosTitle) << p().dump();
  EXPECT_EQ(p().cellEditor(kProductosTitle, bp::BROWSE_1), nullptr);
  EXPECT_EQ(storedBrand(1), "Gallo");

  // Cancelled with "&Cerrar", the cell stays open with the text typed.
  ASSERT_TRUE(editBrand(2));
  ASSERT_TRUE(p().type("Nadie"));
  ASSERT_TRUE(p().key(Qt::Key_Tab));
  ASSERT_TRUE(p().waitWindow(kMarcasTitle));
  ASSERT_TRUE(p().click(kMarcasTitle, sm::CLOSE));
  ASSERT_TRUE(p().waitWindowGone(kMarcasTitle));
  EXPECT_EQ(editColumn(kProductosTitle, bp::BROWSE_1), bp::COL_MARCA);
  EXPECT_EQ(editText(kProductosTitle, bp::BROWSE_1), "Nadie");
  ASSERT_TRUE(p().key(Qt::Key_Escape));
  EXPECT_EQ(p().cellEditor(kProductosTitle, bp::BROWSE_1), nullptr);
  EXPECT_EQ(storedBrand(1), "Gallo");
}

TEST_F(BrandCellThroughQt, TheDropButtonOpensThePickerAndTheChosenBrandStaysInTheCell) {
  ASSERT_TRUE(editBrand(1));
  uiqt::DropCombo* combo =
      p().dropCombo(kProductosTitle, p().cellEditorModel(kProductosTitle, bp::BROWSE_1)->feq);
  ASSERT_NE(combo, nullptr) << p().dump();
  EXPECT_TRUE(combo->button()->isVisible());
  ASSERT_TRUE(p().clickDropButton(kProductosTitle, bp::BROWSE_1));
  ASSERT_TRUE(p().waitWindow(kMarcasTitle));
  EXPECT_EQ(highlighted(kMarcasTitle, sm::BROWSE_1), "Sony");
  ASSERT_TRUE(p().clickCell(kMarcasTitle, sm::BROWSE_1, 1, 1, /*double_click=*/true));
  ASSERT_TRUE(p().waitWindowGone(kMarcasTitle));
  EXPECT_EQ(editColumn(kProductosTitle, bp::BROWSE_1), bp::COL_MARCA);
  EXPECT_EQ(editText(kProductosTitle, bp::BROWSE_1), "Acme");
  ASSERT_TRUE(p().key(Qt::Key_Down));
  EXPECT_EQ(storedBrand(0), "Acme");
  EXPECT_EQ(storedBrand(1), "Gallo");
}

TEST_F(ListsThroughQt, BrandsAreAddedAndViewedWithTheKeyboardAndTheButtonsShowTheirIcons) {
  seedBrands({"Sony"});
  ASSERT_TRUE(start(brassol::BrowseMarcas, kMarcasTitle));
  for (int feq : {bm::VIEW_2, bm::INSERT_3, bm::CHANGE_3, bm::DELETE_3, bm::CLOSE}) {
    auto* button = qobject_cast<QAbstractButton*>(p().widget(kMarcasTitle, feq));
    ASSERT_NE(button, nullptr) << feq;
    EXPECT_FALSE(button->icon().isNull()) << feq;
  }
  ASSERT_TRUE(p().click(kMarcasTitle, bm::BROWSE_1));
  ASSERT_TRUE(p().key(Qt::Key_Insert));
  ASSERT_NE(p().cellEditor(kMarcasTitle, bm::BROWSE_1), nullptr) << p().dump();
  ASSERT_TRUE(p().type("Philips"));
  ASSERT_TRUE(p().key(Qt::Key_Return));
  EXPECT_EQ(brands(), (std::vector<std::string>{"Philips", "Sony"}));
  // An untouched new row left by Tab goes without a question.
  ASSERT_TRUE(p().key(Qt::Key_Insert));
  ASSERT_TRUE(p().key(Qt::Key_Tab));
  EXPECT_FALSE(p().openMessage().has_value());
  EXPECT_EQ(p().cellEditor(kMarcasTitle, bm::BROWSE_1), nullptr);
  EXPECT_EQ(shownColumn(kMarcasTitle, bm::BROWSE_1, 0),
            (std::vector<std::string>{"Philips", "Sony"}));
  // Shift+Enter shows the highlighted brand read-only; typing changes nothing; Esc ends it.
  ASSERT_TRUE(p().key(Qt::Key_Return, Qt::ShiftModifier));
  QLineEdit* viewer = p().cellEditor(kMarcasTitle, bm::BROWSE_1);
  ASSERT_NE(viewer, nullptr) << p().dump();
  EXPECT_TRUE(viewer->isReadOnly());
  ASSERT_TRUE(p().type("x"));
  ASSERT_TRUE(p().key(Qt::Key_Escape));
  EXPECT_EQ(p().cellEditor(kMarcasTitle, bm::BROWSE_1), nullptr);
  EXPECT_EQ(brands(), (std::vector<std::string>{"Philips", "Sony"}));
}

TEST_F(ListsThroughQt, TheProductListsButtonsShowTheirIcons) {
  ASSERT_TRUE(start(brassol::BrowseProductos, kProductosTitle));
  for (int feq : {bp::VIEW_2, bp::INSERT_3, bp::CHANGE_3, bp::DELETE_3, bp::CLOSE}) {
    auto* button = qobject_cast<QAbstractButton*>(p().widget(kProductosTitle, feq));
    ASSERT_NE(button, nullptr) << feq;
    EXPECT_FALSE(button->icon().isNull()) << feq;
  }
}

// Maximized (as a window manager does it), a list window lays its list and buttons out over the
// whole window; restored, they come back to their places. A maximize arriving while a row is being
// edited leaves the row alone, and the layout follows once the row is done.
TEST_F(ListsThroughQt, AMaximizedListLaysItsControlsOutAndRestoringPutsThemBack) {
  seedProducts({product(1, "Caja", "Radio", "Sony", "25.50")});
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "while a row is edited" : "at rest");
    ASSERT_TRUE(start(brassol::BrowseProductos, kProductosTitle));
    uiqt::WindowHost* host = p().window(kProductosTitle);
    ASSERT_NE(host, nullptr);
    QWidget* screen = host->screenWidget();
    QWidget* list = p().widget(kProductosTitle, bp::BROWSE_1);
    QWidget* close = p().widget(kProductosTitle, bp::CLOSE);
    ASSERT_TRUE(list && close);
    const QRect list_before = list->geometry(), close_before = close->geometry();
    const int width_before = screen->width();
    if (editing)
      ASSERT_TRUE(p().clickCell(kProductosTitle, bp::BROWSE_1, 1, bp::COL_DESCRPCION,
                                /*double_click=*/true));
    screen->showMaximized();
    ASSERT_TRUE(p().waitFor([&] { return screen->width() > width_before + 100; }, "maximized"));
    if (editing) {
      ASSERT_TRUE(p().settle());
      EXPECT_EQ(list->geometry(), list_before) << "nothing moves under the edited row";
      ASSERT_NE(p().cellEditor(kProductosTitle, bp::BROWSE_1), nullptr);
      ASSERT_TRUE(p().key(Qt::Key_Escape));
    }
    const int grown = screen->width() - width_before;
    EXPECT_TRUE(p().waitFor([&] { return list->width() >= list_before.width() + grown - 20; },
                            "the list spread"));
    EXPECT_GE(close->x(), close_before.x() + grown - 20) << "the buttons follow the right edge";
    screen->showNormal();
    EXPECT_TRUE(p().waitFor([&] { return list->geometry() == list_before; }, "the list back"));
    EXPECT_EQ(close->geometry(), close_before);
    p_reset();
  }
}

// The keyboard focus can be seen: Tab and Shift+Tab move it among the list and the buttons, and
// each control draws itself otherwise while it has it (the style's focus frame on a button, the
// current row of the list marked as focused, a frame in an empty list) than once the focus went on.
TEST_F(ListsThroughQt, TheControlTheKeyboardFocusReachesIsDrawnFocused) {
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "an empty list" : "a list with rows");
    if (!empty)
      seedProducts({product(1, "Caja", "Radio", "Sony", "25.50"),
                    product(2, "Bolsa", "Arroz", "Gallo", "1.20")});
    ASSERT_TRUE(start(brassol::BrowseProductos, kProductosTitle));
    ASSERT_TRUE(p().click(kProductosTitle, bp::BROWSE_1));
    const auto picture = [&](int feq) {
      return p().widget(kProductosTitle, feq)->grab().toImage();
    };
    // Each control as drawn with the keyboard focus, then once Tab took it on.
    std::vector<int> reached;
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(p().key(Qt::Key_Tab));
      const int feq = p().focusFeq();
      ASSERT_NE(feq, 0) << p().dump();
      reached.push_back(feq);
      const QImage focused = picture(feq);
      ASSERT_TRUE(p().key(Qt::Key_Tab));
      EXPECT_NE(focused, picture(feq)) << "control " << feq << " looks the same with and without "
                                       << "the keyboard focus";
      ASSERT_TRUE(p().key(Qt::Key_Tab, Qt::ShiftModifier));
      EXPECT_EQ(p().focusFeq(), feq) << "Shift+Tab goes back";
    }
    EXPECT_NE(std::find(reached.begin(), reached.end(), bp::CLOSE), reached.end());
    EXPECT_NE(std::find(reached.begin(), reached.end(), bp::BROWSE_1), reached.end());
    p_reset();
  }
}

// A screen reader can say every control of the product list: Qt's accessibility interface gives
// each button its text (without '&'), the list its first column's header, each tab its caption.
TEST_F(ListsThroughQt, EveryControlOfTheProductListHasANameAScreenReaderSays) {
  ASSERT_TRUE(start(brassol::BrowseProductos, kProductosTitle));
  const auto said = [&](QWidget* w) {
    QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->text(QAccessible::Name).toStdString() : std::string("(no interface)");
  };
  const std::vector<std::pair<int, std::string>> controls = {
      {bp::BROWSE_1, "Id Producto"}, {bp::VIEW_2, "Vista"},    {bp::INSERT_3, "Agregar"},
      {bp::CHANGE_3, "Cambiar"},     {bp::DELETE_3, "Borrar"}, {bp::CLOSE, "Cerrar"},
  };
  for (const auto& [feq, name] : controls) {
    SCOPED_TRACE(feq);
    EXPECT_EQ(said(p().widget(kProductosTitle, feq)), name);
    EXPECT_EQ(said(p().keyTarget(kProductosTitle, feq)), name);
  }
  auto* tabs = qobject_cast<QTabWidget*>(p().widget(kProductosTitle, bp::CURRENTTAB));
  ASSERT_NE(tabs, nullptr);
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> tab_names;
  for (int i = 0; i < bar->childCount(); ++i)
    if (QAccessibleInterface* t = bar->child(i); t && t->role() == QAccessible::PageTab)
      tab_names.push_back(t->text(QAccessible::Name).toStdString());
  EXPECT_EQ(tab_names, (std::vector<std::string>{"IdProducto", "Descripcion"}));
}

}  // namespace
