// The potential map drawn from its arrays gives exactly the pixels of the
// model's own immediate-mode drawing over the whole scene, from every camera
// that has the whole map in view; from cameras that cut it, the same pixels
// every time; the arrays follow every change of the grid and the scale.
#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <limits>

#include "model/RecordingCanvas.h"
#include "tests/support/GuiTest.h"
#include "view/GLCanvas.h"
#include "view/PotentialMap.h"
#include "view/Scene.h"

using quelmar::ElectronsList;
using quelmar::PotentialMap;
using quelmar::RecordingCanvas;

namespace {

struct Camera {
  float angle, panX, panY, distance;
};

QString Describe(const Camera& c) {
  return QStringLiteral("angle %1, pan %2, %3, distance %4")
      .arg(c.angle)
      .arg(c.panX)
      .arg(c.panY)
      .arg(c.distance);
}

// Cameras with the whole map in view: the initial one, straight on, edge on,
// from behind, turned and panned.
constexpr Camera InView[] = {
    {-30, 0, -5, 50}, {0, 0, -5, 50}, {90, 0, -5, 40}, {200, 0, -5, 60}, {135, 3, -2, 70}, {-60, -2, -8, 45},
};
// Cameras that cut the map: close up, inside the box, panned half off the
// screen.
constexpr Camera Cutting[] = {{-30, 0, -5, 12}, {-30, 0, -5, 0}, {-30, 14, -5, 50}};

// A frame's drawing as the frame does it, with every grid and axis: the
// scene, the electrons, then the map as drawMap draws it; read back before
// any swap.
QImage DrawFrame(const Camera& camera, const RecordingCanvas& electrons,
                 const std::function<void()>& drawMap) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(camera.panX, camera.panY, -camera.distance);
  glRotatef(camera.angle, 0, 1, 0);
  glDisable(GL_LIGHTING);
  quelmar::DrawPlanes(true, true, true);
  quelmar::DrawAxes(true, true, true);
  glEnable(GL_LIGHTING);
  quelmar::DrawApparatus();
  quelmar::GLCanvas canvas;
  electrons.ReplayOnto(canvas);
  drawMap();
  return quelmar::ReadBackFrame().Image;
}

QImage Immediate(const Camera& camera, const RecordingCanvas& electrons, const ElectronsList& list) {
  return DrawFrame(camera, electrons, [&] {
    quelmar::GLCanvas canvas;
    list.DrawPotentials(canvas);
  });
}

QImage FromMap(const Camera& camera, const RecordingCanvas& electrons, PotentialMap& map,
               const ElectronsList& list) {
  return DrawFrame(camera, electrons, [&] { map.Draw(list); });
}

// A solved field with a swarm spread through the box, and one frame of its
// electrons recorded.
RecordingCanvas SolveAndSpread(ElectronsList& list, double cathode, double anode) {
  list.SolveField(cathode, anode);
  quelmar::NullCanvas nowhere;
  for (int frame = 0; frame < 400; ++frame) {
    list.Spawn();
    list.StepAndDraw(nowhere);
  }
  RecordingCanvas electrons;
  list.Spawn();
  list.StepAndDraw(electrons);
  return electrons;
}

}  // namespace

class PotentialMapTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;

 private slots:
  void initTestCase() {
    windows = guitest::StartProgram();
    Form1->Timer1.stop();
    guitest::Frame();  // the view's context is current from here on
  }
  void init() { guitest::ResetView(); }
  void cleanupTestCase() { windows.reset(); }

  void sameFramesAsImmediateMode_data() {
    QTest::addColumn<double>("cathode");
    QTest::addColumn<double>("anode");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("defaults") << -1.0 << 20.0;
    QTest::newRow("-30, 20") << -30.0 << 20.0;
    QTest::newRow("20, -20") << 20.0 << -20.0;
    QTest::newRow("0, 0: infinite scale, NaN colours") << 0.0 << 0.0;
    QTest::newRow("5, 100") << 5.0 << 100.0;
    QTest::newRow("infinite cathode") << inf << 20.0;
  }
  void sameFramesAsImmediateMode() {
    QFETCH(double, cathode);
    QFETCH(double, anode);
    ElectronsList list;
    PotentialMap map;
    const RecordingCanvas electrons = SolveAndSpread(list, cathode, anode);
    for (const Camera& camera : InView) {
      const QImage got = FromMap(camera, electrons, map, list);
      QVERIFY2(map.DrewFromArrays() && map.WholeMapInView(), qPrintable(Describe(camera)));
      QVERIFY2(got == Immediate(camera, electrons, list), qPrintable(Describe(camera)));
    }
  }

  void sameFramesFromAnyCameraThatSeesTheWholeMap() {
    // Turned, panned and moved at random; those that cut the map are
    // skipped, enough are left.
    ElectronsList list;
    PotentialMap map;
    const RecordingCanvas electrons = SolveAndSpread(list, -1, 20);
    std::uint32_t seed = 1;
    const auto uniform = [&seed](float low, float high) {
      seed = seed * 1664525u + 1013904223u;
      return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    int compared = 0;
    for (int k = 0; k < 80; ++k) {
      const Camera camera{uniform(-360, 360), uniform(-6, 6), uniform(-9, -1), uniform(35, 90)};
      const QImage got = FromMap(camera, electrons, map, list);
      if (!map.WholeMapInView()) continue;
      ++compared;
      QVERIFY2(got == Immediate(camera, electrons, list), qPrintable(Describe(camera)));
    }
    QVERIFY2(compared >= 40, qPrintable(QString::number(compared)));
  }

  void camerasThatCutTheMapGetTheSamePixelsEveryTime() {
    // Whatever was drawn in immediate mode before (here: swarms of different
    // sizes), the map's pixels stay the same.
    ElectronsList list;
    PotentialMap map;
    const RecordingCanvas electrons = SolveAndSpread(list, -1, 20);
    RecordingCanvas fewer;
    fewer.Calls.assign(electrons.Calls.begin(), electrons.Calls.begin() + 40);
    fewer.Calls.insert(fewer.Calls.end(), electrons.Calls.end() - 2, electrons.Calls.end());
    for (const Camera& camera : Cutting) {
      const QImage first = FromMap(camera, electrons, map, list);
      QVERIFY2(map.DrewFromArrays() && !map.WholeMapInView(), qPrintable(Describe(camera)));
      FromMap(camera, fewer, map, list);
      for (int k = 0; k < 3; ++k)
        QVERIFY2(FromMap(camera, electrons, map, list) == first, qPrintable(Describe(camera)));
    }
  }

  void followsEveryChangeOfGridAndScale() {
    ElectronsList list;
    PotentialMap map;
    const RecordingCanvas none;
    const Camera& camera = InView[1];
    list.SolveField(-1, 20);
    QImage before = FromMap(camera, none, map, list);
    QCOMPARE(before, Immediate(camera, none, list));

    const std::function<void()> changes[] = {
        [&] { list.SolveField(-30, 20); },     // solved again
        [&] { list.Potential(0, 50) = 30; },   // one cell written directly
        [&] { list.Scale = list.Scale / 2; },  // the scale alone
    };
    for (const auto& change : changes) {
      change();
      const QImage after = FromMap(camera, none, map, list);
      QVERIFY(map.DrewFromArrays());
      QVERIFY(after != before);
      QCOMPARE(after, Immediate(camera, none, list));
      before = after;
    }
  }

  void theFrameDrawsTheMapFromItsArrays() {
    Form1->Simulation->SolveField(-1, 20);
    Form1->Running = true;
    frmOptions->CheckBox8->setChecked(true);
    guitest::Frame();
    QVERIFY(Form1->Map.DrewFromArrays());
    frmOptions->TrackBar1->setValue(5);  // the map cut by the view
    guitest::Frame();
    QVERIFY(Form1->Map.DrewFromArrays());
  }
};

QUELMAR_GUI_TEST_MAIN(PotentialMapTest)
#include "PotentialMapTest.moc"
