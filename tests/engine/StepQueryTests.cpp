/*
 * Checks how a solver answers questions about its grids, by cell or as a whole grid, before and
 * after a solve. Recorded steps are numbered from 0, the prepared grid, and a number outside the
 * list raises an index error that carries that number. With step keeping off, the number is
 * ignored and the live grid answers. Cells are addressed as X, Y from 1 to 9, while the sample
 * texts are rows of characters counted from 0.
 */
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

namespace {

const TByteDynArray AllDigits = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// Catches the index error only, so another exception still fails the test. An empty answer means
// that the query raised nothing.
std::string IndexErrorOf(const std::function<void()>& Query)
{
    try {
        Query();
    } catch (const EListError& E) {
        return E.Message();
    }
    return "";
}

// The flags are set as 9, 2, 5, so the ascending order comes from the reading. Fixing the cell
// then hides its candidates although the flags stay set.
TEST(GridCandidates, ListsCandidatesAscendingAndNoneForFixedCells)
{
    TSudokuGrid Grid{};
    Grid[4][7].Candidates[9] = true;
    Grid[4][7].Candidates[2] = true;
    Grid[4][7].Candidates[5] = true;
    EXPECT_EQ(TSudokuSolver::GridCandidates(Grid, 4, 7), (TByteDynArray{2, 5, 9}));
    Grid[4][7].Fixed = true;
    EXPECT_TRUE(TSudokuSolver::GridCandidates(Grid, 4, 7).empty());
    EXPECT_TRUE(TSudokuSolver::GridCandidates(Grid, 1, 1).empty()) << "open cell without candidates";
}

TEST(StepQueries, NewOrLoadedSolverShowsAnEmptyGrid)
{
    TSudokuSolver Solver;
    TStringList Text(Samples::Facile);
    Solver.LoadFromStrings(&Text);
    EXPECT_EQ(Solver.StepCount(), 0);
    // Loading alone leaves the live grid empty; the givens show up in a grid once Solve has
    // prepared the cells.
    for (std::uint8_t Y = 1; Y <= 9; ++Y)
        for (std::uint8_t X = 1; X <= 9; ++X) {
            EXPECT_EQ(Solver.GetValue(X, Y), 0);
            EXPECT_TRUE(Solver.GetCandidates(X, Y).empty());
        }
}

TEST(StepQueries, FirstStepIsThePreparedGridLastTheSolution)
{
    auto Solver = MakeLoadedSolver(Samples::Facile);
    ASSERT_TRUE(Solver->Solve());
    const int Last = Solver->StepCount() - 1;
    for (std::uint8_t Y = 1; Y <= 9; ++Y)
        for (std::uint8_t X = 1; X <= 9; ++X) {
            const int Given = Samples::Facile[Y - 1][X - 1] - '0';
            EXPECT_EQ(Solver->GetStepValue(0, X, Y), Given);
            // No elimination has run at step 0, so an open cell still lists all nine digits.
            EXPECT_EQ(Solver->GetStepCandidates(0, X, Y), Given ? TByteDynArray{} : AllDigits);
            EXPECT_EQ(Solver->GetStepValue(Last, X, Y), Samples::FacileSolution[Y - 1][X - 1] - '0');
            EXPECT_TRUE(Solver->GetStepCandidates(Last, X, Y).empty());
        }
}

TEST(StepQueries, StepOutsideTheListRaisesTheIndexError)
{
    auto Solver = MakeLoadedSolver(Samples::Facile);
    EXPECT_EQ(IndexErrorOf([&] { Solver->GetStepValue(0, 1, 1); }), "Indice de liste hors limites (0)");
    ASSERT_TRUE(Solver->Solve());
    // The solve records 14 steps, so 13 is the last valid number and 14 the first one refused.
    EXPECT_EQ(IndexErrorOf([&] { Solver->GetStepValue(14, 1, 1); }), "Indice de liste hors limites (14)");
    EXPECT_EQ(IndexErrorOf([&] { Solver->GetStepCandidates(-1, 1, 1); }), "Indice de liste hors limites (-1)");
    EXPECT_EQ(IndexErrorOf([&] { Solver->GetStepCandidates(13, 9, 9); }), "");
}

TEST(StepQueries, WithoutKeepStepEveryStepNumberReadsTheLiveGrid)
{
    auto Solver = MakeLoadedSolver(Samples::EscargotKZ, Phases(true, false, false));
    // Deduction alone does not finish this puzzle, which leaves open cells with candidates to
    // compare.
    ASSERT_FALSE(Solver->Solve());
    EXPECT_EQ(Solver->StepCount(), 0);
    for (const int Step : {-1, 0, 5, 1000000})
        for (std::uint8_t Y = 1; Y <= 9; ++Y)
            for (std::uint8_t X = 1; X <= 9; ++X) {
                EXPECT_EQ(Solver->GetStepValue(Step, X, Y), Solver->GetValue(X, Y));
                EXPECT_EQ(Solver->GetStepCandidates(Step, X, Y), Solver->GetCandidates(X, Y));
            }
    // The live grid after deduction: open cells have lost candidates.
    EXPECT_LT(Solver->GetCandidates(2, 1).size(), 9u);
}

// The whole grid of a step holds what the cell queries read, with and
// without steps kept, and refuses the same step numbers.
TEST(StepQueries, StepGridIsWhatTheCellQueriesRead)
{
    for (const bool Keep : {true, false}) {
        auto Solver = MakeLoadedSolver(Samples::EscargotKZ, Phases(true, true, Keep));
        ASSERT_TRUE(Solver->Solve());
        // Without kept steps the number makes no difference, so three of them are enough.
        const int Steps = Keep ? Solver->StepCount() : 3;
        for (int Step = 0; Step < Steps; ++Step) {
            const TSudokuGrid& Grid = Solver->GetStepGrid(Step);
            for (std::uint8_t Y = 1; Y <= 9; ++Y)
                for (std::uint8_t X = 1; X <= 9; ++X) {
                    ASSERT_EQ(Grid[X][Y].Value, Solver->GetStepValue(Step, X, Y)) << Step;
                    ASSERT_EQ(TSudokuSolver::GridCandidates(Grid, X, Y), Solver->GetStepCandidates(Step, X, Y))
                        << Step;
                }
        }
    }
    auto Solver = MakeLoadedSolver(Samples::Facile);
    ASSERT_TRUE(Solver->Solve());
    EXPECT_EQ(IndexErrorOf([&] { Solver->GetStepGrid(14); }), "Indice de liste hors limites (14)");
    EXPECT_EQ(IndexErrorOf([&] { Solver->GetStepGrid(-1); }), "Indice de liste hors limites (-1)");
}

}
