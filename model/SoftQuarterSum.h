#pragma once
// The field solver's update, (a + b + c + d) / 4 of four doubles, each sum
// rounded to the 64-bit significand and the quotient stored as double: the
// same bits as SoftExtended's operators give, several times faster, because
// the partial sums stay unpacked and, being sums of doubles, can neither
// overflow nor become x87 subnormals. Infinities and NaNs take the general
// path.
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

inline double SoftQuarterSum(double a, double b, double c, double d) {
  const std::uint64_t bits[] = {std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b),
                                std::bit_cast<std::uint64_t>(c), std::bit_cast<std::uint64_t>(d)};
  constexpr std::uint64_t exponentMask = std::uint64_t{0x7ff} << 52;
  for (const std::uint64_t v : bits)
    if ((v & exponentMask) == exponentMask)
      return static_cast<double>((SoftExtended(a) + b + c + d) / SoftExtended(4));
  soft::Unpacked s = soft::UnpackDouble(bits[0]);
  for (int k = 1; k < 4; ++k) s = soft::AddUnpacked(s, soft::UnpackDouble(bits[k]));
  if (s.significand == 0) return s.sign ? -0.0 : 0.0;
  // Dividing by 4 only lowers the exponent; then the one rounding to double.
  const int biased = s.exponent - 2 + X87Bias;
  return std::bit_cast<double>(
      X87ToDoubleBits(X87Bits{s.significand, static_cast<std::uint16_t>((s.sign ? 0x8000 : 0) | biased)}));
}

}  // namespace quelmar
