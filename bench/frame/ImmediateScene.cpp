/*
 * Draws a whole frame into the current GL context on each call, relying on the state and
 * projection that the set-up and resize functions left there, so both must run first.
 */
#include "ImmediateScene.h"

#include <GL/gl.h>

#include "ui/ViewControls.h"
#include "view/Camera.h"
#include "view/GLCanvas.h"
#include "view/Projection.h"
#include "view/Scene.h"

namespace quelmar::bench {

void SetUpImmediateScene() {
  static const float emission[4] = {MaterialEmission, MaterialEmission, MaterialEmission, MaterialEmission};
  SetFixedState(emission);
}

void ResizeImmediateScene(int width, int height) { SetProjection(width, height); }

void DrawImmediateFrame(ElectronsList& simulation, bool running, bool potentials, double angle) {
  const ViewControls view;  // every control at its initial state
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(static_cast<float>(InitialCamera.PanX), static_cast<float>(InitialCamera.PanY),
               static_cast<float>(-view.Distance));
  glRotatef(static_cast<float>(angle), 0, 1, 0);
  glDisable(GL_LIGHTING);
  DrawPlanes(view.PlaneXY, view.PlaneYZ, view.PlaneXZ);
  DrawAxes(view.AxisX, view.AxisY, view.AxisZ);
  glEnable(GL_LIGHTING);
  DrawApparatus();

  // An idle frame ends here, so the simulation advances only in running frames, by one Spawn and
  // one step each: its pace is the frame rate.
  if (!running) return;
  GLCanvas canvas;
  simulation.Spawn();
  simulation.StepAndDraw(canvas);
  if (potentials) simulation.DrawPotentials(canvas);
}

}  // namespace quelmar::bench
