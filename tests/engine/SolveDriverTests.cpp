/*
 * Runs solves through TSudokuSolver and checks what a caller can read afterwards: the return
 * value, the phase flags, the recorded steps, the result text, the error message and the elapsed
 * time. Most tests load a solver from lines of digits, run it through Solve or ErrorOf, and only
 * then read its members, because that run is what sets them. The outcome and repeated-given checks
 * are tables fed through test parameters. The timing tests create a TSteppingClock before the
 * solve, so the elapsed ticks are chosen instead of measured.
 */
#include "SolutionRules.h"
#include "SolverTestSupport.h"
#include "SteppingClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The outcome of one solve, as a caller sees it.
struct TOutcomeCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* Name;
    Samples::TLines Puzzle;
    TSolveOptions Options;
    bool Solved;
    // True once deduction is entered, even with nothing to fill: SolutionAsInput has no open cell
    // and still expects true.
    bool DeductionNeeded;
    // Stays false when deduction finishes the grid first, as in FacileBoth; the same puzzle with
    // deduction off expects true.
    bool CombinationNeeded;
    // Counts recorded steps. Facile by deduction gives 14: the preparation, 12 passes and the
    // final check. With step keeping off it is 0, although the solve succeeds.
    int Steps;
    // Named, not dumped byte by byte: the padding bytes are uninitialised.
    friend void PrintTo(const TOutcomeCase& Case, std::ostream* Os) { *Os << Case.Name; }
};

class SolveOutcome : public ::testing::TestWithParam<TOutcomeCase> {};

