#pragma once
// The main window: the OpenGL view of the apparatus, the 50 ms frame and the
// camera input. The window is the GL surface itself and presents its own
// back buffer: no off-screen copy of the frame.
#include <QFont>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <memory>

#include "ElectronsListClass.h"
#include "view/FrameCapture.h"
#include "view/PotentialMap.h"

class QOpenGLContext;

namespace quelmar {
class Canvas;
struct ViewControls;
}  // namespace quelmar

class TForm1 : public QWindow {
  Q_OBJECT
 public:
  TForm1();            // FormCreate
  ~TForm1() override;  // FormDestroy

  // Timer1's handler: draws one frame and advances the simulation once.
  void DrawFrame();

  // Runs each time the window is shown: the panel as a strip on the left of
  // the screen, the view on the rest, the about window hidden.
  void ArrangeWindows();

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

  // Camera state.
  double Angle = -30, PanX = 0, PanY = -5;
  bool RotateDrag = false, PanDrag = false;
  int LastX = 0, LastY = 0;

  float Emission[4] = {0.1f, 0.1f, 0.1f, 0.1f};
  QTimer Timer1;
  QFont Font;

  // Frames drawn by Timer1's handler since creation.
  std::uint64_t FrameCount = 0;

  // When set, each presented image is first read back into LastFrame.
  bool CaptureFrames = false;
  quelmar::FrameCapture LastFrame;

  // The potential map as the frame draws it, kept between frames.
  quelmar::PotentialMap Map;

 signals:
  // A frame has been handed to the window system.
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
  void DrawScene(const quelmar::ViewControls& view);
  void Present();

  std::unique_ptr<QOpenGLContext> Context;
};

// The angle after one frame: 0.3 degree on while rotating; 360 or more
// starts again at 0.
double NextAngle(double angle, bool rotate);

extern TForm1* Form1;
