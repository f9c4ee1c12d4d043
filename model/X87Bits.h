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

// The value rounded once to an IEEE binary format with FractionBits stored
// fraction bits and ExponentBits exponent bits, ties to even, with its
// subnormals and overflow to infinity: what storing an x87 register as
// float or double does. A NaN keeps its sign and the top of its payload and
// comes out quiet.
template <int FractionBits, int ExponentBits>
constexpr std::uint64_t X87ToIeeeBits(X87Bits x) {
  constexpr int bias = (1 << (ExponentBits - 1)) - 1;
  constexpr std::uint64_t fractionMask = (std::uint64_t{1} << FractionBits) - 1;
  constexpr std::uint64_t maxField = (std::uint64_t{1} << ExponentBits) - 1;
  const std::uint64_t sign = static_cast<std::uint64_t>(x.signExponent >> 15)
                             << (FractionBits + ExponentBits);
  const std::uint64_t infinity = maxField << FractionBits;
  const int biased = x.signExponent & X87MaxExponent;
  std::uint64_t m = x.significand;
  if (biased == X87MaxExponent) {
    if ((m << 1) == 0) return sign | infinity;
    return sign | infinity | (std::uint64_t{1} << (FractionBits - 1)) |
           ((m >> (63 - FractionBits)) & fractionMask);
  }
  if (m == 0) return sign;
  const int shiftUp = std::countl_zero(m);
  m <<= shiftUp;
  const int exponent = (biased == 0 ? 1 : biased) - X87Bias - shiftUp;  // of the leading bit
  if (exponent > bias) return sign | infinity;
  // Bits of m below the unit of the result: 63 - FractionBits for a normal
  // result, more for a subnormal one.
  const int drop = exponent >= 1 - bias ? 63 - FractionBits : 63 - FractionBits + (1 - bias) - exponent;
  if (drop > 64) return sign;
  const std::uint64_t kept = drop == 64 ? 0 : m >> drop;
  const std::uint64_t rest = drop == 64 ? m : m & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  std::uint64_t mantissa = kept + (rest > half || (rest == half && (kept & 1)));
  if (exponent < 1 - bias)
    return sign | mantissa;  // a carry into the unit is the least normal, as it should be
  std::uint64_t field = static_cast<std::uint64_t>(exponent + bias);
  if (mantissa >> (FractionBits + 1)) {
    mantissa >>= 1;
    ++field;
  }
  if (field >= maxField) return sign | infinity;
  return sign | (field << FractionBits) | (mantissa & fractionMask);
}

constexpr std::uint64_t X87ToDoubleBits(X87Bits x) { return X87ToIeeeBits<52, 11>(x); }
constexpr std::uint32_t X87ToFloatBits(X87Bits x) {
  return static_cast<std::uint32_t>(X87ToIeeeBits<23, 8>(x));
}

}  // namespace quelmar
