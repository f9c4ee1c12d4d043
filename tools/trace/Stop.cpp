#include "tools/trace/Stop.h"

namespace quelmar::trace {

std::atomic<int> StopSignal{0};
std::atomic<int> NothingPending{1};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");

// The signal is noted before the check, and the writer marks itself empty
// before it looks at the signal, so one of the two always sees the other.
bool NoteStop(int signal) {
  StopSignal.store(signal);
  return NothingPending.load();
}

}  // namespace quelmar::trace
