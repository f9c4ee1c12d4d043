#!/usr/bin/env bash
# The whole program for arm64, against Debian 12's arm64 Qt:
# - cross-built in build-arm64/ with aarch64-linux-gnu-g++ against a sysroot
#   of Debian's arm64 packages (scripts/arm64-sysroot.sh, cached), with the
#   host's moc, rcc, uic and lrelease;
# - packed as quelmar_VERSION_arm64.deb, its library dependencies found by
#   dpkg-shlibdeps in the sysroot's own symbols files; the package checked as
#   the amd64 one is (tests/packaging: its contents, its programs started
#   under qemu-aarch64, lintian);
# - the packaged program started under qemu-aarch64 in an Xvfb of its own,
#   with the sysroot's Qt, xcb plugin and Mesa: its first frame must show the
#   apparatus, and "Пуск!" must bring electrons onto it (the screen then is
#   kept as build-arm64/electrons.png);
# - the packaged trace tool run on every script of tests/cross/: its output
#   must equal the x86-64 build's byte for byte.
# Usage: scripts/arm64.sh [X86_BUILD_DIR]  (default: build, which must hold
# tools/trace/quelmar-trace)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=${QUELMAR_JOBS:-$(nproc)}
native_trace=${1:-build}/tools/trace/quelmar-trace
[ -x "$native_trace" ] || {
  echo "arm64.sh: $native_trace is not built" >&2
  exit 2
}
out=build-arm64
mkdir -p "$out"
log=$out/build.log
began=$(date +%s)
stage() { echo "== arm64, $(($(date +%s) - began)) s: $*"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

stage "sysroot"
sysroot=$(bash scripts/arm64-sysroot.sh)
libs=$sysroot/usr/lib/aarch64-linux-gnu
# -L alone lets the host's multiarch libraries in, and pthread_create then
# spins: the sysroot's library folder must come first.
emulator="qemu-aarch64;-L;$sysroot;-E;LD_LIBRARY_PATH=$libs"
IFS=';' read -r -a run <<<"$emulator"
# Qt's plugins and Mesa's drivers from the sysroot, whatever the host has.
export QT_PLUGIN_PATH=$libs/qt6/plugins LIBGL_DRIVERS_PATH=$libs/dri

stage "cross-build"
# A build folder configured against another sysroot (or not to the end)
# keeps that one's paths in its cache: it starts again.
if [ "$(cat "$out/sysroot" 2>/dev/null)" != "$sysroot" ]; then
  rm -rf "$out"
  mkdir -p "$out"
fi
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_BUILD_MULTIARCH)/cmake
cmake --no-warn-unused-cli -S . -B "$out" -G Ninja --toolchain "$PWD/cmake/aarch64-linux-gnu.cmake" \
  "-DQUELMAR_ARM64_SYSROOT=$sysroot" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMAR_TESTS=OFF -DQUELMAR_BENCH=OFF \
  -DQT_HOST_PATH=/usr "-DQT_HOST_PATH_CMAKE_DIR=$host_cmake" "-DQt6LinguistTools_DIR=$host_cmake/Qt6LinguistTools" \
  -DQUELMAR_DEB_ARCHITECTURE=arm64 -DQUELMAR_DEB_LIBRARY_DEPENDS= >"$log"
echo "$sysroot" >"$out/sysroot"
cmake --build "$out" -j "$jobs" >>"$log" 2>&1 || { tail -40 "$log"; fail "the cross-build ($log)"; }
! grep -q 'warning:' "$log" || fail "the cross-build has warnings ($log)"

stage "package"
scratch=$(mktemp -d)
xvfb_pid="" program_pid=""
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# dpkg-shlibdeps on the installed programs, with the sysroot as a package
# build tree: each library's own symbols or shlibs file names its package.
tree=$scratch/shlibdeps/debian/quelmar
DESTDIR=$tree cmake --install "$out" --prefix /usr >/dev/null
mkdir -p "$tree/DEBIAN"
printf 'Source: quelmar\n\nPackage: quelmar\nArchitecture: arm64\n' >"$scratch/shlibdeps/debian/control"
depends=$(cd "$scratch/shlibdeps" && DEB_HOST_ARCH=arm64 dpkg-shlibdeps -O "-S$sysroot" \
  -edebian/quelmar/usr/bin/quelmar -edebian/quelmar/usr/bin/quelmar-trace)
