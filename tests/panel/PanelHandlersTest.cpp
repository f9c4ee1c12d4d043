// The panel's handlers: start, pause, stop, the voltage fields' key filter,
// the distance caption and the about button.
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QtTest>

#include "model/ElectronsListClass.h"
#include "panel/Beep.h"
#include "panel/ConvertError.h"
#include "panel/Unit2.h"
#include "panel/Unit3.h"
#include "tests/support/GuiTest.h"
#include "view/Unit1.h"

using guitest::Anode;
using guitest::Cathode;
using guitest::SameGrid;
using guitest::Sim;
using guitest::Solved;

// Drives the real program windows through the panel's buttons and fields and checks what reaches
// the simulation, the drawn frame, the beep count and the about window. The windows are built once
// and shared, so init() puts view, locale, voltages and about window back before each test and
// stops the frame timer. Electrons then appear and move only when a test draws a frame, which
// makes the counts exact. Handlers are called directly where a thrown error is wanted as text, and
// clicked where the application's own error box is under test.
class PanelHandlersTest : public QObject {
  Q_OBJECT

  std::unique_ptr<quelmar::ProgramWindows> windows;

  // The start button's error, or an empty text when it started.
  QString Start() {
    // Called directly, the handler lets the conversion error out to here, so no box opens. An
    // exception of another type is not caught and fails the test.
    try {
      frmOptions->Button1Click();
    } catch (const quelmar::ConvertError& error) {
      return QString::fromUtf8(error.what());
    }
    return {};
  }

  // Filled by the box watcher while a click is being handled. It is a member so that
  // ClickStartExpectingError can return a reference to it; the next call overwrites what that
  // reference shows.
  guitest::SeenBox seen;

  // Presses the start button as the user does and reads the error box that
  // the application's error path shows for it.
  const guitest::SeenBox& ClickStartExpectingError() {
    // Cleared first, so that a box seen in an earlier data row cannot pass for this one. The
    // watcher is armed before the click because the box opens and is answered within it; the
    // result is read as soon as the click returns.
    seen = {};
    guitest::WatchNextBox(seen);
    QTest::mouseClick(frmOptions->Button1, Qt::LeftButton);
    return seen;
  }

 private slots:
  void initTestCase() { windows = guitest::StartProgram(); }
  void cleanupTestCase() { windows.reset(); }

  // Runs before each test and each data row. The C locale makes the full stop the decimal
  // separator, which the number texts in most tests rely on.
  void init() {
    QLocale::setDefault(QLocale::c());
    guitest::ResetView();
    // Frames are drawn by hand here, one at a time.
    Form1->Timer1.stop();
    Cathode().setText(QStringLiteral("-1"));
    Anode().setText(QStringLiteral("20"));
    frmAbout->hide();
  }
  // Runs after a failed test as well, so a German locale left by commaLocale_typesAndParsesCommas
  // does not leak out and the timer runs again.
  void cleanup() {
    QLocale::setDefault(QLocale::c());
    Form1->Timer1.start();
  }

  void start_withInitialFields() {
    QCOMPARE(Start(), QString());
    QVERIFY(Form1->Running);
    // The scale is 255 divided by the anode voltage: 255 / 20 = 12.75.
    QCOMPARE(Sim().Scale, 12.75);
    QVERIFY(SameGrid(Sim().Potential, Solved(-1, 20)));
    // Starting makes no electron by itself; each frame drawn while running adds one.
    QCOMPARE(Sim().Count, 0);
    Form1->DrawFrame();
    QCOMPARE(Sim().Count, 1);
  }

