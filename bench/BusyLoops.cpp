/*
 * Loads chosen processors with spinning child processes and confines the calling thread to given
 * processors, each for the lifetime of an object. FirstProcessors reads the affinity in force, so
 * while a PinnedTo lives it finds only processors from that set.
 */
#include "BusyLoops.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelmar::bench {

namespace {
cpu_set_t SetOf(const std::vector<int>& processors) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int p : processors) CPU_SET(p, &set);
  return set;
}
}  // namespace

BusyLoops::BusyLoops(const std::vector<int>& processors) {
  for (int p : processors) {
    const pid_t child = fork();
    if (child == 0) {
      // Only system calls from here on: the parent may have threads.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      const cpu_set_t one = SetOf({p});
      sched_setaffinity(0, sizeof one, &one);
      for (;;) asm volatile("" ::: "memory");
    }
    // A failed fork gives -1, which must not be stored: kill(-1) would signal every process it
    // may.
    if (child > 0) children_.push_back(child);
  }
}

BusyLoops::~BusyLoops() {
  for (pid_t child : children_) kill(child, SIGKILL);
  // Reaps the killed children, which would otherwise remain as zombies.
  for (pid_t child : children_) waitpid(child, nullptr, 0);
}

std::vector<int> FirstProcessors(int count) {
  cpu_set_t set;
  std::vector<int> found;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return found;
  for (int p = 0; p < CPU_SETSIZE && static_cast<int>(found.size()) < count; ++p)
    if (CPU_ISSET(p, &set)) found.push_back(p);
  return found;
}

PinnedTo::PinnedTo(const std::vector<int>& processors) {
  sched_getaffinity(0, sizeof saved_, &saved_);
  const cpu_set_t set = SetOf(processors);
  sched_setaffinity(0, sizeof set, &set);
}

PinnedTo::~PinnedTo() { sched_setaffinity(0, sizeof saved_, &saved_); }

}  // namespace quelmar::bench
