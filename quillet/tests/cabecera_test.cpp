// The invoice header browse and the invoice form, driven through the scripted front end: orders
// by tab, the next free number, date defaulting, the header total recomputed from the lines,
// cancelling a new invoice, ending the program with one open, a cancelled change, deleting, a
// total that does not fit, two browses on two threads; and the line arithmetic of FillLine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "quillet/app/startup.h"
#include "quillet/tables/articulo.h"
#include "quillet/tables/cabecera.h"
#include "quillet/tables/items.h"
#include "quillet/tests/scenario_support.h"
#include "quillet/windows/actualiza_cabecera.h"
#include "quillet/windows/browse_cabecera.h"
#include "quillet/windows/fill_line.h"
#include "runtime/date.h"
#include "runtime/vocabulary.h"
#include "store/file.h"
#include "ui/scripted/program_driver.h"

namespace {

using quillet_test::kChangeTitle;
using quillet_test::kFrame;
using quillet_test::kHeaders;
using quillet_test::kInsertTitle;
using scripted::Program;
namespace bc = quillet::browse_cabecera;
namespace ac = quillet::actualiza_cabecera;
using quillet_test::addAll;
using quillet_test::column;
using quillet_test::dec;
using quillet_test::readAll;
using quillet_test::trim;

// Formats a day-count date as zero-padded day/month/year, the form the browse and the form show; 1
// March 2024 gives "01/03/2024". The ten characters and the terminator fit in the 16-byte buffer.
std::string dateText(std::int32_t d) {
  rt::Ymd ymd = rt::ymdFromDate(d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", ymd.day, ymd.month, ymd.year);
  return buf;
}

// Builds a header record from its number, a date (the tests pass 0 for a header without date) and
// a total text. A total that cannot be assigned fails the test through EXPECT_EQ, but the record
// is still returned.
quillet::CABECERA header(std::uint16_t id, std::int32_t fecha, const char* total) {
  quillet::CABECERA c{};
  c.IDCABECERA = id;
  c.FECHA = fecha;
  EXPECT_EQ(c.TOTAL.assign(dec(total)), rt::DecimalStatus::Ok);
  return c;
}

// Builds one line under header `cab` with quantity 1 and both unit price and total set from the
// same text, so quantity × price equals the stored total. The description is filled with spaces so
// the fixed-width field is blank rather than zero bytes.
quillet::ITEMS line(std::uint16_t cab, std::uint16_t norden, const char* total) {
  quillet::ITEMS l{};
  l.IDCABECERA = cab;
  l.NORDEN = norden;
  EXPECT_EQ(l.CANTIDAD.assign(dec("1")), rt::DecimalStatus::Ok);
  std::memset(l.DESCRIPCION, ' ', sizeof l.DESCRIPCION);
  EXPECT_EQ(l.UNITARIO.assign(dec(total)), rt::DecimalStatus::Ok);
  EXPECT_EQ(l.TOTAL.assign(dec(total)), rt::DecimalStatus::Ok);
  return l;
}

// Trims the control's text so field padding never enters a comparison.
std::string shown(Program& p, const scripted::Win& w, int feq) { return trim(p.text(w, feq)); }

// Linear search returning a copy of the first header with that number, or nullopt when none is
// stored; the tests use the empty result to check that a header was removed.
std::optional<quillet::CABECERA> findHeader(const std::vector<quillet::CABECERA>& hs,
                                            std::uint16_t id) {
  for (const auto& h : hs)
    if (h.IDCABECERA == id) return h;
  return std::nullopt;
}

// Counts the lines stored under header `cab` by reading the whole ITEMS file on each call, so the
// count reflects the file at the moment of the call, including lines written while a form is open.
int linesOf(std::uint16_t cab) {
  int n = 0;
  for (const auto& l : readAll<quillet::ITEMS>(quillet::ITEMS_Def()))
    if (l.IDCABECERA == cab) ++n;
  return n;
}

// Each test gets a fresh scripted program built from QuilletProgram, so no window or message
// carries over between tests.
class Cabecera : public ::testing::Test {
 protected:
  // Waits for the program to go idle before choosing "&Tablas" > "Cabecera". It returns the first
  // failing step so the caller's ASSERT reports which step failed. Tests that seed records call
  // waitIdle themselves before addAll, then this.
  testing::AssertionResult openBrowse() {
    if (auto r = p.waitIdle(); !r) return r;
    return p.chooseMenu(kFrame, {"&Tablas", "Cabecera"});
  }
  Program p{quillet::QuilletProgram()};
};

TEST_F(Cabecera, EmptyTableOffersOnlyInsertAndTheFirstNumberIsOne) {
  ASSERT_TRUE(openBrowse());
  EXPECT_TRUE(p.listRows(kHeaders, bc::BROWSE_1).empty());
  EXPECT_TRUE(p.enabled(kHeaders, bc::INSERT_3));
  EXPECT_FALSE(p.enabled(kHeaders, bc::CHANGE_3));
  EXPECT_FALSE(p.enabled(kHeaders, bc::DELETE_3));
  // With an empty table only Insert is enabled; the form then proposes number 1.
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  EXPECT_EQ(shown(p, kInsertTitle, ac::CAB_IDCABECERA), "1");
  // The number is reserved at once.
  auto hs = readAll<quillet::CABECERA>(quillet::CABECERA_Def());
  // The header record exists while the insert form is still open, not only after it is accepted.
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_EQ(hs[0].IDCABECERA, 1);
}

TEST_F(Cabecera, OrdersByTabAndDateOrderLeavesOutHeadersWithoutDate) {
  ASSERT_TRUE(p.waitIdle());
  // d1 is later than d2, and headers 2 and 4 share d2, so the date order must keep both equal
  // dates.
  const std::int32_t d1 = rt::dateFromYmd(2024, 3, 1), d2 = rt::dateFromYmd(2023, 5, 9);
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {header(1, d1, "1.00"), header(2, d2, "2.50"),
                                                      header(3, 0, "0"), header(4, d2, "4.00")});
  ASSERT_TRUE(openBrowse());
  auto rows = p.listRows(kHeaders, bc::BROWSE_1);
  EXPECT_EQ(column(rows, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
  // Header 3 has date 0 and shows an empty date cell.
  EXPECT_EQ(column(rows, 1),
            (std::vector<std::string>{dateText(d1), dateText(d2), "", dateText(d2)}));
  // Header 3's total of 0 is shown as an empty cell, not as "0.00".
  EXPECT_EQ(column(rows, 2), (std::vector<std::string>{"1.00", "2.50", "", "4.00"}));
  ASSERT_TRUE(p.chooseTab(kHeaders, bc::CURRENTTAB, bc::TAB_3));
  // By date: equal dates both listed, the undated header left out.
  EXPECT_EQ(column(p.listRows(kHeaders, bc::BROWSE_1), 0),
            (std::vector<std::string>{"2", "4", "1"}));
  // Switching back to TAB_2 restores the number order, including the undated header.
  ASSERT_TRUE(p.chooseTab(kHeaders, bc::CURRENTTAB, bc::TAB_2));
  EXPECT_EQ(column(p.listRows(kHeaders, bc::BROWSE_1), 0),
            (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(Cabecera, NewInvoiceGetsTheNextNumberAndKeepsTheDateTheUserTyped) {
  ASSERT_TRUE(p.waitIdle());
  // With headers 1 and 7, the next number is 8, one past the highest, not the gap at 2.
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {header(1, 0, "0"), header(7, 0, "0")});
  ASSERT_TRUE(openBrowse());
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  EXPECT_EQ(shown(p, kInsertTitle, ac::CAB_IDCABECERA), "8");
  // The date stays empty until the user enters it; entering it proposes today.
  EXPECT_EQ(shown(p, kInsertTitle, ac::CAB_FECHA), "");
  // Focusing the empty date field fills it with today's date.
  ASSERT_TRUE(p.focus(kInsertTitle, ac::CAB_FECHA));
  EXPECT_EQ(shown(p, kInsertTitle, ac::CAB_FECHA), dateText(rt::today()));
  // A typed date is kept when the field is left and when the invoice is accepted.
  ASSERT_TRUE(p.typeText(kInsertTitle, ac::CAB_FECHA, "01/03/2012"));
  // Tab leaves the field; the typed date must survive that without being replaced by today.
  ASSERT_TRUE(p.pressKey(kInsertTitle, rt::TabKey));
  EXPECT_EQ(shown(p, kInsertTitle, ac::CAB_FECHA), "01/03/2012");
  ASSERT_TRUE(p.click(kInsertTitle, ac::OK));
  EXPECT_FALSE(p.hasWindow(kInsertTitle)) << p.dump();
  const auto h = findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 8);
  ASSERT_TRUE(h.has_value());
  // "01/03/2012" is stored as 1 March 2012, so typed dates are read day first.
  EXPECT_EQ(h->FECHA, rt::dateFromYmd(2012, 3, 1));
  // The browse lists it, highlighted.
  auto rows = p.listRows(kHeaders, bc::BROWSE_1);
  EXPECT_EQ(column(rows, 0), (std::vector<std::string>{"1", "7", "8"}));
  // The new header, third of rows 1, 7, 8, is the selected row.
  EXPECT_EQ(p.selectedRow(kHeaders, bc::BROWSE_1), 3);
}

TEST_F(Cabecera, ADatePickedFromTheCalendarIsKeptAndStored) {
  ASSERT_TRUE(openBrowse());
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  ASSERT_TRUE(p.click(kInsertTitle, ac::CALENDAR));
  ASSERT_TRUE(p.hasWindow("Select a Date")) << p.dump();
  // The calendar opens on today (the date is still empty); the next day is picked.
  ASSERT_TRUE(p.pressKey("Select a Date", rt::RightKey));
  ASSERT_TRUE(p.pressKey("Select a Date", rt::EnterKey));
  ASSERT_FALSE(p.hasWindow("Select a Date"));
  // Date values count days, so adding 1 gives the next day the Right key moved to.
  const std::int32_t tomorrow = rt::today() + 1;
  EXPECT_EQ(shown(p, kInsertTitle, ac::CAB_FECHA), dateText(tomorrow));
  ASSERT_TRUE(p.click(kInsertTitle, ac::OK));
  ASSERT_FALSE(p.hasWindow(kInsertTitle)) << p.dump();
  // The table was empty, so the new header got number 1.
  const auto h = findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 1);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->FECHA, tomorrow);
  EXPECT_EQ(column(p.listRows(kHeaders, bc::BROWSE_1), 1),
            (std::vector<std::string>{dateText(tomorrow)}));
}

TEST_F(Cabecera, CtrlHPutsBackTheDateOfTheHeaderLastAcceptedOnTheThread) {
  ASSERT_TRUE(p.waitIdle());
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {header(1, rt::dateFromYmd(2020, 1, 2), "0"),
                                                      header(2, rt::dateFromYmd(2021, 6, 7), "0")});
  ASSERT_TRUE(openBrowse());
  // Accepting header 1 unchanged makes it the last header accepted on this browse's thread.
  ASSERT_TRUE(p.click(kHeaders, bc::CHANGE_3));  // header 1, accepted unchanged
  ASSERT_TRUE(p.click(kChangeTitle, ac::OK));
  // Down moves the browse selection from header 1 to header 2.
  ASSERT_TRUE(p.pressKey(kHeaders, bc::BROWSE_1, rt::DownKey));
  ASSERT_TRUE(p.click(kHeaders, bc::CHANGE_3));  // header 2
  ASSERT_TRUE(p.hasWindow(kChangeTitle)) << p.dump();
  // Header 2's stored date 7 June 2021 is shown day first.
  EXPECT_EQ(shown(p, kChangeTitle, ac::CAB_FECHA), "07/06/2021");
  ASSERT_TRUE(p.focus(kChangeTitle, ac::CAB_FECHA));
  // Ctrl+H in the date field copies header 1's date, 2 January 2020, into header 2.
  ASSERT_TRUE(p.pressKey(kChangeTitle, rt::CtrlH));
  EXPECT_EQ(shown(p, kChangeTitle, ac::CAB_FECHA), "02/01/2020");
  // The number is never put back: the header would lose its lines.
  ASSERT_TRUE(p.focus(kChangeTitle, ac::CAB_IDCABECERA));
  ASSERT_TRUE(p.pressKey(kChangeTitle, rt::CtrlH));
  EXPECT_EQ(shown(p, kChangeTitle, ac::CAB_IDCABECERA), "2");
  ASSERT_TRUE(p.click(kChangeTitle, ac::OK));
  const auto h2 = findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 2);
  ASSERT_TRUE(h2.has_value());
  // The restored date is what gets stored for header 2.
  EXPECT_EQ(h2->FECHA, rt::dateFromYmd(2020, 1, 2));
  // Accepting with a restored date created no extra header; only 1 and 2 exist.
  EXPECT_EQ(readAll<quillet::CABECERA>(quillet::CABECERA_Def()).size(), 2u);
}

