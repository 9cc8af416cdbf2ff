#pragma once
// The batch run of orvi-sudoku: reads the puzzle lines of each input, solves
// each puzzle with a solver of its own, and writes results, reports, steps,
// diagnostics and totals.

#include "CliOptions.h"
#include "Output.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TBatchIo {
    int StdinFd;  // read for "-" and when no file is named
    TOutput& Out; // results, reports and steps
    TOutput& Err; // diagnostics and totals
};

enum TExitStatus : int {
    ExitSuccess = 0,     // every puzzle loaded and solved without an error
    ExitPuzzleError = 1, // some puzzle raised, or reached the time limit
    ExitFailure = 2,     // usage error, unreadable file, failed write, out of memory
    // Stopped by a signal: 128 + its number, as a shell shows it.
    ExitSignalBase = 128,
};

// One puzzle solved as the tool solves it.
struct TPuzzleOutcome {
    bool Error = false;
    std::string Message; // the error's message, safe to print
    bool Stopped = false; // the stop flag ended the solve (Error is set too)
    bool Solved = false;
    bool DeductionSolveNeeded = false;
    bool CombinationSolveNeeded = false;
    int StepCount = 0;
    std::uint32_t MicroSeconds = 0;
    std::string Result;    // 81 characters, "." where no digit is final
    std::string Count;     // with --count: "N", or "N+" at the limit; else empty
    std::string StepLines; // filled when Options.Steps
};

inline constexpr const char* TimeLimitMessage = "time limit reached";

// Solves the puzzle line Line (its CR already dropped) with a new solver
// set from Options; StopFlag, when set, ends the solve early (the outcome is
// then the error TimeLimitMessage). Running out of memory throws.
TPuzzleOutcome SolvePuzzle(std::string_view Line, const TCliOptions& Options,
                           const std::atomic<bool>* StopFlag = nullptr);

// How a batch solves each puzzle: SolvePuzzle, or a stand-in in tests.
using TPuzzleSolver =
    std::function<TPuzzleOutcome(std::string_view Line, const TCliOptions& Options, const std::atomic<bool>* StopFlag)>;

// The report line of puzzle Number, with its line break.
std::string ReportLine(std::uint64_t Number, const TPuzzleOutcome& Outcome);

// The report line (with --report) or result line of puzzle Number (with
// --count, its count and a tab first), with its line break; nothing for a
// puzzle in error without --report.
std::string ResultOutput(std::uint64_t Number, const TPuzzleOutcome& Outcome, const TCliOptions& Options);

struct TBatchTotals {
    std::uint64_t Read = 0;
    std::uint64_t Solved = 0;
    std::uint64_t NotSolved = 0;
    std::uint64_t Errors = 0;
    std::uint64_t MicroSeconds = 0; // sum over the puzzles that were solved or raised

    void Add(const TPuzzleOutcome& Outcome);
};

// The --stats text; Seconds is the run's wall-clock time.
std::string StatsText(const TBatchTotals& Totals, double Seconds);

// Runs a batch with parsed options; returns the exit status.
int RunBatch(const TCliOptions& Options, TBatchIo& Io, const TPuzzleSolver& Solver = SolvePuzzle);

// The whole program on its arguments (without the program name).
int RunCommandLine(const std::vector<std::string>& Args, TBatchIo& Io);
