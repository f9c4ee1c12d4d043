// The relaxation evaluated in the software 64-bit-significand type against
// the same loop in the CPU's own (x87 on x86): the straightforward sweep on
// one thread, its update fused, and written with the type's operators; and
// the fast solver's walk along anti-diagonals, whose independent updates
// overlap, on one thread in both types.
#include <benchmark/benchmark.h>

#include <memory>

#include "Ratios.h"
#include "model/ElectronsListClass.h"
#include "model/Extended.h"
#include "model/SoftExtended.h"
#include "model/SoftQuarterSum.h"
#include "model/SweepKernel.h"

namespace quelmar::bench {
namespace {

constexpr double UpdatesPerSolve = static_cast<double>(FieldSweeps) *
                                   (PotentialGrid::IMax - PotentialGrid::IMin - 1) *
                                   (PotentialGrid::JMax - PotentialGrid::JMin - 1);

// The time of one update, in ns (shown as seconds).
void CountUpdates(benchmark::State& state) {
  state.counters["per update"] = benchmark::Counter(
      UpdatesPerSolve * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <double (*Update)(double, double, double, double)>
void Sweeps(benchmark::State& state) {
  auto grid = std::make_unique<PotentialGrid>();
  PotentialGrid& g = *grid;
  for (auto _ : state) {
    g = PotentialGrid{};
    for (int s = 0; s < FieldSweeps; ++s) {
      ApplyElectrodes(g, -1, 20);
      for (int i = PotentialGrid::IMin + 1; i < PotentialGrid::IMax; ++i)
        for (int j = PotentialGrid::JMin + 1; j < PotentialGrid::JMax; ++j)
          g(i, j) = Update(g(i - 1, j), g(i + 1, j), g(i, j - 1), g(i, j + 1));
    }
    benchmark::DoNotOptimize(g.Cells[100][50]);
  }
  CountUpdates(state);
}

// Each sweep's diagonals in turn over all the columns, as the fast solver
// walks them on one thread (it resets the electrodes more cheaply).
template <double (*Update)(double, double, double, double)>
void Diagonals(benchmark::State& state) {
  auto grid = std::make_unique<PotentialGrid>();
  PotentialGrid& g = *grid;
  constexpr int columns = PotentialGrid::Columns - 2, rows = PotentialGrid::Rows - 2;
  for (auto _ : state) {
    g = PotentialGrid{};
    for (int s = 0; s < FieldSweeps; ++s) {
      ApplyElectrodes(g, -1, 20);
      for (int x = 0; x < columns + rows - 1; ++x) SweepDiagonal<Update>(&g.Cells[0][0], 1, columns, rows, x);
    }
    benchmark::DoNotOptimize(g.Cells[100][50]);
  }
  CountUpdates(state);
}

double Native(double a, double b, double c, double d) { return QuarterSum(a, b, c, d); }
double Operators(double a, double b, double c, double d) {
  // Converting a first makes each addition run in the software type; a + b on plain doubles would
  // round early.
  return static_cast<double>((SoftExtended(a) + b + c + d) / 4);
}

}  // namespace

void RegisterSoftSolveBenchmarks() {
  const char* native = "SoftSolve/native";
  benchmark::RegisterBenchmark(native, Sweeps<Native>)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("SoftSolve/soft fused", Sweeps<SoftQuarterSum>)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("SoftSolve/soft operators", Sweeps<Operators>)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  CompareWith("SoftSolve/soft fused", native);
  CompareWith("SoftSolve/soft operators", native);
  const char* nativeDiagonals = "SoftSolve/diagonals native";
  benchmark::RegisterBenchmark(nativeDiagonals, Diagonals<Native>)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("SoftSolve/diagonals soft fused", Diagonals<SoftQuarterSum>)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  CompareWith("SoftSolve/diagonals soft fused", nativeDiagonals);
}

}  // namespace quelmar::bench
