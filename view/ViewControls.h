#pragma once
// The nine panel controls that every frame reads: grids, axes, camera
// distance, rotation and the potential map.

namespace quelmar {

struct ViewControls {
  bool PlaneXY = false, PlaneYZ = false, PlaneXZ = true;
  bool AxisX = false, AxisY = false, AxisZ = false;
  int Distance = 50;
  bool Rotate = false;
  bool Potentials = false;
};

// The controls' current states; their initial states while there is no
// panel.
ViewControls ReadViewControls();

}  // namespace quelmar
