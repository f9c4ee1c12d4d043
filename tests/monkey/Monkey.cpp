/*
 * Drives the program's windows with seeded random input for a set time and records what breaks.
 * Three timers share the GUI thread: Act performs one weighted random action per tick, Answer
 * deals with the menus, boxes and stuck drags that result, and Watch checks once a second that
 * frames still come and the state holds together. Actions process events while they run, so Answer
 * can fire in the middle of one; busy_ and answering_ tell the two apart. Start begins a run, Done
 * reports when it has wound down, and Finish stops the timers and adds the last frames.
 */
#include "Monkey.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "panel/Unit2.h"
#include "panel/Unit3.h"
#include "view/Unit1.h"

namespace monkey {

namespace {

// The last actions, kept in fixed buffers so that a crash handler can print
// them without allocating.
constexpr int RecentCount = 64, RecentLength = 240;
char recent[RecentCount][RecentLength];
// Counts every line logged and is not wrapped itself; the slot is this number modulo RecentCount.
// DumpRecent needs the full count to know whether the ring has filled.
std::atomic<unsigned> recentNext{0};
const bool logEverything = std::getenv("QUELMAR_MONKEY_LOG") != nullptr;

QString Name(const QWindow* window) {
  // A widget has no window handle until its native window exists, so the handles are compared on
  // each call and not kept.
  if (window == Form1) return QStringLiteral("view");
  if (frmOptions && window == frmOptions->windowHandle()) return QStringLiteral("panel");
  if (frmAbout && window == frmAbout->windowHandle()) return QStringLiteral("about");
  return QStringLiteral("window");
}

QString Describe(QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }

QString Describe(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return QStringLiteral("left");
    case Qt::RightButton: return QStringLiteral("right");
    default: return QStringLiteral("middle");
  }
}

// A short, printable picture of a text that may be long or have control
// characters in it.
QString Preview(const QString& text) {
  // The count at the end is that of the whole text, so a cut is visible in the log. A tab followed
  // by 1 shows as "~1" (2 chars).
  QString shown = text.left(40);
  for (QChar& c : shown)
    if (c.unicode() < 32) c = u'~';
  return QStringLiteral("\"%1\"%2 (%3 chars)")
      .arg(shown, text.size() > 40 ? QStringLiteral("...") : QString())
      .arg(text.size());
}

// A key for the actor: its code, its modifiers and the text the window
// system would give it.
struct KeyStroke {
  Qt::Key Code;
  Qt::KeyboardModifiers Mods;
  // Empty for keys that type nothing, such as the arrows; a field then gets the key code alone.
  const char16_t* Text;
};

// Key picks an entry uniformly, so a key's chance is its share of the table: F1 stands here twice
// and comes up twice as often as F2.
const KeyStroke Strokes[] = {
    {Qt::Key_Tab, Qt::NoModifier, u"\t"},
    {Qt::Key_Backtab, Qt::ShiftModifier, u""},
    {Qt::Key_Return, Qt::NoModifier, u"\r"},
    {Qt::Key_Enter, Qt::KeypadModifier, u"\r"},
    {Qt::Key_Escape, Qt::NoModifier, u"\x1b"},
    {Qt::Key_Backspace, Qt::NoModifier, u"\b"},
    {Qt::Key_Delete, Qt::NoModifier, u"\x7f"},
    {Qt::Key_Left, Qt::NoModifier, u""},
    {Qt::Key_Right, Qt::NoModifier, u""},
    {Qt::Key_Up, Qt::NoModifier, u""},
    {Qt::Key_Down, Qt::NoModifier, u""},
    {Qt::Key_Home, Qt::NoModifier, u""},
    {Qt::Key_End, Qt::NoModifier, u""},
    {Qt::Key_PageUp, Qt::NoModifier, u""},
    {Qt::Key_PageDown, Qt::NoModifier, u""},
    {Qt::Key_Insert, Qt::NoModifier, u""},
    {Qt::Key_Space, Qt::NoModifier, u" "},
    {Qt::Key_F1, Qt::NoModifier, u""},
    {Qt::Key_F1, Qt::NoModifier, u""},
    {Qt::Key_F2, Qt::NoModifier, u""},
    {Qt::Key_V, Qt::ControlModifier, u"\x16"},
    {Qt::Key_C, Qt::ControlModifier, u"\x03"},
    {Qt::Key_X, Qt::ControlModifier, u"\x18"},
    {Qt::Key_Z, Qt::ControlModifier, u"\x1a"},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, u"\x1a"},
    {Qt::Key_Y, Qt::ControlModifier, u"\x19"},
    {Qt::Key_A, Qt::ControlModifier, u"\x01"},
    {Qt::Key_H, Qt::ControlModifier, u"\b"},
    {Qt::Key_Insert, Qt::ShiftModifier, u""},
    {Qt::Key_Insert, Qt::ControlModifier, u""},
    {Qt::Key_Delete, Qt::ShiftModifier, u""},
    {Qt::Key_Home, Qt::ShiftModifier, u""},
    {Qt::Key_End, Qt::ShiftModifier, u""},
    {Qt::Key_Left, Qt::ControlModifier, u""},
    {Qt::Key_Backspace, Qt::ControlModifier, u""},
    {Qt::Key_F4, Qt::AltModifier, u""},
    {Qt::Key_0, Qt::NoModifier, u"0"},
    {Qt::Key_5, Qt::NoModifier, u"5"},
    {Qt::Key_Period, Qt::NoModifier, u"."},
    {Qt::Key_Comma, Qt::NoModifier, u","},
    {Qt::Key_Minus, Qt::NoModifier, u"-"},
    {Qt::Key_Plus, Qt::NoModifier, u"+"},
    {Qt::Key_E, Qt::NoModifier, u"e"},
    {Qt::Key_E, Qt::ShiftModifier, u"E"},
    {Qt::Key_unknown, Qt::NoModifier, u"ж"},
    {Qt::Key_unknown, Qt::NoModifier, u"€"},
};

