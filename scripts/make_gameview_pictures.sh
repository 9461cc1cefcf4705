#!/usr/bin/env bash
# Renders the game view pictures of the README (docs/images/gameview_*.png) with the headless
# screenshot tool of a build tree (default build/sanitize, or the one given as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/sanitize}
shot="$build/boltfall-gameview-shot"
out=docs/images
for lang in EN AR JA; do
  suffix=$(echo "$lang" | tr 'A-Z' 'a-z')
  "$shot" --language "$lang" --level Boltfall_1 --moment level --out "$out/gameview_level_$suffix.png"
  "$shot" --language "$lang" --level Boltfall_1 --moment win --out "$out/gameview_win_$suffix.png"
  "$shot" --language "$lang" --level Boltfall_1 --moment lose --out "$out/gameview_lose_$suffix.png"
  "$shot" --language "$lang" --level Boltfall_1 --level Boltfall_2 --level Boltfall_3 --moment result \
    --out "$out/gameview_result_$suffix.png"
done
