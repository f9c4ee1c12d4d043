#pragma once
// The simulation keeps its state in double, but every intermediate result is
// evaluated with a 64-bit significand and rounded to double only when a field
// is stored. This is the one place that picks the type for that: x87's long
// double where the CPU has it (x86-64, i386), elsewhere the same format and
// arithmetic in software, so that every CPU gives the same bits.
// QUELMAR_SOFT_EXTENDED chooses the software type on x87 too, to test it there.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "model/SoftExtended.h"
#include "model/SoftQuarterSum.h"
#include "model/X87Bits.h"

#if LDBL_MANT_DIG == 64 && !defined(QUELMAR_SOFT_EXTENDED)
#include <array>
#include <bit>
#define QUELMAR_NATIVE_EXTENDED 1
#endif

namespace quelmar {

#ifdef QUELMAR_NATIVE_EXTENDED
using Ext = long double;

// An x87 value from its fields, exactly, whatever a compiler would make of a
// decimal literal.
constexpr Ext X87Constant(std::uint16_t signExponent, std::uint64_t significand) {
  struct Layout {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::array<std::uint8_t, sizeof(long double) - 10> padding;
  };
  static_assert(sizeof(Layout) == sizeof(long double));
  return std::bit_cast<long double>(Layout{significand, signExponent, {}});
}

inline Ext Abs(Ext v) { return std::fabs(v); }
inline std::int64_t NearestInteger(Ext v) { return std::llrint(v); }

// The relaxation's update: (a + b + c + d) / 4, summed in that order.
inline double QuarterSum(double a, double b, double c, double d) {
  return static_cast<double>((Ext{a} + b + c + d) / 4);
}
#else
using Ext = SoftExtended;

constexpr Ext X87Constant(std::uint16_t signExponent, std::uint64_t significand) {
  return Ext(X87Bits{significand, signExponent});
}

constexpr Ext Abs(Ext v) { return fabs(v); }
constexpr std::int64_t NearestInteger(Ext v) { return llrint(v); }
inline double QuarterSum(double a, double b, double c, double d) { return SoftQuarterSum(a, b, c, d); }
#endif

// Nearest integer, ties to even (the default rounding mode), as a 64-bit
// integer. A NaN or an out-of-range value gives INT64_MIN, which every
// grid-range test rejects.
inline std::int64_t RoundToIndex(Ext v) {
  if (!(v > -9.2e18 && v < 9.2e18)) return INT64_MIN;
  return NearestInteger(v);
}

}  // namespace quelmar
