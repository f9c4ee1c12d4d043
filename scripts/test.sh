#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole
# suite (GUI tests under Xvfb), then the model and tool tests once more with
# AddressSanitizer and UndefinedBehaviorSanitizer; then the model and the trace
# tool on other CPUs (scripts/cross-cpus.sh) and the whole program for arm64
# (scripts/arm64.sh); last, the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=${QUELMAR_JOBS:-$(nproc)}

# The two configurations are CMakePresets.json's: build/ and build-sanitize/.
for preset in default sanitize; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# The model and the trace tool on other CPUs, against the x86-64 build.
bash scripts/cross-cpus.sh build

# The whole program for arm64: built, packed as a .deb and started under
# qemu-aarch64 (scripts/arm64.sh; its sysroot is cached like Qt for MinGW).
bash scripts/arm64.sh build

# The Windows build: cross-built with MinGW-w64, tested under Wine, packed
# (scripts/windows.sh; Qt for MinGW is built once per machine, then cached).
if [ "${QUELMAR_WINDOWS:-1}" = 0 ]; then
  echo "Windows stage skipped: QUELMAR_WINDOWS=0"
else
  bash scripts/windows.sh
fi
