#pragma once
// The fast field solver. It must leave exactly the grid of
// SolveFieldReference, bit for bit, on any number of threads: it makes the
// same updates in an order that gives every point the same values to read
// (a sweep's anti-diagonals, in strips of columns shared among threads;
// see StripPipeline). It should be faster than that loop, and sharing the
// work should never cost much against one thread.
//
// What the figures show (bench/run.sh, a 15-processor machine shared with
// other work): one thread about 7 times as fast as the loop, all processors
// about 25 times. Under contention, an automatic solve keeps within the
// noise of one thread rather than never being slower: each probe of more
// threads costs a few sweeps before it falls back (ThreadChoice).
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
  unsigned Threads() const { return threads_; }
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
