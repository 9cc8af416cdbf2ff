#!/usr/bin/env bash
# Sets up, builds and starts the window. Without a display it says what to
# do instead and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the window needs: the tests and the manual pages are left out.
scripts/setup.sh window
scripts/build.sh build -DORVI_BUILD_TESTS=OFF -DORVI_BUILD_MANPAGES=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
run.sh: built, but there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set),
so the window cannot open. Either
  - run scripts/run.sh from a terminal on a desktop, or
  - start it on a virtual display: xvfb-run -a scripts/run.sh
    (the window runs unseen there; close it with Ctrl+C), or
  - draw the window to a picture with no display at all: scripts/screenshot.sh
The batch tool needs no display: build/src/cli/orvi-sudoku --help
MSG
  exit 1
fi
exec build/src/app/OrviSudokuSolver
