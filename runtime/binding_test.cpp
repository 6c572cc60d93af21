// A control's bound variable: shown through the control's picture, and stored back from typed
// text all or nothing.
#include "runtime/binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "runtime/date.h"
#include "runtime/picture.h"

namespace {

using rt::Binding;
using rt::Decimal;

// Packed, as record buffers are: no padding, so that whole records compare byte for byte.
#pragma pack(push, 1)
struct Record {
  std::uint8_t byte = 0;
  std::uint16_t ushort = 0;
  std::int16_t short_ = 0;
  std::int32_t long_ = 0;
  std::uint32_t ulong = 0;
  rt::PackedDecimal<4, 2> amount{};
#pragma pack(pop)
  char name[5] = {};
  char cname[4] = {};
};

// Every binding kind over one record, by name.
Binding bind(Record& r, const std::string& kind) {
  // Any name not listed falls to the CSTRING binding over cname, whose 4 bytes allow 3 characters.
  if (kind == "byte") return Binding::byte(r.byte);
  if (kind == "ushort") return Binding::ushort(r.ushort);
  if (kind == "short") return Binding::short_(r.short_);
  if (kind == "long") return Binding::long_(r.long_);
  if (kind == "ulong") return Binding::ulong(r.ulong);
  if (kind == "decimal") return Binding::decimal(r.amount);
  if (kind == "string") return Binding::string(r.name);
  return Binding::cstring(r.cname, sizeof r.cname);
}

Record fresh() {
  // name is space padded, as a blank STRING(5) is, and cname is all NULs, as an empty CSTRING is,
  // so each kind starts from a known empty value.
  Record r{};
  std::memcpy(r.name, "     ", 5);
  std::memset(r.cname, 0, sizeof r.cname);
  return r;
}

struct StoreCase {
  const char* kind;
  const char* picture;  // "" = none
  const char* typed;
  const char* shown;  // the variable shown again through the same picture; nullptr = refused
};

class Store : public testing::TestWithParam<StoreCase> {};

TEST_P(Store, TakesWhatFitsAndRefusesTheRestWithoutTouchingTheVariable) {
  const StoreCase& c = GetParam();
  Record r = fresh();
  const Record before = r;
  std::optional<rt::Picture> pic;
  // An empty picture string means no picture. A picture that fails to parse stops the case.
  if (*c.picture) {
    pic = rt::Picture::parse(c.picture);
    ASSERT_TRUE(pic.has_value()) << c.picture;
  }
  Binding b = bind(r, c.kind);
  Binding::StoreResult res = b.store(pic ? &*pic : nullptr, c.typed);
  if (c.shown == nullptr) {
    EXPECT_FALSE(res.ok) << c.kind << " took \"" << c.typed << "\"";
    EXPECT_FALSE(res.error.empty());
    EXPECT_EQ(0, std::memcmp(&before, &r, sizeof r)) << "a refused text leaves every byte alone";
  } else {
    EXPECT_TRUE(res.ok) << res.error;
    // An accepted text is checked by showing the variable again through the same picture, so each
    // case covers store and format together.
    EXPECT_EQ(b.format(pic ? &*pic : nullptr), c.shown);
  }
}

// Each row pairs a kind and a picture with typed text. For example, "1.005" into DECIMAL(4,2)
// shows as 1.01 in the ten-wide @n-10.2, and "-0.125" rounds to -0.13. "100000" is one past
// 99,999.99 and is refused, and "31/02/2012" is no date.
INSTANTIATE_TEST_SUITE_P(
    Cases, Store,
    testing::Values(
        StoreCase{"ushort", "@n_4", "12", "  12"}, StoreCase{"ushort", "@n_4", "12x", nullptr},
        StoreCase{"ushort", "@n_4", "-1", nullptr}, StoreCase{"ushort", "@n_4", "", "   0"},
        StoreCase{"ushort", "", "65535", "65535"}, StoreCase{"ushort", "", "65536", nullptr},
        StoreCase{"ushort", "", "-1", nullptr}, StoreCase{"byte", "", "255", "255"},
        StoreCase{"byte", "", "256", nullptr}, StoreCase{"short", "", "-32768", "-32768"},
        StoreCase{"short", "", "32768", nullptr},
        StoreCase{"long", "", "-2147483648", "-2147483648"},
        StoreCase{"long", "", "2147483648", nullptr},
        StoreCase{"ulong", "", "4294967295", "4294967295"},
        StoreCase{"ushort", "", "2.5", "3"},  // integers round half away from zero
        StoreCase{"decimal", "@n-10.2", "1.005", "      1.01"},
        StoreCase{"decimal", "@n-10.2", "-99999.99", "-99,999.99"},
        StoreCase{"decimal", "@n-10.2", "100000", nullptr},
        StoreCase{"decimal", "@n-10.2", "1.2.3", nullptr},
        StoreCase{"decimal", "", "-0.125", "-0.13"}, StoreCase{"decimal", "", "abc", nullptr},
        StoreCase{"long", "@d6", "29/02/2012", "29/02/2012"},
        StoreCase{"long", "@d6", "31/02/2012", nullptr},
        StoreCase{"long", "@d6B", "", "          "}, StoreCase{"string", "@s5", "abcdefg", "abcde"},
        StoreCase{"string", "", "ab", "ab"}, StoreCase{"cstring", "", "abcdef", "abc"},
        StoreCase{"string", "@n_4", "12", "  12"}, StoreCase{"string", "@n_4", "x", nullptr}));

TEST(Binding, FormatsTheVariableThroughAnyKindOfPicture) {
  Record r = fresh();
  // 1 March 2012 as a day number. The @n_8 check right-aligns its decimal digits to width eight,
  // whatever the number is.
  r.long_ = rt::dateFromYmd(2012, 3, 1);
  auto d6 = rt::Picture::parse("@d6");
  auto n = rt::Picture::parse("@n_8");
  EXPECT_EQ(Binding::long_(r.long_).format(&*d6), "01/03/2012");
  EXPECT_EQ(Binding::long_(r.long_).format(&*n),
            std::string(8 - std::to_string(r.long_).size(), ' ') + std::to_string(r.long_));
  // The amount is assigned directly, so its format is checked without going through store.
  ASSERT_EQ(r.amount.assign(Decimal::parse("1.5").value()), rt::DecimalStatus::Ok);
  EXPECT_EQ(Binding::decimal(r.amount).format(nullptr), "1.50")
      << "without a picture, in the field's places";
  // A text variable has no fixed size; both format and store work on the std::string itself.
  std::string local = "texto";
  EXPECT_EQ(Binding::text(local).format(nullptr), "texto");
  EXPECT_TRUE(Binding::text(local).store(nullptr, "otro").ok);
  EXPECT_EQ(local, "otro");
}

TEST(Binding, StoringANumberRoundsOrRefusesByTheVariablesType) {
  Record r = fresh();
  // 7.5 rounds half away from zero to 8.
  EXPECT_TRUE(Binding::ushort(r.ushort).storeNumber(Decimal::parse("7.5").value()).ok);
  EXPECT_EQ(r.ushort, 8);
  // 300 is past a BYTE's 255, so it is refused and the byte stays 0.
  EXPECT_FALSE(Binding::byte(r.byte).storeNumber(Decimal::fromInt(300)).ok);
  EXPECT_EQ(r.byte, 0);
  // An overflowed Decimal is refused and the amount stays zero.
  EXPECT_FALSE(Binding::decimal(r.amount).storeNumber(Decimal::overflow()).ok);
  EXPECT_TRUE(r.amount.value().isZero());
}

// The largest value of each numeric kind is one the variable takes and one step more is not;
// text kinds have none.
TEST(Binding, TheLargestValueIsTheLastOneTheVariableHolds) {
  struct Case {
    const char* kind;
    const char* largest;  // nullptr: none
    const char* past;     // the next value up
  };
  // The decimal row is DECIMAL(4,2): seven nines with two places, 99999.99, and the next value up
  // is 100000.00.
  const Case cases[] = {
      {"byte", "255", "256"},
      {"ushort", "65535", "65536"},
      {"short", "32767", "32768"},
      {"long", "2147483647", "2147483648"},
      {"ulong", "4294967295", "4294967296"},
      {"decimal", "99999.99", "100000.00"},
      {"string", nullptr, nullptr},
      {"cstring", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case binds a fresh record, so a value stored by one case cannot affect the next.
    Record r = fresh();
    const Binding b = bind(r, c.kind);
    const std::optional<Decimal> largest = b.largest();
    if (c.largest == nullptr) {
      EXPECT_FALSE(largest.has_value());
      continue;
    }
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(largest->toString(), c.largest);
    // Both checks go through storeNumber rather than typed text, so the limit itself is tested
    // without any picture.
    EXPECT_TRUE(b.storeNumber(*largest).ok);
    EXPECT_FALSE(b.storeNumber(Decimal::parse(c.past).value()).ok);
  }
}

}  // namespace
