// The view's creation handler, its rendering context and the projection
// that every resize sets up.
#include <GL/gl.h>

#include <QOpenGLContext>
#include <cmath>

#include "tests/support/GuiTest.h"
#include "view/Projection.h"

// Checks the state a new main window starts in, the OpenGL context it brings, and the projection
// set for a given size. The tests make their own windows as locals instead of sharing a started
// program, because the first needs the panel and the about window to be absent. The OpenGL queries
// read whichever context is current, so a window has to exist before them.
class ContextTest : public QObject {
  Q_OBJECT

 private slots:
  void mainWindowIsCreatedWithoutThePanel() {
    // The creation handler runs while the panel and the about window do not
    // exist yet, and starts the frame timer without drawing.
    QVERIFY(!frmOptions && !frmAbout);
    TForm1 form;
    QVERIFY(form.Simulation);
    QCOMPARE(form.Simulation->Count, 0);
    QVERIFY(!form.Running);
    QCOMPARE(form.Angle, -30.0);
    QCOMPARE(form.PanX, 0.0);
    QCOMPARE(form.PanY, -5.0);
    QVERIFY(!form.RotateDrag && !form.PanDrag);
    QVERIFY(form.Timer1.isActive());
    QCOMPARE(form.Timer1.interval(), 50);
    // No event loop runs between the constructor and this line, so a count above 0 would come from
    // the creation handler itself.
    QCOMPARE(form.FrameCount, 0u);
  }

  void surfaceIsDoubleBufferedWithDepthAndSingleSampled() {
    auto windows = std::make_unique<quelmar::ProgramWindows>();
    const QSurfaceFormat f = QOpenGLContext::currentContext()->format();
    QCOMPARE(QOpenGLContext::currentContext()->surface(), static_cast<QSurface*>(Form1));
    QCOMPARE(f.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    QVERIFY(f.depthBufferSize() >= 16);
    // Not an equality, because Qt reports -1 when no sample count was set.
    QVERIFY(f.samples() <= 1);
    // The fixed-function lighting and matrix state queried in these tests does not exist in a core
    // profile.
    QVERIFY(f.profile() != QSurfaceFormat::CoreProfile);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    QVERIFY(depthBits >= 16);
    QVERIFY(glIsEnabled(GL_DEPTH_TEST));
    QVERIFY(glIsEnabled(GL_LIGHTING));
    QVERIFY(glIsEnabled(GL_LIGHT0));
    QVERIFY(glIsEnabled(GL_COLOR_MATERIAL));
    QVERIFY(glIsEnabled(GL_POINT_SMOOTH));
    GLfloat emission[4] = {};
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    QCOMPARE(emission[0], 0.1f);
    QCOMPARE(emission[3], 0.1f);
  }

  // A height of 0 is divided as 1, so 800 x 0 gives 800 and 0 x 0 gives 0 instead of NaN.
  void projection_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("aspect");
    QTest::newRow("800 x 600") << 800 << 600 << 800.0 / 600;
    QTest::newRow("824 x 768") << 824 << 768 << 824.0 / 768;
    QTest::newRow("collapsed") << 800 << 0 << 800.0;
    QTest::newRow("nothing") << 0 << 0 << 0.0;
  }
  void projection() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, aspect);
    QCOMPARE(quelmar::AspectRatio(width, height), aspect);

    TForm1 form;  // its context is current
    glMatrixMode(GL_MODELVIEW);
    // Spoils the model-view matrix on purpose: without a reset, element 12 would read 1 below.
    glTranslatef(1, 2, 3);
    quelmar::SetProjection(width, height);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    QCOMPARE(QRect(viewport[0], viewport[1], viewport[2], viewport[3]), QRect(0, 0, width, height));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    QCOMPARE(mode, GL_MODELVIEW);
    GLdouble m[16] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    QCOMPARE(m[12], 0.0);  // every resize leaves the identity loaded

    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // Holds for the aspect 0 row too, where dividing by the aspect would give infinity.
    for (double v : m) QVERIFY(std::isfinite(v));
    if (aspect > 0) {
      // The cotangent of half the 30 degree vertical field of view, about 3.732; at 800 x 600 the
      // x scale is that over 4/3, about 2.799.
      const double f = 1 / std::tan(15 * M_PI / 180);
      QVERIFY(std::abs(m[5] - f) < 1e-6);
      QVERIFY(std::abs(m[0] - f / aspect) < 1e-6);
      QVERIFY(std::abs(m[10] - (201.0 / -199)) < 1e-6);  // near 1, far 200
    }
  }
};

QUELMAR_GUI_TEST_MAIN(ContextTest)
#include "ContextTest.moc"
