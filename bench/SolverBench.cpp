// SolveField's relaxation: the straightforward loop against the fast solver
// on one thread, on two, on every processor, and on as many as it chooses.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Ratios.h"
#include "model/ElectronsListClass.h"
#include "model/FieldSolver.h"

namespace quelmar::bench {
namespace {

void Reference(benchmark::State& state) {
  auto grid = std::make_unique<PotentialGrid>();
  for (auto _ : state) {
    SolveFieldReference(*grid, -1, 20);
    benchmark::DoNotOptimize(grid->Cells[100][50]);
  }
}

// threads = 0: as many as the solver chooses.
void Fast(benchmark::State& state, unsigned threads) {
  auto grid = std::make_unique<PotentialGrid>();
  FieldSolver solver(threads);
  solver.Solve(*grid, -1, 20);  // the threads start here, not in the timing
  for (auto _ : state) {
    solver.Solve(*grid, -1, 20);
    benchmark::DoNotOptimize(grid->Cells[100][50]);
  }
  state.counters["threads"] = solver.LastThreads();
}

}  // namespace

void RegisterSolverBenchmarks() {
  const std::string reference = "SolveField/reference", one = "SolveField/fast:1";
  benchmark::RegisterBenchmark(reference.c_str(), Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

  const unsigned all = FieldSolver::Processors();
  std::vector<std::pair<std::string, unsigned>> runs{{one, 1}};
  if (all > 2) runs.emplace_back("SolveField/fast:2", 2);
  if (all > 1) runs.emplace_back("SolveField/fast:" + std::to_string(all) + " (all)", all);
  runs.emplace_back("SolveField/fast:auto", 0);
  for (const auto& [name, threads] : runs) {
    benchmark::RegisterBenchmark(name.c_str(), Fast, threads)->Unit(benchmark::kMillisecond)->UseRealTime();
    CompareWith(name, reference);
    if (threads != 1) CompareWith(name, one);
  }
}

}  // namespace quelmar::bench