  void pauseAndStartAgain_keepsTheSameElectrons() {
    Start();
    for (int k = 0; k < 3; ++k) Form1->DrawFrame();
    QCOMPARE(Sim().Count, 3);
    // The addresses serve as identities: if a second start rebuilt the electrons, equal counts
    // alone would not show it.
    std::vector<const quelmar::TElectron*> before;
    std::vector<double> xs;
    for (const auto& e : Sim().Items) {
      before.push_back(e.get());
      xs.push_back(e->X);
    }

    frmOptions->Button2Click();
    QVERIFY(!Form1->Running);
    Form1->DrawFrame();  // paused: nothing moves, nothing is made
    QCOMPARE(Sim().Count, 3);
    for (int k = 0; k < 3; ++k) QCOMPARE(Sim().Items[k]->X, xs[k]);

    QCOMPARE(Start(), QString());
    QVERIFY(Form1->Running);
    QCOMPARE(Sim().Count, 3);
    Form1->DrawFrame();
    QCOMPARE(Sim().Count, 4);  // one new electron, the three old ones go on
    for (int k = 0; k < 3; ++k) {
      QCOMPARE(Sim().Items[k].get(), before[k]);
      // One frame must move each old electron, which shows that the swarm resumed and was not just
      // kept.
      QVERIFY(Sim().Items[k]->X != xs[k]);
    }
  }

  // A start without a pause solves the field again for the new voltage and leaves the electrons
  // already in flight alone. The scale follows the anode: 255 / 40 = 6.375.
  void startWhileRunning_resolvesUnderTheElectrons() {
    Start();
    for (int k = 0; k < 5; ++k) Form1->DrawFrame();
    Anode().setText(QStringLiteral("40"));
    QCOMPARE(Start(), QString());
    QCOMPARE(Sim().Count, 5);
    QCOMPARE(Sim().Scale, 255.0 / 40);
    QVERIFY(SameGrid(Sim().Potential, Solved(-1, 40)));
  }

  void stop_clearsTheSwarmAndKeepsTheField() {
    // The picture before the start is the reference: after the stop the frame must match it pixel
    // for pixel, so no trace of an electron may remain.
    const QImage sceneOnly = guitest::Frame().Image;
    QTest::mouseClick(frmOptions->Button1, Qt::LeftButton);
    QVERIFY(Form1->Running);
    for (int k = 0; k < 40; ++k) Form1->DrawFrame();
    QCOMPARE(Sim().Count, 40);
    QVERIFY(guitest::Frame().Image != sceneOnly);  // the electrons show

    QTest::mouseClick(frmOptions->Button3, Qt::LeftButton);
    QVERIFY(!Form1->Running);
    QCOMPARE(Sim().Count, 0);
    QVERIFY(Sim().Items.empty());
    QCOMPARE(Sim().Scale, 12.75);
    QVERIFY(SameGrid(Sim().Potential, Solved(-1, 20)));
    QCOMPARE(guitest::Frame().Image, sceneOnly);
    // Counted again after the frame above, since a frame drawn while stopped must not make an
    // electron.
    QCOMPARE(Sim().Count, 0);
  }

  void pause_drawsOnlyTheScene() {
    frmOptions->CheckBox8->setChecked(true);  // not even the potential map
    const QImage sceneOnly = guitest::Frame().Image;
    QCOMPARE(Start(), QString());
    for (int k = 0; k < 40; ++k) Form1->DrawFrame();
    QTest::mouseClick(frmOptions->Button2, Qt::LeftButton);
    QVERIFY(!Form1->Running);
    // Paused electrons are left out of the picture but stay in the list, so the frame equals the
    // bare scene while the count is still 40.
    QCOMPARE(guitest::Frame().Image, sceneOnly);
    QCOMPARE(Sim().Count, 40);
  }

