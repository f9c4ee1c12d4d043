#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "model/Extended.h"
#include "model/SoftExtended.h"
#include "model/SoftQuarterSum.h"
#include "tests/support/TableScale.h"

using namespace quelmar;

// Every operation of the software type on a large table of operands: random
// values of every kind (normal near 1 and anywhere, x87 subnormals, near
// overflow, zeros, infinities, quiet and signalling NaNs, doubles, short
// significands that give exact ties), the second operand often near the
// first. Where x87 exists each result is compared with it; everywhere, a
// digest of all results is compared with the one x87 gives, so that another
// CPU shows that it computes the same bits.
namespace {

constexpr std::uint64_t Top = std::uint64_t{1} << 63, Quiet = std::uint64_t{1} << 62;

class Digest {
 public:
  void Add(std::uint64_t v) {
    for (int k = 0; k < 8; ++k) {
      hash_ ^= (v >> (8 * k)) & 0xff;
      hash_ *= 0x100000001b3;
    }
  }
  void Add(X87Bits b) {
    Add(b.significand);
    Add(b.signExponent);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325;
};

class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Next() { return random_(); }

  X87Bits Any() {
    const std::uint64_t pick = Next() % 16, sign = (Next() & 1) << 15;
    std::uint64_t m = Next();
    int biased = 0;
    switch (pick) {
      case 0:
      case 1:
      case 2:
      case 3:
        biased = X87Bias - 70 + static_cast<int>(Next() % 141);
        m |= Top;
        break;
      case 4:
        biased = 1 + static_cast<int>(Next() % 32766);
        m |= Top;
        break;
      case 5:
      case 6: return SoftExtended(std::bit_cast<double>(Next())).Bits();
      case 7:
        return SoftExtended(
                   std::bit_cast<double>((Next() & 0x800fffffffffffff) | ((0x3c0 + Next() % 0x80) << 52)))
            .Bits();
      case 8:  // x87 subnormals and the least normals
        biased = static_cast<int>(Next() % 70);
        m = biased == 0 ? (m & ~Top) >> (Next() % 64) : m | Top;
        break;
      case 9:
        biased = 32766 - static_cast<int>(Next() % 70);
        m |= Top;
        break;
      case 10: return {0, static_cast<std::uint16_t>(sign)};
      case 11: return {Top, static_cast<std::uint16_t>(sign | 0x7fff)};
      case 12: return {m | Top | Quiet, static_cast<std::uint16_t>(sign | 0x7fff)};
      case 13:
        m = (m | Top) & ~Quiet;
        if (m == Top) m |= 1;
        if (Next() & 1) m = Top | (m & 0xff);
        return {m, static_cast<std::uint16_t>(sign | 0x7fff)};
      default:  // a few significant bits: sums and products that tie
        biased = X87Bias - 70 + static_cast<int>(Next() % 141);
        m = Top | ((m & 0xffff) << (Next() % 48));
        break;
    }
    return {m, static_cast<std::uint16_t>(sign | biased)};
  }

  // A second operand: often of about the first's size, or its negation.
  X87Bits Near(X87Bits a) {
    const std::uint64_t pick = Next() % 8;
    const int biased = a.signExponent & 0x7fff;
    if (pick >= 4 || biased == 0 || biased == 0x7fff) return Any();
    if (pick == 0) return {a.significand, static_cast<std::uint16_t>(a.signExponent ^ 0x8000)};
    const int shifted = biased - 66 + static_cast<int>(Next() % 133);
    if (shifted < 1 || shifted > 32766) return Any();
    std::uint64_t m = pick == 1 ? a.significand ^ (Next() & 0xff) : Next() | Top;
    m |= Top;
    return {m, static_cast<std::uint16_t>((Next() & 0x8000) | shifted)};
  }

 private:
  std::mt19937_64 random_;
};

#ifdef QUELMAR_NATIVE_EXTENDED
long double Native(X87Bits b) {
  long double v = 0;
  std::memcpy(&v, &b.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &b.signExponent, 2);
  return v;
}

X87Bits Bits(long double v) {
  X87Bits b;
  std::memcpy(&b.significand, &v, 8);
  std::memcpy(&b.signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return b;
}

std::string Show(X87Bits b) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", b.signExponent,
                static_cast<unsigned long long>(b.significand));
  return text;
}
#endif

const int Cases = quelmar::testing::TableSize(100000);

// The digests of the tables at their normal size.
void ExpectDigest(const Digest& digest, std::uint64_t expected) {
  if (quelmar::testing::TableScale() == 1) {
    EXPECT_EQ(digest.Value(), expected);
  }
}

}  // namespace

