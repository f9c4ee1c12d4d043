/*
 * A timeout only requests a repaint; the frame count, the camera's turn and the simulation step
 * all happen in paintGL, once per paint.
 */
#include "ImmediateWidget.h"

#include "ImmediateScene.h"

namespace quelmar::bench {

ImmediateWidget::ImmediateWidget(ElectronsList& simulation) : simulation_(simulation) {
  setWindowTitle(QStringLiteral("QOpenGLWidget baseline"));
  Timer.setInterval(50);
  connect(&Timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void ImmediateWidget::initializeGL() { SetUpImmediateScene(); }

void ImmediateWidget::resizeGL(int width, int height) { ResizeImmediateScene(width, height); }

void ImmediateWidget::paintGL() {
  ++FrameCount;
  // Wraps to exactly 0, dropping the remainder: 359.8 would reach 360.1, so it becomes 0.
  if (Rotate) Angle = Angle + 0.3 >= 360 ? 0 : Angle + 0.3;
  DrawImmediateFrame(simulation_, Running, Potentials, Angle);
}

}  // namespace quelmar::bench
