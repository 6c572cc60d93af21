// Invoices through the Qt front end as a person does them: a wrong article code and the picker, Esc
// on a row, a zero quantity, the calendar with its day colours, Ctrl+H and a cancelled new
// invoice, and the header browse's tabs and locator; the table files then hold what the person saw.
#include <QApplication>
#include <QPushButton>
#include <functional>

#include "framework/calendar_class.h"
#include "quillet/tests/qt_task_support.h"
#include "runtime/codepage.h"
#include "runtime/date.h"
#include "runtime/vocabulary.h"

namespace quillet_qt {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class InvoiceThroughQt : public QuilletThroughQt {
 protected:
  void SetUp() override {
    QuilletThroughQt::SetUp();
    addAll<quillet::ARTICULO>(quillet::ARTICULO_Def(),
                              {article(1, "Tornillo", "10.50"), article(2, "Tuerca", "0.10"),
                               article(3, "Arandela", "0.20")});
  }
  // A new invoice's form, open.
  testing::AssertionResult newInvoice() {
    if (!p.hasWindow(kHeaders))
      if (auto r = open("Cabecera", kHeaders); !r) return r;
    if (auto r = p.click(kHeaders, bc::INSERT_3); !r) return r;
    return p.waitWindow(kInsertTitle);
  }
  // "&Agrega" and the quantity cell has the keys.
  testing::AssertionResult addLine(const std::string& form) {
    if (auto r = p.click(form, ac::INSERT); !r) return r;
    return p.waitFor(
        [&] { return editor(form) && editor(form)->hasFocus() && editorColumn(form) == 2; },
        "a new row's quantity cell with the keys");
  }
  bool keysInEditor(const std::string& form) { return editor(form) && editor(form)->hasFocus(); }
  // Invoice 1 stored with one line of article `art` (the article table as SetUp made it).
  void storeInvoiceWithLine(std::uint16_t art, const char* desc, const char* qty, const char* price,
                            const char* total) {
    quillet::CABECERA h{};
    h.IDCABECERA = 1;
    h.FECHA = rt::today();
    EXPECT_EQ(h.TOTAL.assign(dec(total)), rt::DecimalStatus::Ok);
    addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {h});
    quillet::ITEMS l{};
    l.IDCABECERA = 1;
    l.NORDEN = 1;
    l.IDARTICULO = art;
    std::memset(l.DESCRIPCION, ' ', sizeof l.DESCRIPCION);
    std::memcpy(l.DESCRIPCION, desc, std::strlen(desc));
    EXPECT_EQ(l.CANTIDAD.assign(dec(qty)), rt::DecimalStatus::Ok);
    EXPECT_EQ(l.UNITARIO.assign(dec(price)), rt::DecimalStatus::Ok);
    EXPECT_EQ(l.TOTAL.assign(dec(total)), rt::DecimalStatus::Ok);
    addAll<quillet::ITEMS>(quillet::ITEMS_Def(), {l});
  }
  // "&Cambia" on the highlighted line of the open change form: the quantity cell has the keys.
  testing::AssertionResult changeLine() {
    if (auto r = p.click(kChangeTitle, ac::CHANGE); !r) return r;
    return p.waitFor([&] { return keysInEditor(kChangeTitle) && editorColumn(kChangeTitle) == 2; },
                     "the quantity cell of the line");
  }
  // The invoice list, "&Cambiar" on invoice 1: its form is open.
  testing::AssertionResult openInvoiceForChange() {
    if (auto r = open("Cabecera", kHeaders); !r) return r;
    if (auto r = p.click(kHeaders, bc::CHANGE_3); !r) return r;
    return p.waitWindow(kChangeTitle);
  }
};

