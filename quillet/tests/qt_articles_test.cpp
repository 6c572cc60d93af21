// Articles kept through the Qt front end as a person does it: adding, changing by typing over a
// value, deleting with the confirmation box, Ctrl+H on the form, and the browse's tabs and
// locators; the table file then holds what the person saw.
#include <QAccessible>

#include "quillet/tests/qt_task_support.h"
#include "runtime/codepage.h"

namespace quillet_qt {
namespace {

class ArticlesThroughQt : public QuilletThroughQt {
 protected:
  // The article list as shown: one "code:description:price" per row.
  std::vector<std::string> shownArticles() {
    std::vector<std::string> out;
    for (const auto& r : p.shownRows(kArticles, ba::BROWSE_1))
      out.push_back(r.at(0) + ":" + r.at(1) + ":" + r.at(2));
    return out;
  }
  // storedArticles() with the descriptions in UTF-8, as the person typed them.
  std::vector<std::string> storedText() {
    std::vector<std::string> out;
    for (const auto& a : storedArticles()) out.push_back(rt::cp1252ToUtf8(a));
    return out;
  }
  std::string highlighted() {
    const int row = p.shownSelectedRow(kArticles, ba::BROWSE_1);
    const auto rows = shownArticles();
    return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[row - 1] : std::string("(none)");
  }
};

TEST_F(ArticlesThroughQt, AddChangeByTypingOverAndDelete) {
  addAll<quillet::ARTICULO>(quillet::ARTICULO_Def(),
                            {article(1, "Tornillo", "10.50"), article(2, "Tuerca", "0.05")});
  ASSERT_TRUE(open("Articulos", kArticles));
  EXPECT_EQ(shownArticles(), (std::vector<std::string>{"1:Tornillo:10.50", "2:Tuerca:0.05"}));

  // Add: "&Agregar", Tab from the code, the description, Enter (to the price as Tab), the price
  // typed over "0.00", Enter and the OK button.
  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.waitWindow(kInsertTitle));
  EXPECT_EQ(shownText(kInsertTitle, aa::ART_IDARTICULO), "3");
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  ASSERT_TRUE(enter("Arandela", Qt::Key_Return));
  ASSERT_EQ(p.focusFeq(), aa::ART_IMPORTE) << p.dump();
  ASSERT_TRUE(p.type("0.20"));
  ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  EXPECT_EQ(storedArticles(),
            (std::vector<std::string>{"1:Tornillo:10.50", "2:Tuerca:0.05", "3:Arandela:0.20"}));

  // Change by a double click on the row: a value reached by Tab is replaced by what is typed
  // (0.05 and "9" is 9.00, not 0.059 or 0.06).
  ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 2, 2, /*double_click=*/true));
  ASSERT_TRUE(p.waitWindow(kChangeTitle));
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  ASSERT_EQ(p.focusFeq(), aa::ART_DESCRIPCION) << p.dump();
  EXPECT_EQ(p.entry(kChangeTitle, aa::ART_DESCRIPCION)->selectedText().trimmed().toStdString(),
            "Tuerca");
  ASSERT_TRUE(enter("Tuerca M6"));
  ASSERT_EQ(p.focusFeq(), aa::ART_IMPORTE) << p.dump();
  ASSERT_TRUE(p.type("9"));
  EXPECT_EQ(shownText(kChangeTitle, aa::ART_IMPORTE), "9");
  ASSERT_TRUE(p.click(kChangeTitle, aa::OK));
  ASSERT_TRUE(p.waitWindowGone(kChangeTitle));
  EXPECT_EQ(storedArticles(),
            (std::vector<std::string>{"1:Tornillo:10.50", "2:Tuerca M6:9.00", "3:Arandela:0.20"}));
  EXPECT_EQ(shownArticles(),
            (std::vector<std::string>{"1:Tornillo:10.50", "2:Tuerca M6:9.00", "3:Arandela:0.20"}));

  // A click into an entry places the caret where the person clicked: nothing is selected.
  ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 1, 2, /*double_click=*/true));
  ASSERT_TRUE(p.waitWindow(kChangeTitle));
  ASSERT_TRUE(p.click(kChangeTitle, aa::ART_DESCRIPCION));
  ASSERT_EQ(p.focusFeq(), aa::ART_DESCRIPCION) << p.dump();
  EXPECT_FALSE(p.entry(kChangeTitle, aa::ART_DESCRIPCION)->hasSelectedText());
  ASSERT_TRUE(p.click(kChangeTitle, aa::CANCEL));
  ASSERT_TRUE(p.waitWindowGone(kChangeTitle));

  // Delete the highlighted article with the Delete key; "Confirmar Borrado" answered "&No", then
  // "&Yes" with the mouse.
  ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 2, 1));
  ASSERT_TRUE(p.key(Qt::Key_Delete));
  auto box = p.openMessage();
  ASSERT_TRUE(box) << p.dump();
  EXPECT_EQ(box->caption, "Confirmar Borrado");
  ASSERT_TRUE(p.answer("&No"));
  EXPECT_EQ(storedArticles().size(), 3u);
  ASSERT_TRUE(p.key(Qt::Key_Delete));
  ASSERT_TRUE(p.answer("&Yes"));
  EXPECT_EQ(storedArticles(), (std::vector<std::string>{"1:Tornillo:10.50", "3:Arandela:0.20"}));
  EXPECT_EQ(shownArticles(), (std::vector<std::string>{"1:Tornillo:10.50", "3:Arandela:0.20"}));
  EXPECT_EQ(p.focusWindowTitle(), kArticles) << p.dump();
}

