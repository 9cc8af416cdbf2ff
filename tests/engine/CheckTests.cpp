#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A grid whose Values are the digits of the lines; nothing else is set,
// since the check reads Value alone.
TSudokuGrid GridOfValues(const Samples::TLines& Lines)
{
    TSudokuGrid Grid{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Grid[X][Y].Value = static_cast<std::uint8_t>(Samples::CellOf(Lines, X, Y) - '0');
    return Grid;
}

TSudokuGrid SolutionWith(int X, int Y, std::uint8_t Digit)
{
    TSudokuGrid Grid = GridOfValues(Samples::FacileSolution);
    Grid[X][Y].Value = Digit;
    return Grid;
}

TEST(CheckSolution, CorrectGridPasses)
{
    const TSudokuGrid Grid = GridOfValues(Samples::FacileSolution);
    const TSudokuGrid Copy = Grid;
    EXPECT_TRUE(TSudokuSolver::CheckGrid(Grid));
    EXPECT_TRUE(Grid == Copy);
}

TEST(CheckSolution, SingleEmptyCellFailsWhereverItLies)
{
    for (const auto& [X, Y] : {std::pair{1, 1}, {9, 1}, {1, 9}, {9, 9}, {5, 5}})
        EXPECT_FALSE(TSudokuSolver::CheckGrid(SolutionWith(X, Y, 0))) << X << "," << Y;
}

TEST(CheckSolution, ChangedDigitFailsWhicheverCellItIs)
{
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X) {
            const int Old = Samples::CellOf(Samples::FacileSolution, X, Y) - '0';
            const auto New = static_cast<std::uint8_t>(Old % 9 + 1);
            EXPECT_FALSE(TSudokuSolver::CheckGrid(SolutionWith(X, Y, New))) << X << "," << Y;
        }
}

// Complete grids in which one kind of unit alone repeats a digit: each
// kind is compared on its own, not left to the others.
struct TOneKindCase {
    const char* Name;
    Samples::TLines Lines;
};

Samples::TLines SolutionWithSwap(int X1, int Y1, int X2, int Y2)
{
    Samples::TLines Lines = Samples::FacileSolution;
    std::swap(Samples::CellOf(Lines, X1, Y1), Samples::CellOf(Lines, X2, Y2));
    return Lines;
}

TEST(CheckSolution, EachKindOfUnitFailsOnItsOwn)
{
    Samples::TLines BandsCrossed = Samples::FacileSolution;
    std::swap(BandsCrossed[2], BandsCrossed[3]);
    // Cell (X, Y) holds ((X + Y - 2) mod 9) + 1: block 1 repeats 2 at (2, 1)
    // and (1, 2).
    Samples::TLines Diagonals(9, std::string(9, '0'));
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Samples::CellOf(Diagonals, X, Y) = static_cast<char>('1' + (X + Y - 2) % 9);
    const TOneKindCase Cases[] = {
        // Two cells of one row and one block change places.
        {"ColumnsOnly", SolutionWithSwap(1, 1, 2, 1)},
        {"ColumnsOnlyLastRow", SolutionWithSwap(8, 9, 9, 9)},
        // Two cells of one column and one block change places.
        {"RowsOnly", SolutionWithSwap(1, 1, 1, 2)},
        {"RowsOnlyLastColumn", SolutionWithSwap(9, 8, 9, 9)},
        // Rows 3 and 4 change places, or the digits run along diagonals.
        {"BlocksOnlyRowsOfTwoBands", BandsCrossed},
        {"BlocksOnlyDiagonals", Diagonals},
    };
    for (const TOneKindCase& Case : Cases)
        EXPECT_FALSE(TSudokuSolver::CheckGrid(GridOfValues(Case.Lines))) << Case.Name;
}

// Judged through Solve: a complete and correct grid typed in passes with
// both phases off; grids that deduction completes wrongly fail. These
// puzzles have no solution: one singles pass settles two cells of a unit
// with the same digit, since no elimination runs between them, and the grid
// ends complete with one kind of unit alone wrong: columns (every row and
// block correct), rows, or blocks.
struct TSolveCheckCase {
    const char* Name;
    Samples::TLines Puzzle;
    bool Deduction;
    bool Solved;
};

TEST(CheckSolution, JudgesTheGridThatTheSolveLeaves)
{
    const TSolveCheckCase Cases[] = {
        {"CorrectGridTypedIn", Samples::FacileSolution, false, true},
        {"ColumnsWrongAfterDeduction",
         {"906500007", "178240069", "504096310", "700009030", "219400786", "043028900", "091007620", "800152490",
          "052904070"},
         true, false},
        {"RowsWrongAfterDeduction",
         {"930570800", "178203069", "004080317", "785610034", "210430706", "043728951", "001307625", "067152090",
          "300064070"},
         true, false},
        {"BlocksWrongAfterDeduction",
         {"930070840", "178243569", "020890317", "700009004", "210430086", "003020901", "401387025", "867502493",
          "052960178"},
         true, false},
    };
    for (const TSolveCheckCase& Case : Cases) {
        auto Solver = MakeLoadedSolver(Case.Puzzle, Phases(Case.Deduction, false));
        EXPECT_EQ(Solver->Solve(), Case.Solved) << Case.Name;
        // The check, not an open cell, decides: every cell holds a digit.
        for (int Y = 1; Y <= 9; ++Y)
            for (int X = 1; X <= 9; ++X)
                ASSERT_NE(Solver->Grid()[X][Y].Value, 0) << Case.Name << " " << X << "," << Y;
    }
}

// No solve writes a value past 9, but the check's rule holds for any
// byte: no empty cell, no unit holding one value twice.
TEST(CheckSolution, ValuesPastNineFollowTheSameRule)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<int, int>> Cells; // each set to 12
        bool Passes;
    };
    const TCase Cases[] = {
        {"one cell", {{5, 5}}, true},
        {"twice in a row", {{1, 4}, {9, 4}}, false},
        {"twice in a column", {{7, 1}, {7, 9}}, false},
        {"twice in a block only", {{4, 4}, {5, 5}}, false},
        {"apart", {{1, 1}, {5, 5}}, true},
    };
    for (const TCase& Case : Cases) {
        TSudokuGrid Grid = GridOfValues(Samples::FacileSolution);
        for (const auto& [X, Y] : Case.Cells)
            Grid[X][Y].Value = 12;
        EXPECT_EQ(TSudokuSolver::CheckGrid(Grid), Case.Passes) << Case.Name;
    }
}

}
