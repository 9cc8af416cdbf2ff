#include "CliTestSupport.h"
#include "PuzzleText.h"
#include "SolveFront.h"

#include <gtest/gtest.h>

namespace {

using CliTest::Line;

// How a puzzle line is cut for the engine.
struct TCutCase {
    const char* Name;
    std::string Input;
    std::vector<std::string> Pieces;
    friend void PrintTo(const TCutCase& C, std::ostream* Os) { *Os << C.Name; }
};

class CutPuzzleLineCases : public ::testing::TestWithParam<TCutCase> {};

TEST_P(CutPuzzleLineCases, GivesTheEngineItsNineLines)
{
    EXPECT_EQ(CutPuzzleLine(GetParam().Input).Lines(), GetParam().Pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CutPuzzleLineCases,
    ::testing::Values(
        TCutCase{"Digits", Line(Samples::Facile), Samples::Facile},
        TCutCase{"DotsReadAsZeros", Line(Samples::Facile, true), Samples::Facile},
        TCutCase{"ShortLastPiece", std::string(80, '1'), [] {
                     std::vector<std::string> P(8, std::string(9, '1'));
                     P.push_back("11111111");
                     return P;
                 }()},
        TCutCase{"TenthPiece", std::string(82, '2'), [] {
                     std::vector<std::string> P(9, std::string(9, '2'));
                     P.push_back("2");
                     return P;
                 }()},
        // Only "." is translated; anything else is left for the engine to refuse.
        TCutCase{"OtherBytesKept", std::string("12 4\t6x8\0", 9) + std::string(72, '0'),
                 [] {
                     std::vector<std::string> P(9, std::string(9, '0'));
                     P[0] = std::string("12 4\t6x8\0", 9);
                     return P;
                 }()}),
    [](const auto& Info) { std::string N = Info.param.Name; return N; });

// However long the line, ten pieces tell that it is malformed. The line is
// made here, not in the table above, which every test process builds.
TEST(CutPuzzleLine, LongLineStopsAtTenPieces)
{
    EXPECT_EQ(CutPuzzleLine(std::string(10'000'000, '3')).Lines(), std::vector<std::string>(10, std::string(9, '3')));
}

struct TSanitizeCase {
    const char* Name;
    std::string Input;
    std::string Expected;
    friend void PrintTo(const TSanitizeCase& C, std::ostream* Os) { *Os << C.Name; }
};

class SanitizeCases : public ::testing::TestWithParam<TSanitizeCase> {};

TEST_P(SanitizeCases, ShowsOnlyPrintableText)
{
    EXPECT_EQ(SanitizeForTerminal(GetParam().Input), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, SanitizeCases,
    ::testing::Values(TSanitizeCase{"PlainAscii", "puzzles 1.txt", "puzzles 1.txt"},
                      TSanitizeCase{"FrenchUtf8", "grilles-réso.txt", "grilles-réso.txt"},
                      TSanitizeCase{"FourByteUtf8", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                      TSanitizeCase{"Escape", "a\x1B[31mb", "a\\x1B[31mb"},
                      TSanitizeCase{"NulTabNewlineDel", std::string("\0\t\n\x7F", 4), "\\x00\\x09\\x0A\\x7F"},
                      TSanitizeCase{"Latin1Byte", "caf\xE9", "caf\\xE9"},
                      TSanitizeCase{"TruncatedSequence", "\xC3", "\\xC3"},
                      TSanitizeCase{"OverlongSlash", "\xC0\xAF", "\\xC0\\xAF"},
                      TSanitizeCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                      TSanitizeCase{"BeyondUnicode", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                      // U+009B is the one-byte form of the terminal's CSI.
                      TSanitizeCase{"C1Control", "\xC2\x9B" "31m", "\\xC2\\x9B31m"},
                      TSanitizeCase{"NoBreakSpaceStays", "\xC2\xA0", "\xC2\xA0"}),
    [](const auto& Info) { std::string N = Info.param.Name; return N; });

// Result and step lines of a solve, against what the engine holds.
TEST(SolverText, ResultLineShowsFixedCellsOnly)
{
    TSolveOptions DeductionOnly;
    DeductionOnly.AllowCombinationSolve = false;
    const TSolveOutcome Unsolved = RunSolve(TStringList(Samples::EscargotKZ), DeductionOnly).Outcome;
    ASSERT_FALSE(Unsolved.Solved);
    // Unsolved: the givens only, even where deduction placed digits.
    EXPECT_EQ(ResultLine(Unsolved.Result), Line(Samples::EscargotKZ, true));

    const TSolveOutcome Solved = RunSolve(TStringList(Samples::Facile), {}).Outcome;
    ASSERT_TRUE(Solved.Solved);
    EXPECT_EQ(ResultLine(Solved.Result), Line(Samples::FacileSolution));
}

TEST(SolverText, StepLinesWriteDigitAndCandidatesOfEveryCell)
{
    TSudokuSolver Solver;
    Solver.KeepStep = Solver.AllowDeductionSolve = Solver.AllowCombinationSolve = true;
    const TStringList Text(Samples::Facile);
    Solver.LoadFromStrings(&Text);
    ASSERT_TRUE(Solver.Solve());

    // Step 0 is the prepared grid: givens "d/", open cells all nine candidates.
    std::string First = "step\t0\t";
    const std::string Givens = Line(Samples::Facile);
    for (size_t I = 0; I < 81; ++I) {
        if (I > 0)
            First += ' ';
        First += Givens[I] == '0' ? std::string("0/123456789") : std::string(1, Givens[I]) + "/";
    }
    std::string Out;
    AppendStepLine(Out, Solver, 0);
    EXPECT_EQ(Out, First + "\n");

    // The last step is the solution, every cell final.
    const int Last = Solver.StepCount() - 1;
    std::string Final = "step\t" + std::to_string(Last) + "\t";
    const std::string Solution = Line(Samples::FacileSolution);
    for (size_t I = 0; I < 81; ++I) {
        if (I > 0)
            Final += ' ';
        Final += Solution[I];
        Final += '/';
    }
    Out.clear();
    AppendStepLine(Out, Solver, Last);
    EXPECT_EQ(Out, Final + "\n");

    // Step 1 follows the first elimination: an open cell lists, ascending,
    // the digits that no given of its column, row or block holds.
    std::string Second = "step\t1\t";
    for (int Y = 0; Y < 9; ++Y)
        for (int X = 0; X < 9; ++X) {
            Second += (X || Y) ? " " : "";
            const char G = Givens[static_cast<size_t>(9 * Y + X)];
            if (G != '0') {
                Second += std::string(1, G) + "/";
                continue;
            }
            Second += "0/";
            for (char D = '1'; D <= '9'; ++D) {
                bool Taken = false;
                for (int I = 0; I < 9; ++I) {
                    const int BX = 3 * (X / 3) + I % 3, BY = 3 * (Y / 3) + I / 3;
                    Taken = Taken || Givens[static_cast<size_t>(9 * Y + I)] == D ||
                            Givens[static_cast<size_t>(9 * I + X)] == D ||
                            Givens[static_cast<size_t>(9 * BY + BX)] == D;
                }
                if (!Taken)
                    Second += D;
            }
        }
    Out.clear();
    AppendStepLine(Out, Solver, 1);
    EXPECT_EQ(Out, Second + "\n");
}

}
