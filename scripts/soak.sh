#!/usr/bin/env bash
# Soak run of the model through quelmar-trace: FRAMES frames (default 100000)
# at the full swarm, with clears and re-solves on the way; fails if the
# resident memory at the end is more than 1 MiB off what it was after the
# first 2,000 frames. Builds the tool in build/ first.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-100000}
bash scripts/deps.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target quelmar-trace
exec /usr/bin/python3 tests/soak/soak.py build/tools/trace/quelmar-trace "$frames"
