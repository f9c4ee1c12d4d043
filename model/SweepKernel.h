#pragma once
// The arithmetic of a sweep: the update of one grid point, and the points
// of one anti-diagonal of a block of columns, whose updates are independent
// and so overlap in the processor.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "model/Extended.h"
#include "model/PotentialGrid.h"

namespace quelmar {

inline constexpr int GridStride = PotentialGrid::Rows;  // one column of a grid in memory

// The reference update of one point: the four neighbours summed in the
// reference's order with a 64-bit significand, rounded to double when stored.
// (Sum is another form of it only in the benchmarks.)
template <auto Sum = QuarterSum>
inline void Update(double* p) {
  *p = Sum(p[-GridStride], p[GridStride], p[-1], p[1]);
}

// Whether Sum is the software type's update, which shares the work of
// neighbouring points of a diagonal. (Matched as a template argument: with
// AddressSanitizer GCC takes no comparison of function addresses as a
// constant expression.)
template <auto Sum>
inline constexpr bool SharesNeighbours = false;
template <>
inline constexpr bool SharesNeighbours<&SoftQuarterSum> = true;
#ifndef QUELMAR_NATIVE_EXTENDED
template <>
inline constexpr bool SharesNeighbours<&QuarterSum> = true;
#endif

// The updates of the points p, p + step, ... p + (Points - 1) * step of one
// diagonal, their neighbours shared; each on its own where that does not
// apply (a rare sum).
template <auto Sum, int Points>
inline void UpdateShared(double* p) {
  constexpr std::ptrdiff_t step = GridStride - 1;
  std::uint64_t lower[Points + 1], upper[Points + 1];
  for (int k = 0; k <= Points; ++k) {
    lower[k] = std::bit_cast<std::uint64_t>(p[k * step - GridStride]);
    upper[k] = std::bit_cast<std::uint64_t>(p[k * step + 1]);
  }
  double result[Points];
  if (ExactQuarterSums<Points>(lower, upper, result)) {
    for (int k = 0; k < Points; ++k) p[k * step] = result[k];
  } else {
    for (int k = 0; k < Points; ++k) Update<Sum>(p + k * step);
  }
}

// The points (c, j) of the columns first to last with (c - first) + (j - 1)
// == x and 1 <= j <= rows, in a grid laid out as PotentialGrid::Cells. They
// depend only on diagonals x - 1 and x + 1.
template <auto Sum = QuarterSum>
inline void SweepDiagonal(double* cells, int first, int last, int rows, int x) {
  const int c0 = std::max(first, first + x - rows + 1);
  const int c1 = std::min(last, first + x);
  // Walked from both ends inwards: the processor's stride prefetcher then
  // runs on into points of this block rather than past its edges.
  double* p = cells + c0 * GridStride + (x - (c0 - first) + 1);
  double* q = cells + c1 * GridStride + (x - (c1 - first) + 1);
  if constexpr (SharesNeighbours<Sum>) {
    // Four points at a time from each end: two gained less, eight were slower.
    constexpr int points = 4;
    constexpr std::ptrdiff_t step = GridStride - 1;
    for (; q - p >= (2 * points - 1) * step; p += points * step, q -= points * step) {
      UpdateShared<Sum, points>(p);
      UpdateShared<Sum, points>(q - (points - 1) * step);
    }
  }
  for (; p < q; p += GridStride - 1, q -= GridStride - 1) {
    Update<Sum>(p);
    Update<Sum>(q);
  }
  if (p == q) Update<Sum>(p);
}

}  // namespace quelmar
