#!/usr/bin/env python3
"""Builds bench/data/hard.txt: the six sample puzzles, then the puzzles that
orvi-sudoku takes longest over among many that qqwing generates.

Hardness here is this engine's own: the time its search needs, which grows
with the number of digits it tries in its fixed order (cells row by row,
digits ascending). qqwing's own grading does not predict it, so every
puzzle qqwing makes is a candidate and only the measured time decides.

    bench/make_hard_puzzles.py [--count 100] [--pool 260000] [--orvi PATH]

The puzzles differ from run to run (qqwing seeds from the clock); the file
is made once and committed.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = os.path.join(ROOT, "tests", "fixtures", "SamplePuzzles.h")
SAMPLE_NAMES = ["Facile", "Moyen", "Difficile", "TresDifficile", "EscargotKZ", "EasterMonster"]


def sample_puzzles():
    """The six samples as 81-character lines, read from the tests' fixture."""
    text = open(SAMPLES, encoding="utf-8").read()
    puzzles = []
    for name in SAMPLE_NAMES:
        match = re.search(r"\b" + name + r"\s*=\s*\{([^}]*)\}", text)
        rows = re.findall(r'"([0-9]{9})"', match.group(1)) if match else []
        if len(rows) != 9:
            sys.exit(f"make_hard_puzzles: cannot read the sample {name} from {SAMPLES}")
        puzzles.append((name, "".join(rows)))
    return puzzles


def generate(total, workers, folder):
    """qqwing puzzles, any difficulty, made by parallel workers. qqwing seeds
    from the clock in seconds, so the workers start more than a second apart
    or they would all make the same puzzles."""
    per_worker = -(-total // workers)
    procs = []
    for i in range(workers):
        out = open(os.path.join(folder, f"gen{i}.txt"), "w")
        procs.append((subprocess.Popen(
            ["qqwing", "--generate", str(per_worker), "--difficulty", "any", "--one-line"],
            stdout=out), out))
        if i + 1 < workers:
            time.sleep(1.1)
    seen, puzzles = set(), []
    for i, (proc, out) in enumerate(procs):
        if proc.wait() != 0:
            sys.exit("make_hard_puzzles: qqwing failed")
        out.close()
        for line in open(out.name):
            line = line.strip()
            if len(line) == 81 and line not in seen:
                seen.add(line)
                puzzles.append(line)
    return puzzles


def solve_times(orvi, puzzles, folder):
    """Microseconds of each puzzle's solve, from orvi-sudoku --report."""
    path = os.path.join(folder, "pool.txt")
    with open(path, "w") as f:
        f.write("\n".join(puzzles) + "\n")
    report = subprocess.run([orvi, "--report", "--no-steps", "--jobs", "0", path],
                            check=True, capture_output=True, text=True).stdout
    times = []
    for line in report.splitlines():
        fields = line.split("\t")
        if len(fields) != 7 or fields[1] != "1":
            sys.exit(f"make_hard_puzzles: unexpected report line: {line}")
        times.append(int(fields[5]))
    if len(times) != len(puzzles):
        sys.exit("make_hard_puzzles: the report does not cover every puzzle")
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=100, help="generated puzzles to keep")
    parser.add_argument("--pool", type=int, default=260000, help="puzzles to generate")
    parser.add_argument("--orvi", default=os.path.join(ROOT, "build", "src", "cli", "orvi-sudoku"))
    parser.add_argument("--out", default=os.path.join(ROOT, "bench", "data", "hard.txt"))
    args = parser.parse_args()

    workers = max(1, (os.cpu_count() or 2) - 1)
    with tempfile.TemporaryDirectory() as folder:
        pool = generate(args.pool, workers, folder)
        times = solve_times(args.orvi, pool, folder)
    ranked = sorted(zip(times, pool), reverse=True)[:args.count]

    with open(args.out, "w") as f:
        f.write("# Hard puzzles for orvi-sudoku's search, one per line.\n")
        f.write("# First the six sample puzzles of the window, then the "
                f"{len(ranked)} puzzles that\n# orvi-sudoku took longest over among "
                f"{len(pool)} made by qqwing --generate\n# (bench/make_hard_puzzles.py).\n")
        for name, puzzle in sample_puzzles():
            f.write(f"# {name}\n{puzzle}\n")
        f.write("# generated\n")
        for _, puzzle in ranked:
            f.write(puzzle + "\n")
    slowest = ranked[0][0] if ranked else 0
    fastest = ranked[-1][0] if ranked else 0
    print(f"make_hard_puzzles: {len(ranked)} of {len(pool)} kept, "
          f"{fastest} to {slowest} microseconds each; written to {args.out}")


if __name__ == "__main__":
    main()
