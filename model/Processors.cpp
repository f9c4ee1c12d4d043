#include "Processors.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/time.h>
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

namespace quelmar {

namespace {

#if defined(__linux__)
double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// This process's own part in the load average: the processors it kept busy,
// averaged over time as the kernel averages the load of the last minute.
class OwnLoad {
 public:
  OwnLoad() { Sample(wall_, cpu_); }

  double Now() {
    std::lock_guard lock(mutex_);
    double wall, cpu;
    Sample(wall, cpu);
    if (wall > wall_) {
      const double keep = std::exp(-(wall - wall_) / 60);
      average_ = average_ * keep + (cpu - cpu_) / (wall - wall_) * (1 - keep);
      wall_ = wall;
      cpu_ = cpu;
    }
    return average_;
  }

 private:
  static void Sample(double& wall, double& cpu) {
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    cpu = Seconds(use.ru_utime) + Seconds(use.ru_stime);
  }

  std::mutex mutex_;
  double wall_ = 0, cpu_ = 0, average_ = 0;
};

OwnLoad ownLoad;  // from the start of the program

// The load average of the last minute and the number of threads running at
// this moment, from the kernel's account of them.
bool ReadLoad(double& minute, int& running) {
  char text[128];
  std::FILE* file = std::fopen("/proc/loadavg", "r");
  if (!file) return false;
  const std::size_t size = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  const char *at = text, *end = text + size;
  // "0.52 0.58 0.59 3/312 4567": the first figure, then after the third
  // blank the running threads.
  if (std::from_chars(at, end, minute).ec != std::errc()) return false;
  for (int blanks = 0; blanks < 3; ++at) {
    if (at == end) return false;
    if (*at == ' ') ++blanks;
  }
  return std::from_chars(at, end, running).ec == std::errc();
}
#endif

}  // namespace

unsigned UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

// Those that other processes keep busy: by the load average of the last
// minute, or by the threads running right now when more are (it lags behind
// a burst).
unsigned ProcessorsFree() {
  const unsigned usable = UsableProcessors();
#if defined(__linux__)
  double minute;
  int running;
  if (!ReadLoad(minute, running) || !(minute >= 0)) return usable;
  // The caller is running; the load spreads over all processors, also those
  // this process may not use.
  const double others = std::max(minute - ownLoad.Now(), running - 1.0);
  const double online = std::max(usable, std::thread::hardware_concurrency());
  const double busy = std::floor(std::max(0.0, others) * usable / online);
  return busy >= usable ? 1 : usable - static_cast<unsigned>(busy);
#else
  return usable;
#endif
}

}  // namespace quelmar