TEST_F(Cabecera, CancellingANewInvoiceRemovesItWithEveryLineWrittenForIt) {
  ASSERT_TRUE(p.waitIdle());
  // Header 1 exists, so the new form will propose number 2.
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {header(1, 0, "0")});
  // Lines written for number 2 while its form is open (as the in-list editor writes them).
  addAll<quillet::ITEMS>(quillet::ITEMS_Def(), {line(1, 1, "5.00")});
  ASSERT_TRUE(openBrowse());
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  // Three lines under number 2 are written straight to the file while the insert form is open.
  addAll<quillet::ITEMS>(quillet::ITEMS_Def(),
                         {line(2, 1, "1.00"), line(2, 2, "2.00"), line(2, 3, "3.00")});
  ASSERT_EQ(linesOf(2), 3);
  ASSERT_TRUE(p.focus(kInsertTitle, ac::CAB_FECHA));  // the header now differs from the primed one
  // The Yes answer is queued before the click that raises the cancel question.
  p.queueAnswer(rt::BUTTON_YES);
  ASSERT_TRUE(p.click(kInsertTitle, ac::CANCEL));
  EXPECT_FALSE(p.hasWindow(kInsertTitle)) << p.dump();
  auto hs = readAll<quillet::CABECERA>(quillet::CABECERA_Def());
  EXPECT_FALSE(findHeader(hs, 2).has_value());
  // Cancelling removed header 2 and all three of its lines.
  EXPECT_EQ(linesOf(2), 0);
  EXPECT_EQ(linesOf(1), 1);  // another header's lines are untouched
  // The changed form asked before cancelling.
  ASSERT_FALSE(p.messages().empty());
  EXPECT_EQ(column(p.listRows(kHeaders, bc::BROWSE_1), 0), (std::vector<std::string>{"1"}));
}

