// The arrangement under a window manager that frames the windows: the outer
// frames, as the X server has them, land on the arranged bounds inside the
// primary monitor's work area, and the about window's frame is centred
// there from its first showing.
#include <QScreen>
#include <cstdlib>

#include "XProbe.h"
#include "app/WindowPlacement.h"
#include "panel/Unit3.h"
#include "tests/support/GuiTest.h"

namespace {
QRect Rect(const desktoptest::XBounds& b) { return QRect(b.X, b.Y, b.Width, b.Height); }

// The primary monitor as the test's runner set it up: QUELMAR_PRIMARY as
// "x,y,width,height", else the whole screen.
QRect ExpectedPrimary() {
  const QStringList parts = qEnvironmentVariable("QUELMAR_PRIMARY").split(u',');
  if (parts.size() != 4) return QGuiApplication::primaryScreen()->virtualGeometry();
  return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

QRect Centred(const QRect& area, const QSize& outer) {
  return QRect(QPoint(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                      area.y() + std::max(0, (area.height() - outer.height()) / 2)),
               outer);
}
}  // namespace

class ArrangementTest : public QObject {
  Q_OBJECT
  desktoptest::XProbe x;
  QRect primary;

  QRect Frame(QWindow* window) { return Rect(x.OuterFrame(window->winId())); }
  QRect Frame(QWidget* window) { return Rect(x.OuterFrame(window->winId())); }

 private slots:
  void initTestCase() {
    primary = ExpectedPrimary();
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), primary);
  }

  void framesFillTheWorkArea_data() {
    QTest::addColumn<int>("dock");
    QTest::newRow("whole screen") << 0;
    QTest::newRow("bar at the top") << 40;
  }
  void framesFillTheWorkArea() {
    QFETCH(int, dock);
    unsigned long dockWindow = 0;
    const QRect area = primary.adjusted(0, dock, 0, 0);
    if (dock) dockWindow = x.MapTopDock({primary.x(), primary.y(), primary.width(), dock});
    QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry(), area);

    auto windows = guitest::StartProgram();
    const QRect panel(area.x(), area.y(), 200, area.height());
    const QRect view(area.x() + 200, area.y(), area.width() - 200, area.height());
    QTRY_COMPARE(Frame(frmOptions), panel);
    QTRY_COMPARE(Frame(Form1), view);
    // Framed for real, not merely left alone.
    QVERIFY(x.Framed(Form1->winId()) && x.Framed(frmOptions->winId()));
    QVERIFY(Form1->frameMargins().top() > 0);
    // Settled: nothing moves any more.
    QTest::qWait(300);
    QCOMPARE(Frame(frmOptions), panel);
    QCOMPARE(Frame(Form1), view);
    // The view's projection follows its final client size.
    QCOMPARE(Form1->size(), view.size().shrunkBy(Form1->frameMargins()));
    // Maximised by the user, the view keeps what the window manager gives
    // it, though its frame changes (openbox drops the border).
    const QMargins arranged = Form1->frameMargins();
    Form1->showMaximized();
    QTRY_COMPARE(Frame(Form1), area);
    QTRY_VERIFY(Form1->frameMargins() != arranged);
    QTest::qWait(300);
    QCOMPARE(Frame(Form1), area);

    // The about window: centred by its frame the first time it is framed.
    frmOptions->Button4Click();
    // The frame, once it has taken its size.
    QTRY_VERIFY(x.Framed(frmAbout->winId()) && Frame(frmAbout).width() > frmAbout->width());
    const QRect first = Frame(frmAbout);
    QCOMPARE(first, Centred(area, first.size()));
    QVERIFY(first.size() != frmAbout->size());  // the frame counts
    // Moved away, the next press centres it again.
    frmAbout->windowHandle()->setFramePosition(area.topLeft() + QPoint(5, 7));
    QTRY_COMPARE(Frame(frmAbout).topLeft(), area.topLeft() + QPoint(5, 7));
    frmOptions->Button4Click();
    QTRY_COMPARE(Frame(frmAbout), first);

    windows.reset();
    if (dockWindow) x.Destroy(dockWindow);
    QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry(), primary);
  }

  // Where the window manager does not tell the frame in advance, the window
  // is placed as if it had none and placed again, once, when it is framed.
  void frameLearnedAfterTheFirstShow() {
    QWindow window;
    window.setTitle(QStringLiteral("placed"));
    window.create();
    const QRect bounds(primary.x() + 100, primary.y() + 50, 300, 200);
    int placements = 0;
    quelmar::PlaceOuterFrameAssuming(
        window,
        [&](const QMargins&) {
          ++placements;
          return bounds;
        },
        QMargins());
    window.show();
    QTRY_COMPARE(Frame(&window), bounds);
    QVERIFY(window.frameMargins().top() > 0);
    QCOMPARE(window.size(), bounds.size().shrunkBy(window.frameMargins()));
    QTest::qWait(200);
    QCOMPARE(placements, 2);
  }
};

QUELMAR_GUI_TEST_MAIN(ArrangementTest)
#include "ArrangementTest.moc"
