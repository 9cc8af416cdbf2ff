// The explanation beside each recorded step: pinned on the samples and on
// small grids that show each rule, and nothing of a solve changed by it.

#include "ExplanationChecker.h"
#include "PuzzleFiles.h"
#include "WorkAreaFixture.h"

#include <gtest/gtest.h>


namespace {

// Needs a solve that kept its steps and explained them. With steps kept but unexplained,
// GetStepExplanation raises EListError; with no steps at all the list comes back empty.
std::vector<TStepKind> KindsOf(const TSudokuSolver& Solver)
{
    std::vector<TStepKind> Kinds;
    for (int K = 0; K < Solver.StepCount(); ++K)
        Kinds.push_back(Solver.GetStepExplanation(K).Kind);
    return Kinds;
}

using enum TStepKind;

// Deduction works in turns of three steps here: an elimination, a walk over the open cells for a
// last candidate, and a scan of the units for an only place. Four turns after the prepared grid
// make steps 1 to 12, and the checked grid closes the list as step 13.
TEST(StepExplanation, FacileNamesEveryStepAndCountsItsCells)
{
    auto Solver = MakeLoadedSolver(Samples::Facile, Phases(true, false));
    ASSERT_TRUE(Solver->Solve());
    EXPECT_EQ(KindsOf(*Solver),
              (std::vector<TStepKind>{Prepared, Elimination, NakedSingles, HiddenSingles, Elimination, NakedSingles,
                                      HiddenSingles, Elimination, NakedSingles, HiddenSingles, Elimination,
                                      NakedSingles, HiddenSingles, Checked}));
    // The walk and the scan settle 9 and 9, 5 and 7, 7 and 7, 1 and 0.
    const size_t Settled[] = {9, 9, 5, 7, 7, 7, 1, 0};
    // Turn T has its walk at step 2 + 3T and its scan at 3 + 3T, so turn 3 reads steps 11 and 12.
    // The counts add up to 45, which is every open cell of the puzzle. The 0 at the end shows that
    // a scan that settles nothing can still have a step.
    for (int Turn = 0; Turn < 4; ++Turn) {
        EXPECT_EQ(Solver->GetStepExplanation(2 + 3 * Turn).Placements.size(), Settled[2 * Turn]) << Turn;
        EXPECT_EQ(Solver->GetStepExplanation(3 + 3 * Turn).Placements.size(), Settled[2 * Turn + 1]) << Turn;
    }
    // (2, 2) is settled to 7 in the last walk, its last candidate.
    EXPECT_EQ(Solver->GetStepExplanation(11).Placements,
              (std::vector<TPlacement>{{2, 2, 7, TSettleRule::LastCandidate, {}}}));
    const TStepExplanation& Last = Solver->GetStepExplanation(13);
    EXPECT_FALSE(Last.CombinationRan);
    EXPECT_TRUE(Last.Filled.empty());
    EXPECT_EQ(ExplanationChecker::Check(*Solver, Samples::OneLine(Samples::FacileSolution)), "");
}

// The corner shows both rules at once: the unit with the lowest number names the removal, and at
// equal numbers the column comes before the row. Digits 4, 5, 6 and 9 stay candidates of (1, 1),
// so they must not be listed.
TEST(StepExplanation, FirstEliminationOfFacileNamesTheFirstUnitAndTheHolder)
{
    auto Solver = MakeLoadedSolver(Samples::Facile, Phases(true, false));
    ASSERT_TRUE(Solver->Solve());
    const TStepExplanation& E = Solver->GetStepExplanation(1);
    // (1, 1) loses 1 (row 1 holds it at (6, 1)), 2 and 3 (in row 1 and in
    // column 1: the column, at the same number), 7 (column 1) and 8
    // (block 1, at (3, 2)).
    std::vector<TRemoval> Corner;
    // Keeps the order of the list, so the comparison below also pins ascending digits within a
    // cell.
    for (const TRemoval& R : E.Removals)
        if (R.X == 1 && R.Y == 1)
            Corner.push_back(R);
    using enum TUnitKind;
    EXPECT_EQ(Corner, (std::vector<TRemoval>{{1, 1, 1, {Row, 1}, 6, 1},
                                             {1, 1, 2, {Column, 1}, 1, 5},
                                             {1, 1, 3, {Column, 1}, 1, 9},
                                             {1, 1, 7, {Column, 1}, 1, 4},
                                             {1, 1, 8, {Block, 1}, 3, 2}}));
    // A given loses its own digit too, but that is not listed.
    for (const TRemoval& R : E.Removals)
        EXPECT_EQ(Samples::Facile[R.Y - 1][R.X - 1], '0') << int(R.X) << "," << int(R.Y);
    // Listed in row order.
    EXPECT_TRUE(std::is_sorted(E.Removals.begin(), E.Removals.end(), [](const TRemoval& A, const TRemoval& B) {
        return std::tie(A.Y, A.X, A.Digit) < std::tie(B.Y, B.X, B.Digit);
    }));
}

// No NakedSingles step appears here, so the three steps per turn seen in Facile are no fixed rule.
// The scan's 1 cell and the search's 57 make 58 open cells; a cell settled by deduction is not
// listed again in Filled.
TEST(StepExplanation, EscargotScanSettlesOneCellTheSearchTheRest)
{
    auto Solver = MakeLoadedSolver(Samples::EscargotKZ, Phases(true, true));
    ASSERT_TRUE(Solver->Solve());
    EXPECT_EQ(KindsOf(*Solver), (std::vector<TStepKind>{Prepared, Elimination, HiddenSingles, Elimination, Checked}));
    const TStepExplanation& Scan = Solver->GetStepExplanation(2);
    ASSERT_EQ(Scan.Placements.size(), 1u);
    EXPECT_EQ(Scan.Placements[0].Rule, TSettleRule::OnlyPlace);
    const TStepExplanation& Last = Solver->GetStepExplanation(4);
    EXPECT_TRUE(Last.CombinationRan);
    EXPECT_EQ(Last.Filled.size(), 57u);
    EXPECT_EQ(ExplanationChecker::Check(*Solver), "");
}

TEST(StepExplanation, WithoutDeductionTheSearchFillsEveryOpenCell)
{
    auto Solver = MakeLoadedSolver(Samples::Facile, Phases(false, true));
    ASSERT_TRUE(Solver->Solve());
    EXPECT_EQ(KindsOf(*Solver), (std::vector<TStepKind>{Prepared, Checked}));
    const TStepExplanation& Last = Solver->GetStepExplanation(1);
    ASSERT_EQ(Last.Filled.size(), 45u);
    // Both corners are open in the puzzle, so they form the two ends of the list.
    EXPECT_EQ(Last.Filled.front(), (TFilledCell{1, 1, 9}));
    EXPECT_EQ(Last.Filled.back(), (TFilledCell{9, 9, 8}));
    EXPECT_EQ(ExplanationChecker::Check(*Solver, Samples::OneLine(Samples::FacileSolution)), "");
}

// A cell that is the only place of its digit in several units is settled
// once, and its explanation names the unit the scan meets first.
struct TOnlyPlaceCase {
    const char* Name;
    int X, Y, Digit;
    bool InColumn, InRow, InBlock; // the units where the cell is the only place
    // Has to be one of the units switched on above: the one with the lowest number, and at equal
    // numbers column before row before block.
    TUnit Expected;
};
// GoogleTest finds this by argument lookup and shows the name when a case fails, in place of the
// raw bytes of the struct.
void PrintTo(const TOnlyPlaceCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class OnlyPlaceUnit : public WorkAreaFixture, public ::testing::WithParamInterface<TOnlyPlaceCase> {};

// Runs the scan alone on a grid with no given, where the open cells still have all nine
// candidates. Striking the digit by hand from the other cells of the chosen units leaves one place
// for the scan to find.
TEST_P(OnlyPlaceUnit, NamesTheUnitMetFirst)
{
    const TOnlyPlaceCase& Case = GetParam();
    Prepare(EmptyGrid);
    // The test reads the scan's step, so steps must be kept. The count of 1 below also shows that
    // Prepare records none of its own.
    Solver->KeepStep = true;
    // BlockOf takes the row first, unlike the grid, which takes the column first.
    const int B = BlockOf[Case.Y][Case.X];
    for (TOpenCell* Node = Work->Head(); Node != nullptr; Node = Node->Next) {
        if (Node->X == Case.X && Node->Y == Case.Y)
            continue;
        // For RowOnly, (7, 2) with digit 4, the eight other cells of row 2 lose the 4. Column 7
        // and block 3 keep other places for it, so row 2 is the only unit that can settle the
        // cell.
        if ((Case.InColumn && Node->X == Case.X) || (Case.InRow && Node->Y == Case.Y) ||
            (Case.InBlock && BlockOf[Node->Y][Node->X] == B))
            Node->Cell->Candidates[Case.Digit] = false;
    }
    ASSERT_TRUE(Work->FindSingles(Work->Head()));
    ASSERT_EQ(Solver->StepCount(), 1);
    EXPECT_EQ(Solver->GetStepExplanation(0).Kind, HiddenSingles);
    // Comparing the whole list also proves that the cell is settled once, even when three units
    // point to it. With column and row both switched on, (7, 2) gives row 2, as 2 comes before 7;
    // (5, 5) has number 5 in all three units and gives the column.
    EXPECT_EQ(Solver->GetStepExplanation(0).Placements,
              (std::vector<TPlacement>{{static_cast<std::uint8_t>(Case.X), static_cast<std::uint8_t>(Case.Y),
                                        static_cast<std::uint8_t>(Case.Digit), TSettleRule::OnlyPlace, Case.Expected}}));
}

using enum TUnitKind;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Units, OnlyPlaceUnit, ::testing::Values(
    TOnlyPlaceCase{"ColumnOnly",              7, 2, 4, true, false, false, {Column, 7}},
    TOnlyPlaceCase{"RowOnly",                 7, 2, 4, false, true, false, {Row, 2}},
    TOnlyPlaceCase{"BlockOnly",               7, 2, 4, false, false, true, {Block, 3}},
    TOnlyPlaceCase{"LowerRowBeforeColumn",    7, 2, 4, true, true, false, {Row, 2}},
    TOnlyPlaceCase{"LowerColumnBeforeRow",    2, 7, 4, true, true, false, {Column, 2}},
    TOnlyPlaceCase{"ColumnBeforeRowAtEqual",  5, 5, 9, true, true, true, {Column, 5}},
    TOnlyPlaceCase{"RowBeforeBlockAtEqual",   9, 6, 1, false, true, true, {Row, 6}},
    TOnlyPlaceCase{"LowerBlockBeforeColumn",  8, 1, 6, true, false, true, {Block, 3}}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

// Where a placed digit is in several units of a cell, the removal names
// the lowest-numbered, then column, row, block, and the cell that holds it.
struct TRemovalCase {
    const char* Name;
    // Both givens hold Digit, in two different units of (X, Y). They must not share a unit with
    // each other, or the preparation would stop on a repeated given.
    std::vector<TPlacedDigit> Givens;
    int X, Y, Digit;
    TUnit Expected;
    int FromX, FromY;
};
void PrintTo(const TRemovalCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class RemovalUnit : public ::testing::TestWithParam<TRemovalCase> {};

TEST_P(RemovalUnit, NamesTheFirstUnitThatHoldsTheDigit)
{
    const TRemovalCase& Case = GetParam();
    Samples::TLines Lines(9, std::string(9, '0'));
    for (const auto& P : Case.Givens)
        Lines[static_cast<size_t>(P.Y - 1)][static_cast<size_t>(P.X - 1)] = static_cast<char>('0' + P.Digit);
    auto Solver = MakeLoadedSolver(Lines, Phases(true, false));
    // The result is not checked: two givens leave deduction far too little to fill the grid, and
    // only step 1 matters here.
    Solver->Solve();
    ASSERT_GE(Solver->StepCount(), 2);
    const TStepExplanation& E = Solver->GetStepExplanation(1);
    ASSERT_EQ(E.Kind, Elimination);
    const auto Found = std::find_if(E.Removals.begin(), E.Removals.end(), [&](const TRemoval& R) {
        return R.X == Case.X && R.Y == Case.Y && R.Digit == Case.Digit;
    });
    // Has to stop the test on failure, as Found is read just below.
    ASSERT_NE(Found, E.Removals.end());
    // For RowOfLowerNumber, (8, 2) sees the 3 in column 8 at (8, 5) and in row 2 at (1, 2). Number
    // 2 comes first, so the removal names row 2 and the holder (1, 2).
    EXPECT_EQ(Found->Unit, Case.Expected);
    EXPECT_EQ(Found->FromX, Case.FromX);
    EXPECT_EQ(Found->FromY, Case.FromY);
    EXPECT_EQ(ExplanationChecker::Check(*Solver), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Units, RemovalUnit, ::testing::Values(
    // (5, 8) sees 3 in column 5 at (5, 1) and in row 8 at (1, 8).
    TRemovalCase{"ColumnOfLowerNumber", {{5, 1, 3}, {1, 8, 3}}, 5, 8, 3, {Column, 5}, 5, 1},
    TRemovalCase{"RowOfLowerNumber",    {{8, 5, 3}, {1, 2, 3}}, 8, 2, 3, {Row, 2}, 1, 2},
    // (5, 4): column 5 and block 5 have the same number; the column wins.
    TRemovalCase{"ColumnBeforeBlockAtEqual", {{5, 9, 6}, {6, 6, 6}}, 5, 4, 6, {Column, 5}, 5, 9},
    // (6, 6): row 6 holds 2 at (1, 6), block 5 at (4, 4).
    TRemovalCase{"BlockOfLowerNumber",  {{1, 6, 2}, {4, 4, 2}}, 6, 6, 2, {Block, 5}, 4, 4},
    TRemovalCase{"RowBeforeBlockAtEqual", {{1, 5, 8}, {6, 4, 8}}, 4, 5, 8, {Row, 5}, 1, 5}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

TEST(StepExplanation, NoStepNoExplanation)
{
    // With KeepStep off nothing is recorded, so even index 0 is out of range.
    auto Solver = MakeLoadedSolver(Samples::Facile, Phases(true, true, false));
    ASSERT_TRUE(Solver->Solve());
    EXPECT_THROW(Solver->GetStepExplanation(0), EListError);
    // Steps kept without their explanations: the same steps, none explained.
    TSolveOptions Unexplained = Phases(true, true);
    Unexplained.ExplainSteps = false;
    auto Bare = MakeLoadedSolver(Samples::Facile, Unexplained);
    ASSERT_TRUE(Bare->Solve());
    EXPECT_EQ(Bare->ExplanationCount(), 0);
    EXPECT_THROW(Bare->GetStepExplanation(0), EListError);
    auto Kept = MakeLoadedSolver(Samples::Facile, Phases(true, true));
    ASSERT_TRUE(Kept->Solve());
    const int N = Kept->StepCount();
    EXPECT_EQ(Kept->ExplanationCount(), N);
    ASSERT_EQ(Bare->StepCount(), N);
    for (int K = 0; K < N; ++K)
        for (std::uint8_t Y = 1; Y <= 9; ++Y)
            for (std::uint8_t X = 1; X <= 9; ++X) {
                EXPECT_EQ(Bare->GetStepValue(K, X, Y), Kept->GetStepValue(K, X, Y));
                EXPECT_EQ(Bare->GetStepCandidates(K, X, Y), Kept->GetStepCandidates(K, X, Y));
            }
    EXPECT_NO_THROW(Kept->GetStepExplanation(N - 1));
    // ADD_FAILURE is reached only when no exception came. The message must carry the index that
    // was asked for.
    try {
        Kept->GetStepExplanation(N);
        ADD_FAILURE() << "one past the newest step";
    } catch (const EListError& E) {
        EXPECT_EQ(E.Message(), "Indice de liste hors limites (" + std::to_string(N) + ")");
    }
}

// A repeated given stops the preparation, which is still recorded.
TEST(StepExplanation, RepeatedGivenLeavesThePreparedStep)
{
    // Row 1 holds 5 at both ends. The grid is recorded before the error leaves Solve, and the
    // count of 1 shows that no elimination followed.
    auto Solver = MakeLoadedSolver(GridWith({{1, 1, 5}, {9, 1, 5}}));
    EXPECT_THROW(Solver->Solve(), ESudokuSolverError);
    ASSERT_EQ(Solver->StepCount(), 1);
    EXPECT_EQ(Solver->GetStepExplanation(0).Kind, Prepared);
}

// A second solve on one solver appends its steps and explanations, and a
// search that a stop ended leaves nothing in the next checked grid.
TEST(StepExplanation, SecondSolveStartsWithNothingNoted)
{
    // Deduction is off so that the search starts right from the prepared grid, and the limit of
    // one node stops it before it can finish.
    auto Solver = MakeLoadedSolver(Samples::EasterMonster, Phases(false, true));
    Solver->SearchMethod = TSearchMethod::Plain;
    Solver->SearchNodeLimit = 1;
    EXPECT_THROW(Solver->Solve(), ESolveStopped);
    // The stopped solve's steps stay in the list, so this count is also the index where the next
    // solve begins.
    const int First = Solver->StepCount();
    Solver->SearchNodeLimit = 0;
    Solver->SearchMethod = TSearchMethod::Pruned;
    // The search is still allowed, but deduction alone fills this puzzle. Anything found in
    // CombinationRan or Filled would then come from the stopped search.
    Solver->AllowDeductionSolve = true;
    TStringList Text(Samples::Facile);
    Solver->LoadFromStrings(&Text);
    ASSERT_TRUE(Solver->Solve());
    const TStepExplanation& Last = Solver->GetStepExplanation(Solver->StepCount() - 1);
    EXPECT_EQ(Last.Kind, Checked);
    EXPECT_FALSE(Last.CombinationRan);
    EXPECT_TRUE(Last.Filled.empty());
    EXPECT_EQ(Solver->GetStepExplanation(First).Kind, Prepared);
}

// Recording explanations changes nothing a solve gives: with steps on and
// off, every option set, the same outcome and the same live grid; with
// steps on, one explanation per step.
TEST(StepExplanation, StepsOnAndOffGiveTheSameSolve)
{
    std::vector<std::string> Puzzles = Samples::ReadPuzzleFile(ORVI_BENCH_DATA_DIR "/hard.txt");
    // Keeps a short or unread file from letting the loops pass with next to nothing compared.
    ASSERT_GE(Puzzles.size(), 100u);
    for (const auto* Sample : {&Samples::Facile, &Samples::Moyen, &Samples::Difficile, &Samples::TresDifficile,
                               &Samples::EscargotKZ, &Samples::EasterMonster, &Samples::FacileSolution})
        Puzzles.push_back(Samples::OneLine(*Sample));
    for (const std::string& P : Puzzles) {
        const Samples::TLines Lines = Samples::NineLines(P);
        for (const bool Deduction : {true, false})
            for (const bool Combination : {true, false}) {
                const TStringList Text(Lines);
                const TSolveRun On = RunSolve(Text, Phases(Deduction, Combination, true));
                const TSolveRun Off = RunSolve(Text, Phases(Deduction, Combination, false));
                const TSolveOutcome &A = On.Outcome, &B = Off.Outcome;
                // Names the failing run: the puzzle, then D and C for the phases allowed, with a
                // dash for one that is not.
                const std::string Where = P + (Deduction ? " D" : " -") + (Combination ? "C" : "-");
                ASSERT_EQ(A.Solved, B.Solved) << Where;
                ASSERT_EQ(A.Error, B.Error) << Where;
                ASSERT_EQ(A.DeductionSolveNeeded, B.DeductionSolveNeeded) << Where;
                ASSERT_EQ(A.CombinationSolveNeeded, B.CombinationSolveNeeded) << Where;
                ASSERT_EQ(A.Result, B.Result) << Where;
                ASSERT_EQ(B.StepCount, 0) << Where;
                for (int X = 1; X <= 9; ++X)
                    for (int Y = 1; Y <= 9; ++Y) {
                        // Candidates are compared too, since an unfinished solve leaves open cells
                        // whose value alone would hide a difference.
                        const TSudokuCell &CA = On.Solver->Grid()[X][Y], &CB = Off.Solver->Grid()[X][Y];
                        ASSERT_TRUE(CA.Value == CB.Value && CA.Fixed == CB.Fixed && CA.Candidates == CB.Candidates)
                            << Where << " cell " << X << "," << Y;
                    }
                // Even with both phases off the prepared grid is a step, so A.StepCount - 1 below
                // is a valid index.
                ASSERT_GT(A.StepCount, 0) << Where;
                ASSERT_NO_THROW(On.Solver->GetStepExplanation(A.StepCount - 1)) << Where;
                ASSERT_THROW(On.Solver->GetStepExplanation(A.StepCount), EListError) << Where;
                ASSERT_THROW(Off.Solver->GetStepExplanation(0), EListError) << Where;
            }
    }
}

}
