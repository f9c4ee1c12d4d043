// The program as a Windows user first meets it, checked under Wine: the
// apparatus drawn, "Пуск!" releasing electrons that are drawn, the error box
// for a bad voltage and the about window. Nothing here depends on the exact
// frame sizes, which are Wine's own.
#include <QPushButton>

#include "tests/support/GuiTest.h"

using guitest::ColourNear;
using guitest::Frame;
using guitest::Rgb;

namespace {
// Lit front faces of the anode and the cathode.
constexpr Rgb FrontAnode{255, 26, 26}, FrontCathode{26, 26, 255}, Blue{0, 0, 255};
}  // namespace

class WineGuiTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;

 private slots:
  void initTestCase() { windows = guitest::StartProgram(); }

  void apparatusIsDrawn() {
    const auto& f = Frame();
    QVERIFY(!f.Image.isNull());
    QVERIFY(ColourNear(f, 6.5, 0.25, 2, FrontAnode, 0));
    QVERIFY(ColourNear(f, 0, 0.25, 2, FrontCathode, 0));
  }

  void startReleasesElectronsThatAreDrawn() {
    QCOMPARE(frmOptions->Button1->text(), QStringLiteral("Пуск!"));
    QTest::mouseClick(frmOptions->Button1, Qt::LeftButton);
    QVERIFY(Form1->Running);
    QTRY_VERIFY(Form1->Simulation->Count >= 3);
    // The frame plots each electron where its step leaves it; the first
    // one is looked for once it has risen clear of the plate it left.
    Form1->Timer1.stop();
    for (int k = 0; k < 400 && Form1->Simulation->Items[0]->Y < 1; ++k) Form1->DrawFrame();
    const auto& f = Frame();
    const quelmar::TElectron& e = *Form1->Simulation->Items[0];
    QVERIFY(e.Y >= 1);
    QVERIFY(ColourNear(f, e.X, e.Y, e.Z, Blue, 2, 60));
    Form1->Running = false;
    Form1->Timer1.start();
  }

  void badVoltageShowsTheErrorBox() {
    guitest::SeenBox seen;
    guitest::WatchNextBox(seen);
    guitest::Cathode().setText(QStringLiteral("1x"));
    QTest::mouseClick(frmOptions->Button1, Qt::LeftButton);
    QTRY_VERIFY(seen.Seen);
    QCOMPARE(seen.Title, QStringLiteral("Quelmar"));
    QCOMPARE(seen.Text, QStringLiteral("'1x' is not a valid floating point value."));
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    guitest::Cathode().setText(QStringLiteral("-1"));
  }

  void aboutButtonOpensTheAboutWindow() {
    QTest::mouseClick(frmOptions->Button4, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(frmAbout));
    QCOMPARE(frmAbout->windowTitle(), QStringLiteral("О программе"));
    frmAbout->close();
    QVERIFY(frmAbout->isHidden());
  }

  void cleanupTestCase() { windows.reset(); }
};

QUELMAR_GUI_TEST_MAIN(WineGuiTest)
#include "WineGuiTest.moc"
