#!/usr/bin/env bash
# Draws docs/track.png: the paths of the first eight electrons over 600
# frames at the default voltages, seen from the side (x, y) and from above
# (x, z), from the CSV that `quelmar-trace --csv` writes for `track`.
# Builds the tool in build/ first; needs gnuplot (gnuplot-nox).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target quelmar-trace

csv=$(mktemp --suffix=.csv)
data=$(mktemp --suffix=.dat)
trap 'rm -f "$csv" "$data"' EXIT
printf 'solve -1 20\ntrack 600\n' | build/tools/trace/quelmar-trace --csv >"$csv"

# One path per slot, in frame order; a slot whose electron was absorbed is
# given to a new one, so a jump between two frames starts a new path (gnuplot
# breaks a line at an empty line).
LC_ALL=C awk -F, 'NR > 1 && $2 < 8 { print $2, $1, $3, $4, $5 }' "$csv" | sort -k1,1n -k2,2n |
  LC_ALL=C awk '$1 != slot || ($3 - x) ^ 2 + ($4 - y) ^ 2 > 0.25 { if (NR > 1) print "" }
                { slot = $1; x = $3; y = $4; print }' >"$data"

gnuplot <<GNUPLOT
set terminal pngcairo size 960,540 font "DejaVu Sans,10"
set output "docs/track.png"
set multiplot layout 1,2 title "quelmar-trace: the first eight electrons, 600 frames at -1 V / 20 V"
set key off
set grid
set xlabel "x"; set ylabel "y"; set title "side view"
set xrange [-10:10]; set yrange [0:10]
plot "$data" using 3:4:(\$1 + 1) with lines lw 1.5 lc variable
set xlabel "x"; set ylabel "z"; set title "from above"
set yrange [-2.5:2.5]
plot "$data" using 3:5:(\$1 + 1) with lines lw 1.5 lc variable
unset multiplot
GNUPLOT
echo "wrote docs/track.png"
