#pragma once
// What a batch writes about its puzzles: the lines of each one, made by the
// output format that the options choose, and the totals of --stats.

#include "CliOptions.h"
#include "PuzzleJob.h"

#include <cstdint>
#include <memory>
#include <string>

// What one puzzle writes to standard output, in two parts. Its diagnostic,
// when it has one, goes to standard error between them, so that where both
// streams share a terminal an error shows under its puzzle's line and
// before that puzzle's details.
struct TPuzzleText {
    std::string Line;    // the puzzle's result or report line
    std::string Details; // what follows its diagnostic: the step lines
};

// Every line that a puzzle gives on standard output, in one form. One
// object serves the whole batch, called from every solving thread at once:
// Format keeps nothing between calls. A new output form is one more class
// of this kind, chosen in MakeOutputFormat.
class TOutputFormat {
public:
    virtual ~TOutputFormat() = default;
    // The text of puzzle Number (from 1, across all files), its lines
    // ended by a line break; Outcome.Solver, when set, holds its steps.
    virtual TPuzzleText Format(std::uint64_t Number, const TPuzzleOutcome& Outcome) const = 0;
};

// The format that Options ask for: result lines by default, report lines
// with --report, and step lines after them with --steps; with --count, the
// count field in either line.
std::unique_ptr<const TOutputFormat> MakeOutputFormat(const TCliOptions& Options);

struct TBatchTotals {
    std::uint64_t Read = 0;
    std::uint64_t Solved = 0;
    std::uint64_t NotSolved = 0;
    std::uint64_t Errors = 0;
    std::uint64_t MicroSeconds = 0; // sum of the solves' times, errors included

    void Add(const TPuzzleOutcome& Outcome);
};

// The --stats text; Seconds is the run's wall-clock time.
std::string StatsText(const TBatchTotals& Totals, double Seconds);