// What typing into a voltage field mostly is: digits, signs and separators,
// with some letters and blanks.
constexpr char16_t Typeable[] = u"0123456789012345678901234567890123456789..,,--+eE a\t";

const char16_t* const GoodVoltages[] = {u"-1", u"20",  u"0",    u"5",  u"-7.5", u"40", u".",
                                        u"-.", u"100", u"3.25", u"-0", u"12.5", u"200"};

// A key press and release as the window system delivers them, the
// modifiers on the event. (Qt Test's own helpers press the modifier keys
// first and then go on with a window that these may have closed, such as a
// context menu that Alt closes.)
void SendKey(QWindow* window, Qt::Key code, const QString& text = {},
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The press may close and destroy the window, for instance a box answered with Return. The
  // guarded pointer turns null then, and no release is sent to a dead window.
  QPointer<QWindow> guard(window);
  qt_handleKeyEvent(window, QEvent::KeyPress, code, mods, text);
  // This runs due timers as well, so Answer can step in between the press and the release.
  QCoreApplication::processEvents();
  if (!guard) return;
  qt_handleKeyEvent(window, QEvent::KeyRelease, code, mods, text);
  QCoreApplication::processEvents();
}

void SendChar(QWindow* window, QChar c) {
  // Qt's codes for Latin letters are those of the capitals, so e is sent as Key_E with the text
  // "e". For digits and signs the code equals the character: 5 is 0x35 in both.
  const Qt::Key code = c == u'\t'                          ? Qt::Key_Tab
                       : c.isLetter() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode())
                                                           : Qt::Key(c.unicode());
  SendKey(window, code, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
}

}  // namespace

// Both generators derive from the one seed, so the logged seed is enough to set up both sequences
// again. The three forms must exist already, since their buttons and the frame timer are connected
// here.
Monkey::Monkey(std::uint64_t seed, qint64 durationMs)
    : actorRng_(seed), answerRng_(seed ^ 0x9e3779b97f4a7c15u), seed_(seed), durationMs_(durationMs) {
  actor_.setInterval(5);
  answerer_.setInterval(30);
  watcher_.setInterval(1000);
  connect(&actor_, &QTimer::timeout, this, &Monkey::Act);
  connect(&answerer_, &QTimer::timeout, this, &Monkey::Answer);
  connect(&watcher_, &QTimer::timeout, this, &Monkey::Watch);

  // The order fixes the indices in ButtonPresses: 0 to 3 are the panel's buttons, 4 is the about
  // window's. The clicked signal counts presses by mouse and by keyboard alike.
  QAbstractButton* const buttons[] = {frmOptions->Button1, frmOptions->Button2, frmOptions->Button3,
                                      frmOptions->Button4, frmAbout->Button1};
  for (int k = 0; k < 5; ++k)
    connect(buttons[k], &QAbstractButton::clicked, this, [this, k] { ++stats_.ButtonPresses[k]; });
  connect(&Form1->Timer1, &QTimer::timeout, this,
          [this] { stats_.LongestFrameGapMs = std::max(stats_.LongestFrameGapMs, sinceFrame_.restart()); });
}

Monkey::~Monkey() {
  actor_.stop();
  answerer_.stop();
  watcher_.stop();
}

void Monkey::Start() {
  // Logged before the clock starts; Log then writes 0 ms.
  Log(QStringLiteral("seed %1").arg(seed_));
  clock_.start();
  sinceFrame_.start();
  // Frames drawn before the run must not count towards it.
  lastFrames_ = Form1->FrameCount;
  actor_.start();
  answerer_.start();
  watcher_.start();
}

void Monkey::Finish() {
  actor_.stop();
  answerer_.stop();
  watcher_.stop();
  // Watch has added the frames up to its last check, so only the rest is added. Moving lastFrames_
  // along keeps a second call from counting them twice.
  stats_.Frames += Form1->FrameCount - lastFrames_;
  lastFrames_ = Form1->FrameCount;
}

bool Monkey::Done() const {
  // The end of the time alone is not enough: an action may still be inside its event loop, or a
  // box or menu may be open. Answer's timer runs on after the actor's has stopped and clears these
  // away.
  return timeUp_ && !busy_ && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void Monkey::DumpRecent() {
  const unsigned next = recentNext.load();
  const unsigned first = next > RecentCount ? next - RecentCount : 0;
  const char header[] = "the monkey's last actions:\n";
  [[maybe_unused]] auto ignored = write(2, header, sizeof header - 1);
  for (unsigned k = first; k < next; ++k) {
    const char* line = recent[k % RecentCount];
    ignored = write(2, "  ", 2);
    ignored = write(2, line, std::strlen(line));
    ignored = write(2, "\n", 1);
  }
}

void Monkey::Log(const QString& what) {
  const QByteArray line =
      QStringLiteral("%1 ms: %2").arg(clock_.isValid() ? clock_.elapsed() : 0).arg(what).toUtf8();
  char* slot = recent[recentNext.load() % RecentCount];
  // Leaves room for the terminating zero, which DumpRecent's strlen relies on. Longer lines are
  // cut at 239 bytes, possibly inside a character.
  const std::size_t n = std::min<std::size_t>(line.size(), RecentLength - 1);
  std::memcpy(slot, line.constData(), n);
  slot[n] = 0;
  // Moved on only after the line is in place, so a dump in the middle of the copy does not take it
  // for the newest entry.
  ++recentNext;
  if (logEverything) std::fprintf(stderr, "monkey: %s\n", line.constData());
}

void Monkey::Fail(const QString& what) {
  // A failure is only collected, and the run goes on, so one run can report several.
  failures_ << QStringLiteral("%1 ms: %2").arg(clock_.elapsed()).arg(what);
  Log(QStringLiteral("FAIL ") + what);
}

// ---- random choices ----

int Monkey::Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*rng_); }

