#!/usr/bin/env bash
# Draws the README's pictures of the window, painted by the program's own
# code under Qt's offscreen platform, so that no display is needed:
#   window.png       the debug page after solving the start input;
#   step-replay.png  the step replay: "Easter Monster" (which needs the
#                    search) solved with Step ! on, the track bar on step 1,
#                    the open cells showing their candidates in grey;
#   step-explained.png  an explained step: "Facile" on step 3, its first
#                    hidden-single scan, the cells it settled marked and
#                    the step told beside the track bar.
# Usage: scripts/screenshot.sh [BUILD_DIR] [FOLDER]   (default build, docs)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
FOLDER="${2:-docs}"
scripts/setup.sh
scripts/build.sh "$BUILD_DIR"
mkdir -p "$FOLDER"
TOOL="$BUILD_DIR/src/app/orvi-window-screenshot"
QT_QPA_PLATFORM=offscreen "$TOOL" "$FOLDER/window.png"
QT_QPA_PLATFORM=offscreen "$TOOL" --step-replay "$FOLDER/step-replay.png" 1
QT_QPA_PLATFORM=offscreen "$TOOL" --step-replay "$FOLDER/step-explained.png" 3 MemoFacile
echo "screenshot.sh: wrote $FOLDER/window.png, $FOLDER/step-replay.png and $FOLDER/step-explained.png"
