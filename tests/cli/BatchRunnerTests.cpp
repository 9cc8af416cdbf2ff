// The tool's modes, run in process on small inputs, with exact output.

#include "BatchPipeline.h"
#include "CliTestSupport.h"
#include "SteppingClock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using CliTest::Line;
using CliTest::Lines;
using CliTest::QqwingPuzzles;
using CliTest::QqwingSolutions;
using CliTest::MaskTimes;
using CliTest::RunInProcess;

const std::string Facile = Line(Samples::Facile, true);
const std::string FacileSolution = Line(Samples::FacileSolution);
const std::string Escargot = Line(Samples::EscargotKZ);
const std::string EscargotGivens = Line(Samples::EscargotKZ, true);
// As qqwing solves it.
const std::string EscargotSolution = "162857493534129678789643521475312986913586742628794135356478219241935867897261354";
const std::string Short = "12345";
const std::string RowRepeat = "11" + std::string(79, '0');
const std::string Malformed = "Chargement Impossible : Format Incorrect";

std::string Tabs(std::initializer_list<std::string> Fields)
{
    std::string S;
    for (const auto& F : Fields)
        S += (S.empty() ? "" : "\t") + F;
    return S;
}

struct TModeCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Stdin;
    int Status;
    std::string Out; // timings masked
    std::string Err; // timings masked
    friend void PrintTo(const TModeCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ModeCases : public ::testing::TestWithParam<TModeCase> {};

TEST_P(ModeCases, ExactOutputAndStatus)
{
    const TModeCase& C = GetParam();
    const CliTest::TRun Run = RunInProcess(C.Args, C.Stdin);
    EXPECT_EQ(MaskTimes(Run.Out), C.Out);
    EXPECT_EQ(MaskTimes(Run.Err), C.Err);
    EXPECT_EQ(Run.Status, C.Status);
}

const std::string Unsolvable = "12345678." + std::string(8, '.') + "9" + std::string(63, '.');

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeCases,
    ::testing::Values(
        TModeCase{"DefaultPrintsSolutions", {}, Lines({Facile, QqwingPuzzles().at(0), QqwingPuzzles().at(1)}), 0,
                  Lines({FacileSolution, QqwingSolutions().at(0), QqwingSolutions().at(1)}), ""},
        // Unsolved is no error: the givens alone are printed.
        TModeCase{"DefaultUnsolvedShowsGivens", {"--no-combination"}, Lines({Escargot, Unsolvable}), 0,
                  Lines({EscargotGivens, Unsolvable}), ""},
        TModeCase{"DefaultMalformedLineInTheMiddle", {},
                  Lines({"# two good puzzles around a bad one", QqwingPuzzles().at(0), "", Short, QqwingPuzzles().at(1)}), 1,
                  Lines({QqwingSolutions().at(0), QqwingSolutions().at(1)}),
                  Lines({"orvi-sudoku: -:4: " + Malformed})},
        TModeCase{"DefaultRepeatedGiven", {}, Lines({RowRepeat, Facile}), 1, Lines({FacileSolution}),
                  Lines({"orvi-sudoku: -:1: Valeur \"1\" déjà prise dans la Ligne 1"})},
        TModeCase{"ReportFlagsStepsAndResult", {"--report"}, Lines({Facile, Escargot}), 0,
                  Lines({Tabs({"1", "1", "1", "0", "14", "T", FacileSolution}),
                         Tabs({"2", "1", "1", "1", "5", "T", EscargotSolution})}),
                  ""},
        TModeCase{"ReportCountsPuzzlesNotLines", {"--report", "--no-combination"},
                  Lines({"", Facile, "# comment", Short, Escargot, Unsolvable}), 1,
                  Lines({Tabs({"1", "1", "1", "0", "14", "T", FacileSolution}), Tabs({"2", "error", Malformed}),
                         Tabs({"3", "0", "1", "0", "4", "T", EscargotGivens}),
                         Tabs({"4", "0", "1", "0", "2", "T", Unsolvable})}),
                  Lines({"orvi-sudoku: -:4: " + Malformed})},
        TModeCase{"ReportPhasesOff", {"--report", "--no-deduction"}, Lines({Facile}), 0,
                  Lines({Tabs({"1", "1", "0", "1", "2", "T", FacileSolution})}), ""},
        TModeCase{"ReportBothPhasesOff", {"--report", "--no-deduction", "--no-combination"},
                  Lines({Facile, FacileSolution}), 0,
                  Lines({Tabs({"1", "0", "0", "0", "1", "T", Facile}),
                         Tabs({"2", "1", "0", "0", "2", "T", FacileSolution})}),
                  ""},
        TModeCase{"ReportNoSteps", {"--report", "--no-steps"}, Lines({Facile}), 0,
                  Lines({Tabs({"1", "1", "1", "0", "0", "T", FacileSolution})}), ""},
        // The preparation records its step before the repeated given raises.
        TModeCase{"StepsAfterAnErrorLine", {"--steps"}, Lines({Short, RowRepeat}), 1,
                  Lines({Tabs({"1", "error", Malformed}), Tabs({"2", "error", "Valeur \"1\" déjà prise dans la Ligne 1"}),
                         "step\t0\t1/ 1/" + [] {
                             std::string S;
                             for (int I = 0; I < 79; ++I)
                                 S += " 0/";
                             return S;
                         }()}),
                  Lines({"orvi-sudoku: -:1: " + Malformed, "orvi-sudoku: -:2: Valeur \"1\" déjà prise dans la Ligne 1"})},
        TModeCase{"StepsWithoutRecording", {"--steps", "--no-steps"}, Lines({Facile}), 0,
                  Lines({Tabs({"1", "1", "1", "0", "0", "T", FacileSolution})}), ""},
        TModeCase{"Stats", {"--stats", "--no-combination"}, Lines({Facile, Escargot, Short}), 1,
                  Lines({FacileSolution, EscargotGivens}),
                  Lines({"orvi-sudoku: -:3: " + Malformed, "puzzles read: 3", "solved: 1", "not solved: 1",
                         "errors: 1", "total microseconds: T", "puzzles per second: T"})},
        TModeCase{"CrlfAndByteOrderMark", {}, "\xEF\xBB\xBF" + Facile + "\r\n\r\n" + QqwingPuzzles().at(0) + "\r\n", 0,
                  Lines({FacileSolution, QqwingSolutions().at(0)}), ""},
        TModeCase{"LastLineWithoutBreak", {}, Facile, 0, Lines({FacileSolution}), ""},
        TModeCase{"BlankLinesOfSpacesAndTabs", {}, " \t \n\t\n" + Facile + "\n", 0, Lines({FacileSolution}), ""},
        // A leading space is no blank line: the engine refuses it.
        TModeCase{"IndentedPuzzle", {}, " " + Facile + "\n", 1, "", Lines({"orvi-sudoku: -:1: " + Malformed})},
        TModeCase{"NoPuzzle", {}, "# nothing but a comment\n\n", 0, "",
                  Lines({"orvi-sudoku: -: warning: no puzzle in this input"})},
        TModeCase{"UsageError", {"--reprot", "-"}, Lines({Facile}), 2, "",
                  Lines({"orvi-sudoku: unknown option '--reprot'", "Try 'orvi-sudoku --help' for more information."})},
        TModeCase{"Help", {"--help", "--report"}, "", 0, MaskTimes(HelpText()), ""},
        TModeCase{"Version", {"--version"}, "", 0, VersionText(), ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Several files: puzzles are numbered across them, lines within each, and a
// file that cannot be read stops neither the others nor the numbering.
TEST(BatchFiles, NumbersAcrossFilesLinesWithinEach)
{
    CliTest::TTempDir Dir;
    const std::string A = Dir.Write("a.txt", Lines({Facile, Short}));
    const std::string B = Dir.Write("b.txt", Lines({"#", RowRepeat, Escargot}));
    const std::string Missing = (Dir.Path() / "missing.txt").string();

    const CliTest::TRun Run = RunInProcess({"--report", A, Missing, "-", B}, Lines({FacileSolution}));
    EXPECT_EQ(MaskTimes(Run.Out), Lines({Tabs({"1", "1", "1", "0", "14", "T", FacileSolution}),
                                         Tabs({"2", "error", Malformed}),
                                         Tabs({"3", "1", "1", "0", "2", "T", FacileSolution}),
                                         Tabs({"4", "error", "Valeur \"1\" déjà prise dans la Ligne 1"}),
                                         Tabs({"5", "1", "1", "1", "5", "T", EscargotSolution})}));
    // Diagnostics come in input order, the unreadable file in its place.
    EXPECT_EQ(Run.Err, Lines({"orvi-sudoku: " + A + ":2: " + Malformed,
                              "orvi-sudoku: " + Missing + ": No such file or directory",
                              "orvi-sudoku: " + B + ":2: Valeur \"1\" déjà prise dans la Ligne 1"}));
    // An unreadable file outranks puzzle errors.
    EXPECT_EQ(Run.Status, 2);
}

// Output and errors reach the terminal in input order when they share it;
// a report line comes before the diagnostic of its puzzle and its steps after.
TEST(BatchFiles, OutputAndErrorsInterleaveInInputOrder)
{
    struct TShared : TOutput {
        std::string* Text;
        explicit TShared(std::string* T) : Text(T) {}
        bool Write(std::string_view B) override
        {
            Text->append(B);
            return true;
        }
    };
    auto Both = [](const std::vector<std::string>& Args, const std::string& Input) {
        std::string Text;
        TShared Out(&Text), Err(&Text);
        CliTest::TStdinFile In(Input);
        TBatchIo Io{In.Fd(), Out, Err};
        EXPECT_EQ(RunCommandLine(Args, Io), 1);
        return Text;
    };
    const std::string Repeated = "Valeur \"1\" déjà prise dans la Ligne 1";
    EXPECT_EQ(Both({}, Lines({Facile, Short, Facile, RowRepeat})),
              Lines({FacileSolution, "orvi-sudoku: -:2: " + Malformed, FacileSolution, "orvi-sudoku: -:4: " + Repeated}));
    const std::string Steps = Both({"--steps"}, Lines({RowRepeat}));
    EXPECT_TRUE(Steps.starts_with(Lines({"1\terror\t" + Repeated, "orvi-sudoku: -:1: " + Repeated}) + "step\t0\t1/ 1/ 0/"))
        << Steps;
}

// A failed write is reported, not taken for success.
TEST(BatchFiles, FailedWriteIsAnError)
{
    struct TFull : TOutput {
        bool Write(std::string_view) override { return false; }
        int ErrorCode() const override { return ENOSPC; }
    };
    TFull Out;
    TStringOutput Err;
    CliTest::TStdinFile In(Lines({Facile}));
    TBatchIo Io{In.Fd(), Out, Err};
    EXPECT_EQ(RunCommandLine({}, Io), 2);
    EXPECT_EQ(Err.Text, "orvi-sudoku: write error: No space left on device\n");
}

}

namespace {

// Memory that runs out is no verdict on a puzzle: the results before it are
// written, the tool says "out of memory" and exits 2, on one thread as on
// several. The stand-in solver runs out on the third puzzle, once the first
// two are solved (a running solve is stopped, its result unknown).
TEST(BatchFiles, OutOfMemoryWritesWhatIsKnownAndExitsTwo)
{
    std::atomic<int> FirstTwoSolved{0};
    const TPuzzleSolver RunsOut = [&](std::string_view Line, const TSolveOptions& Options,
                                      const std::atomic<bool>* Stop) {
        if (Line == QqwingPuzzles()[2]) {
            while (FirstTwoSolved.load() < 2)
                std::this_thread::yield();
            throw std::bad_alloc();
        }
        TPuzzleOutcome Outcome = SolvePuzzle(Line, Options, Stop);
        if (Line == QqwingPuzzles()[0] || Line == QqwingPuzzles()[1])
            ++FirstTwoSolved;
        return Outcome;
    };
    for (unsigned Jobs : {1u, 4u}) {
        SCOPED_TRACE(Jobs);
        FirstTwoSolved = 0;
        TCliOptions Options;
        Options.Jobs = Jobs;
        Options.Stats = true;
        const CliTest::TRun Run =
            CliTest::RunBatchInProcess(Options, Lines({QqwingPuzzles()[0], QqwingPuzzles()[1], QqwingPuzzles()[2], QqwingPuzzles()[3]}), RunsOut);
        EXPECT_EQ(Run.Status, 2);
        EXPECT_EQ(Run.Out, Lines({QqwingSolutions()[0], QqwingSolutions()[1]}));
        EXPECT_EQ(MaskTimes(Run.Err), Lines({"orvi-sudoku: out of memory", "puzzles read: 2", "solved: 2",
                                              "not solved: 0", "errors: 0", "total microseconds: T",
                                              "puzzles per second: T"}));
    }
}

}

namespace {

// SIGINT while a puzzle is being solved, standard output a file (a string
// here): the results known by then are written in order, the one under way
// is stopped and left out, and the status is that of the signal. The
// stand-in solver spins on its stop flag for the fourth puzzle.
TEST(BatchFiles, InterruptWritesTheKnownResultsOfABufferedOutput)
{
    std::atomic<int> Solved{0};
    std::atomic<bool> SlowStarted{false};
    const TPuzzleSolver Solver = [&](std::string_view Line, const TSolveOptions& Options,
                                     const std::atomic<bool>* Stop) {
        if (Line == QqwingPuzzles()[3]) {
            SlowStarted = true;
            while (!Stop->load())
                std::this_thread::yield();
            TPuzzleOutcome Stopped;
            Stopped.Solve.Stopped = true;
            return Stopped;
        }
        TPuzzleOutcome Outcome = SolvePuzzle(Line, Options, Stop);
        ++Solved;
        return Outcome;
    };
    TCliOptions Options;
    Options.Jobs = 2;
    Options.Stats = true;
    std::thread Interrupt([&] {
        while (!SlowStarted.load() || Solved.load() < 3)
            std::this_thread::yield();
        ::kill(::getpid(), SIGINT);
    });
    const CliTest::TRun Run =
        CliTest::RunBatchInProcess(Options, Lines({QqwingPuzzles()[0], QqwingPuzzles()[1], QqwingPuzzles()[2], QqwingPuzzles()[3], QqwingPuzzles()[4]}), Solver);
    Interrupt.join();
    EXPECT_EQ(Run.Status, 128 + SIGINT);
    EXPECT_EQ(Run.Out, Lines({QqwingSolutions()[0], QqwingSolutions()[1], QqwingSolutions()[2]}));
    EXPECT_EQ(MaskTimes(Run.Err), Lines({"puzzles read: 3", "solved: 3", "not solved: 0", "errors: 0",
                                          "total microseconds: T", "puzzles per second: T"}));
}

}

namespace {

// The pipeline keeps the solver function it is given: one made for the call
// alone, gone once the pipeline is built, still solves every puzzle.
TEST(BatchPipeline, KeepsTheSolverItWasGiven)
{
    TCliOptions Options;
    Options.Jobs = 2;
    const CliTest::TStdinFile In(Lines({Facile, Escargot, Facile}));
    TStringOutput Out, Err;
    TBatchIo Io{In.Fd(), Out, Err};
    TBatchPipeline Pipeline(Options, Io,
                            [](std::string_view Line, const TSolveOptions& O, const std::atomic<bool>* Stop) {
                                return SolvePuzzle(Line, O, Stop);
                            });
    EXPECT_EQ(Pipeline.Run(), 0);
    EXPECT_EQ(Out.Text, Lines({FacileSolution, EscargotSolution, FacileSolution}));
    EXPECT_EQ(Err.Text, "");
}

}

namespace {

// The fields of a line of tab-separated fields.
std::vector<std::string> Fields(const std::string& Line)
{
    std::vector<std::string> F;
    std::istringstream In(Line);
    for (std::string Field; std::getline(In, Field, '\t');)
        F.push_back(Field);
    return F;
}

// A solve of more than 2^32 microseconds (71 minutes 35 seconds, which the
// plain search can take on a sparse puzzle) keeps its whole time in the
// report and in the total of --stats. The clock steps 2^32 + 5 us at every
// reading, so that every solve lasts at least that long.
TEST(BatchTimes, ReportAndStatsKeepTimesPast32Bits)
{
    constexpr std::uint64_t Long = (std::uint64_t{1} << 32) + 5;
    const TSteppingClock Clock(static_cast<std::int64_t>(Long), 1000000);
    const CliTest::TRun Run = RunInProcess({"--report", "--stats", "--no-steps"}, Lines({Facile, Escargot}));
    ASSERT_EQ(Run.Status, 0);
    std::istringstream Out(Run.Out);
    std::uint64_t Sum = 0;
    int Puzzles = 0;
    for (std::string Line; std::getline(Out, Line); ++Puzzles) {
        const std::vector<std::string> F = Fields(Line);
        ASSERT_EQ(F.size(), 7u) << Line;
        const std::uint64_t MicroSeconds = std::stoull(F[5]);
        EXPECT_GE(MicroSeconds, Long) << Line;
        Sum += MicroSeconds;
    }
    EXPECT_EQ(Puzzles, 2);
    EXPECT_NE(Run.Err.find("\ntotal microseconds: " + std::to_string(Sum) + "\n"), std::string::npos) << Run.Err;
}

}

namespace {

// A solver function that fails outside the engine fails its own puzzle
// only: the message, made safe to show, is its error; the other puzzles
// are solved and the status is that of a puzzle in error.
TEST(BatchFiles, FailureOutsideTheEngineIsThatPuzzlesError)
{
    const TPuzzleSolver Solver = [](std::string_view Line, const TSolveOptions& Options,
                                    const std::atomic<bool>* Stop) {
        if (Line == Escargot)
            throw std::runtime_error("no room\x1B[2J");
        return SolvePuzzle(Line, Options, Stop);
    };
    TCliOptions Options;
    Options.Report = true;
    Options.Solve.KeepStep = false;
    const CliTest::TRun Run = CliTest::RunBatchInProcess(Options, Lines({Facile, Escargot, Facile}), Solver);
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(MaskTimes(Run.Out), Lines({Tabs({"1", "1", "1", "0", "0", "T", FacileSolution}),
                                         Tabs({"2", "error", "no room\\x1B[2J"}),
                                         Tabs({"3", "1", "1", "0", "0", "T", FacileSolution})}));
    EXPECT_EQ(Run.Err, Lines({"orvi-sudoku: -:2: no room\\x1B[2J"}));
}

}