TEST_F(InvoiceThroughQt, ShiftTabBackFromTheCodeCellLooksNothingUp) {
  ASSERT_TRUE(newInvoice());
  ASSERT_TRUE(addLine(kInsertTitle));
  // 10000 x 10.50 does not fit a line total: told once, on leaving the code cell.
  ASSERT_TRUE(enter("10000"));
  ASSERT_TRUE(enter("1"));
  ASSERT_EQ(p.messages().size(), 1u) << p.dump();
  EXPECT_NE(p.messages()[0].text.find("99,999.99"), std::string::npos)
      << "the limit as lists show it";
  ASSERT_TRUE(p.answer("OK"));
  // Back to the quantity from the description, through the code cell, without a word.
  ASSERT_EQ(editorColumn(kInsertTitle), 4) << p.dump();
  ASSERT_TRUE(p.key(Qt::Key_Tab, Qt::ShiftModifier));
  ASSERT_EQ(editorColumn(kInsertTitle), 3);
  ASSERT_TRUE(p.key(Qt::Key_Tab, Qt::ShiftModifier));
  EXPECT_EQ(editorColumn(kInsertTitle), 2) << p.dump();
  EXPECT_EQ(p.messages().size(), 1u) << "the refusal came back";
  ASSERT_TRUE(enter("2"));
  EXPECT_EQ(rows(kInsertTitle), (Rows{{"1", "2.00", "1", "Tornillo", "10.50", "21.00"}}));

  // A code typed and left backwards is looked up when the row is stored.
  ASSERT_TRUE(p.type("2"));
  ASSERT_TRUE(p.key(Qt::Key_Tab, Qt::ShiftModifier));
  EXPECT_EQ(editorColumn(kInsertTitle), 2);
  ASSERT_TRUE(p.key(Qt::Key_Down));
  ASSERT_TRUE(p.key(Qt::Key_Escape));
  ASSERT_TRUE(p.waitFor([&] { return editorColumn(kInsertTitle) == 0; }, "the end of the row"));
  EXPECT_EQ(p.messages().size(), 1u) << p.dump();
  EXPECT_EQ(storedLines(1), (std::vector<Line>{{1, "2.00", "2", "Tuerca", "0.10", "0.20"}}));
}

TEST_F(InvoiceThroughQt, AfterAWarningTheNextNumberTypedReplacesTheCell) {
  ASSERT_TRUE(newInvoice());
  ASSERT_TRUE(addLine(kInsertTitle));
  // Twice over: each warning hands the cell back with its text selected.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("warning " + std::to_string(round + 1));
    ASSERT_TRUE(enter("0"));
    ASSERT_TRUE(p.openMessage()) << p.dump();
    ASSERT_TRUE(p.answer("OK"));
    ASSERT_TRUE(p.waitFor([&] { return keysInEditor(kInsertTitle); }, "the quantity cell"));
    EXPECT_EQ(editorColumn(kInsertTitle), 2);
    EXPECT_FALSE(editor(kInsertTitle)->text().isEmpty());
    EXPECT_EQ(editor(kInsertTitle)->selectedText(), editor(kInsertTitle)->text());
  }
  ASSERT_TRUE(enter("4"));
  EXPECT_EQ(p.messages().size(), 2u) << "only the two warnings";
  ASSERT_EQ(editorColumn(kInsertTitle), 3) << p.dump();
  ASSERT_TRUE(enter("1", Qt::Key_Down));
  ASSERT_TRUE(p.key(Qt::Key_Escape));
  ASSERT_TRUE(p.waitFor([&] { return editorColumn(kInsertTitle) == 0; }, "the end of the row"));
  EXPECT_EQ(storedLines(1), (std::vector<Line>{{1, "4.00", "1", "Tornillo", "10.50", "42.00"}}));
}

