// The about window's frame, labels and picture.
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "panel/Unit3.h"
#include "ui/DesignScale.h"

// Checks the about window against fixed pixel bounds, texts and window flags, on one window that
// initTestCase builds and leaves hidden. Frame, labels and picture are read from the hidden
// window; okButton, the last slot, shows it and presses OK. Qt Test runs the slots in the order
// they are declared, so frame() still finds the window hidden. On a screen of another density the
// whole class is skipped.
class AboutWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TfrmAbout> about;

 private slots:
  void initTestCase() {
    // A skip in initTestCase skips the tests too, so none of them meets the empty pointer.
    if (quelmar::ScreenPixelsPerInch() != 96) QSKIP("laid out for 96 ppi screens");
    about = std::make_unique<TfrmAbout>();
  }

  void frame() {
    QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
    const Qt::WindowFlags flags = about->windowFlags();
    // Qt's window types share bits, so the type is compared whole, under its mask.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
    QVERIFY(about->isHidden());
    QCOMPARE(about->geometry(), QRect(266, 177, 256, 162));
    // Fixed: the client area cannot be resized.
    QCOMPARE(about->minimumSize(), QSize(256, 162));
    QCOMPARE(about->maximumSize(), QSize(256, 162));
    QCOMPARE(about->font().pixelSize(), 11);
  }

  void labels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("Label2") << "Label2"
                            << "Версия: 1.0" << QPoint(8, 16);
    QTest::newRow("Label1") << "Label1"
                            << "Разработчик: Dorvaine" << QPoint(8, 32);
    QTest::newRow("Label3") << "Label3"
                            << "Дата создания: Сентябрь 2004" << QPoint(8, 48);
    QTest::newRow("Label4") << "Label4"
                            << "e-mail: dorvaine@example.org" << QPoint(8, 64);
    QTest::newRow("Label5") << "Label5"
                            << "web: www.example.org/quelmar" << QPoint(8, 80);
  }
  void labels() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, position);
    auto* label = about->findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), position);
    // Sized to its text, and clear of the picture.
    const QFontMetrics metrics(about->font());
    QVERIFY(label->width() >= metrics.horizontalAdvance(text));
    QVERIFY(label->height() >= metrics.height());
    // right() is the last pixel inside the label, so with the picture at 176 a label at 8 may be
    // 168 wide.
    QVERIFY(label->geometry().right() < about->Image2->x());
  }

  void picture() {
    QCOMPARE(about->Image2->geometry(), QRect(176, 8, 70, 91));
    const QPixmap pixmap = about->Image2->pixmap();
    QCOMPARE(pixmap.size(), QSize(70, 91));
    QVERIFY(pixmap.toImage().depth() >= 24);
  }

  void okButton() {
    QCOMPARE(about->Button1->text(), QStringLiteral("OK"));
    // (256 - 121) / 2 is 67.5, so 67 centres the button to within half a pixel.
    QCOMPARE(about->Button1->geometry(), QRect(67, 128, 121, 25));
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    // The test owns the window; this pointer turns null if the click destroys it instead of hiding
    // it.
    QPointer<TfrmAbout> guard(about.get());
    QTest::mouseClick(about->Button1, Qt::LeftButton);
    QVERIFY(guard);
    QVERIFY(about->isHidden());
  }
};

QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
