// Seeded random input on the running program for a minute, or for
// QUELMAR_MONKEY_SECONDS: frames keep coming, nothing crashes or hangs, and
// a stop at the end leaves no electron. QUELMAR_MONKEY_SEED replays a seed;
// QUELMAR_MONKEY_LOG prints every action.
#include <QPushButton>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "HangGuard.h"
#include "Monkey.h"
#include "panel/Unit3.h"
#include "tests/support/GuiTest.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

std::uint64_t seed = 0;

std::uint64_t EnvNumber(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  if (!text || !*text) return otherwise;
  return std::strtoull(text, nullptr, 10);
}

void SayReplay() {
  std::fprintf(stderr, "monkey seed %llu: replay with QUELMAR_MONKEY_SEED=%llu\n",
               static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
}

void OnDeath() {
  SayReplay();
  monkey::Monkey::DumpRecent();
}

#if !defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reports crashes itself and calls OnDeath on the way out.
void OnCrash(int signal) {
  OnDeath();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
#endif

}  // namespace

class MonkeyTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;

 private slots:
  void initTestCase() { windows = guitest::StartProgram(); }
  void cleanupTestCase() { windows.reset(); }
  void cleanup() {
    if (QTest::currentTestFailed()) OnDeath();
  }

  void randomInput() {
    seed = EnvNumber("QUELMAR_MONKEY_SEED", std::random_device{}());
    const auto seconds = static_cast<qint64>(EnvNumber("QUELMAR_MONKEY_SECONDS", 60));
    qInfo("monkey seed %llu for %lld s (replay: QUELMAR_MONKEY_SEED=%llu scripts/monkey.sh %lld)",
          static_cast<unsigned long long>(seed), static_cast<long long>(seconds),
          static_cast<unsigned long long>(seed), static_cast<long long>(seconds));
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(OnDeath);
#else
    for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(s, OnCrash);
#endif

    monkey::Monkey m(seed, seconds * 1000);
    // A solve or a long box blocks for a second at most; half a minute
    // without an answer is a hang.
    monkey::HangGuard guard(std::chrono::seconds(30), OnDeath);
    m.Start();
    while (!m.Done()) QTest::qWait(20);
    m.Finish();

    const monkey::Figures& f = m.Stats();
    QStringList actions;
    for (const auto& [kind, n] : f.Actions) actions << QStringLiteral("%1 %2").arg(kind).arg(n);
    qInfo("monkey actions: %s", qPrintable(actions.join(QStringLiteral(", "))));
    qInfo(
        "monkey figures: %llu frames in %lld s, longest gap %lld ms, %d checks, %d stalls; "
        "%d boxes (longest text %d), %d menus, %d drags ended; typed %d, pasted %d; "
        "presses Button1 %d, Button2 %d, Button3 %d, Button4 %d, about OK %d; "
        "most electrons %d, %d checks with electrons in flight",
        static_cast<unsigned long long>(f.Frames), static_cast<long long>(seconds),
        static_cast<long long>(f.LongestFrameGapMs), f.Checks, f.Stalls, f.BoxesAnswered, f.LongestBoxText,
        f.MenusAnswered, f.DragsEnded, f.Typed, f.Pasted, f.ButtonPresses[0], f.ButtonPresses[1],
        f.ButtonPresses[2], f.ButtonPresses[3], f.ButtonPresses[4], f.MostElectrons, f.ChecksWhileRunning);
    QVERIFY2(m.Failures().isEmpty(), qPrintable(m.Failures().join(QStringLiteral("\n"))));

    // The end: the windows arranged again, and a stop pressed on the panel.
    Form1->hide();
    Form1->show();
    const auto panelState = [] {
      return QStringLiteral("panel visible %1, exposed %2, at %3,%4 %5x%6")
          .arg(frmOptions->isVisible())
          .arg(frmOptions->windowHandle() && frmOptions->windowHandle()->isExposed())
          .arg(frmOptions->x())
          .arg(frmOptions->y())
          .arg(frmOptions->width())
          .arg(frmOptions->height());
    };
    QVERIFY2(QTest::qWaitForWindowExposed(frmOptions), qPrintable(panelState()));
    QTest::mouseClick(frmOptions->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      frmOptions->Button3->mapTo(frmOptions, frmOptions->Button3->rect().center()));
    QVERIFY(!Form1->Running);
    QCOMPARE(Form1->Simulation->Count, 0);
    QVERIFY(Form1->Simulation->Items.empty());
    const std::uint64_t frames = Form1->FrameCount;
    QTRY_VERIFY(Form1->FrameCount >= frames + 10);

    // It did what it is for: every button pressed, both kinds of text entry,
    // error boxes, and a simulation that ran.
    const char* const buttons[] = {"Button1", "Button2", "Button3", "Button4", "the about window's OK"};
    for (int k = 0; k < 5; ++k) QVERIFY2(f.ButtonPresses[k] > 0, buttons[k]);
    QVERIFY(f.Typed > 0);
    QVERIFY(f.Pasted > 0);
    QVERIFY(f.BoxesAnswered > 0);
    if (seconds >= 30) QVERIFY(f.ChecksWhileRunning > 0);
  }
};

QUELMAR_GUI_TEST_MAIN(MonkeyTest)
#include "MonkeyTest.moc"
