// Frames drawn from the off-screen layer, or not drawn at all, show exactly
// the image of the frame drawn from scratch: for every camera and control
// state, around the potential map, and on the very next frame after any
// change.
#include <GL/gl.h>

#include <QSignalSpy>
#include <functional>

#include "tests/support/GuiTest.h"
#include "view/GLCanvas.h"

using Kind = quelmar::FrameCache::Kind;

namespace {

// Resizes the view and waits until its resize handler has set the viewport
// (the window reports the new size before that).
bool ResizeView(QSize size) {
  Form1->resize(size);
  const QSize pixels = size * Form1->devicePixelRatio();
  return QTest::qWaitFor([&] {
    int viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return viewport[2] == pixels.width() && viewport[3] == pixels.height();
  });
}

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB888); }

const char* Name(Kind k) {
  switch (k) {
    case Kind::Unchanged: return "unchanged";
    case Kind::FromScratch: return "from scratch";
    case Kind::LayerBuilt: return "layer built";
    case Kind::FromLayer: return "from layer";
  }
  return "?";
}

// Runs the simulation without drawing until the box is full, then puts a few
// electrons at rest in front of the map (z = -2.1), behind it and exactly in
// its plane, spread over the map's width.
void FillBox(quelmar::ElectronsList& list) {
  quelmar::NullCanvas nowhere;
  for (int k = 0; k < 300; ++k) {
    list.Spawn();
    list.StepAndDraw(nowhere);
  }
  int placed = 0;
  for (auto& slot : list.Items) {
    if (!slot || placed >= 60) continue;
    const double z[] = {-2.05, -2.1, -2.2};
    slot->X = -9 + 0.29 * placed;
    slot->Y = 1 + 0.13 * placed;
    slot->Z = z[placed % 3];
    slot->VX = slot->VY = slot->VZ = 0;
    ++placed;
  }
}

}  // namespace

class FrameCacheTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;

  // Draws frames by the tick's handler and compares the image each leaves
  // on the screen (for an unchanged tick, the last one presented) with the
  // tick's frame drawn from scratch; the kinds of frame made, in order.
  QList<Kind> CompareFrames(int frames, const QString& what) {
    QList<Kind> kinds;
    for (int k = 0; k < frames; ++k) {
      Form1->DrawFrame();
      const Kind kind = Form1->Frames.LastKind();
      kinds << kind;
      const QImage shown = Rgb(Form1->LastFrame.Image);
      const QImage reference = Rgb(Form1->DrawReferenceFrame().Image);
      if (shown != reference) {
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
          for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != reference.pixel(x, y);
        QTest::qFail(qPrintable(QStringLiteral("%1, frame %2 (%3): %4 pixels differ")
                                    .arg(what)
                                    .arg(k)
                                    .arg(Name(kind))
                                    .arg(differing)),
                     __FILE__, __LINE__);
        return kinds;
      }
    }
    return kinds;
  }

  // The simulation running with a full box and the map, the camera still and
  // the layer in use.
  void RunStill(bool map = true) {
    Form1->Simulation->SolveField(-1, 20);
    FillBox(*Form1->Simulation);
    Form1->Running = true;
    frmOptions->CheckBox8->setChecked(map);
    CompareFrames(3, "settling");
  }

 private slots:
  void initTestCase() {
    windows = guitest::StartProgram();
    Form1->Timer1.stop();  // frames are drawn by hand here
  }
  void init() {
    guitest::ResetView();
    Form1->CaptureFrames = true;
  }
  void cleanupTestCase() { windows.reset(); }

  void stillCameraFramesMatchTheFrameFromScratch_data() {
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("panX");
    QTest::addColumn<double>("panY");
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("everyControl");
    QTest::addColumn<bool>("map");
    QTest::newRow("default camera, map") << -30.0 << 0.0 << -5.0 << 50 << false << true;
    QTest::newRow("default camera, no map") << -30.0 << 0.0 << -5.0 << 50 << false << false;
    QTest::newRow("angle 0, map face on") << 0.0 << 0.0 << -5.0 << 50 << false << true;
    QTest::newRow("angle 90, map edge on") << 90.0 << 0.0 << -5.0 << 50 << false << true;
    QTest::newRow("angle 180, electrons behind the map") << 180.0 << 0.0 << -5.0 << 50 << false << true;
    QTest::newRow("angle 270") << 270.0 << 0.0 << -5.0 << 50 << false << true;
    QTest::newRow("eye inside the box, map") << -30.0 << 0.0 << -5.0 << 0 << false << true;
    QTest::newRow("eye inside the box, no map") << -30.0 << 0.0 << -5.0 << 0 << false << false;
    QTest::newRow("distance 100") << -30.0 << 0.0 << -5.0 << 100 << false << true;
    QTest::newRow("panned") << -30.0 << 3.25 << -1.5 << 50 << false << true;
    QTest::newRow("panned half off the screen, map cut") << -30.0 << 14.0 << -5.0 << 50 << false << true;
    QTest::newRow("close up, map cut") << -30.0 << 0.0 << -5.0 << 12 << false << true;
    QTest::newRow("every grid and axis, map") << -30.0 << 0.0 << -5.0 << 50 << true << true;
    QTest::newRow("every grid and axis, no map") << 45.0 << 0.0 << -5.0 << 50 << true << false;
  }
  void stillCameraFramesMatchTheFrameFromScratch() {
    QFETCH(double, angle);
    QFETCH(double, panX);
    QFETCH(double, panY);
    QFETCH(int, distance);
    QFETCH(bool, everyControl);
    QFETCH(bool, map);
    Form1->Angle = angle;
    Form1->PanX = panX;
    Form1->PanY = panY;
    frmOptions->TrackBar1->setValue(distance);
    for (QCheckBox* box : {frmOptions->CheckBox1, frmOptions->CheckBox2, frmOptions->CheckBox4,
                           frmOptions->CheckBox5, frmOptions->CheckBox6})
      box->setChecked(everyControl);
    RunStill(map);
    const QList<Kind> kinds = CompareFrames(4, QTest::currentDataTag());
    QCOMPARE(kinds, QList<Kind>(4, Kind::FromLayer));
  }

  void nextFrameAfterAnyChangeMatches_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<std::function<void()>>("change");
    QTest::addColumn<bool>("rebuilds");  // whether a running still frame must leave the layer
    using F = std::function<void()>;
    for (const bool running : {true, false}) {
      const auto row = [running](const char* name) -> QTestData& {
        const QString tag = QStringLiteral("%1, %2").arg(running ? "running" : "stopped", name);
        return QTest::newRow(qPrintable(tag)) << running;
      };
      row("angle") << F([] { Form1->Angle = 10; }) << true;
      row("drag") << F([] {
        Form1->FormMouseDown(Qt::LeftButton, 100, 100);
        Form1->FormMouseMove(140, 100);
        Form1->FormMouseUp(Qt::LeftButton);
      }) << true;
      row("pan x") << F([] { Form1->PanX = 1; }) << true;
      row("pan y") << F([] { Form1->PanY = -4; }) << true;
      row("distance") << F([] { frmOptions->TrackBar1->setValue(49); }) << true;
      for (const auto& [name, box] : {std::pair{"plane xy", &TfrmOptions::CheckBox1},
                                      {"plane yz", &TfrmOptions::CheckBox2},
                                      {"plane xz off", &TfrmOptions::CheckBox3},
                                      {"axis x", &TfrmOptions::CheckBox4},
                                      {"axis y", &TfrmOptions::CheckBox5},
                                      {"axis z", &TfrmOptions::CheckBox6},
                                      {"map off", &TfrmOptions::CheckBox8}}) {
        QCheckBox* TfrmOptions::*member = box;
        row(name) << F([member] {
          QCheckBox* b = frmOptions->*member;
          b->setChecked(!b->isChecked());
        }) << true;
      }
      row("rotation on") << F([] { frmOptions->CheckBox7->setChecked(true); }) << true;
      row("new solve, other voltages") << F([] { Form1->Simulation->SolveField(-30, 20); }) << true;
      row("one cell written") << F([] { Form1->Simulation->Potential(0, 50) = 30; }) << true;
      row("scale alone") << F([] { Form1->Simulation->Scale /= 2; }) << true;
      row("resize") << F([] { QVERIFY(ResizeView({300, 200})); }) << true;
      row("pause") << F([] { Form1->Running = false; }) << true;
      row("stop") << F([] {
        Form1->Running = false;
        Form1->Simulation->Clear();
      }) << true;
      row("nothing") << F([] {}) << false;
    }
  }
  void nextFrameAfterAnyChangeMatches() {
    QFETCH(bool, running);
    QFETCH(std::function<void()>, change);
    QFETCH(bool, rebuilds);
    const QSize size = Form1->size();
    RunStill();
    if (!running) {
      Form1->Running = false;
      CompareFrames(2, "settling, stopped");
    }
    change();
    const QList<Kind> kinds = CompareFrames(3, QTest::currentDataTag());
    QVERIFY2(!running || !rebuilds || kinds.first() != Kind::FromLayer, Name(kinds.first()));
    if (!running) {
      // Nothing to draw once the picture shows the new state.
      if (!frmOptions->CheckBox7->isChecked()) QCOMPARE(kinds.last(), Kind::Unchanged);
    } else if (!Form1->Running) {
      // Stopped: one image of the new state, then nothing more to draw.
      QCOMPARE(kinds.first(), Kind::FromScratch);
      QCOMPARE(kinds.mid(1), QList<Kind>(2, Kind::Unchanged));
    } else if (frmOptions->CheckBox7->isChecked()) {
      QCOMPARE(kinds, QList<Kind>(3, Kind::FromScratch));  // the camera moves every frame
    } else if (rebuilds) {
      QCOMPARE(kinds, (QList<Kind>{Kind::FromScratch, Kind::LayerBuilt, Kind::FromLayer}));
    }
    QVERIFY(ResizeView(size));
  }

  void unchangedTickPresentsNothing() {
    QSignalSpy presented(Form1, &TForm1::Presented);
    Form1->Angle = 365;  // wraps to 0 on the next tick, which then shows
    Form1->DrawFrame();
    QCOMPARE(Form1->Angle, 0.0);
    QCOMPARE(presented.count(), 1);
    const std::uint64_t ticks = Form1->FrameCount;
    for (int k = 0; k < 5; ++k) Form1->DrawFrame();
    QCOMPARE(Form1->FrameCount, ticks + 5);
    QCOMPARE(presented.count(), 1);
    QCOMPARE(Form1->Frames.LastKind(), Kind::Unchanged);

    // A repaint the window system asks for still draws, the same image.
    Form1->hide();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_VERIFY(presented.count() > 1);
    QCOMPARE(Rgb(Form1->LastFrame.Image), Rgb(Form1->DrawReferenceFrame().Image));
    QCOMPARE(CompareFrames(2, "after the repaint"), (QList<Kind>{Kind::FromScratch, Kind::Unchanged}));

    // The grids take the line width the frame begins with (the very first
    // frame's is OpenGL's 1, later ones begin with the width the posts
    // leave): a frame that begins with another width is another image, and
    // so is the one after it.
    glLineWidth(2);
    QCOMPARE(CompareFrames(3, "line width"),
             (QList<Kind>{Kind::FromScratch, Kind::FromScratch, Kind::Unchanged}));
  }

  void repaintWhileRunningShowsTheLastTicksElectrons() {
    // The repaint draws the last tick's recorded step over the scene and the
    // map, without stepping again; the next tick draws its own image.
    RunStill();
    const quelmar::TElectron first = *Form1->Simulation->Items[0];
    QSignalSpy presented(Form1, &TForm1::Presented);
    Form1->hide();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_VERIFY(presented.count() > 0);
    QCOMPARE(Form1->Simulation->Items[0]->X, first.X);
    QVERIFY(!Form1->Electrons.Calls.empty());
    QCOMPARE(Rgb(Form1->LastFrame.Image), Rgb(Form1->DrawReferenceFrame().Image));
    QCOMPARE(CompareFrames(3, "after the repaint"),
             (QList<Kind>{Kind::LayerBuilt, Kind::FromLayer, Kind::FromLayer}));
  }

  void pausedSimulationDrawsOnceThenRests() {
    RunStill();
    Form1->Running = false;
    QSignalSpy presented(Form1, &TForm1::Presented);
    QCOMPARE(CompareFrames(4, "paused"),
             (QList<Kind>{Kind::FromScratch, Kind::Unchanged, Kind::Unchanged, Kind::Unchanged}));
    QCOMPARE(presented.count(), 1);
    Form1->Running = true;
    QCOMPARE(CompareFrames(3, "going on"),
             (QList<Kind>{Kind::FromScratch, Kind::LayerBuilt, Kind::FromLayer}));
  }
};

QUELMAR_GUI_TEST_MAIN(FrameCacheTest)
#include "FrameCacheTest.moc"
