#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The outcome of one solve, as a caller sees it.
struct TOutcomeCase {
    const char* Name;
    Samples::TLines Puzzle;
    TSolveOptions Options;
    bool Solved;
    bool DeductionNeeded;
    bool CombinationNeeded;
    int Steps;
    // Named, not dumped byte by byte: the padding bytes are uninitialised.
    friend void PrintTo(const TOutcomeCase& Case, std::ostream* Os) { *Os << Case.Name; }
};

const Samples::TLines EmptyGrid(9, "000000000");
// Cell (9, 1) loses every candidate: 1..8 in its row, 9 in its column.
const Samples::TLines NoCandidateLeft = [] {
    Samples::TLines L(9, "000000000");
    L[0] = "123456780";
    L[1] = "000000009";
    return L;
}();

class SolveOutcome : public ::testing::TestWithParam<TOutcomeCase> {};

TEST_P(SolveOutcome, FlagsStepsAndResult)
{
    const TOutcomeCase& Case = GetParam();
    auto Solver = MakeLoadedSolver(Case.Puzzle, Case.Options);
    EXPECT_EQ(Solver->Solve(), Case.Solved);
    EXPECT_EQ(Solver->DeductionSolveNeeded, Case.DeductionNeeded);
    EXPECT_EQ(Solver->CombinationSolveNeeded, Case.CombinationNeeded);
    EXPECT_EQ(Solver->StepCount(), Case.Steps);
    // An unsolved grid shows its givens only; a solved one every digit.
    const Samples::TLines Text = ResultText(*Solver);
    for (int Y = 0; Y < 9; ++Y)
        for (int X = 0; X < 9; ++X) {
            const char Given = Case.Puzzle[Y][X];
            const char Shown = Text[Y][X];
            if (Given != '0')
                EXPECT_EQ(Shown, Given) << X + 1 << "," << Y + 1;
            else if (Case.Solved)
                EXPECT_TRUE(Shown >= '1' && Shown <= '9');
            else
                EXPECT_EQ(Shown, ' ');
        }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Samples, SolveOutcome, ::testing::Values(
    TOutcomeCase{"FacileBoth",            Samples::Facile,         Phases(true, true),  true,  true,  false, 14},
    TOutcomeCase{"FacileCombinationOnly", Samples::Facile,         Phases(false, true),  true,  false, true,  2},
    TOutcomeCase{"FacileNeither",         Samples::Facile,         Phases(false, false), false, false, false, 1},
    TOutcomeCase{"FacileNoSteps",         Samples::Facile,         Phases(true, true, false), true, true, false, 0},
    TOutcomeCase{"EscargotDeductionOnly", Samples::EscargotKZ,     Phases(true, false), false, true,  false, 4},
    TOutcomeCase{"EscargotBoth",          Samples::EscargotKZ,     Phases(true, true),  true,  true,  true,  5},
    TOutcomeCase{"EasterMonsterBoth",     Samples::EasterMonster,  Phases(true, true),  true,  true,  true,  3},
    TOutcomeCase{"SolutionAsInput",       Samples::FacileSolution, Phases(true, true),  true,  true,  false, 2},
    TOutcomeCase{"SolutionNeither",       Samples::FacileSolution, Phases(false, false), true,  false, false, 2},
    TOutcomeCase{"EmptyGrid",             EmptyGrid,               Phases(true, true),  true,  true,  true,  2},
    TOutcomeCase{"EmptyGridDeductionOnly",EmptyGrid,               Phases(true, false), false, true,  false, 1},
    TOutcomeCase{"NoCandidateLeft",       NoCandidateLeft,         Phases(true, true),  false, true,  true,  2}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

TEST(Solve, EveryOtherSampleIsSolvedAndMatchesItsGivens)
{
    for (const auto* Puzzle : {&Samples::Moyen, &Samples::Difficile, &Samples::TresDifficile}) {
        auto Solver = MakeLoadedSolver(*Puzzle);
        EXPECT_TRUE(Solver->Solve());
        EXPECT_TRUE(Solver->CheckSolution());
    }
}

TEST(Solve, FacileGivesItsPublishedSolution)
{
    auto Solver = MakeLoadedSolver(Samples::Facile);
    ASSERT_TRUE(Solver->Solve());
    EXPECT_EQ(ResultText(*Solver), Samples::FacileSolution);
}

TEST(Solve, EmptyGridFirstRowIsAscending)
{
    auto Solver = MakeLoadedSolver(EmptyGrid);
    ASSERT_TRUE(Solver->Solve());
    EXPECT_EQ(ResultText(*Solver)[0], "123456789");
    EXPECT_EQ(ResultText(*Solver)[1], "456789123");
}

struct TRepeatCase {
    const char* Name;
    Samples::TLines Puzzle;
    std::string Message;
    friend void PrintTo(const TRepeatCase& Case, std::ostream* Os) { *Os << Case.Name; }
};

class RepeatedGiven : public ::testing::TestWithParam<TRepeatCase> {};

TEST_P(RepeatedGiven, IsReportedAfterRecordingThePreparation)
{
    auto Solver = MakeLoadedSolver(GetParam().Puzzle);
    EXPECT_EQ(ErrorOf(*Solver), GetParam().Message);
    EXPECT_EQ(Solver->StepCount(), 1);
    EXPECT_FALSE(Solver->DeductionSolveNeeded);
    EXPECT_FALSE(Solver->CombinationSolveNeeded);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ColumnRowBlock, RepeatedGiven, ::testing::Values(
    TRepeatCase{"Row",    GridWith({{1, 1, 1}, {2, 1, 1}}), "Valeur \"1\" déjà prise dans la Ligne 1"},
    TRepeatCase{"Column", GridWith({{1, 1, 1}, {1, 2, 1}}), "Valeur \"1\" déjà prise dans la Colonne 1"},
    TRepeatCase{"Block",  GridWith({{1, 1, 1}, {2, 2, 1}}), "Valeur \"1\" déjà prise dans le Bloc 1"},
    TRepeatCase{"ColumnBeforeRow", GridWith({{4, 5, 7}, {4, 8, 7}, {9, 8, 7}}), "Valeur \"7\" déjà prise dans la Colonne 4"},
    TRepeatCase{"RowBeforeBlock",  GridWith({{7, 6, 3}, {8, 6, 3}}), "Valeur \"3\" déjà prise dans la Ligne 6"},
    TRepeatCase{"LaterBlock",      GridWith({{9, 8, 5}, {7, 9, 5}}), "Valeur \"5\" déjà prise dans le Bloc 9"},
    TRepeatCase{"FirstMetInRowOrder", GridWith({{9, 9, 2}, {9, 1, 2}, {5, 3, 4}, {6, 3, 4}}), "Valeur \"4\" déjà prise dans la Ligne 3"}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

TEST(RepeatedGiven, PreparationStopsAtTheReportedCell)
{
    auto Solver = MakeLoadedSolver(GridWith({{1, 1, 1}, {2, 1, 1}, {5, 5, 5}}));
    ErrorOf(*Solver);
    const TSudokuGrid& Grid = Solver->Grid();
    EXPECT_TRUE(Grid[2][1].Fixed);
    EXPECT_EQ(Grid[2][1].Value, 1);
    EXPECT_FALSE(Grid[5][5].Fixed) << "cells after the reported one are not prepared";
    EXPECT_EQ(Solver->GetStepValue(0, 2, 1), 1);
}

TEST(Solve, SecondSolveAppendsItsSteps)
{
    auto Solver = MakeLoadedSolver(Samples::Facile);
    ASSERT_TRUE(Solver->Solve());
    ASSERT_TRUE(Solver->Solve());
    EXPECT_EQ(Solver->StepCount(), 28);
}

TEST(Solve, ResultFlagsAreResetByEachSolve)
{
    auto Solver = MakeLoadedSolver(Samples::EscargotKZ);
    ASSERT_TRUE(Solver->Solve());
    Solver->AllowDeductionSolve = false;
    Solver->AllowCombinationSolve = false;
    Solver->Solve();
    EXPECT_FALSE(Solver->DeductionSolveNeeded);
    EXPECT_FALSE(Solver->CombinationSolveNeeded);
}

TEST(Counter, StopCounterMeasuresForwardTime)
{
    std::int64_t Start = 0;
    TSudokuSolver::StartCounter(Start);
    std::int64_t Later = 0;
    TSudokuSolver::StartCounter(Later);
    EXPECT_GE(Later, Start);
    EXPECT_GE(TSudokuSolver::StopCounter(Start), 0);
    // A start one second back reads as about a million microseconds.
    const std::int64_t Elapsed = TSudokuSolver::StopCounter(Start - 1000000000);
    EXPECT_GE(Elapsed, 1000000);
    EXPECT_LT(Elapsed, 1000000 + 60000000);
}

TEST(FormatMicroSeconds, Table)
{
    const struct {
        std::uint32_t Elapsed;
        const char* Text;
    } Cases[] = {
        {0, "00:00:00:000:000"},
        {999, "00:00:00:000:999"},
        {1000, "00:00:00:001:000"},
        {1234567, "00:00:01:234:567"},
        {59999999, "00:00:59:999:999"},
        {60000000, "00:01:00:000:000"},
        {3600000000u, "01:00:00:000:000"},
        {std::numeric_limits<std::uint32_t>::max(), "01:11:34:967:295"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TSudokuSolver::FormatMicroSeconds(Case.Elapsed), Case.Text) << Case.Elapsed;
}

TEST(Solve, StoresElapsedTime)
{
    auto Solver = MakeLoadedSolver(Samples::EasterMonster, {.KeepStep = false});
    ASSERT_TRUE(Solver->Solve());
    EXPECT_GT(Solver->MicroSeconds(), 0u) << "a hard search takes more than a microsecond";
    EXPECT_EQ(Solver->GetElapsedText(), TSudokuSolver::FormatMicroSeconds(Solver->MicroSeconds()));
}

}
