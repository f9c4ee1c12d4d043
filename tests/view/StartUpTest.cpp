// Start-up and shut-down: the three windows, their frames, the arrangement
// of the screen, closing, and the projection the view sets up.
#include <GL/gl.h>

#include <QFontInfo>
#include <QGroupBox>
#include <QOpenGLContext>
#include <QScreen>
#include <cmath>

#include "panel/Unit3.h"
#include "tests/support/GuiTest.h"
#include "view/Projection.h"

// Checks what the windows and the view are like right after construction, after the first show,
// after closing and after a resize. Each test builds what it needs, either the full ProgramWindows
// set or a lone TForm1, and lets it go at its end. The tests share state only through the globals
// Form1, frmOptions and frmAbout, which must be null again before the next test: one of them
// starts by requiring the panel and the about window to be absent. GL state is read from the
// context that construction leaves current, so those tests show no window.
class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void windowsAreCreatedInOrderAndDestroyedInReverse() {
    // Declared outside the inner block because the handlers append to it while the windows are
    // being destroyed.
    QStringList destroyed;
    {
      auto windows = std::make_unique<quelmar::ProgramWindows>();
      QVERIFY(Form1 && frmOptions && frmAbout);
      QVERIFY(!frmOptions->isVisible());
      QVERIFY(!frmAbout->isVisible());
      QObject::connect(Form1, &QObject::destroyed, [&] { destroyed << "Form1"; });
      QObject::connect(frmOptions, &QObject::destroyed, [&] { destroyed << "frmOptions"; });
      QObject::connect(frmAbout, &QObject::destroyed, [&] { destroyed << "frmAbout"; });
    }
    QCOMPARE(destroyed, QStringList({"frmAbout", "frmOptions", "Form1"}));
    QVERIFY(!Form1 && !frmOptions && !frmAbout);
  }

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
    // No event loop runs in this test, so the active timer cannot have fired; a count above zero
    // would come from the construction itself.
    QCOMPARE(form.FrameCount, 0u);
  }

  void windowFrames() {
    auto windows = std::make_unique<quelmar::ProgramWindows>();
    QCOMPARE(Form1->title(), QStringLiteral("Моделирование движения Quelmar - Designed by Dorvaine"));
    QCOMPARE(Form1->type(), Qt::Window);
    QVERIFY(Form1->flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(Form1->cursor().shape(), Qt::SizeAllCursor);
    QCOMPARE(Form1->Font.pixelSize(), 11);
    // QFontInfo tells which font was really matched, not the one asked for, so this fails where
    // the family is not installed.
    QCOMPARE(QFontInfo(Form1->Font).family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(Form1->surfaceType(), QSurface::OpenGLSurface);
    QVERIFY(!Form1->icon().isNull());

    QCOMPARE(frmOptions->windowTitle(), QStringLiteral("Настройки"));
    QCOMPARE(frmOptions->windowType(), Qt::Tool);
    QVERIFY(frmOptions->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(frmAbout->windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(frmAbout->windowType(), Qt::Tool);
    QVERIFY(frmAbout->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  }

  void surfaceIsDoubleBufferedWithDepthAndSingleSampled() {
    auto windows = std::make_unique<quelmar::ProgramWindows>();
    const QSurfaceFormat f = QOpenGLContext::currentContext()->format();
    QCOMPARE(QOpenGLContext::currentContext()->surface(), static_cast<QSurface*>(Form1));
    QCOMPARE(f.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    QVERIFY(f.depthBufferSize() >= 16);
    // Qt reports -1 when no sample count was set, so -1, 0 and 1 all pass as single-sampled.
    QVERIFY(f.samples() <= 1);
    // The matrix stack, lighting and glBegin do not exist in a core profile.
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

  void showingTheMainWindowArrangesTheScreen() {
    auto windows = std::make_unique<quelmar::ProgramWindows>();
    frmAbout->show();  // the arrangement hides it again
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The expected rectangles rest on a screen of 1024 x 768 device pixels. At a ratio of 1 the
    // panel gets 200 x 768 and the main window 824 x 768, starting at x = 200.
    QCOMPARE(screen, QSize(1024, 768) / Form1->devicePixelRatio());
    // The window system may apply a geometry late, so both frames are polled for rather than
    // compared once.
    QTRY_COMPARE(frmOptions->frameGeometry(), QRect(0, 0, 200, screen.height()));
    QTRY_COMPARE(Form1->frameGeometry(), QRect(200, 0, screen.width() - 200, screen.height()));
    QVERIFY(frmOptions->isVisible());
    QVERIFY(!frmAbout->isVisible());

    // The viewport covers the whole client area in device pixels.
    QCOMPARE(guitest::Frame().Image.size(), Form1->size() * Form1->devicePixelRatio());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const QSize pixels = Form1->size() * Form1->devicePixelRatio();
    QCOMPARE(QRect(viewport[0], viewport[1], viewport[2], viewport[3]), QRect(QPoint(0, 0), pixels));

    // Closing the panel only hides it; nothing shows it again but the
    // arrangement.
    QPointer<TfrmOptions> panel = frmOptions;
    QVERIFY(frmOptions->close());
    // A QPointer turns null when its object is deleted, so this tells hiding from deletion.
    QVERIFY(panel);
    QVERIFY(!frmOptions->isVisible());
    QVERIFY(Form1->isVisible());
    // Twice the frame timer's 50 ms interval, so frames get their chance to bring the panel back.
    QTest::qWait(100);
    QVERIFY(!frmOptions->isVisible());
    // A second show must arrange the screen again, not just the first one.
    Form1->hide();
    Form1->show();
    QTRY_VERIFY(frmOptions->isVisible());
  }

  void closingTheMainWindowEndsTheLoop() {
    auto windows = std::make_unique<quelmar::ProgramWindows>();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_VERIFY(frmOptions->isVisible());  // the panel alone would keep Qt running
    bool timedOut = false;
    // A zero timer fires only once exec() is running, so the close happens inside the loop it has
    // to end.
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    QTimer::singleShot(5000, [&] {
      timedOut = true;
      QCoreApplication::exit(1);
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!timedOut);
    // The windows outlive the loop; they are destroyed afterwards, in order.
    QVERIFY(Form1 && Form1->handle());
  }

  void projection_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("aspect");
    QTest::newRow("800 x 600") << 800 << 600 << 800.0 / 600;
    QTest::newRow("824 x 768") << 824 << 768 << 824.0 / 768;
    // The expected values are those of a zero height counted as 1: 800 / 1 = 800, and 0 / 1 = 0 in
    // the next row.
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
    // Leaves a translation behind, so that the identity found later cannot be just the initial
    // matrix.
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
    // GL matrices are stored by columns, so element 12 is the x translation, 1 before the call.
    QCOMPARE(m[12], 0.0);  // every resize leaves the identity loaded

    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // Checked for the collapsed sizes too: with an aspect of 0, f / aspect would be infinite.
    for (double v : m) QVERIFY(std::isfinite(v));
    if (aspect > 0) {
      // Half of a 30 degree vertical field of view: f is about 3.732, and for 800 x 600 m[0] is
      // 3.732 / 1.333, about 2.799.
      const double f = 1 / std::tan(15 * M_PI / 180);
      QVERIFY(std::abs(m[5] - f) < 1e-6);
      QVERIFY(std::abs(m[0] - f / aspect) < 1e-6);
      QVERIFY(std::abs(m[10] - (201.0 / -199)) < 1e-6);  // near 1, far 200
    }
  }
};

QUELMAR_GUI_TEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
