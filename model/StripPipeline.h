#pragma once
// Sweeps shared among threads, one strip of columns each. Each strip is
// relaxed in the thread's own copy and runs every sweep a little behind its
// left neighbour in the same sweep and a little ahead of its right
// neighbour's next sweep; neighbours hand each other their edge columns a
// cache line at a time. Every point still sees exactly the values that the
// straightforward loop gives it, so the grid depends neither on the number
// of strips nor on timing. Where a run of sweeps ends, every strip has
// finished the same sweep, so the grid holds exactly the state before the
// next and the solve may go on with another number of strips.
#include <chrono>
#include <memory>

namespace quelmar {

struct PotentialGrid;
class WorkerPool;

using SolveClock = std::chrono::steady_clock;

// A shared run of sweeps that takes longer than `grace` plus `sweep` for
// each sweep it has done stops after the sweep it is in.
struct Pace {
  SolveClock::duration sweep, grace;
};
inline constexpr Pace Unhurried{SolveClock::duration::zero(), SolveClock::duration::max()};

// One solve's sweeps over a grid.
class StripPipeline {
 public:
  // Puts the grid into the state before the first sweep: zero, with the
  // electrodes applied.
  StripPipeline(PotentialGrid& grid, double cathode, double anode);
  ~StripPipeline();
  StripPipeline(const StripPipeline&) = delete;
  StripPipeline& operator=(const StripPipeline&) = delete;

  // Sweeps first to last in `strips` strips: strip 0 on the calling thread,
  // the others on the pool's workers (which must be there; no pool is needed
  // for one strip). Returns the last sweep done: last, or an earlier one if
  // the pace was not kept.
  int Sweep(WorkerPool* pool, unsigned strips, int first, int last, const Pace& pace);

 private:
  struct Resets;

  PotentialGrid& grid_;
  std::unique_ptr<Resets> resets_;
};

}  // namespace quelmar
