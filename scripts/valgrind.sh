#!/usr/bin/env bash
# valgrind memcheck over orvi-sudoku on the sample puzzles (good and bad
# ones) and over the test programs, the window's included (offscreen). Any
# invalid access, use of uninitialised memory or leak fails the run; only
# Qt's and the system libraries' own allocations are suppressed.
# Usage: scripts/valgrind.sh [BUILD_DIR]   (default build, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
export QT_QPA_PLATFORM=offscreen
# Qt compiles its regular expressions (the file dialog's name filters) to
# machine code at run time; memcheck cannot follow what that code reads and
# reports it as uninitialised. Interpreted, the same expressions are checked.
export QT_ENABLE_REGEXP_JIT=0
# Tests that bound how soon the window answers take their bounds this many
# times longer: memcheck runs every instruction some fifty times slower.
export ORVI_TIME_SCALE=50
# The search's differential test compares a few puzzles of each kind here;
# the ordinary test run compares thousands.
export ORVI_DIFFERENTIAL_CASES=20

LOGS="$BUILD_DIR/valgrind"
rm -rf "$LOGS"
mkdir -p "$LOGS"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

VALGRIND=(valgrind --tool=memcheck --error-exitcode=99 --num-callers=40
  --leak-check=full --show-leak-kinds=definite,indirect,possible
  --errors-for-leak-kinds=definite,indirect,possible
  --suppressions=scripts/suppressions/valgrind-qt.supp)

failed=0
# check NAME EXPECTED_STATUS COMMAND...: runs COMMAND under memcheck and
# fails unless it exits with EXPECTED_STATUS and memcheck found nothing.
check() {
  local name="$1" expected="$2"
  shift 2
  local rc=0
  "${VALGRIND[@]}" --log-file="$LOGS/$name.log" "$@" >"$LOGS/$name.out" 2>&1 || rc=$?
  if [ "$rc" -eq 99 ]; then
    echo "valgrind: $name: memcheck found errors"
    grep -E '^==[0-9]+== ' "$LOGS/$name.log" | head -n 60
    failed=1
  elif [ "$rc" -ne "$expected" ]; then
    echo "valgrind: $name: exit status $rc, expected $expected"
    tail -n 20 "$LOGS/$name.out"
    failed=1
  else
    echo "valgrind: $name: clean"
  fi
}

# The sample puzzles of the seed corpus as one line each (the first byte of a
# seed is the fuzzer's option byte), then the same with malformed ones.
for s in facile moyen difficile tres-difficile escargot-kz easter-monster facile-solution empty-grid dead-cell; do
  tail -c +2 "fuzz/corpus/puzzle-text/$s.txt" | tr -d '\n'
  echo
done >"$WORK/samples.txt"
cp "$WORK/samples.txt" "$WORK/mixed.txt"
for s in repeat-row repeat-column repeat-block long-line letter not-utf8 nul; do
  tail -c +2 "fuzz/corpus/puzzle-text/$s.txt" | tr -d '\n'
  echo
done >>"$WORK/mixed.txt"
head -n 40 tests/data/qqwing-expert-1000.txt >"$WORK/expert.txt"

CLI="$BUILD_DIR/src/cli/orvi-sudoku"
check cli-samples 0 "$CLI" "$WORK/samples.txt"
check cli-samples-steps 0 "$CLI" --report --steps --stats "$WORK/samples.txt"
check cli-mixed 1 "$CLI" --report "$WORK/mixed.txt"
check cli-missing-file 2 "$CLI" "$WORK/no-such-file.txt" "$WORK/samples.txt"
check cli-expert-threads 0 "$CLI" --report --jobs 4 "$WORK/expert.txt"
check cli-stdin 0 "$CLI" --stats - <"$WORK/samples.txt"

# Each test program once, all its tests in one process.
for dir in engine cli widgets ui; do
  [ -d "$BUILD_DIR/tests/$dir" ] || continue
  for exe in "$BUILD_DIR/tests/$dir"/*; do
    [ -f "$exe" ] && [ -x "$exe" ] || continue
    check "test-$(basename "$exe")" 0 "$exe"
  done
done

if [ "$failed" -ne 0 ]; then
  echo "valgrind: FAILED (logs in $LOGS)" >&2
  exit 1
fi
echo "valgrind: passed"