  void badVoltage_isReportedAndChangesNothing_data() {
    QTest::addColumn<QString>("cathode");
    QTest::addColumn<QString>("anode");
    QTest::addColumn<QString>("message");
    const auto bad = [](const QString& text) {
      // The box ends the message with a full stop; the error's own text, which Start() returns in
      // other tests, has none.
      return QStringLiteral("'%1' is not a valid floating point value.").arg(text);
    };
    QTest::newRow("empty cathode") << ""
                                   << "20" << bad("");
    QTest::newRow("lone minus") << "-"
                                << "20" << bad("-");
    // The key filter lets minus signs through anywhere, as typing_data shows, so it is the
    // conversion at start that has to refuse these texts.
    QTest::newRow("two minus signs") << "--1"
                                     << "20" << bad("--1");
    QTest::newRow("minus after digits") << "1-"
                                        << "20" << bad("1-");
    QTest::newRow("bad anode") << "-1"
                               << "2-0" << bad("2-0");
    // With two bad fields the error names the cathode's text, so the cathode is the first to be
    // reported.
    QTest::newRow("both bad: the cathode") << "x"
                                           << "y" << bad("x");
    QTest::newRow("tab is no blank") << "\t1"
                                     << "20" << bad("\t1");
    QTest::newRow("other separator") << "1,5"
                                     << "20" << bad("1,5");
  }
  void badVoltage_isReportedAndChangesNothing() {
    QFETCH(QString, cathode);
    QFETCH(QString, anode);
    QFETCH(QString, message);
    // A finished earlier start with other voltages: its field must survive.
    Anode().setText(QStringLiteral("30"));
    QCOMPARE(Start(), QString());
    // Paused before the bad start, so Running stays false only if the failed start does not set
    // it.
    frmOptions->Button2Click();
    Cathode().setText(cathode);
    Anode().setText(anode);
    const guitest::SeenBox& box = ClickStartExpectingError();
    QVERIFY(box.Seen);
    QCOMPARE(box.Text, message);
    QCOMPARE(box.Title, QStringLiteral("Quelmar"));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QVERIFY(!Form1->Running);
    // Still 255 / 30 = 8.5. The row with a good cathode and a bad anode shows that both texts must
    // convert before anything is changed.
    QCOMPARE(Sim().Scale, 8.5);
    QVERIFY(SameGrid(Sim().Potential, Solved(-1, 30)));
  }

  void goodVoltageTexts_data() {
    QTest::addColumn<QString>("cathode");
    QTest::addColumn<double>("value");
    // A separator without digits counts as zero, and spaces around the number are ignored, though
    // a tab is refused in the bad voltage rows.
    QTest::newRow("lone separator") << "." << 0.0;
    QTest::newRow("minus separator") << "-." << -0.0;
    QTest::newRow("blanks and exponent") << "  -2.5e1 " << -25.0;
    QTest::newRow("digits then separator") << "3." << 3.0;
  }
  void goodVoltageTexts() {
    QFETCH(QString, cathode);
    QFETCH(double, value);
    Cathode().setText(cathode);
    QCOMPARE(Start(), QString());
    QVERIFY(Form1->Running);
    QVERIFY(SameGrid(Sim().Potential, Solved(value, 20)));
  }

  void pastedText_isNotFiltered() {
    QGuiApplication::clipboard()->setText(QStringLiteral("1a"));
    Cathode().clear();
    // paste() inserts the text without a key press, so the key filter never sees it and the letter
    // arrives in the field. The conversion at start is what catches it.
    Cathode().paste();  // what the context menu's Paste does
    QCOMPARE(Cathode().text(), QStringLiteral("1a"));
    QCOMPARE(Start(), QStringLiteral("'1a' is not a valid floating point value"));
  }

  void commaLocale_typesAndParsesCommas() {
    // The windows already exist when the locale changes, so both the filter and the conversion
    // have to look up the separator when they are used, not when the panel is built.
    QLocale::setDefault(QLocale(QLocale::German));
    Cathode().clear();
    const int beeps = quelmar::BeepCount();
    QTest::keyClicks(&Cathode(), QStringLiteral("-1.,5,"));
    QCOMPARE(Cathode().text(), QStringLiteral("-1,5"));
    QCOMPARE(quelmar::BeepCount() - beeps, 2);  // the full stop and the second comma
    Anode().setText(QStringLiteral("2,5e1"));
    QCOMPARE(Start(), QString());
    QVERIFY(SameGrid(Sim().Potential, Solved(-1.5, 25)));
    // The full stop groups digits in German; it must be an error here, not be dropped to give 25.
    Anode().setText(QStringLiteral("2.5"));
    QCOMPARE(Start(), QStringLiteral("'2.5' is not a valid floating point value"));
  }