TEST_F(InvoiceThroughQt, ALineWhoseArticleWasDeletedKeepsItsArticleDescriptionAndPrice) {
  // Article 4 was on sale when the line was stored; it has been deleted since.
  storeInvoiceWithLine(4, "Clavo", "2.00", "0.20", "0.40");
  ASSERT_TRUE(openInvoiceForChange());
  const Rows stored{{"1", "2.00", "4", "Clavo", "0.20", "0.40"}};
  ASSERT_EQ(rows(kChangeTitle), stored);

  // A new quantity: the total follows from the line's own price; leaving the code cell without
  // typing looks nothing up; Down stores the line with its article, description and price.
  ASSERT_TRUE(changeLine());
  ASSERT_TRUE(enter("5"));
  EXPECT_EQ(rows(kChangeTitle), (Rows{{"1", "5.00", "4", "Clavo", "0.20", "1.00"}}));
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  EXPECT_FALSE(p.hasWindow(kArticles)) << p.dump();
  EXPECT_EQ(editorColumn(kChangeTitle), 4);
  ASSERT_TRUE(p.key(Qt::Key_Down));
  ASSERT_TRUE(p.waitFor([&] { return editorColumn(kChangeTitle) == 0; }, "the end of the row"));
  EXPECT_TRUE(p.messages().empty()) << p.dump();
  EXPECT_EQ(storedLines(1), (std::vector<Line>{{1, "5.00", "4", "Clavo", "0.20", "1.00"}}));
  EXPECT_EQ(shownText(kChangeTitle, ac::CAB_TOTAL), "1.00");

  // "..." and "&Cerrar" in the picker: the line keeps its code.
  ASSERT_TRUE(changeLine());
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  ASSERT_EQ(editorColumn(kChangeTitle), 3);
  ASSERT_TRUE(p.clickDropButton(kChangeTitle, ac::LIST));
  ASSERT_TRUE(p.waitWindow(kArticles));
  ASSERT_TRUE(p.click(kArticles, ba::CLOSE));
  ASSERT_TRUE(p.waitWindowGone(kArticles));
  EXPECT_EQ(rows(kChangeTitle), (Rows{{"1", "5.00", "4", "Clavo", "0.20", "1.00"}}));

  // A code typed is looked up: the same code again finds no article and opens the picker.
  ASSERT_TRUE(p.waitFor([&] { return keysInEditor(kChangeTitle); }, "the code cell"));
  ASSERT_TRUE(enter("4"));
  ASSERT_TRUE(p.waitWindow(kArticles));
  ASSERT_TRUE(p.click(kArticles, ba::CLOSE));
  ASSERT_TRUE(p.waitWindowGone(kArticles));
  EXPECT_EQ(rows(kChangeTitle), (Rows{{"1", "5.00", "0", "Clavo", "0.20", "1.00"}}));
  ASSERT_TRUE(p.key(Qt::Key_Escape));
  ASSERT_TRUE(p.waitFor([&] { return editorColumn(kChangeTitle) == 0; }, "the end of the row"));
  EXPECT_EQ(storedLines(1), (std::vector<Line>{{1, "5.00", "4", "Clavo", "0.20", "1.00"}}));
}

