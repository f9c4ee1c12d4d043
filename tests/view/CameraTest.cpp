// Camera input on the view: turning and panning drags, and the F1 box.
#include "tests/support/GuiTest.h"

namespace {
// One mouse action on the view at client position (x, y).
struct Step {
  enum Kind { Press, Release, Move } kind;
  // Play ignores it for a Move, which carries NoButton.
  Qt::MouseButton button;
  int x, y;
};
using Steps = QList<Step>;

// Sends the steps as Qt mouse events instead of calling the form's handlers, so the test covers
// event delivery too. A pressed button stays down across steps until its Release.
void Play(const Steps& steps) {
  for (const Step& s : steps) {
    const QPoint p(s.x, s.y);
    switch (s.kind) {
      case Step::Press: QTest::mousePress(Form1, s.button, {}, p); break;
      case Step::Release: QTest::mouseRelease(Form1, s.button, {}, p); break;
      case Step::Move: QTest::mouseMove(Form1, p); break;
    }
  }
}

constexpr auto L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
Step Press(Qt::MouseButton b, int x, int y) { return {Step::Press, b, x, y}; }
Step Release(Qt::MouseButton b, int x, int y) { return {Step::Release, b, x, y}; }
Step Move(int x, int y) { return {Step::Move, Qt::NoButton, x, y}; }
}  // namespace

// Lets a Steps list be a test data column, whose values are stored by meta type. The macro has to
// stand at global scope, hence outside the namespace.
Q_DECLARE_METATYPE(Steps)

class CameraTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;

 private slots:
  void initTestCase() { windows = guitest::StartProgram(); }
  // Runs before every data row as well, so the expected values in the table can all count from
  // angle -30, pan (0, -5) and a known pointer position.
  void init() {
    guitest::ResetView();
    QTest::mouseMove(Form1, QPoint(400, 300));
  }
  void cleanupTestCase() { windows.reset(); }

  // Turning adds one degree for each pixel to the right and ignores vertical movement: 90 pixels
  // take -30 to 60. Panning moves an eighth of a unit for each pixel, with x reversed: 16 right
  // give -2, 8 down take -5 to -4. The two flags are those left after the last step.
  void drags_data() {
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("panX");
    QTest::addColumn<double>("panY");
    QTest::addColumn<bool>("rotating");
    QTest::addColumn<bool>("panning");
    QTest::newRow("left drag 90 right")
        << Steps{Press(L, 100, 100), Move(150, 100), Move(190, 130), Release(L, 190, 130)} << 60.0 << 0.0
        << -5.0 << false << false;
    QTest::newRow("left drag there and back")
        << Steps{Press(L, 100, 100), Move(190, 100), Move(100, 100), Release(L, 100, 100)} << -30.0 << 0.0
        << -5.0 << false << false;
    // 150 pixels to the left take -30 to -180; the move after the release adds nothing.
    QTest::newRow("left drag goes on outside the window")
        << Steps{Press(L, 100, 100), Move(-50, 100), Release(L, -50, 100), Move(300, 100)} << -180.0 << 0.0
        << -5.0 << false << false;
    QTest::newRow("right drag 16 right") << Steps{Press(R, 100, 100), Move(116, 100), Release(R, 116, 100)}
                                         << -30.0 << -2.0 << -5.0 << false << false;
    QTest::newRow("right drag 8 down") << Steps{Press(R, 100, 100), Move(100, 108), Release(R, 100, 108)}
                                       << -30.0 << 0.0 << -4.0 << false << false;
    // The release outside the window is seen, so panning stops with the
    // button and plain moves afterwards pan nothing.
    QTest::newRow("right release outside")
        << Steps{Press(R, 100, 100), Move(-8, 100), Release(R, -8, 100), Move(300, 300), Move(50, 60)}
        << -30.0 << 13.5 << -5.0 << false << false;
    QTest::newRow("moves without a button")
        << Steps{Move(10, 10), Move(500, 400), Move(20, 700)} << -30.0 << 0.0 << -5.0 << false << false;
    // Left while right is held switches to turning; the right release does
    // not switch back.
    QTest::newRow("left during right drag")
        << Steps{Press(R, 100, 100), Move(108, 100),       Press(L, 108, 100),
                 Move(118, 100),     Release(R, 118, 100), Move(128, 100)}
        << -10.0 << -1.0 << -5.0 << true << false;
    QTest::newRow("middle button changes neither flag")
        << Steps{Press(M, 100, 100), Move(140, 100), Release(M, 140, 100)} << -30.0 << 0.0 << -5.0 << false
        << false;
    // Qt moves the pointer to a press's position before the press.
    QTest::newRow("middle press keeps a turn going")
        << Steps{Press(L, 100, 100), Move(110, 100), Press(M, 200, 100), Move(205, 100)} << 75.0 << 0.0
        << -5.0 << true << false;
  }
  // Compares the state only once the whole sequence has played. In the last row 10 pixels, then
  // the 90 of Qt's own move to the middle press, then 5 more take -30 to 75.
  void drags() {
    QFETCH(Steps, steps);
    QFETCH(double, angle);
    QFETCH(double, panX);
    QFETCH(double, panY);
    QFETCH(bool, rotating);
    QFETCH(bool, panning);
    Play(steps);
    QCOMPARE(Form1->Angle, angle);
    QCOMPARE(Form1->PanX, panX);
    QCOMPARE(Form1->PanY, panY);
    QCOMPARE(Form1->RotateDrag, rotating);
    QCOMPARE(Form1->PanDrag, panning);
    // The position follows plain moves too: the row without a button ends at (20, 700) and expects
    // just that, so a later drag does not start from a stale point.
    QCOMPARE(Form1->LastX, steps.last().x);
    QCOMPARE(Form1->LastY, steps.last().y);
    // Leave no button held for the next case.
    QTest::mouseRelease(Form1, Qt::LeftButton, {}, QPoint(steps.last().x, steps.last().y));
    // The right button needs no such release, since each row that presses it also releases it. The
    // rows that end while turning leave left down, and the last one middle as well.
    QTest::mouseRelease(Form1, Qt::MiddleButton, {}, QPoint(steps.last().x, steps.last().y));
  }

  void anyPressRemembersItsPosition() {
    // (Through Qt a press always follows a move to its position.)
    Form1->FormMouseDown(Qt::MiddleButton, 7, 9);
    // Neither value matches the pointer position set by init, so only the press handler can have
    // stored them.
    QCOMPARE(Form1->LastX, 7);
    QCOMPARE(Form1->LastY, 9);
    QVERIFY(!Form1->RotateDrag && !Form1->PanDrag);
  }

  // The 30 pixel drag takes the angle from -30 to exactly 0. The frame timer is stopped so that no
  // tick comes between the drag and the frame examined.
  void dragTurnsTheDrawnScene() {
    Form1->Timer1.stop();
    Play({Press(L, 100, 100), Move(130, 100), Release(L, 130, 100)});
    const auto& f = guitest::Frame();
    QCOMPARE(Form1->Angle, 0.0);
    // At angle 0 the view looks straight along -z: the anode's front face
    // faces the light fully and its right edge is upright.
    QVERIFY(guitest::ColourNear(f, 6.5, 0.25, 2, {255, 26, 26}, 0));
    // This element is the sine of the angle: 0 here, -0.5 at the starting -30.
    QVERIFY(std::abs(f.ModelView[8]) < 1e-12);
    Form1->Timer1.start();
  }

  void f1ShowsTheInformationBox() {
    guitest::SeenBox seen;
    bool framesGoOn = false;
    guitest::WatchNextBox(seen, [&] {
      const std::uint64_t before = Form1->FrameCount;
      // qWaitFor runs the event loop, so the frame timer can fire while the callback waits with
      // the box still open.
      framesGoOn = QTest::qWaitFor([&] { return Form1->FrameCount >= before + 3; }, 5000);
    });
    QTest::keyClick(Form1, Qt::Key_F1);
    QVERIFY(seen.Seen);
    QCOMPARE(seen.Title, QStringLiteral("О программе"));
    QCOMPARE(seen.Text, QStringLiteral("Разработчик: Dorvaine\nДата создания: Сентябрь 2004"));
    QCOMPARE(seen.Icon, QMessageBox::NoIcon);
    QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Window modal, where the error box is application modal.
    QCOMPARE(seen.Modality, Qt::WindowModal);
    QCOMPARE(seen.TransientParent, static_cast<QWindow*>(Form1));
    QVERIFY(seen.StaysOnTop);
    QVERIFY2(framesGoOn, "frames go on while the box is open");
  }

  void otherKeysDoNothing() {
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_Escape, Qt::Key_A, Qt::Key_Return}) {
      QTest::keyClick(Form1, key);
      QVERIFY(!QApplication::activeModalWidget());
    }
    // Still the angle init set, so none of the keys turned the view.
    QCOMPARE(Form1->Angle, -30.0);
  }
};

QUELMAR_GUI_TEST_MAIN(CameraTest)
#include "CameraTest.moc"
