/*
 * Checks the backtracking search at two levels. The fixture tests prepare a grid and call the
 * digit trial, its undo and the recursive search directly, comparing the shared column, row and
 * block tables before and after. The later tests run a whole solve with deduction off, so the
 * resulting text shows the order in which the search tries cells and digits.
 */
#include "WorkAreaFixture.h"

#include <gtest/gtest.h>

namespace {

using SearchTest = WorkAreaFixture;

TEST_F(SearchTest, TryDigitRefusesAMarkedDigitAndChangesNothing)
{
    // 5 stands at (1, 1): refused in column 1, in row 1 and in block 1.
    Prepare(GridWith({{1, 1, 5}}));
    const TTables Before = Tables();
    // Each target shares just one unit with the given, so a lookup that skipped one table would
    // let one of these calls through.
    EXPECT_FALSE(Work->TryDigit(1, 9, 5)); // column
    EXPECT_FALSE(Work->TryDigit(9, 1, 5)); // row
    EXPECT_FALSE(Work->TryDigit(3, 3, 5)); // block
    EXPECT_TRUE(Tables() == Before);
}

TEST_F(SearchTest, ReleaseDigitUndoesTryDigit)
{
    Prepare(GridWith({{1, 1, 5}}));
    const TTables Before = Tables();
    ASSERT_TRUE(Work->TryDigit(5, 5, 5));
    EXPECT_TRUE(Work->ColumnDigits[5][5] && Work->RowDigits[5][5] && Work->BlockDigits[5][5]);
    // Cell (5, 6) also lies in block 5, so two of the three marks rule it out.
    EXPECT_FALSE(Work->TryDigit(5, 6, 5)) << "the tried digit now blocks its column";
    Work->ReleaseDigit(5, 5, 5);
    EXPECT_TRUE(Tables() == Before);
}

TEST_F(SearchTest, NilNodeIsAlreadySolved)
{
    // Nil is the end of the open list, where the recursion succeeds. The grid still has empty
    // cells here, and they must stay empty.
    Prepare(Samples::Facile);
    const TSudokuGrid Before = Solver->Grid();
    EXPECT_TRUE(Work->SolveByCombination(nullptr));
    EXPECT_TRUE(Solver->Grid() == Before);
}

TEST_F(SearchTest, SearchLeavesTablesAndCandidatesAsOnEntry)
{
    for (const auto* Puzzle : {&Samples::EscargotKZ, &Samples::EasterMonster}) {
        Prepare(*Puzzle);
        const TTables Before = Tables();
        const TSudokuGrid Grid = Solver->Grid();
        ASSERT_TRUE(Work->SolveByCombination(Work->Head()));
        // Even a successful search takes its marks back while returning; only the values stay in
        // the grid.
        EXPECT_TRUE(Tables() == Before);
        for (int Y = 1; Y <= 9; ++Y)
            for (int X = 1; X <= 9; ++X) {
                EXPECT_TRUE(Solver->Grid()[X][Y].Candidates == Grid[X][Y].Candidates);
                EXPECT_NE(Solver->Grid()[X][Y].Value, 0);
            }
        EXPECT_TRUE(TSudokuSolver::CheckGrid(Solver->Grid()));
    }
}

TEST_F(SearchTest, FailedSearchLeavesEveryOpenCellEmpty)
{
    Prepare(NoCandidateLeft);
    const TTables Before = Tables();
    EXPECT_FALSE(Work->SolveByCombination(Work->Head()));
    EXPECT_TRUE(Tables() == Before);
    // Backtracking must reset the value as well as the marks, or a failed attempt would leave
    // stray digits.
    for (TOpenCell* Node = Work->Head(); Node != nullptr; Node = Node->Next)
        EXPECT_EQ(Node->Cell->Value, 0);
}

TEST(Combination, FirstSolutionInListOrderWithAscendingDigits)
{
    // Emptying the corners 7 2 / 2 7 of columns 1 and 7, rows 4 and 5, of
    // the solution leaves two solutions; the search takes the one with the
    // smaller digit in the first open cell, not the published one.
    Samples::TLines Lines = Samples::FacileSolution;
    for (const auto& [X, Y] : {std::pair{1, 4}, {7, 4}, {1, 5}, {7, 5}})
        Lines[static_cast<size_t>(Y - 1)][static_cast<size_t>(X - 1)] = '0';
    auto Solver = MakeLoadedSolver(Lines, Phases(false, true));
    ASSERT_TRUE(Solver->Solve());
    Samples::TLines Expected = Samples::FacileSolution;
    Expected[3] = "285619734";
    Expected[4] = "719435286";
    EXPECT_EQ(ResultText(*Solver), Expected);
}

TEST(Combination, EmptyGridGetsSmallestDigitInEveryCell)
{
    auto Solver = MakeLoadedSolver(EmptyGrid, Phases(false, true));
    ASSERT_TRUE(Solver->Solve());
    // In row 4, column 1 already holds 1, 4 and 7, so 2 comes first; column 2 holds 2, 5 and 8, so
    // 1 follows.
    const Samples::TLines Expected = {"123456789", "456789123", "789123456", "214365897", "365897214",
                                      "897214365", "531642978", "642978531", "978531642"};
    EXPECT_EQ(ResultText(*Solver), Expected);
}

TEST(Combination, CellsFilledBySearchKeepTheirCandidates)
{
    auto Solver = MakeLoadedSolver(Samples::EasterMonster, Phases(false, true));
    ASSERT_TRUE(Solver->Solve());
    for (int D = 1; D <= 9; ++D)
        EXPECT_TRUE(Solver->Grid()[2][1].Candidates[D]);
}

}
