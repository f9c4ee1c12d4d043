#include "view/Unit1.h"

#include <GL/gl.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "model/Extended.h"
#include "ui/DesignScale.h"
#include "ui/ErrorBox.h"
#include "ui/OwnedBox.h"
#include "view/Frame.h"
#include "view/OpenGLCheck.h"
#include "view/Projection.h"
#include "view/Scene.h"

TForm1* Form1 = nullptr;

double NextAngle(double angle, bool rotate) {
  constexpr quelmar::Ext turn = quelmar::X87Constant(0x3ffd, 0x999999999999999a);  // 0.3 degree a tick
  // Like the simulation, camera sums are evaluated in Ext and stored as double.
  if (rotate) angle = static_cast<double>(angle + turn);
  return angle >= 360 ? 0 : angle;
}

TForm1::TForm1() {
  // The container first; the camera and the drags start as the members say.
  Simulation = std::make_unique<quelmar::ElectronsList>();

  //: Title of the main window, the 3-D view. "Designed by Dorvaine" is
  //: English in the Russian text as well.
  setTitle(tr("Моделирование движения Quelmar - Designed by Dorvaine"));
  setFlag(Qt::WindowStaysOnTopHint);
  setCursor(Qt::SizeAllCursor);
  // The designed bounds, frame included; the window has no frame until it
  // is shown, and then app arranges the screen.
  setFramePosition(QPoint(221, 135));
  resize(696, 480);
  Font = QFont(QStringLiteral("MS Sans Serif"));
  Font.setPixelSize(quelmar::MulDiv(11, quelmar::ScreenPixelsPerInch(), 96));

  SetupPixelFormat();
  create();
  Context = std::make_unique<QOpenGLContext>();
  Context->setFormat(requestedFormat());
  GLAvailable = quelmar::CreateUsableContext(*Context, *this);
  if (!GLAvailable) {
    // Told once the loop runs, over the arranged windows; the panel and the
    // simulation go on without a picture.
    QTimer::singleShot(0, this, [this] { quelmar::ShowErrorBox(tr(quelmar::NoOpenGLMessage), this); });
  }

  if (GLAvailable) quelmar::SetFixedState(Emission);

  Timer1.setInterval(50);
  connect(&Timer1, &QTimer::timeout, this, &TForm1::DrawFrame);
  Timer1.start();
}

TForm1::~TForm1() {
  Timer1.stop();
  Simulation.reset();
  if (MakeCurrent()) Layer.Release();
  Context.reset();
  destroy();
}

void TForm1::SetupPixelFormat() {
  // Single-sampled and double-buffered with a depth buffer: the frame is
  // drawn straight into the back buffer that the swap presents.
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);  // the frame layer marks the potential map's pixels
  format.setSamples(0);
  setSurfaceType(QSurface::OpenGLSurface);
  setFormat(format);
}

bool TForm1::MakeCurrent() { return GLAvailable && handle() && Context && Context->makeCurrent(this); }

void TForm1::FormResize() {
  if (!MakeCurrent()) return;
  const QSize pixels = size() * devicePixelRatio();
  quelmar::SetProjection(pixels.width(), pixels.height());
}

void TForm1::DrawFrame() {
  ++FrameCount;
  const quelmar::ViewControls view = ReadViewControls();
  Angle = NextAngle(Angle, view.Rotate);

  // The simulation's one step of the tick, recorded: the frame draws it, or
  // nothing does while the view cannot be shown.
  Electrons.Calls.clear();
  if (Running) {
    Simulation->Spawn();
    Simulation->StepAndDraw(Electrons);
  }
  if (!isExposed() || !MakeCurrent()) {
    Frames.Forget();
    return;
  }
  const quelmar::FrameInputs in = CurrentInputs(view);
  const auto kind =
      quelmar::DrawTickFrame(Frames, Layer, Map, *Context, {in, Electrons, *Simulation}, CaptureFrames);
  if (kind != quelmar::FrameCache::Kind::Unchanged) Present(in);
}