TEST_F(InvoiceThroughQt, AZeroQuantityAWrongCodeAndEscOnARow) {
  ASSERT_TRUE(newInvoice());
  ASSERT_TRUE(addLine(kInsertTitle));
  EXPECT_EQ(storedLines(1).size(), 1u) << "the new line's number is reserved at once";

  // A zero quantity: the warning box, answered with its OK button; the cell stays open.
  ASSERT_TRUE(enter("0"));
  auto box = p.openMessage();
  ASSERT_TRUE(box) << p.dump();
  EXPECT_EQ(box->caption, "VALIDACION");
  EXPECT_EQ(box->text, "ATENCION : Debe informar una cantidad");
  ASSERT_TRUE(p.answer("OK"));
  EXPECT_EQ(editorColumn(kInsertTitle), 2);
  EXPECT_TRUE(keysInEditor(kInsertTitle)) << p.dump();
  ASSERT_TRUE(p.key(Qt::Key_Backspace));
  ASSERT_TRUE(enter("2"));
  ASSERT_EQ(editorColumn(kInsertTitle), 3) << p.dump();

  // A code no article has: the picker opens at the first article; closing it without a choice
  // sets the code to 0 and leaves the rest of the row.
  ASSERT_TRUE(enter("99"));
  ASSERT_TRUE(p.waitWindow(kArticles));
  EXPECT_EQ(p.shownSelectedRow(kArticles, ba::BROWSE_1), 1);
  EXPECT_EQ(p.focusWindowTitle(), kArticles) << p.dump();
  ASSERT_TRUE(p.click(kArticles, ba::CLOSE));
  ASSERT_TRUE(p.waitWindowGone(kArticles));
  EXPECT_EQ(p.focusWindowTitle(), kInsertTitle) << p.dump();
  EXPECT_EQ(rows(kInsertTitle), (Rows{{"1", "2.00", "0", "", "", ""}}));

  // Esc on the row: it goes, and so does its reserved line.
  ASSERT_TRUE(p.key(Qt::Key_Escape));
  ASSERT_TRUE(p.waitFor([&] { return editorColumn(kInsertTitle) == 0; }, "the end of the row"));
  EXPECT_TRUE(rows(kInsertTitle).empty());
  EXPECT_TRUE(storedLines(1).empty());

  // Again, and this time the picker's row 3 is chosen with a double click.
  ASSERT_TRUE(addLine(kInsertTitle));
  ASSERT_TRUE(enter("1"));
  ASSERT_TRUE(enter("77"));
  ASSERT_TRUE(p.waitWindow(kArticles));
  ASSERT_TRUE(p.clickCell(kArticles, ba::BROWSE_1, 3, 2, /*double_click=*/true));
  ASSERT_TRUE(p.waitWindowGone(kArticles));
  EXPECT_EQ(p.focusWindowTitle(), kInsertTitle) << p.dump();
  EXPECT_EQ(rows(kInsertTitle), (Rows{{"1", "1.00", "3", "Arandela", "0.20", "0.20"}}));
  ASSERT_TRUE(p.key(Qt::Key_Down));
  ASSERT_TRUE(p.key(Qt::Key_Escape));
  ASSERT_TRUE(p.waitFor([&] { return editorColumn(kInsertTitle) == 0; }, "the end of the row"));
  EXPECT_EQ(storedLines(1), (std::vector<Line>{{1, "1.00", "3", "Arandela", "0.20", "0.20"}}));
  EXPECT_EQ(shownText(kInsertTitle, ac::CAB_TOTAL), "0.20");
  ASSERT_TRUE(p.click(kInsertTitle, ac::OK));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  ASSERT_EQ(storedHeaders().size(), 1u);
  EXPECT_EQ(storedHeaders()[0].TOTAL.value(), dec("0.20"));
}

// A key pressed at once after a message box closes goes to the window that asked, where the focus
// is once the box is gone: Esc right after OK on the zero-quantity warning ends the new line, and
// the article browse open beside the invoice (another thread's window) stays.
TEST_F(InvoiceThroughQt, AKeyRightAfterAMessageBoxGoesToTheWindowThatAsked) {
  ASSERT_TRUE(open("Articulos", kArticles));
  ASSERT_TRUE(newInvoice());
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(addLine(kInsertTitle));
    ASSERT_TRUE(enter("0", Qt::Key_Return));
    const auto box = p.openMessage();
    ASSERT_TRUE(box) << p.dump();
    ASSERT_EQ(box->text, "ATENCION : Debe informar una cantidad");
    ASSERT_TRUE(p.answerThenKey("OK", Qt::Key_Escape));
    EXPECT_TRUE(p.hasWindow(kArticles)) << "the Esc went to the article browse";
    ASSERT_TRUE(p.waitFor([&] { return editorColumn(kInsertTitle) == 0; }, "the end of the row"))
        << p.dump();
    EXPECT_TRUE(rows(kInsertTitle).empty());
    EXPECT_TRUE(storedLines(1).empty());
    EXPECT_EQ(p.focusWindowTitle(), kInsertTitle) << p.dump();
  }
}

