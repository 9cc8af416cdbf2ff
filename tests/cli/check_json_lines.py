#!/usr/bin/env python3
"""Reads orvi-sudoku's --json output with Python's own JSON parser.

Usage: check_json_lines.py ORVI_SUDOKU PUZZLE_FILE

Runs the tool with --json and each of a few option sets on the file and
checks that every line is one JSON object, one per puzzle, that writing it
back compactly gives the same line, and that its steps match its step
count.
"""
import json
import subprocess
import sys


def main():
    tool, puzzles = sys.argv[1], sys.argv[2]
    with open(puzzles, encoding="utf-8") as f:
        expected = sum(1 for line in f if line.strip() and not line.startswith("#"))
    for options in (["--explain"], ["--steps", "--explain", "--count"], ["--no-steps"], ["--report", "--jobs", "2"]):
        run = subprocess.run([tool, "--json", *options, puzzles], capture_output=True, text=True, check=False)
        if run.returncode not in (0, 1):
            sys.exit(f"{options}: exit status {run.returncode}: {run.stderr}")
        lines = run.stdout.splitlines()
        if len(lines) != expected:
            sys.exit(f"{options}: {len(lines)} lines for {expected} puzzles")
        for number, line in enumerate(lines, 1):
            obj = json.loads(line)
            if not isinstance(obj, dict) or obj["number"] != number or obj["tool"] != "orvi-sudoku":
                sys.exit(f"{options}: line {number} is not puzzle {number}'s object")
            if json.dumps(obj, separators=(",", ":"), ensure_ascii=False) != line:
                sys.exit(f"{options}: line {number} does not read back the same")
            wants_steps = "--steps" in options or "--explain" in options
            if wants_steps != ("steps" in obj):
                sys.exit(f"{options}: line {number}: steps where none were asked, or none where asked")
            if wants_steps and obj["error"] is None and len(obj["steps"]) != obj["step_count"]:
                sys.exit(f"{options}: line {number}: {len(obj['steps'])} steps, step_count {obj['step_count']}")
        print(f"{options}: {len(lines)} objects read")


if __name__ == "__main__":
    main()
