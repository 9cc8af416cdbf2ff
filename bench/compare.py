#!/usr/bin/env python3
"""Times orvi-sudoku's two searches against Debian's qqwing on the same files.

    bench/compare.py [--rounds 7] [--jobs 0] [--plain-timeout 20] [--orvi PATH] [FILE[*N]...]

Each FILE (by default the 1,000 qqwing expert puzzles of the tests twenty
times over, the hard puzzles of bench/data forty times and its sparse
puzzles five times) is solved by
`qqwing --solve --one-line`, by `orvi-sudoku --no-steps` (the pruned
search), by `orvi-sudoku --no-steps --plain-search` and by
`orvi-sudoku --no-steps --jobs N`, taking turns, several rounds in one run,
so that a change in the machine's load falls on all. The plain search runs
only where its first run ends within --plain-timeout seconds (it takes hours
on sparse puzzles); the table says where it was left out.

Every run must give valid solutions that keep the givens; the two searches
must give the same ones, and where `orvi-sudoku --count` finds one solution,
the same as qqwing's (a puzzle with several may have another). The script
stops with status 1 otherwise. "FILE*N" reads the file N times in a row:
a run of a few tens of milliseconds is too short to time on its own (on a
virtual machine, wall time comes in steps of a few milliseconds). It
prints the median CPU time (user + system, of the process and its
threads) and the median wall time of each run over the whole input, their
ratios to qqwing's, and the slowest single puzzle of the
pruned search: its microseconds from `--report`, the smallest of the rounds
for each puzzle (so that a moment the machine was busy elsewhere does not
count), the largest over the file.
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_FILES = [os.path.join(ROOT, "tests", "data", "qqwing-expert-1000.txt") + "*20",
                 os.path.join(ROOT, "bench", "data", "hard.txt") + "*40",
                 os.path.join(ROOT, "bench", "data", "sparse.txt") + "*5"]


def split_repeat(argument):
    """A FILE or FILE*N argument as (path, N)."""
    path, star, count = argument.rpartition("*")
    if star and count.isdigit() and int(count) > 0:
        return path, int(count)
    return argument, 1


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


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed_run(command, stdin_path, timeout=None):
    """Wall time and CPU time (user + system) of one run and its output
    lines; a failing run stops all. None for the lines when the run took
    longer than timeout."""
    with open(stdin_path, "rb") as stdin:
        cpu = children_cpu()
        start = time.perf_counter()
        try:
            done = subprocess.run(command, stdin=stdin, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            return time.perf_counter() - start, 0.0, None
        elapsed = time.perf_counter() - start
        cpu = children_cpu() - cpu
    if done.returncode != 0:
        sys.exit(f"compare: {' '.join(command)} ended with status {done.returncode}: "
                 f"{done.stderr.decode(errors='replace').strip()}")
    return elapsed, cpu, done.stdout.decode().splitlines()


def check(name, puzzles, lines, reference=None, unique=None):
    """Stops unless every line is a valid solution of its puzzle and, given
    a reference, the same one (only where unique says the puzzle has one
    solution, when given)."""
    if len(lines) != len(puzzles):
        sys.exit(f"compare: {name} gave {len(lines)} lines for {len(puzzles)} puzzles")
    for number, (puzzle, line) in enumerate(zip(puzzles, lines), 1):
        if not valid_solution(puzzle, line):
            sys.exit(f"compare: {name}, puzzle {number}: no valid solution: {line}")
        if reference is not None and (unique is None or unique[number - 1]) and line != reference[number - 1]:
            sys.exit(f"compare: puzzle {number}: {name} gives {line}, the reference gives {reference[number - 1]}")


def compare_file(path, repeat, args, folder):
    puzzles = read_puzzles(path) * repeat
    if not puzzles:
        sys.exit(f"compare: {path}: no puzzle")
    # Every tool reads the same bytes: the puzzle lines alone.
    input_path = os.path.join(folder, "puzzles.txt")
    with open(input_path, "w") as f:
        f.write("\n".join(puzzles) + "\n")

    # Which puzzles have one solution: there, every tool must agree.
    _, _, counted = timed_run([args.orvi, "--no-steps", "--count"], input_path)
    unique = [line.split("\t")[0] == "1" for line in counted]
    if len(unique) != len(puzzles):
        sys.exit("compare: orvi-sudoku --count gave a line count other than the puzzles'")

    tools = {
        "qqwing": [args.qqwing, "--solve", "--one-line"],
        "pruned": [args.orvi, "--no-steps"],
        "plain": [args.orvi, "--no-steps", "--plain-search"],
        "jobs": [args.orvi, "--no-steps", "--jobs", str(args.jobs)],
        "report": [args.orvi, "--no-steps", "--report"],
    }
    times = {name: [] for name in tools}
    cpu_times = {name: [] for name in tools}
    slowest = [None] * len(puzzles)  # per puzzle, the smallest microseconds of the rounds
    plain_left_out = False
    qqwing_lines = None
    pruned_lines = None
    for round_number in range(args.rounds):
        # The order turns every round, so that no tool always runs straight
        # after another.
        order = list(tools)
        if round_number % 2:
            order.reverse()
        for name in order:
            if name == "plain" and plain_left_out:
                continue
            timeout = args.plain_timeout if name == "plain" else None
            elapsed, cpu, lines = timed_run(tools[name], input_path, timeout)
            if lines is None:
                plain_left_out = True
                continue
            if name == "report":
                fields = [line.split("\t") for line in lines]
                if len(fields) != len(puzzles) or any(len(f) != 7 or f[1] != "1" for f in fields):
                    sys.exit("compare: orvi-sudoku --report left a puzzle unsolved")
                check(name, puzzles, [f[6] for f in fields])
                for i, f in enumerate(fields):
                    us = int(f[5])
                    slowest[i] = us if slowest[i] is None else min(slowest[i], us)
                continue
            times[name].append(elapsed)
            cpu_times[name].append(cpu)
            if name == "qqwing":
                check(name, puzzles, lines)
                if qqwing_lines is None:
                    qqwing_lines = lines
                elif any(u and a != b for u, a, b in zip(unique, lines, qqwing_lines)):
                    # qqwing guesses at random: only a puzzle with several
                    # solutions may get another one.
                    sys.exit("compare: qqwing gave different solutions in two rounds")
            else:
                check(name, puzzles, lines, pruned_lines)
                if pruned_lines is None:
                    pruned_lines = lines
        if qqwing_lines is not None and pruned_lines is not None:
            check("pruned against qqwing", puzzles, pruned_lines, qqwing_lines, unique)
    medians = {name: statistics.median(t) for name, t in times.items() if t and not
               (name == "plain" and plain_left_out)}
    cpu_medians = {name: statistics.median(t) for name, t in cpu_times.items() if t and not
                   (name == "plain" and plain_left_out)}
    worst = max(range(len(puzzles)), key=lambda i: slowest[i])
    return len(puzzles), sum(unique), medians, cpu_medians, slowest[worst], worst % (len(puzzles) // repeat) + 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="*", default=DEFAULT_FILES, metavar="FILE")
    parser.add_argument("--rounds", type=int, default=7, help="runs of each tool (default 7)")
    parser.add_argument("--jobs", type=int, default=0,
                        help="threads for the parallel run of orvi-sudoku (default 0: one per core)")
    parser.add_argument("--plain-timeout", type=float, default=20,
                        help="seconds the plain search may take over a file before it is left out (default 20)")
    parser.add_argument("--orvi", default=os.path.join(ROOT, "build", "src", "cli", "orvi-sudoku"))
    parser.add_argument("--qqwing", default="qqwing")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1")
    if not os.access(args.orvi, os.X_OK):
        sys.exit(f"compare: {args.orvi} not found; build first (scripts/build.sh)")

    jobs = args.jobs if args.jobs > 0 else os.cpu_count()
    print(f"{args.rounds} rounds, medians over the whole input; CPU = user + system time, wall = wall time;\n"
          f"pruned = orvi-sudoku --no-steps, plain = the same with --plain-search, jobs = the pruned search "
          f"with --jobs {args.jobs} ({jobs} threads), wall time;\n"
          f"slowest = the slowest puzzle of the pruned search, its best round, in µs")
    header = f"{'file':<30} {'puzzles':>7} {'unique':>6} {'qq CPU':>9} {'pruned CPU':>10} {'CPU/qq':>7} " \
             f"{'qq wall':>9} {'pruned wall':>11} {'wall/qq':>7} {'plain wall':>10} {'plain/qq':>8} " \
             f"{'jobs':>8} {'slowest':>12}"
    print(header)
    print("-" * len(header))
    left_out = []
    with tempfile.TemporaryDirectory() as folder:
        for argument in args.files:
            path, repeat = split_repeat(argument)
            count, unique, med, cpu, worst_us, worst_number = compare_file(path, repeat, args, folder)
            name = os.path.basename(path) + (f" x{repeat}" if repeat > 1 else "")
            if "plain" in med:
                plain = f"{med['plain'] * 1000:>8.1f}ms {med['plain'] / med['qqwing']:>8.2f}"
            else:
                plain = f"{'-':>10} {'-':>8}"
                left_out.append(name)
            print(f"{name:<30} {count:>7} {unique:>6} "
                  f"{cpu['qqwing'] * 1000:>7.1f}ms {cpu['pruned'] * 1000:>8.1f}ms {cpu['pruned'] / cpu['qqwing']:>7.3f} "
                  f"{med['qqwing'] * 1000:>7.1f}ms {med['pruned'] * 1000:>9.1f}ms {med['pruned'] / med['qqwing']:>7.3f} "
                  f"{plain} {med['jobs'] * 1000:>6.1f}ms {worst_us:>5} (#{worst_number})",
                  flush=True)
    if left_out:
        print(f"The plain search was left out on {', '.join(left_out)}: its first run took more than "
              f"{args.plain_timeout:g} s.")
    print("Every run gave valid solutions; the two searches the same ones, and the same as qqwing "
          "wherever a puzzle has one solution.")


if __name__ == "__main__":
    main()
