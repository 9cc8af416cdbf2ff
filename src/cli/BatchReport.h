#pragma once
// What a batch writes about its puzzles: the lines of each one, made by the
// output format that the options choose, and the totals of --stats.

#include "CliOptions.h"
#include "OutputFormat.h"
#include "PuzzleJob.h"

#include <cstdint>
#include <memory>
#include <string>

// The format that Options ask for: result lines by default, report lines
// with --report, and step lines after them with --steps and explanation
// lines with --explain; with --count, the count field in either line; with
// --json, a JSON object per puzzle instead (JsonFormat.h).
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
