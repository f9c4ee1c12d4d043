/*
 * Counts the processors in the calling thread's affinity mask, or takes the hardware count where
 * that fails.
 */
#include "model/Processors.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <thread>

namespace quelmar {

unsigned UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
  // hardware_concurrency may return 0 for unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace quelmar