TEST_P(SolveOutcome, FlagsStepsAndResult)
{
    const TOutcomeCase& Case = GetParam();
    auto Solver = MakeLoadedSolver(Case.Puzzle, Case.Options);
    // Solve has to come first: the flags, the step count and the text below describe this run.
    EXPECT_EQ(Solver->Solve(), Case.Solved);
    EXPECT_EQ(Solver->DeductionSolveNeeded, Case.DeductionNeeded);
    EXPECT_EQ(Solver->CombinationSolveNeeded, Case.CombinationNeeded);
    EXPECT_EQ(Solver->StepCount(), Case.Steps);
    // An unsolved grid shows its givens only; a solved one every digit.
    const Samples::TLines Text = ResultText(*Solver);
    for (size_t Y = 0; Y < 9; ++Y)
        for (size_t X = 0; X < 9; ++X) {
            // '0' marks an open cell in the puzzle, while the result text shows a space for a cell
            // left open.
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

TEST(Solve, EverySampleIsSolvedKeepingItsGivens)
{
    for (const auto* Puzzle : {&Samples::Facile, &Samples::Moyen, &Samples::Difficile, &Samples::TresDifficile,
                               &Samples::EscargotKZ, &Samples::EasterMonster}) {
        auto Solver = MakeLoadedSolver(*Puzzle);
        // Ends the test at the first unsolved puzzle, since the text of an unsolved grid has
        // spaces and could not pass the rule check that follows.
        ASSERT_TRUE(Solver->Solve()) << Samples::OneLine(*Puzzle);
        EXPECT_TRUE(Samples::IsSolutionOf(ResultText(*Solver), *Puzzle)) << Samples::OneLine(*Puzzle);
    }
}

TEST(Solve, FacileGivesItsPublishedSolution)
{
    auto Solver = MakeLoadedSolver(Samples::Facile);
    ASSERT_TRUE(Solver->Solve());
    EXPECT_EQ(ResultText(*Solver), Samples::FacileSolution);
}

// An empty grid has many solutions, so this pins down which one the search returns. Row 2 starts
// 456 because block 1 already holds 1, 2 and 3. Its middle three cells cannot take 123: block 3
// holds 7, 8 and 9, so nothing would be left for the last three. Hence 789, then 123.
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
    // Compared whole, accents included, so the bytes in this source must match those the engine
    // produces.
    std::string Message;
    friend void PrintTo(const TRepeatCase& Case, std::ostream* Os) { *Os << Case.Name; }
};

class RepeatedGiven : public ::testing::TestWithParam<TRepeatCase> {};

TEST_P(RepeatedGiven, IsReportedAfterRecordingThePreparation)
{
    auto Solver = MakeLoadedSolver(GetParam().Puzzle);
    // ErrorOf runs the solve and returns the message of the error it raises, so it precedes the
    // checks on the state left behind.
    EXPECT_EQ(ErrorOf(*Solver), GetParam().Message);
    EXPECT_EQ(Solver->StepCount(), 1);
    // The error comes out of the preparation, before either phase is entered, so both flags stay
    // false.
    EXPECT_FALSE(Solver->DeductionSolveNeeded);
    EXPECT_FALSE(Solver->CombinationSolveNeeded);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ColumnRowBlock, RepeatedGiven, ::testing::Values(
    TRepeatCase{"Row",    GridWith({{1, 1, 1}, {2, 1, 1}}), "Valeur \"1\" déjà prise dans la Ligne 1"},
    TRepeatCase{"Column", GridWith({{1, 1, 1}, {1, 2, 1}}), "Valeur \"1\" déjà prise dans la Colonne 1"},
    TRepeatCase{"Block",  GridWith({{1, 1, 1}, {2, 2, 1}}), "Valeur \"1\" déjà prise dans le Bloc 1"},
    // At (4, 5) the 7 stands already in column 4 (row 2) and in row 5
    // (column 1): the column is asked first.
    TRepeatCase{"ColumnBeforeRow", GridWith({{4, 2, 7}, {1, 5, 7}, {4, 5, 7}}), "Valeur \"7\" déjà prise dans la Colonne 4"},
    TRepeatCase{"RowBeforeBlock",  GridWith({{7, 6, 3}, {8, 6, 3}}), "Valeur \"3\" déjà prise dans la Ligne 6"},
    TRepeatCase{"LaterBlock",      GridWith({{9, 8, 5}, {7, 9, 5}}), "Valeur \"5\" déjà prise dans le Bloc 9"},
    TRepeatCase{"FirstMetInRowOrder", GridWith({{9, 9, 2}, {9, 1, 2}, {5, 3, 4}, {6, 3, 4}}), "Valeur \"4\" déjà prise dans la Ligne 3"}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

// Every block, each with a digit of its own at its first cell and the cell
// diagonally below it, which share neither a row nor a column: the number
// is the block's, counted left to right, then top to bottom.
TEST(RepeatedGiven, NamesEveryBlockByItsNumber)
{
    for (int Block = 1; Block <= 9; ++Block) {
        // Gives the block's top left cell, counted from 1. Block 6 gives X = 3 * (5 % 3) + 1 = 7
        // and Y = 3 * (5 / 3) + 1 = 4, so the digit stands at (7, 4) and (8, 5).
        const int X = 3 * ((Block - 1) % 3) + 1;
        const int Y = 3 * ((Block - 1) / 3) + 1;
        auto Solver = MakeLoadedSolver(GridWith({{X, Y, Block}, {X + 1, Y + 1, Block}}));
        EXPECT_EQ(ErrorOf(*Solver), "Valeur \"" + std::to_string(Block) + "\" déjà prise dans le Bloc " + std::to_string(Block));
    }
}

TEST(RepeatedGiven, PreparationStopsAtTheReportedCell)
{
    auto Solver = MakeLoadedSolver(GridWith({{1, 1, 1}, {2, 1, 1}, {5, 5, 5}}));
    // Called only for its effect: the message is checked elsewhere, and here the grid it leaves is
    // what matters.
    ErrorOf(*Solver);
    const TSudokuGrid& Grid = Solver->Grid();
    // Indexed by column, then row, both from 1. The repeated cell itself is already fixed when the
    // error is raised.
    EXPECT_TRUE(Grid[2][1].Fixed);
    EXPECT_EQ(Grid[2][1].Value, 1);
    EXPECT_FALSE(Grid[5][5].Fixed) << "cells after the reported one are not prepared";
    // The step recorded before the error includes the offending digit, so a caller can show where
    // the clash is.
    EXPECT_EQ(Solver->GetStepValue(0, 2, 1), 1);
}

TEST(Solve, SecondSolveAppendsItsSteps)
{
    auto Solver = MakeLoadedSolver(Samples::Facile);
    ASSERT_TRUE(Solver->Solve());
    ASSERT_TRUE(Solver->Solve());
    // Facile takes 14 steps, and solving again without reloading adds 14 more instead of replacing
    // them.
    EXPECT_EQ(Solver->StepCount(), 28);
}

TEST(Solve, ResultFlagsAreResetByEachSolve)
{
    auto Solver = MakeLoadedSolver(Samples::EscargotKZ);
    // This puzzle needs both phases, so both flags are true before the second solve and a missing
    // reset would show.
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
    // Equality is allowed, as two readings in a row may fall on the same tick.
    EXPECT_GE(Later, Start);
    EXPECT_GE(TSudokuSolver::StopCounter(Start), 0);
    // A start one second back reads as about a million microseconds.
    const std::int64_t Elapsed = TSudokuSolver::StopCounter(Start - 1000000000);
    EXPECT_GE(Elapsed, 1000000);
    // Leaves a minute of slack, so a slow or busy machine does not fail the test.
    EXPECT_LT(Elapsed, 1000000 + 60000000);
}

// The fields are hours, minutes, seconds, milliseconds and microseconds. The largest input,
// 4294967295, is one hour (3600000000) plus 11 minutes (660000000), leaving 34967295: 34 seconds,
// 967 milliseconds and 295 microseconds.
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

// The time of a solve on a clock whose readings are chosen: the ticks
// over the frequency, in microseconds, to the nearest with ties to the even
// one, and only its low 32 bits kept.
struct TTimingCase {
    const char* Name;
    // How far the clock moves between the two readings of a solve.
    std::int64_t Ticks;
    std::int64_t Frequency;
    std::uint32_t MicroSeconds;
};

TEST(Solve, TimesTheSolveOnTheCounter)
{
    constexpr std::int64_t Binary = 1 << 20; // 1048576 ticks a second: every quotient exact
    // The two binary ties go opposite ways, 7812.5 down and 23437.5 up, so neither rounding halves
    // up nor rounding them down passes both. In the last row 4294967301 loses 2^32 and leaves 5.
    const TTimingCase Cases[] = {
        {"RoundsUp", 8191, Binary, 7812},            // 7811.55
        {"TieToEvenDown", 8192, Binary, 7812},       // 7812.5
        {"TieToEvenUp", 24576, Binary, 23438},       // 23437.5
        {"NanosecondTie", 2500, 1000000000, 2},      // 2.5
        {"NanosecondBelowHalf", 1499, 1000000000, 1},
        {"Largest", 4294967295, 1000000, 4294967295u},
        {"WrapsPast32Bits", 4294967296 + 5, 1000000, 5},
    };
    for (const TTimingCase& Case : Cases) {
        // Must exist before Solve takes its first reading; each case gets a new clock with its own
        // step and frequency.
        TSteppingClock Clock(Case.Ticks, Case.Frequency);
        auto Solver = MakeLoadedSolver(Samples::Facile);
        ASSERT_TRUE(Solver->Solve());
        EXPECT_EQ(Solver->MicroSeconds(), Case.MicroSeconds) << Case.Name;
    }
}

TEST(Solve, ElapsedTextTellsTheStoredTime)
{
    TSteppingClock Clock(1234567, 1000000);
    auto Solver = MakeLoadedSolver(Samples::Facile);
    ASSERT_TRUE(Solver->Solve());
    EXPECT_EQ(Solver->GetElapsedText(), "00:00:01:234:567");
}

// StopCounter itself keeps the whole count, in 64 bits.
TEST(Counter, StopCounterKeepsTimesBeyond32Bits)
{
    TSteppingClock Clock(4294967296 + 5, 1000000);
    std::int64_t Start = 0;
    TSudokuSolver::StartCounter(Start);
    // One step past the start, the same count that a solver's 32-bit field would cut to 5.
    EXPECT_EQ(TSudokuSolver::StopCounter(Start), 4294967301);
}

// A repeated given stores the time up to the error: a long first solve on
// the same solver does not show through.
TEST(Solve, StoresTheTimeAlsoWhenItRaises)
{
    TSteppingClock Clock(7000000, 1000000);
    auto Solver = MakeLoadedSolver(Samples::Facile);
    ASSERT_TRUE(Solver->Solve());
    // Makes sure the long time really is stored, otherwise the last check would prove nothing
    // about replacing it.
    ASSERT_EQ(Solver->MicroSeconds(), 7000000u);
    // At a million ticks a second, the next solve lasts 3 microseconds.
    Clock.SetStep(3);
    TStringList Repeated(GridWith({{1, 1, 1}, {2, 1, 1}}));
    Solver->LoadFromStrings(&Repeated);
    EXPECT_EQ(ErrorOf(*Solver), "Valeur \"1\" déjà prise dans la Ligne 1");
    // Would still read 7000000 if the time were stored only when a solve ends normally.
    EXPECT_EQ(Solver->MicroSeconds(), 3u);
}

}
