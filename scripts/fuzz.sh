#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ in build-fuzz/ and fuzzes the
# puzzle text for a bounded time (ORVI_FUZZ_SECONDS, 60 by default). The run
# works on a copy of the committed seed corpus, which stays as it is; an input
# that breaks an invariant is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN="${ORVI_FUZZ_SECONDS:-60}"
BUILD_DIR=build-fuzz

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DORVI_FUZZ=ON \
  -DORVI_BUILD_GUI=OFF -DORVI_BUILD_TESTS=OFF -DORVI_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target fuzz_puzzle_text

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp fuzz/corpus/* "$WORK/"
mkdir -p "$BUILD_DIR/findings"

echo "fuzz: puzzle text for ${SECONDS_TO_RUN}s"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
"$BUILD_DIR/fuzz/fuzz_puzzle_text" "$WORK" \
  -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 -max_len=1024 \
  -print_final_stats=1 -artifact_prefix="$BUILD_DIR/findings/" 2>"$BUILD_DIR/fuzz.log" || {
  tail -n 60 "$BUILD_DIR/fuzz.log"
  echo "fuzz: FAILED, the input is in $BUILD_DIR/findings/" >&2
  exit 1
}
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)|cov:' "$BUILD_DIR/fuzz.log" | tail -n 4
echo "fuzz: passed"
