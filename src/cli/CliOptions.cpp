/*
 * Turns the argument list into a TCliOptions, and supplies the help and version texts and the
 * thread count. ParseCommandLine walks the arguments once from left to right; OptionValue fetches
 * the value of an option that needs one and moves the index past it, and the two number parsers
 * check it before it is stored. The first bad argument ends the walk through UsageError, so a
 * result with Ok false holds only the options read up to there. ResolveJobs is a separate step,
 * because Jobs keeps the 0 that asks for one thread per core.
 */
#include "CliOptions.h"

#include "ProgramName.h"
#include "PuzzleText.h"

#include <charconv>
#include <cstdint>
#include <sched.h>
#include <thread>

#ifndef ORVI_VERSION
#error "ORVI_VERSION must come from the build (the project version)"
#endif

namespace {

// Parses a whole decimal number, digits only and at most MaxDigits of them
// (so that a long run of zeros is refused too), from Min to Max.
template <class TNumber>
bool ParseDecimal(const std::string& Text, size_t MaxDigits, TNumber Min, TNumber Max, TNumber& Value)
{
    // The length is limited apart from the value: with MaxDigits 9, "0000000008" is refused for
    // its ten digits although it means 8. An empty text passes this test and fails below, where
    // from_chars finds no digit.
    if (Text.size() > MaxDigits)
        return false;
    const char* End = Text.data() + Text.size();
    // Parsed in 64 bits whatever TNumber is, so that the range is checked before the cast below
    // narrows the number. A value too large for 64 bits comes back as an error, not wrapped
    // around.
    std::uint64_t Parsed = 0;
    const auto [Stop, Error] = std::from_chars(Text.data(), End, Parsed);
    // Stop must be at the end of the text, or "12x" would pass as 12. Signs and leading spaces are
    // refused as well, because from_chars does not skip spaces and takes no sign for an unsigned
    // number. Value is left as it was on failure, so a default set earlier survives.
    if (Error != std::errc{} || Stop != End || Parsed < Min || Parsed > Max)
        return false;
    Value = static_cast<TNumber>(Parsed);
    return true;
}

// Parses a --max-time value: decimal digits with at most one point, more
// than 0 and at most MaxTimeLimit.
bool ParseMaxTime(const std::string& Text, double& Seconds)
{
    // Only digits and points get through, which keeps out signs, exponents, "inf" and "nan", all
    // of which need other characters. At least one digit is required, so "." fails, and the first
    // point must also be the last, so "1.2.3" fails while "1.5", ".5" and "5." go on.
    if (Text.empty() || Text.size() > 20 || Text.find_first_not_of("0123456789.") != std::string::npos ||
        Text.find_first_of("0123456789") == std::string::npos || Text.find('.') != Text.rfind('.'))
        return false;
    double Value = 0;
    // The end of the parse needs no check here: what passed the tests above is digits with at most
    // one point, which from_chars reads to the end. It also ignores the locale, so the decimal
    // separator is a point everywhere.
    if (std::from_chars(Text.data(), Text.data() + Text.size(), Value, std::chars_format::fixed).ec != std::errc())
        return false;
    // Zero is refused, however it is written ("0", "0.000"), because 0 in the options means that
    // there is no limit.
    if (!(Value > 0) || Value > MaxTimeLimit)
        return false;
    Seconds = Value;
    return true;
}

// The value of option Name at Args[I], as "--name VALUE" or "--name=VALUE";
// false when it has none.
bool OptionValue(const std::vector<std::string>& Args, size_t& I, const std::string& Name, std::string& Value)
{
    const std::string& A = Args[I];
    // The caller has already matched Args[I] as either Name itself or Name followed by "=", so a
    // longer argument must have the "=". For "--jobs=4", Name has 6 characters and the value
    // starts at index 7: "4". "--jobs=" gives an empty value and true, and is left for the number
    // parser to refuse.
    if (A.size() > Name.size()) {
        Value = A.substr(Name.size() + 1);
        return true;
    }
    if (I + 1 >= Args.size())
        return false;
    // Moves the caller's loop index too, so that the value is not read again as a file or an
    // option. The next argument is taken whatever it looks like: in "--jobs --stats" the value is
    // "--stats", which then fails as a number.
    Value = Args[++I];
    return true;
}

// Takes the result by value so that the caller can move its own in and return the failed one in a
// single statement.
TParsedCommandLine UsageError(TParsedCommandLine Parsed, std::string Message)
{
    Parsed.Ok = false;
    Parsed.Error = std::move(Message);
    return Parsed;
}

}

