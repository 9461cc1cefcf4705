#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and
# runs one of them for a given time, keeping its corpus between runs.
#   scripts/fuzz.sh TARGET SECONDS        e.g. scripts/fuzz.sh fuzz_nrbf_reader 600
# Targets: see fuzz/CMakeLists.txt. Findings go to build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: $0 TARGET SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBOLTFALL_FUZZ=ON -DBOLTFALL_SANITIZE=ON -DBOLTFALL_TESTS=OFF >/dev/null
cmake --build "$build" --target "$target" -j 4

# Seeds: the fuzz/seeds/<target> folder, plus the project's own data files of that kind.
seeds=()
case "$target" in
  fuzz_nrbf_reader) seeds+=(tests/data/nrbf) ;;
  fuzz_json_record) seeds+=(assets/config) ;;
esac
[ -d "fuzz/seeds/$target" ] && seeds+=("fuzz/seeds/$target")

corpus="$build/corpus/$target"
mkdir -p "$corpus" "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A single allocation above 64 MB, a run above 2 GB or an input taking over 10 s is a finding.
exec "$build/fuzz/$target" -max_total_time="$seconds" -malloc_limit_mb=64 -rss_limit_mb=2048 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$corpus" "${seeds[@]}"
