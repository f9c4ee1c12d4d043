/*
 * Projects each recorded vertex with OpenGL's current matrices and returns the box around the
 * results, widened by the largest point size. Whatever it cannot bound gives the whole viewport,
 * so the result errs on the large side. A context must be current, with the camera that the points
 * are drawn with already loaded.
 */
#include "view/ElectronsFootprint.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace quelmar {

PixelRect Footprint(const RecordingCanvas& recorded, double pixelRatio, int width, int height) {
  using Op = RecordingCanvas::Op;
  const PixelRect whole{0, 0, width, height};
  double modelView[16], projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  double m[16];  // projection x model-view, column-major
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * modelView[c * 4 + k];
      m[c * 4 + r] = sum;
    }
  double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY}, size = 1;
  for (const RecordingCanvas::Call& call : recorded.Calls) {
    if (call.op == Op::Begin && call.batch != Canvas::Batch::Points) return whole;
    if (call.op == Op::PointSize) {
      if (!std::isfinite(call.a)) return whole;
      size = std::max(size, static_cast<double>(call.a));
    }
    if (call.op != Op::Vertex) continue;
    const double p[3] = {call.a, call.b, call.c};
    double clip[4];
    for (int r = 0; r < 4; ++r) clip[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    // Negated so that a NaN also ends here.
    if (!(clip[3] > 1e-6)) return whole;
    const double x = (clip[0] / clip[3] + 1) * width / 2, y = (clip[1] / clip[3] + 1) * height / 2;
    if (!std::isfinite(x) || !std::isfinite(y)) return whole;
    low[0] = std::min(low[0], x);
    low[1] = std::min(low[1], y);
    high[0] = std::max(high[0], x);
    high[1] = std::max(high[1], y);
  }
  // Without a vertex low is still infinite, and the rectangle is empty.
  if (!(low[0] <= high[0])) return {};
  // Half a point across, and two pixels more.
  const double reach = size * pixelRatio / 2 + 2;
  // Clamps before the cast, as converting a double outside int's range is undefined. With low
  // 10.4, high 20.2 and reach 5, the edges become 5 and 26.
  const auto clamp = [](double v, int limit) {
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit)));
  };
  return {clamp(std::floor(low[0] - reach), width), clamp(std::floor(low[1] - reach), height),
          clamp(std::ceil(high[0] + reach), width), clamp(std::ceil(high[1] + reach), height)};
}

}  // namespace quelmar
