#pragma once
// The one simulation object: the potential of the electrode arrangement on a
// 201 x 101 grid, the colour scale of the potential map, and the electron
// slots.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Apparatus.h"
#include "model/ElectronsUnit.h"
#include "model/FieldSolver.h"
#include "model/PotentialGrid.h"

namespace quelmar {

class Canvas;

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

}  // namespace quelmar
