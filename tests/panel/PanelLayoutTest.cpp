// The panel's controls, their design bounds and the density scaling.
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "model/ElectronsListClass.h"
#include "panel/Unit2.h"
#include "ui/DesignScale.h"

using quelmar::MulDiv;
using quelmar::ScaleBounds;

// Checks the options panel's layout: the scaling arithmetic alone, then the panel's own frame,
// then its child controls against a table of design bounds. One panel is built for the whole
// class, together with the ratio m/d that its children should have been scaled by, and Scaled()
// turns design bounds into expected ones. Tests that resize, show or close the panel come last,
// because frame() needs its initial geometry. Simulation and running flag are stand-alone members,
// so no main window is needed.
class PanelLayoutTest : public QObject {
  Q_OBJECT

  quelmar::ElectronsList simulation;
  // This flag and the simulation are declared before the panel that is built with them, so they
  // are destroyed after it.
  bool running = false;
  std::unique_ptr<TfrmOptions> panel;
  // The ratio the panel's children must have been scaled by on this screen.
  int m = 1, d = 1;

  QRect Scaled(QRect design) const { return ScaleBounds(design, m, d); }

 private slots:
  void initTestCase() {
    panel = std::make_unique<TfrmOptions>(simulation, running, nullptr);
    const int ppi = quelmar::ScreenPixelsPerInch();
    // At 120 ppi the design bounds apply unchanged and the ratio stays 1/1. Otherwise it is the
    // font's height over 16: text 13 pixels high gives 13/16.
    if (ppi != 120) {
      m = QFontMetrics(panel->font()).height();
      d = 16;
    }
  }

  void scaleArithmetic_data() {
    QTest::addColumn<QRect>("design");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("d");
    QTest::addColumn<QRect>("scaled");
    // 13/16 brings the 228-unit content into the 200-pixel strip.
    QTest::newRow("group box 2") << QRect(128, 10, 100, 109) << 13 << 16 << QRect(104, 8, 81, 89);
    QTest::newRow("about button") << QRect(10, 620, 109, 31) << 13 << 16 << QRect(8, 504, 89, 25);
    // Edges are scaled, so the width follows the rounding of both edges.
    QTest::newRow("edges") << QRect(1, 0, 2, 1) << 1 << 2 << QRect(1, 0, 1, 1);
    QTest::newRow("identity") << QRect(10, 443, 218, 90) << 16 << 16 << QRect(10, 443, 218, 90);
    // This row tells scaling edges from scaling widths. The left edge 10 becomes 12.5, so 13, and
    // the right edge 208 becomes 260, which leaves 247; scaling the width 198 directly would give
    // 247.5, so 248.
    QTest::newRow("larger") << QRect(10, 30, 198, 40) << 20 << 16 << QRect(13, 38, 247, 50);
  }
  void scaleArithmetic() {
    QFETCH(QRect, design);
    // These locals hide the members m and d, so the rows give the same result on any screen.
    QFETCH(int, m);
    QFETCH(int, d);
    QFETCH(QRect, scaled);
    QCOMPARE(ScaleBounds(design, m, d), scaled);
  }

  void mulDivRoundsHalvesAway() {
    QCOMPARE(MulDiv(14, 96, 120), 11);  // 11.2
    QCOMPARE(MulDiv(5, 1, 2), 3);
    // Negative halves tell the rounding rules apart: -2.5 must become -3, while adding a half and
    // rounding down would give -2.
    QCOMPARE(MulDiv(-5, 1, 2), -3);
    QCOMPARE(MulDiv(7, 1, 2), 4);
    QCOMPARE(MulDiv(14, 144, 120), 17);  // 16.8
  }

  void frame() {
    QCOMPARE(panel->windowTitle(), QStringLiteral("Настройки"));
    const Qt::WindowFlags flags = panel->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
    // The panel's own bounds are plain pixels on any screen; only the font and the children follow
    // the density.
    QCOMPARE(panel->geometry(), QRect(941, 130, 200, 656));
    // The font's character height follows the density, 14 pixels at 120 ppi.
    QCOMPARE(panel->font().pixelSize(), MulDiv(14, quelmar::ScreenPixelsPerInch(), 120));
  }

