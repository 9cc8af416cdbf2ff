#!/usr/bin/env python3
"""The slowest puzzles of files for orvi-sudoku's default search.

    bench/slowest.py [--runs 5] [--orvi PATH] FILE...

Runs `orvi-sudoku --report --no-steps` over each FILE (puzzle lines; a line
may go on after its puzzle with a tab and other fields), with deduction and
with --no-deduction, --runs times each, and keeps for every puzzle its
smallest time of the runs (so that a moment the machine was busy elsewhere
does not count). Prints, for each file and option set, the slowest puzzle
with that time in microseconds, the median, and how many puzzles took 1 ms
or more.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+", metavar="FILE")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--orvi", default=os.path.join(ROOT, "build", "src", "cli", "orvi-sudoku"))
    args = parser.parse_args()
    print(f"{'file':<24} {'options':<14} {'puzzles':>7} {'median µs':>9} {'≥ 1 ms':>6} {'slowest µs':>10}  puzzle")
    with tempfile.TemporaryDirectory() as folder:
        for path in args.files:
            with open(path) as f:
                puzzles = [line.split("\t")[0].strip() for line in f if line.strip() and not line.startswith("#")]
            input_path = os.path.join(folder, "puzzles.txt")
            with open(input_path, "w") as f:
                f.write("\n".join(puzzles) + "\n")
            for options in ([], ["--no-deduction"]):
                best = [None] * len(puzzles)
                for _ in range(args.runs):
                    out = subprocess.run([args.orvi, "--report", "--no-steps", *options, input_path],
                                         capture_output=True, text=True, check=True).stdout.splitlines()
                    for i, line in enumerate(out):
                        us = int(line.split("\t")[5])
                        best[i] = us if best[i] is None else min(best[i], us)
                worst = max(range(len(puzzles)), key=lambda i: best[i])
                name = " ".join(options) or "deduction"
                print(f"{os.path.basename(path):<24} {name:<14} {len(puzzles):>7} {statistics.median(best):>9.0f} "
                      f"{sum(b >= 1000 for b in best):>6} {best[worst]:>10}  {puzzles[worst]}", flush=True)


if __name__ == "__main__":
    sys.exit(main())
