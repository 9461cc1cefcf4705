#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOLTFALL_TESTS=OFF -DBOLTFALL_BENCH=ON
cmake --build build/release -j "$(nproc)"
for b in build/release/bench/*_bench; do "$b" "$@"; done
