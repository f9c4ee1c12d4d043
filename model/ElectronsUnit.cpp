/*
 * Carries one electron through a frame: its owner sets the acceleration, then MoveAndPlot updates
 * velocity and position and may emit a vertex.
 */
#include "model/ElectronsUnit.h"

#include "model/Apparatus.h"
#include "model/Canvas.h"
#include "model/Random.h"

namespace quelmar {

namespace {
double RandomVelocity() { return static_cast<double>((Random(5) + 1) / Ext{5}); }
}  // namespace

TElectron::TElectron(double x, double y, double z) : X(x), Y(y), Z(z) {
  // Three draws in this order.
  VX = RandomVelocity();
  VY = RandomVelocity();
  VZ = RandomVelocity();
  AX = 0;
  AY = 0;
  AZ = 0;
}

void TElectron::Move() {
  // Each right side is computed in Ext and rounded once, when stored: VX 0.2 with AX 2 becomes
  // 0.3, then X gains 0.015.
  VX = static_cast<double>(VX + AX * TimeStep);
  VY = static_cast<double>(VY + AY * TimeStep);
  VZ = static_cast<double>(VZ + AZ * TimeStep);
  X = static_cast<double>(X + VX * TimeStep);
  Y = static_cast<double>(Y + VY * TimeStep);
  Z = static_cast<double>(Z + VZ * TimeStep);
}

void TElectron::MoveAndPlot(Canvas& canvas) {
  Move();
  using apparatus::Enclosure;
  // A NaN X or Y fails these tests and emits nothing.
  if (Enclosure.x0 < X && X < Enclosure.x1() && Enclosure.y0 < Y && Y < Enclosure.y1())
    canvas.Vertex(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z));
}

}  // namespace quelmar
