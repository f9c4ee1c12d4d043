// A panel whose scaled layout is taller than its strip (a short screen at a
// high scale or density): every control can be brought into the panel's
// visible part, uncut, by the focus as by the scroll bar, and the about
// button stays whole at the bottom. With room enough nothing scrolls.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include "panel/PanelScroll.h"
#include "tests/support/GuiTest.h"

namespace {
// Every control of the panel's group boxes, labels included.
QList<QWidget*> Controls() {
  QList<QWidget*> controls;
  for (QGroupBox* box : frmOptions->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
    controls += box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  return controls;
}

QRect OnPanel(const QWidget* w) { return QRect(w->mapTo(frmOptions, QPoint(0, 0)), w->size()); }

// The part of the panel where w can be seen: the viewport, less the scroll
// bar while there is one.
QRect Visible() {
  QRect view = frmOptions->Scroll->Viewport();
  if (frmOptions->Scroll->Bar().isVisible()) view.setRight(frmOptions->Scroll->Bar().x() - 1);
  return view;
}
}  // namespace

class ShortScreenTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;
  bool mustScroll = false;

 private slots:
  void initTestCase() {
    mustScroll = qEnvironmentVariableIntValue("QUELMAR_EXPECT_SCROLL") != 0;
    windows = guitest::StartProgram();
    QVERIFY(QTest::qWaitForWindowExposed(frmOptions));
    QTest::qWait(400);
    qInfo("panel %dx%d at ratio %g, scroll bar %s", frmOptions->width(), frmOptions->height(),
          frmOptions->devicePixelRatioF(), frmOptions->Scroll->Bar().isVisible() ? "shown" : "hidden");
  }
  void cleanupTestCase() { windows.reset(); }

  void scrollsOnlyWhenShort() { QCOMPARE(frmOptions->Scroll->Bar().isVisible(), mustScroll); }

  void aboutButtonWhole() {
    const QRect button = OnPanel(frmOptions->Button4);
    QVERIFY(frmOptions->rect().contains(button));
    QVERIFY(!button.intersects(frmOptions->Scroll->Viewport()));
  }

  // Tabbing to a control brings it wholly into view.
  void focusBringsEachControlIntoView() {
    frmOptions->activateWindow();
    QTRY_VERIFY(frmOptions->isActiveWindow());
    for (QWidget* w : Controls()) {
      if (!(w->focusPolicy() & Qt::TabFocus)) continue;
      w->setFocus(Qt::TabFocusReason);
      QTRY_VERIFY(w->hasFocus());
      QVERIFY2(Visible().contains(OnPanel(w)), qPrintable(w->objectName()));
    }
  }

  // Everything else (labels, captions) can be scrolled to: at some value of
  // the bar each control is wholly in view.
  void scrollBarReachesEveryControl() {
    QScrollBar& bar = frmOptions->Scroll->Bar();
    for (QWidget* w : Controls()) {
      bool seen = false;
      for (int value = bar.minimum(); value <= bar.maximum() && !seen;
           value += std::max(1, bar.pageStep() / 4)) {
        bar.setValue(value);
        seen = Visible().contains(OnPanel(w));
      }
      bar.setValue(bar.maximum());
      seen = seen || Visible().contains(OnPanel(w));
      QVERIFY2(seen, qPrintable(w->objectName()));
    }
    // Scrolled back, the controls are where the layout put them.
    const int top = frmOptions->GroupBox1->y();
    bar.setValue(0);
    QVERIFY(frmOptions->GroupBox1->y() >= top);
    QCOMPARE(frmOptions->GroupBox1->y(), frmOptions->GroupBox2->y());
    QCOMPARE(frmOptions->GroupBox1->y(), frmOptions->Button4->x());  // both 10 design units
  }

  // The wheel over the panel scrolls it.
  void wheelScrolls() {
    if (!mustScroll) QSKIP("nothing to scroll");
    QScrollBar& bar = frmOptions->Scroll->Bar();
    bar.setValue(0);
    QWheelEvent wheel(QPointF(5, 5), frmOptions->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frmOptions, &wheel);
    QVERIFY(bar.value() > 0);
    bar.setValue(0);
  }
};

QUELMAR_GUI_TEST_MAIN(ShortScreenTest)
#include "ShortScreenTest.moc"
