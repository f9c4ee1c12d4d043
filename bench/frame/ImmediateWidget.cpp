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
  DrawImmediateFrame(simulation_, Potentials);
}

}  // namespace quelmar::bench
