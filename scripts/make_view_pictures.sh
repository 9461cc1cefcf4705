#!/usr/bin/env bash
# Renders the small views' pictures of the README (docs/images/view_*_{en,ar,ja}.png) with the
# headless view tool of a build tree (default build/sanitize, or the one given as $1). Any
# further arguments name the views to render (default: all of them), e.g. SettingView.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/sanitize}
shift || true
shot="$build/boltfall-view-shot"
views=("$@")
if [ ${#views[@]} -eq 0 ]; then
  views=(ShopView DailyRewardView GiftView SettingView LanguagesView Debug UpdateView VIPView)
fi
for lang in EN AR JA; do
  suffix=$(echo "$lang" | tr 'A-Z' 'a-z')
  for view in "${views[@]}"; do
    extra=()
    # The daily reward shows day 3: coins and a pin head.
    [ "$view" = DailyRewardView ] && extra=(--day 3)
    "$shot" --view "UI/Views/$view" --language "$lang" "${extra[@]}" --out "docs/images/view_${view}_$suffix.png"
  done
done
