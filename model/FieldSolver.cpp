/*
 * Relaxes the potential grid by a fixed number of sweeps, alone or shared among threads. Solve
 * follows a preset course if there is one, else a set thread count, else the choice learned from
 * timings, and passes its own timings back.
 */
#include "model/FieldSolver.h"

#include <algorithm>

#include "model/PotentialGrid.h"
#include "model/Processors.h"
#include "model/StripPipeline.h"
#include "model/WorkerPool.h"

namespace quelmar {

FieldSolver::FieldSolver(unsigned threads) { SetThreads(threads); }

FieldSolver::~FieldSolver() = default;

void FieldSolver::SetThreads(unsigned threads) { threads_ = std::min(threads, MaxThreads); }

unsigned FieldSolver::Processors() { return std::min(UsableProcessors(), MaxThreads); }

// The caller counts as one thread: for 4, the pool is asked for 3.
unsigned FieldSolver::Grow(unsigned threads) {
  if (threads <= 1) return 1;
  if (!pool_) pool_ = std::make_unique<WorkerPool>(MaxThreads - 1);
  return pool_->Grow(threads - 1) + 1;
}

// The sweeps run in up to three stretches: alone and timed, shared, and
// alone again after the shared ones or when they fall behind their pace.
void FieldSolver::Solve(PotentialGrid& grid, double cathode, double anode) {
  using Clock = ThreadChoice::Clock;
  constexpr int End = FieldSweeps - 1;
  const bool chosen = !course_ && threads_ == 0;
  Course course;
  if (course_)
    course = *course_;
  else if (chosen)
    course = choice_.Next(Processors());
  else
    course = {threads_, 0, End, Unhurried};

  StripPipeline sweeps(grid, cathode, anode);
  const auto alone = [&](int first, int last) {
    const auto start = Clock::now();
    sweeps.Sweep(nullptr, 1, first, last, Unhurried);
    choice_.Timed(last + 1 - first, Clock::now() - start);
    return last + 1;
  };
  const unsigned strips = Grow(course.threads);
  int next = 0;
  lastFellBack_ = false;
  if (strips > 1) {
    // The lone sweeps come first, so their timing is recorded before PaceToKeep is asked.
    if (course.alone > 0) next = alone(0, course.alone - 1);
    next = sweeps.Sweep(pool_.get(), strips, next, course.sharedLast,
                        course.pace.value_or(choice_.PaceToKeep())) +
           1;
    // If sharedLast is 99 and sharing ends after sweep 60, next is 61, which counts as falling
    // back.
    lastFellBack_ = next <= course.sharedLast;
  }
  // With one strip next is still 0, so this runs every sweep.
  if (next <= End) alone(next, End);
  if (chosen) choice_.Finished(strips, lastFellBack_, Clock::now());
  lastThreads_ = strips;
}

}  // namespace quelmar
