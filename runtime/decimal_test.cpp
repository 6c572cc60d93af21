/*
 * Unit tests for the decimal type and packed DECIMAL fields: parsing and printing, exact
 * arithmetic, comparison by value, rounding half away from zero, the packed layout, refusal of
 * values that do not fit, and sticky overflow. Most tests are tables of cases that are parsed with
 * dec, sent through one operation and checked against printed text, so a failure names its input.
 * Packing tests pre-fill a larger buffer with a marker byte, which shows any write past the field
 * or any write on overflow.
 */
#include "runtime/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace rt {
namespace {

// A parse failure is recorded as a non-fatal failure naming the text, and the test goes on with
// zero instead of reading an empty optional.
Decimal dec(const char* text) {
  auto d = Decimal::parse(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(Decimal());
}

// Turns int literals into bytes so expected raw layouts can be written as plain hex lists.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> list) {
  std::vector<std::uint8_t> v;
  for (int b : list) v.push_back(static_cast<std::uint8_t>(b));
  return v;
}

TEST(Decimal, ParseAndPrint) {
  struct Case {
    const char* text;
    const char* printed;
    int scale;
  };
  // The scale column shows that parsing keeps the decimals as written: "007.10" keeps scale 2 and
  // prints "7.10". The two 31-decimal cases round on the 31st digit: a 5 lifts the 30th digit to
  // 2, and a 4 leaves it at 1.
  const Case cases[] = {
      {"12.5", "12.5", 1},
      {"-0.05", "-0.05", 2},
      {"  7 ", "7", 0},
      {"+3", "3", 0},
      {".5", "0.5", 1},
      {"5.", "5", 0},
      {"0", "0", 0},
      {"-0", "0", 0},
      {"-0.00", "0.00", 2},
      {"007.10", "7.10", 2},
      {"\t99999.99\t", "99999.99", 2},
      {"12345678901234567890123456789012345678", "12345678901234567890123456789012345678", 0},
      {"0.000000000000000000000000000001", "0.000000000000000000000000000001", 30},
      // More than 30 decimals round half away from zero to 30.
      {"0.0000000000000000000000000000015", "0.000000000000000000000000000002", 30},
      {"-0.0000000000000000000000000000014", "-0.000000000000000000000000000001", 30},
  };
  for (const auto& c : cases) {
    auto d = Decimal::parse(c.text);
    ASSERT_TRUE(d.has_value()) << c.text;
    EXPECT_FALSE(d->overflowed()) << c.text;
    EXPECT_EQ(d->toString(), c.printed) << c.text;
    EXPECT_EQ(d->scale(), c.scale) << c.text;
  }
  // "-0" parses to a zero that is not negative, so its unsigned "0" is not just a printing choice.
  EXPECT_FALSE(Decimal::parse("-0")->isNegative());
}

// The last text has 39 digits, one more than kMaxDigits.
TEST(Decimal, ParseRefusesWhatIsNotANumber) {
  for (const char* text :
       {"", "   ", "-", "+", ".", "-.", "1.2.3", "12a", "a12", "1 2", "1e3", "--1", "+-1", "1,5",
        "0x10", "1-", "123456789012345678901234567890123456789"}) {
    EXPECT_FALSE(Decimal::parse(text).has_value()) << text;
  }
}

TEST(Decimal, ArithmeticIsExact) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* result;
  };
  // The scales of a product add: 0.05 * 0.50 is 0.0250 at scale 4, and 3 * 0.00 keeps scale 2.
  const Case cases[] = {
      {"0.1", '+', "0.2", "0.3"},
      {"1.25", '+', "-1.25", "0.00"},
      {"99999.99", '+', "0.01", "100000.00"},
      {"-5", '-', "2.5", "-7.5"},
      {"1.25", '*', "0.05", "0.0625"},
      {"0.05", '*', "0.50", "0.0250"},
      {"-1.5", '*', "1.5", "-2.25"},
      {"-1.5", '*', "-0.1", "0.15"},
      {"3", '*', "0.00", "0.00"},
      {"12345.67", '*', "100", "1234567.00"},
      {"0.1", '-', "0.3", "-0.2"},
  };
  for (const auto& c : cases) {
    const Decimal a = dec(c.a), b = dec(c.b);
    const Decimal r = c.op == '+' ? a + b : c.op == '-' ? a - b : a * b;
    EXPECT_EQ(r.toString(), c.result) << c.a << c.op << c.b;
  }
}