TEST(SoftExtended, ArithmeticAndComparisonsMatchX87) {
  Operands operands(23);
  Digest digest;
  for (int n = 0; n < Cases; ++n) {
    const X87Bits a = operands.Any(), b = operands.Near(a);
    const SoftExtended x(a), y(b);
    const X87Bits results[] = {(x + y).Bits(), (x - y).Bits(), (x * y).Bits(), (x / y).Bits()};
    const unsigned order = (x < y) | (x <= y) << 1 | (x > y) << 2 | (x >= y) << 3 | (x == y) << 4;
    for (const X87Bits& r : results) digest.Add(r);
    digest.Add(order);
#ifdef QUELMAR_NATIVE_EXTENDED
    const long double p = Native(a), q = Native(b);
    const X87Bits expected[] = {Bits(p + q), Bits(p - q), Bits(p * q), Bits(p / q)};
    const char* names[] = {"+", "-", "*", "/"};
    for (int k = 0; k < 4; ++k)
      ASSERT_EQ(Show(results[k]), Show(expected[k])) << Show(a) << ' ' << names[k] << ' ' << Show(b);
    const unsigned nativeOrder = (p < q) | (p <= q) << 1 | (p > q) << 2 | (p >= q) << 3 | (p == q) << 4;
    ASSERT_EQ(order, nativeOrder) << Show(a) << " <> " << Show(b);
#endif
  }
  ExpectDigest(digest, 4468525757270116750u);
}

TEST(SoftExtended, ConversionsMatchX87) {
  Operands operands(47);
  Digest digest;
  for (int n = 0; n < Cases; ++n) {
    const X87Bits a = operands.Any();
    const SoftExtended x(a);
    const double d = std::bit_cast<double>(operands.Next());
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(operands.Next()));
    const std::int64_t i = static_cast<std::int64_t>(operands.Next()) >> (operands.Next() % 64);
    const std::uint64_t toDouble = std::bit_cast<std::uint64_t>(static_cast<double>(x));
    const std::uint32_t toFloat = std::bit_cast<std::uint32_t>(static_cast<float>(x));
    const std::int64_t rounded = llrint(x);
    const X87Bits fromDouble = SoftExtended(d).Bits(), fromFloat = SoftExtended(f).Bits(),
                  fromInteger = SoftExtended(i).Bits(), absolute = fabs(x).Bits(), negated = (-x).Bits();
    digest.Add(toDouble);
    digest.Add(toFloat);
    digest.Add(static_cast<std::uint64_t>(rounded));
    for (const X87Bits& r : {fromDouble, fromFloat, fromInteger, absolute, negated}) digest.Add(r);
#ifdef QUELMAR_NATIVE_EXTENDED
    const long double p = Native(a);
    ASSERT_EQ(toDouble, std::bit_cast<std::uint64_t>(static_cast<double>(p))) << Show(a);
    ASSERT_EQ(toFloat, std::bit_cast<std::uint32_t>(static_cast<float>(p))) << Show(a);
    ASSERT_EQ(rounded, std::llrint(p)) << Show(a);
    ASSERT_EQ(Show(fromDouble), Show(Bits(static_cast<long double>(d)))) << d;
    ASSERT_EQ(Show(fromFloat), Show(Bits(static_cast<long double>(f)))) << f;
    ASSERT_EQ(Show(fromInteger), Show(Bits(static_cast<long double>(i)))) << i;
    ASSERT_EQ(Show(absolute), Show(Bits(std::fabs(p)))) << Show(a);
    ASSERT_EQ(Show(negated), Show(Bits(-p))) << Show(a);
#endif
  }
  ExpectDigest(digest, 16674085603884816585u);
}

TEST(SoftExtended, ProductFromHalvesMatchesTheWideOne) {
  Operands operands(5);
  for (int n = 0; n < Cases; ++n) {
    const std::uint64_t a = operands.Next() >> (operands.Next() % 64), b = operands.Next();
    const soft::U128 wide = soft::Multiply(a, b), halves = soft::MultiplyByHalves(a, b);
    ASSERT_EQ(wide.hi, halves.hi) << a << " * " << b;
    ASSERT_EQ(wide.lo, halves.lo) << a << " * " << b;
  }
}

// The simulation's constants are the x87 values nearest their decimals.
TEST(SoftExtended, ConstantsAreTheX87Values) {
  struct Constant {
    Ext value;
    double decimalAsDouble;
  };
  for (const Constant& c : {Constant{X87Constant(0x3ffa, 0xcccccccccccccccd), 0.05},
                            Constant{X87Constant(0x3ff5, 0x83126e978d4fdf3b), 0.001},
                            Constant{X87Constant(0xc000, 0x8666666666666666), -2.1},
                            Constant{X87Constant(0x3ffd, 0x999999999999999a), 0.3}})
    EXPECT_EQ(static_cast<double>(c.value), c.decimalAsDouble);
#ifdef QUELMAR_NATIVE_EXTENDED
  static_assert(X87Constant(0x3ffa, 0xcccccccccccccccd) == 0.05L);
  static_assert(X87Constant(0x3ff5, 0x83126e978d4fdf3b) == 0.001L);
  static_assert(X87Constant(0xc000, 0x8666666666666666) == -2.1L);
  static_assert(X87Constant(0x3ffd, 0x999999999999999a) == 0.3L);
#endif
}