// A new invoice (number 2, beside invoice 1 with one line) with a date typed, one line saved by
// leaving its row and a second one still being edited; the program is then ended through
// "&Archivo", "&Salir" with `answer` queued for the cancel question.
class ExitWithNewInvoice : public Cabecera {
 protected:
  // Caption of the question asked when a form with changes is cancelled.
  static constexpr const char* kCancelCaption = "Cambios no seran Realizados!";
  // Runs the scenario described above. Each step returns at the first failure so the test's ASSERT
  // reports it with the program dump.
  testing::AssertionResult exitWithNewInvoiceOpen(int answer) {
    if (auto r = p.waitIdle(); !r) return r;
    addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {header(1, 0, "0")});
    addAll<quillet::ITEMS>(quillet::ITEMS_Def(), {line(1, 1, "5.00")});
    if (auto r = openBrowse(); !r) return r;
    if (auto r = p.click(kHeaders, bc::INSERT_3); !r) return r;
    // Insert in the form opens a new row in the lines list. cellEditor returns 0 when no row
    // editor is open.
    if (auto r = p.click(kInsertTitle, ac::INSERT); !r) return r;
    int cell = p.cellEditor(kInsertTitle, ac::LIST);
    if (cell == 0) return testing::AssertionFailure() << "no cell editor\n" << p.dump();
    if (auto r = p.typeText(kInsertTitle, cell, "2"); !r) return r;
    // Typing into the header's date field leaves the open row, which saves it; the following check
    // confirms the row closed.
    if (auto r = p.typeText(kInsertTitle, ac::CAB_FECHA, "05/03/2024"); !r) return r;
    if (p.cellEditor(kInsertTitle, ac::LIST) != 0)
      return testing::AssertionFailure() << "the row stayed open";
    if (auto r = p.click(kInsertTitle, ac::INSERT); !r) return r;
    cell = p.cellEditor(kInsertTitle, ac::LIST);
    if (cell == 0) return testing::AssertionFailure() << "no cell editor\n" << p.dump();
    // The second row is left open, still being edited, when the exit is chosen.
    if (auto r = p.typeText(kInsertTitle, cell, "3"); !r) return r;
    // Both line numbers are already stored under header 2, the unsaved row's as well.
    if (linesOf(2) != 2)
      return testing::AssertionFailure() << "the second line's number is not reserved";
    if (!findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 2))
      return testing::AssertionFailure() << "header 2 is not reserved";
    // Records how many message boxes were shown so far, so askedSinceExit reports only those
    // raised after the exit was chosen.
    before_ = p.messages().size();
    // The answer is queued before choosing "&Salir", which raises the question.
    p.queueAnswer(answer);
    return p.chooseMenu(kFrame, {"&Archivo", "&Salir"});
  }
  // The captions of the message boxes shown since the exit was chosen.
  std::vector<std::string> askedSinceExit() const {
    std::vector<std::string> captions;
    const auto all = p.messages();
    // Starts at before_, skipping every message shown while the scenario was built.
    for (std::size_t i = before_; i < all.size(); ++i) captions.push_back(all[i].caption);
    return captions;
  }
  // Invoice 1 and its line are never touched.
  void expectInvoiceOneUntouched() {
    EXPECT_TRUE(findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 1).has_value());
    EXPECT_EQ(linesOf(1), 1);
  }
  // Zero until exitWithNewInvoiceOpen sets it.
  std::size_t before_ = 0;
};

