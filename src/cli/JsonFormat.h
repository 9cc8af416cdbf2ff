#pragma once
// The --json output: one JSON object per puzzle, on a line of its own
// (JSON Lines), written with nlohmann-json in a fixed key order:
//
//   tool, version   "orvi-sudoku" and its version
//   options         what shapes the results: deduction, combination,
//                   keep_steps (false with --no-steps), search ("pruned" or
//                   "plain"), count (the --count limit, or null), max_time
//                   (seconds, or null), steps, explain
//   number          the puzzle's number, from 1 across all files
//   error           the message of a puzzle in error, else null; such a
//                   puzzle has no report fields below, only its steps
//   solved, deduction_used, combination_used, step_count, microseconds,
//   result          the fields of --report; result has "." where no digit
//                   is final
//   count           with --count: {"solutions": N, "limit_reached": bool}
//   steps           with --steps or --explain: for each recorded step,
//                   {"step", "kind"}, with --steps its "values" (81 digits,
//                   0 for none) and "candidates" (81 strings of digits),
//                   and with --explain "placements", "removals" and "filled"
//
// A placement is {"row", "column", "digit", "rule"}, rule "last" (the last
// candidate) or "only" (the only place in "unit", "unit_number"); a
// removal {"row", "column", "digit", "unit", "unit_number", "from_row",
// "from_column"}: the digit left the cell because the unit holds it in the
// "from" cell; a filled cell, {"row", "column", "digit"}, one that the
// search filled.

#include "CliOptions.h"
#include "OutputFormat.h"

#include <memory>

std::unique_ptr<const TOutputFormat> MakeJsonFormat(const TCliOptions& Options);
