#!/usr/bin/env python3
"""Makes tests/data/several-solutions.txt: puzzles with several solutions
and the number of solutions that qqwing counts for each.

    tests/data/make_several_solutions.py [COUNT] > tests/data/several-solutions.txt

Each puzzle is one of the 1,000 qqwing expert puzzles of the tests with 1 to
4 of its givens taken away (seeded, so the file can be made again); qqwing
--solve --count-solutions counts its solutions, and puzzles with 2 to 2,000
of them are kept. Lines: the puzzle, a tab, the count.
"""

import os
import random
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    wanted = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    with open(os.path.join(ROOT, "tests", "data", "qqwing-expert-1000.txt")) as f:
        puzzles = [line.strip().replace(".", "0") for line in f if len(line.strip()) == 81]
    rng = random.Random(20261222)
    kept = []
    print("# Puzzles with several solutions and the number qqwing --solve --count-solutions gives;")
    print("# made by tests/data/make_several_solutions.py.")
    while len(kept) < wanted:
        batch = []
        for _ in range(50):
            p = list(rng.choice(puzzles))
            filled = [i for i, c in enumerate(p) if c != "0"]
            for i in rng.sample(filled, rng.randint(1, 4)):
                p[i] = "0"
            batch.append("".join(p))
        for p in batch:
            try:
                out = subprocess.run(["qqwing", "--solve", "--count-solutions", "--csv"], input=p + "\n",
                                     capture_output=True, text=True, timeout=2).stdout
            except subprocess.TimeoutExpired:
                continue
            fields = out.splitlines()[1].split(",")
            count = int(fields[1])
            if 2 <= count <= 2000 and len(kept) < wanted:
                kept.append(p)
                print(f"{p}\t{count}", flush=True)


if __name__ == "__main__":
    main()
