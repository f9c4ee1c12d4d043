#pragma once
// The main window: the OpenGL view of the apparatus, the 50 ms frame and the
// camera input. The window is the GL surface itself and presents its own
// back buffer. The tick steps the simulation and hands its recording to the
// frame (view/Frame.h), drawn as the cache chooses (view/FrameCache.h).
#include <QFont>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <memory>

#include "model/ElectronsListClass.h"
#include "model/RecordingCanvas.h"
#include "ui/ViewControls.h"
#include "view/Camera.h"
#include "view/Frame.h"
#include "view/FrameCapture.h"
#include "view/FrameLayer.h"
#include "view/PotentialMap.h"

class QOpenGLContext;

class TForm1 : public QWindow {
  Q_OBJECT
 public:
  TForm1();            // FormCreate
  ~TForm1() override;  // FormDestroy

  // Timer1's handler: draws one frame and advances the simulation once.
  void DrawFrame();

  // Handlers with the event's data, in client pixels.
  void FormMouseDown(Qt::MouseButton button, int x, int y);
  void FormMouseUp(Qt::MouseButton button);
  void FormMouseMove(int x, int y);
  void FormKeyDown(int key);
  void FormResize();

  bool Running = false;
  // Whether the view's OpenGL context works; without it nothing is drawn.
  bool GLAvailable = false;
  std::unique_ptr<quelmar::ElectronsList> Simulation;

  // Where each frame reads the view controls; app connects it to the panel.
  // Until then every frame sees the controls' initial states.
  std::function<quelmar::ViewControls()> ReadViewControls = [] { return quelmar::ViewControls{}; };

  // Camera state.
  double Angle = quelmar::InitialCamera.Angle, PanX = quelmar::InitialCamera.PanX,
         PanY = quelmar::InitialCamera.PanY;
  bool RotateDrag = false, PanDrag = false;
  int LastX = 0, LastY = 0;

  float Emission[4] = {quelmar::MaterialEmission, quelmar::MaterialEmission, quelmar::MaterialEmission,
                       quelmar::MaterialEmission};
  QTimer Timer1;
  QFont Font;

  // The potential map as the frame draws it, kept between frames.
  quelmar::PotentialMap Map;

  // The tick's step of the simulation as drawn, kept until the next tick.
  quelmar::RecordingCanvas Electrons;
  // What the last frames drew, so that a frame draws only what changed, and
  // the off-screen copy of the still part of the picture.
  quelmar::FrameCache Frames;
  quelmar::FrameLayer Layer;

  // For tests and benchmarks only; the program never reads them.
  std::uint64_t FrameCount = 0;     // frames drawn by Timer1's handler since creation
  bool CaptureFrames = false;       // when set, each presented image is first read back
  quelmar::FrameCapture LastFrame;  // into here
  // The last tick's frame drawn again from scratch into the back buffer and
  // read back, without presenting: what every presented image must equal.
  quelmar::FrameCapture DrawReferenceFrame();

 signals:
  // The window has been shown (again); app arranges the screen.
  void Shown();
  // A frame has been handed to the window system (for benchmarks).
  void Presented();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetupPixelFormat();
  bool MakeCurrent();
  quelmar::FrameInputs CurrentInputs(const quelmar::ViewControls& view) const;
  void Present(const quelmar::FrameInputs& shown);

  std::unique_ptr<QOpenGLContext> Context;
};

// The angle after one frame: 0.3 degree on while rotating; 360 or more
// starts again at 0.
double NextAngle(double angle, bool rotate);

extern TForm1* Form1;
