#pragma once
// Other work for the contention benchmarks: processes that do nothing but
// spin, one pinned to each of the given processors, from construction to
// destruction. Processes, not threads, so that the solver sees them as
// another program's load. Linux only (fork, sched_setaffinity).
#include <sched.h>
#include <sys/types.h>

#include <vector>

namespace quelmar::bench {

class BusyLoops {
 public:
  explicit BusyLoops(const std::vector<int>& processors);
  ~BusyLoops();
  BusyLoops(const BusyLoops&) = delete;
  BusyLoops& operator=(const BusyLoops&) = delete;

 private:
  std::vector<pid_t> children_;
};

// The first count processors this thread may run on (fewer if there are not
// that many).
std::vector<int> FirstProcessors(int count);

// Keeps the calling thread, and the threads it starts, on the given
// processors while it lives.
class PinnedTo {
 public:
  explicit PinnedTo(const std::vector<int>& processors);
  ~PinnedTo();
  PinnedTo(const PinnedTo&) = delete;
  PinnedTo& operator=(const PinnedTo&) = delete;

 private:
  cpu_set_t saved_;
};

}  // namespace quelmar::bench
