#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMAR_GUI=ON -DQUELMAR_SANITIZE=OFF
cmake --build build --target quelmar
exec build/app/quelmar "$@"