// The solver's fused update against the operators it stands for: doubles of
// about one size (where the partial sums cancel or carry), of any size,
// zeros, subnormals, infinities and NaNs. No operation of the model makes a
// signalling NaN, and x87 itself answers differently for one as a memory
// operand and once loaded, so the NaNs here are quiet.
TEST(SoftExtended, QuarterSumMatchesItsOperators) {
  Operands operands(11);
  Digest digest;
  const auto quiet = [](double v) {
    return v != v ? std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) | (std::uint64_t{1} << 51)) : v;
  };
  const auto anyDouble = [&](double near) {
    const std::uint64_t pick = operands.Next() % 10;
    const std::uint64_t bits = operands.Next();
    if (pick == 0) return quiet(std::bit_cast<double>(bits));
    if (pick == 1) return std::bit_cast<double>(bits >> (operands.Next() % 64));
    if (pick == 2) return (bits & 1) ? 0.0 : -0.0;
    if (pick == 3) return -near;
    if (pick == 4) return (bits & 1) ? HUGE_VAL : -HUGE_VAL;
    if (pick == 5) return quiet(std::bit_cast<double>(bits | (std::uint64_t{0x7ff} << 52)));
    // (Arithmetic on a NaN would make the CPU's own NaN, which differs.)
    if (!std::isfinite(near)) return near;
    const int scale = -63 - static_cast<int>(operands.Next() % 60);
    // Made in the software type, since i386 would evaluate a double product
    // with x87's wider significand and so make other operands.
    const double step = std::ldexp(static_cast<double>(static_cast<std::int64_t>(bits)), scale);
    return static_cast<double>(SoftExtended(near) * (SoftExtended(1.0) + step));
  };
  for (int n = 0; n < Cases; ++n) {
    // About 1, near double's least normal, or near its largest.
    const int place = static_cast<int>(operands.Next() % 200);
    const int exponent = place < 100 ? place - 50 : place < 150 ? place - 100 - 1074 : place - 150 + 974;
    const double a = anyDouble(std::ldexp(1.0, exponent));
    const double b = anyDouble(a), c = anyDouble(a), d = anyDouble(b);
    const double fused = SoftQuarterSum(a, b, c, d);
    const double general = static_cast<double>((SoftExtended(a) + b + c + d) / 4);
    digest.Add(std::bit_cast<std::uint64_t>(fused));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(fused), std::bit_cast<std::uint64_t>(general))
        << a << ' ' << b << ' ' << c << ' ' << d;
#ifdef QUELMAR_NATIVE_EXTENDED
    const double native = static_cast<double>((static_cast<long double>(a) + b + c + d) / 4);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(fused), std::bit_cast<std::uint64_t>(native))
        << a << ' ' << b << ' ' << c << ' ' << d;
#endif
  }
  ExpectDigest(digest, 14129198363366137334u);
}

namespace {

// A fused update's result against the operators it stands for, and against
// x87 where there is one.
::testing::AssertionResult SameAsOperators(double got, double a, double b, double c, double d) {
  const double general = static_cast<double>((SoftExtended(a) + b + c + d) / 4);
#ifdef QUELMAR_NATIVE_EXTENDED
  const double native = static_cast<double>((static_cast<long double>(a) + b + c + d) / 4);
#else
  const double native = general;
#endif
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(got);
  if (bits == std::bit_cast<std::uint64_t>(general) && bits == std::bit_cast<std::uint64_t>(native))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << a << ' ' << b << ' ' << c << ' ' << d << ": "
                                       << got << ", the operators " << general << ", x87 " << native;
}

}  // namespace

