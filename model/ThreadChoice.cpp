#include "model/ThreadChoice.h"

#include <algorithm>

namespace quelmar {

namespace {
// Sweeps done alone to time one thread (1 % of a solve), and how many
// automatic solves start so: the best of a few timings is near one
// thread's true speed even when a timing is disturbed.
constexpr int TimingSweeps = 10;
constexpr int Timings = 3;

// The grace of a shared stretch: one thread's time for a few sweeps (under
// 2 % of a solve), enough to wake the workers and fill the pipeline.
constexpr int GraceSweeps = 16;

constexpr auto FirstPause = std::chrono::milliseconds(200);
constexpr auto LongestPause = std::chrono::seconds(10);
}  // namespace

Course ThreadChoice::Next(unsigned most) const {
  Course course;
  course.threads = std::max(1u, std::min(ceiling_, most));
  if (course.threads > 1 && (timings_ < Timings || sweepTime_ == Clock::duration::zero()))
    course.alone = TimingSweeps;
  return course;
}

Pace ThreadChoice::PaceToKeep() const { return {sweepTime_, GraceSweeps * sweepTime_}; }

void ThreadChoice::Timed(int sweeps, Clock::duration took) {
  if (sweeps <= 0) return;
  const Clock::duration perSweep = took / sweeps;
  if (sweepTime_ == Clock::duration::zero() || perSweep < sweepTime_) sweepTime_ = perSweep;
  if (sweeps >= TimingSweeps) ++timings_;
}

void ThreadChoice::Finished(unsigned threads, bool fellBack, Clock::time_point now) {
  if (fellBack) {
    ceiling_ = std::max(1u, threads / 2);
    pause_ = pause_ == Clock::duration::zero() ? Clock::duration(FirstPause)
                                               : std::min<Clock::duration>(2 * pause_, LongestPause);
    holdUntil_ = now + pause_;
  } else if (now >= holdUntil_) {
    ceiling_ = std::max(ceiling_, 2 * threads);
    // Fall-backs long apart start again from the first pause.
    if (threads > 1) pause_ = pause_ / 2 < FirstPause ? Clock::duration::zero() : pause_ / 2;
  }
}

}  // namespace quelmar
