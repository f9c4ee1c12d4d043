#pragma once
// One simulated electron: a point with position, velocity and acceleration,
// in world units and per time step. Which forces act on it, and when it is
// absorbed, reflected or removed, is the swarm's business (ElectronsList).
#include "model/Extended.h"

namespace quelmar {

class Canvas;

class TElectron {
 public:
  // One step per frame, for the velocity and the position alike.
  static constexpr Ext TimeStep = X87Constant(0x3ffa, 0xcccccccccccccccd);  // 0.05

  // Starts at (x, y, z) with a random velocity: each component one of
  // 0.2, 0.4, ..., 1.0, drawn in the order VX, VY, VZ.
  TElectron(double x, double y, double z);

  // One semi-implicit Euler step: velocity first, then the position with the
  // new velocity.
  void Move();

  // Move, then emit the new position as one vertex into the point batch the
  // caller has begun, if it lies strictly inside the box's x and y range.
  void MoveAndPlot(Canvas& canvas);

  double X, Y, Z;
  double VX, VY, VZ;
  double AX, AY, AZ;
};

}  // namespace quelmar
