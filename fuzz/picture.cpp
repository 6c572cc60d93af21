// Fuzzes display pictures. The input is a picture's text, a line break, then the text a user
// typed into an entry with that picture. Nothing may crash; and what the code accepts must hold
// together: a picture's canonical text parses to the same picture, a number or date that deformat
// accepts is shown in exactly the picture's width and reads back as the same value, accepted text
// fits the width, and any value a number picture shows takes exactly its width.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "runtime/decimal.h"
#include "runtime/picture.h"

namespace {

constexpr std::size_t kDateWidth = 10;  // dd/mm/yyyy

void checkShownWidth(const rt::Picture& p, const std::string& shown) {
  if (p.kind() == rt::Picture::Kind::Number)
    FUZZ_CHECK(shown.size() == static_cast<std::size_t>(p.width()),
               "a number is shown in exactly the picture's width");
  if (p.kind() == rt::Picture::Kind::Date)
    FUZZ_CHECK(shown.size() == kDateWidth, "a date is shown in ten characters");
}

void checkAccepted(const rt::Picture& p, const rt::Deformatted& d) {
  switch (p.kind()) {
    case rt::Picture::Kind::Number: {
      const std::string shown = p.format(d.number);
      checkShownWidth(p, shown);
      FUZZ_CHECK(shown.find('#') == std::string::npos, "an accepted number fits its picture");
      const rt::Deformatted again = rt::deformat(p, shown);
      FUZZ_CHECK(again.ok, "a shown number is accepted as typed");
      FUZZ_CHECK(again.number == d.number, "a shown number reads back as the same number");
      break;
    }
    case rt::Picture::Kind::Date: {
      const std::string shown = p.formatDate(d.date);
      checkShownWidth(p, shown);
      const rt::Deformatted again = rt::deformat(p, shown);
      FUZZ_CHECK(again.ok, "a shown date is accepted as typed");
      FUZZ_CHECK(again.date == d.date, "a shown date reads back as the same day");
      break;
    }
    case rt::Picture::Kind::String:
      FUZZ_CHECK(d.text.size() <= static_cast<std::size_t>(p.width()),
                 "accepted text fits the picture's width");
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  const std::string_view picture_text = input.substr(0, line_end);
  const std::string_view typed =
      line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);

  const std::optional<rt::Picture> p = rt::Picture::parse(picture_text);
  if (!p) return 0;
  const std::optional<rt::Picture> canonical = rt::Picture::parse(p->text());
  FUZZ_CHECK(canonical && *canonical == *p, "a picture's canonical text is the same picture");

  const rt::Deformatted d = rt::deformat(*p, typed);
  if (d.ok) checkAccepted(*p, d);

  // Whatever value the typed text holds, under whatever picture.
  if (const std::optional<rt::Decimal> v = rt::Decimal::parse(typed))
    checkShownWidth(*p, p->format(*v));
  (void)p->formatString(typed);
  // Its first bytes as a day number and as a whole number.
  std::int32_t day = 0;
  long long whole = 0;
  if (!typed.empty()) {
    std::memcpy(&day, typed.data(), std::min(sizeof day, typed.size()));
    std::memcpy(&whole, typed.data(), std::min(sizeof whole, typed.size()));
  }
  const std::string shown_day = p->formatDate(day);
  if (p->kind() == rt::Picture::Kind::Date) checkShownWidth(*p, shown_day);
  checkShownWidth(*p, p->format(whole));
  return 0;
}