// Like Uniform, this draws from whichever generator rng_ points to at the moment. Answer switches
// that pointer, so the same helpers serve both sequences.
bool Monkey::Chance(double p) { return std::bernoulli_distribution(p)(*rng_); }

QWindow* Monkey::RandomWindow() {
  // The panel has the most to press, the about window the least.
  struct Candidate {
    QWindow* Window;
    int Weight;
  };
  Candidate shown[3];
  int n = 0, total = 0;
  // A window of no width or height has no point to click on.
  const auto usable = [](const QWindow* w) {
    return w && w->isVisible() && w->width() > 0 && w->height() > 0;
  };
  if (usable(Form1)) shown[n++] = {Form1, 2};
  if (usable(frmOptions->windowHandle())) shown[n++] = {frmOptions->windowHandle(), 3};
  if (usable(frmAbout->windowHandle())) shown[n++] = {frmAbout->windowHandle(), 1};
  for (int k = 0; k < n; ++k) total += shown[k].Weight;
  if (total == 0) return nullptr;
  // With all three windows usable the total is 6: rolls 0 and 1 pick the view, 2 to 4 the panel, 5
  // the about window. A roll of 4 loses the view's 2, and the remaining 2 is below the panel's 3.
  // With no usable window the result is null, which callers must check.
  int roll = Uniform(0, total - 1);
  int k = 0;
  while (roll >= shown[k].Weight) roll -= shown[k++].Weight;
  return shown[k].Window;
}

QPoint Monkey::RandomPoint(const QWindow& window) {
  // Both ends of Uniform's range can come up, hence the - 1. The max keeps the range valid for a
  // window without width or height.
  return {Uniform(0, std::max(0, window.width() - 1)), Uniform(0, std::max(0, window.height() - 1))};
}

QLineEdit& Monkey::RandomField() {
  return Chance(0.5) ? *frmOptions->LabeledEdit1.Edit : *frmOptions->LabeledEdit2.Edit;
}

Qt::KeyboardModifiers Monkey::RandomModifiers() {
  // Each modifier comes up once in 20 draws, so 17 of 20 actions go without one.
  const int roll = Uniform(0, 19);
  if (roll == 0) return Qt::ShiftModifier;
  if (roll == 1) return Qt::ControlModifier;
  if (roll == 2) return Qt::AltModifier;
  return Qt::NoModifier;
}

QString Monkey::RandomText() {
  const auto digits = [this](int n) {
    QString s;
    s.reserve(n);
    for (int k = 0; k < n; ++k) s += QChar(u'0' + Uniform(0, 9));
    return s;
  };
  // Sixteen equally likely kinds. 15 has no case of its own and gives the empty text through the
  // default.
  switch (Uniform(0, 15)) {
    case 0: return QString::fromUtf16(GoodVoltages[Uniform(0, std::size(GoodVoltages) - 1)]);
    case 1: {
      static const char16_t* const odd[] = {
          u"1e400", u"-1e400", u"1e-400", u" 7 ", u"+2e1", u"1E+3",  u"12e",     u"1e4999", u"abc",  u"1a",
          u"\t1",   u"1\t",    u"1,5",    u"--1", u"",     u" ",     u"1-",      u"e5",     u"0x10", u"inf",
          u"nan",   u"١٢",     u"Ёлка",   u"😀",   u"1\n2", u"1\r\n", u"\u00a01", u"1e+499", u"1e500"};
      return QString::fromUtf16(odd[Uniform(0, std::size(odd) - 1)]);
    }
    case 2: {
      static const char16_t* const markup[] = {
          u"<b>x</b>",    u"&lt;1&gt;",         u"<table><tr><td>",     u"<ul><li>",
          u"<img src=x>", u"<a href='#'>1</a>", u"<!DOCTYPE html><p>1", u"<div>"};
      const QString piece = QString::fromUtf16(markup[Uniform(0, std::size(markup) - 1)]);
      return piece.repeated(Uniform(1, 40));
    }
    // Reaches past the 32767 characters a voltage field holds, so some of these texts are cut on
    // the way in.
    case 3: return digits(Uniform(100, 40000));
    case 4: return QStringLiteral("0.") + QString(Uniform(100, 6000), u'0') + u'1';
    // Half of these carry an exponent that brings a number of 300 to 400 digits back below 1, so
    // the digit count alone does not decide the value.
    case 5: return QString(Uniform(300, 6000), u'9') + (Chance(0.5) ? QStringLiteral("e-400") : QString());
    case 6: {
      QString s;
      const int n = Uniform(10, 10000);
      for (int k = 0; k < n; ++k) s.append(QChar(u'0' + Uniform(0, 9))).append(u' ');
      return s;
    }
    case 7: {
      QString s;
      const int n = Uniform(1, 500);
      for (int k = 0; k < n; ++k) s += Chance(0.3) ? QChar(u'\t') : QChar(u'0' + Uniform(0, 9));
      return s;
    }
    case 8: {
      QString s;
      const int n = Uniform(1, 200);
      for (int k = 0; k < n; ++k) s += QChar(Uniform(32, 126));
      return s;
    }
    case 9: {
      QString s;
      const int n = Uniform(1, 100);
      for (int k = 0; k < n; ++k) {
        const int range = Uniform(0, 3);
        const int code = range == 0   ? Uniform(1, 31)
                         : range == 1 ? Uniform(0x400, 0x4ff)
                         : range == 2 ? Uniform(0xd800, 0xdfff)   // lone surrogates
                                      : Uniform(0x2000, 0x206f);  // spaces, marks, bidi controls
        s += QChar(static_cast<char16_t>(code));
      }
      return s;
    }
    case 10: return QStringLiteral("1\n").repeated(Uniform(10, 3000));
    case 11:
      return QStringLiteral("1e") + (Chance(0.5) ? QStringLiteral("-") : QString()) + digits(Uniform(1, 10));
    case 12: return QString(Uniform(0, 5000), u' ') + u'5' + QString(Uniform(0, 5000), u' ');
    case 13: return digits(Uniform(1, 5000)) + u'.' + digits(Uniform(1, 5000));
    // Feeds on earlier pastes: 5 characters on the clipboard become 10, and 20 the next time if
    // that text was put back. The cut at 70000 stops the doubling.
    case 14: return QGuiApplication::clipboard()->text().repeated(2).left(70000);
    default: return {};
  }
}

