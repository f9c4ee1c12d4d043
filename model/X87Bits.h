#pragma once
// A value of the x87 80-bit format as its two fields: the sign and the
// biased 15-bit exponent, and the 64-bit significand with its explicit
// integer bit. Every platform can hold and convert these with integer
// operations alone, so a value read or computed on one CPU has the same
// bits as on another.
#include <bit>
#include <cstdint>

namespace quelmar {

struct X87Bits {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;  // bit 15 the sign, then the exponent biased by 16383

  friend constexpr bool operator==(const X87Bits&, const X87Bits&) = default;
};

inline constexpr int X87Bias = 16383;
inline constexpr std::uint16_t X87MaxExponent = 0x7fff;

// The value rounded once to double, ties to even, with double's subnormals
// and overflow to infinity: what storing an x87 register as double does.
// A NaN keeps its sign and the top of its payload and comes out quiet.
constexpr std::uint64_t X87ToDoubleBits(X87Bits x) {
  const std::uint64_t sign = static_cast<std::uint64_t>(x.signExponent >> 15) << 63;
  const int biased = x.signExponent & X87MaxExponent;
  std::uint64_t m = x.significand;
  constexpr std::uint64_t infinity = 0x7ffULL << 52;
  if (biased == X87MaxExponent) {
    if ((m << 1) == 0) return sign | infinity;
    return sign | infinity | (1ULL << 51) | ((m >> 11) & ((1ULL << 52) - 1));
  }
  if (m == 0) return sign;
  const int shiftUp = std::countl_zero(m);
  m <<= shiftUp;
  const int exponent = (biased == 0 ? 1 : biased) - X87Bias - shiftUp;  // of the leading bit
  if (exponent > 1023) return sign | infinity;
  // Bits of m below the unit of the result: 11 for a normal double, more
  // for a subnormal one.
  const int drop = exponent >= -1022 ? 11 : -1011 - exponent;
  if (drop > 64) return sign;
  const std::uint64_t kept = drop == 64 ? 0 : m >> drop;
  const std::uint64_t rest = drop == 64 ? m : m & ((1ULL << drop) - 1);
  const std::uint64_t half = 1ULL << (drop - 1);
  std::uint64_t mantissa = kept + (rest > half || (rest == half && (kept & 1)));
  if (exponent < -1022) return sign | mantissa;  // a carry into 2^52 is the least normal, as it should be
  std::uint64_t field = static_cast<std::uint64_t>(exponent + 1023);
  if (mantissa >> 53) {
    mantissa >>= 1;
    ++field;
  }
  if (field >= 0x7ff) return sign | infinity;
  return sign | (field << 52) | (mantissa & ((1ULL << 52) - 1));
}

}  // namespace quelmar