TEST_F(ArticlesThroughQt, CtrlHPutsBackTheLastAcceptedValues) {
  ASSERT_TRUE(open("Articulos", kArticles));
  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.waitWindow(kInsertTitle));
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  ASSERT_TRUE(enter("Tuerca"));
  ASSERT_TRUE(p.type("1.5"));
  ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));

  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.waitWindow(kInsertTitle));
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  ASSERT_TRUE(p.key(Qt::Key_H, Qt::ControlModifier));
  EXPECT_EQ(shownText(kInsertTitle, aa::ART_DESCRIPCION), "Tuerca");
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  ASSERT_TRUE(p.key(Qt::Key_H, Qt::ControlModifier));
  EXPECT_EQ(shownText(kInsertTitle, aa::ART_IMPORTE), "1.50");
  ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  EXPECT_EQ(storedArticles(), (std::vector<std::string>{"1:Tuerca:1.50", "2:Tuerca:1.50"}));
}

TEST_F(ArticlesThroughQt, TabsOrderTheListAndTypedLettersLocate) {
  addAll<quillet::ARTICULO>(quillet::ARTICULO_Def(),
                            {article(1, "tuerca", "1.00"), article(2, "Arandela", "2.00"),
                             article(3, "clavo", "3.00"), article(20, "Broca", "4.00")});
  ASSERT_TRUE(open("Articulos", kArticles));
  EXPECT_EQ(shownArticles(), (std::vector<std::string>{"1:tuerca:1.00", "2:Arandela:2.00",
                                                       "3:clavo:3.00", "20:Broca:4.00"}));
  ASSERT_TRUE(p.click(kArticles, ba::BROWSE_1));  // the keys go to the list

  // By code: a typed digit moves to the first code at or after it.
  ASSERT_TRUE(p.type("3"));
  EXPECT_EQ(highlighted(), "3:clavo:3.00");
  ASSERT_TRUE(p.type("2"));
  EXPECT_EQ(highlighted(), "20:Broca:4.00");

  // The second tab orders by description, case ignored; a letter locates there.
  ASSERT_TRUE(p.chooseTab(kArticles, ba::CURRENTTAB, "&2) Por Descripción"));
  EXPECT_EQ(shownArticles(), (std::vector<std::string>{"2:Arandela:2.00", "20:Broca:4.00",
                                                       "3:clavo:3.00", "1:tuerca:1.00"}));
  ASSERT_TRUE(p.click(kArticles, ba::BROWSE_1));
  ASSERT_TRUE(p.type("c"));
  EXPECT_EQ(highlighted(), "3:clavo:3.00");
  ASSERT_TRUE(p.type("T"));
  EXPECT_EQ(highlighted(), "1:tuerca:1.00");
  ASSERT_TRUE(p.chooseTab(kArticles, ba::CURRENTTAB, "&1) Por IDArticulo"));
  EXPECT_EQ(shownArticles().front(), "1:tuerca:1.00");
}

// A screen reader can say every control of the article form: Qt's accessibility interface gives
// each entry the text of its prompt and each button its text (without '&').
TEST_F(ArticlesThroughQt, EveryControlOfTheArticleFormHasANameAScreenReaderSays) {
  ASSERT_TRUE(open("Articulos", kArticles));
  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.waitWindow(kInsertTitle));
  const auto said = [&](int feq) {
    QWidget* w = p.keyTarget(kInsertTitle, feq);
    QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->text(QAccessible::Name).toStdString() : std::string("(no interface)");
  };
  EXPECT_EQ(said(aa::ART_IDARTICULO), "IDArticulo");
  EXPECT_EQ(said(aa::ART_DESCRIPCION), "Descripción");
  EXPECT_EQ(said(aa::ART_IMPORTE), "Importe");
  EXPECT_EQ(said(aa::OK), "Aceptar");
  EXPECT_EQ(said(aa::CANCEL), "Cancelar");
  ASSERT_TRUE(p.click(kInsertTitle, aa::CANCEL));
}

