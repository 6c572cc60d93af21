// Quillet's central task through the Qt front end, as a person does it with keyboard and mouse,
// from an empty directory: articles first, then a new invoice with one line entered by its code
// and one picked with "...", accepted; the table files then hold exactly what was entered.
#include "quillet/tests/qt_task_support.h"

#include <QToolButton>

#include "runtime/date.h"
#include "ui/qt/drop_combo.h"

namespace quillet_qt {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST_F(QuilletThroughQt, TheTypicalRequestFromAnEmptyDirectory) {
  // Two articles through the article browse and its form.
  ASSERT_TRUE(open("Articulos", kArticles));
  for (const auto& [name, price] : std::vector<std::pair<std::string, std::string>>{
           {"Tornillo", "10.50"}, {"Tuerca", "0.10"}}) {
    ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
    ASSERT_TRUE(p.waitWindow(kInsertTitle));
    // The form opens on the (read-only) article code; Tab goes to the description.
    EXPECT_EQ(p.focusWindowTitle(), kInsertTitle) << p.dump();
    EXPECT_EQ(p.focusFeq(), aa::ART_IDARTICULO) << p.dump();
    ASSERT_TRUE(p.key(Qt::Key_Tab));
    EXPECT_EQ(p.focusFeq(), aa::ART_DESCRIPCION) << p.dump();
    ASSERT_TRUE(enter(name));
    EXPECT_EQ(p.focusFeq(), aa::ART_IMPORTE) << p.dump();
    ASSERT_TRUE(p.type(price));  // over the "0.00" shown
    EXPECT_EQ(shownText(kInsertTitle, aa::ART_IMPORTE), price);
    ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
    ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  }
  EXPECT_EQ(storedArticles(), (std::vector<std::string>{"1:Tornillo:10.50", "2:Tuerca:0.10"}));
  EXPECT_EQ(p.shownRows(kArticles, ba::BROWSE_1).size(), 2u);
  ASSERT_TRUE(p.click(kArticles, ba::CLOSE));
  ASSERT_TRUE(p.waitWindowGone(kArticles));

  // A new invoice: Tab from its number to the date fills in today's date.
  ASSERT_TRUE(open("Cabecera", kHeaders));
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.waitWindow(kInsertTitle));
  EXPECT_EQ(p.focusFeq(), ac::CAB_IDCABECERA) << p.dump();
  EXPECT_EQ(shownText(kInsertTitle, ac::CAB_IDCABECERA), "1");
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  EXPECT_EQ(p.focusFeq(), ac::CAB_FECHA) << p.dump();
  EXPECT_FALSE(shownText(kInsertTitle, ac::CAB_FECHA).empty());

  // "&Agrega": a new row, the quantity cell showing 0.00, wholly selected: typing replaces it.
  ASSERT_TRUE(p.click(kInsertTitle, ac::INSERT));
  ASSERT_TRUE(p.waitFor([&] { return editor(kInsertTitle) && editor(kInsertTitle)->hasFocus(); },
                        "the quantity cell"));
  EXPECT_EQ(editorColumn(kInsertTitle), 2);
  EXPECT_EQ(trim(editor(kInsertTitle)->text().toStdString()), "0.00");
  EXPECT_EQ(editor(kInsertTitle)->selectedText(), editor(kInsertTitle)->text());
  ASSERT_TRUE(enter("2"));

  // The article cell is an entry with a "..." button beside it: the code is typed.
  ASSERT_EQ(editorColumn(kInsertTitle), 3) << p.dump();
  const auto cell = p.cellEditorModel(kInsertTitle, ac::LIST);
  ASSERT_TRUE(cell);
  uiqt::DropCombo* lookup = p.dropCombo(kInsertTitle, cell->feq);
  ASSERT_NE(lookup, nullptr);
  EXPECT_TRUE(lookup->edit()->isVisible());
  EXPECT_EQ(lookup->button()->text().toStdString(), "...");
  ASSERT_TRUE(editor(kInsertTitle) && editor(kInsertTitle)->hasFocus()) << p.dump();
  ASSERT_TRUE(enter("1", Qt::Key_Down));  // Down saves the line and opens the next one
  EXPECT_EQ(storedLines(1)[0], (Line{1, "2.00", "1", "Tornillo", "10.50", "21.00"}));
  ASSERT_EQ(editorColumn(kInsertTitle), 3) << p.dump();
  EXPECT_EQ(rows(kInsertTitle).size(), 2u);

  // The second line: "..." opens the picker, where Down and Enter choose the second article; the
  // form comes back with the keys, the line filled and the cell moved on to the description.
  ASSERT_TRUE(p.clickDropButton(kInsertTitle, ac::LIST));
  ASSERT_TRUE(p.waitWindow(kArticles));
  EXPECT_EQ(p.focusWindowTitle(), kArticles) << p.dump();
  ASSERT_TRUE(p.key(Qt::Key_Down));
  ASSERT_TRUE(p.key(Qt::Key_Return));
  ASSERT_TRUE(p.waitWindowGone(kArticles));
  EXPECT_EQ(p.focusWindowTitle(), kInsertTitle) << p.dump();
  EXPECT_EQ(editorColumn(kInsertTitle), 4) << p.dump();
  EXPECT_EQ(rows(kInsertTitle)[1],
            (std::vector<std::string>{"2", "0.00", "2", "Tuerca", "0.10", ""}));
  // Back to the quantity (Shift+Tab twice), 3 over its 0.00, and Down saves the line.
  ASSERT_TRUE(p.key(Qt::Key_Backtab, Qt::ShiftModifier));
  ASSERT_TRUE(p.key(Qt::Key_Backtab, Qt::ShiftModifier));
  ASSERT_EQ(editorColumn(kInsertTitle), 2) << p.dump();
  ASSERT_TRUE(p.type("3"));
  EXPECT_EQ(trim(editor(kInsertTitle)->text().toStdString()), "3");
  ASSERT_TRUE(p.key(Qt::Key_Down));    // saves it and opens a third, untouched row
  ASSERT_TRUE(p.key(Qt::Key_Escape));  // which Esc removes
  ASSERT_TRUE(
      p.waitFor([&] { return editorColumn(kInsertTitle) == 0; }, "the end of the row editing"));
  EXPECT_EQ(rows(kInsertTitle), (Rows{{"1", "2.00", "1", "Tornillo", "10.50", "21.00"},
                                      {"2", "3.00", "2", "Tuerca", "0.10", "0.30"}}));
  EXPECT_EQ(shownText(kInsertTitle, ac::CAB_TOTAL), "21.30");

  // "&Aceptar" writes the header with today's date and the total.
  ASSERT_TRUE(p.click(kInsertTitle, ac::OK));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  const auto headers = storedHeaders();
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].IDCABECERA, 1);
  EXPECT_EQ(headers[0].FECHA, rt::today());
  EXPECT_EQ(headers[0].TOTAL.value(), dec("21.30"));
  EXPECT_EQ(storedLines(1), (std::vector<Line>{{1, "2.00", "1", "Tornillo", "10.50", "21.00"},
                                               {2, "3.00", "2", "Tuerca", "0.10", "0.30"}}));
  EXPECT_EQ(storedArticles(), (std::vector<std::string>{"1:Tornillo:10.50", "2:Tuerca:0.10"}));
  EXPECT_EQ(p.shownRows(kHeaders, bc::BROWSE_1).size(), 1u);
  EXPECT_EQ(p.focusWindowTitle(), kHeaders) << p.dump();
  EXPECT_TRUE(p.messages().empty()) << p.messages().front().text;
}

}  // namespace
}  // namespace quillet_qt
