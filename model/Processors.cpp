#include "model/Processors.h"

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

// The processors of this process's affinity mask that other processes kept
// busy since the last call, from the kernel's account of each processor's
// time in /proc/stat, less this process's own time. Unlike the load figures
// it sees work pinned to these processors, and work of the last moments.
class RecentOthers {
 public:
  RecentOthers() { Sample(last_); }

  // Negative when unknown.
  double Since() {
    std::lock_guard lock(mutex_);
    Point now;
    if (!Sample(now)) return -1;
    const bool sameSet = CPU_EQUAL(&now.set, &last_.set);
    const double total = now.total - last_.total, busy = now.busy - last_.busy;
    const double wall = now.wall - last_.wall, own = now.own - last_.own;
    // Under a few clock ticks a processor the figures say little: keep the
    // last estimate until then.
    if (sameSet && total < 4 * CPU_COUNT(&now.set)) return others_;
    others_ = sameSet && total > 0 && wall > 0
                  ? std::max(0.0, busy / total * CPU_COUNT(&now.set) - own / wall)
                  : -1;
    last_ = now;
    return others_;
  }

 private:
  struct Point {
    cpu_set_t set;
    double total = 0, busy = 0;  // clock ticks of these processors
    double wall = 0, own = 0;    // seconds
  };

  static bool Sample(Point& p) {
    CPU_ZERO(&p.set);
    if (sched_getaffinity(0, sizeof p.set, &p.set) != 0) return false;
    p.wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    p.own = Seconds(use.ru_utime) + Seconds(use.ru_stime);

    static char text[1 << 16];
    std::FILE* file = std::fopen("/proc/stat", "r");
    if (!file) return false;
    const std::size_t size = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    p.total = p.busy = 0;
    // "cpu3 user nice system idle iowait irq softirq steal ...": idle and
    // iowait are the idle ticks.
    for (const char *at = text, *end = text + size; at < end;) {
      const char* eol = std::find(at, end, '\n');
      int cpu = -1;
      if (eol - at > 3 && std::equal(at, at + 3, "cpu") &&
          std::from_chars(at + 3, eol, cpu).ec == std::errc() && cpu >= 0 && cpu < CPU_SETSIZE &&
          CPU_ISSET(cpu, &p.set)) {
        const char* field = std::find(at, eol, ' ');
        for (int k = 0; k < 8 && field < eol; ++k) {
          long long ticks = 0;
          field = std::find_if(field, eol, [](char c) { return c != ' '; });
          const auto [next, ec] = std::from_chars(field, eol, ticks);
          if (ec != std::errc()) break;
          p.total += static_cast<double>(ticks);
          if (k != 3 && k != 4) p.busy += static_cast<double>(ticks);
          field = next;
        }
      }
      at = eol + 1;
    }
    return p.total > 0;
  }

  std::mutex mutex_;
  Point last_;
  double others_ = -1;
};

RecentOthers recentOthers;  // from the start of the program

// Clock ticks are coarse: a processor counts as busy from nine tenths.
constexpr double RecentSlack = 0.1;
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
// minute, by the threads running right now when more are (it lags behind a
// burst), or by what the usable processors did since the last call when
// that says more (the load figures spread over every processor, and work
// pinned to ours is all on ours).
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
  const double busy =
      std::floor(std::max({0.0, others * usable / online, recentOthers.Since() + RecentSlack}));
  return busy >= usable ? 1 : usable - static_cast<unsigned>(busy);
#else
  return usable;
#endif
}

}  // namespace quelmar
