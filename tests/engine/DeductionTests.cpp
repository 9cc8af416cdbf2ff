/*
 * Checks deduction, which alternates an elimination of candidates with a singles pass made of a
 * walk over the open cells and a scan of the units. The first tests run a whole solve with the
 * search off and read the recorded steps to see what each stage settled. The fixture tests then
 * call preparation, elimination, digit placement and the singles pass directly, where list links,
 * digit tables and candidates can be inspected. Elimination has to run again before newly settled
 * digits affect the candidates of other cells.
 */
#include "WorkAreaFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Deduction, FacileTurnByTurn)
{
    auto Solver = MakeLoadedSolver(Samples::Facile, Phases(true, false));
    ASSERT_TRUE(Solver->Solve());
    // One preparation, four turns of three steps and the final marked solution: 1 + 4 * 3 + 1 =
    // 14.
    ASSERT_EQ(Solver->StepCount(), 14);
    // Steps: 0 the preparation, then per turn the elimination, the walk and
    // the scan, and last the marked solution.
    const int SettledByWalk[] = {9, 5, 7, 1};
    // The last 0 is a scan that runs after the walk has filled the final cell; it still gets its
    // step.
    const int SettledByScan[] = {9, 7, 7, 0};
    int Before = CellsWithDigit(*Solver, 0);
    EXPECT_EQ(Before, 36);
    for (int Turn = 0; Turn < 4; ++Turn) {
        const int Reduce = 1 + 3 * Turn;
        // Elimination touches candidates alone, so its step shows the same number of empty cells
        // filled as the end of the previous turn.
        EXPECT_EQ(CellsWithDigit(*Solver, Reduce), Before) << "turn " << Turn + 1;
        const int AfterWalk = CellsWithDigit(*Solver, Reduce + 1);
        const int AfterScan = CellsWithDigit(*Solver, Reduce + 2);
        EXPECT_EQ(AfterWalk - Before, SettledByWalk[Turn]) << "turn " << Turn + 1;
        EXPECT_EQ(AfterScan - AfterWalk, SettledByScan[Turn]) << "turn " << Turn + 1;
        Before = AfterScan;
    }
    // The sum is 36 + 18 + 12 + 14 + 1 = 81.
    EXPECT_EQ(Before, 81);
}

TEST(Deduction, WalkOnlyPassRecordsTwoIdenticalSteps)
{
    auto Solver = MakeLoadedSolver(Samples::Facile, Phases(true, false));
    ASSERT_TRUE(Solver->Solve());
    for (std::uint8_t Y = 1; Y <= 9; ++Y)
        for (std::uint8_t X = 1; X <= 9; ++X) {
            // Steps 11 and 12 are the walk and the scan of the fourth turn. The walk settles one
            // cell and the scan none, yet both are recorded.
            EXPECT_EQ(Solver->GetStepValue(11, X, Y), Solver->GetStepValue(12, X, Y));
            EXPECT_EQ(Solver->GetStepCandidates(11, X, Y), Solver->GetStepCandidates(12, X, Y));
        }
}

TEST(Deduction, LastSettledCellKeepsItsDigitAsCandidate)
{
    auto Solver = MakeLoadedSolver(Samples::Facile, Phases(true, false));
    ASSERT_TRUE(Solver->Solve());
    // Step 10 is the fourth elimination and step 11 the walk that fills (2, 2). The grid is then
    // complete, so no further elimination clears the 7.
    EXPECT_EQ(Solver->GetStepValue(10, 2, 2), 0);
    EXPECT_EQ(Solver->GetStepValue(11, 2, 2), 7);
    EXPECT_EQ(Solver->GetStepCandidates(12, 2, 2), TByteDynArray{7});
    TDigitSet OnlySeven{};
    OnlySeven[7] = true;
    EXPECT_TRUE(Solver->Grid()[2][2].Candidates == OnlySeven);
    // A cell settled in an earlier turn lost its candidate to the next
    // elimination.
    EXPECT_TRUE(Solver->GetStepCandidates(12, 1, 1).empty());
}

TEST(Deduction, EscargotScanSettlesOneCellThenNothing)
{
    auto Solver = MakeLoadedSolver(Samples::EscargotKZ, Phases(true, false));
    ASSERT_FALSE(Solver->Solve());
    // The walk settles nothing in the first turn and leaves no step, unlike the idle scan that
    // follows a productive walk. After the second elimination neither part finds a single, and
    // deduction stops.
    ASSERT_EQ(Solver->StepCount(), 4); // preparation, elimination, scan, elimination
    EXPECT_EQ(CellsWithDigit(*Solver, 1), 23);
    EXPECT_EQ(CellsWithDigit(*Solver, 2), 24);
    EXPECT_EQ(CellsWithDigit(*Solver, 3), 24);
}

