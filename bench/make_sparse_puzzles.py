#!/usr/bin/env python3
"""Makes bench/data/sparse.txt: 1,000 sparse puzzles, 17 to 22 givens each.

    bench/make_sparse_puzzles.py [COUNT] > bench/data/sparse.txt

Each puzzle is a solved grid of tests/data/qqwing-expert-1000.solutions.txt,
turned into another valid grid (digits relabelled, rows within bands,
bands, columns within stacks and stacks permuted, maybe transposed), with
all but 17 to 22 of its cells emptied at random. Such puzzles have many
solutions: a search row by row can run for hours on them, and a solver that
picks its cells answers at once. Seeded, so the file can be made again.
"""

import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def shuffled(grid, rng):
    digits = list("123456789")
    rng.shuffle(digits)

    def order():
        bands = [0, 1, 2]
        rng.shuffle(bands)
        out = []
        for b in bands:
            rows = [0, 1, 2]
            rng.shuffle(rows)
            out += [3 * b + r for r in rows]
        return out

    rows, cols = order(), order()
    transpose = rng.random() < 0.5
    out = []
    for r in range(9):
        for c in range(9):
            sr, sc = rows[r], cols[c]
            v = grid[9 * sc + sr] if transpose else grid[9 * sr + sc]
            out.append(digits[int(v) - 1])
    return "".join(out)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    with open(os.path.join(ROOT, "tests", "data", "qqwing-expert-1000.solutions.txt")) as f:
        grids = [line.strip() for line in f if len(line.strip()) == 81]
    rng = random.Random(17221222)
    print("# Sparse puzzles, 17 to 22 givens, many solutions each; made by bench/make_sparse_puzzles.py.")
    for _ in range(count):
        grid = list(shuffled(rng.choice(grids), rng))
        keep = set(rng.sample(range(81), rng.randint(17, 22)))
        print("".join(v if i in keep else "." for i, v in enumerate(grid)))


if __name__ == "__main__":
    main()
