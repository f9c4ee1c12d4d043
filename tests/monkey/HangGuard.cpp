/*
 * A repeating timer stores the time from the event loop, and a second thread compares it with the
 * clock four times a second. Once the silence reaches the limit, the process aborts. The
 * destructor wakes and joins that thread before the members go.
 */
#include "HangGuard.h"

#include <cstdio>
#include <cstdlib>

namespace monkey {

namespace {
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

HangGuard::HangGuard(std::chrono::seconds limit, std::function<void()> report)
    : limit_(limit), report_(std::move(report)), lastBeat_(NowMs()) {
  beat_.setInterval(100);
  QObject::connect(&beat_, &QTimer::timeout, [this] { lastBeat_ = NowMs(); });
  beat_.start();
  watcher_ = std::thread([this] { Watch(); });
}

HangGuard::~HangGuard() {
  {
    // Under the mutex the flag cannot change between the watcher's test of it and its sleep, so
    // the wake-up is not missed.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  watcher_.join();
}

void HangGuard::Watch() {
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; })) {
    const std::int64_t silent = NowMs() - lastBeat_;
    if (silent < std::chrono::milliseconds(limit_).count()) continue;
    std::fprintf(stderr, "FAIL: the GUI thread has not answered for %lld ms\n",
                 static_cast<long long>(silent));
    if (report_) report_();
    std::fflush(stderr);
    std::abort();
  }
}

}  // namespace monkey
