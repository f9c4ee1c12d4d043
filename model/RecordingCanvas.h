#pragma once
// A canvas that keeps every call in order, to be sent on to another canvas
// later: each frame records the electrons' step once and draws the record
// into whichever image it makes (or into none); tests read the calls.
#include <vector>

#include "model/Canvas.h"

namespace quelmar {

class RecordingCanvas : public Canvas {
 public:
  enum class Op { Begin, End, Color, Vertex, PointSize, Lighting };
  struct Call {
    Op op;
    float a = 0, b = 0, c = 0;    // Color: r, g, b; Vertex: x, y, z; PointSize: the size in a
    Batch batch = Batch::Points;  // Begin
    bool on = false;              // Lighting
  };

  void Begin(Batch batch) override { Calls.push_back({.op = Op::Begin, .batch = batch}); }
  void End() override { Calls.push_back({.op = Op::End}); }
  void Color(float r, float g, float b) override { Calls.push_back({Op::Color, r, g, b}); }
  void Vertex(float x, float y, float z) override { Calls.push_back({Op::Vertex, x, y, z}); }
  void PointSize(float size) override { Calls.push_back({Op::PointSize, size}); }
  void Lighting(bool on) override { Calls.push_back({.op = Op::Lighting, .on = on}); }

  // Makes the recorded calls on canvas, in their order.
  void ReplayOnto(Canvas& canvas) const {
    for (const Call& call : Calls) switch (call.op) {
        case Op::Begin: canvas.Begin(call.batch); break;
        case Op::End: canvas.End(); break;
        case Op::Color: canvas.Color(call.a, call.b, call.c); break;
        case Op::Vertex: canvas.Vertex(call.a, call.b, call.c); break;
        case Op::PointSize: canvas.PointSize(call.a); break;
        case Op::Lighting: canvas.Lighting(call.on); break;
      }
  }

  std::vector<Call> Calls;
};

}  // namespace quelmar
