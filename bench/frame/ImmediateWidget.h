#pragma once
// The baseline of the frame benchmark: the program's scene drawn the
// straightforward way, in immediate mode into a QOpenGLWidget, which draws
// into an off-screen buffer that Qt then copies onto the window. Its own
// 50 ms timer drives it, and it steps a simulation of its own.
#include <QOpenGLWidget>
#include <QTimer>
#include <cstdint>

#include "model/ElectronsListClass.h"
#include "view/Camera.h"

namespace quelmar::bench {

class ImmediateWidget : public QOpenGLWidget {
  Q_OBJECT
 public:
  explicit ImmediateWidget(ElectronsList& simulation);

  bool Running = true;  // whether the simulation is stepped and drawn
  bool Potentials = false;
  bool Rotate = false;  // the camera turns 0.3 degree a frame
  double Angle = InitialCamera.Angle;
  std::uint64_t FrameCount = 0;  // frames painted
  QTimer Timer;

 protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;

 private:
  ElectronsList& simulation_;
};

}  // namespace quelmar::bench
