#pragma once
// Where in the window the recorded electrons can draw: the part of the
// layer's depth that a frame drawn from the layer reads.
#include "model/RecordingCanvas.h"

namespace quelmar {

// [X0, X1) x [Y0, Y1) in window pixels, row 0 at the bottom.
struct PixelRect {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
};

// Every pixel that the recorded points can cover under the current matrices
// in a width x height viewport at the origin, with a margin for the
// rasteriser's single precision; the whole viewport when that cannot be told
// (anything drawn but points, a point at or behind the eye, a coordinate or
// size that is not finite).
PixelRect Footprint(const RecordingCanvas& recorded, double pixelRatio, int width, int height);

}  // namespace quelmar
