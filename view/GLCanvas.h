#pragma once
// The model's drawing interface on the current OpenGL context, in immediate
// mode.
#include "model/Canvas.h"

namespace quelmar {

// A colour component as OpenGL gets it: NaN becomes 0. (With both electrode
// voltages 0 the map's scale is infinite and a zero potential gives
// 0 * inf; drivers differ on a NaN colour, black is what the map means.)
float FiniteColour(float component);

// Sizes are in the window's logical pixels: on a screen of device pixel
// ratio r, a point of size s is s × r device pixels across.
class GLCanvas final : public Canvas {
 public:
  explicit GLCanvas(float pixelRatio = 1) : pixelRatio_(pixelRatio) {}
  void Begin(Batch batch) override;
  void End() override;
  void Color(float r, float g, float b) override;
  void Vertex(float x, float y, float z) override;
  void PointSize(float size) override;
  void Lighting(bool on) override;

 private:
  float pixelRatio_;
};

// Draws nothing; the frame steps the simulation through it when the view
// cannot be shown.
class NullCanvas final : public Canvas {
 public:
  void Begin(Batch) override {}
  void End() override {}
  void Color(float, float, float) override {}
  void Vertex(float, float, float) override {}
  void PointSize(float) override {}
  void Lighting(bool) override {}
};

}  // namespace quelmar