// ---- the actor ----

void Monkey::Act() {
  // The answerer's input runs the event loop, and with it this timer; what
  // the actor did there could open a box inside the answerer, and nobody
  // would be left to close it.
  if (answering_) return;
  if (clock_.elapsed() >= durationMs_) {
    // Only the actor stops here. Answer reads the flag and from then on closes whatever is open
    // without rolling for it.
    timeUp_ = true;
    actor_.stop();
    Log(QStringLiteral("time is up"));
    return;
  }
  struct Kind {
    const char* Name;
    int Weight;
    // Null for the idle kind, which lets a tick pass without input.
    void (Monkey::*Run)();
  };
  static const Kind kinds[] = {
      {"click", 14, &Monkey::Click},
      {"click a control", 20, &Monkey::ClickControl},
      {"drag", 8, &Monkey::Drag},
      {"double click", 3, &Monkey::DoubleClick},
      {"hover", 4, &Monkey::Hover},
      {"wheel", 5, &Monkey::Wheel},
      {"key", 12, &Monkey::Key},
      {"type", 8, &Monkey::Type},
      {"paste", 8, &Monkey::Paste},
      {"type a good voltage", 6, &Monkey::TypeGoodVoltage},
      {"press a button", 8, &Monkey::PressButton},
      {"resize or move", 3, &Monkey::ResizeOrMove},
      {"rearrange", 1, &Monkey::Rearrange},
      {"close a tool window", 1, &Monkey::CloseATool},
      {"activate", 2, &Monkey::Activate},
      {"idle", 4, nullptr},
  };
  static const int total = [] {
    int sum = 0;
    for (const Kind& k : kinds) sum += k.Weight;
    return sum;
  }();
  // The weights add up to 107, so a plain click has 14 chances in 107. A roll of 40 loses 14 and
  // then 20, and the 6 left is below drag's 8.
  int roll = Uniform(0, total - 1);
  const Kind* kind = kinds;
  while (roll >= kind->Weight) roll -= (kind++)->Weight;

  // Set for as long as the action runs, nested event loops included. Done waits for it, and Answer
  // uses the start time to spot an action that does not return.
  busy_ = true;
  busySince_ = clock_.elapsed();
  // Counted before it runs, so an action that finds no window and gives up is in the figure too.
  ++stats_.Actions[QString::fromLatin1(kind->Name)];
  if (kind->Run) (this->*kind->Run)();
  busy_ = false;
}

void Monkey::ClickWidget(QWidget& widget, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  QWidget* top = widget.window();
  QWindow* window = top->windowHandle();
  if (!window || !top->isVisible() || !widget.isVisible()) return;
  // Any point of the widget, not just its middle. The click goes to the top window at that point,
  // so whatever really lies there receives it, as with a real mouse.
  const QPoint local(Uniform(0, std::max(0, widget.width() - 1)),
                     Uniform(0, std::max(0, widget.height() - 1)));
  const QPoint p = widget.mapTo(top, local);
  if (!top->rect().contains(p)) return;  // cut off by a small window
  Log(QStringLiteral("%1 click %2 on %3 at %4")
          .arg(Describe(button), widget.objectName(), Name(window), Describe(p)));
  QTest::mouseClick(window, button, mods, p);
}

// A click, not setFocus, so the cursor lands at a random place in the text. It does nothing when
// the field is hidden or the point is cut off, and the focus then stays where it was.
void Monkey::FocusField(QLineEdit& field) { ClickWidget(field, Qt::LeftButton); }

void Monkey::Click() {
  QWindow* window = RandomWindow();
  if (!window) return;
  const int roll = Uniform(0, 19);
  // Of 20 rolls, 12 give the left button, 5 the right and 3 the middle one.
  const Qt::MouseButton button = roll < 12 ? Qt::LeftButton : roll < 17 ? Qt::RightButton : Qt::MiddleButton;
  const QPoint p = RandomPoint(*window);
  Log(QStringLiteral("%1 click on %2 at %3").arg(Describe(button), Name(window), Describe(p)));
  QTest::mouseClick(window, button, RandomModifiers(), p);
}

