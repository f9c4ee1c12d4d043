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
// The calling thread does the first strip itself. One solve at a time.
#include <memory>

namespace quelmar {

struct PotentialGrid;
class WorkerPool;

class FieldSolver {
 public:
  // The number of threads that solves may use at most (strips narrower than
  // a few columns would only add hand-overs).
  static constexpr unsigned MaxThreads = 32;

  // threads = 0: one per processor this process may use, less those that
  // other work already keeps busy (a strip whose thread must share a
  // processor holds up every strip); otherwise that many, at most MaxThreads.
  explicit FieldSolver(unsigned threads = 0);
  ~FieldSolver();
  FieldSolver(const FieldSolver&) = delete;
  FieldSolver& operator=(const FieldSolver&) = delete;

  // Takes effect at the next solve.
  void SetThreads(unsigned threads);
  unsigned Threads() const { return threads_; }
  // How many threads the last solve used.
  unsigned LastThreads() const { return lastThreads_; }
  // The processors this process may use (at most MaxThreads).
  static unsigned Processors();

  // The grid after the sweeps of SolveFieldReference (cathode, anode).
  void Solve(PotentialGrid& grid, double cathode, double anode);

 private:
  unsigned threads_ = 0;
  unsigned lastThreads_ = 0;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace quelmar
