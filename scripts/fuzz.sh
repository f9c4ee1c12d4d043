#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, with clang) and runs each for
# SECONDS (default 20): scripts/fuzz.sh 600 for a longer run. Fails on any
# crash, sanitizer report, hang or broken property; the input that did it is
# left in the build folder's artifacts/ and can be replayed with
#   build-fuzz/fuzz/fuzz_TARGET build-fuzz/artifacts/crash-...
# Environment: QUELMAR_FUZZ_BUILD (build folder, default build-fuzz),
# QUELMAR_FUZZ_TARGETS (default: every target, float_text trace_script ...).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${QUELMAR_FUZZ_BUILD:-build-fuzz}
# Every fuzz/NAME.cpp is a target.
targets=${QUELMAR_FUZZ_TARGETS:-$(for f in fuzz/*.cpp; do basename "$f" .cpp; done)}

QUELMAR_EXTRA_PACKAGES="clang libclang-rt-14-dev ${QUELMAR_EXTRA_PACKAGES:-}" bash scripts/deps.sh

# A build folder made when the fuzz targets were a project of their own is
# configured afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" ${QUELMAR_JOBS:+-j "$QUELMAR_JOBS"} --target $(for target in $targets; do echo "fuzz_$target"; done)

declare -A max_len=([float_text]=8192 [trace_script]=4096)
mkdir -p "$build/artifacts"
for target in $targets; do
  # New inputs go to the build folder's corpus; the committed seeds are only read.
  work="$build/corpus/$target"
  mkdir -p "$work"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  echo "== fuzz_$target for ${seconds}s"
  # The progress lines of new coverage and the recommended dictionary are left
  # out of the log.
  set +e
  "$build/fuzz/fuzz_$target" "$work" "${seeds[@]}" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="${max_len[$target]:-4096}" \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 2>&1 |
    grep -v -E '^(#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|###### .*dictionary|".*" # Uses: [0-9]+$)'
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target failed (status $status); see $build/artifacts/" >&2
    exit 1
  fi
done
