#!/usr/bin/env bash
# Sets up, builds (Release, in build/ or $ORVI_BUILD_DIR) and runs the engine's benchmark.
# Arguments go to the benchmark, e.g. --benchmark_filter=EasterMonster or
# --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR="${ORVI_BUILD_DIR:-build}"
scripts/build.sh "$BUILD_DIR" -DORVI_BUILD_BENCH=ON
exec "$BUILD_DIR/bench/orvi_bench" "$@"
