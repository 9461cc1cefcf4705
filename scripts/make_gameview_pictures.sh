#!/usr/bin/env bash
# Renders the game view pictures of the README (docs/images/gameview_*.png) with the headless
# screenshot tool of a build tree (default build/sanitize, or the one given as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/sanitize}
shot="$build/boltfall-gameview-shot"
out=docs/images
"$shot" --level Scenes/Tests/PinDemo --moment level --out "$out/gameview_level.png"
"$shot" --level Scenes/Tests/Characters/HeroMeetsGirl --moment win --out "$out/gameview_win.png"
"$shot" --level Scenes/Tests/Characters/LavaOnHero --moment lose --out "$out/gameview_lose.png"
"$shot" --level Scenes/Tests/Characters/HeroMeetsGirl --level Scenes/Tests/Characters/TwoGirls \
  --level Scenes/Tests/Characters/LavaOnHero --moment result --out "$out/gameview_result.png"
