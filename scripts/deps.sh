#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Needs root, or sudo for apt-get. Does nothing when all are installed.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils imagemagick fonts-dejavu-core
  openbox x11-xserver-utils wmctrl libx11-dev libxcb1-dev weston xwayland qt6-wayland
  dpkg-dev desktop-file-utils appstream clang-format-14
  clang libclang-rt-14-dev
  lintian
  groff-base mandoc
  gnuplot-nox
  g++-aarch64-linux-gnu g++-riscv64-linux-gnu g++-arm-linux-gnueabihf qemu-user googletest
  python3
)
packages+=(${QUELMAR_EXTRA_PACKAGES:-})

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
