#pragma once
// The simulation keeps its state in double, but every intermediate result is
// evaluated with a 64-bit significand and rounded to double only when a field
// is stored. This is the one place that picks the type for that: long double
// is the x87 80-bit format on x86-64. On a platform whose long double is not
// 80-bit the program still builds and runs, in that type (often plain double),
// and results then differ from the reference in the last bits.
#include <cmath>
#include <cstdint>

namespace quelmar {

using Ext = long double;

// Nearest integer, ties to even (the default rounding mode), as a 64-bit
// integer. A NaN or an out-of-range value gives INT64_MIN, which every
// grid-range test rejects.
inline std::int64_t RoundToIndex(Ext v) {
  if (!(v > -9.2e18L && v < 9.2e18L)) return INT64_MIN;
  return std::llrint(v);
}

}  // namespace quelmar
