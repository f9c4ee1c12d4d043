// The field solver when other work competes for its processors. The solve
// is kept to the first few processors (4 unless --contention_processors
// says otherwise) and each of them runs one busy loop of another process:
// started before the solves ("busy"), or just before each solve ("just
// begun", so that no load figure has seen it yet). The automatic thread
// count runs beside one thread in the same conditions, and so does one
// thread per processor asked for explicitly, to show what sharing costs
// there; "quiet", on the same processors without the loops, shows what the
// automatic count gains when they are free.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BusyLoops.h"
#include "Ratios.h"
#include "model/ElectronsListClass.h"
#include "model/FieldSolver.h"

namespace quelmar::bench {
namespace {

int processorCount = 4;

enum class Load { Quiet, Busy, JustBegun };

void Solve(benchmark::State& state, unsigned threads, Load load) {
  const std::vector<int> processors = FirstProcessors(processorCount);
  const PinnedTo pinned(processors);  // the solver's threads start pinned too
  auto grid = std::make_unique<PotentialGrid>();
  FieldSolver solver(threads);
  solver.Solve(*grid, -1, 20);  // the threads start here, not in the timing

  std::optional<BusyLoops> loops;
  if (load == Load::Busy) loops.emplace(processors);
  double used = 0, fellBack = 0;
  for (auto _ : state) {
    if (load == Load::JustBegun) {
      state.PauseTiming();
      loops.emplace(processors);
      state.ResumeTiming();
    }
    solver.Solve(*grid, -1, 20);
    benchmark::DoNotOptimize(grid->Cells[100][50]);
    used += solver.LastThreads();
    fellBack += solver.LastFellBack() ? 1 : 0;
    if (load == Load::JustBegun) {
      state.PauseTiming();
      loops.reset();
      state.ResumeTiming();
    }
  }
  state.counters["processors"] = static_cast<double>(processors.size());
  state.counters["threads"] = used / static_cast<double>(state.iterations());
  state.counters["fell back"] = fellBack / static_cast<double>(state.iterations());
}

}  // namespace

void SetContentionProcessors(int count) { processorCount = count; }

void RegisterContentionBenchmarks() {
  const std::pair<const char*, Load> loads[] = {
      {"quiet", Load::Quiet}, {"busy", Load::Busy}, {"just begun", Load::JustBegun}};
  const auto each = static_cast<unsigned>(FirstProcessors(processorCount).size());
  for (const auto& [label, load] : loads) {
    const std::string prefix = std::string("Contention/") + label + "/fast:";
    const std::string one = prefix + "1", automatic = prefix + "auto";
    std::vector<std::pair<std::string, unsigned>> runs{{one, 1}, {automatic, 0}};
    if (each > 1) runs.emplace_back(prefix + std::to_string(each), each);
    for (const auto& [name, threads] : runs) {
      benchmark::RegisterBenchmark(name.c_str(), Solve, threads, load)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      if (threads != 1) CompareWith(name, one);
    }
  }
}

}  // namespace quelmar::bench
