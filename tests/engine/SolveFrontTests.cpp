// The front for a solve: the same outcome as driving the solver by hand,
// the engine's errors in the outcome, and the stop flag.

#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(SolveFront, OutcomeIsWhatTheSolverReports)
{
    struct TCase {
        const Samples::TLines* Puzzle;
        TSolveOptions Options;
    };
    const TCase Cases[] = {
        {&Samples::Facile, Phases(true, true)},          {&Samples::Facile, Phases(false, false)},
        {&Samples::EscargotKZ, Phases(true, false)},     {&Samples::EscargotKZ, Phases(true, true, false)},
        {&Samples::EasterMonster, Phases(false, true)},  {&Samples::TresDifficile, Phases(true, true)},
    };
    for (const TCase& Case : Cases) {
        auto ByHand = MakeLoadedSolver(*Case.Puzzle, Case.Options);
        const bool Solved = ByHand->Solve();
        const TSolveRun Run = RunSolve(TStringList(*Case.Puzzle), Case.Options);
        const TSolveOutcome& O = Run.Outcome;
        SCOPED_TRACE(Case.Puzzle->front());
        EXPECT_FALSE(O.Error);
        EXPECT_FALSE(O.Stopped);
        EXPECT_EQ(O.Solved, Solved);
        EXPECT_EQ(O.DeductionSolveNeeded, ByHand->DeductionSolveNeeded);
        EXPECT_EQ(O.CombinationSolveNeeded, ByHand->CombinationSolveNeeded);
        EXPECT_EQ(O.StepCount, ByHand->StepCount());
        EXPECT_EQ(O.MicroSeconds, Run.Solver->MicroSeconds());
        EXPECT_EQ(O.Result, ResultText(*ByHand));
        for (int Y = 1; Y <= 9; ++Y)
            for (int X = 1; X <= 9; ++X) {
                const TSudokuCell& A = Run.Solver->Grid()[X][Y];
                const TSudokuCell& B = ByHand->Grid()[X][Y];
                EXPECT_TRUE(A.Value == B.Value && A.Fixed == B.Fixed && A.Candidates == B.Candidates) << X << "," << Y;
            }
        EXPECT_EQ(Run.Solver->KeepStep, Case.Options.KeepStep);
    }
}

TEST(SolveFront, EngineErrorsEndInTheOutcome)
{
    struct TCase {
        Samples::TLines Lines;
        const char* Message;
        int Steps;
    };
    const TCase Cases[] = {
        {Samples::TLines(8, "000000000"), "Chargement Impossible : Format Incorrect", 0},
        {GridWith({{1, 1, 4}, {1, 9, 4}}), "Valeur \"4\" déjà prise dans la Colonne 1", 1},
    };
    for (const TCase& Case : Cases) {
        const TSolveRun Run = RunSolve(TStringList(Case.Lines), {});
        EXPECT_TRUE(Run.Outcome.Error);
        EXPECT_FALSE(Run.Outcome.Stopped);
        EXPECT_EQ(Run.Outcome.Message, Case.Message);
        EXPECT_EQ(Run.Outcome.StepCount, Case.Steps);
        EXPECT_FALSE(Run.Outcome.Solved);
        EXPECT_TRUE(Run.Outcome.Result.empty());
    }
}

// A flag that is already set stops a solve at its first check: after the
// first turn of deduction, or as the search starts.
TEST(SolveFront, SetStopFlagEndsTheSolve)
{
    struct TCase {
        const char* Name;
        TSolveOptions Options;
        bool DeductionNeeded;
        bool CombinationNeeded;
        int Steps;
    };
    const TCase Cases[] = {
        // Facile takes several turns of deduction; the stop comes after the
        // first, whose elimination, naked singles and hidden singles each
        // record a step after the preparation's.
        {"deduction", Phases(true, true), true, false, 4},
        {"search", Phases(false, true), false, true, 1},
    };
    const std::atomic<bool> Stop{true};
    for (TCase Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Case.Options.StopFlag = &Stop;
        const TSolveRun Run = RunSolve(TStringList(Samples::Facile), Case.Options);
        const TSolveOutcome& O = Run.Outcome;
        EXPECT_TRUE(O.Stopped);
        EXPECT_FALSE(O.Error);
        EXPECT_FALSE(O.Solved);
        EXPECT_FALSE(O.Message.empty());
        EXPECT_EQ(O.DeductionSolveNeeded, Case.DeductionNeeded);
        EXPECT_EQ(O.CombinationSolveNeeded, Case.CombinationNeeded);
        EXPECT_EQ(O.StepCount, Case.Steps);
        EXPECT_TRUE(O.Result.empty());
    }
}

TEST(SolveFront, ClearStopFlagChangesNothing)
{
    const std::atomic<bool> Stop{false};
    for (const auto* Puzzle : {&Samples::Facile, &Samples::EasterMonster}) {
        TSolveOptions Options = Phases(false, true);
        const TSolveRun Plain = RunSolve(TStringList(*Puzzle), Options);
        Options.StopFlag = &Stop;
        const TSolveRun Watched = RunSolve(TStringList(*Puzzle), Options);
        EXPECT_FALSE(Watched.Outcome.Stopped);
        EXPECT_EQ(Watched.Outcome.Result, Plain.Outcome.Result);
        EXPECT_EQ(Watched.Outcome.StepCount, Plain.Outcome.StepCount);
    }
}

}
