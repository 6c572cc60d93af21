// Quillet's calendar as the invoice form shows it: Spanish month names and weekday headers,
// Spanish buttons, English navigation tips.
#include "quillet/app/calendar_texts_es.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/calendar_class.h"
#include "runtime/date.h"
#include "ui/scripted/program_driver.h"

namespace {

using fw::CalendarClass;

// The calendar window's caption; opening the calendar and every lookup of its window and controls
// in the scripted program go through it.
constexpr const char* kCaption = "Select a Date";

// Start-up installs the texts; then a calendar opens set up as the invoice form sets it.
void quilletCalendar() {
  // Installed before Ask so the window the calendar opens uses the Spanish set; TearDown resets
  // the texts after each test.
  quillet::UseSpanishCalendarTexts();
  CalendarClass calendar;
  calendar.FirstWeekDay = 7;
  calendar.ColorSunday = 255;
  calendar.ColorSaturday = 255;
  calendar.ColorOther = 0;
  calendar.ColorHoliday = 32768;
  calendar.SelectOnClose = 1;
  calendar.RightAlignment = 0;
  // Opens on 15 January 2012, so the month line starts at "Enero 2012" and each PgDn in the test
  // moves one month on.
  calendar.Ask(kCaption, rt::dateFromYmd(2012, 1, 15));
}

class QuilletCalendar : public testing::Test {
 protected:
  // The texts are set through a free function and not on one calendar, so each test resets them to
  // keep later tests from seeing the Spanish set.
  void TearDown() override { fw::ResetCalendarTexts(); }
};

TEST_F(QuilletCalendar, ShowsSpanishMonthsDaysAndButtonsWithEnglishTips) {
  scripted::Program p(quilletCalendar);
  ASSERT_TRUE(p.waitIdle());
  ASSERT_TRUE(p.hasWindow(kCaption));

  std::vector<std::string> headers;
  for (int c = 0; c < CalendarClass::kColumns; ++c)
    headers.push_back(p.text(kCaption, CalendarClass::dayHeader(c)));
  EXPECT_EQ(headers, (std::vector<std::string>{"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"}));
  EXPECT_EQ(p.text(kCaption, CalendarClass::kTodayButton), "&Hoy");
  EXPECT_EQ(p.text(kCaption, CalendarClass::kCloseButton), "&Cerrar");
  // In fw::CalendarMove order, since the loop below indexes this array with the move's value.
  const char* tips[] = {"Previous Year", "Previous Month", "Previous Week",
                        "Next Week",     "Next Month",     "Next Year"};
  for (int m = 0; m < fw::CalendarMove_Count; ++m)
    EXPECT_EQ(p.control(kCaption, CalendarClass::moveButton(static_cast<fw::CalendarMove>(m)))->tip,
              tips[m]);

  // Each month line of 2012, reached month by month; "Septiembre 2012" fills the 15 characters.
  const char* lines[] = {"Enero 2012",      "Febrero 2012", "Marzo 2012",     "Abril 2012",
                         "Mayo 2012",       "Junio 2012",   "Julio 2012",     "Agosto 2012",
                         "Septiembre 2012", "Octubre 2012", "Noviembre 2012", "Diciembre 2012"};
  // The line is checked before each press, so the twelfth PgDn moves to January 2013 without a
  // check.
  for (int m = 0; m < 12; ++m) {
    EXPECT_EQ(p.text(kCaption, CalendarClass::kMonthLine), lines[m]);
    ASSERT_TRUE(p.pressKey(kCaption, rt::PgDnKey));
  }
  // Esc closes the calendar and lets quilletCalendar return, after which end() is expected to give
  // 0.
  ASSERT_TRUE(p.pressKey(kCaption, rt::EscKey));
  EXPECT_EQ(p.end(), 0);
}

TEST_F(QuilletCalendar, MonthNamesFillTenCharacterSlots) {
  fw::CalendarTexts t = quillet::SpanishCalendarTexts();
  // Slots are ten characters with trailing spaces: "Marzo" (5) gets five, "Septiembre" (10) gets
  // none, "Diciembre" (9) gets one.
  EXPECT_EQ(t.MonthSlot(3), "Marzo     ");
  EXPECT_EQ(t.MonthSlot(9), "Septiembre");
  EXPECT_EQ(t.MonthSlot(12), "Diciembre ");
}

}  // namespace
