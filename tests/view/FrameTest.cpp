// The frame: what the first frame shows, how it follows the view controls,
// the rotation rule, and that only the tick advances the simulation.
#include <QElapsedTimer>
#include <cmath>
#include <limits>
#include <utility>

#include "tests/support/GuiTest.h"
#include "view/GLCanvas.h"

using guitest::BlackAround;
using guitest::ColourNear;
using guitest::Frame;
using guitest::Rgb;

namespace {
constexpr Rgb Black{0, 0, 0}, Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, Grey{179, 179, 179};
// Lit faces: emission 0.1, global ambient 0.2 times the colour, and the
// light along the eye's z axis times the colour and the facing.
constexpr Rgb FrontAnode{255, 26, 26}, FrontCathode{26, 26, 255};
// A front face at -30 degrees faces the light by cos 30.
const int FrontGrey = static_cast<int>(std::lround(255 * (0.1 + 0.5 * 0.2 + 0.5 * std::cos(M_PI / 6))));
// The posts' normal (0, 1, 0) is perpendicular to the light: 0.1 + 0.2 * 0.7.
constexpr Rgb Post{61, 61, 61};
}  // namespace

class FrameTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;

 private slots:
  void initTestCase() {
    windows = guitest::StartProgram();
    Form1->Timer1.stop();  // frames are drawn by hand here
  }
  void init() { guitest::ResetView(); }
  void cleanupTestCase() { windows.reset(); }

  void firstFrameShowsTheApparatusAndTheXZGrid() {
    const auto& f = Frame();
    QCOMPARE(f.Image.size(), QSize(824, 768));
    // Black background, above the apparatus and inside the box.
    QCOMPARE(f.Image.pixelColor(2, 2), QColor(Qt::black));
    QVERIFY(BlackAround(f, 0, 5, 0));
    // The grid's line through the origin along x shows between the cathode
    // and the anode, the one along z in front of and behind them; the
    // others are grey.
    QVERIFY(ColourNear(f, 1.5, 0, 0, Red));
    QVERIFY(ColourNear(f, 0, 0, 5.5, Blue));
    QVERIFY(ColourNear(f, 0, 0, -6.5, Blue));
    QVERIFY(ColourNear(f, 5.5, 0, 6, Grey));
    QVERIFY(ColourNear(f, -6, 0, 7.5, Grey));
    // The boxes' front faces, lit.
    QVERIFY(ColourNear(f, 6.5, 0.25, 2, FrontAnode, 0));
    QVERIFY(ColourNear(f, 0, 0.25, 2, FrontCathode, 0));
    QVERIFY(ColourNear(f, -6.5, 0.25, 2, {FrontGrey, FrontGrey, FrontGrey}, 0));
    QVERIFY(ColourNear(f, 0, 9.75, 2, {FrontGrey, FrontGrey, FrontGrey}, 0));
    // The four corner posts, dim.
    for (const auto& [x, z] : {std::pair{-10, 2}, {-10, -2}, {10, 2}, {10, -2}})
      QVERIFY2(ColourNear(f, x, 5, z, Post, 1, 4), qPrintable(QStringLiteral("post %1, %2").arg(x).arg(z)));
    // Seen from 50 away, turned -30 degrees and shifted 5 down.
    QCOMPARE(f.ModelView[14], -50.0);
    QCOMPARE(f.ModelView[13], -5.0);
    QVERIFY(std::abs(f.ModelView[0] - std::cos(M_PI / 6)) < 1e-6);
    QVERIFY(std::abs(f.ModelView[8] + std::sin(M_PI / 6)) < 1e-6);
  }

  void frameReadsTheViewControls_data() {
    QTest::addColumn<int>("box");  // the check box that is the only one checked
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::newRow("XY grid") << 1 << 5.5 << 7.0 << 0.0 << 179 << 179 << 179;
    QTest::newRow("XY grid's y line") << 1 << 0.0 << 7.5 << 0.0 << 0 << 255 << 0;
    QTest::newRow("YZ grid") << 2 << 0.0 << 7.0 << 5.5 << 179 << 179 << 179;
    QTest::newRow("YZ grid's y line") << 2 << 0.0 << 7.5 << 0.0 << 0 << 255 << 0;
    QTest::newRow("XZ grid") << 3 << 1.5 << 0.0 << 0.0 << 255 << 0 << 0;
    QTest::newRow("x axis") << 4 << 12.0 << 0.0 << 0.0 << 255 << 0 << 0;
    QTest::newRow("y axis") << 5 << 0.0 << 13.0 << 0.0 << 0 << 255 << 0;
    QTest::newRow("z axis") << 6 << 0.0 << 0.0 << 15.0 << 0 << 0 << 255;
  }
  void frameReadsTheViewControls() {
    QFETCH(int, box);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QCheckBox* const boxes[] = {frmOptions->CheckBox1, frmOptions->CheckBox2, frmOptions->CheckBox3,
                                frmOptions->CheckBox4, frmOptions->CheckBox5, frmOptions->CheckBox6};
    for (QCheckBox* c : boxes) c->setChecked(false);
    QVERIFY(BlackAround(Frame(), x, y, z));
    boxes[box - 1]->setChecked(true);
    QVERIFY(ColourNear(Frame(), x, y, z, {r, g, b}));
  }

  void distanceSliderMovesTheCamera() {
    const QPointF near50 = quelmar::ProjectToImage(Frame(), 10, 0.25, 2);
    frmOptions->TrackBar1->setValue(30);
    const auto& f = Frame();
    QCOMPARE(f.ModelView[14], -30.0);
    QVERIFY(ColourNear(f, 6.5, 0.25, 2, FrontAnode, 0));
    // Nearer, the apparatus spreads out from the centre of the view.
    const QPointF near30 = quelmar::ProjectToImage(f, 10, 0.25, 2);
    QVERIFY(near30.x() > near50.x() + 50);
  }

  void rotation() {
    frmOptions->CheckBox7->setChecked(true);
    int frames = 0;
    while (Form1->Angle != 0 && frames < 2000) {
      const double before = Form1->Angle;
      Form1->DrawFrame();
      ++frames;
      if (Form1->Angle != 0) QCOMPARE(Form1->Angle, before + 0.3);
    }
    QCOMPARE(frames, 1300);
    Form1->DrawFrame();
    QCOMPARE(Form1->Angle, 0.3);

    // An angle left at 365 by a drag starts again at 0, turning or not.
    frmOptions->CheckBox7->setChecked(false);
    Form1->Angle = 365;
    Form1->DrawFrame();
    QCOMPARE(Form1->Angle, 0.0);
    Form1->Angle = 359.9;
    Form1->DrawFrame();
    QCOMPARE(Form1->Angle, 359.9);
    Form1->Angle = -400;  // drags can take it below zero without bound
    Form1->DrawFrame();
    QCOMPARE(Form1->Angle, -400.0);
  }

  void eachFrameAdvancesTheSimulationOnce() {
    Form1->Running = true;
    const std::uint64_t start = Form1->FrameCount;
    Form1->DrawFrame();
    QCOMPARE(Form1->Simulation->Count, 1);
    for (int k = 0; k < 4; ++k) {
      quelmar::TElectron expected = *Form1->Simulation->Items[0];
      expected.Move();  // no field: one plain step
      Form1->DrawFrame();
      const auto& e = *Form1->Simulation->Items[0];
      QCOMPARE(e.X, expected.X);
      QCOMPARE(e.Y, expected.Y);
      QCOMPARE(e.Z, expected.Z);
    }
    QCOMPARE(Form1->FrameCount - start, 5u);
    QCOMPARE(Form1->Simulation->Count, 5);  // one new electron a frame
  }

  void repaintsDoNotAdvanceTheSimulation() {
    Form1->Running = true;
    for (int k = 0; k < 3; ++k) Form1->DrawFrame();
    const std::uint64_t frames = Form1->FrameCount;
    const quelmar::TElectron first = *Form1->Simulation->Items[0];
    const double angle = Form1->Angle;
    frmOptions->CheckBox7->setChecked(true);

    Form1->LastFrame = {};
    Form1->setGeometry(300, 50, 500, 400);
    QTRY_COMPARE(Form1->LastFrame.Image.size(), QSize(500, 400) * Form1->devicePixelRatio());
    Form1->requestUpdate();
    QTest::qWait(100);

    QCOMPARE(Form1->FrameCount, frames);
    QCOMPARE(Form1->Simulation->Count, 3);
    QCOMPARE(Form1->Simulation->Items[0]->X, first.X);
    QCOMPARE(Form1->Simulation->Items[0]->Y, first.Y);
    QCOMPARE(Form1->Angle, angle);
    quelmar::ArrangeWindows(*Form1, *frmOptions, *frmAbout);
    QTRY_COMPARE(Form1->size(), QSize(824, 768));
  }

  void tickDrawsFramesOnItsOwn() {
    Form1->Running = true;
    const std::uint64_t start = Form1->FrameCount;
    QElapsedTimer clock;
    clock.start();
    Form1->Timer1.start();
    QVERIFY(QTest::qWaitFor([&] { return Form1->FrameCount - start >= 4; }, 5000));
    Form1->Timer1.stop();
    const auto frames = Form1->FrameCount - start;
    // No faster than the 50 ms period (Qt's coarse timers may fire 5% early).
    QVERIFY2(frames <= static_cast<std::uint64_t>(clock.elapsed() / 47 + 1),
             qPrintable(QStringLiteral("%1 frames in %2 ms").arg(frames).arg(clock.elapsed())));
    QCOMPARE(static_cast<std::uint64_t>(Form1->Simulation->Count), frames);
  }

  void pausedSimulationDrawsNothing() {
    // An electron in the middle of the box shows while running...
    frmOptions->CheckBox3->setChecked(false);
    Form1->Running = true;
    Form1->DrawFrame();
    auto& e = *Form1->Simulation->Items[0];
    e.X = 0;
    e.Y = 5;
    e.Z = 0;
    QVERIFY(ColourNear(Frame(), e.X, e.Y, e.Z, Blue, 1, 0));

    // ...but once paused neither it nor the map is drawn, and it stays put.
    Form1->Running = false;
    frmOptions->CheckBox8->setChecked(true);
    Form1->Simulation->SolveField(-1, 20);
    const double x = e.X;
    const int count = Form1->Simulation->Count;
    const auto& f = Frame();
    QCOMPARE(e.X, x);
    QCOMPARE(Form1->Simulation->Count, count);
    QVERIFY(BlackAround(f, 6, 5, -2.1));
    QVERIFY(BlackAround(f, e.X, e.Y, e.Z));
  }

  void potentialMapWithInfiniteScale() {
    // Both voltages 0 make the scale infinite: a zero potential gives a NaN
    // colour, which must show black; any other value is full red or blue.
    // Infinite components reach OpenGL clamped, as finite ones show.
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [in, out] : {std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                  {inf, 1.0f},
                                  {-inf, 0.0f},
                                  {170.0f, 1.0f},
                                  {-0.5f, 0.0f},
                                  {0.25f, 0.25f}})
      QCOMPARE(quelmar::FiniteColour(in), out);

    auto& sim = *Form1->Simulation;
    sim.SolveField(0, 0);
    QVERIFY(std::isinf(sim.Scale));
    for (int i = -100; i <= 100; ++i)
      for (int j = 0; j <= 100; ++j) sim.Potential(i, j) = i < -10 ? -1 : i > 10 ? 1 : 0;
    Form1->Running = true;
    frmOptions->CheckBox8->setChecked(true);
    frmOptions->CheckBox3->setChecked(false);
    Form1->Angle = 0;
    const auto& f = Frame();
    QVERIFY(ColourNear(f, -5, 5, -2.1, Blue, 0, 0));
    QVERIFY(ColourNear(f, 5, 5, -2.1, Red, 0, 0));
    QVERIFY(BlackAround(f, 0, 5, -2.1, 4));
  }
};

QUELMAR_GUI_TEST_MAIN(FrameTest)
#include "FrameTest.moc"
