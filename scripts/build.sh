#!/usr/bin/env bash
# Configures and builds the project in build/ (or the folder given as $1),
# with the tests and the manual pages unless later -D options say otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
shift || true
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORVI_BUILD_TESTS=ON -DORVI_BUILD_MANPAGES=ON "$@"
cmake --build "$BUILD_DIR" -j "$(nproc)"
