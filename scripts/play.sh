#!/usr/bin/env bash
# Builds the game into build/ and starts it; extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOLTFALL_TESTS=OFF
cmake --build build -j "$(nproc)"
exec build/boltfall "$@"
