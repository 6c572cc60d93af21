/*
 * Converts between a bound variable's bytes and text. number reads any kind as a Decimal, and
 * rawText and format turn the variable into display text. store deformats typed text through the
 * picture, then routes it to storeNumber or storeText by the picture's kind and by whether the
 * variable is numeric. storeText parses text for numeric kinds and passes the number on to
 * storeNumber. largest gives the top of the range that storeNumber checks.
 */
#include "runtime/binding.h"

#include <cstring>
#include <limits>

#include "runtime/fixed_string.h"
#include "runtime/picture.h"

namespace rt {
namespace {

// Only spaces and tabs are dropped, so an all-blank entry becomes empty and storeText stores it as
// zero.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// An integer field of a record. Records are packed, so a field may lie at any address: it is
// read and written by byte copies, never through a pointer to its type.
template <class T>
T loadField(const void* field) {
  T v;
  std::memcpy(&v, field, sizeof v);
  return v;
}
template <class T>
void storeField(void* field, long long n) {
  // The only caller shown checks the value against rangeOf first, so this narrowing cast does not
  // wrap.
  const T v = static_cast<T>(n);
  std::memcpy(field, &v, sizeof v);
}

// Range of an integer kind, as an inclusive pair.
std::pair<long long, long long> rangeOf(Binding::Kind k) {
  switch (k) {
    case Binding::Kind::Byte: return {0, 255};
    case Binding::Kind::UShort: return {0, 65535};
    case Binding::Kind::Short: return {-32768, 32767};
    case Binding::Kind::Long:
      return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    case Binding::Kind::ULong: return {0, std::numeric_limits<std::uint32_t>::max()};
    default: return {0, 0};
  }
}

}  // namespace

std::optional<Decimal> Binding::largest() const {
  switch (kind_) {
    case Kind::Byte:
    case Kind::UShort:
    case Kind::Short:
    case Kind::Long:
    case Kind::ULong: return Decimal::fromInt(rangeOf(kind_).second);
    case Kind::Decimal: {
      // Packed decimal: two digits a byte, less the sign's half byte; every digit a nine.
      const int digits = static_cast<int>(size_) * 2 - 1;
      // Example: DECIMAL(4,2) has 4*2-1 = 7 digits, so nines becomes 9999999, and with 2 places
      // that gives 99999.99.
      __int128 nines = 0;
      for (int i = 0; i < digits; ++i) nines = nines * 10 + 9;
      return Decimal::fromUnscaled(nines, places_);
    }
    default: return std::nullopt;
  }
}

Decimal Binding::number() const {
  switch (kind_) {
    case Kind::Byte: return Decimal::fromInt(loadField<std::uint8_t>(ptr_));
    case Kind::UShort: return Decimal::fromInt(loadField<std::uint16_t>(ptr_));
    case Kind::Short: return Decimal::fromInt(loadField<std::int16_t>(ptr_));
    case Kind::Long: return Decimal::fromInt(loadField<std::int32_t>(ptr_));
    case Kind::ULong: return Decimal::fromInt(loadField<std::uint32_t>(ptr_));
    case Kind::Decimal:
      return unpackDecimal(static_cast<const std::uint8_t*>(ptr_), static_cast<int>(size_),
                           places_);
    default: {
      // A text variable counts as its parsed number, and as zero when its text is not a number.
      auto d = Decimal::parse(rawText());
      return d ? *d : Decimal();
    }
  }
}

std::string Binding::rawText() const {
  switch (kind_) {
    case Kind::String: return std::string(clipped(static_cast<const char*>(ptr_), size_));
    case Kind::CString: {
      const char* p = static_cast<const char*>(ptr_);
      // strnlen stops at size_, so a field holding no NUL yields all of its bytes.
      return std::string(p, strnlen(p, size_));
    }
    case Kind::Text: return *static_cast<const std::string*>(ptr_);
    // Numeric kinds give their number in plain form. Text kinds return above, so number and
    // rawText never call each other in a loop.
    default: return number().toString();
  }
}

std::string Binding::format(const Picture* picture) const {
  if (isNumeric()) {
    Decimal v = number();
    if (!picture) return v.toString();
    switch (picture->kind()) {
      case Picture::Kind::Number: return picture->format(v);
      case Picture::Kind::Date:
        // A date picture treats the value as a day number, truncated to an integer.
        return picture->formatDate(static_cast<std::int32_t>(v.toLongTruncated()));
      case Picture::Kind::String: return picture->formatString(v.toString());
    }
    return v.toString();
  }
  std::string t = rawText();
  if (!picture) return t;
  if (picture->kind() == Picture::Kind::String) return picture->formatString(t);
  if (picture->kind() == Picture::Kind::Number) {
    // Text that parses as a number is formatted by a number picture; other text falls through to
    // string formatting.
    if (auto d = Decimal::parse(t)) return picture->format(*d);
  }
  return picture->formatString(t);
}

Binding::StoreResult Binding::storeNumber(const Decimal& v) const {
  // An overflowed Decimal is refused before its kind is even looked at.
  if (v.overflowed()) return {false, "Number too large"};
  switch (kind_) {
    case Kind::Byte:
    case Kind::UShort:
    case Kind::Short:
    case Kind::Long:
    case Kind::ULong: {
      // Rounding comes before the range check. Example: 7.5 becomes 8, and 65535.4 fits a USHORT
      // while 65535.5 rounds to 65536 and is refused.
      Decimal r = v.rounded(0);
      auto [lo, hi] = rangeOf(kind_);
      if (r < Decimal::fromInt(lo) || r > Decimal::fromInt(hi))
        return {false, "Number out of range"};
      long long n = r.toLongTruncated();
      switch (kind_) {
        case Kind::Byte: storeField<std::uint8_t>(ptr_, n); break;
        case Kind::UShort: storeField<std::uint16_t>(ptr_, n); break;
        case Kind::Short: storeField<std::int16_t>(ptr_, n); break;
        case Kind::Long: storeField<std::int32_t>(ptr_, n); break;
        default: storeField<std::uint32_t>(ptr_, n); break;
      }
      return {};
    }
    case Kind::Decimal:
      // A number wider than the packed field is refused rather than stored as some other value.
      if (packDecimal(v, static_cast<std::uint8_t*>(ptr_), static_cast<int>(size_), places_) !=
          DecimalStatus::Ok)
        return {false, "Number too large"};
      return {};
    default: return storeText(v.toString());
  }
}

Binding::StoreResult Binding::storeText(std::string_view text) const {
  switch (kind_) {
    case Kind::String: setFixed(static_cast<char*>(ptr_), size_, text); return {};
    case Kind::CString: {
      if (size_ == 0) return {false, "No room for text"};
      // One byte is kept for the NUL. A 4-byte CSTRING takes "abc" of "abcdef", and the rest is
      // zero-filled.
      std::size_t n = std::min(text.size(), size_ - 1);
      char* p = static_cast<char*>(ptr_);
      std::memcpy(p, text.data(), n);
      std::memset(p + n, 0, size_ - n);
      return {};
    }
    case Kind::Text: *static_cast<std::string*>(ptr_) = std::string(text); return {};
    default: {
      std::string_view t = trim(text);
      if (t.empty()) return storeNumber(Decimal());
      auto d = Decimal::parse(t);
      if (!d) return {false, "Invalid number"};
      return storeNumber(*d);
    }
  }
}

Binding::StoreResult Binding::store(const Picture* picture, std::string_view typed) const {
  if (!picture) return storeText(typed);
  Deformatted d = deformat(*picture, typed);
  // A picture refusal that carries no reason of its own gets a generic one.
  if (!d.ok) return {false, d.error.empty() ? std::string("Invalid entry") : d.error};
  switch (picture->kind()) {
    case Picture::Kind::Number:
      // A number picture over a text variable stores the number's plain form.
      return isNumeric() ? storeNumber(d.number) : storeText(d.number.toString());
    case Picture::Kind::Date:
      return isNumeric() ? storeNumber(Decimal::fromInt(d.date)) : storeText(d.text);
    case Picture::Kind::String: return storeText(d.text);
  }
  return {false, "Invalid entry"};
}

}  // namespace rt