TEST_F(ExitWithNewInvoice, YesToTheCancelQuestionRemovesItWithItsLinesAndTheProgramEnds) {
  ASSERT_TRUE(exitWithNewInvoiceOpen(rt::BUTTON_YES)) << p.dump();
  ASSERT_TRUE(p.waitEnd()) << p.dump();
  // Exactly one question was asked on exit, and it was the cancel question.
  EXPECT_EQ(askedSinceExit(), std::vector<std::string>{kCancelCaption});
  EXPECT_FALSE(findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 2).has_value());
  // Both the saved line and the one still being edited are gone.
  EXPECT_EQ(linesOf(2), 0);
  expectInvoiceOneUntouched();
}

TEST_F(ExitWithNewInvoice, NoKeepsTheFormThenACancelEndsTheProgramWithoutTheInvoice) {
  ASSERT_TRUE(exitWithNewInvoiceOpen(rt::BUTTON_NO)) << p.dump();
  EXPECT_EQ(askedSinceExit(), std::vector<std::string>{kCancelCaption});
  // After No the program keeps running, with the form and its typed date in place.
  ASSERT_FALSE(p.ended());
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  EXPECT_EQ(shown(p, kInsertTitle, ac::CAB_FECHA), "05/03/2024");
  EXPECT_TRUE(findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 2).has_value());
  // Header 2 and both reserved lines are still stored while the form stays open.
  EXPECT_EQ(linesOf(2), 2);
  // Still the form's own question, then the program ends by itself.
  p.queueAnswer(rt::BUTTON_YES);
  ASSERT_TRUE(p.click(kInsertTitle, ac::CANCEL));
  ASSERT_TRUE(p.waitEnd()) << p.dump();
  // Two cancel questions in all: the one on exit and the form's own.
  EXPECT_EQ(askedSinceExit(), (std::vector<std::string>{kCancelCaption, kCancelCaption}));
  EXPECT_FALSE(findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 2).has_value());
  EXPECT_EQ(linesOf(2), 0);
  expectInvoiceOneUntouched();
}

