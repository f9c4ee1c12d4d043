#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Needs root, or sudo for apt-get. Does nothing when all are installed.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core
  openbox x11-xserver-utils wmctrl libx11-dev libxcb1-dev weston xwayland qt6-wayland
  mutter fluxbox i3-wm tint2 xfwm4 xfce4-panel icewm dbus-daemon
  dpkg-dev desktop-file-utils appstream clang-format-14
  clang libclang-rt-14-dev
  lintian
  groff-base mandoc
  gnuplot-nox
  g++-aarch64-linux-gnu g++-riscv64-linux-gnu g++-arm-linux-gnueabihf g++-powerpc64le-linux-gnu
  g++-i686-linux-gnu qemu-user googletest
  g++-mingw-w64-x86-64-posix wine wine64 icoutils zip unzip
  python3
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n locales
)
packages+=(${QUELMAR_EXTRA_PACKAGES:-})

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locales that the language tests start the program under.
for name in ru_RU en_US de_DE fr_FR es_ES; do
  locale -a | grep -qx "$name.utf8" && continue
  echo "Generating the locale $name.UTF-8"
  $sudo localedef -i "$name" -c -f UTF-8 -A /usr/share/locale/locale.alias "$name.UTF-8"
done
