#pragma once
// The field solver's update, (a + b + c + d) / 4 of four doubles, each sum
// rounded to the 64-bit significand and the quotient stored as double: the
// same bits as SoftExtended's operators give, several times faster, because
// the partial sums stay unpacked and, being sums of doubles, can neither
// overflow nor become x87 subnormals. Infinities and NaNs take the general
// path.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "model/SoftExtended.h"

namespace quelmar {

namespace soft {

// A finite value sign × significand × 2^(exponent − 63); zero has a zero
// significand, otherwise bit 63 is set.
struct Unpacked {
  std::uint64_t significand;
  int exponent;
  bool sign;
};

inline Unpacked UnpackDouble(std::uint64_t bits) {
  const bool sign = bits >> 63;
  const int field = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0) {
    if (fraction == 0) return {0, 0, sign};
    const int shift = std::countl_zero(fraction);
    return {fraction << shift, -1074 + 63 - shift, sign};
  }
  return {(std::uint64_t{1} << 63) | (fraction << 11), field - 1023, sign};
}

// a + b rounded to the 64-bit significand, ties to even.
inline Unpacked AddUnpacked(Unpacked a, Unpacked b) {
  if (b.significand == 0) {
    if (a.significand == 0) a.sign = a.sign && b.sign;
    return a;
  }
  if (a.significand == 0) return b;
  const WideSum s = AddSignificands(a.sign, a.exponent, a.significand, b.sign, b.exponent, b.significand);
  if (s.value.hi == 0) return {0, 0, false};
  int exponent = s.exponent;
  std::uint64_t m = s.value.hi;
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  if (s.value.lo > half || (s.value.lo == half && (m & 1))) {
    if (++m == 0) {
      m = half;
      ++exponent;
    }
  }
  return {m, exponent, s.sign};
}

}  // namespace soft

// The common case in a smooth field: four normal doubles (or zeros) whose
// exponents lie within 8 of each other. Their exact sum then fits in 63
// bits, so every partial sum is exact in the 64-bit significand and the
// quotient is rounded once, to double. False when the case does not apply.
inline bool ExactQuarterSum(const std::uint64_t (&bits)[4], double& result) {
  constexpr std::uint64_t fraction = (std::uint64_t{1} << 52) - 1, unit = std::uint64_t{1} << 52;
  int field[4];
  for (int k = 0; k < 4; ++k) field[k] = static_cast<int>((bits[k] >> 52) & 0x7ff);
  const int top = std::max(std::max(field[0], field[1]), std::max(field[2], field[3]));
  if (top == 0x7ff || top == 0) return false;  // an infinity or NaN; only zeros and subnormals
  const int low = top - 8;
  bool outside = false;
  std::uint64_t total = 0;  // two's complement; it wraps only for a sum given up below
  for (int k = 0; k < 4; ++k) {
    const std::uint64_t v = bits[k];
    const bool zero = (v << 1) == 0;
    // A subnormal, or a term too small for the 63 bits.
    const bool out = !zero && (field[k] < low || field[k] == 0);
    outside |= out;
    const std::uint64_t m = zero || out ? 0 : ((v & fraction) | unit) << (field[k] - low);
    const std::uint64_t negative = 0 - (v >> 63);
    total += (m ^ negative) - negative;
  }
  if (outside) return false;
  const std::int64_t sum = static_cast<std::int64_t>(total);
  if (sum == 0) {
    result = 0.0;  // a cancelled sum is +0 in round-to-nearest
    return true;
  }
  const std::uint64_t sign = static_cast<std::uint64_t>(sum) & (std::uint64_t{1} << 63);
  const std::uint64_t magnitude =
      sum < 0 ? 0 - static_cast<std::uint64_t>(sum) : static_cast<std::uint64_t>(sum);
  // magnitude × 2^(low − 1075 − 2) is the quotient; its leading bit:
  const int leading = 63 - std::countl_zero(magnitude);
  const int exponent = leading + low - 1077;
  const int drop = leading - 52;
  if (exponent < -1022 || drop <= 0) return false;  // a subnormal quotient, or a deep cancellation
  const std::uint64_t kept = magnitude >> drop, rest = magnitude & ((std::uint64_t{1} << drop) - 1),
                      half = std::uint64_t{1} << (drop - 1);
  const std::uint64_t mantissa = kept + ((rest > half) | ((rest == half) & kept & 1));
  // The mantissa's leading bit adds one to the exponent field, and a carry
  // out of it one more, as it should.
  result = std::bit_cast<double>(sign | ((static_cast<std::uint64_t>(exponent + 1022) << 52) + mantissa));
  return true;
}

// Sums with an infinity or a NaN, which an infinite voltage spreads over the
// whole grid: the finite terms no longer matter. Loading quiets every NaN;
// of two quiet NaNs x87 keeps the larger significand, then the positive
// one; infinities of both signs make the default NaN. False when all four
// are finite.
inline bool SpecialQuarterSum(const std::uint64_t (&bits)[4], double& result) {
  constexpr std::uint64_t exponentMask = std::uint64_t{0x7ff} << 52,
                          fractionMask = (std::uint64_t{1} << 52) - 1;
  constexpr std::uint64_t quiet = std::uint64_t{1} << 51,
                          defaultNaN = exponentMask | (std::uint64_t{1} << 63) | quiet;
  bool special = false, nan = false;
  std::uint64_t state = 0;  // the infinity or NaN so far, as double bits
  for (const std::uint64_t v : bits) {
    if ((v & exponentMask) != exponentMask) continue;
    const std::uint64_t q = (v & fractionMask) ? v | quiet : v;
    if (q & fractionMask) {
      const std::uint64_t f = q & fractionMask, g = state & fractionMask;
      if (!nan || f > g || (f == g && !(q >> 63))) state = q;
      nan = true;
    } else if (!special) {
      state = q;
    } else if (!nan && state != q) {
      state = defaultNaN;
      nan = true;
    }
    special = true;
  }
  if (special) result = std::bit_cast<double>(state);
  return special;
}

inline double SoftQuarterSum(double a, double b, double c, double d) {
  const std::uint64_t bits[] = {std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b),
                                std::bit_cast<std::uint64_t>(c), std::bit_cast<std::uint64_t>(d)};
  double result;
  if (ExactQuarterSum(bits, result)) return result;
  if (SpecialQuarterSum(bits, result)) return result;
  soft::Unpacked s = soft::UnpackDouble(bits[0]);
  for (int k = 1; k < 4; ++k) s = soft::AddUnpacked(s, soft::UnpackDouble(bits[k]));
  if (s.significand == 0) return s.sign ? -0.0 : 0.0;
  // Dividing by 4 only lowers the exponent; then the one rounding to double.
  const int biased = s.exponent - 2 + X87Bias;
  return std::bit_cast<double>(
      X87ToDoubleBits(X87Bits{s.significand, static_cast<std::uint16_t>((s.sign ? 0x8000 : 0) | biased)}));
}

}  // namespace quelmar
