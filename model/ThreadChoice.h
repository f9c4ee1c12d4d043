#pragma once
// How many threads an automatic solve takes. Sharing a solve pays only
// while it keeps ahead of one thread, and a thread that loses its processor
// to other work holds up every other one. So the choice is measured:
// - one thread's time for a sweep is timed on the first sweeps of the first
//   automatic solves, done alone, and on every stretch done alone later; the
//   best time is kept;
// - a shared solve must keep ahead of that time, or it finishes alone (the
//   strips watch this as they go);
// - after such a fall-back the next solves share among half as many
//   threads, down to one, and the count may grow again only after a pause
//   that doubles with every fall-back; a shared solve that keeps ahead
//   doubles the count, up to the processors this process may use. The
//   first solve shares among two: on a loaded machine a probe of many
//   threads costs far more than one of two before it falls back.
#include <optional>

#include "model/PotentialGrid.h"
#include "model/StripPipeline.h"

namespace quelmar {

// How one solve runs: its first `alone` sweeps on the calling thread,
// timed; then the sweeps up to `sharedLast` shared among `threads`, unless
// they fall behind the pace; the rest alone.
struct Course {
  unsigned threads = 1;  // 1: alone throughout
  int alone = 0;
  int sharedLast = FieldSweeps - 1;
  std::optional<Pace> pace;  // unset: ThreadChoice::PaceToKeep() once the first sweeps are timed
};

class ThreadChoice {
 public:
  using Clock = SolveClock;

  // most: the threads that may be used, at least 1.
  Course Next(unsigned most) const;

  // One thread alone did so many sweeps over the whole grid in so long.
  void Timed(int sweeps, Clock::duration took);

  // One thread's time for a sweep, the best seen; zero before any timing.
  Clock::duration SweepTime() const { return sweepTime_; }

  // A shared stretch may take one thread's time and a grace for waking the
  // workers and filling the pipeline of strips, no more.
  Pace PaceToKeep() const;

  // How the solve went that Next planned.
  void Finished(unsigned threads, bool fellBack, Clock::time_point now);

 private:
  unsigned ceiling_ = 2;                             // the most threads the next solve may share among
  Clock::time_point holdUntil_{};                    // the ceiling grows no sooner
  Clock::duration pause_ = Clock::duration::zero();  // the last hold's length
  Clock::duration sweepTime_ = Clock::duration::zero();
  int timings_ = 0;
};

}  // namespace quelmar
