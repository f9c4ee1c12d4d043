#pragma once
// Threads that run the parts of one job side by side: the calling thread
// runs part 0, worker k part k. Workers are started when a job first needs
// them, sleep each on a word of its own between jobs (so a job wakes just
// the ones it uses) and are joined on destruction. Every part runs with the
// caller's x87 control word, so precision and rounding are the caller's
// whatever thread computes. One job at a time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quelmar {

class WorkerPool {
 public:
  // At most this many workers, ever.
  explicit WorkerPool(unsigned capacity);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Starts workers up to the given number (at most the capacity); returns
  // how many there are, fewer when the system has no more threads to give.
  unsigned Grow(unsigned workers);

  // Runs part(0) on this thread and part(1) to part(parts - 1) on the
  // workers, and returns when all are done. Needs parts - 1 workers.
  void Run(unsigned parts, const std::function<void(int)>& part);

 private:
  struct alignas(64) Slot {
    std::atomic<std::uint32_t> calls{0};
  };

  void Wake(int part);
  void Work(int part);

  std::unique_ptr<Slot[]> slot_;  // indexed by part; 0 unused
  unsigned capacity_;
  std::vector<std::thread> threads_;       // the worker for part k is threads_[k - 1]
  std::atomic<std::uint32_t> pending_{0};  // workers still on the job
  std::atomic<bool> stopping_{false};
  const std::function<void(int)>* part_ = nullptr;
  unsigned short fpuControl_ = 0;
};

}  // namespace quelmar
