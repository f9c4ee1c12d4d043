#pragma once
// Shared pieces of the window tests: the program's windows on the screen,
// the view controls back at their initial states, the fields and grids the
// panel's handlers work on, pixels found by projecting world points, and a
// watcher that inspects a modal box.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/Application.h"
#include "app/Arrangement.h"
#include "app/HeapReuse.h"
#include "app/Platform.h"
#include "app/ProgramWindows.h"
#include "model/ElectronsListClass.h"
#include "panel/Unit2.h"
#include "panel/Unit3.h"
#include "tests/support/Grids.h"
#include "ui/ErrorBox.h"
#include "view/Camera.h"
#include "view/FrameCapture.h"
#include "view/Unit1.h"

// Qt Test's main, with the program's process settings, its choice of window
// system and its application object (and its error path).
#define QUELMAR_GUI_TEST_MAIN(TestClass)       \
  int main(int argc, char** argv) {            \
    quelmar::KeepFreedHeapForReuse();          \
    if (!quelmar::PreparePlatform()) return 1; \
    quelmar::Application app(argc, argv);      \
    quelmar::PlatformReady();                  \
    TestClass test;                            \
    return QTest::qExec(&test, argc, argv);    \
  }

namespace guitest {

// Creates the windows as the program does and shows the main window, which
// arranges the screen.
inline std::unique_ptr<quelmar::ProgramWindows> StartProgram() {
  auto windows = std::make_unique<quelmar::ProgramWindows>();
  Form1->show();
  if (!QTest::qWaitForWindowExposed(Form1)) qFatal("the main window was never exposed");
  QTest::qWait(50);
  return windows;
}

// The view controls and the camera at their initial states, the simulation
// stopped and empty.
inline void ResetView() {
  for (QCheckBox* box :
       {frmOptions->CheckBox1, frmOptions->CheckBox2, frmOptions->CheckBox4, frmOptions->CheckBox5,
        frmOptions->CheckBox6, frmOptions->CheckBox7, frmOptions->CheckBox8})
    box->setChecked(false);
  frmOptions->CheckBox3->setChecked(true);
  frmOptions->TrackBar1->setValue(50);
  Form1->Angle = quelmar::InitialCamera.Angle;
  Form1->PanX = quelmar::InitialCamera.PanX;
  Form1->PanY = quelmar::InitialCamera.PanY;
  Form1->RotateDrag = Form1->PanDrag = false;
  Form1->Running = false;
  Form1->Simulation->Clear();
}

// The simulation and the voltage fields as the panel's handlers see them.
inline quelmar::ElectronsList& Sim() { return *Form1->Simulation; }
inline QLineEdit& Cathode() { return *frmOptions->LabeledEdit1.Edit; }
inline QLineEdit& Anode() { return *frmOptions->LabeledEdit2.Edit; }

// Grids compared bit for bit, and the grid that a start with these voltages
// must leave.
using quelmar::test::SameGrid;
using quelmar::test::Solved;

// One frame drawn by the tick's handler and read back.
inline const quelmar::FrameCapture& Frame() {
  Form1->CaptureFrames = true;
  Form1->DrawFrame();
  return Form1->LastFrame;
}

struct Rgb {
  int r, g, b;
};

inline Rgb PixelAt(const quelmar::FrameCapture& f, int x, int y) {
  const QColor c = f.Image.pixelColor(x, y);
  return {c.red(), c.green(), c.blue()};
}

inline bool Near(Rgb p, Rgb want, int tolerance) {
  return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
         std::abs(p.b - want.b) <= tolerance;
}

// Whether pred holds for some pixel (any) or for every pixel (!any) within
// radius pixels of where the world point falls.
template <typename Pred>
bool PixelsAround(const quelmar::FrameCapture& f, double x, double y, double z, int radius, bool any,
                  Pred pred) {
  const QPointF p = quelmar::ProjectToImage(f, x, y, z);
  const int cx = static_cast<int>(std::floor(p.x())), cy = static_cast<int>(std::floor(p.y()));
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = cx + dx, py = cy + dy;
      if (px < 0 || py < 0 || px >= f.Image.width() || py >= f.Image.height()) continue;
      if (pred(PixelAt(f, px, py)) == any) return any;
    }
  return !any;
}

// Whether a pixel of about the colour want lies within radius pixels of where
// the world point falls (thin lines land within a pixel or two of it).
inline bool ColourNear(const quelmar::FrameCapture& f, double x, double y, double z, Rgb want, int radius = 2,
                       int tolerance = 6) {
  return PixelsAround(f, x, y, z, radius, true, [&](Rgb p) { return Near(p, want, tolerance); });
}

// Whether every pixel within radius of the world point is black.
inline bool BlackAround(const quelmar::FrameCapture& f, double x, double y, double z, int radius = 2) {
  return PixelsAround(f, x, y, z, radius, false, [](Rgb p) { return Near(p, {0, 0, 0}, 0); });
}

// What a modal message box showed.
struct SeenBox {
  bool Seen = false;
  QString Title, Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons;
  Qt::WindowModality Modality = Qt::NonModal;
  QWindow* TransientParent = nullptr;
  bool StaysOnTop = false;
};

// Arms a watcher for the next modal message box: once it is open, records
// it, runs whileOpen inside its loop, then presses OK.
inline void WatchNextBox(SeenBox& seen, std::function<void()> whileOpen = {}) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, &seen, whileOpen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    seen.Seen = true;
    seen.Title = box->windowTitle();
    seen.Text = box->text();
    seen.Icon = box->icon();
    seen.Buttons = box->standardButtons();
    seen.Modality = box->windowModality();
    seen.TransientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
    seen.StaysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (whileOpen) whileOpen();
    box->button(QMessageBox::Ok)->click();
  });
  poll->start();
}

}  // namespace guitest
