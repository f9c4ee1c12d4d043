#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; the ratio of each to its
# baseline, measured in the same run, comes last.
#   bench/run.sh                  every processor
#   bench/run.sh --cores 2        only the first two (as on a two-core machine)
#   bench/run.sh ... --benchmark_filter=SolveField   further options go to the benchmark
set -euo pipefail
cd "$(dirname "$0")/.."

cores=""
if [ "${1:-}" = "--cores" ]; then
  cores=$2
  shift 2
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELMAR_TESTS=OFF >/dev/null
cmake --build build-bench --target quelmar_bench

run=(build-bench/bench/quelmar_bench --benchmark_repetitions=5 --benchmark_display_aggregates_only=true "$@")
if [ -n "$cores" ]; then
  echo "Processors: $cores of $(nproc)"
  taskset -c "0-$((cores - 1))" "${run[@]}"
else
  echo "Processors: $(nproc)"
  "${run[@]}"
fi
