#!/usr/bin/env bash
# Builds the frame benchmarks in Release and runs them on a virtual
# 1024 x 768 screen with Mesa's software GL and one rasteriser thread: the
# program's tick idle, running with a still camera without and with the
# potential map, and running with the camera turning without and with it,
# each beside a QOpenGLWidget drawing the same state from scratch; and the
# start-up to the first frame beside an empty QOpenGLWindow program. The
# summary against the baselines comes last.
#   scripts/bench-frame.sh                         5 interleaved repetitions
#   scripts/bench-frame.sh --frames=50 --starts=5  fewer frames and starts per repetition
#   scripts/bench-frame.sh --surfaces              also the scene in QOpenGLWindows of other surface formats
#   scripts/bench-frame.sh --benchmark_filter=Frame   further options go to the benchmark
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELMAR_TESTS=OFF >/dev/null
cmake --build build-bench --target quelmar_frame_bench

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
export LP_NUM_THREADS=1
echo "Processors: $(nproc)"
xvfb-run -a -s "-noreset -screen 0 1024x768x24" build-bench/bench/frame/quelmar_frame_bench \
  --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true "$@"
