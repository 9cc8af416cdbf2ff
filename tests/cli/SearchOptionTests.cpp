// The batch tool's search options: --plain-search, and --count with its
// output, its limit and its cross-check against qqwing's counts.

#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using CliTest::Line;
using CliTest::MaskTimes;
using CliTest::RunInProcess;

// One row of the argument table. The fields after Error have defaults, so a row that expects a
// usage error stops at its message.
struct TCountArgsCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Error; // empty: valid
    std::uint64_t CountLimit = 0;
    bool PlainSearch = false;
    std::vector<std::string> Files = {};
    friend void PrintTo(const TCountArgsCase& C, std::ostream* Os) { *Os << C.Name; }
};

class SearchArgs : public ::testing::TestWithParam<TCountArgsCase> {};

// Only the parser runs here, so a file named in a row, such as "5", need not exist.
TEST_P(SearchArgs, ParseToOptionsOrUsageError)
{
    const TCountArgsCase& C = GetParam();
    const TParsedCommandLine P = ParseCommandLine(C.Args);
    EXPECT_EQ(P.Error, C.Error);
    // A refused command line is judged by its message alone; its options are not compared.
    if (!P.Ok)
        return;
    // A limit of 0 stands for no counting, which is why 0 itself is refused as a value. A bare
    // --count gives 2, the smallest limit that tells one solution from several.
    EXPECT_EQ(P.Options.Solve.SolutionLimit, C.CountLimit);
    // Compared as two booleans, so the row also fails when plain search is chosen without being
    // asked for.
    EXPECT_EQ(P.Options.Solve.Search == TSearchMethod::Plain, C.PlainSearch);
    EXPECT_EQ(P.Options.Files, C.Files);
}

// The tail shared by the limit errors. It starts with the quote that closes the refused value:
// "invalid solution limit '0" joined to it gives '0' and then the range.
const std::string Expected = "' (expected 1 to 1000000000)";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Args, SearchArgs, ::testing::Values(
    TCountArgsCase{"Neither", {}, "", 0, false},
    TCountArgsCase{"PlainSearch", {"--plain-search"}, "", 0, true},
    TCountArgsCase{"CountDefault", {"--count"}, "", 2, false},
    TCountArgsCase{"CountOne", {"--count=1"}, "", 1, false},
    TCountArgsCase{"CountLeadingZeros", {"--count=007"}, "", 7, false},
    TCountArgsCase{"CountMaximum", {"--count=1000000000"}, "", 1000000000, false},
    TCountArgsCase{"LastCountWins", {"--count=9", "--count"}, "", 2, false},
    TCountArgsCase{"CountValueIsNotTheNextArgument", {"--count", "5", "--plain-search"}, "", 2, true, {"5"}},
    TCountArgsCase{"CountZero", {"--count=0"}, "invalid solution limit '0" + Expected},
    TCountArgsCase{"CountEmpty", {"--count="}, "invalid solution limit '" + Expected},
    TCountArgsCase{"CountNegative", {"--count=-1"}, "invalid solution limit '-1" + Expected},
    TCountArgsCase{"CountLetters", {"--count=2x"}, "invalid solution limit '2x" + Expected},
    TCountArgsCase{"CountAboveMaximum", {"--count=1000000001"}, "invalid solution limit '1000000001" + Expected},
    TCountArgsCase{"CountHuge", {"--count=99999999999999999999"}, "invalid solution limit '99999999999999999999" + Expected},
    TCountArgsCase{"CountPlusSign", {"--count=+5"}, "invalid solution limit '+5" + Expected},
    TCountArgsCase{"CountControlCharacter", {"--count=\x1b"}, "invalid solution limit '\\x1B" + Expected},
    TCountArgsCase{"CountsIsUnknown", {"--counts"}, "unknown option '--counts'"}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

// Facile's solution with four cells emptied: two solutions; the search
// gives the first in its order.
std::string TwoSolutions()
{
    // The four cells are the corners of a rectangle: rows 4 and 5, columns 1 and 7 (27 = 9 * 3 +
    // 0, 42 = 9 * 4 + 6). They hold only 2 and 7, crosswise, and each row of the pair lies in the
    // same two blocks. Swapping the digits therefore keeps every row, column and block valid,
    // which gives exactly two solutions.
    std::string S = Line(Samples::FacileSolution);
    for (const int I : {27, 33, 36, 42})
        S[static_cast<size_t>(I)] = '.';
    return S;
}
// Here 2 stands at indexes 27 and 42, and 7 at 33 and 36; the other solution has them exchanged.
const std::string FirstOfTwo = "936571842178243569524896317285619734719435286643728951491387625867152493352964178";
const std::string Facile = Line(Samples::Facile, true);
const std::string FacileSolution = Line(Samples::FacileSolution);
// No given repeats, so the puzzle loads, yet it cannot be solved: row 1 lacks only a 9 in its last
// cell, and the 9 at index 17 (row 2, column 9) already takes that column and block.
const std::string NoSolution = "12345678." + std::string(8, '.') + "9" + std::string(63, '.');
// An unsolved puzzle is written back as its givens with dots for open cells, hence the same text
// as the input.
const std::string NoSolutionGivens = "12345678." + std::string(8, '.') + "9" + std::string(63, '.');
// Two 1s in row 1: unlike NoSolution, this one is refused on loading and gets a diagnostic instead
// of a result.
const std::string RowRepeat = "11" + std::string(79, '0');

struct TOutputCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Out; // report lines with their microseconds masked
    int Status = 0;
    friend void PrintTo(const TOutputCase& C, std::ostream* Os) { *Os << C.Name; }
};