depends=${depends#shlibs:Depends=}
echo "libraries: $depends"
cmake -S . -B "$out" "-DQUELMAR_DEB_LIBRARY_DEPENDS=$depends" >>"$log"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
read -r -a sizes < <(sed -n 's/^set(QUELMAR_ICON_SIZES \(.*\))$/\1/p' packaging/Packaging.cmake)
check=$out/deb-check
QUELMAR_DEB_RUN=$emulator bash tests/packaging/check_deb.sh "$out" "$check" "$version" org.example.Quelmar \
  "${sizes[@]}"
deb=$(ls "$check"/out/*.deb)
[ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ] || fail "Architecture: $(dpkg-deb -f "$deb" Architecture)"
for program in "$check"/root/usr/bin/*; do
  readelf -h "$program" | grep -q 'Machine:.*AArch64' || fail "${program#"$check/root"} is not an arm64 program"
done
bash tests/packaging/lintian_deb.sh "$check/out"

stage "the program under qemu-aarch64 in Xvfb"
# Pixels of the view (right of the 200-pixel panel) in a colour: the lit
# front faces of the anode and the cathode, and the electrons' blue.
screen=$scratch/screen.png
count() {
  import -display ":$display" -window root "$screen"
  convert "$screen" -crop +200+0 +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v c="$1" '$1 " " $2 " " $3 == c { n++ } END { print n + 0 }'
}
anode="255 26 26" cathode="26 26 255" electron="0 0 255"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  display=$(cat "$scratch/display")
  [ -z "$display" ] || break
  sleep 0.1
done
[ -n "$display" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
started=$(date +%s.%N)
DISPLAY=:$display LC_ALL=C.UTF-8 LANGUAGE='' "${run[@]}" "$check/root/usr/bin/quelmar" >"$scratch/quelmar.log" 2>&1 &
program_pid=$!
seconds() { awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }
framed=""
for _ in $(seq 120); do
  kill -0 "$program_pid" 2>/dev/null || fail "quelmar ended: $(cat "$scratch/quelmar.log")"
  if [ "$(count "$anode")" -ge 1000 ] && [ "$(count "$cathode")" -ge 100 ]; then
    framed=$(seconds)
    break
  fi
  sleep 1
done
[ -n "$framed" ] || fail "no frame with the apparatus within 120 s"
echo "first frame with the apparatus on screen after $framed s"
before=$(count "$electron")
# The panel's tab order reaches "Пуск!" after the six check boxes and the
# distance slider.
panel=$(DISPLAY=:$display xdotool search --name '^Настройки$')
DISPLAY=:$display xdotool windowfocus --sync "$panel" key --delay 100 Tab Tab Tab Tab Tab Tab Tab space
pressed=$(seconds)
drawn=""
for _ in $(seq 120); do
  if [ "$(count "$electron")" -ge $((before + 100)) ]; then
    drawn=$(seconds)
    break
  fi
  sleep 1
done
[ -n "$drawn" ] || fail "no electrons drawn within 120 s of \"Пуск!\""
echo "\"Пуск!\" pressed at $pressed s, electrons drawn at $drawn s"
cp "$screen" "$out/electrons.png"
kill "$program_pid" "$xvfb_pid"
wait "$program_pid" "$xvfb_pid" 2>/dev/null || true
program_pid="" xvfb_pid=""

stage "the trace tool on tests/cross/ against the x86-64 build"
failed=0
for script in tests/cross/*.trace; do
  name=$(basename "$script" .trace)
  ("${run[@]}" "$check/root/usr/bin/quelmar-trace" "$script" >"$scratch/$name.out" 2>&1 ||
    echo "exit status $?" >>"$scratch/$name.out") &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
done
wait
for script in tests/cross/*.trace; do
  name=$(basename "$script" .trace)
  if "$native_trace" "$script" 2>&1 | cmp -s - "$scratch/$name.out"; then
    echo "arm64 $name: identical"
  else
    echo "arm64 $name: DIFFERS from x86-64"
    failed=1
  fi
done
solve_start=$(date +%s.%N)
printf 'solve -1 20\n' | "${run[@]}" "$check/root/usr/bin/quelmar-trace"
echo "one solve under qemu-aarch64: $(awk -v a="$solve_start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }') s"
stage "done"
exit $failed
