/*
 * Checks how a command line becomes options, how a number of jobs is settled and what the help
 * text says, all by direct calls in the test's own process. A table of cases feeds
 * ParseCommandLine, and each result is compared either with an exact usage error or with the full
 * set of expected options. Separate tests cover refused time limits, the job count under a
 * narrowed set of cores, and the width of the help. The core test changes the calling thread's
 * affinity for a moment, so it must put it back before it ends.
 */
#include "CliOptions.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace {

// What a command line turns into: the options that matter, or the usage
// error it raises.
struct TArgsCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* Name;
    std::vector<std::string> Args;
    std::string Error; // empty: the line is valid
    // The defaults from here on are what an empty command line must give, so a case names only the
    // fields its arguments change. The case "Nothing" checks them all.
    bool Deduction = true, Combination = true, KeepStep = true;
    bool Report = false, Steps = false, Stats = false;
    // The parser keeps a given 0 as 0; ResolveJobs turns it into a real count later.
    unsigned Jobs = 1;
    // 0 is the value without --max-time. The option itself refuses 0, so a given limit can't be
    // mistaken for none.
    double MaxTime = 0;
    std::vector<std::string> Files = {};
    // GoogleTest finds this by argument-dependent lookup and shows a failing case by its name
    // instead of its raw bytes.
    friend void PrintTo(const TArgsCase& C, std::ostream* Os) { *Os << C.Name; }
};

class CommandLineCases : public ::testing::TestWithParam<TArgsCase> {};

TEST_P(CommandLineCases, ParsesToOptionsOrUsageError)
{
    const TArgsCase& C = GetParam();
    const TParsedCommandLine P = ParseCommandLine(C.Args);
    EXPECT_EQ(P.Error, C.Error);
    // Ok and Error must agree: a line is valid exactly when there is no message.
    EXPECT_EQ(P.Ok, C.Error.empty());
    // After a usage error the options are not compared, so error cases can leave the expected
    // fields at their defaults.
    if (!P.Ok)
        return;
    const TCliOptions& O = P.Options;
    EXPECT_EQ(O.Solve.AllowDeductionSolve, C.Deduction);
    EXPECT_EQ(O.Solve.AllowCombinationSolve, C.Combination);
    EXPECT_EQ(O.Solve.KeepStep, C.KeepStep);
    EXPECT_EQ(O.Report, C.Report);
    EXPECT_EQ(O.Steps, C.Steps);
    EXPECT_EQ(O.Stats, C.Stats);
    EXPECT_EQ(O.Jobs, C.Jobs);
    // Exact comparison works because the table's limits (2, 0.25, 1000000) have exact binary
    // values.
    EXPECT_EQ(O.MaxTime, C.MaxTime);
    EXPECT_EQ(O.Files, C.Files);
}

