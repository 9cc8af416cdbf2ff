#!/usr/bin/env python3
"""Shows that orvi-sudoku writes the same bytes as another build of it.

    check_same_output.py --orvi NEW --base OLD [--all]
    check_same_output.py --orvi NEW --expected DIR
    check_same_output.py --orvi OLD --write DIR

Each input is run under each option set, and standard output, standard
error and the exit status are compared, the solve times masked (the sixth
field of a --report line, "microseconds" of a --json object): they are the
only bytes that may differ between two runs of one build.

With --base, the inputs are the test and bench files of the project and a
file of malformed lines that this script writes, under every option set
(the plain search only on the files that it finishes in seconds); --all
adds the sparse, band and slow puzzles under the option sets that print
steps, which take longest. With --expected, only the small mixed fixture
(tests/cli/data/mixed-lines.txt) is run, against the outputs kept in DIR,
which --write makes from a build known to be right.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXTURE = os.path.join(ROOT, "tests", "cli", "data", "mixed-lines.txt")

OPTION_SETS = {
    "default": [],
    "no-steps": ["--no-steps"],
    "report": ["--report"],
    "report-no-steps": ["--report", "--no-steps"],
    "no-deduction": ["--report", "--no-deduction"],
    "plain-search": ["--report", "--plain-search"],
    "steps": ["--steps"],
    "explain": ["--report", "--explain"],
    "json": ["--json"],
    "count": ["--count=3"],
    "count-report": ["--report", "--no-steps", "--count=2"],
    "no-combination": ["--report", "--no-combination"],
    "jobs": ["--report", "--no-steps", "--jobs", "3"],
}
# Compared with another build only: the kept output would be large.
LIVE_SETS = {"json-explain": ["--json", "--explain"], "json-steps": ["--json", "--steps", "--explain"]}
# Option sets that print every step: the long ones.
STEP_SETS = {"steps", "explain", "json-explain", "json-steps"}

JSON_TIME = re.compile(r'"microseconds":\d+')
JSON_VERSION = re.compile(r'"version":"[^"]*"')


def mask(text):
    """The output with every solve time replaced by T (and the version by V)."""
    lines = []
    for line in text.split("\n"):
        fields = line.split("\t")
        if len(fields) >= 7 and fields[0].isdigit() and fields[1] != "error":
            fields[5] = "T"
            line = "\t".join(fields)
        line = JSON_TIME.sub('"microseconds":T', line)
        lines.append(JSON_VERSION.sub('"version":V', line))
    return "\n".join(lines)


def run(orvi, options, path):
    """stdout and stderr (times masked, the path shown as INPUT) and the status."""
    done = subprocess.run([orvi, *options, path], capture_output=True, check=False)
    out = done.stdout.decode("utf-8", "surrogateescape")
    err = done.stderr.decode("utf-8", "surrogateescape").replace(path, "INPUT")
    return f"{mask(out)}\n--- stderr\n{err}\n--- status {done.returncode}\n"


def first_column(path, directory):
    """A copy of path with only the first tab-separated field of each line."""
    copy = os.path.join(directory, os.path.basename(path).replace(".txt", "-puzzles.txt"))
    with open(path, encoding="utf-8") as f, open(copy, "w", encoding="utf-8") as g:
        for line in f:
            g.write(line.split("\t")[0].rstrip("\n") + "\n")
    return copy


def live_inputs(directory, every):
    """(path, option sets) of the comparison with another build."""
    every_set = list(OPTION_SETS) + list(LIVE_SETS)
    quick_sets = [s for s in every_set if s not in STEP_SETS and s != "plain-search"]
    bench = os.path.join(ROOT, "bench", "data")
    inputs = [
        (FIXTURE, every_set),
        (os.path.join(bench, "hard.txt"), every_set),
        (os.path.join(ROOT, "tests", "data", "qqwing-expert-1000.txt"), every_set),
        (os.path.join(ROOT, "tests", "data", "several-solutions.txt"), every_set),
        # As it is, each line of slow.txt holds more than a puzzle: malformed.
        (os.path.join(bench, "slow.txt"), quick_sets),
    ]
    for name in ("sparse.txt", "bands.txt"):
        inputs.append((os.path.join(bench, name), quick_sets + (sorted(STEP_SETS) if every else [])))
    inputs.append((first_column(os.path.join(bench, "slow.txt"), directory),
                   quick_sets + (sorted(STEP_SETS) if every else [])))
    return inputs


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--orvi", required=True)
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--base", help="another orvi-sudoku to compare with")
    group.add_argument("--expected", help="the folder of kept outputs of the fixture")
    group.add_argument("--write", help="writes the fixture's outputs into this folder")
    parser.add_argument("--all", action="store_true", help="with --base: the step sets on the long files too")
    args = parser.parse_args()

    if args.write or args.expected:
        folder = args.write or args.expected
        differ = []
        for name, options in OPTION_SETS.items():
            got = run(args.orvi, options, FIXTURE)
            kept = os.path.join(folder, name + ".out")
            if args.write:
                with open(kept, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
                    f.write(got)
                continue
            with open(kept, encoding="utf-8", errors="surrogateescape", newline="") as f:
                if f.read() != got:
                    differ.append(name)
        if differ:
            sys.exit("orvi-sudoku's output differs from the kept one under: " + ", ".join(differ))
        return

    failed = []
    with tempfile.TemporaryDirectory() as directory:
        for path, sets in live_inputs(directory, args.all):
            for name in sets:
                options = OPTION_SETS[name] if name in OPTION_SETS else LIVE_SETS[name]
                new = run(args.orvi, options, path)
                old = run(args.base, options, path)
                verdict = "same" if new == old else "DIFFERENT"
                print(f"{verdict:9} {name:16} {os.path.basename(path)} ({len(new)} bytes)", flush=True)
                if new != old:
                    failed.append((name, path))
    if failed:
        sys.exit(f"{len(failed)} outputs differ")


if __name__ == "__main__":
    main()