quelmar::FrameInputs TForm1::CurrentInputs(const quelmar::ViewControls& view) const {
  quelmar::FrameInputs in;
  in.Angle = Angle;
  in.PanX = PanX;
  in.PanY = PanY;
  in.View = view;
  int viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  in.Width = viewport[2];
  in.Height = viewport[3];
  const QSize pixels = size() * devicePixelRatio();
  in.WindowWidth = pixels.width();
  in.WindowHeight = pixels.height();
  in.PixelRatio = devicePixelRatio();
  glGetFloatv(GL_LINE_WIDTH, &in.LineWidth);
  in.Running = Running;
  return in;
}

quelmar::FrameCapture TForm1::DrawReferenceFrame() {
  if (!MakeCurrent()) return {};
  quelmar::DrawFromScratch({Frames.LastInputs(), Electrons, *Simulation}, Map);
  return quelmar::ReadBackFrame();
}

void TForm1::Present(const quelmar::FrameInputs& shown) {
  if (CaptureFrames) LastFrame = quelmar::ReadBackFrame();
  Context->swapBuffers(this);
  Frames.Presented(shown, CaptureFrames);
  emit Presented();
}

void TForm1::showEvent(QShowEvent* event) {
  QWindow::showEvent(event);
  emit Shown();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWindow::resizeEvent(event);
  FormResize();
}

void TForm1::exposeEvent(QExposeEvent*) {
  // The window system wants the view back: the last tick's electrons are
  // drawn again over the scene, and the map; the simulation does not move.
  if (!isExposed() || !MakeCurrent()) return;
  const quelmar::FrameInputs in = CurrentInputs(ReadViewControls());
  if (in.Running && in.View.Potentials) Map.Update(*Simulation);
  quelmar::DrawFromScratch({in, Electrons, *Simulation}, Map);
  Present(in);
  // Drawn as the window system resizes the buffers, this image can differ
  // in the rounding of a few pixels from the same frame drawn a moment
  // later: the next tick draws its own.
  Frames.Forget();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program, panel or not; the windows are
  // destroyed after the loop, in their fixed order.
  event->ignore();
  QCoreApplication::exit(0);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  FormMouseDown(event->button(), p.x(), p.y());
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the window that took the press, wherever the
  // pointer is by then, so a drag always ends with its button.
  FormMouseUp(event->button());
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  FormMouseMove(p.x(), p.y());
}

void TForm1::keyPressEvent(QKeyEvent* event) { FormKeyDown(event->key()); }

void TForm1::FormMouseDown(Qt::MouseButton button, int x, int y) {
  if (button == Qt::LeftButton) {
    PanDrag = false;
    RotateDrag = true;
  } else if (button == Qt::RightButton) {
    RotateDrag = false;
    PanDrag = true;
  }
  LastX = x;
  LastY = y;
}

void TForm1::FormMouseUp(Qt::MouseButton button) {
  if (button == Qt::LeftButton)
    RotateDrag = false;
  else if (button == Qt::RightButton)
    PanDrag = false;
}

void TForm1::FormMouseMove(int x, int y) {
  if (RotateDrag) Angle += x - LastX;
  if (PanDrag) {
    PanX = static_cast<double>(PanX + (LastX - x) / quelmar::Ext{8});
    PanY = static_cast<double>(PanY + (y - LastY) / quelmar::Ext{8});
  }
  LastX = x;
  LastY = y;
}

void TForm1::FormKeyDown(int key) {
  if (key != Qt::Key_F1) return;
  //: Caption of the box that F1 shows.
  const QString caption = tr("О программе");
  //: The box that F1 shows: who wrote the program and when, on two lines.
  const QString text = tr("Разработчик: Dorvaine\nДата создания: Сентябрь 2004");
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
  box.setWindowModality(Qt::WindowModal);
  quelmar::ExecOwnedBox(box, this);
}
