// A display without OpenGL (run with QT_XCB_GL_INTEGRATION=none): one error
// box says so, and the panel and the simulation go on.
#include <QPushButton>

#include "panel/Unit3.h"
#include "tests/support/GuiTest.h"
#include "view/OpenGLCheck.h"

class NoOpenGLTest : public QObject {
  Q_OBJECT

 private slots:
  void oneBoxThenThePanelWorks() {
    guitest::SeenBox seen;
    guitest::WatchNextBox(seen);
    auto windows = guitest::StartProgram();
    QVERIFY(!Form1->GLAvailable);
    QTRY_VERIFY(seen.Seen);
    QCOMPARE(seen.Title, QStringLiteral("Quelmar"));
    QCOMPARE(seen.Text, QString::fromUtf8(quelmar::NoOpenGLMessage) + u'.');
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(seen.TransientParent, static_cast<QWindow*>(Form1));  // over the view

    // No second box, while frames tick and the panel runs the simulation.
    guitest::SeenBox again;
    guitest::WatchNextBox(again);
    frmOptions->Button1->click();
    QVERIFY(Form1->Running);
    const auto frames = Form1->FrameCount;
    QTRY_VERIFY(Form1->Simulation->Count >= 3);
    QVERIFY(Form1->FrameCount > frames);
    frmOptions->Button4->click();
    QTRY_VERIFY(frmAbout->isVisible());
    Form1->FormResize();
    QTest::qWait(200);
    QVERIFY(!again.Seen);
    frmOptions->Button3->click();
    QCOMPARE(Form1->Simulation->Count, 0);
  }
};

QUELMAR_GUI_TEST_MAIN(NoOpenGLTest)
#include "NoOpenGLTest.moc"
