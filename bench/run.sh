#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; the ratio of each to its
# baseline, measured in the same run, comes last.
#   bench/run.sh                  every processor
#   bench/run.sh --cores 2        only the first two (as on a two-core machine)
#   bench/run.sh --contention 4   only the solver under contention: the solve and
#                                 one busy loop each on the first four processors
#   bench/run.sh ... --benchmark_filter=SolveField   further options go to the benchmark
set -euo pipefail
cd "$(dirname "$0")/.."

cores=""
contention=""
case "${1:-}" in
  --cores)
    cores=$2
    shift 2
    ;;
  --contention)
    contention=$2
    shift 2
    ;;
esac

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELMAR_TESTS=OFF >/dev/null
cmake --build build-bench --target quelmar_bench

run=(build-bench/bench/quelmar_bench --benchmark_repetitions=5 --benchmark_display_aggregates_only=true)
if [ -n "$contention" ]; then
  # Interleaved, so that a change in the machine's other load falls on both
  # sides of each ratio alike.
  echo "Processors: the first $contention of $(nproc), each with a busy loop (none for \"quiet\")"
  taskset -c "0-$((contention - 1))" "${run[@]}" --contention_processors="$contention" --benchmark_filter=Contention \
    --benchmark_enable_random_interleaving=true --benchmark_repetitions=10 "$@"
elif [ -n "$cores" ]; then
  echo "Processors: $cores of $(nproc)"
  taskset -c "0-$((cores - 1))" "${run[@]}" --benchmark_filter=-Contention "$@"
else
  echo "Processors: $(nproc)"
  "${run[@]}" "$@"
fi
