#!/usr/bin/env bash
# Takes a screenshot of the program on a 1024 x 768 virtual screen (Xvfb with
# Mesa's software GL), as it looks a few seconds after start-up.
#
#   scripts/screenshot.sh [build-dir] [output.png]
#   scripts/screenshot.sh --languages [build-dir]
#
# The first form shows the texts as written (the C locale); defaults: build/
# and docs/screenshot.png. The second makes docs/screenshot-LANGUAGE.png for
# each language the program has, under that language's locale. The program is
# built first if the build folder has none. Needs xvfb-run and ImageMagick's
# import.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
languages=0
if [[ "${1:-}" == --languages ]]; then
  languages=1
  shift
fi
build=$(realpath -m "${1:-$root/build}")
out=$(realpath -m "${2:-$root/docs/screenshot.png}")
wait_seconds=${WAIT_SECONDS:-3}

if [[ ! -x "$build/app/quelmar" ]]; then
  cmake -S "$root" -B "$build" -G Ninja
  cmake --build "$build" --target quelmar
fi

# shoot LOCALE OUTPUT
shoot() {
  mkdir -p "$(dirname "$2")"
  env -u LANGUAGE -u LC_MESSAGES -u LC_NUMERIC -u LANG LC_ALL="$1" \
    xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash -c '
    set -eu
    "$1" &
    program=$!
    sleep "$3"
    import -window root "$2"
    kill "$program"
    wait "$program" || true
  ' screenshot "$build/app/quelmar" "$2" "$wait_seconds"
  echo "wrote $2"
}

if [[ $languages -eq 0 ]]; then
  shoot C.UTF-8 "$out"
  exit 0
fi
for locale in ru_RU en_US de_DE fr_FR es_ES; do
  shoot "$locale.UTF-8" "$root/docs/screenshot-${locale%_*}.png"
done
