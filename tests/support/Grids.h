#pragma once
// What tests of the potential grid share: comparing grids bit for bit,
// saying where two differ, and the grid that a solve with given voltages
// leaves. Free of GoogleTest and Qt, so that every kind of test can use it.
#include <cstring>
#include <memory>
#include <string>

#include "model/ElectronsListClass.h"

namespace quelmar::test {

inline bool SameGrid(const PotentialGrid& a, const PotentialGrid& b) {
  return std::memcmp(a.Cells, b.Cells, sizeof a.Cells) == 0;
}

// The first point where the grids differ, with both values, for a readable
// failure; "none" when they are the same.
inline std::string FirstDifference(const PotentialGrid& got, const PotentialGrid& want) {
  for (int i = PotentialGrid::IMin; i <= PotentialGrid::IMax; ++i)
    for (int j = PotentialGrid::JMin; j <= PotentialGrid::JMax; ++j) {
      const double a = got(i, j), b = want(i, j);
      if (std::memcmp(&a, &b, sizeof a) != 0)
        return "first at (" + std::to_string(i) + ", " + std::to_string(j) + "): " + std::to_string(a) +
               " instead of " + std::to_string(b);
    }
  return "none";
}

// The grid that SolveField leaves for these voltages, from a container kept
// for the purpose; valid until the next call.
inline const PotentialGrid& Solved(double cathode, double anode) {
  static const auto list = std::make_unique<ElectronsList>();
  list->SolveField(cathode, anode);
  return list->Potential;
}

}  // namespace quelmar::test
