#!/usr/bin/env python3
"""Makes puzzles whose givens all lie in one band or one stack.

    bench/make_band_puzzles.py [COUNT] [SEED] > bench/data/bands.txt

Each puzzle keeps 8 to 25 cells of one band (three rows) or one stack
(three columns) of a solved grid of tests/data/qqwing-expert-1000.solutions.txt
and empties the rest: a third of them as they are (many solutions), two
thirds with the band's givens changed, without repeating a digit, until
the band has no completion (checked by a small search here). Such puzzles once
took a search that did not look at bands seconds to minutes; with deduction
allowed, the unsolvable ones are those where deduction settles a digit
twice in a unit. Seeded, so the file can be made again.
"""

import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def units_of(i):
    return (i // 9, 9 + i % 9, 18 + 3 * (i // 27) + (i % 9) // 3)


def clashes(p, i, d):
    return any(p[j] == d and j != i and set(units_of(i)) & set(units_of(j)) for j in range(81))


def band_has_completion(p, cells):
    """Whether the band's cells can be filled without repeating a digit in
    a row, a column or a block: a plain search over the band alone."""
    grid = list(p)
    empty = [i for i in cells if grid[i] == "0"]

    def free(i):
        used = {grid[j] for j in range(81) if grid[j] != "0" and set(units_of(i)) & set(units_of(j))}
        return [d for d in "123456789" if d not in used]

    def fill(k):
        if k == len(empty):
            return True
        i = empty[k]
        for d in free(i):
            grid[i] = d
            if fill(k + 1):
                return True
        grid[i] = "0"
        return False

    return fill(0)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 300
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 20261223)
    with open(os.path.join(ROOT, "tests", "data", "qqwing-expert-1000.solutions.txt")) as f:
        grids = [line.strip() for line in f if len(line.strip()) == 81]
    print("# Puzzles with givens in one band or one stack only, made by bench/make_band_puzzles.py")
    made = 0
    while made < count:
        grid = rng.choice(grids)
        stack = made % 2 == 1
        band = rng.randrange(3)
        cells = [i for i in range(81) if ((i % 9) // 3 if stack else i // 27) == band]
        kept = rng.sample(cells, rng.randint(8, 25))
        p = ["0"] * 81
        for i in kept:
            p[i] = grid[i]
        if made % 3 != 0:
            for _ in range(200):
                if not band_has_completion(p, cells):
                    break
                i = rng.choice(kept)
                d = rng.choice("123456789")
                if not clashes(p, i, d):
                    p[i] = d
            else:
                continue
        print("".join(p))
        made += 1


if __name__ == "__main__":
    main()
