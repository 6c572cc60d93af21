/*
 * Declares the calendar window's controls and runs its event loop until a day is picked or the
 * window closes. Ask resets the results, opens the window from Layout, registers the navigation
 * keys as alerts and calls Show. Each button or key turns into a date through Moved and goes to
 * Highlight, which calls Show. Show refills the month line, headers and cells only when the
 * highlighted day's month differs from shown_year_/shown_month_, and then moves the default button
 * and focus to that day. Choose writes Response and SelectedDate, and it or done_ ends the loop.
 */
#include "framework/calendar_class.h"

#include <algorithm>

#include "framework/request_codes.h"
#include "runtime/date.h"
#include "runtime/event.h"
#include "runtime/vocabulary.h"
#include "runtime/window_decl.h"

namespace fw {

namespace {

// Layout in dialog units: a row of navigation buttons around the month line, the weekday
// headers, the 6 x 7 grid of day buttons, and the two buttons at the bottom.
constexpr int kMargin = 4;
// The grid has 6 rows of cells 15 high with a 1-unit gap, so the bottom buttons start at kBottomY
// = 32 + 6 * 16 + 4 = 132. The window is 7 * 22 + 2 * 4 = 162 wide and 132 + 14 + 4 = 150 high.
constexpr int kCellW = 22, kCellH = 15, kCellGap = 1;
constexpr int kMoveW = 15, kMoveH = 12;
constexpr int kTop = 4;
constexpr int kHeaderY = 20, kHeaderH = 10;
constexpr int kGridY = 32;
constexpr int kGridW = CalendarClass::kColumns * kCellW;
constexpr int kBottomY = kGridY + CalendarClass::kRows * (kCellH + kCellGap) + 4;
constexpr int kButtonW = 45, kButtonH = 14;
constexpr int kWindowW = kGridW + 2 * kMargin;
constexpr int kWindowH = kBottomY + kButtonH + kMargin;

// Indexed by CalendarMove, so the first three captions belong to the backward moves that Layout
// places on the left.
const char* const kMoveCaptions[CalendarMove_Count] = {"<<<", "<<", "<", ">", ">>", ">>>"};

}  // namespace

CalendarClass::CalendarClass() : Texts(CalendarTextsInUse()) {}

// Month and year moves count months from year 0, so carries between years need no special case.
// For 31 January 2012 + 1 month, index = 2012 * 12 + 0 + 1, which gives 2012/2, and the day is
// min(31, 29) = 29. For January 2012 - 1, index = 2012 * 12 - 1, which gives 2011/12.
std::int32_t CalendarClass::Moved(std::int32_t date, CalendarMove move) {
  if (!rt::isValidDate(date)) return 0;
  auto byMonths = [date](int months) -> std::int32_t {
    rt::Ymd d = rt::ymdFromDate(date);
    int index = d.year * 12 + (d.month - 1) + months;
    int year = index / 12, month = index % 12 + 1;
    int day = std::min(d.day, rt::daysInMonth(year, month));
    return rt::dateFromYmd(year, month, day);  // 0 outside the runtime's years
  };
  auto byDays = [date](int days) -> std::int32_t {
    std::int32_t r = date + days;
    return rt::isValidDate(r) ? r : 0;
  };
  switch (move) {
    case CalendarMove_PreviousYear: return byMonths(-12);
    case CalendarMove_PreviousMonth: return byMonths(-1);
    case CalendarMove_PreviousWeek: return byDays(-7);
    case CalendarMove_NextWeek: return byDays(7);
    case CalendarMove_NextMonth: return byMonths(1);
    case CalendarMove_NextYear: return byMonths(12);
    case CalendarMove_Count: break;
  }
  return 0;
}

// Maps the 1 (Monday) .. 7 (Sunday) setting to rt::weekday's 0 (Sunday) .. 6 numbering: 7 and any
// out-of-range value become 0, and 1..6 stay as they are.
int CalendarClass::FirstColumnWeekday(int first_week_day) {
  if (first_week_day < 1 || first_week_day > 7) first_week_day = 7;
  return first_week_day % 7;
}

std::int32_t CalendarClass::GridStart(int year, int month, int first_week_day) {
  std::int32_t first = rt::dateFromYmd(year, month, 1);
  if (first == 0) return 0;
  // lead is how many cells come before day 1. March 2012 starts on a Thursday (4). With Sunday
  // first, lead is 4 and the grid starts on 26 February; with Monday first, lead is (4 - 1 + 7) %
  // 7 = 3.
  int lead = (rt::weekday(first) - FirstColumnWeekday(first_week_day) + 7) % 7;
  return first - lead;
}

std::string CalendarClass::MonthLine(const CalendarTexts& texts, int year, int month) {
  std::string line = texts.MonthName(month) + " " + std::to_string(year);
  // Keeps the month line within kMonthLineMax characters even for long month names set by a
  // program.
  if (line.size() > static_cast<std::size_t>(kMonthLineMax)) line.resize(kMonthLineMax);
  return line;
}

bool CalendarClass::IsHoliday(std::int32_t) const { return false; }

std::int32_t CalendarClass::DayColor(std::int32_t date) const {
  // A holiday takes the holiday colour even when it falls on a Sunday or Saturday.
  if (IsHoliday(date)) return ColorHoliday;
  switch (rt::weekday(date)) {
    case 0: return ColorSunday;
    case 6: return ColorSaturday;
    default: return ColorOther;
  }
}

rt::WindowDecl CalendarClass::Layout(const std::string& caption) const {
  rt::WindowDecl decl(caption);
  decl.size(kWindowW, kWindowH)
      .frame(rt::FrameKind::Double)
      .systemMenu()
      .gray()
      .font("MS Sans Serif", 8);

  // Navigation: three buttons back on the left, three forward on the right, the month in between.
  for (int m = 0; m < CalendarMove_Count; ++m) {
    // The backward buttons sit at x = 4, 19 and 34. The forward ones are counted from the right
    // edge: 162 - 4 - 3 * 15 = 113, then 128 and 143, so the last one ends at the right margin.
    int x = m < 3 ? kMargin + m * kMoveW : kWindowW - kMargin - (CalendarMove_Count - m) * kMoveW;
    decl.control(rt::ControlDecl::button(moveButton(static_cast<CalendarMove>(m)), kMoveCaptions[m])
                     .at(x, kTop, kMoveW, kMoveH)
                     .tip(Texts.Tips[m]));
  }
  // The month line starts 2 units after the third backward button, at 51, and is 162 - 2 * 51 = 60
  // wide, so it is centred between the two button groups.
  int line_x = kMargin + 3 * kMoveW + 2;
  decl.control(rt::ControlDecl::string(kMonthLine, "")
                   .at(line_x, kTop + 2, kWindowW - 2 * line_x, kMoveH - 2));

  for (int c = 0; c < kColumns; ++c)
    decl.control(rt::ControlDecl::string(dayHeader(c), "")
                     .at(kMargin + c * kCellW, kHeaderY, kCellW, kHeaderH));
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      decl.control(
          rt::ControlDecl::button(dayCell(r, c), "")
              .at(kMargin + c * kCellW, kGridY + r * (kCellH + kCellGap), kCellW - kCellGap, kCellH)
              .rightAligned(RightAlignment == 1));

  decl.control(rt::ControlDecl::button(kTodayButton, Texts.TodayButton)
                   .at(kMargin, kBottomY, kButtonW, kButtonH));
  decl.control(rt::ControlDecl::button(kCloseButton, Texts.CloseButton)
                   .at(kWindowW - kMargin - kButtonW, kBottomY, kButtonW, kButtonH));
  return decl;
}

void CalendarClass::Show(rt::Window& window) {
  // Show relies on highlighted_ always being a valid date that lies in the month it draws.
  rt::Ymd ymd = rt::ymdFromDate(highlighted_);
  // The cells are rewritten only when the month changes; Ask sets shown_year_ to 0 so that its
  // first Show always fills them.
  if (ymd.year != shown_year_ || ymd.month != shown_month_) {
    shown_year_ = ymd.year;
    shown_month_ = ymd.month;
    grid_start_ = GridStart(ymd.year, ymd.month, FirstWeekDay);
    window.setText(kMonthLine, MonthLine(Texts, ymd.year, ymd.month));
    int first_weekday = FirstColumnWeekday(FirstWeekDay);
    for (int c = 0; c < kColumns; ++c)
      window.setText(dayHeader(c), Texts.DayNames[(first_weekday + c) % 7]);
    std::int32_t first = rt::dateFromYmd(ymd.year, ymd.month, 1);
    int days = rt::daysInMonth(ymd.year, ymd.month);
    for (int i = 0; i < kRows * kColumns; ++i) {
      int feq = kFirstDayCell + i;
      // day is the day of the month shown in cell i. In March 2012 with Sunday first, the grid
      // starts at first - 4, so cell 0 gives -3 and is hidden, and cell 4 gives 1.
      std::int32_t day = grid_start_ + i - first + 1;
      bool in_month = day >= 1 && day <= days;
      window.setText(feq, in_month ? std::to_string(day) : std::string());
      window.setFlag(feq, rt::ControlFlag::Hidden, !in_month);
      // The colour is worked out from the cell's own date (grid_start_ + i), and only for cells
      // that are shown.
      if (in_month) window.setTextColor(feq, DayColor(grid_start_ + i));
    }
  }
  // The highlighted day's offset from grid_start_ gives its cell number; the offset stays within
  // the grid because the grid was built for that day's month.
  int cell = kFirstDayCell + static_cast<int>(highlighted_ - grid_start_);
  window.setDefaultButton(cell, true);
  window.select(cell);
}

bool CalendarClass::Highlight(rt::Window& window, std::int32_t date) {
  bool valid = rt::isValidDate(date);
  // An invalid date, such as the 0 that Moved returns for a refused move, leaves the highlight
  // where it was.
  if (valid) highlighted_ = date;
  Show(window);  // a refused move still hands the focus back to the highlighted day
  return valid;
}

std::int32_t CalendarClass::CellDate(int feq) const {
  // Any control that is not a day cell, such as the month line, gives 0, and the caller treats
  // that as no pick.
  if (feq < kFirstDayCell || feq >= kFirstDayCell + kRows * kColumns) return 0;
  std::int32_t date = grid_start_ + (feq - kFirstDayCell);
  rt::Ymd ymd = rt::ymdFromDate(date);
  // Cells of the neighbouring months map to dates too, so the month check is what stops a click on
  // a hidden cell from picking that date.
  return ymd.year == shown_year_ && ymd.month == shown_month_ ? date : 0;
}

void CalendarClass::Choose(std::int32_t date) {
  // Setting done_ makes the event loop in Ask stop after the current event.
  Response = RequestCompleted;
  SelectedDate = date;
  done_ = true;
}

int CalendarClass::Ask(const std::string& caption, std::int32_t date) {
  // Cancelled is the default result: every way out except Choose leaves it unchanged, and
  // SelectedDate is never touched.
  Response = RequestCancelled;
  OpenFailure = rt::OpenResult::Ok;
  done_ = false;
  shown_year_ = shown_month_ = 0;
  highlighted_ = rt::isValidDate(date) ? date : rt::today();
  // first_shown_ is remembered so closeBy can tell whether the user moved the highlight.
  first_shown_ = highlighted_;

  rt::Window window;
  OpenFailure = window.open(Layout(caption));
  // If the window fails to open, no event loop runs and Ask returns RequestCancelled straight
  // away.
  if (OpenFailure != rt::OpenResult::Ok) return Response;
  // Registering these keys as alerts makes the window report them as EVENT_AlertKey, which the
  // switch below turns into highlight moves.
  for (int key : {rt::LeftKey, rt::RightKey, rt::UpKey, rt::DownKey, rt::PgUpKey, rt::PgDnKey,
                  rt::CtrlMod + rt::PgUpKey, rt::CtrlMod + rt::PgDnKey, rt::EscKey})
    window.addAlert(0, key);
  Show(window);

  // Shared by the close button and the close box. It picks the highlighted day only when
  // SelectOnClose is 1 and the highlight has moved from the first date shown.
  auto closeBy = [this]() {
    if (SelectOnClose == 1 && highlighted_ != first_shown_) Choose(highlighted_);
    done_ = true;
  };

  // The loop ends when done_ is set or when accept returns false.
  while (!done_ && window.accept()) {
    switch (rt::event()) {
      case rt::EVENT_Accepted: {
        int feq = rt::field();
        // Move button numbers 2..7 map back to their CalendarMove by subtracting kFirstMoveButton.
        if (feq >= kFirstMoveButton && feq < kFirstMoveButton + CalendarMove_Count)
          Highlight(window, Moved(highlighted_, static_cast<CalendarMove>(feq - kFirstMoveButton)));
        else if (feq == kTodayButton)
          Highlight(window, rt::today());
        else if (feq == kCloseButton)
          closeBy();
        else if (std::int32_t picked = CellDate(feq))
          Choose(picked);
        break;
      }
      case rt::EVENT_AlertKey: {
        switch (rt::keyCode()) {
          case rt::LeftKey:
            // Left and Right step one day without going through Moved, so they check validity
            // themselves; passing 0 makes Highlight refuse the step at either end of the runtime's
            // dates.
            Highlight(window, rt::isValidDate(highlighted_ - 1) ? highlighted_ - 1 : 0);
            break;
          case rt::RightKey:
            Highlight(window, rt::isValidDate(highlighted_ + 1) ? highlighted_ + 1 : 0);
            break;
          case rt::UpKey: Highlight(window, Moved(highlighted_, CalendarMove_PreviousWeek)); break;
          case rt::DownKey: Highlight(window, Moved(highlighted_, CalendarMove_NextWeek)); break;
          case rt::PgUpKey:
            Highlight(window, Moved(highlighted_, CalendarMove_PreviousMonth));
            break;
          case rt::PgDnKey: Highlight(window, Moved(highlighted_, CalendarMove_NextMonth)); break;
          case rt::CtrlMod + rt::PgUpKey:
            Highlight(window, Moved(highlighted_, CalendarMove_PreviousYear));
            break;
          case rt::CtrlMod + rt::PgDnKey:
            Highlight(window, Moved(highlighted_, CalendarMove_NextYear));
            break;
          // Esc leaves without picking, whatever SelectOnClose says.
          case rt::EscKey: done_ = true; break;
        }
        break;
      }
      case rt::EVENT_CloseWindow: closeBy(); break;
      // CloseDown ends the loop without a choice, while the close box (EVENT_CloseWindow) goes
      // through closeBy.
      case rt::EVENT_CloseDown: done_ = true; break;
    }
  }
  window.close();
  return Response;
}

}  // namespace fw