TEST_F(InvoiceThroughQt, AStoredQuantityTypedOverIsReplacedNotAppendedTo) {
  ASSERT_TRUE(newInvoice());
  ASSERT_TRUE(addLine(kInsertTitle));
  ASSERT_TRUE(enter("3"));
  ASSERT_TRUE(enter("1", Qt::Key_Down));
  ASSERT_TRUE(p.key(Qt::Key_Escape));
  ASSERT_TRUE(p.click(kInsertTitle, ac::OK));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  ASSERT_EQ(storedLines(1), (std::vector<Line>{{1, "3.00", "1", "Tornillo", "10.50", "31.50"}}));

  // "&Cambiar" on the invoice, "&Cambia" on its line: 5 typed over 3.00, Down saves it.
  ASSERT_TRUE(p.click(kHeaders, bc::CHANGE_3));
  ASSERT_TRUE(p.waitWindow(kChangeTitle));
  ASSERT_TRUE(p.click(kChangeTitle, ac::CHANGE));
  ASSERT_TRUE(
      p.waitFor([&] { return keysInEditor(kChangeTitle) && editorColumn(kChangeTitle) == 2; },
                "the quantity cell"));
  EXPECT_EQ(editor(kChangeTitle)->selectedText(), editor(kChangeTitle)->text());
  ASSERT_TRUE(enter("5", Qt::Key_Down));
  EXPECT_TRUE(p.messages().empty());
  EXPECT_EQ(storedLines(1), (std::vector<Line>{{1, "5.00", "1", "Tornillo", "10.50", "52.50"}}));
}

// One long session: a stored quantity typed over in the line list is replaced, never appended to,
// whatever came between the cell getting the keys and the typing: nothing, other windows (one of
// another thread, the frame's menu), message boxes of the form and of another thread, the
// windows rearranged. Each round types the next quantity over the stored one and saves the row,
// and the keys stay in the form (before, "4" over 3.00 after a turn to the article browse and
// back was stored as 3.004, rounded to 3.00).
TEST_F(InvoiceThroughQt, AStoredQuantityIsReplacedAfterWindowsAndBoxesInOneSession) {
  storeInvoiceWithLine(1, "Tornillo", "2.00", "10.50", "21.00");
  ASSERT_TRUE(open("Articulos", kArticles));
  ASSERT_TRUE(openInvoiceForChange());
  ASSERT_TRUE(p.chooseMenu({"&Ventana", "&Mosaico"}));  // every window has a spot to click
  ASSERT_TRUE(p.clickWindow(kChangeTitle));
  const auto backToTheCell = [&]() -> testing::AssertionResult {
    if (auto r = p.clickWindow(kChangeTitle); !r) return r;
    return p.waitFor([&] { return keysInEditor(kChangeTitle); }, "the quantity cell");
  };
  struct Between {
    const char* what;
    std::function<testing::AssertionResult()> act;
  };
  const Between betweens[] = {
      {"nothing", [&] { return testing::AssertionSuccess(); }},
      {"the article browse and back",
       [&]() -> testing::AssertionResult {
         if (auto r = p.clickCell(kArticles, ba::BROWSE_1, 1, 1); !r) return r;
         return backToTheCell();
       }},
      {"the zero-quantity warning",
       [&]() -> testing::AssertionResult {
         if (auto r = enter("0", Qt::Key_Down); !r) return r;
         if (auto r = p.answer("OK"); !r) return r;
         return p.waitFor([&] { return keysInEditor(kChangeTitle); }, "the quantity cell");
       }},
      {"a box of the article browse's thread",
       [&]() -> testing::AssertionResult {
         if (auto r = p.clickCell(kArticles, ba::BROWSE_1, 1, 1); !r) return r;
         if (auto r = p.key(Qt::Key_Delete); !r) return r;  // "Confirmar Borrado"
         if (auto r = p.answer("&No"); !r) return r;
         return backToTheCell();
       }},
      {"the windows cascaded from the menu",
       [&]() -> testing::AssertionResult {
         if (auto r = p.chooseMenu({"&Ventana", "&Cascada"}); !r) return r;
         if (auto r = p.chooseMenu({"&Ventana", "&Mosaico"}); !r) return r;
         return backToTheCell();
       }},
      {"the header browse clicked under its form",
       [&]() -> testing::AssertionResult {
         if (auto r = p.clickWindow(kHeaders); !r) return r;
         return p.waitFor([&] { return keysInEditor(kChangeTitle); }, "the quantity cell");
       }},
  };
  int quantity = 3;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Between& b : betweens) {
      SCOPED_TRACE(std::string(b.what) + ", pass " + std::to_string(pass + 1));
      ASSERT_TRUE(changeLine()) << p.dump();
      ASSERT_TRUE(b.act()) << p.dump();
      const std::string typed = std::to_string(quantity++);
      ASSERT_TRUE(enter(typed, Qt::Key_Down));
      if (editorColumn(kChangeTitle) != 0) ASSERT_TRUE(p.key(Qt::Key_Escape));
      ASSERT_TRUE(p.waitFor([&] { return editorColumn(kChangeTitle) == 0; }, "the row saved"));
      ASSERT_EQ(p.focusWindowTitle(), kChangeTitle) << "the keys stay in the form\n" << p.dump();
      ASSERT_EQ(storedLines(1).size(), 1u);
      EXPECT_EQ(storedLines(1)[0].qty, typed + ".00");
    }
  }
  EXPECT_TRUE(p.hasWindow(kArticles));
}

