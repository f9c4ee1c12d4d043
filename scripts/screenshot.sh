#!/usr/bin/env bash
# Takes a screenshot of the program on a 1024 x 768 virtual screen (Xvfb with
# Mesa's software GL), as it looks a few seconds after start-up.
#
#   scripts/screenshot.sh [build-dir] [output.png]
#
# Defaults: build/ and docs/screenshot.png. The program is built first if the
# build folder has none. Needs xvfb-run and ImageMagick's import.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
out=$(realpath -m "${2:-$root/docs/screenshot.png}")
wait_seconds=${WAIT_SECONDS:-3}

if [[ ! -x "$build/app/quelmar" ]]; then
  cmake -S "$root" -B "$build" -G Ninja
  cmake --build "$build" --target quelmar
fi
mkdir -p "$(dirname "$out")"

xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash -c '
  set -eu
  "$1" &
  program=$!
  sleep "$3"
  import -window root "$2"
  kill "$program"
  wait "$program" || true
' screenshot "$build/app/quelmar" "$out" "$wait_seconds"
echo "wrote $out"
