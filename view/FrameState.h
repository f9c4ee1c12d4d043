#pragma once
// What a frame's image depends on, so that a frame can tell whether it would
// draw the same picture as before: the camera, the view controls, the
// window's size in device pixels and its pixel ratio, the line width the
// frame starts with, and whether the simulation runs. (The grid and colour
// scale behind the map are the map's own to compare: view/PotentialMap.h.)
#include "ui/ViewControls.h"

namespace quelmar {

struct FrameInputs {
  double Angle = 0, PanX = 0, PanY = 0;
  ViewControls View;
  int Width = 0, Height = 0;              // the viewport, in device pixels
  int WindowWidth = 0, WindowHeight = 0;  // the window's buffer, which a resize may change first
  double PixelRatio = 1;
  float LineWidth = 1;  // as the frame begins: the grids are drawn with it
  bool Running = false;
};

// Whether two frames read the same inputs, bit for bit (so a NaN camera
// never counts as unchanged).
bool SameInputs(const FrameInputs& a, const FrameInputs& b);

}  // namespace quelmar