// Where the fused update's one-integer sum stops and the general path takes
// over: a term at 2^-8 of the largest is summed with its last bit, one at
// 2^-9 would lose it (here it decides a tie); and largest terms down to
// where their scale to integers would no longer be a normal double, with
// the sum cancelled to the last bit. For one point, and for points sharing
// their neighbours.
TEST(SoftExtended, QuarterSumAtTheLimitsOfItsIntegerSum) {
  const double lastBit = 1 + std::ldexp(1.0, -52);
  struct Case {
    double a, b, c, d;
  };
  std::vector<Case> cases = {
      {1.0, std::ldexp(lastBit, -8), -1.0, std::ldexp(lastBit, -8)},
      {1.0, std::ldexp(lastBit, -9), -1.0, std::ldexp(lastBit, -9)},
      {-1.0, -std::ldexp(lastBit, -9), 1.0, -std::ldexp(lastBit, -9)},
      {std::ldexp(lastBit, 1023), std::ldexp(lastBit, 1015), -std::ldexp(1.0, 1023), std::ldexp(1.0, 1015)},
  };
  for (int e = -955; e >= -970; --e) {
    cases.push_back({std::ldexp(lastBit, e), -std::ldexp(1.0, e), 0.0, 0.0});
    cases.push_back(
        {std::ldexp(1.0, e), std::ldexp(lastBit, e - 9), -std::ldexp(1.0, e), std::ldexp(lastBit, e - 9)});
    cases.push_back({std::ldexp(lastBit, e), std::ldexp(lastBit, e - 8), std::ldexp(-1.0, e - 3), 0.0});
  }
  for (const Case& k : cases) {
    EXPECT_TRUE(SameAsOperators(SoftQuarterSum(k.a, k.b, k.c, k.d), k.a, k.b, k.c, k.d));
    // The same four as the neighbours of points along a diagonal, summed
    // with one scale.
    const std::uint64_t a = std::bit_cast<std::uint64_t>(k.a), b = std::bit_cast<std::uint64_t>(k.b),
                        c = std::bit_cast<std::uint64_t>(k.c), d = std::bit_cast<std::uint64_t>(k.d);
    const std::uint64_t lower[] = {a, c, a, c, a}, upper[] = {d, b, d, b, d};
    double shared[4];
    if (!ExactQuarterSums<4>(lower, upper, shared)) continue;
    for (int p = 0; p < 4; ++p) {
      EXPECT_TRUE(SameAsOperators(shared[p], std::bit_cast<double>(lower[p]),
                                  std::bit_cast<double>(upper[p + 1]), std::bit_cast<double>(lower[p + 1]),
                                  std::bit_cast<double>(upper[p])));
    }
  }
}

// The updates of neighbouring points of a diagonal, summed with one scale:
// neighbours of one size, spread over up to 2^9 (beyond the integer sum's
// reach), cancelling (a neighbour the negative of the one before) and zeros
// of both signs, about 1, either side of where the scale stops being a
// normal double, and near the largest double.
TEST(SoftExtended, SharedQuarterSumsMatchTheirOperators) {
  std::mt19937_64 random(5);
  const int sizes[] = {0, -955, -962, 1013};
  int shared = 0;
  for (int n = 0; n < Cases / 4; ++n) {
    const int size = sizes[n % 4];
    double lower[5], upper[5], previous = 1;
    for (double* side : {lower, upper}) {
      for (int k = 0; k < 5; ++k) {
        // Significands of 52 bits, some ending in zeros (exact ties).
        const std::uint64_t bits = random(), pick = bits % 16;
        const std::uint64_t magnitude =
            ((bits >> 12) | (std::uint64_t{1} << 51)) & ~((std::uint64_t{1} << ((bits >> 4) % 8 * 6)) - 1);
        const double m = static_cast<double>(magnitude) * ((bits >> 7) & 1 ? -1 : 1);
        side[k] = pick == 0 || n % 50 == 0 ? ((bits >> 8) & 1 ? 0.0 : -0.0)
                  : pick == 1              ? -previous
                                           : std::ldexp(m, size - 51 - static_cast<int>((bits >> 9) % 10));
        previous = side[k];
      }
    }
    std::uint64_t lowerBits[5], upperBits[5];
    for (int k = 0; k < 5; ++k) {
      lowerBits[k] = std::bit_cast<std::uint64_t>(lower[k]);
      upperBits[k] = std::bit_cast<std::uint64_t>(upper[k]);
    }
    double result[4];
    if (!ExactQuarterSums<4>(lowerBits, upperBits, result)) continue;
    ++shared;
    for (int k = 0; k < 4; ++k)
      ASSERT_TRUE(SameAsOperators(result[k], lower[k], upper[k + 1], lower[k + 1], upper[k]));
  }
  // Enough of them take the shared path to count.
  EXPECT_GT(shared, Cases / 40);

  // A point whose neighbours are all -0, beside points whose are not: its
  // sum is -0, which the integer sum cannot tell (the general path can).
  const std::uint64_t minusZero = std::bit_cast<std::uint64_t>(-0.0), one = std::bit_cast<std::uint64_t>(1.0);
  const std::uint64_t lowerBits[] = {minusZero, minusZero, one, one, one},
                      upperBits[] = {minusZero, minusZero, one, one, one};
  double result[4] = {};
  if (ExactQuarterSums<4>(lowerBits, upperBits, result)) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(result[0]), minusZero);
  }
}