TEST_F(ExitWithNewInvoice, NoKeepsTheFormThenAceptarStoresTheInvoiceAndTheProgramEnds) {
  ASSERT_TRUE(exitWithNewInvoiceOpen(rt::BUTTON_NO)) << p.dump();
  ASSERT_FALSE(p.ended());
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  ASSERT_TRUE(p.click(kInsertTitle, ac::OK));
  ASSERT_TRUE(p.waitEnd()) << p.dump();
  // Accepting after No raised no further question before the program ended.
  EXPECT_EQ(askedSinceExit(), std::vector<std::string>{kCancelCaption});
  const auto h = findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 2);
  ASSERT_TRUE(h.has_value());
  // The typed "05/03/2024" is stored as 5 March 2024.
  EXPECT_EQ(h->FECHA, rt::dateFromYmd(2024, 3, 5));
  // Accepting keeps both lines, the second one included.
  EXPECT_EQ(linesOf(2), 2);
  expectInvoiceOneUntouched();
}

TEST_F(Cabecera, ExitWithAnUntouchedNewInvoiceAsksNothingAndGivesItsNumberBack) {
  ASSERT_TRUE(openBrowse());
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  // The reserved number 1 is stored while the untouched form is open.
  ASSERT_EQ(readAll<quillet::CABECERA>(quillet::CABECERA_Def()).size(), 1u);
  ASSERT_TRUE(p.chooseMenu(kFrame, {"&Archivo", "&Salir"}));
  ASSERT_TRUE(p.waitEnd()) << p.dump();
  // An untouched new invoice raises no message on exit.
  EXPECT_TRUE(p.messages().empty());
  // The reserved header 1 is removed, so the table is empty again.
  EXPECT_TRUE(readAll<quillet::CABECERA>(quillet::CABECERA_Def()).empty());
}

TEST_F(Cabecera, ChangeShowsTheSumOfTheLinesAndACancelKeepsTheStoredTotal) {
  ASSERT_TRUE(p.waitIdle());
  // Header 1 stores 9.99, but its lines add up to 0.10 + 0.20 = 0.30.
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {header(1, 0, "9.99"), header(2, 0, "0")});
  addAll<quillet::ITEMS>(quillet::ITEMS_Def(),
                         {line(1, 1, "0.10"), line(1, 2, "0.20"), line(2, 1, "7.00")});
  ASSERT_TRUE(openBrowse());
  ASSERT_TRUE(p.click(kHeaders, bc::CHANGE_3));
  ASSERT_TRUE(p.hasWindow(kChangeTitle)) << p.dump();
  // The form shows the sum of the lines, 0.30, not the stored 9.99.
  EXPECT_EQ(shown(p, kChangeTitle, ac::CAB_TOTAL), "0.30");
  // Only header 1's lines, by line number.
  auto lines = p.listRows(kChangeTitle, ac::LIST);
  EXPECT_EQ(column(lines, 0), (std::vector<std::string>{"1", "2"}));
  // Column 5 of the lines list is the line total.
  EXPECT_EQ(column(lines, 5), (std::vector<std::string>{"0.10", "0.20"}));
  // The recomputed total differs from the stored one: cancelling asks first.
  const std::size_t before = p.messages().size();
  p.queueAnswer(rt::BUTTON_YES);
  ASSERT_TRUE(p.click(kChangeTitle, ac::CANCEL));
  EXPECT_FALSE(p.hasWindow(kChangeTitle));
  // Exactly one question was asked before the cancel.
  EXPECT_EQ(p.messages().size(), before + 1);
  // The stored total and the browse's cell both keep 9.99 after the cancel.
  EXPECT_EQ(findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 1)->TOTAL.value(),
            dec("9.99"));
  EXPECT_EQ(column(p.listRows(kHeaders, bc::BROWSE_1), 2)[0], "9.99");
  // Reopened, it shows the sum at once; accepting stores it.
  ASSERT_TRUE(p.click(kHeaders, bc::CHANGE_3));
  EXPECT_EQ(shown(p, kChangeTitle, ac::CAB_TOTAL), "0.30");
  ASSERT_TRUE(p.click(kChangeTitle, ac::OK));
  EXPECT_FALSE(p.hasWindow(kChangeTitle)) << p.dump();
  // Accepting stores the recomputed 0.30, and the browse shows it.
  EXPECT_EQ(findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 1)->TOTAL.value(),
            dec("0.30"));
  EXPECT_EQ(column(p.listRows(kHeaders, bc::BROWSE_1), 2)[0], "0.30");
}