TEST(Decimal, ComparisonIsByValue) {
  EXPECT_EQ(dec("1.50"), dec("1.5"));
  EXPECT_EQ(dec("0.000"), Decimal());
  EXPECT_LT(dec("-0.01"), Decimal());
  EXPECT_LT(dec("1.49"), dec("1.5"));
  EXPECT_GT(dec("10"), dec("9.999999999999999999999999999999"));
  EXPECT_LT(dec("-10"), dec("-9.999999999999999999999999999999"));
  // Aligning these scales would leave the 38-digit range; the order is still right.
  const Decimal huge = dec("99999999999999999999999999999999999999");
  const Decimal tiny = dec("0.000000000000000000000000000001");
  EXPECT_GT(huge, tiny);
  EXPECT_LT(-huge, tiny);
  EXPECT_LT(tiny, huge);
  // != has to hold for two different values even where aligning their scales would leave the digit
  // range.
  EXPECT_NE(huge, tiny);
}

TEST(Decimal, RoundingIsHalfAwayFromZero) {
  struct Case {
    const char* value;
    int places;
    const char* result;
  };
  // 99999.995 carries through every digit to 100000.00. The places value -1 is clamped to 0, so
  // "7" is unchanged. -0.004 rounds to a zero printed without a sign.
  const Case cases[] = {
      {"0.0625", 2, "0.06"}, {"0.025", 2, "0.03"},    {"-0.025", 2, "-0.03"},
      {"0.0249", 2, "0.02"}, {"-0.0625", 2, "-0.06"}, {"2.5", 0, "3"},
      {"-2.5", 0, "-3"},     {"1.4999", 0, "1"},      {"99999.995", 2, "100000.00"},
      {"1.5", 3, "1.500"},   {"-0.004", 2, "0.00"},   {"7", -1, "7"},
  };
  for (const auto& c : cases) {
    const Decimal r = dec(c.value).rounded(c.places);
    EXPECT_EQ(r.toString(), c.result) << c.value << " @" << c.places;
    // toString(places) must agree with rounded(places) for every case.
    EXPECT_EQ(dec(c.value).toString(c.places), c.result);
  }
  EXPECT_FALSE(dec("-0.004").rounded(2).isNegative());
}

TEST(Decimal, ProductRoundedOnAssignment) {
  // Line total = quantity x unit price, stored in a 2-place field.
  struct Case {
    const char* qty;
    const char* price;
    const char* stored;
  };
  // Each product is exact at scale 4 and is rounded only when packed into 2 places: 0.05 x 0.50 =
  // 0.0250 -> 0.03, and 0.33 x 0.33 = 0.1089 -> 0.11.
  const Case cases[] = {
      {"1.25", "0.05", "0.06"},   {"0.05", "0.50", "0.03"},   {"-1.25", "0.05", "-0.06"},
      {"-0.05", "0.50", "-0.03"}, {"3.00", "19.99", "59.97"}, {"0.33", "0.33", "0.11"},
  };
  for (const auto& c : cases) {
    PackedDecimal<4, 2> field{};
    ASSERT_EQ(field.assign(dec(c.qty) * dec(c.price)), DecimalStatus::Ok);
    EXPECT_EQ(field.value().toString(), c.stored) << c.qty << " x " << c.price;
  }
}

TEST(Decimal, PackedLayout) {
  struct Case {
    const char* value;
    int bytes;
    int places;
    std::vector<std::uint8_t> raw;
  };
  // Four bytes hold one sign nibble and 7 digits. -12.34 becomes F0 00 12 34: the sign is in the
  // high nibble of the first byte, and the decimals are the last two digits.
  const Case cases[] = {
      {"0", 4, 2, bytesOf({0x00, 0x00, 0x00, 0x00})},
      {"12.34", 4, 2, bytesOf({0x00, 0x00, 0x12, 0x34})},
      {"-12.34", 4, 2, bytesOf({0xF0, 0x00, 0x12, 0x34})},
      {"99999.99", 4, 2, bytesOf({0x09, 0x99, 0x99, 0x99})},
      {"-99999.99", 4, 2, bytesOf({0xF9, 0x99, 0x99, 0x99})},
      {"1234567", 4, 0, bytesOf({0x01, 0x23, 0x45, 0x67})},
      {"-0.001", 4, 2, bytesOf({0x00, 0x00, 0x00, 0x00})},  // rounds to zero: sign 0
      {"-7", 1, 0, bytesOf({0xF7})},
      {"0.5", 2, 1, bytesOf({0x00, 0x05})},
  };
  for (const auto& c : cases) {
    std::uint8_t raw[16];
    // The 0xAA fill lets the check on raw[c.bytes] see any write past the field.
    std::memset(raw, 0xAA, sizeof raw);
    ASSERT_EQ(packDecimal(dec(c.value), raw, c.bytes, c.places), DecimalStatus::Ok) << c.value;
    EXPECT_EQ(std::vector<std::uint8_t>(raw, raw + c.bytes), c.raw) << c.value;
    EXPECT_EQ(raw[c.bytes], 0xAA) << "wrote past the field for " << c.value;
    const Decimal back = unpackDecimal(raw, c.bytes, c.places);
    // Unpacking gives back the value rounded to the field, at the field's scale whatever the scale
    // of the input.
    EXPECT_EQ(back, dec(c.value).rounded(c.places)) << c.value;
    EXPECT_EQ(back.scale(), c.places);
  }
}

