#include "model/PotentialGrid.h"

#include <cmath>

#include "model/Extended.h"

namespace quelmar {

namespace {
void Fill(PotentialGrid& g, const GridCells& cells, double value) {
  for (int i = cells.i0; i <= cells.i1; ++i)
    for (int j = cells.j0; j <= cells.j1; ++j) g(i, j) = value;
}
}  // namespace

void ApplyElectrodes(PotentialGrid& g, double cathode, double anode) {
  Fill(g, CathodeCells, cathode);
  Fill(g, AnodeCells, anode);
  Fill(g, TopPlateCells, 0.0);
  Fill(g, LeftFloorPlateCells, 0.0);
  // The outline last: it earths the anode's end column.
  for (int i = PotentialGrid::IMin; i <= PotentialGrid::IMax; ++i) {
    g(i, PotentialGrid::JMin) = 0;
    g(i, PotentialGrid::JMax) = 0;
  }
  for (int j = PotentialGrid::JMin; j <= PotentialGrid::JMax; ++j) {
    g(PotentialGrid::IMin, j) = 0;
    g(PotentialGrid::IMax, j) = 0;
  }
}

void SolveFieldReference(PotentialGrid& g, double cathode, double anode) {
  g = PotentialGrid{};
  for (int s = 0; s < FieldSweeps; ++s) {
    ApplyElectrodes(g, cathode, anode);
    // The sweep runs in place: each new value is used at once by the
    // points after it.
    for (int i = PotentialGrid::IMin + 1; i < PotentialGrid::IMax; ++i)
      for (int j = PotentialGrid::JMin + 1; j < PotentialGrid::JMax; ++j)
        g(i, j) = QuarterSum(g(i - 1, j), g(i + 1, j), g(i, j - 1), g(i, j + 1));
  }
}

double ColourScale(double cathode, double anode) {
  const Ext c = Abs(Ext{cathode}), a = Abs(Ext{anode});
  return static_cast<double>(c > a ? 255 / c : 255 / a);
}

}  // namespace quelmar