TEST_F(Cabecera, DeleteAsksAndRemovesTheHeaderWithItsLines) {
  ASSERT_TRUE(p.waitIdle());
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {header(1, 0, "3.00"), header(2, 0, "1.00")});
  addAll<quillet::ITEMS>(quillet::ITEMS_Def(),
                         {line(1, 1, "1.00"), line(1, 2, "2.00"), line(2, 1, "1.00")});
  ASSERT_TRUE(openBrowse());
  // Each case pairs the answer given to the delete question with whether header 1 is removed.
  struct Case {
    int answer;
    bool gone;
  };
  // Both passes delete the selected first row: No leaves header 1 and its two lines, then Yes
  // removes them. Header 2's line survives both.
  for (const Case c : {Case{rt::BUTTON_NO, false}, Case{rt::BUTTON_YES, true}}) {
    // Labels any failure with the answer of that pass.
    SCOPED_TRACE(c.answer);
    const std::size_t before = p.messages().size();
    p.queueAnswer(c.answer);
    ASSERT_TRUE(p.click(kHeaders, bc::DELETE_3));
    // Each delete asks exactly once.
    EXPECT_EQ(p.messages().size(), before + 1);
    EXPECT_EQ(!findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 1).has_value(),
              c.gone);
    EXPECT_EQ(linesOf(1), c.gone ? 0 : 2);
    EXPECT_EQ(linesOf(2), 1);
  }
  EXPECT_EQ(column(p.listRows(kHeaders, bc::BROWSE_1), 0), (std::vector<std::string>{"2"}));
}

TEST_F(Cabecera, AHeaderWhoseLinesSumPastTheLimitCannotBeAccepted) {
  ASSERT_TRUE(p.waitIdle());
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {header(1, 0, "12.00")});
  // 60000.00 + 50000.00 = 110000.00, past the 99999.99 limit that SumLineTotals enforces.
  addAll<quillet::ITEMS>(quillet::ITEMS_Def(), {line(1, 1, "60000.00"), line(1, 2, "50000.00")});
  ASSERT_TRUE(openBrowse());
  ASSERT_TRUE(p.click(kHeaders, bc::CHANGE_3));
  ASSERT_TRUE(p.hasWindow(kChangeTitle)) << p.dump();
  // Never shown or stored as another number.
  EXPECT_EQ(shown(p, kChangeTitle, ac::CAB_TOTAL), "12.00");
  const std::size_t before = p.messages().size();
  ASSERT_TRUE(p.click(kChangeTitle, ac::OK));
  // OK is refused while the sum does not fit.
  EXPECT_TRUE(p.hasWindow(kChangeTitle)) << "the form must stay open";
  auto ms = p.messages();
  ASSERT_EQ(ms.size(), before + 1);
  EXPECT_EQ(ms.back().caption, ac::kTotalTooLargeCaption);
  // The message names the limit with its thousands separator.
  EXPECT_NE(ms.back().text.find("99,999.99"), std::string::npos);
  // The stored total is still 12.00 after the refused accept.
  EXPECT_EQ(findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 1)->TOTAL.value(),
            dec("12.00"));
}