// "&Cancelar" clicked while a field holds a text it cannot take cancels at once: the click takes
// the focus from nothing, so the field is not refused first, and the form asks nothing, since no
// typed text reached the record. The code the form reserved is given back.
TEST_F(ArticlesThroughQt, CancelClickedPastARefusedTextCancelsWithoutAMessage) {
  ASSERT_TRUE(open("Articulos", kArticles));
  ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
  ASSERT_TRUE(p.waitWindow(kInsertTitle));
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  ASSERT_EQ(p.focusFeq(), aa::ART_DESCRIPCION) << p.dump();
  ASSERT_TRUE(p.type("\u03A9mega"));
  const std::size_t before = p.messages().size();
  ASSERT_TRUE(p.click(kInsertTitle, aa::CANCEL));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle)) << p.dump();
  EXPECT_EQ(p.messages().size(), before) << p.dump();
  EXPECT_TRUE(storedArticles().empty());
}

// A text the form's fields cannot take is refused with a Spanish message that says why, both when
// the person leaves the field and when "&Aceptar" is clicked with it; nothing is written until it
// is put right. Each case: the field, what is typed, what the message's second line says, and a
// text that is then taken.
TEST_F(ArticlesThroughQt, AFieldThatCannotTakeItsTextSaysWhyAndNothingIsWritten) {
  struct Case {
    int field;
    std::string typed, message, fixed, stored;
  };
  const Case cases[] = {
      // Greek omega and the euro sign: Windows-1252 has the euro sign but no omega.
      {aa::ART_DESCRIPCION, "\u03A9mega \u20AC",
       "ATENCION : El car\u00E1cter U+03A9 no se puede guardar en Descripci\u00F3n\n"
       "No se guard\u00F3 nada: quite o cambie ese car\u00E1cter",
       "Omega \u20AC", "1:Omega \u20AC:1.00"},
      {aa::ART_IMPORTE, "100000",
       "ATENCION : Valor no aceptado en Importe\n"
       "El n\u00FAmero supera el l\u00EDmite del campo: 99,999.99 como m\u00E1ximo",
       "99999.99", "1:Tuerca:99999.99"},
  };
  ASSERT_TRUE(open("Articulos", kArticles));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(p.click(kArticles, ba::INSERT_3));
    ASSERT_TRUE(p.waitWindow(kInsertTitle));
    ASSERT_TRUE(p.key(Qt::Key_Tab));
    if (c.field == aa::ART_IMPORTE) ASSERT_TRUE(enter("Tuerca"));
    ASSERT_EQ(p.focusFeq(), c.field) << p.dump();
    ASSERT_TRUE(p.type(c.typed));
    // Leaving the field by Tab, then "&Aceptar": each time the message, and the field keeps the
    // focus and the person's text.
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE("attempt " + std::to_string(attempt));
      const std::size_t before = p.messages().size();
      if (attempt == 0)
        ASSERT_TRUE(p.key(Qt::Key_Tab));
      else
        ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
      ASSERT_EQ(p.messages().size(), before + 1) << p.dump();
      EXPECT_EQ(p.messages().back().caption, "VALIDACION");
      EXPECT_EQ(p.messages().back().text, c.message);
      ASSERT_TRUE(p.answer("OK"));
      EXPECT_TRUE(p.hasWindow(kInsertTitle));
      EXPECT_EQ(p.focusFeq(), c.field) << p.dump();
      EXPECT_EQ(shownText(kInsertTitle, c.field), c.typed);
      EXPECT_EQ(storedText(), (std::vector<std::string>{"1::0.00"}))
          << "only the code the form reserved";
    }
    // Put right, the article is written as typed.
    ASSERT_TRUE(p.key(Qt::Key_Home));
    ASSERT_TRUE(p.key(Qt::Key_End, Qt::ShiftModifier));
    ASSERT_TRUE(p.type(c.fixed));
    if (c.field == aa::ART_DESCRIPCION) {
      ASSERT_TRUE(p.key(Qt::Key_Tab));
      ASSERT_TRUE(p.type("1"));  // the price
    }
    ASSERT_TRUE(p.click(kInsertTitle, aa::OK));
    ASSERT_TRUE(p.waitWindowGone(kInsertTitle)) << p.dump();
    EXPECT_EQ(storedText(), (std::vector<std::string>{c.stored}));
    ASSERT_TRUE(p.key(Qt::Key_Delete));
    ASSERT_TRUE(p.answer("&Yes"));
    ASSERT_TRUE(storedArticles().empty());
  }
}

}  // namespace
}  // namespace quillet_qt