TEST(Decimal, OverflowLeavesFieldUnchanged) {
  struct Case {
    const char* value;
    int bytes;
    int places;
    bool fits;
  };
  // DECIMAL(4,2) holds at most 99999.99. 99999.994 rounds down and fits, while 99999.995 rounds up
  // to 100000.00 and does not. Sixteen bytes hold 31 digits, so 31 nines fit and a 32-digit value
  // does not.
  const Case cases[] = {
      {"99999.99", 4, 2, true},
      {"-99999.99", 4, 2, true},
      {"99999.994", 4, 2, true},
      {"100000.00", 4, 2, false},
      {"99999.995", 4, 2, false},
      {"-99999.995", 4, 2, false},
      {"-100000", 4, 2, false},
      {"9999999", 4, 0, true},
      {"9999999.5", 4, 0, false},
      {"10000000", 4, 0, false},
      {"9", 1, 0, true},
      {"10", 1, 0, false},
      {"9999999999999999999999999999999", 16, 0, true},
      {"10000000000000000000000000000000", 16, 0, false},
  };
  for (const auto& c : cases) {
    std::uint8_t raw[16];
    std::memset(raw, 0x11, sizeof raw);
    const DecimalStatus st = packDecimal(dec(c.value), raw, c.bytes, c.places);
    EXPECT_EQ(st, c.fits ? DecimalStatus::Ok : DecimalStatus::Overflow) << c.value;
    if (!c.fits) {
      // On overflow, all 16 bytes, inside and outside the field, must still hold the 0x11 fill.
      for (int i = 0; i < 16; ++i) EXPECT_EQ(raw[i], 0x11) << c.value;
    }
  }
}

TEST(Decimal, ImpossibleLayoutsAreRefused) {
  std::uint8_t raw[20] = {};
  // Byte counts 0 and 17 lie outside 1..16. One byte has a single digit, so it cannot have 2
  // places.
  EXPECT_EQ(packDecimal(Decimal(), raw, 0, 0), DecimalStatus::Overflow);
  EXPECT_EQ(packDecimal(Decimal(), raw, 17, 0), DecimalStatus::Overflow);
  EXPECT_EQ(packDecimal(Decimal(), raw, 1, 2), DecimalStatus::Overflow);
  EXPECT_EQ(packDecimal(Decimal(), raw, 4, -1), DecimalStatus::Overflow);
  EXPECT_EQ(packDecimal(Decimal::overflow(), raw, 4, 2), DecimalStatus::Overflow);
}

TEST(Decimal, UnpackToleratesDamagedNibbles) {
  const auto raw = bytesOf({0x0A, 0xB1, 0x2C, 0x3F});
  // The nibbles 0,A,B,1,2,C,3,F are a positive sign and then the digits 0,0,1,2,0,3,0. At 2 places
  // this reads 120.30.
  EXPECT_EQ(unpackDecimal(raw.data(), 4, 2).toString(), "120.30");  // A, B, C and F read as 0
  const auto neg = bytesOf({0xF0, 0x00, 0x01, 0x00});
  EXPECT_EQ(unpackDecimal(neg.data(), 4, 2).toString(), "-1.00");
  const auto otherSign = bytesOf({0xC0, 0x00, 0x01, 0x00});
  EXPECT_EQ(unpackDecimal(otherSign.data(), 4, 2).toString(), "1.00");
}