TEST(Deduction, EasterMonsterIsLeftWhole)
{
    auto Solver = MakeLoadedSolver(Samples::EasterMonster, Phases(true, false));
    ASSERT_FALSE(Solver->Solve());
    // Preparation and one elimination. With no single to settle, there is no second turn.
    EXPECT_EQ(Solver->StepCount(), 2);
    EXPECT_EQ(CellsWithDigit(*Solver, 1), 21);
}

TEST(Deduction, GridWithoutGivensChangesNothing)
{
    auto Solver = MakeLoadedSolver(EmptyGrid, Phases(true, false));
    ASSERT_FALSE(Solver->Solve());
    // Without givens the elimination removes nothing, so the preparation is the only step.
    EXPECT_EQ(Solver->StepCount(), 1);
    for (std::uint8_t Y = 1; Y <= 9; ++Y)
        for (std::uint8_t X = 1; X <= 9; ++X)
            EXPECT_EQ(Solver->GetCandidates(X, Y).size(), 9u);
}

using WorkAreaTest = WorkAreaFixture;

TEST_F(WorkAreaTest, PreparationListsOpenCellsInRowOrder)
{
    Prepare(Samples::Facile);
    EXPECT_EQ(OpenCount(), 45);
    TOpenCell* Head = Work->Head();
    ASSERT_NE(Head, nullptr);
    // The first node points back to the sentinel, so it can be unlinked in the same way as a node
    // further down.
    EXPECT_EQ(Head->Prev, &Work->Sentinel);
    EXPECT_EQ(Head->X, 1);
    EXPECT_EQ(Head->Y, 1);
    // The given at (2, 1) has no node, so the list goes from column 1 straight to column 3.
    EXPECT_EQ(Head->Next->X, 3);
    EXPECT_EQ(Cell(1, 1).OpenCell, Head);
    EXPECT_EQ(Cell(2, 1).OpenCell, nullptr);
    TDigitSet OnlyThree{};
    OnlyThree[3] = true;
    EXPECT_TRUE(Cell(2, 1).Candidates == OnlyThree);
    EXPECT_TRUE(Work->ColumnDigits[2][3] && Work->RowDigits[1][3] && Work->BlockDigits[1][3]);
}

TEST_F(WorkAreaTest, EliminationClearsEveryCellOfTheUnitTheHolderIncluded)
{
    Prepare(Samples::Facile);
    ASSERT_TRUE(Work->ReduceCandidates());
    // The given 3 at (2, 1) reaches (1, 1) through row 1 and block 1, and (2, 9) through column 2.
    // Clearing the holder too is why cells settled in earlier turns end with no candidates.
    EXPECT_FALSE(Cell(2, 1).Candidates[3]) << "the given loses its own digit";
    EXPECT_FALSE(Cell(1, 1).Candidates[3]);
    EXPECT_FALSE(Cell(2, 9).Candidates[3]);
    EXPECT_TRUE(Cell(1, 1).Candidates[9]);
    EXPECT_FALSE(Work->ReduceCandidates()) << "a second pass finds nothing to remove";
    // Two direct calls leave the count at one, so the calls do not each add a step.
    EXPECT_EQ(Solver->StepCount(), 1);
}

TEST_F(WorkAreaTest, PlaceDigitUnlinksTheHeadAndMarksTheTables)
{
    Prepare(Samples::Facile);
    TOpenCell* Head = Work->Head();
    TOpenCell* Second = Head->Next;
    // The following node is returned because the placed one leaves the list; a walk continues from
    // the result.
    EXPECT_EQ(Work->PlaceDigit(Head, 9), Second);
    EXPECT_EQ(Work->Head(), Second);
    EXPECT_EQ(Second->Prev, &Work->Sentinel);
    EXPECT_EQ(Cell(1, 1).Value, 9);
    EXPECT_EQ(Cell(1, 1).OpenCell, nullptr);
    // A deduced digit must stay distinguishable from a given.
    EXPECT_FALSE(Cell(1, 1).Fixed);
    EXPECT_TRUE(Work->ColumnDigits[1][9] && Work->RowDigits[1][9] && Work->BlockDigits[1][9]);
    EXPECT_EQ(OpenCount(), 44);
}

TEST_F(WorkAreaTest, PlaceDigitOnTheLastNodeReturnsNil)
{
    Prepare(Samples::Facile);
    TOpenCell* Last = Work->Head();
    while (Last->Next != nullptr)
        Last = Last->Next;
    TOpenCell* BeforeLast = Last->Prev;
    // There is no following node whose back link needs updating, and the nil result ends a walk.
    EXPECT_EQ(Work->PlaceDigit(Last, 1), nullptr);
    EXPECT_EQ(BeforeLast->Next, nullptr);
}

