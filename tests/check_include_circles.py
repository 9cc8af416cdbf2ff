#!/usr/bin/env python3
"""Fails when the project's own includes form a circle.

Usage: check_include_cycles.py FOLDER...

Each file X.h and X.cpp of the folders is one unit, X. Unit A uses unit B
when a file of A includes "B.h" (looked up in the folders given). A circle
of units, such as A.cpp including B.h while B.cpp includes A.h, means that
neither can be understood, tested or changed without the other; #pragma
once would hide a circle of headers from the compiler. Every circle found
is printed, and the exit status is 1; 0 when there is none.
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def units(folders):
    """Maps each unit's name to the files of the folders that make it."""
    found = {}
    for folder in folders:
        for path in sorted(pathlib.Path(folder).iterdir()):
            if path.suffix in (".h", ".cpp"):
                found.setdefault(path.stem, []).append(path)
    return found


def uses(found):
    """Maps each unit to the other units that it includes."""
    headers = {files[0].stem for files in found.values() if any(f.suffix == ".h" for f in files)}
    graph = {}
    for unit, files in found.items():
        graph[unit] = set()
        for path in files:
            for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                other = pathlib.PurePath(name).stem
                if name.endswith(".h") and other in headers and other != unit:
                    graph[unit].add(other)
    return graph


def circles(graph):
    """The strongly connected sets of more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(graph[unit]):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            members = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                members.append(member)
                if member == unit:
                    break
            if len(members) > 1:
                found.append(sorted(members))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return found


def main(folders):
    if not folders:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    found = units(folders)
    graph = uses(found)
    bad = circles(graph)
    for members in bad:
        edges = [f"{a} -> {b}" for a in members for b in sorted(graph[a]) if b in members]
        print("include circle: " + ", ".join(edges))
    edges = sum(len(targets) for targets in graph.values())
    print(f"{len(graph)} units, {edges} uses, {len(bad)} circles")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
