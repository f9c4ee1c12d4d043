#pragma once
// Every benchmark names what it is measured against: another benchmark of
// the same run, or a fixed time budget. The summary after the run prints
// each one's median time as a ratio to that.
#include <string>

namespace quelmar::bench {

// name is reported as so many times faster than baseline.
void CompareWith(const std::string& name, const std::string& baseline);

// name is reported as a share of a budget of so many seconds.
void CompareWithBudget(const std::string& name, double seconds, const std::string& budget);

void RegisterSolverBenchmarks();
void RegisterSoftSolveBenchmarks();
void RegisterSimulationBenchmarks();
void RegisterContentionBenchmarks();

// How many processors the contention benchmarks keep the solve and the
// busy loops to.
void SetContentionProcessors(int count);

}  // namespace quelmar::bench
