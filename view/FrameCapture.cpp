/*
 * Keeps the pixels together with the matrices and viewport in force when they were read, so a
 * point can be projected later even after the GL state has changed.
 */
#include "view/FrameCapture.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace quelmar {

FrameCapture ReadBackFrame() {
  FrameCapture f;
  glGetDoublev(GL_MODELVIEW_MATRIX, f.ModelView);
  glGetDoublev(GL_PROJECTION_MATRIX, f.Projection);
  glGetIntegerv(GL_VIEWPORT, f.Viewport);
  const int w = f.Viewport[2], h = f.Viewport[3];
  QImage image(w, h, QImage::Format_RGBA8888);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  f.Image = image.mirrored();  // OpenGL's rows run bottom-up
  return f;
}

QPointF ProjectToImage(const FrameCapture& f, double x, double y, double z) {
  double wx = 0, wy = 0, wz = 0;
  gluProject(x, y, z, f.ModelView, f.Projection, f.Viewport, &wx, &wy, &wz);
  // gluProject counts y up from the bottom edge: at height 480, wy 470 becomes 10.
  return {wx, f.Viewport[3] - wy};
}

}  // namespace quelmar
