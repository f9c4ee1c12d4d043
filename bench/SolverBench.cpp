// SolveField's relaxation: the straightforward loop against the fast solver
// on one thread, on two, and on every processor.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ElectronsListClass.h"
#include "FieldSolver.h"
#include "Ratios.h"

namespace quelmar::bench {

void RegisterSolverBenchmarks() {
  const std::string reference = "SolveField/reference";
  benchmark::RegisterBenchmark(reference.c_str(),
                               [](benchmark::State& state) {
                                 auto grid = std::make_unique<PotentialGrid>();
                                 for (auto _ : state) {
                                   SolveFieldReference(*grid, -1, 20);
                                   benchmark::DoNotOptimize(grid->Cells[100][50]);
                                 }
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();

  const unsigned all = FieldSolver().Threads();
  std::vector<unsigned> counts{1};
  if (all > 2) counts.push_back(2);
  if (all > 1) counts.push_back(all);
  for (unsigned threads : counts) {
    const std::string name = "SolveField/fast:" + std::to_string(threads) + (threads == all ? " (all)" : "");
    benchmark::RegisterBenchmark(name.c_str(),
                                 [threads](benchmark::State& state) {
                                   auto grid = std::make_unique<PotentialGrid>();
                                   FieldSolver solver(threads);
                                   solver.Solve(*grid, -1, 20);  // the threads start here, not in the timing
                                   for (auto _ : state) {
                                     solver.Solve(*grid, -1, 20);
                                     benchmark::DoNotOptimize(grid->Cells[100][50]);
                                   }
                                   state.counters["threads"] = solver.Threads();
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    CompareWith(name, reference);
    if (threads > 1) CompareWith(name, "SolveField/fast:1" + std::string(all == 1 ? " (all)" : ""));
  }
}

}  // namespace quelmar::bench
