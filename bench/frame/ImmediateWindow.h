#pragma once
// The program's scene in immediate mode in a QOpenGLWindow of a chosen
// surface format: how the surface's format (depth buffer, samples, an
// off-screen buffer blitted onto the window) changes the frame's cost.
#include <QOpenGLWindow>
#include <QTimer>
#include <cstdint>

#include "model/ElectronsListClass.h"

namespace quelmar::bench {

class ImmediateWindow : public QOpenGLWindow {
  Q_OBJECT
 public:
  ImmediateWindow(ElectronsList& simulation, UpdateBehavior behavior);

  bool Potentials = false;
  std::uint64_t FrameCount = 0;
  QTimer Timer;
  // What the surface that paintGL draws into turned out to have.
  int DepthBits = -1, StencilBits = -1, Samples = -1, AlphaBits = -1;

 protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;

 private:
  ElectronsList& simulation_;
};

}  // namespace quelmar::bench
