// The relaxation evaluated in the software 64-bit-significand type against
// the same loop in the CPU's own (x87 on x86): the straightforward sweep on
// one thread, its update fused, and written with the type's operators.
#include <benchmark/benchmark.h>

#include <memory>

#include "Ratios.h"
#include "model/ElectronsListClass.h"
#include "model/Extended.h"
#include "model/SoftExtended.h"
#include "model/SoftQuarterSum.h"

namespace quelmar::bench {
namespace {

// Update is a template argument, so each variant gets a loop of its own in which the compiler can
// inline the call.
template <double (*Update)(double, double, double, double)>
void Sweeps(benchmark::State& state) {
  auto grid = std::make_unique<PotentialGrid>();
  PotentialGrid& g = *grid;
  for (auto _ : state) {
    // Starting afresh gives each iteration the same work; the reset is timed, alike for the three
    // variants.
    g = PotentialGrid{};
    for (int s = 0; s < FieldSweeps; ++s) {
      // Repeated before each sweep, because the loops below write every interior cell without
      // asking whether an electrode holds it.
      ApplyElectrodes(g, -1, 20);
      for (int i = PotentialGrid::IMin + 1; i < PotentialGrid::IMax; ++i)
        for (int j = PotentialGrid::JMin + 1; j < PotentialGrid::JMax; ++j)
          g(i, j) = Update(g(i - 1, j), g(i + 1, j), g(i, j - 1), g(i, j + 1));
    }
    benchmark::DoNotOptimize(g.Cells[100][50]);
  }
  // The inverted rate, with the factor 1e-9, comes out in nanoseconds: a million updates in 5 ms
  // give 0.005 / 0.001 = 5.
  state.counters["per update"] =
      benchmark::Counter(static_cast<double>(FieldSweeps) * (PotentialGrid::IMax - PotentialGrid::IMin - 1) *
                             (PotentialGrid::JMax - PotentialGrid::JMin - 1) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
}

}  // namespace quelmar::bench