// A "+" after a count means the search stopped at its limit. For the puzzle with two solutions,
// --count and its limit of 2 give "2+", --count=3 gives "2" and --count=1 gives "1+". The count
// leads a plain line but ends a report line.
class CountOutput : public ::testing::TestWithParam<TOutputCase> {};

TEST_P(CountOutput, ExactOutput)
{
    const TOutputCase& C = GetParam();
    const std::string Input = Facile + "\n" + TwoSolutions() + "\n" + NoSolution + "\n" + RowRepeat + "\n";
    const CliTest::TRun Run = RunInProcess(C.Args, Input);
    EXPECT_EQ(Run.Status, C.Status);
    EXPECT_EQ(MaskTimes(Run.Out), C.Out);
    // The diagnostic is the same in every mode, with "-" for standard input and 4 for the refused
    // line. Plain output has no line for that puzzle, while --report also writes an error line for
    // it.
    EXPECT_EQ(Run.Err, "orvi-sudoku: -:4: Valeur \"1\" déjà prise dans la Ligne 1\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, CountOutput, ::testing::Values(
    TOutputCase{"Default", {},
        FacileSolution + "\n" + FirstOfTwo + "\n" + NoSolutionGivens + "\n", 1},
    TOutputCase{"PlainSearchGivesTheSameLines", {"--plain-search"},
        FacileSolution + "\n" + FirstOfTwo + "\n" + NoSolutionGivens + "\n", 1},
    TOutputCase{"CountFirst", {"--count"},
        "1\t" + FacileSolution + "\n2+\t" + FirstOfTwo + "\n0\t" + NoSolutionGivens + "\n", 1},
    TOutputCase{"LimitAboveTheCount", {"--count=3"},
        "1\t" + FacileSolution + "\n2\t" + FirstOfTwo + "\n0\t" + NoSolutionGivens + "\n", 1},
    TOutputCase{"LimitOne", {"--count=1"},
        "1+\t" + FacileSolution + "\n1+\t" + FirstOfTwo + "\n0\t" + NoSolutionGivens + "\n", 1},
    TOutputCase{"CountWithoutThePhases", {"--count", "--no-deduction", "--no-combination"},
        "1\t" + Facile + "\n2+\t" + TwoSolutions() + "\n0\t" + NoSolutionGivens + "\n", 1},
    TOutputCase{"ReportCountLast", {"--report", "--count", "--no-steps"},
        "1\t1\t1\t0\t0\tT\t" + FacileSolution + "\t1\n"
        "2\t1\t1\t1\t0\tT\t" + FirstOfTwo + "\t2+\n"
        "3\t0\t1\t1\t0\tT\t" + NoSolutionGivens + "\t0\n"
        "4\terror\tValeur \"1\" déjà prise dans la Ligne 1\n", 1},
    TOutputCase{"ReportWithoutCountUnchanged", {"--report", "--no-steps", "--plain-search"},
        "1\t1\t1\t0\t0\tT\t" + FacileSolution + "\n"
        "2\t1\t1\t1\t0\tT\t" + FirstOfTwo + "\n"
        "3\t0\t1\t1\t0\tT\t" + NoSolutionGivens + "\n"
        "4\terror\tValeur \"1\" déjà prise dans la Ligne 1\n", 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

std::string Joined(const std::vector<std::string>& Lines)
{
    std::string S;
    for (const auto& L : Lines)
        S += L + "\n";
    return S;
}

// The counts of qqwing --solve --count-solutions, recorded with the
// puzzles: every expert puzzle has one solution, the others several.
TEST(CountCrossCheck, CountsAreQqwingsUpToTheLimit)
{
    std::vector<std::string> Puzzles, Counts, AtTwo;
    // A data line is 81 cells, one separator, then the count from index 82 on. The count stays
    // text, so it is compared with the output as written.
    for (const std::string& L : CliTest::ReadLines(CliTest::DataFile("several-solutions.txt"))) {
        if (L.empty() || L[0] == '#')
            continue;
        Puzzles.push_back(L.substr(0, 81));
        Counts.push_back(L.substr(82));
        AtTwo.push_back("2+");
    }
    // Guards against a data file cut short, with which the comparisons below would prove little.
    ASSERT_GE(Puzzles.size(), 100u);
    const std::vector<std::string> Expert = CliTest::ReadLines(CliTest::DataFile("qqwing-expert-1000.txt"));
    ASSERT_EQ(Expert.size(), 1000u);

    // Takes the text before the first tab of each line, "2+" from "2+\t9365...". This holds only
    // without --report, where the count comes first.
    auto CountsOf = [](const std::string& Out) {
        std::vector<std::string> Fields;
        std::istringstream In(Out);
        for (std::string L; std::getline(In, L);)
            Fields.push_back(L.substr(0, L.find('\t')));
        return Fields;
    };
    const CliTest::TRun Many = RunInProcess({"--count=1000000", "--no-steps", "--jobs", "0"}, Joined(Puzzles));
    EXPECT_EQ(Many.Status, 0);
    // Compared by position, so the output must keep the input order with --jobs too.
    EXPECT_EQ(CountsOf(Many.Out), Counts);
    const CliTest::TRun Two = RunInProcess({"--count", "--no-steps"}, Joined(Puzzles));
    EXPECT_EQ(CountsOf(Two.Out), AtTwo);
    // The limit lies above the expected count on purpose: a plain "1" then proves the solution
    // unique, where --count=1 would give "1+".
    const CliTest::TRun Unique = RunInProcess({"--count=10", "--no-steps", "--jobs", "0"}, Joined(Expert));
    EXPECT_EQ(CountsOf(Unique.Out), std::vector<std::string>(1000, "1"));
}

TEST(SearchHelp, NamesBothOptions)
{
    const std::string Help = HelpText();
    EXPECT_NE(Help.find("--plain-search"), std::string::npos);
    EXPECT_NE(Help.find("--count[=LIMIT]"), std::string::npos);
}

}
