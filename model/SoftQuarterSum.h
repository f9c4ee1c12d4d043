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

// For a largest term of exponent field `field`: the power of two that makes
// every term within 2^8 of it an integer below 2^61, 2^(1083 - field), and
// the one that scales their sum back and divides it by 4, 2^(field - 1085).
inline double ScaleToIntegers(std::uint64_t field) { return std::bit_cast<double>((2106 - field) << 52); }
inline double ScaleBackQuarter(std::uint64_t field) { return std::bit_cast<double>((field - 62) << 52); }
}  // namespace soft

// The common case in a smooth field: four normal doubles (or zeros) whose
// exponents lie within 8 of each other, the largest at least 2^-960. Scaled
// by a power of two, each is then an integer below 2^61 and their exact sum
// fits in 63 bits, so every partial sum is exact in the 64-bit significand
// and the quotient is rounded once, to double: the CPU's own conversion of
// that integer to double does the rounding (to nearest, ties to even), and
// the scale back, a power of two into the normal range, is exact. Four
// zeros are their own case: the sum is -0 only if all four are.
// False when the case does not apply.
inline bool ExactQuarterSum(const std::uint64_t (&bits)[4], double& result) {
  constexpr std::uint64_t magnitude = ~(std::uint64_t{1} << 63);
  const std::uint64_t a = bits[0] & magnitude, b = bits[1] & magnitude, c = bits[2] & magnitude,
                      d = bits[3] & magnitude;
  const std::uint64_t largest = std::max(std::max(a, b), std::max(c, d));  // a NaN above an infinity
  const std::uint64_t field = largest >> 52;
  if (field - 63 > 0x7fe - 63) {  // zeros only, the largest too small, or an infinity or a NaN
    if (largest != 0) return false;
    result = std::bit_cast<double>(bits[0] & bits[1] & bits[2] & bits[3]);
    return true;
  }
  // A non-zero term below 2^(field - 8 - 1023) would not be an integer.
  const std::uint64_t least = ((field - 8) << 52) - 1;
  if ((a - 1 < least) | (b - 1 < least) | (c - 1 < least) | (d - 1 < least)) return false;
  const double up = soft::ScaleToIntegers(field);
  std::int64_t sum = 0;
  for (const std::uint64_t v : bits) sum += static_cast<std::int64_t>(std::bit_cast<double>(v) * up);
  result = static_cast<double>(sum) * soft::ScaleBackQuarter(field);
  return true;
}

// The same for the updates of N neighbouring points of one anti-diagonal at
// once, the k-th of (lower[k], upper[k + 1], lower[k + 1], upper[k]): the
// points of the diagonals below and above, each a neighbour of two points.
// One scale serves them all, so that each neighbour is converted once.
// False when the case does not apply to all of them, or a sum cancels to
// zero (whose sign the general path gives).
template <int N>
inline bool ExactQuarterSums(const std::uint64_t (&lower)[N + 1], const std::uint64_t (&upper)[N + 1],
                             double (&result)[N]) {
  constexpr std::uint64_t sign = std::uint64_t{1} << 63;
  const auto zeroSum = [&](int k) {
    return std::bit_cast<double>(lower[k] & upper[k + 1] & lower[k + 1] & upper[k] & sign);
  };
  std::uint64_t largest = 0, smallest = ~std::uint64_t{0};
  for (int k = 0; k <= N; ++k) {
    // Twice the magnitudes: with the sign shifted out they keep their order,
    // a NaN above an infinity.
    const std::uint64_t l = lower[k] << 1, u = upper[k] << 1;
    largest = std::max(largest, std::max(l, u));
    smallest = std::min(smallest, std::min(l - 1, u - 1));  // a zero wraps to the top
  }
  const std::uint64_t field = largest >> 53;
  if (field - 63 > 0x7fe - 63) {  // zeros only, the largest too small, or an infinity or a NaN
    if (largest != 0) return false;
    for (int k = 0; k < N; ++k) result[k] = zeroSum(k);
    return true;
  }
  // A non-zero term below 2^(field - 8 - 1023) would not be an integer.
  if (smallest < ((field - 8) << 53) - 1) return false;
  const double up = soft::ScaleToIntegers(field), down = soft::ScaleBackQuarter(field);
  std::int64_t l[N + 1], u[N + 1];
  for (int k = 0; k <= N; ++k) {
    l[k] = static_cast<std::int64_t>(std::bit_cast<double>(lower[k]) * up);
    u[k] = static_cast<std::int64_t>(std::bit_cast<double>(upper[k]) * up);
  }
  bool cancelled = false;
  for (int k = 0; k < N; ++k) {
    const std::int64_t sum = l[k] + u[k + 1] + l[k + 1] + u[k];
    cancelled |= sum == 0;
    result[k] = static_cast<double>(sum) * down;
  }
  return !cancelled;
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
