/*
 * Repaints on a 50 ms timer, with the simulation always running and the camera held at its initial
 * angle.
 */
#include "ImmediateWindow.h"

#include <GL/gl.h>

#include "ImmediateScene.h"
#include "view/Camera.h"

namespace quelmar::bench {

ImmediateWindow::ImmediateWindow(ElectronsList& simulation, UpdateBehavior behavior)
    : QOpenGLWindow(behavior), simulation_(simulation) {
  Timer.setInterval(50);
  connect(&Timer, &QTimer::timeout, this, qOverload<>(&QPaintDeviceWindow::update));
}

void ImmediateWindow::initializeGL() { SetUpImmediateScene(); }

void ImmediateWindow::resizeGL(int width, int height) { ResizeImmediateScene(width, height); }

void ImmediateWindow::paintGL() {
  // A requested format is only a wish, so the first paint, with the context current, asks GL what
  // it got. The post-increment also counts this frame.
  if (FrameCount++ == 0) {
    glGetIntegerv(GL_DEPTH_BITS, &DepthBits);
    glGetIntegerv(GL_STENCIL_BITS, &StencilBits);
    glGetIntegerv(GL_SAMPLES, &Samples);
    glGetIntegerv(GL_ALPHA_BITS, &AlphaBits);
  }
  DrawImmediateFrame(simulation_, true, Potentials, InitialCamera.Angle);
}

}  // namespace quelmar::bench
