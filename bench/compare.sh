#!/usr/bin/env bash
# Sets up, builds (Release, in build/ or $ORVI_BUILD_DIR) and times orvi-sudoku against qqwing.
# Arguments go to bench/compare.py: puzzle files, --rounds N, --jobs N.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR="${ORVI_BUILD_DIR:-build}"
scripts/build.sh "$BUILD_DIR"
exec python3 bench/compare.py --orvi "$BUILD_DIR/src/cli/orvi-sudoku" "$@"