TEST(Decimal, PackedDecimalIsJustItsBytes) {
  // The struct is only its bytes and is trivially copyable, so it can sit inside a packed record
  // and be copied with the record.
  static_assert(sizeof(PackedDecimal<4, 2>) == 4);
  static_assert(sizeof(PackedDecimal<7, 3>) == 7);
  static_assert(std::is_trivially_copyable_v<PackedDecimal<4, 2>>);
  PackedDecimal<4, 2> field{};
  EXPECT_TRUE(field.value().isZero());
  ASSERT_EQ(field.assign(dec("-12.345")), DecimalStatus::Ok);
  EXPECT_EQ(field.value().toString(), "-12.35");
  // At 2 places, 123456 needs 8 digits but the field has 7. The refused assign leaves -12.35 in
  // place.
  EXPECT_EQ(field.assign(dec("123456")), DecimalStatus::Overflow);
  EXPECT_EQ(field.value().toString(), "-12.35");
}

TEST(Decimal, ArithmeticOverflowIsSticky) {
  const Decimal big = dec("99999999999999999999999999999999999999");
  const Decimal sum = big + Decimal::fromInt(1);
  EXPECT_TRUE(sum.overflowed());
  EXPECT_TRUE((sum - big).overflowed());
  EXPECT_TRUE((big * dec("10")).overflowed());
  EXPECT_TRUE((-big - Decimal::fromInt(1)).overflowed());
  // Aligning 0.5 with a 38-digit integer would need 39 digits.
  EXPECT_TRUE((big + dec("0.5")).overflowed());
  EXPECT_EQ(sum.toString(), "overflow");
  EXPECT_TRUE(std::isnan(sum.toDouble()));
  // Like a NaN, an overflowed value is not equal even to itself.
  EXPECT_FALSE(sum == sum);
  EXPECT_TRUE(sum != Decimal());
  EXPECT_FALSE(sum < Decimal());
  EXPECT_FALSE(sum > Decimal());
  EXPECT_FALSE(sum.isZero());
  PackedDecimal<16, 0> field{};
  EXPECT_EQ(field.assign(sum), DecimalStatus::Overflow);
  EXPECT_TRUE(Decimal::fromUnscaled(1, 31).overflowed());
  EXPECT_TRUE(Decimal::fromUnscaled(1, -1).overflowed());
  // 1.5 at 30 places needs 31 digits, so it fits. The 38-digit big at 1 place would need 39
  // digits, so it overflows.
  EXPECT_TRUE(dec("1.5").rounded(30).overflowed() == false);
  EXPECT_TRUE(big.rounded(1).overflowed());
}

TEST(Decimal, ProductsKeepExactValueAtTheScaleLimit) {
  // Operands whose decimals are trailing zeros multiply without overflow.
  const Decimal one = dec("1.00000000000000000000");
  // The scales add up to 40, more than 30. The dropped decimals are all zero, so the result is
  // exactly 1.
  const Decimal p = one * one;
  ASSERT_FALSE(p.overflowed());
  EXPECT_EQ(p, Decimal::fromInt(1));
  // Decimals beyond 30 places are rounded half away from zero.
  const Decimal tiny = dec("0.000000000000000005");  // 18 places
  // 18 + 13 = 31 places. 5e-31 rounds half away from zero to 1e-30, and the negative product
  // rounds to -1e-30.
  const Decimal q = tiny * dec("0.0000000000001");   // 5e-31
  EXPECT_EQ(q.toString(), "0.000000000000000000000000000001");
  EXPECT_EQ((-tiny * dec("0.0000000000001")).toString(), "-0.000000000000000000000000000001");
}

TEST(Decimal, Conversions) {
  EXPECT_EQ(dec("12.99").toLongTruncated(), 12);
  EXPECT_EQ(dec("-12.99").toLongTruncated(), -12);
  // These 20-digit values lie beyond long long, so the conversion saturates at its limits.
  EXPECT_EQ(dec("99999999999999999999").toLongTruncated(), std::numeric_limits<long long>::max());
  EXPECT_EQ(dec("-99999999999999999999").toLongTruncated(), std::numeric_limits<long long>::min());
  EXPECT_DOUBLE_EQ(dec("0.1").toDouble(), 0.1);
  EXPECT_DOUBLE_EQ(dec("-12345.67").toDouble(), -12345.67);
  EXPECT_EQ(Decimal::fromInt(-42).toString(), "-42");
  // The most negative long long prints with its full magnitude.
  EXPECT_EQ(Decimal::fromInt(std::numeric_limits<long long>::min()).toString(),
            "-9223372036854775808");
  // Leading zeros fill out the scale: unscaled -5 at scale 3 prints as -0.005.
  EXPECT_EQ(Decimal::fromUnscaled(-5, 3).toString(), "-0.005");
}

}  // namespace
}  // namespace rt