TEST_F(InvoiceThroughQt, TheCalendarShowsWeekendsInColourAndItsPickIsStored) {
  ASSERT_TRUE(newInvoice());
  ASSERT_TRUE(p.click(kInsertTitle, ac::CALENDAR));
  ASSERT_TRUE(p.waitWindow(kCalendarTitle));
  EXPECT_EQ(p.focusWindowTitle(), kCalendarTitle) << p.dump();

  // Each day of the month shown: Saturdays and Sundays in red, the other days in black, on
  // screen as in the window's model.
  const rt::Ymd today = rt::ymdFromDate(rt::today());
  int weekend_days = 0, other_days = 0, first_day_feq = 0;
  const auto calendar = p.model(kCalendarTitle);
  ASSERT_TRUE(calendar.has_value());
  for (const auto& c : calendar->controls) {
    if (c.type != rt::CONTROL_Button || c.hidden || c.feq < fw::CalendarClass::kFirstDayCell ||
        c.feq >= fw::CalendarClass::kTodayButton)
      continue;
    const int day = std::stoi(c.text);
    if (day == 1) first_day_feq = c.feq;
    const int weekday = rt::weekday(rt::dateFromYmd(today.year, today.month, day));
    const bool weekend = weekday == 0 || weekday == 6;
    auto* button = qobject_cast<QPushButton*>(p.widget(kCalendarTitle, c.feq));
    ASSERT_NE(button, nullptr);
    const QColor shown = button->palette().color(QPalette::ButtonText);
    SCOPED_TRACE("day " + c.text);
    EXPECT_EQ(shown, weekend ? QColor(255, 0, 0) : QColor(0, 0, 0));
    ++(weekend ? weekend_days : other_days);
  }
  EXPECT_GE(weekend_days, 8);
  EXPECT_EQ(weekend_days + other_days, rt::daysInMonth(today.year, today.month));

  // A click on day 1 picks it: the date entry shows it and the form has the keys again.
  ASSERT_NE(first_day_feq, 0);
  ASSERT_TRUE(p.click(kCalendarTitle, first_day_feq));
  ASSERT_TRUE(p.waitWindowGone(kCalendarTitle));
  EXPECT_EQ(p.focusWindowTitle(), kInsertTitle) << p.dump();
  char first[16];
  std::snprintf(first, sizeof first, "01/%02d/%04d", today.month, today.year);
  EXPECT_EQ(shownText(kInsertTitle, ac::CAB_FECHA), first);

  // "&Aceptar" stores the picked date.
  ASSERT_TRUE(p.click(kInsertTitle, ac::OK));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  ASSERT_EQ(storedHeaders().size(), 1u);
  EXPECT_EQ(storedHeaders()[0].FECHA, rt::dateFromYmd(today.year, today.month, 1));
}

