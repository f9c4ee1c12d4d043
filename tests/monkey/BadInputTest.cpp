// Inputs at the edges, each with a defined answer: infinite voltages, texts
// pasted past the key filter (letters, tabs, markup, NULs, thousands of digits),
// a main window collapsed to no height, and a start pressed many times in a
// row.
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <cmath>
#include <limits>

#include "HangGuard.h"
#include "model/ElectronsListClass.h"
#include "tests/support/GuiTest.h"

using guitest::Anode;
using guitest::Cathode;
using guitest::SameGrid;
using guitest::Sim;
using guitest::Solved;

namespace {

// Answers every message box that opens while it lives, and notes what the
// boxes showed and how long after the guard's start each one was up.
class BoxGuard {
 public:
  struct Seen {
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    qint64 ShownAfterMs = 0;
  };

  BoxGuard() {
    clock_.start();
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      boxes.push_back({box->text(), box->textFormat(), clock_.elapsed()});
      box->button(QMessageBox::Ok)->click();
    });
    poll_.start();
  }

  std::vector<Seen> boxes;

 private:
  QElapsedTimer clock_;
  QTimer poll_;
};

// The box's text for a field's text; a NUL in it shows as its mark.
QString Message(const QString& text) {
  QString shown = text;
  shown.replace(QChar(u'\0'), QChar(u'\u2400'));
  return QStringLiteral("'%1' is not a valid floating point value.").arg(shown);
}

}  // namespace

class BadInputTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;
  // A box that took minutes to lay out would otherwise hold the test until
  // ctest's timeout.
  std::unique_ptr<monkey::HangGuard> guard;

  void PasteInto(QLineEdit& field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    field.clear();
    field.paste();  // what the context menu's Paste does: no key filter
  }

 private slots:
  void initTestCase() {
    guard = std::make_unique<monkey::HangGuard>(std::chrono::seconds(20));
    windows = guitest::StartProgram();
    QLocale::setDefault(QLocale::c());
  }
  void cleanupTestCase() {
    windows.reset();
    guard.reset();
  }
  void init() {
    guitest::ResetView();
    Form1->Timer1.start();
    Cathode().setText(QStringLiteral("-1"));
    Anode().setText(QStringLiteral("20"));
  }

  void infiniteVoltages_startWithoutAnError_data() {
    QTest::addColumn<QString>("cathode");
    QTest::addColumn<QString>("anode");
    QTest::addColumn<double>("cathodeValue");
    QTest::addColumn<double>("anodeValue");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("anode 1e400") << "-1"
                                 << "1e400" << -1.0 << inf;
    QTest::newRow("cathode -1e400") << "-1e400"
                                    << "20" << -inf << 20.0;
    QTest::newRow("both") << "-1e400"
                          << "1e400" << -inf << inf;
  }
  void infiniteVoltages_startWithoutAnError() {
    QFETCH(QString, cathode);
    QFETCH(QString, anode);
    QFETCH(double, cathodeValue);
    QFETCH(double, anodeValue);
    PasteInto(Cathode(), cathode);
    PasteInto(Anode(), anode);
    BoxGuard boxes;
    QTest::mouseClick(frmOptions->Button1, Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(boxes.boxes.empty());
    QVERIFY(Form1->Running);
    QCOMPARE(Sim().Scale, 0.0);  // 255 over an infinite voltage
    QVERIFY(SameGrid(Sim().Potential, Solved(cathodeValue, anodeValue)));

    // Frames go on, with the map on: a colour of 0 times an infinite or
    // NaN potential shows black, like every other cell of a map scaled by 0.
    Form1->Timer1.stop();
    frmOptions->CheckBox8->setChecked(true);
    frmOptions->CheckBox3->setChecked(false);
    Form1->Angle = 0;
    for (int k = 0; k < 30; ++k) Form1->DrawFrame();
    QVERIFY(Sim().Count > 0 && Sim().Count <= 30);
    const auto& f = guitest::Frame();
    QVERIFY(guitest::BlackAround(f, -5, 5, -2.1, 4));
    QVERIFY(guitest::BlackAround(f, 5, 5, -2.1, 4));
    QVERIFY(guitest::BlackAround(f, 0, 2, -2.1, 4));

    // And the program goes on as before once the voltages are finite again.
    QTest::mouseClick(frmOptions->Button3, Qt::LeftButton);
    QCOMPARE(Sim().Count, 0);
    Cathode().setText(QStringLiteral("-1"));
    Anode().setText(QStringLiteral("20"));
    QTest::mouseClick(frmOptions->Button1, Qt::LeftButton);
    QCOMPARE(Sim().Scale, 12.75);
    QVERIFY(SameGrid(Sim().Potential, Solved(-1, 20)));
    Form1->Timer1.start();
  }

  void pastedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("exponent past the long range") << "1e4999" << false << 0.0;
    QTest::newRow("letters") << "1a2b" << false << 0.0;
    QTest::newRow("leading tab") << "\t5" << false << 0.0;
    QTest::newRow("tab inside") << "1\t2" << false << 0.0;
    QTest::newRow("line break") << "1\n2" << false << 0.0;
    QTest::newRow("other digits") << "١٢" << false << 0.0;
    QTest::newRow("blanks between digits") << QStringLiteral("1 ").repeated(3000) << false << 0.0;
    QTest::newRow("5000 digits, beyond the long range") << QString(5000, u'7') << false << 0.0;
    QTest::newRow("the field's 32767 digits") << QString(32767, u'9') << false << 0.0;
    QTest::newRow("a 100000-digit paste, cut at 32767") << QString(100000, u'3') << false << 0.0;
    QTest::newRow("301 digits") << QStringLiteral("1") + QString(300, u'0') << true << 1e300;
    QTest::newRow("401 digits: an infinity") << QStringLiteral("1") + QString(400, u'0') << true << inf;
    QTest::newRow("4000 digits: an infinity") << QString(4000, u'7') << true << inf;
    QTest::newRow("5000 zeros after the separator")
        << QStringLiteral("0.") + QString(5000, u'0') + u'1' << true << 0.0;
    QTest::newRow("thousands of blanks around")
        << QString(3000, u' ') + u'5' + QString(3000, u' ') << true << 5.0;
    // Markup is shown as the characters it is made of; nested tables would
    // take minutes to lay out if the box took them for markup.
    QTest::newRow("bold markup") << "<b>1</b>" << false << 0.0;
    QTest::newRow("an entity") << "&lt;1" << false << 0.0;
    QTest::newRow("nested tables") << QStringLiteral("<table><tr><td>").repeated(40) << false << 0.0;
    // A NUL would end a C string: the box still shows the whole text.
    const QChar nul(u'\0');
    QTest::newRow("NUL inside") << QStringLiteral("5.") + nul + QStringLiteral("5") << false << 0.0;
    QTest::newRow("NUL first and last") << nul + QStringLiteral("12") + nul << false << 0.0;
  }
  void pastedText() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    PasteInto(Cathode(), text);
    const QString inField = text.left(Cathode().maxLength());
    QCOMPARE(Cathode().text(), inField);  // nothing filtered on the way in

    BoxGuard boxes;
    QTest::mouseClick(frmOptions->Button1, Qt::LeftButton);
    if (accepted) {
      QTest::qWait(20);
      QVERIFY(boxes.boxes.empty());
      QVERIFY(Form1->Running);
      QVERIFY(SameGrid(Sim().Potential, Solved(value, 20)));
      return;
    }
    QTRY_COMPARE(boxes.boxes.size(), std::size_t{1});
    const BoxGuard::Seen& box = boxes.boxes.front();
    QCOMPARE(box.Format, Qt::PlainText);
    QVERIFY(box.Text == Message(inField));
    QVERIFY2(box.ShownAfterMs < 5000, qPrintable(QStringLiteral("%1 ms").arg(box.ShownAfterMs)));
    QVERIFY(!Form1->Running);
    qInfo("%lld characters shown after %lld ms", static_cast<long long>(box.Text.size()),
          static_cast<long long>(box.ShownAfterMs));
  }

  void collapsedMainWindow_drawsAFiniteFrame() {
    QTest::mouseClick(frmOptions->Button1, Qt::LeftButton);
    frmOptions->CheckBox8->setChecked(true);
    Form1->resize(Form1->width(), 0);
    // The window system keeps a window at least a pixel high.
    QTRY_VERIFY(Form1->height() <= 1);
    const std::uint64_t frames = Form1->FrameCount;
    QTRY_VERIFY(Form1->FrameCount >= frames + 5);
    const auto& f = guitest::Frame();
    QCOMPARE(f.Viewport[2], Form1->width() * Form1->devicePixelRatio());
    for (double m : f.Projection) QVERIFY(std::isfinite(m));
    for (double m : f.ModelView) QVERIFY(std::isfinite(m));
    QCOMPARE(f.Image.width(), f.Viewport[2]);
    QVERIFY(Sim().Count > 0);  // the simulation went on meanwhile

    quelmar::ArrangeWindows(*Form1, *frmOptions, *frmAbout);
    QTRY_COMPARE(Form1->size(), QSize(824, 768));
    QTRY_COMPARE(guitest::Frame().Image.size(), QSize(824, 768) * Form1->devicePixelRatio());
  }

  void startPressedManyTimesInARow() {
    BoxGuard boxes;
    // Through the panel's window, as the window system delivers clicks: the
    // loop runs between them, and frames are drawn when they fall due.
    QWindow* panel = frmOptions->windowHandle();
    const QPoint start = frmOptions->Button1->mapTo(frmOptions, frmOptions->Button1->rect().center());
    // Counting starts after the first press: on a busy machine a tick can fall
    // due before the simulation runs, and that one adds no electron.
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, start);
    const std::uint64_t first = Form1->FrameCount;
    const std::uint64_t electrons = static_cast<std::uint64_t>(Sim().Count);
    QElapsedTimer clock;
    clock.start();
    // Presses go on for at least 25 more and until 14 periods have passed, so
    // that ticks fall due between them however fast one solve is.
    for (int k = 0; k < 25 || clock.elapsed() < 700; ++k)
      QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, start);
    const qint64 elapsed = clock.elapsed();
    const std::uint64_t frames = Form1->FrameCount - first;

    QVERIFY(boxes.boxes.empty());
    QVERIFY(Form1->Running);
    QCOMPARE(Sim().Scale, 12.75);
    QVERIFY(SameGrid(Sim().Potential, Solved(-1, 20)));
    // The ticks that fell due during the solves came late, merged: never
    // more frames than periods, and one electron per frame drawn.
    QVERIFY2(frames <= static_cast<std::uint64_t>(elapsed / 47 + 1),
             qPrintable(QStringLiteral("%1 frames in %2 ms").arg(frames).arg(elapsed)));
    QVERIFY(frames >= 10);
    QCOMPARE(static_cast<std::uint64_t>(Sim().Count) - electrons, frames);
    const std::uint64_t after = Form1->FrameCount;
    QTRY_VERIFY(Form1->FrameCount >= after + 5);
  }
};

QUELMAR_GUI_TEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
