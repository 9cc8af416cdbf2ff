#!/usr/bin/env bash
# Sets up, builds (Release, in build/ or $ORVI_BUILD_DIR) and measures the
# --jobs speed-up of orvi-sudoku on a generated file of puzzles: the 1,000
# qqwing expert puzzles of the tests again and again, each copy with its
# digits relabelled (100,000 puzzles by default). It times --jobs 0 against
# --jobs 1 with hyperfine, prints the speed-up against the number of cores
# and the CPU use of --jobs 0 (GNU time). With --memory it also makes a 1 GB
# input of those puzzles and prints the peak resident memory of --jobs 0 on
# it (and the peak of both on the smaller file). Files are made in a temporary folder and removed at the end.
# Usage: bench/jobs.sh [--puzzles N] [--runs N] [--memory]
set -euo pipefail
cd "$(dirname "$0")/.."
PUZZLES=100000
RUNS=5
MEMORY=0
while [ $# -gt 0 ]; do
  case "$1" in
    --puzzles) PUZZLES="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    --memory) MEMORY=1; shift ;;
    *) echo "usage: bench/jobs.sh [--puzzles N] [--runs N] [--memory]" >&2; exit 2 ;;
  esac
done

scripts/setup.sh
BUILD_DIR="${ORVI_BUILD_DIR:-build}"
scripts/build.sh "$BUILD_DIR"
CLI="$BUILD_DIR/src/cli/orvi-sudoku"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

python3 - "$PUZZLES" tests/data/qqwing-expert-1000.txt "$WORK/puzzles.txt" <<'PY'
import random, sys
count, source, target = int(sys.argv[1]), sys.argv[2], sys.argv[3]
puzzles = [l.strip() for l in open(source) if l.strip() and not l.startswith('#')]
rng = random.Random(1)
with open(target, 'w') as out:
    for n in range(count):
        if n % len(puzzles) == 0:
            digits = list('123456789')
            rng.shuffle(digits)
            relabel = str.maketrans('123456789', ''.join(digits))
        out.write(puzzles[n % len(puzzles)].translate(relabel) + '\n')
PY

CORES="$(nproc)"
echo "jobs: $PUZZLES puzzles, $CORES cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
# The same output, byte for byte, on one thread and on all.
cmp <("$CLI" --no-steps --jobs 1 "$WORK/puzzles.txt") <("$CLI" --no-steps --jobs 0 "$WORK/puzzles.txt")
hyperfine -N -w 1 -r "$RUNS" --export-json "$WORK/jobs.json" \
  "$CLI --no-steps --jobs 1 $WORK/puzzles.txt" "$CLI --no-steps --jobs 0 $WORK/puzzles.txt"
python3 - "$WORK/jobs.json" "$CORES" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))['results']
cores = int(sys.argv[2])
one, all_ = results[0]['median'], results[1]['median']
speedup = one / all_
print(f"jobs: --jobs 1 {one:.3f} s, --jobs 0 {all_:.3f} s (medians), speed-up {speedup:.2f}"
      f" = {speedup / cores:.2f} x {cores} cores")
PY
for jobs in 1 0; do
  /usr/bin/time -f "jobs: --jobs $jobs used %P CPU (%U s user, %S s system, %e s wall), peak RSS %M KiB" \
    "$CLI" --no-steps --jobs "$jobs" "$WORK/puzzles.txt" >/dev/null
done

if [ "$MEMORY" -eq 1 ]; then
  size=0
  : >"$WORK/big.txt"
  while [ "$size" -lt 1000000000 ]; do
    cat "$WORK/puzzles.txt" >>"$WORK/big.txt"
    size="$(stat -c %s "$WORK/big.txt")"
  done
  echo "jobs: $(wc -l <"$WORK/big.txt") puzzles in $size bytes"
  /usr/bin/time -f "jobs: --jobs 0 on $size bytes: peak RSS %M KiB, %e s wall, %P CPU" \
    "$CLI" --no-steps --jobs 0 "$WORK/big.txt" >/dev/null
fi
