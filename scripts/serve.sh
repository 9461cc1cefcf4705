#!/usr/bin/env bash
# Builds boltfall-server into build/ and starts it on 127.0.0.1:8080 with the shipped sample
# configuration and campaigns. The access token is $BOLTFALL_SERVER_TOKEN, or a fresh random one
# (printed). Extra arguments go to the server (try --help); Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOLTFALL_TESTS=OFF >/dev/null
cmake --build build -j 3 --target boltfall-server
if [ -z "${BOLTFALL_SERVER_TOKEN:-}" ]; then
  BOLTFALL_SERVER_TOKEN=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
fi
export BOLTFALL_SERVER_TOKEN
port=8080
for ((i = 1; i <= $#; i++)); do
  if [ "${!i}" = "--port" ]; then j=$((i + 1)); port=${!j}; fi
done
echo "serve: access token $BOLTFALL_SERVER_TOKEN"
echo "serve: play against it with  build/boltfall --api-url http://127.0.0.1:$port/ --api-token $BOLTFALL_SERVER_TOKEN"
echo "serve: dashboard at http://127.0.0.1:$port/dashboard"
exec build/boltfall-server --port 8080 --config server/samples/config.json \
  --campaigns server/samples/campaigns/campaigns.json "$@"