TEST_F(WorkAreaTest, SinglesPassDecidesOnCandidatesOfItsStart)
{
    Prepare(Samples::Facile);
    ASSERT_TRUE(Work->ReduceCandidates());
    const TSudokuGrid Before = Solver->Grid();
    ASSERT_TRUE(Work->FindSingles(Work->Head()));
    // The 18 are the 9 cells of the walk and the 9 of the scan in the first turn of this puzzle.
    EXPECT_EQ(OpenCount(), 45 - 18);
    // The cells it settled took nothing from the cells still open: each
    // keeps the candidates it had, also those that a settled digit of its
    // column, row or block now rules out.
    int StillListed = 0;
    // The tables already include the digits just placed, while the candidates still date from the
    // elimination. Counting candidates that the tables rule out shows that the two really differ;
    // at zero, the comparison would prove little.
    for (TOpenCell* Node = Work->Head(); Node != nullptr; Node = Node->Next) {
        const TSudokuCell& Open = *Node->Cell;
        EXPECT_TRUE(Open.Candidates == Before[Node->X][Node->Y].Candidates) << int(Node->X) << "," << int(Node->Y);
        const int B = BlockOf[Node->Y][Node->X];
        for (int D = 1; D <= 9; ++D)
            StillListed += Open.Candidates[D] &&
                           (Work->ColumnDigits[Node->X][D] || Work->RowDigits[Node->Y][D] || Work->BlockDigits[B][D]);
    }
    EXPECT_GT(StillListed, 0);
}

// A cell that two units claim for different digits (a puzzle without a
// solution) gets the digit of the claim the scan meets first: unit index,
// then digit, then column, row, block. The other claim is passed over.
struct TClaimCase {
    const char* Name;
    int X, Y;
    int ColumnDigit, RowDigit, BlockDigit; // 0: no claim by that unit
    // The digit the cell must hold after one singles pass.
    int Expected;
};
// Found by GoogleTest through the namespace of the type, so a failure shows the case name instead
// of raw bytes.
void PrintTo(const TClaimCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class ScanOrder : public WorkAreaFixture, public ::testing::WithParamInterface<TClaimCase> {
protected:
    // Leaves (X, Y) the only open cell of each named unit with Digit.
    void Claim(int X, int Y, int Digit, bool InColumn, bool InRow, bool InBlock)
    {
        // Removes the digit from the other open cells of the unit and leaves the target untouched.
        // Claims for different digits can therefore be stacked on one cell, but only after the
        // grid has been prepared, since the open list must exist.
        const int B = BlockOf[Y][X];
        for (TOpenCell* Node = Work->Head(); Node != nullptr; Node = Node->Next) {
            if (Node->X == X && Node->Y == Y)
                continue;
            if ((InColumn && Node->X == X) || (InRow && Node->Y == Y) || (InBlock && BlockOf[Node->Y][Node->X] == B))
                Node->Cell->Candidates[Digit] = false;
        }
    }
};

TEST_P(ScanOrder, FirstClaimMetWins)
{
    const TClaimCase& Case = GetParam();
    Prepare(EmptyGrid);
    if (Case.ColumnDigit != 0)
        Claim(Case.X, Case.Y, Case.ColumnDigit, true, false, false);
    if (Case.RowDigit != 0)
        Claim(Case.X, Case.Y, Case.RowDigit, false, true, false);
    if (Case.BlockDigit != 0)
        Claim(Case.X, Case.Y, Case.BlockDigit, false, false, true);
    // No elimination runs first. The target loses no candidate and other cells lose at most two,
    // so no cell is down to one candidate and the unit scan alone decides. At (2, 5), column 2
    // claims 7 and row 5 claims 3: index 2 is met before index 5, so 7 wins although 3 is smaller.
    ASSERT_TRUE(Work->FindSingles(Work->Head()));
    EXPECT_EQ(Cell(Case.X, Case.Y).Value, Case.Expected);
    // All 81 cells start open and one is settled. The losing digit has no other place in its unit,
    // so nothing else may be filled.
    EXPECT_EQ(OpenCount(), 80) << "the losing claim settles nothing elsewhere";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Claims, ScanOrder, ::testing::Values(
    TClaimCase{"LowerColumnIndexFirst", 2, 5, 7, 3, 0, 7},
    TClaimCase{"LowerRowIndexFirst",    5, 2, 7, 3, 0, 3},
    TClaimCase{"SameIndexColumnDigitLower", 4, 4, 3, 7, 0, 3},
    TClaimCase{"SameIndexRowDigitLower",    4, 4, 7, 3, 0, 3},
    TClaimCase{"ColumnBeforeBlock",     1, 4, 8, 0, 2, 8},
    TClaimCase{"LowerBlockIndexFirst",  9, 1, 2, 0, 6, 6},
    TClaimCase{"SameIndexBlockDigitLower", 5, 5, 0, 8, 2, 2}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

}
