/*
 * Hands one job at a time to sleeping threads through plain shared fields and per-worker counters.
 * Run writes the job and the count of outstanding parts, then raises a counter for each worker it
 * needs. A worker that sees its counter change reads the job, runs its part and lowers the count;
 * the last one wakes the caller.
 */
#include "model/WorkerPool.h"

#include <algorithm>
#include <system_error>

#include "model/ThreadWait.h"
#include "model/WorkerSignals.h"

namespace quelmar {

namespace {

unsigned short ReadFpuControl() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
#else
  return 0;
#endif
}

void WriteFpuControl([[maybe_unused]] unsigned short cw) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("fldcw %0" : : "m"(cw));
#endif
}

}  // namespace

WorkerPool::WorkerPool(unsigned capacity)
    : slot_(std::make_unique<Slot[]>(capacity + 1)), capacity_(capacity) {}

WorkerPool::~WorkerPool() {
  // Relaxed is enough: the release increment in Wake publishes the flag to the worker's acquire
  // load.
  stopping_.store(true, std::memory_order_relaxed);
  for (std::size_t w = 0; w < threads_.size(); ++w) Wake(static_cast<int>(w) + 1);
  for (auto& t : threads_) t.join();
}

unsigned WorkerPool::Grow(unsigned workers) {
  workers = std::min(workers, capacity_);
  try {
    while (threads_.size() < workers) {
      const int part = static_cast<int>(threads_.size()) + 1;
      threads_.emplace_back([this, part] { Work(part); });
    }
  } catch (const std::system_error&) {
    // no more threads to be had: do with those there are
  }
  return std::min(workers, static_cast<unsigned>(threads_.size()));
}

void WorkerPool::Run(unsigned parts, const std::function<void(int)>& part) {
  part_ = &part;
  fpuControl_ = ReadFpuControl();
  // Must precede the first Wake, or a quick worker would lower the count before it is set.
  pending_.store(parts - 1, std::memory_order_relaxed);
  for (int k = 1; k < static_cast<int>(parts); ++k) Wake(k);
  part(0);
  // With 4 parts the count goes 3, 2, 1, 0 and only the last step wakes, so a changed but nonzero
  // value means sleeping again.
  for (std::uint32_t left; (left = pending_.load(std::memory_order_acquire)) != 0;)
    SleepWhile(pending_, left);
}

void WorkerPool::Wake(int part) {
  slot_[part].calls.fetch_add(1, std::memory_order_release);
  WakeSleeper(slot_[part].calls);
}

void WorkerPool::Work(int part) {
  BlockStopSignalsInThisThread();
  // Starting from 0 rather than the current count means a call made before this thread got here is
  // not missed.
  for (std::uint32_t seen = 0;;) {
    SleepWhile(slot_[part].calls, seen);
    seen = slot_[part].calls.load(std::memory_order_acquire);
    if (stopping_.load(std::memory_order_relaxed)) return;
    WriteFpuControl(fpuControl_);
    (*part_)(part);
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) WakeSleeper(pending_);
  }
}

}  // namespace quelmar