void Monkey::ClickControl() {
  // Gathered anew each time, since windows are closed and shown again during the run. Labels and
  // group boxes belong to it too, as clicks on them must do no harm either.
  QList<QWidget*> controls;
  for (QWidget* top : {static_cast<QWidget*>(frmOptions), static_cast<QWidget*>(frmAbout)}) {
    if (!top->isVisible()) continue;
    for (QWidget* w : top->findChildren<QWidget*>())
      if (w->isVisible() &&
          (qobject_cast<QAbstractButton*>(w) || qobject_cast<QSlider*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w)))
        controls << w;
  }
  if (controls.isEmpty()) return;
  const int roll = Uniform(0, 19);
  const Qt::MouseButton button = roll < 17 ? Qt::LeftButton : roll < 19 ? Qt::RightButton : Qt::MiddleButton;
  ClickWidget(*controls[Uniform(0, controls.size() - 1)], button, RandomModifiers());
}

void Monkey::Drag() {
  QWindow* window = RandomWindow();
  if (!window) return;
  const int roll = Uniform(0, 9);
  const Qt::MouseButton button = roll < 6 ? Qt::LeftButton : roll < 9 ? Qt::RightButton : Qt::MiddleButton;
  QPoint p = RandomPoint(*window);
  Log(QStringLiteral("%1 drag on %2 from %3").arg(Describe(button), Name(window), Describe(p)));
  // The press and the moves run handlers that may destroy the window, so the loop and the release
  // both ask the guard first.
  QPointer<QWindow> guard(window);
  QTest::mousePress(window, button, RandomModifiers(), p);
  const int moves = Uniform(1, 8);
  for (int k = 0; k < moves && guard; ++k) {
    // Moves may leave the window to the left or the top.
    p += QPoint(Uniform(-80, 80), Uniform(-80, 80));
    // The right and bottom edges hold the pointer, while to the left and the top it may go
    // negative. From x = 10 a move by -80 gives -70.
    p.setX(std::min(p.x(), window->width() - 1));
    p.setY(std::min(p.y(), window->height() - 1));
    QTest::mouseMove(window, p);
  }
  // The window system always reports the release to the window that took
  // the press.
  if (guard) QTest::mouseRelease(window, button, Qt::NoModifier, p);
  Log(QStringLiteral("drag ends at %1").arg(Describe(p)));
}

void Monkey::DoubleClick() {
  QWindow* window = RandomWindow();
  if (!window) return;
  const QPoint p = RandomPoint(*window);
  Log(QStringLiteral("double click on %1 at %2").arg(Name(window), Describe(p)));
  QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, p);
}

void Monkey::Hover() {
  QWindow* window = RandomWindow();
  if (!window) return;
  for (int k = Uniform(1, 5); k > 0; --k) QTest::mouseMove(window, RandomPoint(*window));
}

