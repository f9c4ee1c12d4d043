#!/usr/bin/env bash
# Runs the GUI monkey (tests/monkey) on the program for as long as asked.
#
#   scripts/monkey.sh [--asan] [SECONDS [SEED]]
#
# SECONDS defaults to 60; SEED to a random one (the run prints it, and the
# same seed replays the same choices). --asan runs a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan-gui), which
# also reports leaks at the end, with tests/leaks/lsan.supp.
# QUELMAR_MONKEY_LOG=1 prints every action as it happens.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
asan=0
if [ "${1:-}" = "--asan" ]; then
  asan=1
  shift
fi
export QUELMAR_MONKEY_SECONDS=${1:-60}
[ $# -ge 2 ] && export QUELMAR_MONKEY_SEED=$2

if [ $asan -eq 1 ]; then
  build="$root/build-asan-gui"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUELMAR_SANITIZE=ON \
    -DQUELMAR_GUI=ON -DQUELMAR_BENCH=OFF >/dev/null
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$root/tests/leaks/lsan.supp:print_suppressions=1"
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
else
  build="$root/build"
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target monkey_test
# Qt Test stops a test function after QTEST_FUNCTION_TIMEOUT ms (5 minutes
# unless told): a long run needs its time and some to spare.
export QTEST_FUNCTION_TIMEOUT=$(( (QUELMAR_MONKEY_SECONDS + 120) * 1000 ))
exec xvfb-run -a -s "-noreset -screen 0 1024x768x24" "$build/tests/monkey/monkey_test"
