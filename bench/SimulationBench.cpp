// The model's share of a frame: the swarm's step with 1000 electrons, and the
// potential map, each drawn into a canvas that only counts what it is given.
#include <benchmark/benchmark.h>

#include <memory>

#include "Ratios.h"
#include "model/Canvas.h"
#include "model/ElectronsListClass.h"
#include "model/Random.h"

namespace quelmar::bench {
namespace {

constexpr double FrameTick = 0.050;  // seconds between two frames
const char* const FrameBudget = "the 50 ms frame tick";

// Each vertex still costs a virtual call and an increment, so the times include handing over the
// geometry but no rendering.
class DiscardingCanvas : public Canvas {
 public:
  void Begin(Batch) override {}
  void End() override {}
  void Color(float, float, float) override {}
  void Vertex(float, float, float) override { ++vertices; }
  void PointSize(float) override {}
  void Lighting(bool) override {}

  long long vertices = 0;
};

// The panel's default voltages, solved, with a full swarm.
std::unique_ptr<ElectronsList> RunningSimulation() {
  auto list = std::make_unique<ElectronsList>();
  // The field is solved before the first electron is stepped through it.
  list->SolveField(-1, 20);
  // Set before the first Spawn, so that each warm-up starts from the same seed.
  RandSeed = 0;
  DiscardingCanvas canvas;
  // 2000 frames at 50 ms each stand for 100 seconds of running before the timing starts.
  for (int frame = 0; frame < 2000; ++frame) {
    list->Spawn();
    list->StepAndDraw(canvas);
  }
  return list;
}

}  // namespace

void RegisterSimulationBenchmarks() {
  const char* const step = "Frame/Spawn+StepAndDraw, 1000 electrons";
  benchmark::RegisterBenchmark(step,
                               [](benchmark::State& state) {
                                 // The library may call this several times with different
                                 // iteration counts, and the warm-up is repeated each time,
                                 // outside the timed loop.
                                 auto list = RunningSimulation();
                                 // A canvas separate from the warm-up's, so that its total covers
                                 // the timed frames alone: 50000 vertices over 50 iterations give
                                 // 1000 per frame.
                                 DiscardingCanvas canvas;
                                 for (auto _ : state) {
                                   list->Spawn();
                                   list->StepAndDraw(canvas);
                                 }
                                 state.counters["slots"] = list->Count;
                                 state.counters["points/frame"] = static_cast<double>(canvas.vertices) /
                                                                  static_cast<double>(state.iterations());
                               })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  // Uses the same string as the registration, by which the reporter finds the times. A step of 500
  // us would show as 1.000% of the 50 ms.
  CompareWithBudget(step, FrameTick, FrameBudget);

  const char* const map = "Frame/DrawPotentials";
  benchmark::RegisterBenchmark(map,
                               [](benchmark::State& state) {
                                 auto list = std::make_unique<ElectronsList>();
                                 // The map needs a solved field but no electrons, so nothing is
                                 // spawned here. One solve serves all the iterations.
                                 list->SolveField(-1, 20);
                                 DiscardingCanvas canvas;
                                 for (auto _ : state) list->DrawPotentials(canvas);
                                 state.counters["vertices/frame"] = static_cast<double>(canvas.vertices) /
                                                                    static_cast<double>(state.iterations());
                               })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  CompareWithBudget(map, FrameTick, FrameBudget);
}

}  // namespace quelmar::bench