  void content_fitsStripOnThisScreen() {
    if (quelmar::ScreenPixelsPerInch() != 96) QSKIP("the strip rule is about 96 ppi screens");
    // 228 design units of content, scaled by the text-height ratio.
    QVERIFY(m < d);
    // At 13/16 the box covers 104 to 184 and fits the 200 pixel panel; unscaled it would reach
    // 227.
    QVERIFY(panel->GroupBox2->geometry().right() < 200);
  }

  // Bounds are in design units, relative to the named parent. The about button has no row, because
  // its place follows the panel's height; resize_keepsAboutButtonAtBottom covers it.
  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QRect>("design");
    // The name serves both as the row's title and as the object name that the control is looked up
    // by.
    const auto row = [](const char* name, const char* parent, const QString& caption, bool checked,
                        QRect design) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << caption << checked
                          << design;
    };
    row("GroupBox1", "frmOptions", QStringLiteral(" Плоскости "), false, {10, 10, 100, 109});
    row("CheckBox1", "GroupBox1", QStringLiteral("XY"), false, {10, 20, 70, 21});
    row("CheckBox2", "GroupBox1", QStringLiteral("YZ"), false, {10, 49, 70, 21});
    row("CheckBox3", "GroupBox1", QStringLiteral("XZ"), true, {10, 79, 70, 21});
    row("GroupBox2", "frmOptions", QStringLiteral(" Оси "), false, {128, 10, 100, 109});
    row("CheckBox4", "GroupBox2", QStringLiteral("X"), false, {10, 20, 70, 21});
    row("CheckBox5", "GroupBox2", QStringLiteral("Y"), false, {10, 49, 70, 21});
    row("CheckBox6", "GroupBox2", QStringLiteral("Z"), false, {10, 79, 70, 21});
    row("GroupBox7", "frmOptions", QStringLiteral("Поле"), false, {10, 128, 218, 50});
    row("CheckBox8", "GroupBox7", QStringLiteral("Отображать потенциалы"), false, {10, 20, 198, 21});
    row("GroupBox3", "frmOptions", QStringLiteral(" Дистанция: 50 "), false, {10, 187, 218, 80});
    // A slider has no caption, so the empty text is not compared; its range and position are
    // checked in its own branch.
    row("TrackBar1", "GroupBox3", QString(), false, {10, 30, 198, 40});
    row("GroupBox4", "frmOptions", QStringLiteral(" Вычисления "), false, {10, 276, 218, 158});
    row("Button1", "GroupBox4", QStringLiteral("Пуск!"), false, {10, 30, 198, 30});
    row("Button2", "GroupBox4", QStringLiteral("Пауза"), false, {10, 69, 198, 31});
    row("Button3", "GroupBox4", QStringLiteral("Стоп"), false, {10, 108, 198, 31});
    row("GroupBox5", "frmOptions", QStringLiteral(" Напряжение "), false, {10, 443, 218, 90});
    row("LabeledEdit1", "GroupBox5", QStringLiteral("-1"), false, {10, 49, 90, 24});
    row("LabeledEdit1Label", "GroupBox5", QStringLiteral("На катоде"), false, {10, 30, 70, 16});
    row("LabeledEdit2", "GroupBox5", QStringLiteral("20"), false, {118, 49, 90, 24});
    row("LabeledEdit2Label", "GroupBox5", QStringLiteral("На аноде"), false, {118, 30, 62, 16});
    row("GroupBox6", "frmOptions", QStringLiteral(" Вращение "), false, {10, 542, 218, 70});
    row("CheckBox7", "GroupBox6", QStringLiteral("Вращать"), false, {10, 30, 159, 20});
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(bool, checked);
    QFETCH(QRect, design);
    auto* widget = panel->findChild<QWidget*>(name);
    QVERIFY(widget);
    // geometry() is relative to the parent, so the bounds mean something only once the parent is
    // known to be the right one.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), Scaled(design));
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      QCOMPARE(box->title(), caption);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
      QCOMPARE(check->text(), caption);
      QCOMPARE(check->isChecked(), checked);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      QCOMPARE(button->text(), caption);
      // In a dialog, Qt lets Enter in a field press an auto-default button; with both properties
      // off, Enter in a voltage field cannot start or stop anything.
      QVERIFY(!button->autoDefault() && !button->isDefault());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      QCOMPARE(edit->text(), caption);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      QCOMPARE(label->text(), caption);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
      QCOMPARE(slider->orientation(), Qt::Horizontal);
      QCOMPARE(slider->minimum(), 0);
      QCOMPARE(slider->maximum(), 100);
      QCOMPARE(slider->value(), 50);
    } else {
      // Makes a row for a new kind of control fail until it gets a branch of its own, rather than
      // pass on its bounds alone.
      QFAIL("unexpected kind of control");
    }
  }

  // Captions must not be clipped by the bounds drawn for the designed font.
  void captions_fitTheirControls() {
    for (auto* check : panel->findChildren<QCheckBox*>())
      QVERIFY2(check->sizeHint().width() <= check->width(), qPrintable(check->objectName()));
    // Buttons are measured by their text, since the size hint would add the style's own padding.
    // The search goes through all levels of children, so the about button is included.
    for (auto* button : panel->findChildren<QPushButton*>())
      QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(),
               qPrintable(button->objectName()));
    for (auto* label : panel->findChildren<QLabel*>())
      QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    // The 16 pixels leave room for the frame on both sides of the title.
    for (auto* box : panel->findChildren<QGroupBox*>())
      QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) + 16 <= box->width(),
               qPrintable(box->objectName()));
  }

  void members_areTheNamedControls() {
    QCOMPARE(panel->LabeledEdit1.Edit->objectName(), QStringLiteral("LabeledEdit1"));
    // The buddy link ties the caption to its field, so that a shortcut in the label would focus
    // the right edit.
    QCOMPARE(panel->LabeledEdit2.EditLabel->buddy(), panel->LabeledEdit2.Edit);
    QCOMPARE(panel->TrackBar1->objectName(), QStringLiteral("TrackBar1"));
    QCOMPARE(panel->CheckBox8->objectName(), QStringLiteral("CheckBox8"));
    QCOMPARE(panel->Button4->objectName(), QStringLiteral("Button4"));
  }

  void tabOrder() {
    // The order does not follow the layout from top to bottom: CheckBox8 sits above the slider but
    // comes last, after the about button.
    const QStringList expected = {"CheckBox1",    "CheckBox2",    "CheckBox3", "CheckBox4", "CheckBox5",
                                  "CheckBox6",    "TrackBar1",    "Button1",   "Button2",   "Button3",
                                  "LabeledEdit1", "LabeledEdit2", "CheckBox7", "Button4",   "CheckBox8"};
    QStringList order;
    QWidget* w = panel->CheckBox1;
    // The focus chain is a ring through all widgets of the window, so the walk ends when it is
    // back at the first check box. Labels and others that Tab does not stop at are passed over, as
    // is the panel itself.
    do {
      if ((w->focusPolicy() & Qt::TabFocus) && w->window() == panel.get() && w != panel.get())
        order << w->objectName();
      w = w->nextInFocusChain();
    } while (w != panel->CheckBox1);
    QCOMPARE(order, expected);
  }

  void resize_keepsAboutButtonAtBottom_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("strip") << QSize(200, 768);
    QTest::newRow("wide and short") << QSize(320, 400);
    // Too small for the content: a button 25 pixels high ends up at y = 30 - 25 - 8 = -3, so the
    // bottom margin is kept even when the top is cut off.
    QTest::newRow("tiny") << QSize(40, 30);
  }
  void resize_keepsAboutButtonAtBottom() {
    QFETCH(QSize, size);
    const int left = panel->Button4->x();
    const int height = panel->Button4->height();
    panel->show();  // a hidden window defers its resize events until shown
    panel->resize(size);
    QCOMPARE(panel->size(), size);
    // Left edge and height stay as scaled, while top and width follow the panel with 8 pixels free
    // below and 16 across. At 13/16 the 200 by 768 strip gives a button at (8, 735), 184 by 25.
    QCOMPARE(panel->Button4->geometry(), QRect(left, size.height() - height - 8, size.width() - 16, height));
    QCOMPARE(left, Scaled({10, 620, 109, 31}).x());
    QCOMPARE(height, Scaled({10, 620, 109, 31}).height());
  }

  void close_onlyHides() {
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    // The test owns the panel, so closing must not delete it; the pointer would turn null if it
    // did.
    QPointer<TfrmOptions> guard(panel.get());
    QVERIFY(panel->close());
    QVERIFY(guard);
    QVERIFY(panel->isHidden());
    // A closed panel has to be usable again, so it is shown once more after the close.
    panel->show();
    QVERIFY(panel->isVisible());
  }
};

// The application is created before the test object and outlives it, so the panel is destroyed
// while the application still exists.
QTEST_MAIN(PanelLayoutTest)
#include "PanelLayoutTest.moc"
