// Start-up and shut-down: the three windows, their frames, the arrangement
// of the screen, closing.
#include <GL/gl.h>

#include <QFontInfo>
#include <QGroupBox>
#include <QScreen>

#include "panel/Unit3.h"
#include "tests/support/GuiTest.h"

// Checks the program's windows from creation to destruction by driving the real ones. Each test
// builds its own ProgramWindows, reaches the windows through the globals Form1, frmOptions and
// frmAbout, and lets the unique_ptr tear them down at the end, so no window carries over to the
// next test. Two tests look at windows that were never shown; the other two show Form1, wait for
// its exposure and then follow what its showing and closing do to the rest.
class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void windowsAreCreatedInOrderAndDestroyedInReverse() {
    // Declared outside the inner block because the lambdas hold it by reference and run while the
    // windows are being destroyed at the block's end.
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

  void windowFrames() {
    auto windows = std::make_unique<quelmar::ProgramWindows>();
    QCOMPARE(Form1->title(), QStringLiteral("Моделирование движения Quelmar - Designed by Dorvaine"));
    // type() leaves out the hint bits, so stay-on-top has to be tested through flags().
    QCOMPARE(Form1->type(), Qt::Window);
    QVERIFY(Form1->flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(Form1->cursor().shape(), Qt::SizeAllCursor);
    QCOMPARE(Form1->Font.pixelSize(), 11);
    // QFontInfo reports the font actually matched, so this fails when the family is not installed,
    // even if the right name was requested.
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

  void showingTheMainWindowArrangesTheScreen() {
    auto windows = std::make_unique<quelmar::ProgramWindows>();
    frmAbout->show();  // the arrangement hides it again
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(screen, QSize(1024, 768) / Form1->devicePixelRatio());
    // Geometry changes arrive through the event loop, hence the retries. At ratio 1 the panel is
    // 200 x 768 at the left edge and the view takes the remaining 824 x 768 from x = 200.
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
    QVERIFY(panel);
    QVERIFY(!frmOptions->isVisible());
    QVERIFY(Form1->isVisible());
    QTest::qWait(100);
    QVERIFY(!frmOptions->isVisible());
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
    // A zero timer fires only once events are processed, so the close happens inside exec(). The
    // second timer makes a loop that fails to end return 1 instead of hanging the test.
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
};

QUELMAR_GUI_TEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
