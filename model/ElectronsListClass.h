#pragma once
// The one simulation object: the potential of the electrode arrangement on a
// 201 x 101 grid, the colour scale of the potential map, and the electron
// slots. The field depends on x and y only.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Apparatus.h"
#include "model/ElectronsUnit.h"
#include "model/FieldSolver.h"

namespace quelmar {

class Canvas;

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

class ElectronsList {
 public:
  static constexpr std::int32_t MaxElectrons = 1000;

  ElectronsList() = default;
  virtual ~ElectronsList();
  ElectronsList(const ElectronsList&) = delete;
  ElectronsList& operator=(const ElectronsList&) = delete;

  // Solves the potential from zero by FieldSweeps relaxation sweeps with
  // the electrodes held at the given voltages, then sets Scale.
  void SolveField(double cathode, double anode);

  // The potential map as red (positive) and blue quads at z = -2.1, unlit.
  void DrawPotentials(Canvas& canvas) const;

  // Refills every empty slot, or appends one electron while fewer than
  // MaxElectrons.
  void Spawn();

  // Samples the field into each electron's acceleration, moves and plots it,
  // absorbs it on the anode, reflects it at the walls, removes strays.
  void StepAndDraw(Canvas& canvas);

  // Destroys every electron and empties the slots.
  void Clear();

  double Scale = 0;
  std::vector<std::unique_ptr<TElectron>> Items;  // null: an empty slot
  std::int32_t Count = 0;                         // always Items.size()
  PotentialGrid Potential;

  // Runs SolveField's sweeps; its threads live as long as the container.
  FieldSolver Solver;

 private:
  static std::unique_ptr<TElectron> NewElectron();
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
