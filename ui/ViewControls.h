#pragma once
// The nine panel controls that every frame reads: grids, axes, camera
// distance, rotation and the potential map, as the panel publishes them and
// the view takes them. The initial values are the controls' initial states.

namespace quelmar {

struct ViewControls {
  bool PlaneXY = false, PlaneYZ = false, PlaneXZ = true;
  bool AxisX = false, AxisY = false, AxisZ = false;
  int Distance = 50;
  bool Rotate = false;
  bool Potentials = false;
};

}  // namespace quelmar
