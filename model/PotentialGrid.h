#pragma once
// The potential grid, its electrodes and the straightforward solve that the
// fast solver must match bit for bit, with the colour scale that goes with a
// solve. The field depends on x and y only.
#include <cstdint>

#include "model/Apparatus.h"

namespace quelmar {

// Potential(i, j) stands for the world point (i / 10, j / 10); the grid
// covers the apparatus's rectangle: i runs from -100 to 100, j from 0 to 100
// (j fastest in memory).
struct PotentialGrid {
  static constexpr int IMin = GridArea.i0, IMax = GridArea.i1, JMin = GridArea.j0, JMax = GridArea.j1;
  static constexpr int Columns = IMax - IMin + 1, Rows = JMax - JMin + 1;

  double& operator()(std::int64_t i, std::int64_t j) { return Cells[i - IMin][j]; }
  double operator()(std::int64_t i, std::int64_t j) const { return Cells[i - IMin][j]; }

  double Cells[Columns][Rows] = {};
};

// Every solve relaxes the field from zero by this many sweeps. The field is
// far from settled after them, so the count shows in the far field.
inline constexpr int FieldSweeps = 1000;

// The straightforward in-place relaxation (i outer, j inner), kept as the
// reference that the fast solver must match bit for bit.
void SolveFieldReference(PotentialGrid& grid, double cathode, double anode);

// The electrode resets that precede every sweep: the grid points under the
// cathode and the anode at their voltages, those under the earthed plates
// and the rectangle's outline at 0.
void ApplyElectrodes(PotentialGrid& grid, double cathode, double anode);

// 255 over the larger electrode voltage magnitude.
double ColourScale(double cathode, double anode);

}  // namespace quelmar
