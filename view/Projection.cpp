/*
 * Replaces both matrices for a new size, so a camera transform has to be applied again afterwards.
 */
#include "view/Projection.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace quelmar {

// Cast before dividing: 696 by 480 gives 1.45, not 1.
double AspectRatio(int width, int height) { return static_cast<double>(width) / std::max(height, 1); }

void SetProjection(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30, AspectRatio(width, height), 1, 200);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace quelmar
