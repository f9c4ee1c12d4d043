#include "model/ElectronsListClass.h"

#include <cmath>

#include "model/Canvas.h"
#include "model/Extended.h"
#include "model/Random.h"

namespace quelmar {

namespace {
// 0.001, the pull: the potential difference to the next point over this
constexpr Ext SampleStep = X87Constant(0x3ff5, 0x83126e978d4fdf3b);
constexpr Ext TimeStep = TElectron::TimeStep;
// -2.1, the potential map's plane, just behind the boxes' back faces
constexpr Ext MapZ = X87Constant(0xc000, 0x8666666666666666);
}  // namespace

ElectronsList::~ElectronsList() { Clear(); }

void ElectronsList::SolveField(double cathode, double anode) {
  Solver.Solve(Potential, cathode, anode);
  Scale = ColourScale(cathode, anode);
}

void ElectronsList::DrawPotentials(Canvas& canvas) const {
  const auto corner = [&](int a, int b) {
    const Ext phi = Potential(a, b);
    const Ext shade = phi * Scale;
    if (phi > 0)
      canvas.Color(static_cast<float>(shade), 0, 0);
    else
      canvas.Color(0, 0, static_cast<float>(Abs(shade)));
    canvas.Vertex(static_cast<float>(a / Ext{GridPerUnit}), static_cast<float>(b / Ext{GridPerUnit}),
                  static_cast<float>(MapZ));
  };
  canvas.Lighting(false);
  canvas.Begin(Canvas::Batch::Quads);
  for (int i = PotentialGrid::IMin; i < PotentialGrid::IMax; ++i)
    for (int j = PotentialGrid::JMin; j < PotentialGrid::JMax; ++j) {
      corner(i, j);
      corner(i + 1, j);
      corner(i + 1, j + 1);
      corner(i, j + 1);
    }
  canvas.End();
  canvas.Lighting(true);
}

std::unique_ptr<TElectron> ElectronsList::NewElectron() {
  // Three draws for the position, in this order, then the constructor's
  // three velocity draws. The electron starts on the left floor plate.
  const double x = Random(8) - 10;
  const double y = static_cast<double>(Random(50) / Ext{100});
  const double z = static_cast<double>(Random(8) / Ext{2} - 2);
  return std::make_unique<TElectron>(x, y, z);
}

void ElectronsList::Spawn() {
  bool placed = false;
  for (auto& slot : Items)
    if (!slot) {
      slot = NewElectron();
      placed = true;
    }
  if (placed || Count >= MaxElectrons) return;
  Items.push_back(NewElectron());
  Count = static_cast<std::int32_t>(Items.size());
}

void ElectronsList::StepAndDraw(Canvas& canvas) {
  using apparatus::Anode, apparatus::Enclosure, apparatus::TopPlate;
  canvas.Lighting(false);
  canvas.PointSize(3);
  canvas.Color(0, 0, 1);
  canvas.Begin(Canvas::Batch::Points);
  const std::int32_t count = Count;
  for (std::int32_t k = 0; k < count; ++k) {
    auto& slot = Items[k];
    if (!slot) continue;
    TElectron& e = *slot;

    // The products 10 * X and 10 * X + 1 are exact in Ext, so a coordinate
    // on an odd multiple of 0.25 is a true tie and goes to even.
    const Ext tx = Ext{GridPerUnit} * e.X, ty = Ext{GridPerUnit} * e.Y;
    const std::int64_t ix = RoundToIndex(tx), iy = RoundToIndex(ty);
    if (ix >= PotentialGrid::IMin && ix + 1 < PotentialGrid::IMax && iy >= PotentialGrid::JMin &&
        iy + 1 < PotentialGrid::JMax) {
      const Ext here = Potential(ix, iy);
      e.AX = static_cast<double>((Potential(RoundToIndex(tx + 1), iy) - here) / SampleStep);
      e.AY = static_cast<double>((Potential(ix, RoundToIndex(ty + 1)) - here) / SampleStep);
    }
    e.AZ = 0;
    e.MoveAndPlot(canvas);

    if (e.X > Anode.x0 && !(e.Y >= Anode.y1())) {  // absorbed on the anode
      slot.reset();
      continue;
    }

    // Reflection tests predict the next position; the negated forms keep a
    // NaN coordinate on the side that turns the velocity. The walls are the
    // box's, but the lid is the top plate's underside.
    if (!(e.X + TimeStep * e.VX > Enclosure.x0)) e.VX = std::fabs(e.VX);
    if (e.X + TimeStep * e.VX >= Enclosure.x1()) e.VX = -std::fabs(e.VX);
    if (!(e.Y + TimeStep * e.VY > Enclosure.y0)) e.VY = std::fabs(e.VY);
    if (e.Y + TimeStep * e.VY >= TopPlate.y0) e.VY = -std::fabs(e.VY);
    if (!(e.Z + TimeStep * e.VZ > Enclosure.z0)) e.VZ = std::fabs(e.VZ);
    if (e.Z + TimeStep * e.VZ >= Enclosure.z1()) e.VZ = -std::fabs(e.VZ);

    if (e.X > Enclosure.x1() || !(e.X >= Enclosure.x0) || e.Y > Enclosure.y1() || !(e.Y >= Enclosure.y0))
      slot.reset();
  }
  canvas.End();
  canvas.Lighting(true);
}

void ElectronsList::Clear() {
  for (auto& slot : Items) slot.reset();
  Items.clear();
  Count = 0;
}

}  // namespace quelmar
