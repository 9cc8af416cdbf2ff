#!/usr/bin/env python3
"""Times orvi-sudoku against Debian's qqwing on the same puzzle files.

    bench/compare.py [--rounds 7] [--jobs 0] [--orvi PATH] [FILE...]

Each FILE (by default the 1,000 qqwing expert puzzles of the tests and the
hard puzzles of bench/data) is solved by `orvi-sudoku --no-steps` and by
`qqwing --solve --one-line`, the two taking turns, several rounds in one
run, so that a change in the machine's load falls on both. Every run's
solutions must agree with the other tool's and be valid grids that keep
every given; the script stops with status 1 otherwise. It prints the median
wall time of each tool and their ratio, and the same for orvi-sudoku with
--jobs (0: one thread per core) against one thread.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_FILES = [os.path.join(ROOT, "tests", "data", "qqwing-expert-1000.txt"),
                 os.path.join(ROOT, "bench", "data", "hard.txt")]


def read_puzzles(path):
    """The puzzle lines of a file, "." read as "0"; blank and "#" lines skipped."""
    puzzles = []
    with open(path, encoding="utf-8-sig") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if len(line) != 81 or any(c not in "0123456789." for c in line):
                sys.exit(f"compare: {path}:{number}: not a puzzle of 81 characters")
            puzzles.append(line.replace(".", "0"))
    return puzzles


def valid_solution(puzzle, solution):
    if len(solution) != 81 or any(c not in "123456789" for c in solution):
        return False
    if any(p != "0" and p != s for p, s in zip(puzzle, solution)):
        return False
    units = [[9 * r + c for c in range(9)] for r in range(9)]
    units += [[9 * r + c for r in range(9)] for c in range(9)]
    units += [[9 * (3 * (b // 3) + r) + 3 * (b % 3) + c for r in range(3) for c in range(3)]
              for b in range(9)]
    return all(len({solution[i] for i in unit}) == 9 for unit in units)


def timed_run(command, stdin_path):
    """Wall time of one run and its output lines; a failing run stops all."""
    with open(stdin_path, "rb") as stdin:
        start = time.perf_counter()
        done = subprocess.run(command, stdin=stdin, capture_output=True)
        elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"compare: {' '.join(command)} ended with status {done.returncode}: "
                 f"{done.stderr.decode(errors='replace').strip()}")
    return elapsed, done.stdout.decode().split()


def check(name, puzzles, lines, reference=None):
    """Stops unless every line is a valid solution of its puzzle (and, given
    a reference, the same one)."""
    if len(lines) != len(puzzles):
        sys.exit(f"compare: {name} gave {len(lines)} lines for {len(puzzles)} puzzles")
    for number, (puzzle, line) in enumerate(zip(puzzles, lines), 1):
        if not valid_solution(puzzle, line):
            sys.exit(f"compare: {name}, puzzle {number}: no valid solution: {line}")
        if reference is not None and line != reference[number - 1]:
            sys.exit(f"compare: puzzle {number}: {name} gives {line}, "
                     f"qqwing gives {reference[number - 1]}")


def compare_file(path, args, folder):
    puzzles = read_puzzles(path)
    if not puzzles:
        sys.exit(f"compare: {path}: no puzzle")
    # Both tools read the same bytes: the puzzle lines alone.
    input_path = os.path.join(folder, "puzzles.txt")
    with open(input_path, "w") as f:
        f.write("\n".join(puzzles) + "\n")

    tools = {
        "qqwing": [args.qqwing, "--solve", "--one-line"],
        "orvi": [args.orvi, "--no-steps"],
        "orvi-jobs": [args.orvi, "--no-steps", "--jobs", str(args.jobs)],
    }
    times = {name: [] for name in tools}
    reference = None
    for round_number in range(args.rounds):
        # The order turns every round, so that neither tool always runs
        # straight after the other; qqwing opens the first round and gives
        # the solutions that every later run is held to.
        order = list(tools)
        if round_number % 2:
            order.reverse()
        for name in order:
            elapsed, lines = timed_run(tools[name], input_path)
            times[name].append(elapsed)
            if name == "qqwing":
                check(name, puzzles, lines)
                if reference is None:
                    reference = lines
                elif lines != reference:
                    sys.exit("compare: qqwing gave different solutions in two rounds")
            else:
                check(name, puzzles, lines, reference)
    medians = {name: statistics.median(t) for name, t in times.items()}
    return len(puzzles), medians, times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="*", default=DEFAULT_FILES, metavar="FILE")
    parser.add_argument("--rounds", type=int, default=7, help="runs of each tool (default 7)")
    parser.add_argument("--jobs", type=int, default=0,
                        help="threads for the parallel run of orvi-sudoku (default 0: one per core)")
    parser.add_argument("--orvi", default=os.path.join(ROOT, "build", "src", "cli", "orvi-sudoku"))
    parser.add_argument("--qqwing", default="qqwing")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1")
    if not os.access(args.orvi, os.X_OK):
        sys.exit(f"compare: {args.orvi} not found; build first (scripts/build.sh)")

    jobs = args.jobs if args.jobs > 0 else os.cpu_count()
    print(f"{args.rounds} rounds; median wall time of a whole file; "
          f"orvi = orvi-sudoku --no-steps, jobs = the same with --jobs {args.jobs} ({jobs} threads);\n"
          "orvi/qqwing below 1: orvi-sudoku is faster; orvi/jobs: the speed-up of the threads")
    header = f"{'file':<28} {'puzzles':>7} {'qqwing':>10} {'orvi':>10} {'orvi/qqwing':>11} " \
             f"{'jobs':>10} {'orvi/jobs':>9}"
    print(header)
    print("-" * len(header))
    with tempfile.TemporaryDirectory() as folder:
        for path in args.files:
            count, med, _ = compare_file(path, args, folder)
            print(f"{os.path.basename(path):<28} {count:>7} "
                  f"{med['qqwing'] * 1000:>8.1f}ms {med['orvi'] * 1000:>8.1f}ms "
                  f"{med['orvi'] / med['qqwing']:>11.2f} "
                  f"{med['orvi-jobs'] * 1000:>8.1f}ms {med['orvi'] / med['orvi-jobs']:>9.2f}",
                  flush=True)
    print("Every run of both tools gave the same, valid solutions.")


if __name__ == "__main__":
    main()
