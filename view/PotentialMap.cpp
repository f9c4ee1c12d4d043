#include "view/PotentialMap.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/Canvas.h"
#include "view/GLCanvas.h"

namespace quelmar {

namespace {

// Takes the map's drawing apart: its vertices with the colours that
// GLCanvas would hand to OpenGL, and whether it has the one shape the
// arrays reproduce.
class MapRecorder final : public Canvas {
 public:
  explicit MapRecorder(std::vector<MapVertex>& vertices) : vertices_(vertices) {}

  void Begin(Batch batch) override {
    shapeOk_ = shapeOk_ && step_ == 1 && batch == Batch::Quads;
    ++step_;
  }
  void End() override {
    shapeOk_ = shapeOk_ && step_ == 2;
    ++step_;
  }
  void Color(float r, float g, float b) override {
    colour_[0] = FiniteColour(r);
    colour_[1] = FiniteColour(g);
    colour_[2] = FiniteColour(b);
    coloured_ = true;
  }
  void Vertex(float x, float y, float z) override {
    shapeOk_ = shapeOk_ && step_ == 2 && coloured_;
    vertices_.push_back({x, y, z, colour_[0], colour_[1], colour_[2]});
  }
  void PointSize(float) override { shapeOk_ = false; }
  void Lighting(bool on) override {
    shapeOk_ = shapeOk_ && ((step_ == 0 && !on) || (step_ == 3 && on));
    ++step_;
  }

  bool ShapeOk() const { return shapeOk_ && step_ == 4 && vertices_.size() % 4 == 0; }

 private:
  std::vector<MapVertex>& vertices_;
  int step_ = 0;  // lighting off, begin, end, lighting on
  bool shapeOk_ = true, coloured_ = false;
  float colour_[3] = {};
};

// Clip coordinates of an object point under the current matrices.
void ToClip(const double modelView[16], const double projection[16], const double p[3], double clip[4]) {
  double eye[4];
  for (int r = 0; r < 4; ++r)
    eye[r] = modelView[r] * p[0] + modelView[4 + r] * p[1] + modelView[8 + r] * p[2] + modelView[12 + r];
  for (int r = 0; r < 4; ++r)
    clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
              projection[12 + r] * eye[3];
}

}  // namespace

bool PotentialMap::Matches(const ElectronsList& list) const {
  return built_ && std::memcmp(&scale_, &list.Scale, sizeof scale_) == 0 &&
         std::memcmp(&grid_, &list.Potential, sizeof grid_) == 0;
}

void PotentialMap::Rebuild(const ElectronsList& list) {
  vertices_.clear();
  MapRecorder recorder(vertices_);
  list.DrawPotentials(recorder);
  usable_ = recorder.ShapeOk() && !vertices_.empty();
  for (int d = 0; d < 3; ++d) {
    low_[d] = INFINITY;
    high_[d] = -INFINITY;
  }
  for (const MapVertex& v : vertices_) {
    const float p[3] = {v.x, v.y, v.z};
    for (int d = 0; d < 3; ++d) {
      low_[d] = std::min(low_[d], p[d]);
      high_[d] = std::max(high_[d], p[d]);
    }
  }
  scale_ = list.Scale;
  grid_ = list.Potential;
  built_ = true;
}

bool PotentialMap::WholeMapInView() const {
  // The view volume is convex, so the map is inside when the corners of its
  // bounding box are. The margin keeps the answer clear of the rounding in
  // which the rasteriser computes the same coordinates in single precision.
  constexpr double Margin = 1e-3;
  double modelView[16], projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {corner & 1 ? high_[0] : low_[0], corner & 2 ? high_[1] : low_[1],
                         corner & 4 ? high_[2] : low_[2]};
    double clip[4];
    ToClip(modelView, projection, p, clip);
    const double w = clip[3] * (1 - Margin);
    if (!(clip[3] > 0) || !(std::fabs(clip[0]) < w) || !(std::fabs(clip[1]) < w) || !(std::fabs(clip[2]) < w))
      return false;
  }
  return true;
}

bool PotentialMap::Update(const ElectronsList& list) {
  if (Matches(list)) return false;
  Rebuild(list);
  return true;
}

void PotentialMap::Draw(const ElectronsList& list) {
  Update(list);
  DrawUpdated(list);
}

void PotentialMap::DrawUpdated(const ElectronsList& list) {
  drewFromArrays_ = built_ && usable_;
  if (!drewFromArrays_) {
    GLCanvas canvas;
    list.DrawPotentials(canvas);
    return;
  }
  glDisable(GL_LIGHTING);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(MapVertex), &vertices_[0].x);
  glColorPointer(3, GL_FLOAT, sizeof(MapVertex), &vertices_[0].r);
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices_.size()));
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glEnable(GL_LIGHTING);
}

}  // namespace quelmar