void Monkey::Wheel() {
  QWindow* window = RandomWindow();
  if (!window) return;
  const QPoint p = RandomPoint(*window);
  QObject* target = window;
  QPoint local = p;
  // The event is sent straight to its receiver, so the child under the pointer is looked up here,
  // with the position in its own coordinates. The view is a plain window and takes the event
  // itself.
  if (window != Form1) {
    QWidget* top = window == frmOptions->windowHandle() ? static_cast<QWidget*>(frmOptions)
                                                        : static_cast<QWidget*>(frmAbout);
    QWidget* under = top->childAt(p);
    if (under) local = under->mapFrom(top, p);
    target = under ? under : top;
  }
  // Qt counts 120 for one notch of a usual wheel. Zero can come up as well, an event that turns
  // nothing.
  const int steps = Uniform(-3, 3) * 120;
  const QPoint angle = Chance(0.8) ? QPoint(0, steps) : QPoint(steps, 0);
  Log(QStringLiteral("wheel %1 on %2 at %3").arg(steps).arg(Name(window), Describe(p)));
  QWheelEvent event(local, window->mapToGlobal(QPointF(p)), QPoint(), angle, Qt::NoButton, RandomModifiers(),
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

void Monkey::Key() {
  QWindow* window = QGuiApplication::focusWindow();
  // Half of the keys go to the window that has the focus, if it is visible; the rest go to a
  // random one, focused or not.
  if (!window || !window->isVisible() || Chance(0.5)) window = RandomWindow();
  if (!window) return;
  const KeyStroke& k = Strokes[Uniform(0, std::size(Strokes) - 1)];
  const QString text = QString::fromUtf16(k.Text);
  Log(QStringLiteral("key %1 (mods %2, text %3) to %4")
          .arg(k.Code, 0, 16)
          .arg(int(k.Mods), 0, 16)
          .arg(Preview(text), Name(window)));
  SendKey(window, k.Code, text, k.Mods);
}

void Monkey::Type() {
  QLineEdit& field = RandomField();
  // The characters below go to the panel's window, not to the field, so this click decides where
  // they end up.
  FocusField(field);
  QWindow* window = frmOptions->windowHandle();
  if (!window || !frmOptions->isVisible()) return;
  QString typed;
  // The array's size includes its terminating zero, so the last real character is at size - 2.
  for (int n = Uniform(1, 12); n > 0; --n) typed += QChar(Typeable[Uniform(0, std::size(Typeable) - 2)]);
  Log(QStringLiteral("type %1 into %2").arg(Preview(typed), field.objectName()));
  // A tab among the characters can move the focus, and the rest then goes to the next control.
  for (QChar c : typed) SendChar(window, c);
  ++stats_.Typed;
}

void Monkey::Paste() {
  QLineEdit& field = RandomField();
  const QString text = RandomText();
  QWindow* window = frmOptions->windowHandle();
  // Of 20 rolls, 8 paste directly, 4 open the context menu, 3 send Ctrl+V, 3 Shift+Insert, and 2
  // use the middle button. Pasted is not raised for Ctrl+V, and for the menu AnswerMenu raises it
  // once Paste is picked.
  const int how = Uniform(0, 19);
  if (how < 8) {
    // What the context menu's Paste does, with or without the old text
    // selected first.
    QGuiApplication::clipboard()->setText(text);
    if (Chance(0.5)) field.selectAll();
    Log(QStringLiteral("paste %1 into %2").arg(Preview(text), field.objectName()));
    field.paste();
    ++stats_.Pasted;
  } else if (how < 12) {
    // The context menu itself; the answerer picks from it.
    QGuiApplication::clipboard()->setText(text);
    Log(QStringLiteral("context menu on %1, clipboard %2").arg(field.objectName(), Preview(text)));
    ClickWidget(field, Qt::RightButton);
  } else if (how < 15) {
    // Ctrl+V is typed as a character and the key filter swallows it.
    QGuiApplication::clipboard()->setText(text);
    FocusField(field);
    Log(QStringLiteral("ctrl+v into %1, clipboard %2").arg(field.objectName(), Preview(text)));
    if (window) SendKey(window, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
  } else if (how < 18) {
    // Shift+Insert types nothing, so it pastes past the filter.
    QGuiApplication::clipboard()->setText(text);
    FocusField(field);
    Log(QStringLiteral("shift+insert into %1, clipboard %2").arg(field.objectName(), Preview(text)));
    if (window) SendKey(window, Qt::Key_Insert, {}, Qt::ShiftModifier);
    ++stats_.Pasted;
  } else {
    // The middle button pastes the selection.
    QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
    Log(QStringLiteral("middle click into %1, selection %2").arg(field.objectName(), Preview(text)));
    ClickWidget(field, Qt::MiddleButton);
    ++stats_.Pasted;
  }
}

void Monkey::TypeGoodVoltage() {
  QLineEdit& field = RandomField();
  QWindow* window = frmOptions->windowHandle();
  if (!window || !frmOptions->isVisible()) return;
  FocusField(field);
  const QString value = QString::fromUtf16(GoodVoltages[Uniform(0, std::size(GoodVoltages) - 1)]);
  Log(QStringLiteral("type good voltage %1 into %2").arg(value, field.objectName()));
  // Home and then Shift+End select the whole text, so the first character typed replaces it and
  // the field holds just the new value.
  SendKey(window, Qt::Key_Home);
  SendKey(window, Qt::Key_End, {}, Qt::ShiftModifier);
  for (QChar c : value) SendChar(window, c);
  ++stats_.Typed;
  // Half of the time the start button follows at once, so that the program also gets to run on
  // values from this list and does not only answer with message boxes.
  if (Chance(0.5)) ClickWidget(*frmOptions->Button1, Qt::LeftButton);
}

void Monkey::PressButton() {
  QAbstractButton* button = nullptr;
  // Four rolls in nine press the panel's Button1, and one each its other three buttons. The last
  // two go to the about window's button, or to Button1 again while that window is hidden.
  const int roll = Uniform(0, 8);
  if (roll < 4)
    button = frmOptions->Button1;
  else if (roll < 5)
    button = frmOptions->Button2;
  else if (roll < 6)
    button = frmOptions->Button3;
  else if (roll < 7)
    button = frmOptions->Button4;
  else
    button = frmAbout->isVisible() ? frmAbout->Button1 : frmOptions->Button1;
  // The click runs the button's handler, and the guard tells whether the button is still there
  // before it is asked for its focus.
  QPointer<QAbstractButton> guard(button);
  ClickWidget(*button, Qt::LeftButton);
  // Once more from the keyboard: the click gave the button the focus.
  if (guard && Chance(0.2) && button->hasFocus() && button->window()->windowHandle()) {
    Log(QStringLiteral("space on %1").arg(button->objectName()));
    SendKey(button->window()->windowHandle(), Qt::Key_Space, QStringLiteral(" "));
  }
}

void Monkey::ResizeOrMove() {
  const int which = Uniform(0, 2);
  const bool move = Chance(0.3);
  // Negative and large positions put a window partly or wholly off the screen, where it must go on
  // working.
  const QPoint to(Uniform(-50, 1000), Uniform(-50, 700));
  // Height 0 gets a chance of its own, as it would come up only once in 801 draws otherwise.
  const QSize size(Uniform(0, 1100), Chance(0.15) ? 0 : Uniform(0, 800));
  const QString what = move ? QStringLiteral("move to %1").arg(Describe(to))
                            : QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height());
  if (which == 0) {
    Log(QStringLiteral("view: ") + what);
    if (move)
      Form1->setPosition(to);
    else
      Form1->resize(size);
  } else {
    // No window system makes a window of no width or height, and Qt keeps
    // a widget window that had none and was then closed off the screen for
    // good; the main window (a plain window) is asked for height 0 above.
    QWidget* w = which == 1 ? static_cast<QWidget*>(frmOptions) : static_cast<QWidget*>(frmAbout);
    Log(w->objectName() + QStringLiteral(": ") + what);
    if (move)
      w->move(to);
    else
      w->resize(size.expandedTo(QSize(1, 1)));
  }
}

void Monkey::Rearrange() {
  // As after minimising and restoring the main window.
  Log(QStringLiteral("hide and show the view"));
  Form1->hide();
  Form1->show();
}

void Monkey::CloseATool() {
  // The title bar's close button of the panel or of the about window.
  QWidget* w = Chance(0.5) ? static_cast<QWidget*>(frmOptions) : static_cast<QWidget*>(frmAbout);
  Log(QStringLiteral("close ") + w->objectName());
  // A window that is closed and hidden drops out of RandomWindow and ClickControl until something
  // shows it again.
  w->close();
}

void Monkey::Activate() {
  QWindow* window = RandomWindow();
  if (!window) return;
  Log(QStringLiteral("activate ") + Name(window));
  // Only a request: the window system may grant it later or not at all, so no action relies on it.
  window->requestActivate();
}

// ---- the answerer ----

void Monkey::Answer() {
  // The answerer draws from its own sequence, so that how often it happens
  // to run does not change the actor's choices.
  std::mt19937_64* const actors = rng_;
  rng_ = &answerRng_;
  answering_ = true;
  AnswerOnce();
  answering_ = false;
  // Answer may have cut into an action that is still drawing numbers, so the actor's generator has
  // to be back before that action goes on.
  rng_ = actors;
}

void Monkey::AnswerOnce() {
  // Popups come first, since an open menu takes the input even in front of a box. A tick deals
  // with one thing at most, and the code for stuck drags is reached only with neither open.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    auto* menu = qobject_cast<QMenu*>(popup);
    // The same menu is met on many ticks before it is answered; comparing with the last one counts
    // it once.
    if (menu && menu != lastMenu_) {
      lastMenu_ = menu;
      ++stats_.MenusAnswered;
    }
    // At one chance in four per 30 ms tick a menu stays open for about 120 ms on average, which
    // leaves time for frames to be drawn behind it. After the time is up it goes at the next tick.
    if (!timeUp_ && !Chance(0.25)) return;
    if (menu)
      AnswerMenu(*menu);
    else
      popup->close();
    return;
  }
  if (QWidget* modal = QApplication::activeModalWidget()) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
      Log(QStringLiteral("close an unexpected modal ") + modal->metaObject()->className());
      modal->close();
      return;
    }
    if (box != lastBox_) {
      lastBox_ = box;
      ++stats_.BoxesAnswered;
      stats_.LongestBoxText = std::max<int>(stats_.LongestBoxText, box->text().size());
      Log(QStringLiteral("box %1").arg(Preview(box->text())));
    }
    if (!box->isVisible()) return;
    // On each tick 12 in 100 answer the box, 22 poke at it or at the blocked view, and 66 leave it
    // alone. A box thus stays up for about eight ticks, a quarter of a second.
    if (timeUp_ || Chance(0.12))
      AnswerBox(*box);
    else if (Chance(0.25))
      PokeWhileBlocked(*box);
    return;
  }
  if (busy_ && clock_.elapsed() - busySince_ > 1500) {
    // The actor is inside some other loop of its own: a text drag out of a
    // voltage field. Escape ends it.
    QWindow* window = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : Form1;
    Log(QStringLiteral("escape to end a drag, on ") + Name(window));
    SendKey(window, Qt::Key_Escape, QStringLiteral("\x1b"));
    ++stats_.DragsEnded;
    // Starts the wait afresh, so another Escape follows only if the action is still stuck 1.5 s
    // later.
    busySince_ = clock_.elapsed();
  }
}

