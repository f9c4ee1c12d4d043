#pragma once
// The fast field solver. What it must do: leave exactly the grid of
// SolveFieldReference, bit for bit, on any number of threads (the order of
// its updates gives every point the same values to read: StripPipeline);
// be faster than that loop; and, choosing its own thread count, come within
// the noise of one thread when other work holds the processors.
//
// What the figures show (bench/run.sh on a 15-processor machine shared with
// other work; docs/performance.md): one thread 6-8 times as fast as the
// loop; all 15 about 25 times on a quiet machine, but far slower than one
// when the machine is loaded. Under contention (--contention 4) the
// automatic count came out between 1.06x slower and 1.07x faster than one
// thread: not never slower, since each probe of more threads costs some
// sweeps before it falls back (ThreadChoice).
//
// The worker threads belong to the solver (a WorkerPool): created on the
// first solve that needs them, asleep between solves, joined on destruction.
// The calling thread does the first strip itself. One solve at a time.
#include <memory>
#include <optional>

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
  // this process may use; otherwise that many, at most MaxThreads.
  explicit FieldSolver(unsigned threads = 0);
  ~FieldSolver();
  FieldSolver(const FieldSolver&) = delete;
  FieldSolver& operator=(const FieldSolver&) = delete;

  // Takes effect at the next solve.
  void SetThreads(unsigned threads);
  // Every later solve takes this course instead of its own (tests end its
  // stretches where they want); nullopt undoes it.
  void SetCourse(std::optional<Course> course) { course_ = course; }
  // How many threads the last solve shared its sweeps among, and whether it
  // then fell back to the calling thread alone.
  unsigned LastThreads() const { return lastThreads_; }
  bool LastFellBack() const { return lastFellBack_; }
  // The processors this process may use (at most MaxThreads).
  static unsigned Processors();

  // The grid after the sweeps of SolveFieldReference (cathode, anode).
  void Solve(PotentialGrid& grid, double cathode, double anode);

 private:
  // Starts workers for that many threads; returns how many there are.
  unsigned Grow(unsigned threads);

  unsigned threads_ = 0;
  unsigned lastThreads_ = 0;
  bool lastFellBack_ = false;
  std::optional<Course> course_;
  ThreadChoice choice_;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace quelmar
