// The window system chosen before Qt starts: X11 wherever an X display is
// at hand, Wayland otherwise, the user's own choice always; and what the
// program that started this test actually runs on.
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include "tests/support/GuiTest.h"

using quelmar::ChoosePlatform;

class PlatformTest : public QObject {
  Q_OBJECT

 private slots:
  void choice_data() {
    QTest::addColumn<QString>("qtPlatform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("fails");
    // An empty column stands for an unset variable.
    QTest::newRow("X11 only") << ""
                              << ":0"
                              << ""
                              << "xcb" << false;
    QTest::newRow("Wayland desktop with XWayland") << ""
                                                   << ":0"
                                                   << "wayland-0"
                                                   << "xcb;wayland" << false;
    QTest::newRow("Wayland only") << ""
                                  << ""
                                  << "wayland-0"
                                  << "wayland" << false;
    QTest::newRow("user chose Wayland") << "wayland"
                                        << ":0"
                                        << "wayland-0"
                                        << "" << false;
    QTest::newRow("user chose offscreen") << "offscreen"
                                          << ""
                                          << ""
                                          << "" << false;
    QTest::newRow("no display") << ""
                                << ""
                                << ""
                                << "" << true;
  }
  void choice() {
    QFETCH(QString, qtPlatform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(bool, fails);
    const QByteArray q = qtPlatform.toUtf8(), d = display.toUtf8(), w = wayland.toUtf8();
    const auto orNull = [](const QByteArray& v) { return v.isEmpty() ? nullptr : v.constData(); };
    const quelmar::PlatformChoice choice = ChoosePlatform({orNull(q), orNull(d), orNull(w)});
    QCOMPARE(QString::fromStdString(choice.Platform), platform);
    QCOMPARE(!choice.Error.empty(), fails);
    if (fails) {
      // One line that names what is missing.
      const QString line = QString::fromStdString(choice.Error);
      QVERIFY(line.endsWith(u'\n') && line.count(u'\n') == 1);
      QVERIFY(line.contains(QStringLiteral("DISPLAY")) && line.contains(QStringLiteral("WAYLAND_DISPLAY")));
    }
  }

  void emptyCountsAsUnset() {
    QCOMPARE(ChoosePlatform({"", ":1", ""}).Platform, std::string("xcb"));
    QVERIFY(!ChoosePlatform({"", "", ""}).Error.empty());
  }

  // The platform this run was started on, as the test's environment makes
  // it expect.
  void thisRun() {
    const QString expected = qEnvironmentVariable("QUELMAR_EXPECT_PLATFORM");
    if (expected.isEmpty()) QSKIP("QUELMAR_EXPECT_PLATFORM not set");
    QCOMPARE(QGuiApplication::platformName(), expected);
  }

  // On whatever platform was chosen the program works: its windows show with
  // the arranged sizes (a Wayland compositor places them itself), and the
  // panel runs the simulation while the view draws.
  void programIsUsableHere() {
    guitest::SeenBox box;
    guitest::WatchNextBox(box);
    auto windows = guitest::StartProgram();
    QVERIFY(frmOptions->isVisible());
    // The 200-pixel strip, or wider where the compositor's frame (weston's,
    // shadows counted) would leave the controls too little room.
    QTRY_VERIFY(frmOptions->frameGeometry().width() >= 200 &&
                frmOptions->width() >= frmOptions->GroupBox2->geometry().right() + 1);
    frmOptions->Button1->click();
    QVERIFY(Form1->Running);
    QTRY_VERIFY(Form1->Simulation->Count >= 3);
    QVERIFY2(!box.Seen, qPrintable(box.Text));  // OpenGL works here too
    frmOptions->Button3->click();
  }
};

QUELMAR_GUI_TEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
