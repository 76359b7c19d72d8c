#!/usr/bin/env bash
# Set-up and build into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORV_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)"
