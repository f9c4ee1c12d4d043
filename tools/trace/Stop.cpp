#include "tools/trace/Stop.h"

#include <signal.h>
#include <unistd.h>

namespace quelmar::trace {

std::atomic<int> StopSignal{0};
std::atomic<int> NothingPending{1};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");

namespace {

// May run on any thread, the solver's too. The signal is noted before the
// check, and the writer marks itself empty before it looks at the signal, so
// one of the two always sees the other.
void OnStopSignal(int signal) {
  StopSignal.store(signal);
  if (NothingPending.load()) _exit(128 + signal);
}

}  // namespace

void HandleStopSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write blocked on a full pipe returns, so the stop is seen.
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    action.sa_handler = OnStopSignal;
    sigaction(signal, &action, nullptr);
  }
  // A broken pipe and the file-size limit are write failures like others.
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
  sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace quelmar::trace