TParsedCommandLine ParseCommandLine(const std::vector<std::string>& Args)
{
    TParsedCommandLine Parsed;
    TCliOptions& O = Parsed.Options;
    bool OptionsEnded = false;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        // "-" and an empty argument count as files, and the test for an empty one must come before
        // A[0] is looked at. Once "--" was seen everything is a file, so in "-- --stats" the
        // second argument is a file name, and so is a second "--".
        if (OptionsEnded || A == "-" || A.empty() || A[0] != '-') {
            O.Files.push_back(A);
            continue;
        }
        if (A == "--") {
            OptionsEnded = true;
        } else if (A == "--no-deduction") {
            O.Solve.AllowDeductionSolve = false;
        } else if (A == "--no-combination") {
            O.Solve.AllowCombinationSolve = false;
        } else if (A == "--no-steps") {
            O.Solve.KeepStep = false;
        } else if (A == "--plain-search") {
            O.Solve.Search = TSearchMethod::Plain;
        } else if (A == "--count") {
            // The plain form does not look at the next argument: in "--count 5" the limit is the
            // default and "5" becomes an input file. Only "--count=5" sets the limit to 5.
            O.Solve.SolutionLimit = DefaultCountLimit;
        } else if (A.starts_with("--count=")) {
            const std::string Value = A.substr(8);
            // Ten digits are just enough for MaxCountLimit, 1000000000. Zero is below the minimum
            // because a SolutionLimit of 0 means no count, and "--count=" fails as an empty
            // number.
            if (!ParseDecimal<std::uint64_t>(Value, 10, 1, MaxCountLimit, O.Solve.SolutionLimit))
                return UsageError(std::move(Parsed), "invalid solution limit '" + SanitizeForTerminal(Value) +
                                                         "' (expected 1 to " + std::to_string(MaxCountLimit) + ")");
        } else if (A == "--report") {
            O.Report = true;
        } else if (A == "--steps") {
            O.Steps = true;
            O.Report = true;
        } else if (A == "--explain") {
            O.Explain = true;
            O.Report = true;
        } else if (A == "--json") {
            O.Json = true;
        } else if (A == "--stats") {
            O.Stats = true;
        } else if (A == "--help") {
            // Only noted here, and the walk goes on: a bad option after --help still makes the
            // whole command line a usage error.
            O.Help = true;
        } else if (A == "--version") {
            O.Version = true;
        } else if (A == "--jobs" || A.starts_with("--jobs=")) {
            std::string Value;
            if (!OptionValue(Args, I, "--jobs", Value))
                return UsageError(std::move(Parsed), "option '--jobs' needs a number");
            // Zero is accepted and stored as it is; ResolveJobs turns it into a real number of
            // threads.
            if (!ParseDecimal<unsigned>(Value, 9, 0, MaxJobs, O.Jobs))
                return UsageError(std::move(Parsed), "invalid number of jobs '" + SanitizeForTerminal(Value) +
                                                         "' (expected 0 to " + std::to_string(MaxJobs) + ")");
        } else if (A == "--max-time" || A.starts_with("--max-time=") || A == "--max-cpu" ||
                   A.starts_with("--max-cpu=")) {
            // Both limits share this branch, as they differ only in the field they set and in
            // their messages. The prefix is enough to tell them apart, since the condition above
            // has let through nothing but the two names, alone or with "=".
            const bool Cpu = A.starts_with("--max-cpu");
            const std::string Name = Cpu ? "--max-cpu" : "--max-time";
            std::string Value;
            if (!OptionValue(Args, I, Name, Value))
                return UsageError(std::move(Parsed), "option '" + Name + "' needs a number of seconds");
            // The largest value is written out in the message, so it has to be changed together
            // with MaxTimeLimit.
            if (!ParseMaxTime(Value, Cpu ? O.MaxCpu : O.MaxTime))
                return UsageError(std::move(Parsed), std::string(Cpu ? "invalid CPU time limit '" : "invalid time limit '") +
                                                         SanitizeForTerminal(Value) +
                                                         "' (expected seconds, more than 0 and at most 1000000)");
        } else {
            return UsageError(std::move(Parsed), "unknown option '" + SanitizeForTerminal(A) + "'");
        }
    }
    // Only what is printed is explained: the explanations cost more than
    // the steps' grids.
    O.Solve.ExplainSteps = O.Explain || O.Json;
    return Parsed;
}

unsigned ResolveJobs(const TCliOptions& Options)
{
    if (Options.Jobs != 0)
        return Options.Jobs;
    // The cores this process may run on, which taskset or a container may
    // have narrowed, rather than all the machine has.
    cpu_set_t Set;
    // The call fails when the kernel's CPU mask does not fit into a cpu_set_t; the count of the
    // machine's cores is then used below instead.
    if (sched_getaffinity(0, sizeof Set, &Set) == 0 && CPU_COUNT(&Set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&Set));
    // hardware_concurrency returns 0 when it cannot tell, which becomes one thread, so the result
    // is at least 1.
    const unsigned Cores = std::thread::hardware_concurrency();
    return Cores == 0 ? 1 : Cores;
}