TEST_F(Cabecera, TwoBrowsesOnTwoThreadsSeeEachOthersHeadersOnReload) {
  ASSERT_TRUE(openBrowse());
  // Choosing the menu a second time opens a second browse window.
  ASSERT_TRUE(p.chooseMenu(kFrame, {"&Tablas", "Cabecera"}));
  std::vector<rt::WindowView> browses;
  for (const auto& v : p.windows())
    if (v.title == kHeaders) browses.push_back(v);
  ASSERT_EQ(browses.size(), 2u);
  // The two browses run on different threads.
  EXPECT_NE(browses[0].thread, browses[1].thread);
  // A header added in the first is listed by the second once it reloads (its tab reset).
  ASSERT_TRUE(p.click(browses[0].id, bc::INSERT_3));
  ASSERT_TRUE(p.click(kInsertTitle, ac::OK));
  // The browse that inserted lists the new header at once.
  EXPECT_EQ(column(p.listRows(browses[0].id, bc::BROWSE_1), 0), (std::vector<std::string>{"1"}));
  ASSERT_TRUE(p.chooseTab(browses[1].id, bc::CURRENTTAB, bc::TAB_3));
  // Moving the second browse's tab away and back makes it reload, and it then lists the header
  // inserted by the first browse.
  ASSERT_TRUE(p.chooseTab(browses[1].id, bc::CURRENTTAB, bc::TAB_2));
  EXPECT_EQ(column(p.listRows(browses[1].id, bc::BROWSE_1), 0), (std::vector<std::string>{"1"}));
}

