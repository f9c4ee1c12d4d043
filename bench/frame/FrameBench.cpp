// The frame's cost in the window system: process CPU per tick of the
// program's own window at 20 frames a second, with a full swarm, in the
// states that cost differently (idle; running with a still camera without
// and with the potential map; running with the camera turning), each beside
// the same scene drawn from scratch in immediate mode in a QOpenGLWidget; and
// the start-up to the first frame on the screen beside an empty
// QOpenGLWindow program. Runs under Xvfb with Mesa's software GL.
//   quelmar_frame_bench [--frames=N] [--starts=N] [--surfaces] [benchmark options]
// --frames and --starts: frames and start-ups per repetition; --surfaces
// adds the scene in QOpenGLWindows of several surface formats.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BenchWindows.h"
#include "ImmediateWidget.h"
#include "ImmediateWindow.h"
#include "ProcessCpu.h"
#include "RatioReporter.h"
#include "StartUp.h"
#include "app/Application.h"
#include "app/HeapReuse.h"
#include "app/Platform.h"
#include "app/ProgramWindows.h"
#include "model/Random.h"
#include "panel/Unit2.h"
#include "view/Camera.h"
#include "view/GLCanvas.h"
#include "view/Unit1.h"

namespace quelmar::bench {
namespace {

int FramesPerRun = 100;
int StartsPerRun = 10;

// The panel's default voltages solved, and frames run without drawing until
// all 1000 slots are in use; from then on every frame draws 1000 points.
void FillSwarm(ElectronsList& list) {
  list.SolveField(-1, 20);
  NullCanvas nowhere;
  while (list.Count < ElectronsList::MaxElectrons) {
    list.Spawn();
    list.StepAndDraw(nowhere);
  }
  for (int frame = 0; frame < 200; ++frame) {
    list.Spawn();
    list.StepAndDraw(nowhere);
  }
}

void WaitForFrames(const std::uint64_t& counter, std::uint64_t frames) {
  const std::uint64_t target = counter + frames;
  while (counter < target) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One iteration is one period of the 50 ms tick, from the end of one frame
// to the end of the next: the frame and whatever the process does between
// frames, on every thread.
void MeasureFrames(benchmark::State& state, const std::uint64_t& counter) {
  WaitForFrames(counter, 3);  // settle after showing
  const double wall0 = MonotonicSeconds(), gui0 = ThreadCpuSeconds();
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds();
    WaitForFrames(counter, 1);
    state.SetIterationTime(ProcessCpuSeconds() - cpu0);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["period_ms"] = (MonotonicSeconds() - wall0) * 1e3 / frames;
  // The share of the GUI thread; the rest is the GL driver's own threads.
  state.counters["gui_thread_ms"] = (ThreadCpuSeconds() - gui0) * 1e3 / frames;
}

// A state of the view while the benchmark measures it.
struct ViewState {
  const char* name;
  bool running, map, rotate;
  double target;  // seconds per tick
};

constexpr ViewState States[] = {
    {"idle", false, false, false, 0.0005},
    {"running, still camera, without map", true, false, false, 0.0025},
    {"running, still camera, with map", true, true, false, 0.0025},
    {"running, turning, without map", true, false, true, 0.004},
    {"running, turning, with map", true, true, true, 0.013},
};

void ProgramFrame(benchmark::State& state, ViewState view) {
  HideBaseline();
  frmOptions->CheckBox8->setChecked(view.map);
  frmOptions->CheckBox7->setChecked(view.rotate);
  Form1->Angle = InitialCamera.Angle;
  Form1->Running = view.running;
  Form1->show();
  WaitUntilExposed(*Form1);
  Form1->Timer1.start();
  // How the ticks' frames were made.
  int fromLayer = 0, unchanged = 0, ticks = 0;
  QMetaObject::Connection watch = QObject::connect(&Form1->Timer1, &QTimer::timeout, [&] {
    ++ticks;
    fromLayer += Form1->Frames.LastKind() == FrameCache::Kind::FromLayer;
    unchanged += Form1->Frames.LastKind() == FrameCache::Kind::Unchanged;
  });
  MeasureFrames(state, Form1->FrameCount);
  QObject::disconnect(watch);
  Form1->Timer1.stop();
  frmOptions->CheckBox7->setChecked(false);
  state.counters["electrons"] = Form1->Simulation->Count;
  state.counters["from_layer"] = ticks ? static_cast<double>(fromLayer) / ticks : 0;
  state.counters["unchanged"] = ticks ? static_cast<double>(unchanged) / ticks : 0;
}

void BaselineFrame(benchmark::State& state, ViewState view) {
  Form1->Timer1.stop();
  Form1->hide();
  ImmediateWidget& widget = ShowBaseline();
  widget.Running = view.running;
  widget.Potentials = view.map;
  widget.Rotate = view.rotate;
  widget.Angle = InitialCamera.Angle;
  widget.Timer.start();
  MeasureFrames(state, widget.FrameCount);
  widget.Timer.stop();
}

struct Surface {
  const char* name;
  QOpenGLWindow::UpdateBehavior behavior;
  int depth, stencil, samples;
};

// The scene in a QOpenGLWindow of the given surface format, in the view's
// place; with --surfaces only.
void SurfaceFrame(benchmark::State& state, Surface surface, bool map, ElectronsList* simulation) {
  Form1->Timer1.stop();
  Form1->hide();
  HideBaseline();
  ImmediateWindow window(*simulation, surface.behavior);
  QSurfaceFormat format;
  if (surface.depth >= 0) format.setDepthBufferSize(surface.depth);
  if (surface.stencil >= 0) format.setStencilBufferSize(surface.stencil);
  if (surface.samples >= 0) format.setSamples(surface.samples);
  window.setFormat(format);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.setGeometry(200, 0, screen.width() - 200, screen.height());
  window.Potentials = map;
  window.show();
  WaitUntilExposed(window);
  window.Timer.start();
  MeasureFrames(state, window.FrameCount);
  window.Timer.stop();
  state.counters["depth_bits"] = window.DepthBits;
  state.counters["stencil_bits"] = window.StencilBits;
  state.counters["samples"] = window.Samples;
}

void StartUp(benchmark::State& state, const char* probe) {
  for (auto _ : state) {
    const std::optional<double> seconds = SecondsToFirstFrame(probe);
    if (!seconds) {
      state.SkipWithError("the probe showed no frame");
      return;
    }
    state.SetIterationTime(*seconds);
  }
}

}  // namespace
}  // namespace quelmar::bench

namespace {

// Takes --name out of the arguments; whether it was there.
bool TakeFlag(int& argc, char** argv, std::string_view name) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != name) continue;
    for (int k = i; k < argc; ++k) argv[k] = argv[k + 1];
    --argc;
    return true;
  }
  return false;
}

