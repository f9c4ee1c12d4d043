// The error path: what a handler throws ends that handler, shows an error
// box, and the program goes on.
#include <QPushButton>
#include <stdexcept>

#include "tests/support/GuiTest.h"

// Drives the error path in the started program: a table checks the box text alone, then a click
// handler and a timer callback throw, and the box that comes up is inspected. One set of windows,
// made at the start, serves the tests, which reach the view through Form1. Each box test arms a
// watcher on a SeenBox first, then sets off the throw, then compares what the watcher recorded.
class ErrorTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;

 private slots:
  void initTestCase() { windows = guitest::StartProgram(); }
  void cleanupTestCase() { windows.reset(); }

  // The rows pin one rule: a full stop is added only when the last character sorts above '.'
  // (U+002E). So '-' (U+002D) and a space stay as they are, while '/' (U+002F) and even '?' gain
  // one.
  void boxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "'x' is not a valid floating point value"
                           << "'x' is not a valid floating point value.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("below full stop") << "Wait -"
                                     << "Wait -";
    QTest::newRow("blank") << "Trailing "
                           << "Trailing ";
    QTest::newRow("slash sorts above") << "a/"
                                       << "a/.";
    QTest::newRow("question mark") << "Why?"
                                   << "Why?.";
    QTest::newRow("Cyrillic") << QStringLiteral("Ошибка") << QStringLiteral("Ошибка.");
    // A NUL shows as its mark; as the last character it sorts below '.'.
    const QChar nul(u'\0'), mark(u'\u2400');
    QTest::newRow("NUL inside") << QStringLiteral("'5.") + nul + QStringLiteral("5' is bad")
                                << QStringLiteral("'5.") + mark + QStringLiteral("5' is bad.");
    // The rule must look at the NUL itself: its mark, U+2400, sorts above '.' and would gain a
    // full stop.
    QTest::newRow("NUL last") << QStringLiteral("a") + nul << QStringLiteral("a") + mark;
  }
  void boxText() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(quelmar::ErrorBoxText(message), text);
  }

  void exceptionInAHandlerShowsTheErrorBox() {
    QPushButton button(QStringLiteral("throw"));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    bool finished = false;
    QObject::connect(&button, &QPushButton::clicked, [&] {
      button.grabMouse();
      throw std::runtime_error("'abc' is not a valid floating point value");
      finished = true;  // the rest of the handler is skipped
    });

    guitest::SeenBox seen;
    bool grabReleased = false;
    // Armed before the click, because Seen is checked straight after mouseClick returns, with no
    // further wait for a box.
    guitest::WatchNextBox(seen, [&] { grabReleased = QWidget::mouseGrabber() == nullptr; });
    QTest::mouseClick(&button, Qt::LeftButton);

    QVERIFY(seen.Seen);
    QCOMPARE(seen.Title, QStringLiteral("Quelmar"));
    QCOMPARE(seen.Text, QStringLiteral("'abc' is not a valid floating point value."));
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.Modality, Qt::ApplicationModal);
    QCOMPARE(seen.TransientParent, static_cast<QWindow*>(Form1));
    QVERIFY(!finished);
    QVERIFY(grabReleased);

    // The loop goes on: frames are drawn and the same handler can fail again.
    const std::uint64_t frames = Form1->FrameCount;
    QTRY_VERIFY(Form1->FrameCount > frames + 2);
    // Cleared so that the first box's record cannot satisfy the second check.
    seen = {};
    guitest::WatchNextBox(seen);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(seen.Seen);
  }

  void exceptionInATimerHandler() {
    guitest::SeenBox seen;
    guitest::WatchNextBox(seen);
    // Thrown from the event loop, so the test has to wait for the box; an empty message gives an
    // empty text.
    QTimer::singleShot(0, [] { throw std::logic_error(""); });
    QTRY_VERIFY(seen.Seen);
    QCOMPARE(seen.Text, QString());
    QVERIFY(Form1->Timer1.isActive());
  }
};

QUELMAR_GUI_TEST_MAIN(ErrorTest)
#include "ErrorTest.moc"