// Two desks on one invoice: desk A has invoice 1 open for change while desk B deletes it with
// its lines. A line A adds then is refused (message 54: nothing is written, the number is not
// taken), A's cancel leaves nothing behind, and B's next new invoice, number 1 again, comes
// without lines.
TEST_F(Cabecera, ALineForAnInvoiceAnotherDeskDeletedIsRefusedAndNothingOutlivesTheInvoice) {
  ASSERT_TRUE(p.waitIdle());
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {header(1, 0, "1.00")});
  addAll<quillet::ITEMS>(quillet::ITEMS_Def(), {line(1, 1, "1.00")});
  ASSERT_TRUE(openBrowse());
  ASSERT_TRUE(p.chooseMenu(kFrame, {"&Tablas", "Cabecera"}));
  std::vector<rt::WindowId> browses;
  for (const auto& v : p.windows())
    if (v.title == kHeaders) browses.push_back(v.id);
  ASSERT_EQ(browses.size(), 2u);
  // The two browses are taken in the order windows() lists them.
  const rt::WindowId desk_a = browses[0], desk_b = browses[1];
  // Desk A opens header 1 for change; its form stays open through the deletion.
  ASSERT_TRUE(p.click(desk_a, bc::CHANGE_3));
  ASSERT_TRUE(p.hasWindow(kChangeTitle)) << p.dump();

  p.queueAnswer(rt::BUTTON_YES);
  // Desk B's delete, answered Yes, removes header 1 and its only line.
  ASSERT_TRUE(p.click(desk_b, bc::DELETE_3));
  ASSERT_FALSE(findHeader(readAll<quillet::CABECERA>(quillet::CABECERA_Def()), 1).has_value());
  ASSERT_EQ(linesOf(1), 0);

  const std::size_t before = p.messages().size();
  // The queued OK dismisses the "Registro no Grabado" message that the refused insert raises.
  p.queueAnswer(rt::BUTTON_OK);
  ASSERT_TRUE(p.click(kChangeTitle, ac::INSERT));
  ASSERT_EQ(p.messages().size(), before + 1) << p.dump();
  EXPECT_EQ(p.messages().back().caption, "Registro no Grabado");
  EXPECT_EQ(p.cellEditor(kChangeTitle, ac::LIST), 0) << "no row opens for a line that cannot be";
  // The refused line was not written.
  EXPECT_EQ(linesOf(1), 0);

  p.queueAnswer(rt::BUTTON_YES);
  ASSERT_TRUE(p.click(kChangeTitle, ac::CANCEL));
  EXPECT_FALSE(p.hasWindow(kChangeTitle)) << p.dump();
  // After A's cancel, neither file holds anything, so no line outlives the deleted invoice.
  EXPECT_TRUE(readAll<quillet::CABECERA>(quillet::CABECERA_Def()).empty());
  EXPECT_TRUE(readAll<quillet::ITEMS>(quillet::ITEMS_Def()).empty());

  ASSERT_TRUE(p.click(desk_b, bc::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  // With no header and no line left, number 1 is proposed again.
  EXPECT_EQ(shown(p, kInsertTitle, ac::CAB_IDCABECERA), "1");
  EXPECT_TRUE(p.listRows(kInsertTitle, ac::LIST).empty());
  // The total field is empty because the new invoice has no lines.
  EXPECT_EQ(shown(p, kInsertTitle, ac::CAB_TOTAL), "") << "no line's total";
}

// Lines left without their invoice (by an earlier version, or written outside the program) never
// come with a new invoice: its number passes over the numbers they stand under.
TEST_F(Cabecera, ANewInvoiceNumberPassesOverLinesLeftWithoutTheirInvoice) {
  ASSERT_TRUE(p.waitIdle());
  addAll<quillet::CABECERA>(quillet::CABECERA_Def(), {header(1, 0, "1.00")});
  // Lines under 2 and 3 have no header. Here the highest number under any header or line is 3, so
  // the new invoice gets 4.
  addAll<quillet::ITEMS>(quillet::ITEMS_Def(),
                         {line(1, 1, "1.00"), line(2, 1, "5.00"), line(3, 1, "7.00")});
  ASSERT_TRUE(openBrowse());
  ASSERT_TRUE(p.click(kHeaders, bc::INSERT_3));
  ASSERT_TRUE(p.hasWindow(kInsertTitle)) << p.dump();
  EXPECT_EQ(shown(p, kInsertTitle, ac::CAB_IDCABECERA), "4");
  EXPECT_TRUE(p.listRows(kInsertTitle, ac::LIST).empty());
  // The lines left without a header are not removed.
  EXPECT_EQ(linesOf(2), 1) << "the lines left behind are not touched";
}

// FillLine: the article's description and price, the total rounded half away from zero; a total
// that does not fit is refused and the row's old total kept.
TEST(FillLine, TotalsAndOverflow) {
  // Each case gives quantity and article price, the expected result, and the row's total
  // afterwards.
  struct Case {
    const char* qty;
    const char* price;
    quillet::FillResult result;
    const char* total;  // the row's total afterwards (old total 1.11)
  };
  // 0.05 × 1.25 = 0.0625 rounds to 0.06, and 0.50 × 0.05 = 0.025 rounds half away from zero to
  // 0.03. 9999.99 × 10 = 99999.90 still fits, while ±1000 × 100 = ±100000.00 does not, so the row
  // keeps 1.11.
  const Case cases[] = {
      {"2", "10.50", quillet::FillResult::Ok, "21.00"},
      {"0.05", "1.25", quillet::FillResult::Ok, "0.06"},
      {"0.50", "0.05", quillet::FillResult::Ok, "0.03"},
      {"-1", "10.00", quillet::FillResult::Ok, "-10.00"},
      {"0", "10.00", quillet::FillResult::Ok, "0.00"},
      {"9999.99", "10.00", quillet::FillResult::Ok, "99999.90"},
      {"1000", "100.00", quillet::FillResult::TotalTooLarge, "1.11"},
      {"-1000", "100.00", quillet::FillResult::TotalTooLarge, "1.11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.qty) + " x " + c.price);
    // Each case starts from a fresh row.
    quillet::LinesQueueRecord row{};
    ASSERT_EQ(row.ITE_CANTIDAD.assign(dec(c.qty)), rt::DecimalStatus::Ok);
    // The old total is set to 1.11 so a refused fill can be seen to keep it.
    ASSERT_EQ(row.ITE_TOTAL.assign(dec("1.11")), rt::DecimalStatus::Ok);
    quillet::ARTICULO art{};
    // The description is 30 characters padded with spaces, the full width of the field.
    std::memcpy(art.DESCRIPCION, "Tornillo                      ", 30);
    ASSERT_EQ(art.IMPORTE.assign(dec(c.price)), rt::DecimalStatus::Ok);
    EXPECT_EQ(quillet::FillLine(row, art), c.result);
    // Description and unit price are checked on every case, the refused ones included, so both are
    // copied even when the total is refused.
    EXPECT_EQ(std::string(row.ITE_DESCRIPCION, 30), std::string(art.DESCRIPCION, 30));
    EXPECT_EQ(row.ITE_UNITARIO.value(), dec(c.price));
    EXPECT_EQ(row.ITE_TOTAL.value(), dec(c.total));
  }
}

TEST(SumLineTotals, ExactSumsAndTheLimit) {
  struct Case {
    std::vector<const char*> totals;
    const char* sum;  // nullptr: does not fit
  };
  // An empty list sums to 0. 99999.99 + 0.01 reaches 100000.00 and does not fit, and the same
  // holds below zero. 60000 + 50000 − 20000 = 90000 is accepted, although its first two terms
  // alone pass the limit, so only the final sum is bounded.
  const Case cases[] = {
      {{}, "0"},
      {{"0.10", "0.20"}, "0.30"},
      {{"99999.99"}, "99999.99"},
      {{"99999.99", "0.01"}, nullptr},
      {{"-99999.99", "-0.01"}, nullptr},
      {{"60000.00", "50000.00", "-20000.00"}, "90000.00"},
  };
  for (const Case& c : cases) {
    std::vector<rt::Decimal> ts;
    for (const char* t : c.totals) ts.push_back(dec(t));
    auto s = quillet::SumLineTotals(ts);
    if (c.sum == nullptr) {
      // nullopt reports a sum that does not fit.
      EXPECT_FALSE(s.has_value());
    } else {
      ASSERT_TRUE(s.has_value());
      EXPECT_EQ(*s, dec(c.sum));
    }
  }
}

}  // namespace
