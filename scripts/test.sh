#!/usr/bin/env bash
# Sets up, builds and runs every test, then the same suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, bounded runs of the three
# fuzz targets (the puzzle text, the batch tool's input lines, and the two
# searches compared) and valgrind's memcheck over the programs. Any failure
# or sanitizer report fails the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
JOBS="$(nproc)"

stage() { echo; echo "== $1 ($(date -u +%H:%M:%S))"; }
started=$SECONDS

scripts/setup.sh

# The window's tests run without a display.
export QT_QPA_PLATFORM=offscreen

stage "build and test"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$JOBS"

stage "sanitizers: build and test in build-asan"
# The first report ends the program with a failing status. Leaks that are
# Qt's or the system libraries' own are suppressed by name of library, never
# of the project's code. Set before the build: test discovery runs the tests.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=23:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=24"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/suppressions/lsan-qt.supp:print_suppressions=0"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVI_SANITIZE=ON
# The searches' differential test compares fewer puzzles here: the plain
# search is several times slower under the sanitizers.
ORVI_DIFFERENTIAL_CASES=300 ctest --test-dir build-asan --output-on-failure -j "$JOBS"
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

stage "fuzz"
scripts/fuzz.sh

stage "valgrind memcheck"
scripts/valgrind.sh build

echo
echo "test.sh: every stage passed in $((SECONDS - started))s"
