#!/usr/bin/env bash
# Quelmar for 64-bit Windows: cross-built here with Debian's MinGW-w64 against
# Qt 6 built once from Debian's own source (scripts/windows-qt.sh), tested
# under Wine, and packed as quelmar-VERSION-windows-x64.zip.
#   bash scripts/windows.sh            build, test, pack
#   bash scripts/windows.sh --no-tests build and pack only
# The build is in build-windows/ (QUELMAR_WINDOWS_BUILD chooses another).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tests=1
[ "${1:-}" = "--no-tests" ] && tests=0
bash scripts/deps.sh
jobs=${QUELMAR_JOBS:-$(nproc)}
build=${QUELMAR_WINDOWS_BUILD:-$root/build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
start=$(date +%s)
stage() { echo "Windows: $1 after $(($(date +%s) - start)) s"; }

# Its output is shown as it comes, its last line is Qt's folder. (Not tee
# /dev/stderr: that reopens a log file that stderr goes to and truncates it.)
qt=$(bash scripts/windows-qt.sh | tee >(cat >&2) | tail -1)
stage "Qt ready"

cmake -S . -B "$build/win" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
  -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQUELMAR_GUI=ON -DQUELMAR_TESTS=$([ $tests = 1 ] && echo ON || echo OFF) -DQUELMAR_BENCH=OFF >/dev/null
cmake --build "$build/win" -j "$jobs"
stage "cross-built"

# The libraries the programs load, found where Wine and the zip look for them.
mingw_dlls=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix/{libstdc++-6,libgcc_s_seh-1}.dll
            /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$qt/bin;/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib"

if [ $tests = 1 ]; then
  [ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
  # The Linux tool, to compare the Windows one with.
  cmake -S . -B "$build/linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMAR_GUI=OFF \
    -DQUELMAR_TESTS=OFF -DQUELMAR_BENCH=OFF >/dev/null
  cmake --build "$build/linux" -j "$jobs" --target quelmar-trace
  bash tests/windows/compare_trace.sh "$build/linux/tools/trace/quelmar-trace" \
    "$build/win/tools/trace/quelmar-trace.exe" "$build/compare"
  ctest --test-dir "$build/win" -j "$jobs" --output-on-failure --timeout 900
  echo "Differences of Wine's frames and fonts, reported and not counted (tests/windows/BLACKLIST):"
  grep -h '^BFAIL' "$build/win/Testing/Temporary/LastTest.log" | sed 's/^/  /' || echo "  none"
  echo "Skipped under Wine (Linux-only): the Python-driven trace tests (POSIX signals, pipes and"
  echo "  descriptors), the soak, the fuzzers, the desktop, monkey and leak tests (X11 window managers,"
  echo "  Wayland, sanitizers), the Debian package checks, and the benchmarks."
  stage "tested under Wine"
fi

# The zip: the programs, the Qt and MinGW libraries and plugins they load,
# the licences and a README.
version=$(sed -n 's/^project(quelmar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="quelmar-$version-windows-x64"
stage="$build/$name"
rm -rf "$stage" "$build/$name.zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licences"
cp "$build/win/app/quelmar.exe" "$build/win/tools/trace/quelmar-trace.exe" "$stage/"
for lib in Core Gui Widgets OpenGL OpenGLWidgets; do cp "$qt/bin/Qt6$lib.dll" "$stage/"; done
cp "${mingw_dlls[@]}" "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
x86_64-w64-mingw32-strip "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
qtver=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
qtsrc="${XDG_CACHE_HOME:-$HOME/.cache}/quelmar/src/qtbase-$qtver"
cp LICENSE "$stage/licences/Quelmar-MIT.txt"
cp "$qtsrc"/LICENSES/LGPL-3.0-only.txt "$stage/licences/Qt-LGPL-3.0.txt"
cp "$qtsrc"/LICENSES/GPL-3.0-only.txt "$stage/licences/Qt-GPL-3.0.txt"
cp "$qtsrc"/debian/copyright "$stage/licences/Qt-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/MinGW-GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/MinGW-w64-runtime.txt"
sed "s/@VERSION@/$version/g; s/@QT_SOURCE@/$qtver/g; s/@QT_QT_VERSION@/${qtver%%+*}/g" \
  packaging/windows/README.txt.in | sed 's/$/\r/' >"$stage/README.txt"
(cd "$build" && rm -f "$name.zip" && zip -qr9 "$name.zip" "$name")
echo "Windows: $build/$name.zip ($(du -k "$build/$name.zip" | cut -f1) KB) in $(( $(date +%s) - start )) s"
