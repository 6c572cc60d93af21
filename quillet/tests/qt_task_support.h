#pragma once
// What Quillet's whole-task tests through the Qt front end add to its scenario support
// (scenario_support.h: the windows' titles, seeding and reading the tables): readers of the table
// files as the tasks check them, article seeding, and a fixture that starts the real program under
// uiqt::test::QtProgram.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <Qt>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "quillet/app/startup.h"
#include "quillet/tables/articulo.h"
#include "quillet/tables/cabecera.h"
#include "quillet/tables/items.h"
#include "quillet/tests/scenario_support.h"
#include "quillet/windows/actualiza_articulos.h"
#include "quillet/windows/actualiza_cabecera.h"
#include "quillet/windows/browse_articulos.h"
#include "quillet/windows/browse_cabecera.h"
#include "runtime/decimal.h"
#include "store/file.h"
#include "store/test_support.h"
#include "ui/qt/qt_program_driver.h"

namespace quillet_qt {

namespace bc = quillet::browse_cabecera;
namespace ac = quillet::actualiza_cabecera;
namespace ba = quillet::browse_articulos;
namespace aa = quillet::actualiza_articulos;

using quillet_test::kArticles;
using quillet_test::kChangeTitle;
using quillet_test::kFrame;
using quillet_test::kHeaders;
using quillet_test::kInsertTitle;
inline const std::string kCalendarTitle = "Select a Date";

using quillet_test::addAll;
using quillet_test::dec;
using quillet_test::readAll;
using quillet_test::trim;

inline quillet::ARTICULO article(std::uint16_t id, const char* name, const char* price) {
  quillet::ARTICULO a{};
  a.IDARTICULO = id;
  std::memset(a.DESCRIPCION, ' ', sizeof a.DESCRIPCION);
  std::memcpy(a.DESCRIPCION, name, std::strlen(name));
  EXPECT_EQ(a.IMPORTE.assign(dec(price)), rt::DecimalStatus::Ok);
  return a;
}

// An article as stored: "code:description:price".
inline std::string shown(const quillet::ARTICULO& a) {
  return std::to_string(a.IDARTICULO) + ":" +
         trim(std::string(a.DESCRIPCION, sizeof a.DESCRIPCION)) + ":" +
         a.IMPORTE.value().toString(2);
}

inline std::vector<std::string> storedArticles() {
  std::vector<std::string> out;
  for (const auto& a : readAll<quillet::ARTICULO>(quillet::ARTICULO_Def())) out.push_back(shown(a));
  return out;
}

struct Line {
  std::uint16_t norden;
  std::string qty, art, desc, price, total;
  bool operator==(const Line&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Line& l) {
  return o << "{" << l.norden << " " << l.qty << " " << l.art << " '" << l.desc << "' " << l.price
           << " " << l.total << "}";
}

// The stored lines of one header, in line order.
inline std::vector<Line> storedLines(std::uint16_t cab) {
  std::vector<Line> out;
  for (const auto& l : readAll<quillet::ITEMS>(quillet::ITEMS_Def()))
    if (l.IDCABECERA == cab)
      out.push_back({l.NORDEN, l.CANTIDAD.value().toString(2), std::to_string(l.IDARTICULO),
                     trim(std::string(l.DESCRIPCION, sizeof l.DESCRIPCION)),
                     l.UNITARIO.value().toString(2), l.TOTAL.value().toString(2)});
  return out;
}

inline std::vector<quillet::CABECERA> storedHeaders() {
  return readAll<quillet::CABECERA>(quillet::CABECERA_Def());
}

// The real program, started in a fresh directory and settled (the frame open).
class QuilletThroughQt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.waitWindow(kFrame));
  }

  // Opens a browse from the "&Tablas" menu.
  testing::AssertionResult open(const std::string& entry, const std::string& title) {
    if (auto r = p.chooseMenu({"&Tablas", entry}); !r) return r;
    return p.waitWindow(title);
  }
  // The cell editor's column (0 when no row is edited) and its field on screen.
  int editorColumn(const std::string& form) {
    const auto e = p.cellEditorModel(form, ac::LIST);
    return e ? e->over_col : 0;
  }
  QLineEdit* editor(const std::string& form) { return p.cellEditor(form, ac::LIST); }
  // Types into the widget with the keyboard focus and leaves it with `key`.
  testing::AssertionResult enter(const std::string& text, int key = Qt::Key_Tab,
                                 Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (auto r = p.type(text); !r) return r;
    return p.key(key, mods);
  }
  // The line list as shown on screen.
  std::vector<std::vector<std::string>> rows(const std::string& form) {
    return p.shownRows(form, ac::LIST);
  }
  std::string shownText(const std::string& title, int feq) {
    QLineEdit* e = p.entry(title, feq);
    return e ? trim(e->text().toStdString()) : std::string("(no entry)");
  }

  uiqt::test::QtProgram p{quillet::QuilletProgram()};
};

}  // namespace quillet_qt
