#pragma once
// Ends the test with a message when the GUI thread stops answering for a
// while: a hang then fails within seconds, not at ctest's timeout. A timer
// on the GUI thread beats; a thread of its own watches the beat.
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace monkey {

class HangGuard {
 public:
  // report runs on the watching thread just before the abort.
  explicit HangGuard(std::chrono::seconds limit, std::function<void()> report = {});
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  void Watch();

  std::chrono::seconds limit_;
  std::function<void()> report_;
  QTimer beat_;
  std::atomic<std::int64_t> lastBeat_;  // steady clock, milliseconds
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace monkey