// Takes --name=N out of the arguments.
void TakeOption(int& argc, char** argv, std::string_view name, int& value) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, name.size()) != name || arg.size() <= name.size() || arg[name.size()] != '=') continue;
    const std::string_view number = arg.substr(name.size() + 1);
    int parsed = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (error != std::errc{} || end != number.data() + number.size() || parsed < 1) {
      std::fputs(argv[i], stderr);
      std::fputs(": needs a positive whole number\n", stderr);
      std::exit(1);
    }
    value = parsed;
    for (int k = i; k < argc; ++k) argv[k] = argv[k + 1];
    --argc;
    return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quelmar::bench;
  // One rasteriser thread, as the targets are stated for; set before the GL
  // driver loads.
  setenv("LP_NUM_THREADS", "1", 0);
  // The program's heap settings, for its frames and the baselines alike.
  quelmar::KeepFreedHeapForReuse();

  TakeOption(argc, argv, "--frames", FramesPerRun);
  TakeOption(argc, argv, "--starts", StartsPerRun);
  const bool surfaces = TakeFlag(argc, argv, "--surfaces");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  if (!quelmar::PreparePlatform()) return 1;
  quelmar::Application app(argc, argv);
  quelmar::PlatformReady();
  auto windows = std::make_unique<quelmar::ProgramWindows>();
  Form1->show();
  WaitUntilExposed(*Form1);
  AddDriverContext();
  FillSwarm(*Form1->Simulation);
  quelmar::RandSeed = 0;
  auto baselineSwarm = std::make_unique<quelmar::ElectronsList>();
  FillSwarm(*baselineSwarm);
  MakeBaseline(*baselineSwarm);

  const auto frames = static_cast<benchmark::IterationCount>(FramesPerRun);
  const auto starts = static_cast<benchmark::IterationCount>(StartsPerRun);
  std::vector<Comparison> comparisons;
  for (const ViewState& view : States) {
    const std::string program = std::string("Frame/program window/") + view.name;
    const std::string baseline = std::string("Frame/QOpenGLWidget baseline/") + view.name;
    benchmark::RegisterBenchmark(program.c_str(), ProgramFrame, view)
        ->UseManualTime()
        ->Iterations(frames)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(baseline.c_str(), BaselineFrame, view)
        ->UseManualTime()
        ->Iterations(frames)
        ->Unit(benchmark::kMillisecond);
    comparisons.push_back(
        {std::string("Process CPU per tick, ") + view.name, program, baseline, view.target});
  }
  if (surfaces) {
    using B = QOpenGLWindow::UpdateBehavior;
    for (const Surface& surface : {Surface{"default format", B::NoPartialUpdate, -1, -1, -1},
                                   Surface{"depth 24", B::NoPartialUpdate, 24, -1, 0},
                                   Surface{"depth 24 stencil 8", B::NoPartialUpdate, 24, 8, 0},
                                   Surface{"depth 16", B::NoPartialUpdate, 16, -1, 0},
                                   Surface{"4 samples", B::NoPartialUpdate, 24, -1, 4},
                                   Surface{"default format, blitted", B::PartialUpdateBlit, -1, -1, -1}})
      for (const bool map : {false, true})
        benchmark::RegisterBenchmark(
            (std::string("Surface/QOpenGLWindow, ") + surface.name + (map ? "/with map" : "/without map"))
                .c_str(),
            SurfaceFrame, surface, map, baselineSwarm.get())
            ->UseManualTime()
            ->Iterations(frames)
            ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("StartUp/program", StartUp, "quelmar_startup_probe")
      ->UseManualTime()
      ->Iterations(starts)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("StartUp/empty QOpenGLWindow", StartUp, "quelmar_empty_window_probe")
      ->UseManualTime()
      ->Iterations(starts)
      ->Unit(benchmark::kMillisecond);

  comparisons.push_back(
      {"Start-up to the first frame on the screen", "StartUp/program", "StartUp/empty QOpenGLWindow", 0.250});
  RatioReporter reporter(std::move(comparisons));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  DestroyBaseline();
  windows.reset();
  return reporter.AnyFailed() ? 1 : 0;
}
