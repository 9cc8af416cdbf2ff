#pragma once
// The command line of orvi-sudoku: its options, its help and version texts.

#include <string>
#include <vector>

struct TCliOptions {
    // Solver options, copied into every solver before it loads its puzzle.
    bool AllowDeductionSolve = true;
    bool AllowCombinationSolve = true;
    bool KeepStep = true;
    bool PlainSearch = false; // the fixed-order search without pruning

    // --count: count each puzzle's solutions up to this many; 0 for none.
    unsigned CountLimit = 0;

    // Output.
    bool Report = false;
    bool Steps = false; // implies Report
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

inline constexpr const char* ProgramName = "orvi-sudoku";
// Largest --jobs accepted; more threads than this only cost memory.
inline constexpr unsigned MaxJobs = 1024;
// Largest --max-time accepted, in seconds (over eleven days).
inline constexpr double MaxTimeLimit = 1e6;
// --count without a value, and the largest value accepted.
inline constexpr unsigned DefaultCountLimit = 2;
inline constexpr unsigned MaxCountLimit = 1000000000;
