#include "ElectronsListClass.h"

#include <cmath>

#include "Canvas.h"
#include "Extended.h"
#include "Random.h"

namespace quelmar {

namespace {
constexpr Ext TimeStep = 0.05L;
constexpr Ext SampleStep = 0.001L;
constexpr int Sweeps = 1000;

template <typename F>
void Fill(PotentialGrid& g, int i0, int i1, int j0, int j1, F value) {
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) g(i, j) = value;
}
}  // namespace

ElectronsList::~ElectronsList() { Clear(); }

void ApplyElectrodes(PotentialGrid& g, double cathode, double anode) {
  Fill(g, -5, 5, 0, 5, cathode);
  Fill(g, 30, 100, 0, 5, anode);
  Fill(g, -100, 100, 95, 100, 0.0);
  Fill(g, -100, -30, 0, 5, 0.0);
  for (int i = -100; i <= 100; ++i) {
    g(i, 0) = 0;
    g(i, 100) = 0;
  }
  for (int j = 0; j <= 100; ++j) {
    g(-100, j) = 0;
    g(100, j) = 0;
  }
}

void SolveFieldReference(PotentialGrid& g, double cathode, double anode) {
  g = PotentialGrid{};
  for (int s = 0; s < Sweeps; ++s) {
    ApplyElectrodes(g, cathode, anode);
    // The sweep runs in place: each new value is used at once by the
    // points after it.
    for (int i = -99; i <= 99; ++i)
      for (int j = 1; j <= 99; ++j)
        g(i, j) = static_cast<double>((Ext{g(i - 1, j)} + g(i + 1, j) + g(i, j - 1) + g(i, j + 1)) / 4);
  }
}

double ColourScale(double cathode, double anode) {
  const Ext c = std::fabs(Ext{cathode}), a = std::fabs(Ext{anode});
  return static_cast<double>(c > a ? 255 / c : 255 / a);
}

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
      canvas.Color(0, 0, static_cast<float>(std::fabs(shade)));
    canvas.Vertex(static_cast<float>(a / Ext{10}), static_cast<float>(b / Ext{10}),
                  static_cast<float>(-2.1L));
  };
  canvas.Lighting(false);
  canvas.Begin(Canvas::Batch::Quads);
  for (int i = -100; i <= 99; ++i)
    for (int j = 0; j <= 99; ++j) {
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
  // three velocity draws.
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
    const Ext tx = Ext{10} * e.X, ty = Ext{10} * e.Y;
    const std::int64_t ix = RoundToIndex(tx), iy = RoundToIndex(ty);
    if (ix >= -100 && ix + 1 < 100 && iy >= 0 && iy + 1 < 100) {
      const Ext here = Potential(ix, iy);
      e.AX = static_cast<double>((Potential(RoundToIndex(tx + 1), iy) - here) / SampleStep);
      e.AY = static_cast<double>((Potential(ix, RoundToIndex(ty + 1)) - here) / SampleStep);
    }
    e.AZ = 0;
    e.MoveAndPlot(canvas);

    if (e.X > 3 && !(e.Y >= 0.5)) {  // absorbed on the anode
      slot.reset();
      continue;
    }

    // Reflection tests predict the next position; the negated forms keep a
    // NaN coordinate on the side that turns the velocity.
    if (!(e.X + TimeStep * e.VX > -10)) e.VX = std::fabs(e.VX);
    if (e.X + TimeStep * e.VX >= 10) e.VX = -std::fabs(e.VX);
    if (!(e.Y + TimeStep * e.VY > 0)) e.VY = std::fabs(e.VY);
    if (e.Y + TimeStep * e.VY >= 9.5L) e.VY = -std::fabs(e.VY);
    if (!(e.Z + TimeStep * e.VZ > -2)) e.VZ = std::fabs(e.VZ);
    if (e.Z + TimeStep * e.VZ >= 2) e.VZ = -std::fabs(e.VZ);

    if (e.X > 10 || !(e.X >= -10) || e.Y > 10 || !(e.Y >= 0)) slot.reset();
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
