#!/usr/bin/env bash
# Builds Qt 6 (Core, Gui, Widgets, OpenGL, Test) for 64-bit Windows from Debian's own qtbase source,
# once per machine, into a cache outside the checkout, and prints the installed prefix on the last
# line. The cache key holds the Qt source version, the compiler version and the configure options,
# so a change to any of them builds a new Qt and an unchanged one costs nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchain="$here/../cmake/mingw-w64-x86_64.cmake"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quelmar
# The machine is shared: never more than six compilers at once.
jobs=${QUELMAR_JOBS:-$(nproc)}
[ "$jobs" -le 6 ] || jobs=6

options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DINPUT_opengl=desktop -DFEATURE_opengl_dynamic=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_testlib=ON
  # Debian's source has no wintab header; zstd would need a MinGW build of its own.
  -DFEATURE_tabletevent=OFF -DFEATURE_zstd=OFF
  # Bundled third-party code: nothing to be found on the build machine by accident.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF
)

# Debian's qtbase source, the same version as the host tools in qt6-base-dev-tools.
src_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
cc_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
opt_hash=$(printf '%s\n' "${options[@]}" "$(sha256sum "$toolchain" | cut -c1-64)" | sha256sum | cut -c1-12)
key="${src_version}_gcc${cc_version}_${opt_hash}"
prefix="$cache/qt-mingw-$key"
if [ -f "$prefix/.complete" ]; then
  echo "Qt for MinGW: cached in $prefix"
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache/src"
srcdir="$cache/src/qtbase-$src_version"
if [ ! -f "$srcdir/.unpacked" ]; then
  (
    cd "$cache/src"
    # apt-get source needs a deb-src line for the archive; add one if the machine has none.
    if ! apt-get source --download-only -qq "qt6-base=$src_version" </dev/null 2>/dev/null; then
      sudo=""
      [ "$(id -u)" -eq 0 ] || sudo="sudo"
      printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
        $sudo tee /etc/apt/sources.list.d/quelmar-deb-src.sources >/dev/null
      TMPDIR=${TMPDIR:-/var/tmp} $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
      apt-get source --download-only -qq "qt6-base=$src_version" </dev/null
    fi
    rm -rf "$srcdir"
    dpkg-source -x "qt6-base_${src_version#*:}.dsc" "$srcdir" >/dev/null
    touch "$srcdir/.unpacked"
  )
fi

build="$cache/build-qt-mingw-$key"
rm -rf "$build" "$prefix.partial"
start=$(date +%s)
echo "Qt for MinGW: building $key with $jobs jobs (once per machine)"
cmake -S "$srcdir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix.partial" "${options[@]}" >"$build.log" 2>&1 ||
  { tail -40 "$build.log"; exit 1; }
cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -40 "$build.log"; exit 1; }
cmake --install "$build" >>"$build.log" 2>&1 || { tail -40 "$build.log"; exit 1; }
touch "$prefix.partial/.complete"
mv "$prefix.partial" "$prefix"
rm -rf "$build"
echo "Qt for MinGW: built in $(( $(date +%s) - start )) s"
echo "$prefix"