  // Each row gives the starting text, the keys, the text left and the number of beeps, one for
  // each refused key. In "+1e5" the plus and the letter are refused, which leaves "15" and two
  // beeps.
  void typing_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    const auto keys = [](const QString& typed) {
      QTestEventList list;
      list.addKeyClicks(typed);
      return list;
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
      QTestEventList list;
      list.addKeyClick(k, mods);
      return list;
    };
    QTest::newRow("one separator") << "" << keys("1.2.") << "1.2" << 1;
    QTest::newRow("separator already there") << "5.0" << keys("3.") << "5.03" << 1;
    QTest::newRow("letter") << "20" << keys("a") << "20" << 1;
    QTest::newRow("blank") << "20" << keys(" ") << "20" << 1;
    QTest::newRow("plus and exponent") << "" << keys("+1e5") << "15" << 2;
    QTest::newRow("minus anywhere") << "" << keys("--1-") << "--1-" << 0;
    QTest::newRow("enter") << "20" << key(Qt::Key_Return) << "20" << 1;
    QTest::newRow("escape") << "20" << key(Qt::Key_Escape) << "20" << 1;
    // Refused control keys beep and must not act: with "99" on the clipboard, a paste that got
    // through would leave "2099".
    QTest::newRow("ctrl+v") << "20" << key(Qt::Key_V, Qt::ControlModifier) << "20" << 1;
    QTest::newRow("ctrl+x") << "20" << key(Qt::Key_X, Qt::ControlModifier) << "20" << 1;
    QTest::newRow("backspace") << "20" << key(Qt::Key_Backspace) << "2" << 0;
    // Home and Delete turn "123" into "23"; End and Left put the cursor before the 3, and the 7
    // goes in there: "273", with no beep for the editing keys.
    QTestEventList editing;
    editing.addKeyClick(Qt::Key_Home);
    editing.addKeyClick(Qt::Key_Delete);
    editing.addKeyClick(Qt::Key_End);
    editing.addKeyClick(Qt::Key_Left);
    editing.addKeyClicks("7");
    QTest::newRow("editing keys") << "123" << editing << "273" << 0;
  }
  void typing() {
    QFETCH(QString, initial);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    for (QLineEdit* edit : {&Cathode(), &Anode()}) {
      edit->setText(initial);
      // Read anew for each field, because the beep counter runs on and is not reset between fields
      // or tests.
      const int before = quelmar::BeepCount();
      keys.simulate(edit);
      QCOMPARE(edit->text(), text);
      QCOMPARE(quelmar::BeepCount() - before, beeps);
    }
  }

  // The window system folds Ctrl+letter into a control character itself and
  // gives Delete the text DEL; neither may change the filter's decision.
  void platformKeyTexts() {
    Cathode().setText(QStringLiteral("12"));
    // With the cursor in front, the Delete event below has the "1" to remove, leaving "2"; at the
    // end of the text it would have nothing to delete.
    Cathode().setCursorPosition(0);
    int before = quelmar::BeepCount();
    // Built by hand to fix the event's text as well as its key. sendEvent delivers it at once, so
    // the text and the beeps can be checked right after.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(&Cathode(), &paste);
    QCOMPARE(Cathode().text(), QStringLiteral("12"));
    QCOMPARE(quelmar::BeepCount() - before, 1);
    before = quelmar::BeepCount();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(&Cathode(), &del);
    QCOMPARE(Cathode().text(), QStringLiteral("2"));
    QCOMPARE(quelmar::BeepCount() - before, 0);
  }

  void tab_movesTheFocusWithoutABeep() {
    frmOptions->show();
    frmOptions->activateWindow();
    // Keyboard focus needs an active window, and activation comes later from the window system, so
    // the test waits before it sets the focus.
    QVERIFY(QTest::qWaitForWindowActive(frmOptions));
    Cathode().setFocus();
    QTRY_VERIFY(Cathode().hasFocus());
    const int before = quelmar::BeepCount();
    // Tab must reach the focus handling and not be refused as Return and Escape are.
    QTest::keyClick(&Cathode(), Qt::Key_Tab);
    QVERIFY(Anode().hasFocus());
    QCOMPARE(Cathode().text(), QStringLiteral("-1"));
    QCOMPARE(quelmar::BeepCount(), before);
  }

  void trackBar_rewritesTheCaption_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0") << 0 << " Дистанция: 0 ";
    QTest::newRow("100") << 100 << " Дистанция: 100 ";
    QTest::newRow("7") << 7 << " Дистанция: 7 ";
  }
  void trackBar_rewritesTheCaption() {
    QFETCH(int, position);
    QFETCH(QString, caption);
    // A slider signals only a change of value, so a row equal to the current position would not
    // run the handler.
    frmOptions->TrackBar1->setValue(position);
    QCOMPARE(frmOptions->GroupBox3->title(), caption);
  }

  void aboutButton_centresOnEveryPress() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The positions below are worked out for this screen size, so another one fails here with a
    // clear cause.
    QCOMPARE(screen.size(), QSize(1024, 768));
    const int before = quelmar::BeepCount();
    QTest::mouseClick(frmOptions->Button4, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(frmAbout));
    QCOMPARE(quelmar::BeepCount() - before, 1);
    const QSize outer = frmAbout->frameGeometry().size();
    // The outer size includes the window frame. A window of 256 by 162 without a frame would go to
    // (384, 303).
    const QPoint centre((1024 - outer.width()) / 2, (768 - outer.height()) / 2);
    // The window system may move a window some time after the request, so positions are polled
    // rather than read once.
    QTRY_COMPARE(frmAbout->frameGeometry().topLeft(), centre);

    // Moved away first, so that the second press has to centre the window again and cannot pass by
    // leaving it in place.
    frmAbout->move(10, 20);
    QTRY_COMPARE(frmAbout->frameGeometry().topLeft(), QPoint(10, 20));
    frmOptions->Button4Click();
    QCOMPARE(quelmar::BeepCount() - before, 2);
    QTRY_COMPARE(frmAbout->frameGeometry().topLeft(), centre);
    QVERIFY(frmAbout->isVisible());
    // One about window, not two.
    int visible = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      visible += qobject_cast<TfrmAbout*>(w) && w->isVisible();
    QCOMPARE(visible, 1);

    // OK hides it; the next press shows it again, centred.
    QTest::mouseClick(frmAbout->Button1, Qt::LeftButton);
    QVERIFY(frmAbout->isHidden());
    frmAbout->move(0, 0);
    frmOptions->Button4Click();
    QVERIFY(frmAbout->isVisible());
    QTRY_COMPARE(frmAbout->frameGeometry().topLeft(), centre);
  }

  void aboutButton_neverPlacesOffTheScreen() {
    // Plain centring would give (1024 - 1200) / 2 = -88 and (768 - 900) / 2 = -66; both must be
    // held at 0. The size stays on the shared window, so a test that needs the designed size has
    // to run before this one.
    frmAbout->setFixedSize(1200, 900);  // larger than the screen
    frmOptions->Button4Click();
    QVERIFY(QTest::qWaitForWindowExposed(frmAbout));
    QTRY_COMPARE(frmAbout->frameGeometry().topLeft(), QPoint(0, 0));
  }
};

QUELMAR_GUI_TEST_MAIN(PanelHandlersTest)
#include "PanelHandlersTest.moc"
