#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "model/FloatText.h"
#include "tests/support/TableScale.h"

using namespace quelmar;

namespace {

std::string Bits(std::optional<double> v) {
  if (!v) return "rejected";
  char text[20];
  const auto r = std::to_chars(text, text + sizeof text, std::bit_cast<std::uint64_t>(*v), 16);
  return std::string(text, r.ptr);
}

std::string Zeros(std::size_t n) { return std::string(n, '0'); }

struct Case {
  std::string text;
  std::optional<double> value;
};

}  // namespace

// Values whose bits every CPU must give, each a place where a conversion
// that is not exact, or rounds twice the wrong way, goes wrong.
TEST(ExactDecimal, CasesThatDecideTheRounding) {
  const double inf = std::numeric_limits<double>::infinity();
  // x = 1 + 2^-53 + 2^-80: the nearest double is 1 + 2^-52, but rounded
  // first to the 64-bit significand it is the half-way point 1 + 2^-53,
  // which then goes to the even 1.
  const std::string justAboveHalf =
      "1.00000000000000011102230328969626659539084168049072331996285356581211090087890625";
  // 1 + 2^-53 + 2^-64 is a half-way point of the 64-bit significand: exactly
  // it goes to the even 1 + 2^-53 (then 1); anything above, even a digit
  // 1300 places down, goes to the odd neighbour (then 1 + 2^-52).
  const std::string tie = "1.0000000000000001110765125711399292640635394491255283355712890625";
  // Half of double's least subnormal is 2^-1075 = 2.47032822920623272088...e-324.
  const Case cases[] = {
      {"0.1", 0x1.999999999999ap-4},
      {"-2.5", -2.5},
      {justAboveHalf, 1.0},
      {tie, 1.0},
      {tie + Zeros(1300 - 65) + "1", 1 + 0x1p-52},
      {"1.0000000000000001110765125711399292640635394491255283355712890624", 1.0},
      {"1" + Zeros(1500) + "e-1500", 1.0},
      {"0." + Zeros(4000) + "15e4001", 1.5},
      {"4.9406564584124654e-324", 0x1p-1074},
      {"2.4703282292062328e-324", 0x1p-1074},
      {"2.4703282292062327208828439643411068618252990130716238221279284125033775364e-324", 0.0},
      {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
      {"2.2250738585072012e-308", 0x1p-1022},
      {"1.7976931348623158e308", 0x1.fffffffffffffp1023},
      {"1.7976931348623159e308", inf},
      {"1e400", inf},
      {"-1e400", -inf},
      {"1.18973149535723176502e4932", inf},
      {"1.18973149535723176506e4932", std::nullopt},
      {"1e4933", std::nullopt},
      {"3.6e-4951", 0.0},
      {"-1e-4999", -0.0},
      {"1" + Zeros(5000), std::nullopt},
      {"0." + Zeros(1198) + "9", 0.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bits(ParseFloatText(c.text, ".")), Bits(c.value)) << c.text.substr(0, 120);
}

#if LDBL_MANT_DIG == 64 && defined(__GLIBC__)
// Where long double is the x87 format and the C library's conversion is
// exact (x86 with glibc), texts are compared with from_chars into long double
// and then stored as double: the conversion the program used to have.
namespace {

std::optional<double> Reference(const std::string& text, long leadingPosition) {
  long double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_EQ(end, text.data() + text.size()) << text;
  if (ec == std::errc::result_out_of_range) {
    if (leadingPosition > 0) return std::nullopt;
    return text[0] == '-' ? -0.0 : 0.0;
  }
  return static_cast<double>(v);
}

// The exact decimal of a long double (at most 1200 places after the point
// for the magnitudes used here), in fixed notation.
std::string Exact(long double v) {
  std::string text(7000, '\0');
  const auto r = std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed, 1200);
  text.resize(static_cast<std::size_t>(r.ptr - text.data()));
  return text;
}

// The sum of two non-negative fixed-notation decimals with 1200 places.
std::string Add(std::string a, std::string b) {
  const std::size_t width = std::max(a.size(), b.size()) + 1;
  a.insert(0, width - a.size(), '0');
  b.insert(0, width - b.size(), '0');
  int carry = 0;
  for (std::size_t k = width; k-- > 0;) {
    if (a[k] == '.') continue;
    const int d = (a[k] - '0') + (b[k] - '0') + carry;
    a[k] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  return a;
}

long LeadingPosition(const std::string& text) {
  const std::size_t e = text.find('e');
  long exponent = 0;
  if (e != std::string::npos) std::from_chars(text.data() + e + 1, text.data() + text.size(), exponent);
  const std::string mantissa = text.substr(0, e);
  const std::size_t dot = std::min(mantissa.find('.'), mantissa.size());
  for (std::size_t k = 0; k < mantissa.size(); ++k)
    if (mantissa[k] >= '1' && mantissa[k] <= '9')
      return exponent + (k < dot ? static_cast<long>(dot - k) - 1 : -static_cast<long>(k - dot));
  return 0;
}

void ExpectSameAsReference(const std::string& text) {
  ASSERT_EQ(Bits(ParseFloatText(text, ".")), Bits(Reference(text, LeadingPosition(text))))
      << text.substr(0, 200) << (text.size() > 200 ? "..." : "");
}

}  // namespace

// Random digit strings of every length the reader handles differently,
// with exponents over the whole range and near each limit.
TEST(ExactDecimal, RandomTextsMatchTheX87Conversion) {
  std::mt19937_64 random(23);
  const auto uniform = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(random); };
  const long exponentRanges[][2] = {{-20, 20},      {-340, 320},    {-330, -300}, {300, 312},
                                    {-1260, -1140}, {-4990, -4900}, {4900, 4940}, {-4999, 4999}};
  for (int n = 0, size = quelmar::testing::TableSize(40000); n < size; ++n) {
    const long length = n % 50 == 0 ? uniform(30, 1600) : uniform(1, 40);
    std::string digits;
    for (long k = 0; k < length; ++k) digits += static_cast<char>('0' + uniform(0, 9));
    if (n % 3 == 0) digits.insert(0, static_cast<std::size_t>(uniform(0, 5)), '0');
    const auto& range = exponentRanges[n % std::size(exponentRanges)];
    std::string text = n % 2 ? "-" : "";
    const long point = uniform(0, static_cast<long>(digits.size()));
    text += digits.substr(0, static_cast<std::size_t>(point));
    if (point < static_cast<long>(digits.size()))
      text += "." + digits.substr(static_cast<std::size_t>(point));
    text += "e" + std::to_string(uniform(range[0], range[1]));
    ExpectSameAsReference(text);
  }
}

// Half-way points, exact and just off them: between doubles (which the
// 64-bit significand holds, so a text just above one can round to it and
// then to the even double) and between 64-bit-significand values.
TEST(ExactDecimal, HalfWayPointsMatchTheX87Conversion) {
  std::mt19937_64 random(47);
  for (int n = 0, size = quelmar::testing::TableSize(6000); n < size; ++n) {
    const int exponent = std::uniform_int_distribution<int>(-1070, 330)(random);
    const bool betweenDoubles = n % 2 == 0;
    long double v = std::ldexp(static_cast<long double>(random() | (1ULL << 63)), exponent - 63);
    if (betweenDoubles) v = static_cast<double>(v);
    if (!std::isfinite(static_cast<double>(v)) || v == 0) continue;
    // The unit in the last place of v, then the point half of it above v.
    int e = 0;
    std::frexp(v, &e);
    const int unitExponent = betweenDoubles ? std::max(e - 53, -1074) : e - 64;
    const std::string half = Add(Exact(v), Exact(std::ldexp(1.0L, unitExponent - 1)));
    const std::string trimmed = half.substr(0, half.find_last_not_of('0') + 1);
    ExpectSameAsReference(trimmed);
    ExpectSameAsReference(trimmed + Zeros(static_cast<std::size_t>(n % 40)) + "1");
    ExpectSameAsReference(trimmed.substr(0, trimmed.size() - 1));
  }
  // The lowest half-way point that decides a double: the one just above half
  // of double's least subnormal, whose decimal ends 1139 places down. Exactly
  // it rounds to that half (then to zero); the least bit more, to its upper
  // neighbour (then to the least subnormal).
  std::string tiny = Add(Exact(std::ldexp(1.0L, -1075)), Exact(std::ldexp(1.0L, -1139)));
  tiny.erase(tiny.find_last_not_of('0') + 1);
  EXPECT_EQ(Bits(ParseFloatText(tiny, ".")), Bits(0.0));
  EXPECT_EQ(Bits(ParseFloatText(tiny + "1", ".")), Bits(0x1p-1074));
  ExpectSameAsReference(tiny);
  ExpectSameAsReference(tiny + "1");
  // The largest finite value's upper half-way point overflows (its tie goes
  // to the even significand, one past the largest); just below it does not.
  const std::string top = Add(Exact(LDBL_MAX), Exact(std::ldexp(1.0L, 16319)));
  const std::string integer = top.substr(0, top.find('.'));
  std::string below = integer;
  --below.back();
  ExpectSameAsReference(integer);
  ExpectSameAsReference(below);
  ExpectSameAsReference(below + "." + std::string(3000, '9'));
}
#endif
