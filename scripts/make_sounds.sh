#!/usr/bin/env bash
# Regenerates every clip of the sound table (assets/Audio/Sounds/*.wav) with the game's own
# synthesiser. Extra arguments are passed on: sound names to make only those, --out DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 tools/soundsynth/soundsynth.py "$@"
