#pragma once
// The fast field solver: the same in-place relaxation sweeps as
// SolveFieldReference, giving the same grid bit for bit, but scheduled for
// speed.
//
// Inside a sweep the points are visited by anti-diagonals: the points of one
// diagonal depend only on the diagonals before and after it, so their updates
// are independent and overlap in the processor. The columns are split into
// one strip per thread, each relaxed in the thread's own copy; a strip runs
// every sweep a little behind its left neighbour in the same sweep and a
// little ahead of its right neighbour's next sweep, and neighbours hand each
// other their edge columns a cache line at a time. Every point still sees
// exactly the values the straightforward loop gives it, so the result
// depends neither on the number of threads nor on timing.
//
// The worker threads belong to the solver (a WorkerPool): created on the
// first solve that needs them, asleep between solves, joined on destruction.
// The calling thread does the first strip itself. A solve can also run in
// stretches of sweeps, each on its own number of threads: where one ends,
// every strip has finished the same sweep, so the grid holds exactly the
// state before the next. That is how an automatic solve times one thread
// and falls back to it (see ThreadChoice). One solve at a time.
#include <chrono>
#include <memory>

#include "model/ThreadChoice.h"

namespace quelmar {

struct PotentialGrid;
class WorkerPool;

class FieldSolver {
 public:
  // The number of threads that solves may use at most (strips narrower than
  // a few columns would only add hand-overs).
  static constexpr unsigned MaxThreads = 32;

  // threads = 0: chosen by ThreadChoice, at most one per processor that
  // this process may use and other work leaves free, and never making a
  // solve slower than one thread would be; otherwise that many, at most
  // MaxThreads.
  explicit FieldSolver(unsigned threads = 0);
  ~FieldSolver();
  FieldSolver(const FieldSolver&) = delete;
  FieldSolver& operator=(const FieldSolver&) = delete;

  // Takes effect at the next solve.
  void SetThreads(unsigned threads);
  unsigned Threads() const { return threads_; }
  // How many threads the last solve shared its sweeps among, and whether it
  // then fell back to the calling thread alone.
  unsigned LastThreads() const { return lastThreads_; }
  bool LastFellBack() const { return lastFellBack_; }
  // The processors this process may use (at most MaxThreads).
  static unsigned Processors();

  // The grid after the sweeps of SolveFieldReference (cathode, anode).
  void Solve(PotentialGrid& grid, double cathode, double anode);

  // For tests: the same grid in three stretches, as an automatic solve may
  // take them: sweeps before `alone` on the calling thread, then up to
  // `sharedLast` on `threads` threads, or fewer if that stretch takes
  // longer than `patience` (the fall-back), then the rest alone.
  void SolveInStretchesForTesting(PotentialGrid& grid, double cathode, double anode, unsigned threads,
                                  int alone, int sharedLast, std::chrono::nanoseconds patience);

 private:
  // Starts workers for that many threads; returns how many there are.
  unsigned Grow(unsigned threads);

  unsigned threads_ = 0;
  unsigned lastThreads_ = 0;
  bool lastFellBack_ = false;
  ThreadChoice choice_;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace quelmar
