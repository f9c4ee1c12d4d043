#pragma once
// A drawn frame read back from the back buffer before it is presented,
// with the matrices it was drawn with, so that world points can be found
// in it.
#include <QImage>
#include <QPointF>

namespace quelmar {

struct FrameCapture {
  QImage Image;  // top row first
  double ModelView[16] = {};
  double Projection[16] = {};
  int Viewport[4] = {};
};

// Reads the current context's back buffer and matrices.
FrameCapture ReadBackFrame();

// Where the world point (x, y, z) falls in the captured image, in image
// pixels (x right, y down).
QPointF ProjectToImage(const FrameCapture& frame, double x, double y, double z);

}  // namespace quelmar
