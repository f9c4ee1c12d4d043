#include "ImmediateScene.h"

#include <GL/gl.h>

#include "view/GLCanvas.h"
#include "view/Projection.h"
#include "view/Scene.h"

namespace quelmar::bench {

void SetUpImmediateScene() {
  static const float emission[4] = {0.1f, 0.1f, 0.1f, 0.1f};
  SetFixedState(emission);
}

void ResizeImmediateScene(int width, int height) { SetProjection(width, height); }

void DrawImmediateFrame(ElectronsList& simulation, bool running, bool potentials, double angle) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0, -5, -50);
  glRotatef(static_cast<float>(angle), 0, 1, 0);
  glDisable(GL_LIGHTING);
  DrawPlanes(false, false, true);
  DrawAxes(false, false, false);
  glEnable(GL_LIGHTING);
  DrawApparatus();

  if (!running) return;
  GLCanvas canvas;
  simulation.Spawn();
  simulation.StepAndDraw(canvas);
  if (potentials) simulation.DrawPotentials(canvas);
}

}  // namespace quelmar::bench
