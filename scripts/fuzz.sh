#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ in build-fuzz/ and runs each of
# them, side by side, for a bounded time (ORVI_FUZZ_SECONDS, 60 by default).
# Each works on a copy of its committed seed corpus (fuzz/corpus/NAME/), which
# stays as it is; an input that breaks an invariant is kept in
# build-fuzz/findings/, and the run's log is build-fuzz/NAME.log.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN="${ORVI_FUZZ_SECONDS:-60}"
BUILD_DIR=build-fuzz
TARGETS=(puzzle-text input-lines search-differential)

# The fuzz preset: clang++, the fuzzer's hooks and both sanitizers on the
# whole build, no window, no tests.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$BUILD_DIR/findings"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

pids=()
for name in "${TARGETS[@]}"; do
  exe="$BUILD_DIR/fuzz/fuzz_${name//-/_}"
  mkdir -p "$WORK/$name"
  cp "fuzz/corpus/$name"/* "$WORK/$name/"
  echo "fuzz: $name for ${SECONDS_TO_RUN}s"
  "$exe" "$WORK/$name" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
    -max_len=1024 -print_final_stats=1 -artifact_prefix="$BUILD_DIR/findings/$name-" \
    >"$BUILD_DIR/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!TARGETS[@]}"; do
  name="${TARGETS[$i]}"
  if wait "${pids[$i]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD_DIR/$name.log")"
    echo "fuzz: $name: $runs runs in ${SECONDS_TO_RUN}s, $(grep -o 'cov: [0-9]*' "$BUILD_DIR/$name.log" | tail -n 1), nothing found"
  else
    tail -n 60 "$BUILD_DIR/$name.log"
    echo "fuzz: $name FAILED, the input is in $BUILD_DIR/findings/" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "fuzz: passed"
exit "$failed"
