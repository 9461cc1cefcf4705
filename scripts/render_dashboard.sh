#!/usr/bin/env bash
# Renders the boltfall-server dashboard with a demo population to docs/images/server_dashboard.png
# in headless Chromium, and checks that the picture shows the level funnel. Optional: needs
# Debian's chromium (installed here when missing and run as root); the test suite does not.
#
# usage: scripts/render_dashboard.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/images/server_dashboard.png}

browser=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [ -z "$browser" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends chromium
    browser=$(command -v chromium)
  else
    echo "render_dashboard: chromium not found; install Debian's chromium package or set CHROMIUM" >&2
    exit 1
  fi
fi

# The server program: $BOLTFALL_SERVER, else one already built, else built now into build/.
server=${BOLTFALL_SERVER:-}
for candidate in build/boltfall-server build/release/boltfall-server; do
  [ -z "$server" ] && [ -x "$candidate" ] && server=$candidate
done
if [ -z "$server" ]; then
  cmake -S . -B build -G Ninja -DBOLTFALL_TESTS=OFF >/dev/null
  cmake --build build -j 3 --target boltfall-server
  server=build/boltfall-server
fi

work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

token=dashboard-demo
"$server" --token "$token" --port 0 --db "$work/server.db" \
  --config server/samples/config.json --campaigns server/samples/campaigns/campaigns.json \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 1 300); do
  grep -q '^listening on ' "$work/server.out" && break
  sleep 0.1
done
port=$(sed -n 's/^listening on 127\.0\.0\.1://p' "$work/server.out")
[ -n "$port" ] || { cat "$work/server.err" >&2; exit 1; }

python3 scripts/seed_dashboard_demo.py "http://127.0.0.1:$port/" "$token"

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$work/profile"
       --window-size=1000,1420 --screenshot="$work/shot.png")
# Chromium refuses to start as root without this; ordinary users keep its sandbox.
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
"$browser" "${flags[@]}" "http://127.0.0.1:$port/dashboard" >/dev/null 2>&1
mkdir -p "$(dirname "$out")"
cp "$work/shot.png" "$out"
python3 scripts/check_dashboard_png.py "$out"
echo "render_dashboard: wrote $out"
