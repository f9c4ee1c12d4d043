// One whole run of the program for the leak check: start, the potential
// map, pause, start again, stop, a re-start with electrons left in flight,
// the about window, the help box, an error box, a pasted text, camera drags
// and a resize, then the main window closed as the user closes it and the
// windows destroyed. Built with AddressSanitizer, the process then ends with
// LeakSanitizer's report. With QUELMAR_LEAK_CANARY set, the simulation
// container is let go of unfreed, which the report must show.
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include "panel/Unit3.h"
#include "tests/support/GuiTest.h"

class LeakRunTest : public QObject {
  Q_OBJECT

  static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
  static int Count() { return Form1->Simulation->Count; }

 private slots:
  void wholeRun() {
    auto windows = guitest::StartProgram();

    Click(frmOptions->Button1);  // start
    QVERIFY(Form1->Running);
    QTRY_VERIFY(Count() >= 10);
    Click(frmOptions->CheckBox8);  // the potential map
    QVERIFY(frmOptions->CheckBox8->isChecked());
    const std::uint64_t frames = Form1->FrameCount;
    QTRY_VERIFY(Form1->FrameCount >= frames + 5);

    Click(frmOptions->Button2);  // pause
    QVERIFY(!Form1->Running);
    const int paused = Count();
    QTest::qWait(200);
    QCOMPARE(Count(), paused);
    Click(frmOptions->Button1);  // start again
    QTRY_VERIFY(Count() > paused);

    Click(frmOptions->Button3);  // stop
    QCOMPARE(Count(), 0);
    Click(frmOptions->Button1);  // re-start; these electrons stay to the end
    QTRY_VERIFY(Count() >= 20);

    Click(frmOptions->Button4);  // about, closed with OK, then left open
    QVERIFY(QTest::qWaitForWindowExposed(frmAbout));
    Click(frmAbout->Button1);
    QVERIFY(!frmAbout->isVisible());
    Click(frmOptions->Button4);
    QVERIFY(QTest::qWaitForWindowExposed(frmAbout));

    guitest::SeenBox help;
    guitest::WatchNextBox(help);
    QTest::keyClick(Form1, Qt::Key_F1);
    QVERIFY(help.Seen);

    QGuiApplication::clipboard()->setText(QStringLiteral("12x"));
    frmOptions->LabeledEdit2.Edit->selectAll();
    frmOptions->LabeledEdit2.Edit->paste();
    guitest::SeenBox error;
    guitest::WatchNextBox(error);
    Click(frmOptions->Button1);
    QVERIFY(error.Seen);
    QVERIFY(Form1->Running);  // the earlier start still runs
    frmOptions->LabeledEdit2.Edit->setText(QStringLiteral("20"));

    QTest::mousePress(Form1, Qt::LeftButton, {}, QPoint(400, 300));
    QTest::mouseMove(Form1, QPoint(450, 320));
    QTest::mouseRelease(Form1, Qt::LeftButton, {}, QPoint(450, 320));
    QTest::mousePress(Form1, Qt::RightButton, {}, QPoint(400, 300));
    QTest::mouseMove(Form1, QPoint(380, 280));
    QTest::mouseRelease(Form1, Qt::RightButton, {}, QPoint(380, 280));
    Form1->resize(600, 400);
    QTRY_COMPARE(Form1->size(), QSize(600, 400));
    QTest::qWait(300);

    // Closed as the user closes it: the loop ends, then the windows go.
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    deadline.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    deadline.stop();
    QVERIFY(Count() > 0);
    // The leak check's own check: a container that nobody frees.
    if (qEnvironmentVariableIsSet("QUELMAR_LEAK_CANARY")) Form1->Simulation.release();
    windows.reset();
    QVERIFY(!Form1 && !frmOptions && !frmAbout);
  }
};

QUELMAR_GUI_TEST_MAIN(LeakRunTest)
#include "LeakRunTest.moc"