void Monkey::AnswerBox(QMessageBox& box) {
  QWindow* window = box.windowHandle();
  // Without a native window there is nothing to click on yet; a later tick tries again.
  if (!window) return;
  QAbstractButton* ok = box.button(QMessageBox::Ok);
  // After the time is up the box gets the plain click on OK. Before that, half of the answers are
  // that click, and the rest are keys or the title bar. A box without an OK button falls through
  // to close().
  const int how = timeUp_ ? 0 : Uniform(0, 9);
  Log(QStringLiteral("answer the box, way %1").arg(how));
  if (how <= 4 && ok)
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, ok->mapTo(&box, ok->rect().center()));
  else if (how == 5)
    SendKey(window, Qt::Key_Return, QStringLiteral("\r"));
  else if (how == 6)
    SendKey(window, Qt::Key_Escape, QStringLiteral("\x1b"));
  else if (how == 7)
    SendKey(window, Qt::Key_Space, QStringLiteral(" "));
  else if (how == 8)
    SendKey(window, Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier);
  else
    box.close();  // the title bar's close button
}

void Monkey::PokeWhileBlocked(QWidget& modal) {
  // Only the box and the main window, which every box blocks: anything else
  // might be live behind a box that is modal to the main window alone, and
  // open a box of its own inside this timer.
  QWindow* window = modal.windowHandle();
  switch (Uniform(0, 2)) {
    case 0:
      if (Form1->isVisible() && Form1->width() > 0 && Form1->height() > 0) {
        const QPoint p = RandomPoint(*Form1);
        Log(QStringLiteral("click the blocked view at ") + Describe(p));
        QTest::mouseClick(Form1, Qt::LeftButton, Qt::NoModifier, p);
        SendKey(Form1, Qt::Key_F1);
      }
      break;
    case 1:
      if (window) {
        const QPoint p = RandomPoint(*window);
        Log(QStringLiteral("left click in the box at ") + Describe(p));
        // The point may hit the box's button and so answer the box. Nothing after this line
        // touches the box or its window again.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, p);
      }
      break;
    default:
      if (window) {
        static const Qt::Key keys[] = {Qt::Key_A, Qt::Key_1,    Qt::Key_Tab,
                                       Qt::Key_C, Qt::Key_Left, Qt::Key_Home};
        const Qt::Key key = keys[Uniform(0, std::size(keys) - 1)];
        const Qt::KeyboardModifiers mods = key == Qt::Key_C ? Qt::ControlModifier : Qt::NoModifier;
        Log(QStringLiteral("key %1 in the box").arg(key, 0, 16));
        SendKey(window, key, {}, mods);
      }
      break;
  }
}

