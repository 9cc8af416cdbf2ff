#!/usr/bin/env bash
# check_x11_title.sh ORVI_SUDOKU_SOLVER
# Starts the window on a virtual X11 display and reads the title that the
# window manager would show: empty at start, not the program's name, while
# the window class still names the program for the desktop entry. Needs
# xvfb-run, xdotool and xprop; skipped (77) without them.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 ORVI_SUDOKU_SOLVER" >&2; exit 2; }
for tool in xvfb-run xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "check_x11_title: no $tool, skipped"; exit 77; }
done
if [ -z "${ORVI_X11_INSIDE:-}" ]; then
  ORVI_X11_INSIDE=1 exec xvfb-run -a "$0" "$@"
fi

program="$1"
QT_QPA_PLATFORM=xcb "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window="$(timeout 60 xdotool search --sync --class OrviSudokuSolver | head -n 1)"
# The title is set when the window is mapped; wait until it is.
for _ in $(seq 100); do
  xdotool search --onlyvisible --class OrviSudokuSolver >/dev/null 2>&1 && break
  sleep 0.1
done
props="$(xprop -id "$window" _NET_WM_NAME WM_NAME WM_CLASS)"
echo "$props"
failed=0
grep -qE '^_NET_WM_NAME\(UTF8_STRING\) = $' <<<"$props" || { echo "check_x11_title: _NET_WM_NAME is not empty"; failed=1; }
if grep -qE '^WM_NAME\(' <<<"$props"; then
  grep -qE '^WM_NAME\([A-Z_0-9]+\) = $' <<<"$props" || { echo "check_x11_title: WM_NAME is not empty"; failed=1; }
fi
grep -qF 'WM_CLASS(STRING) = "OrviSudokuSolver", "OrviSudokuSolver"' <<<"$props" ||
  { echo "check_x11_title: WM_CLASS does not name the program"; failed=1; }
exit "$failed"
