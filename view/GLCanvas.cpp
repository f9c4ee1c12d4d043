/*
 * Passes the model's drawing calls on to OpenGL, bounding colours and scaling point sizes on the
 * way.
 */
#include "view/GLCanvas.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace quelmar {

float FiniteColour(float component) {
  // NaN is tested first because clamp's comparisons are false for it and would let it through.
  return std::isnan(component) ? 0.0f : std::clamp(component, 0.0f, 1.0f);
}

void GLCanvas::Begin(Batch batch) { glBegin(batch == Batch::Points ? GL_POINTS : GL_QUADS); }

void GLCanvas::End() { glEnd(); }

void GLCanvas::Color(float r, float g, float b) {
  glColor3f(FiniteColour(r), FiniteColour(g), FiniteColour(b));
}

void GLCanvas::Vertex(float x, float y, float z) { glVertex3f(x, y, z); }

// OpenGL rejects this between Begin and End.
void GLCanvas::PointSize(float size) { glPointSize(size * pixelRatio_); }

void GLCanvas::Lighting(bool on) {
  if (on)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
}

}  // namespace quelmar
