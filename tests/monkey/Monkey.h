#pragma once
// A seeded monkey on the program's three windows: clicks, drags, wheel
// turns, keys, typing and pasting into the voltage fields, presses of every
// button, resizes and moves, all through the windows as the window system
// would deliver them.
//
// Three timers share the work. The actor does one random thing per tick; it
// stays blocked while a message box that its input opened is up. The
// answerer deals with what the actor left open (message boxes, context
// menus, a text drag) and pokes at the windows that these block. The
// watcher checks once a second that frames keep coming.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <map>
#include <random>

class QLineEdit;
class QMenu;
class QMessageBox;
class QWidget;
class QWindow;

namespace monkey {

struct Figures {
  std::map<QString, int> Actions;  // the actor's actions, by kind
  int BoxesAnswered = 0, MenusAnswered = 0, DragsEnded = 0;
  int LongestBoxText = 0;
  int ButtonPresses[5] = {};   // the panel's Button1 to Button4, the about window's OK
  int Typed = 0, Pasted = 0;   // texts typed into and pasted into the voltage fields
  int Checks = 0, Stalls = 0;  // watcher's checks, and those that found no new frame
  std::uint64_t Frames = 0;
  qint64 LongestFrameGapMs = 0;
  int MostElectrons = 0;
  int ChecksWhileRunning = 0;  // checks that found electrons in flight
};

class Monkey : public QObject {
 public:
  Monkey(std::uint64_t seed, qint64 durationMs);
  ~Monkey() override;

  void Start();
  // The time is up, the actor's last action has returned and nothing it
  // opened is still open.
  bool Done() const;
  // Stops the timers and counts the last frames.
  void Finish();

  const Figures& Stats() const { return stats_; }
  const QStringList& Failures() const { return failures_; }

  // The last actions, oldest first, to stderr. Safe from a signal handler
  // or another thread.
  static void DumpRecent();

 private:
  // The actor's kinds of action.
  void Act();
  void Click();
  void ClickControl();
  void Drag();
  void DoubleClick();
  void Hover();
  void Wheel();
  void Key();
  void Type();
  void Paste();
  void TypeGoodVoltage();
  void PressButton();
  void ResizeOrMove();
  void Rearrange();
  void CloseATool();
  void Activate();

  // The answerer and the watcher.
  void Answer();
  void AnswerOnce();
  void AnswerBox(QMessageBox& box);
  void AnswerMenu(QMenu& menu);
  void PokeWhileBlocked(QWidget& modal);
  void Watch();

  // Random choices.
  int Uniform(int lo, int hi);  // lo to hi inclusive
  bool Chance(double p);
  QWindow* RandomWindow();  // a shown one of the three, or null
  QPoint RandomPoint(const QWindow& window);
  QLineEdit& RandomField();
  Qt::KeyboardModifiers RandomModifiers();
  QString RandomText();  // what may land on the clipboard

  void ClickWidget(QWidget& widget, Qt::MouseButton button, Qt::KeyboardModifiers mods = {});
  void FocusField(QLineEdit& field);
  void Log(const QString& what);
  void Fail(const QString& what);

  std::mt19937_64 actorRng_, answerRng_;
  std::mt19937_64* rng_ = &actorRng_;  // the one that the running timer draws from
  std::uint64_t seed_;
  qint64 durationMs_;
  QElapsedTimer clock_;
  QTimer actor_, answerer_, watcher_;
  bool timeUp_ = false, busy_ = false, answering_ = false;
  qint64 busySince_ = 0;
  std::uint64_t lastFrames_ = 0;
  QElapsedTimer sinceFrame_;
  QPointer<QMessageBox> lastBox_;
  QPointer<QMenu> lastMenu_;
  Figures stats_;
  QStringList failures_;
};

}  // namespace monkey