std::string VersionText()
{
    // ORVI_VERSION must be a string literal, quotes included: it is joined with its neighbours at
    // compile time.
    return std::string(ProgramName) + " " ORVI_VERSION "\n";
}

// The text is kept by hand next to the parser: a new option, or a change of DefaultCountLimit or
// of the default of Jobs, has to be made here as well. Being a raw string, it is printed exactly
// as laid out, tabs and line ends included, and it would end early at a closing parenthesis
// followed directly by a double quote.
std::string HelpText()
{
    return R"(Usage: orvi-sudoku [OPTIONS] [FILE...]
Solve Sudoku puzzles in batch, one puzzle per line.

Reads each FILE in turn, or standard input when no FILE is given or a FILE
is "-". Each line holds one puzzle: 81 characters, the rows from top to
bottom, "1" to "9" for a given and "0" or "." for an empty cell. Blank lines
and lines that begin with "#" are skipped; CRLF line ends are accepted.

Output (standard output):
  (default)         one line per puzzle: the 81 cells of the result, "."
                    where no digit is final, so an unsolved puzzle shows its
                    givens only
  --report          one line per puzzle, fields separated by tabs: number
                    (from 1, across all files), solved (0/1), deduction used
                    (0/1), combination used (0/1), steps, microseconds,
                    result; a puzzle in error gives: number, "error", message
  --steps           after each report line, one line per recorded step:
                    "step", its number from 0, then the 81 cells in row order
                    as V/C: the digit (0 for none) and the candidates, e.g.
                    "3/" or "0/147"; implies --report
  --explain         after each step (after its --steps line, if any), why
                    it looks so: "explain", the step's number, its kind
                    (prepared, elimination, naked-singles, hidden-singles,
                    checked), the number of items and the items, separated
                    by spaces: "r2c5=4:last" (a last candidate),
                    "r7c1=2:block7" (the only place of 2 in block 7; also
                    columnN, rowN), "r1c1-2:column1@r5c1" (2 removed from
                    r1c1, because column 1 holds it in r5c1), "r1c2=6:search"
                    (filled by the search); implies --report
  --json            instead of the lines above, one JSON object per puzzle
                    (JSON Lines): the tool's version, the options, the
                    report's fields, the count with --count, and with
                    --steps or --explain the steps, their kinds and
                    explanations (and their cells with --steps)
  --stats           at the end, on standard error: puzzles read, solved,
                    not solved, errors, total solve time in microseconds and
                    puzzles per second (wall clock)
  --count[=LIMIT]   also count each puzzle's solutions, the complete grids
                    that keep its givens, up to LIMIT (default 2), whatever
                    the solving options: "N", or "N+" when LIMIT was
                    reached; the first field of the default line
                    ("N<TAB>result"), the last field of --report

Solving:
  --no-deduction    do not solve by deduction (naked and hidden singles)
  --no-combination  do not solve by combination (the backtracking search);
                    puzzles that deduction cannot finish stay unsolved
  --no-steps        do not record steps: faster, and --steps prints none
  --plain-search    search by trying the digits cell by cell, row by row,
                    without pruning: the same results, and hours on some
                    sparse puzzles; the default search prunes
  --jobs N          solve with N threads (0: one per core; default 1); the
                    output is the same as with one thread, in input order
  --max-time SECONDS
                    stop the solve of a puzzle after SECONDS on the wall
                    clock (a fraction allowed, such as 0.5) and report the
                    puzzle as an error, "time limit reached"; the next
                    puzzle goes on. A line longer than any puzzle that is
                    still being read SECONDS after its first bytes is
                    reported so too. The verdicts depend on the machine's
                    load and on --jobs: use it to bound how long a result
                    may take
  --max-cpu SECONDS the same limit on the CPU time of the thread that
                    solves the puzzle: the same verdicts whatever --jobs and
                    the load, so use it for untrusted input; both may be
                    given

  --help            show this help and exit
  --version         show the version and exit

Errors go to standard error as "orvi-sudoku: FILE:LINE: message" ("-" is
standard input); the other puzzles are still solved.

Exit status:
  0  every puzzle loaded and solved without an error (unsolved ones included)
  1  at least one puzzle was in error (malformed line, repeated given,
     time limit reached)
  2  usage error, a file could not be read or is the output (the other
     files are still read), the output could not be written, out of
     memory, or no thread could start
  129, 130, 143
            stopped by SIGHUP, SIGINT or SIGTERM, after writing every
            result known that the output takes; the tool ends by the signal

Examples:
  orvi-sudoku puzzles.txt
  orvi-sudoku --report --no-steps --jobs 0 puzzles.txt
  orvi-sudoku --explain puzzles.txt | grep hidden-singles
  orvi-sudoku --json --explain puzzles.txt
  qqwing --generate 10 --one-line | orvi-sudoku --stats
)";
}
