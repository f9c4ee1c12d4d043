#pragma once
// What the model draws goes through this small interface: the view
// implements it with OpenGL; tests record every call, the trace tool keeps
// the electrons' points, benchmarks discard what they are given.
// Values are passed exactly as the model computes them; clamping colours
// (or mapping a NaN colour) is the renderer's business.

namespace quelmar {

class Canvas {
 public:
  enum class Batch { Points, Quads };

  virtual ~Canvas() = default;
  virtual void Begin(Batch batch) = 0;
  virtual void End() = 0;
  virtual void Color(float r, float g, float b) = 0;
  virtual void Vertex(float x, float y, float z) = 0;
  virtual void PointSize(float size) = 0;
  virtual void Lighting(bool on) = 0;
};

}  // namespace quelmar