TEST_F(InvoiceThroughQt, CtrlHPutsBackTheLastAcceptedDateAndCancelLeavesNothing) {
  // The first invoice: its date typed over the proposed one.
  ASSERT_TRUE(newInvoice());
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  ASSERT_EQ(p.focusFeq(), ac::CAB_FECHA) << p.dump();
  ASSERT_TRUE(enter("01/03/2012"));
  ASSERT_TRUE(addLine(kInsertTitle));
  ASSERT_TRUE(enter("2"));
  ASSERT_TRUE(enter("1", Qt::Key_Down));
  ASSERT_TRUE(p.key(Qt::Key_Escape));
  ASSERT_TRUE(p.click(kInsertTitle, ac::OK));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  ASSERT_EQ(storedHeaders().size(), 1u);
  EXPECT_EQ(storedHeaders()[0].FECHA, rt::dateFromYmd(2012, 3, 1));

  // The second invoice: Ctrl+H in the date puts back the first one's; the number stays.
  ASSERT_TRUE(newInvoice());
  EXPECT_EQ(shownText(kInsertTitle, ac::CAB_IDCABECERA), "2");
  ASSERT_TRUE(p.key(Qt::Key_Tab));
  ASSERT_TRUE(p.key(Qt::Key_H, Qt::ControlModifier));
  EXPECT_EQ(shownText(kInsertTitle, ac::CAB_FECHA), "01/03/2012");
  EXPECT_EQ(shownText(kInsertTitle, ac::CAB_IDCABECERA), "2");

  // "&Cancelar" asks first (the header changed), and "&Yes" leaves no second invoice behind.
  ASSERT_TRUE(p.click(kInsertTitle, ac::CANCEL));
  auto box = p.openMessage();
  ASSERT_TRUE(box) << p.dump();
  ASSERT_TRUE(p.answer("&Yes"));
  ASSERT_TRUE(p.waitWindowGone(kInsertTitle));
  ASSERT_EQ(storedHeaders().size(), 1u);
  EXPECT_EQ(storedLines(1).size(), 1u);
  EXPECT_TRUE(storedLines(2).empty());
}

TEST_F(InvoiceThroughQt, TheHeaderBrowsesTabsOrderItAndADigitLocates) {
  std::vector<quillet::CABECERA> hs;
  for (const auto& [id, date] : std::vector<std::pair<std::uint16_t, std::int32_t>>{
           {1, 80010}, {2, 80000}, {3, 80005}, {12, 80001}}) {
    quillet::CABECERA h{};
    h.IDCABECERA = id;
    h.FECHA = date;
    hs.push_back(h);
  }
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), hs);
  ASSERT_TRUE(open("Cabecera", kHeaders));
  const auto codes = [&] {
    std::vector<std::string> out;
    for (const auto& r : p.shownRows(kHeaders, bc::BROWSE_1)) out.push_back(r.at(0));
    return out;
  };
  EXPECT_EQ(codes(), (std::vector<std::string>{"1", "2", "3", "12"}));
  ASSERT_TRUE(p.chooseTab(kHeaders, bc::CURRENTTAB, "&2) Por Fecha"));
  EXPECT_EQ(codes(), (std::vector<std::string>{"2", "12", "3", "1"}));
  ASSERT_TRUE(p.chooseTab(kHeaders, bc::CURRENTTAB, "&1) Por IDCabecera"));
  EXPECT_EQ(codes(), (std::vector<std::string>{"1", "2", "3", "12"}));
  ASSERT_TRUE(p.click(kHeaders, bc::BROWSE_1));
  ASSERT_TRUE(p.type("3"));
  EXPECT_EQ(p.shownSelectedRow(kHeaders, bc::BROWSE_1), 3);
  ASSERT_TRUE(p.type("9"));  // past every number: the last row
  EXPECT_EQ(p.shownSelectedRow(kHeaders, bc::BROWSE_1), 4);
}

}  // namespace
}  // namespace quillet_qt
