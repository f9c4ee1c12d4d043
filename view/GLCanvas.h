#pragma once
// The model's drawing interface on the current OpenGL context, in immediate
// mode.
#include "model/Canvas.h"

namespace quelmar {

// A colour component as OpenGL shows it, clamped to [0, 1], and NaN as 0.
// With both electrode voltages 0 the map's scale is infinite: a zero
// potential gives 0 * inf, on which drivers differ (black is what the map
// means), and any other gives an infinite component, which turns to NaN
// where a quad's colours are blended. Clamped first, both are plain colours.
// Drawn unlit, a finite component out of range shows as OpenGL's own clamp
// would show it.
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

// Draws nothing: the simulation run without a picture (tests, benchmarks).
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
