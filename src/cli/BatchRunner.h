#pragma once
// The batch run of orvi-sudoku: reads the puzzle lines of each input, solves
// each puzzle with a solver of its own, and writes results, reports, steps,
// diagnostics and totals.

#include "CliOptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where a run writes: standard output or error, or a string in tests.
class TOutput {
public:
    virtual ~TOutput() = default;
    // False when the bytes could not be written; ErrorCode tells why.
    virtual bool Write(std::string_view Bytes) = 0;
    virtual int ErrorCode() const { return 0; }
};

class TFdOutput : public TOutput {
public:
    explicit TFdOutput(int Fd) : FFd(Fd) {}
    bool Write(std::string_view Bytes) override;
    int ErrorCode() const override { return FErrorCode; }

private:
    int FFd;
    int FErrorCode = 0;
};

class TStringOutput : public TOutput {
public:
    bool Write(std::string_view Bytes) override
    {
        Text.append(Bytes);
        return true;
    }
    std::string Text;
};

struct TBatchIo {
    int StdinFd;  // read for "-" and when no file is named
    TOutput& Out; // results, reports and steps
    TOutput& Err; // diagnostics and totals
};

enum TExitStatus : int {
    ExitSuccess = 0,     // every puzzle loaded and solved without an error
    ExitPuzzleError = 1, // some puzzle raised
    ExitFailure = 2,     // usage error, unreadable file, failed write
};

// One puzzle solved as the tool solves it.
struct TPuzzleOutcome {
    bool Error = false;
    std::string Message; // the error's message, safe to print
    bool Solved = false;
    bool DeductionSolveNeeded = false;
    bool CombinationSolveNeeded = false;
    int StepCount = 0;
    std::uint32_t MicroSeconds = 0;
    std::string Result;    // 81 characters, "." where no digit is final
    std::string Count;     // with --count: "N", or "N+" at the limit; else empty
    std::string StepLines; // filled when Options.Steps
};

// Solves the puzzle line Line (its CR already dropped) with a new solver
// set from Options.
TPuzzleOutcome SolvePuzzle(std::string_view Line, const TCliOptions& Options);

// The report line of puzzle Number, with its line break.
std::string ReportLine(std::uint64_t Number, const TPuzzleOutcome& Outcome);

struct TBatchTotals {
    std::uint64_t Read = 0;
    std::uint64_t Solved = 0;
    std::uint64_t NotSolved = 0;
    std::uint64_t Errors = 0;
    std::uint64_t MicroSeconds = 0; // sum over the puzzles that were solved or raised
};

// The --stats text; Seconds is the run's wall-clock time.
std::string StatsText(const TBatchTotals& Totals, double Seconds);

// Runs a batch with parsed options; returns the exit status.
int RunBatch(const TCliOptions& Options, TBatchIo& Io);

// The whole program on its arguments (without the program name).
int RunCommandLine(const std::vector<std::string>& Args, TBatchIo& Io);
