#pragma once
// A canvas that remembers every call, for tests.
#include <vector>

#include "model/Canvas.h"

namespace quelmar {

class RecordingCanvas : public Canvas {
 public:
  enum class Op { Begin, End, Color, Vertex, PointSize, Lighting };
  struct Call {
    Op op;
    float a = 0, b = 0, c = 0;  // colour, vertex, size; Begin: batch; Lighting: on
  };

  void Begin(Batch batch) override { Calls.push_back({Op::Begin, batch == Batch::Points ? 0.f : 1.f}); }
  void End() override { Calls.push_back({Op::End}); }
  void Color(float r, float g, float b) override { Calls.push_back({Op::Color, r, g, b}); }
  void Vertex(float x, float y, float z) override { Calls.push_back({Op::Vertex, x, y, z}); }
  void PointSize(float size) override { Calls.push_back({Op::PointSize, size}); }
  void Lighting(bool on) override { Calls.push_back({Op::Lighting, on ? 1.f : 0.f}); }

  std::vector<Call> Calls;
};

}  // namespace quelmar
