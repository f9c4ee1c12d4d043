#!/usr/bin/env bash
# Leak check of the whole program: one session of the GUI (start, pause,
# stop, re-start, the about window, the boxes, closed normally) built with
# AddressSanitizer and UndefinedBehaviorSanitizer, run under Xvfb; fails on
# any leak that tests/leaks/lsan.supp does not explain. Then the same run
# with a leak planted in the program's own code, which must be reported.
#
#   scripts/leakcheck.sh [--build-dir DIR]   configure and build DIR (default
#                                            build-asan-gui), then run
#   scripts/leakcheck.sh --run BINARY        run a sanitized leak_run_test
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan-gui"
binary=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2; shift 2 ;;
    --run) binary=$2; shift 2 ;;
    *) echo "usage: $0 [--build-dir DIR | --run BINARY]" >&2; exit 2 ;;
  esac
done
cmake=${QUELMAR_CMAKE:-cmake}

if [ -z "$binary" ]; then
  "$cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUELMAR_SANITIZE=ON \
    -DQUELMAR_GUI=ON -DQUELMAR_BENCH=OFF >/dev/null
  "$cmake" --build "$build" --target leak_run_test
  binary="$build/tests/leaks/leak_run_test"
fi
# ldd's list read whole first: grep -q leaving early would end ldd with
# SIGPIPE, which pipefail takes for a failure.
libraries=$(ldd "$binary")
if ! grep -q libasan <<<"$libraries"; then
  echo "leakcheck: $binary is not built with AddressSanitizer" >&2
  exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$root/tests/leaks/lsan.supp:print_suppressions=1"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
xvfb=(xvfb-run -a -s "-noreset -screen 0 1024x768x24")
log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "leakcheck: the whole run"
if ! "${xvfb[@]}" "$binary" >"$log" 2>&1; then
  cat "$log"
  echo "leakcheck: FAILED (a leak, a sanitizer report or a failed step; see above)" >&2
  exit 1
fi
grep -E "^(PASS|FAIL|Totals)|Suppressions used|^ +[0-9]+ +[0-9]+ " "$log" || true
echo "leakcheck: no leak from the program"

# The check must see a leak of ours: the main window's simulation container,
# with its electrons, is let go of before the windows are destroyed.
echo "leakcheck: the same run with a planted leak"
if QUELMAR_LEAK_CANARY=1 "${xvfb[@]}" "$binary" >"$log" 2>&1; then
  cat "$log"
  echo "leakcheck: FAILED: the planted leak went unreported" >&2
  exit 1
fi
if ! grep -q "Direct leak" "$log" || ! grep -q "TForm1::TForm1" "$log"; then
  cat "$log"
  echo "leakcheck: FAILED: the planted run failed, but not with the planted leak" >&2
  exit 1
fi
echo "leakcheck: the planted leak was reported"
