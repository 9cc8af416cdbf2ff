#pragma once
// The command line of orvi-sudoku: its options, its help and version texts.

#include "SolveFront.h"

#include <cstdint>
#include <string>
#include <vector>

struct TCliOptions {
    // How every puzzle is solved: --no-deduction, --no-combination,
    // --no-steps, --plain-search (Search) and --count (SolutionLimit, 0 for
    // no count). Its stop flag stays null: each puzzle has its own.
    TSolveOptions Solve;

    // Output.
    bool Report = false;
    bool Steps = false; // implies Report
    bool Explain = false; // implies Report
    bool Json = false;    // one JSON object per puzzle instead of the lines above
    bool Stats = false;

    bool Help = false;
    bool Version = false;

    // Worker threads; 0 means one per core.
    unsigned Jobs = 1;

    // Time limit of one puzzle's solve in seconds; 0 means none.
    double MaxTime = 0;
    // Limit on the CPU time of one puzzle's solve in seconds; 0 means none.
    double MaxCpu = 0;

    // Input files in order; empty means standard input. "-" is standard input.
    std::vector<std::string> Files;
};

// Outcome of reading the arguments: the options, or the reason for a
// usage error.
struct TParsedCommandLine {
    TCliOptions Options;
    bool Ok = true;
    std::string Error; // without the program name or a line break
};

// Reads the arguments after the program name. Options may come before,
// between or after the files; "--" ends the options.
TParsedCommandLine ParseCommandLine(const std::vector<std::string>& Args);

// The number of worker threads that Options ask for, --jobs 0 resolved.
unsigned ResolveJobs(const TCliOptions& Options);

std::string HelpText();
std::string VersionText();

// Largest --jobs accepted; more threads than this only cost memory.
inline constexpr unsigned MaxJobs = 1024;
// Largest --max-time accepted, in seconds (over eleven days).
inline constexpr double MaxTimeLimit = 1e6;
// --count without a value, and the largest value accepted.
inline constexpr std::uint64_t DefaultCountLimit = 2;
inline constexpr std::uint64_t MaxCountLimit = 1000000000;
