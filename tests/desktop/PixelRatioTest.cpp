// On a screen of device pixel ratio r (run with QT_SCALE_FACTOR) the
// electrons and the corner posts are r times as wide in device pixels as at
// ratio 1, so the picture looks the same.
#include <GL/gl.h>

#include "tests/support/GuiTest.h"

namespace {
// The electron's spot: the bright blue pixels near where it falls.
int SpotPixels(const quelmar::FrameCapture& f, const quelmar::TElectron& e, int radius) {
  const QPointF p = quelmar::ProjectToImage(f, e.X, e.Y, e.Z);
  int count = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = static_cast<int>(p.x()) + dx, y = static_cast<int>(p.y()) + dy;
      if (x >= 0 && y >= 0 && x < f.Image.width() && y < f.Image.height() &&
          guitest::PixelAt(f, x, y).b > 128)
        ++count;
    }
  return count;
}
}  // namespace

class PixelRatioTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;

 private slots:
  void initTestCase() { windows = guitest::StartProgram(); }
  void cleanupTestCase() { windows.reset(); }

  void pointAndLineSizesFollowTheRatio() {
    const qreal ratio = Form1->devicePixelRatio();
    const qreal expected = qEnvironmentVariableIntValue("QUELMAR_EXPECT_RATIO");
    if (expected > 0) QCOMPARE(ratio, expected);
    guitest::ResetView();
    frmOptions->CheckBox3->setChecked(false);  // nothing but the electron near it
    Form1->Running = true;
    Form1->DrawFrame();
    QCOMPARE(Form1->Simulation->Count, 1);
    quelmar::TElectron& e = *Form1->Simulation->Items[0];
    e.X = 0, e.Y = 5, e.Z = 0;
    e.VX = e.VY = e.VZ = 0;
    const quelmar::FrameCapture& f = guitest::Frame();

    GLfloat pointSize = 0, lineWidth = 0;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    QCOMPARE(pointSize, static_cast<GLfloat>(3 * ratio));
    QCOMPARE(lineWidth, static_cast<GLfloat>(0.5 * ratio));

    // A smoothed point 3 × r pixels across covers about (3 × r)² × π / 4.
    const int spot = SpotPixels(f, e, static_cast<int>(6 * ratio));
    const double area = 9 * ratio * ratio * 3.14159 / 4;
    QVERIFY2(spot >= area * 0.5 && spot <= area * 2, qPrintable(QString::number(spot)));
    Form1->Running = false;
  }
};

QUELMAR_GUI_TEST_MAIN(PixelRatioTest)
#include "PixelRatioTest.moc"