// Both ends of the range of jobs are covered: 0 and 1024 pass, 1025 fails. "0000000004" is refused
// although its value is 4, and "99999999999999999999" is more than 64 bits can hold. Messages
// quote the argument as given, except that a control byte appears as text such as \x1B.
INSTANTIATE_TEST_SUITE_P(
    Args, CommandLineCases,
    ::testing::Values(
        TArgsCase{.Name = "Nothing", .Args = {}, .Error = ""},
        TArgsCase{.Name = "SolverOptions",
                  .Args = {"--no-deduction", "--no-combination", "--no-steps"},
                  .Error = "",
                  .Deduction = false,
                  .Combination = false,
                  .KeepStep = false},
        TArgsCase{.Name = "StepsImpliesReport", .Args = {"--steps"}, .Error = "", .Report = true, .Steps = true},
        TArgsCase{.Name = "FilesAndOptionsMixed",
                  .Args = {"a.txt", "--stats", "-", "b.txt", "--report"},
                  .Error = "",
                  .Report = true,
                  .Stats = true,
                  .Files = {"a.txt", "-", "b.txt"}},
        TArgsCase{.Name = "DoubleDashEndsOptions",
                  .Args = {"--", "--report", "-x"},
                  .Error = "",
                  .Files = {"--report", "-x"}},
        TArgsCase{.Name = "JobsSeparate", .Args = {"--jobs", "4"}, .Error = "", .Jobs = 4},
        TArgsCase{.Name = "JobsJoined", .Args = {"--jobs=0"}, .Error = "", .Jobs = 0},
        TArgsCase{.Name = "JobsMaximum", .Args = {"--jobs", "1024"}, .Error = "", .Jobs = 1024},
        TArgsCase{.Name = "UnknownLong", .Args = {"--repor"}, .Error = "unknown option '--repor'"},
        TArgsCase{.Name = "UnknownShort", .Args = {"-h"}, .Error = "unknown option '-h'"},
        TArgsCase{.Name = "UnknownQuotedSafely", .Args = {"--\x1B[2J"}, .Error = "unknown option '--\\x1B[2J'"},
        TArgsCase{.Name = "JobsMissing", .Args = {"--jobs"}, .Error = "option '--jobs' needs a number"},
        TArgsCase{.Name = "JobsNotANumber",
                  .Args = {"--jobs", "four"},
                  .Error = "invalid number of jobs 'four' (expected 0 to 1024)"},
        TArgsCase{.Name = "JobsNegative",
                  .Args = {"--jobs", "-1"},
                  .Error = "invalid number of jobs '-1' (expected 0 to 1024)"},
        TArgsCase{.Name = "JobsTooMany",
                  .Args = {"--jobs=1025"},
                  .Error = "invalid number of jobs '1025' (expected 0 to 1024)"},
        TArgsCase{.Name = "JobsOverflow",
                  .Args = {"--jobs", "99999999999999999999"},
                  .Error = "invalid number of jobs '99999999999999999999' (expected 0 to 1024)"},
        TArgsCase{.Name = "JobsTrailingLetter",
                  .Args = {"--jobs", "4x"},
                  .Error = "invalid number of jobs '4x' (expected 0 to 1024)"},
        TArgsCase{.Name = "JobsPlusSign",
                  .Args = {"--jobs", "+4"},
                  .Error = "invalid number of jobs '+4' (expected 0 to 1024)"},
        TArgsCase{.Name = "JobsTenDigits",
                  .Args = {"--jobs", "0000000004"},
                  .Error = "invalid number of jobs '0000000004' (expected 0 to 1024)"},
        TArgsCase{.Name = "JobsEmpty", .Args = {"--jobs="}, .Error = "invalid number of jobs '' (expected 0 to 1024)"},
        TArgsCase{.Name = "MaxTimeSeparate", .Args = {"--max-time", "2", "a.txt"}, .Error = "", .MaxTime = 2,
                  .Files = {"a.txt"}},
        TArgsCase{.Name = "MaxTimeFraction", .Args = {"--max-time=0.25"}, .Error = "", .MaxTime = 0.25},
        TArgsCase{.Name = "MaxTimeLargest", .Args = {"--max-time", "1000000"}, .Error = "", .MaxTime = 1e6},
        TArgsCase{.Name = "MaxTimeMissing", .Args = {"--max-time"}, .Error = "option '--max-time' needs a number of seconds"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A time limit is a plain decimal number of seconds, more than 0: no sign,
// exponent, infinity or second point.
TEST(CommandLine, MaxTimeRefusesWhatIsNoPositiveDecimal)
{
    // 1000001 is one above the largest limit that the table accepts.
    for (const std::string Value : {"0", "0.0", "-1", "+1", "1e3", "inf", "nan", "1.2.3", ".", "", "1000001", "2s", " 1"}) {
        // The joined form hands over even "" and "-1" as the option's value. A missing argument is
        // another error with its own message.
        const TParsedCommandLine P = ParseCommandLine({"--max-time=" + Value});
        EXPECT_FALSE(P.Ok) << Value;
        EXPECT_EQ(P.Error, "invalid time limit '" + Value + "' (expected seconds, more than 0 and at most 1000000)");
    }
}

// --jobs 0 counts the cores the process may use, not all of the machine's.
TEST(CommandLine, JobsZeroMeansOnePerAvailableCore)
{
    // An explicit count comes back unchanged, whatever the number of cores.
    TCliOptions O;
    O.Jobs = 3;
    EXPECT_EQ(ResolveJobs(O), 3u);
    O.Jobs = 0;
    EXPECT_GE(ResolveJobs(O), 1u);

    // Kept to restore the affinity below; otherwise later tests on this thread would stay confined
    // to two cores.
    cpu_set_t Saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof Saved, &Saved), 0);
    if (CPU_COUNT(&Saved) < 2)
        GTEST_SKIP() << "needs two cores";
    cpu_set_t Two;
    CPU_ZERO(&Two);
    // Takes the first two cores from the allowed set rather than cores 0 and 1, which may not be
    // allowed. With 4 to 7 allowed, it picks 4 and 5.
    for (size_t Cpu = 0, Taken = 0; Cpu < CPU_SETSIZE && Taken < 2; ++Cpu)
        if (CPU_ISSET(Cpu, &Saved))
            CPU_SET(Cpu, &Two), ++Taken;
    ASSERT_EQ(sched_setaffinity(0, sizeof Two, &Two), 0);
    // The result is stored first and checked only after the affinity is restored. On eight cores,
    // counting the whole machine would give 8 here instead of 2.
    const unsigned Jobs = ResolveJobs(O);
    sched_setaffinity(0, sizeof Saved, &Saved);
    EXPECT_EQ(Jobs, 2u);
}

// Every option is explained, and the text fits a terminal 80 columns wide.
TEST(CommandLine, HelpNamesEveryOptionWithinEightyColumns)
{
    const std::string Help = HelpText();
    for (const char* Option : {"--no-deduction", "--no-combination", "--no-steps", "--report", "--steps", "--stats",
                               "--jobs N", "--max-time SECONDS", "--help", "--version", "Exit status"})
        EXPECT_NE(Help.find(Option), std::string::npos) << Option;
    EXPECT_TRUE(Help.starts_with("Usage: orvi-sudoku [OPTIONS] [FILE...]\n"));
    size_t From = 0;
    // End - From is the line's length in bytes without its line break: 79 passes, 80 fails.
    for (size_t End; (End = Help.find('\n', From)) != std::string::npos; From = End + 1)
        EXPECT_LE(End - From, 79u) << Help.substr(From, End - From);
}

}
