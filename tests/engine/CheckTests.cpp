#include "SolverTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A grid whose Values are the digits of the lines; nothing else is set,
// since the check reads Value alone.
TSudokuGrid GridOfValues(const Samples::TLines& Lines)
{
    TSudokuGrid Grid{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Grid[X][Y].Value = static_cast<std::uint8_t>(Lines[Y - 1][X - 1] - '0');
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
            const int Old = Samples::FacileSolution[Y - 1][X - 1] - '0';
            const auto New = static_cast<std::uint8_t>(Old % 9 + 1);
            EXPECT_FALSE(TSudokuSolver::CheckGrid(SolutionWith(X, Y, New))) << X << "," << Y;
        }
}

TEST(CheckSolution, BlocksAreCheckedApartFromRowsAndColumns)
{
    // Cell (X, Y) holds ((X + Y - 2) mod 9) + 1: every row and column is
    // correct, block 1 repeats 2 at (2, 1) and (1, 2).
    TSudokuGrid Grid{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Grid[X][Y].Value = static_cast<std::uint8_t>((X + Y - 2) % 9 + 1);
    EXPECT_FALSE(TSudokuSolver::CheckGrid(Grid));
}

TEST(CheckSolution, CompleteTypedGridPassesWithBothPhasesOff)
{
    auto Solver = MakeLoadedSolver(Samples::FacileSolution, Phases(false, false));
    EXPECT_TRUE(Solver->Solve());
    EXPECT_TRUE(Solver->CheckSolution());
}

}
