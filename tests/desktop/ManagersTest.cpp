// The arrangement under the window managers people run, each in its own
// virtual screen (with-wm.sh): the frames as the X server has them tile the
// work area of the monitor that holds them, on every start; nothing is
// maximised; the about window is centred at every opening, however it was
// closed; a closed panel comes back when the main window is restored.
#include <QPushButton>
#include <QScreen>

#include "XProbe.h"
#include "app/WindowPlacement.h"
#include "panel/Unit3.h"
#include "tests/support/GuiTest.h"

namespace {
QRect Rect(const desktoptest::XBounds& b) { return QRect(b.X, b.Y, b.Width, b.Height); }

// The primary monitor as the test's runner set it up, in device pixels:
// QUELMAR_PRIMARY as "x,y,width,height", else the whole screen.
QRect ExpectedPrimary(desktoptest::XProbe& x) {
  const QStringList parts = qEnvironmentVariable("QUELMAR_PRIMARY").split(u',');
  if (parts.size() != 4) return Rect(x.Screen());
  return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

QString Show(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Once the program has stopped following what the manager does with the
// windows' frames: what it leaves then is what the user gets.
bool Settled(std::initializer_list<QWindow*> windows) {
  for (QWindow* w : windows)
    if (quelmar::StillPlacing(w)) return false;
  return true;
}
constexpr int SettleTimeoutMs = 20000;  // generous: the machine may be loaded

// A tiling manager sizes the main window itself.
bool Tiling() { return qEnvironmentVariableIntValue("QUELMAR_TILING") != 0; }
}  // namespace

class ManagersTest : public QObject {
  Q_OBJECT
  desktoptest::XProbe x;
  QRect primary, area;  // in device pixels, as the X server counts
  qreal ratio = 1;

  // Outer frames in device pixels.
  QRect Frame(QWindow* w) { return Rect(x.VisibleFrame(w->winId())); }
  QRect Frame(QWidget* w) { return Rect(x.VisibleFrame(w->winId())); }

  // The about window's frame, once it is framed and has taken its size.
  QRect AboutFrame() {
    const QRect f = Frame(frmAbout);
    return x.Framed(frmAbout->winId()) && f.size() != frmAbout->size() * ratio ? f : QRect();
  }

  QRect Centred(const QSize& outer) const {
    return QRect(QPoint(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                        area.y() + std::max(0, (area.height() - outer.height()) / 2)),
                 outer);
  }

  // The panel and the view tile the work area: the panel a strip on the
  // left, at least 200 pixels (more only where the frame leaves its
  // controls too little room), the view the rest.
  void CheckTiled() {
    const QRect panel = Frame(frmOptions);
    QVERIFY2(panel.topLeft() == area.topLeft() && panel.height() == area.height() &&
                 panel.width() >= qRound(200 * ratio),
             qPrintable(Show(panel) + QStringLiteral(" in ") + Show(area)));
    const QRect view = Frame(Form1);
    if (Tiling()) {
      QVERIFY2(primary.contains(view), qPrintable(Show(view)));
      return;
    }
    QCOMPARE(view, QRect(panel.right() + 1, area.y(), area.right() - panel.right(), area.height()));
  }

 private slots:
  void initTestCase() {
    primary = ExpectedPrimary(x);
    ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    area = primary & Rect(x.PublishedWorkArea());
    for (const desktoptest::XBounds& d : x.Docks())
      if (Rect(d).intersects(primary)) {
        // A dock on the monitor keeps a strip of it clear at one edge.
        const QRect dock = Rect(d);
        if (dock.top() <= primary.top())
          area.setTop(std::max(area.top(), dock.bottom() + 1));
        else if (dock.bottom() >= primary.bottom())
          area.setBottom(std::min(area.bottom(), dock.top() - 1));
      }
    qInfo("primary %s, work area %s", qPrintable(Show(primary)), qPrintable(Show(area)));
  }

  // Start after start, whatever order the manager's events come in.
  void framesExactOnEveryStart() {
    const int starts = std::max(1, qEnvironmentVariableIntValue("QUELMAR_STARTS"));
    for (int start = 0; start < starts; ++start) {
      auto windows = guitest::StartProgram();
      QTRY_VERIFY(x.Framed(frmOptions->winId()) && x.Framed(Form1->winId()));
      QTRY_VERIFY_WITH_TIMEOUT(Settled({frmOptions->windowHandle(), Form1}), SettleTimeoutMs);
      qInfo("start %d: panel %s, view %s", start + 1, qPrintable(Show(Frame(frmOptions))),
            qPrintable(Show(Frame(Form1))));
      CheckTiled();
      QVERIFY(!x.Maximised(Form1->winId()));
      for (const desktoptest::XBounds& d : x.Docks()) {
        QVERIFY(!Rect(d).intersects(Frame(frmOptions)));
        if (!Tiling()) QVERIFY(!Rect(d).intersects(Frame(Form1)));
      }
      if (QTest::currentTestFailed()) return;
    }
  }

  // The user may still maximise the view, over the panel's strip.
  void viewStillMaximisable() {
    if (Tiling()) QSKIP("a tiling manager sizes the view itself");
    auto windows = guitest::StartProgram();
    QTRY_VERIFY(x.Framed(Form1->winId()));
    QTRY_VERIFY_WITH_TIMEOUT(Settled({Form1}), SettleTimeoutMs);
    Form1->showMaximized();
    QTRY_VERIFY(x.Maximised(Form1->winId()));
    QTRY_VERIFY(Frame(Form1).width() > area.width() - 8);
  }

  // Centred by its frame at every opening: the first, after the window
  // manager's close box and after its own OK. (A press while it is open is
  // the arrangement test's, under openbox.)
  void aboutCentredAtEveryOpening() {
    auto windows = guitest::StartProgram();
    QTRY_VERIFY_WITH_TIMEOUT(Settled({frmOptions->windowHandle(), Form1}), SettleTimeoutMs);
    frmOptions->Button4Click();
    QTRY_VERIFY(!AboutFrame().isNull());
    QTRY_VERIFY_WITH_TIMEOUT(Settled({frmAbout->windowHandle()}), SettleTimeoutMs);
    const QRect first = AboutFrame();
    QCOMPARE(first, Centred(first.size()));
    for (int round = 0; round < 2; ++round) {
      if (round == 0)
        x.CloseByManager(frmAbout->winId());
      else
        frmAbout->Button1->click();
      QTRY_VERIFY(!frmAbout->isVisible());
      QTest::qWait(100);
      frmOptions->Button4Click();
      QTRY_VERIFY(!AboutFrame().isNull());
      QTRY_VERIFY_WITH_TIMEOUT(Settled({frmAbout->windowHandle()}), SettleTimeoutMs);
      QCOMPARE(AboutFrame(), first);
    }
  }

  // Closed, then the main window minimised and restored by the manager (as
  // a taskbar does): the panel is back in its strip, the about window
  // hidden.
  void panelBackAfterRestore() {
    if (Tiling()) QSKIP("a tiling manager has no minimised windows");
    auto windows = guitest::StartProgram();
    QTRY_VERIFY(x.Framed(frmOptions->winId()));
    QTRY_VERIFY_WITH_TIMEOUT(Settled({frmOptions->windowHandle(), Form1}), SettleTimeoutMs);
    x.CloseByManager(frmOptions->winId());
    QTRY_VERIFY(!frmOptions->isVisible());
    frmOptions->Button4Click();
    Form1->showMinimized();
    QTRY_COMPARE(Form1->windowState(), Qt::WindowMinimized);
    QTest::qWait(200);
    x.Activate(Form1->winId());
    QTRY_VERIFY(Form1->windowState() != Qt::WindowMinimized);
    QTRY_VERIFY(frmOptions->isVisible());
    QVERIFY(!frmAbout->isVisible());
    QTRY_VERIFY(x.Framed(frmOptions->winId()));
    QTRY_VERIFY_WITH_TIMEOUT(Settled({frmOptions->windowHandle(), Form1}), SettleTimeoutMs);
    CheckTiled();
  }
};

QUELMAR_GUI_TEST_MAIN(ManagersTest)
#include "ManagersTest.moc"
