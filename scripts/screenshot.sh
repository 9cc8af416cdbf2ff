#!/usr/bin/env bash
# Draws the README's picture of the window (docs/window.png): the debug page
# after solving the start input, painted by the program's own code under
# Qt's offscreen platform, so that no display is needed.
# Usage: scripts/screenshot.sh [BUILD_DIR] [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
OUTPUT="${2:-docs/window.png}"
scripts/setup.sh
scripts/build.sh "$BUILD_DIR"
mkdir -p "$(dirname "$OUTPUT")"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/src/app/orvi-window-screenshot" "$OUTPUT"
echo "screenshot.sh: wrote $OUTPUT"
