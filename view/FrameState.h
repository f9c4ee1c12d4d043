#pragma once
// What a frame's image depends on, so that a frame can tell whether it would
// draw the same picture as before: the camera, the view controls, the
// window's size in device pixels and its pixel ratio, the line width the
// frame starts with, and whether the simulation runs; and, while the map is
// shown, the grid and colour scale it is drawn from.
#include <memory>

#include "model/ElectronsListClass.h"
#include "view/ViewControls.h"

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

// The grid and the scale as the map last showed them.
class FieldSnapshot {
 public:
  // Whether list's grid or scale differs, bit for bit, from the ones taken
  // last (or none was taken); if so, takes them.
  bool TakeIfChanged(const ElectronsList& list);

 private:
  std::unique_ptr<PotentialGrid> grid_;
  double scale_ = 0;
};

}  // namespace quelmar