void Monkey::AnswerMenu(QMenu& menu) {
  QWindow* window = menu.windowHandle();
  if (!window) return;
  if (timeUp_) {
    Log(QStringLiteral("escape from the menu"));
    SendKey(window, Qt::Key_Escape, QStringLiteral("\x1b"));
    return;
  }
  QList<QAction*> actions;
  QAction* paste = nullptr;
  for (QAction* a : menu.actions()) {
    // A click on a disabled item or a separator would leave the menu open and the choice without
    // effect.
    if (!a->isVisible() || !a->isEnabled() || a->isSeparator()) continue;
    actions << a;
    if (a->objectName() == QStringLiteral("edit-paste")) paste = a;
  }
  // Six in ten pick an item, two press Escape, one goes by the arrow keys and one clicks outside.
  // With no item to pick, the first six end in Escape as well.
  const int how = Uniform(0, 9);
  if (how <= 5 && !actions.isEmpty()) {
    // Paste gets half of the picks to itself and its equal share of the other half, since it
    // brings the prepared clipboard text into the field.
    QAction* a = paste && Chance(0.5) ? paste : actions[Uniform(0, actions.size() - 1)];
    Log(QStringLiteral("menu item %1").arg(a->objectName().isEmpty() ? a->text() : a->objectName()));
    if (a == paste) ++stats_.Pasted;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(a).center());
  } else if (how <= 7) {
    Log(QStringLiteral("escape from the menu"));
    SendKey(window, Qt::Key_Escape, QStringLiteral("\x1b"));
  } else if (how == 8) {
    Log(QStringLiteral("menu by keys"));
    for (int k = Uniform(1, 5); k > 0; --k) SendKey(window, Qt::Key_Down);
    SendKey(window, Qt::Key_Return, QStringLiteral("\r"));
  } else {
    Log(QStringLiteral("click outside the menu"));
    // Left of and above the menu's corner, so it hits none of the items.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
  }
}

// ---- the watcher ----

void Monkey::Watch() {
  ++stats_.Checks;
  const std::uint64_t frames = Form1->FrameCount;
  if (frames == lastFrames_) {
    // A handler that held the loop for a second (a solve on a slow machine)
    // delays this check and the frame alike, and the frame may come second:
    // it is a stall only if no frame comes in two periods more.
    QTimer::singleShot(100, this, [this, frames] {
      // Compares with the count taken at the check, not with lastFrames_, which has moved on by
      // now.
      if (Form1->FrameCount != frames) return;
      ++stats_.Stalls;
      Fail(QStringLiteral("no new frame for a second"));
    });
  }
  stats_.Frames += frames - lastFrames_;
  lastFrames_ = frames;
  // Tested on its own, as a stopped timer explains missing frames; it is reported again at each
  // check while it lasts.
  if (!Form1->Timer1.isActive()) Fail(QStringLiteral("the frame timer stopped"));
  const auto& sim = *Form1->Simulation;
  // Emptied slots stay in Items, so Count must match the number of slots, not of living electrons,
  // and must keep to the limit.
  if (sim.Count != static_cast<std::int32_t>(sim.Items.size()) ||
      sim.Count > quelmar::ElectronsList::MaxElectrons)
    Fail(QStringLiteral("Count %1 with %2 slots").arg(sim.Count).arg(sim.Items.size()));
  stats_.MostElectrons = std::max<int>(stats_.MostElectrons, sim.Count);
  // Lets the caller see that the run did exercise the simulation, and not just an idle program.
  if (Form1->Running && sim.Count > 0) ++stats_.ChecksWhileRunning;

  // What no input may break: one drag at a time, a finite camera, the
  // distance caption following the slider, the about button on the panel's
  // bottom edge.
  if (Form1->RotateDrag && Form1->PanDrag) Fail(QStringLiteral("turning and panning at once"));
  if (!std::isfinite(Form1->Angle) || !std::isfinite(Form1->PanX) || !std::isfinite(Form1->PanY))
    Fail(QStringLiteral("camera %1, %2, %3").arg(Form1->Angle).arg(Form1->PanX).arg(Form1->PanY));
  // The whole title is compared, blanks included, so a change to the caption in the panel has to
  // be made here too.
  const QString caption = QStringLiteral(" Дистанция: %1 ").arg(frmOptions->TrackBar1->value());
  if (frmOptions->GroupBox3->title() != caption)
    Fail(QStringLiteral("distance caption \"%1\"").arg(frmOptions->GroupBox3->title()));
  // The button keeps 8 pixels to the panel's sides and bottom. On a panel of 200 by 300, a button
  // 25 high must start at 267 and be 184 wide. Below a width of 16 the formula would turn
  // negative, so such panels are left out.
  const QRect about = frmOptions->Button4->geometry();
  // (A hidden panel has its resize delivered when it is shown again.)
  if (frmOptions->isVisible() && frmOptions->width() >= 16 &&
      (about.top() != frmOptions->height() - about.height() - 8 || about.width() != frmOptions->width() - 16))
    Fail(QStringLiteral("about button at %1,%2 %3x%4 on a panel of %5x%6 (exposed %7)")
             .arg(about.x())
             .arg(about.y())
             .arg(about.width())
             .arg(about.height())
             .arg(frmOptions->width())
             .arg(frmOptions->height())
             .arg(frmOptions->windowHandle() && frmOptions->windowHandle()->isExposed()));
}

}  // namespace monkey
