// The front for a solve, by what it promises: every option reaches the
// solve, the outcome tells what the solve came to, the engine's errors end
// in the outcome while anything else reaches the caller, and the time is
// the solver's own reading, kept in 64 bits.

#include "SolutionRules.h"
#include "SolverTestSupport.h"
#include "SteppingClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>
#include <stdexcept>

namespace {

// The result text of an unsolved puzzle: its givens, a space elsewhere.
Samples::TLines GivensOnly(Samples::TLines Lines)
{
    for (std::string& Line : Lines)
        for (char& C : Line)
            C = C == '0' ? ' ' : C;
    return Lines;
}

TSolveOptions NoSteps(TSolveOptions Options)
{
    Options.KeepStep = false;
    return Options;
}

// Each case sets one option apart from the defaults, or a puzzle with no
// open cell or no solution, and gives the outcome it must lead to.
TEST(SolveFront, EveryOptionReachesTheSolve)
{
    struct TCase {
        const char* Name;
        const Samples::TLines* Puzzle;
        TSolveOptions Options;
        bool Solved, DeductionNeeded, CombinationNeeded;
        int Steps;
    };
    const TCase Cases[] = {
        // Deduction alone finishes Facile: the preparation, 12 passes, the check.
        {"Defaults", &Samples::Facile, {}, true, true, false, 14},
        {"NoDeduction", &Samples::Facile, Phases(false, true), true, false, true, 2},
        {"NoPhase", &Samples::Facile, Phases(false, false), false, false, false, 1},
        {"NoSteps", &Samples::Facile, NoSteps({}), true, true, false, 0},
        {"NoCombination", &Samples::EscargotKZ, Phases(true, false), false, true, false, 4},
        {"BothPhases", &Samples::EscargotKZ, {}, true, true, true, 5},
        {"PlainSearch", &Samples::EscargotKZ, [] {
             TSolveOptions O;
             O.Search = TSearchMethod::Plain;
             return O;
         }(), true, true, true, 5},
        // Deduction is entered although no cell is open.
        {"NothingOpen", &Samples::FacileSolution, {}, true, true, false, 2},
        {"NoCandidateLeft", &NoCandidateLeft, {}, false, true, true, 2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TSolveRun Run = RunSolve(TStringList(*Case.Puzzle), Case.Options);
        const TSolveOutcome& O = Run.Outcome;
        EXPECT_FALSE(O.Error);
        EXPECT_FALSE(O.Stopped);
        EXPECT_EQ(O.Message, "");
        EXPECT_EQ(O.Solved, Case.Solved);
        EXPECT_EQ(O.DeductionSolveNeeded, Case.DeductionNeeded);
        EXPECT_EQ(O.CombinationSolveNeeded, Case.CombinationNeeded);
        EXPECT_EQ(O.StepCount, Case.Steps);
        if (Case.Solved)
            EXPECT_TRUE(Samples::IsSolutionOf(O.Result, *Case.Puzzle));
        else
            EXPECT_EQ(O.Result, GivensOnly(*Case.Puzzle));
        // The solver handed back is the one that solved, its steps with it.
        ASSERT_NE(Run.Solver, nullptr);
        EXPECT_EQ(Run.Solver->StepCount(), Case.Steps);
        EXPECT_EQ(Run.Solver->SearchMethod, Case.Options.Search);
    }
}

TEST(SolveFront, EngineErrorsEndInTheOutcome)
{
    struct TCase {
        const char* Name;
        Samples::TLines Lines;
        TSolveOptions Options;
        const char* Message;
        int Steps; // the preparation records its step before a repeated given raises
    };
    const TCase Cases[] = {
        {"EightLines", Samples::TLines(8, "000000000"), {}, "Chargement Impossible : Format Incorrect", 0},
        {"Letter", [] {
             Samples::TLines L = Samples::Facile;
             L[4][4] = 'x';
             return L;
         }(), {}, "Chargement Impossible : Format Incorrect", 0},
        {"RepeatedInColumn", GridWith({{1, 1, 4}, {1, 9, 4}}), {}, "Valeur \"4\" déjà prise dans la Colonne 1", 1},
        {"RepeatedInBlock", GridWith({{1, 1, 1}, {2, 2, 1}}), NoSteps({}), "Valeur \"1\" déjà prise dans le Bloc 1", 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TSolveOptions Options = Case.Options;
        Options.SolutionLimit = 2;
        const TSolveOutcome O = RunSolve(TStringList(Case.Lines), Options).Outcome;
        EXPECT_TRUE(O.Error);
        EXPECT_FALSE(O.Stopped);
        EXPECT_EQ(O.Message, Case.Message);
        EXPECT_EQ(O.StepCount, Case.Steps);
        EXPECT_FALSE(O.Solved);
        EXPECT_FALSE(O.DeductionSolveNeeded);
        EXPECT_FALSE(O.CombinationSolveNeeded);
        EXPECT_TRUE(O.Result.empty());
        // No count after a solve that raised.
        EXPECT_EQ(O.SolutionCount, 0u);
    }
}

// A failure that is not the engine's verdict on the puzzle, here lines that
// cannot be read, leaves RunSolve.
TEST(SolveFront, OtherErrorsReachTheCaller)
{
    struct TUnreadable : TStringList {
        using TStringList::TStringList;
        std::string Get(int) const override { throw std::runtime_error("unreadable"); }
    };
    const TUnreadable Lines(Samples::Facile);
    EXPECT_THROW(RunSolve(Lines, {}), std::runtime_error);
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
        Case.Options.SolutionLimit = 2;
        const TSolveRun Run = RunSolve(TStringList(Samples::Facile), Case.Options);
        const TSolveOutcome& O = Run.Outcome;
        EXPECT_TRUE(O.Stopped);
        EXPECT_FALSE(O.Error);
        EXPECT_FALSE(O.Solved);
        EXPECT_EQ(O.Message, "solve stopped");
        EXPECT_EQ(O.DeductionSolveNeeded, Case.DeductionNeeded);
        EXPECT_EQ(O.CombinationSolveNeeded, Case.CombinationNeeded);
        EXPECT_EQ(O.StepCount, Case.Steps);
        EXPECT_TRUE(O.Result.empty());
        EXPECT_EQ(O.SolutionCount, 0u);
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

// A node limit stops the search as the stop flag does.
TEST(SolveFront, SearchNodeLimitStopsTheSearch)
{
    TSolveOptions Options = Phases(false, true);
    Options.Search = TSearchMethod::Plain;
    Options.SearchNodeLimit = 1;
    const TSolveOutcome O = RunSolve(TStringList(Samples::EasterMonster), Options).Outcome;
    EXPECT_TRUE(O.Stopped);
    EXPECT_EQ(O.Message, "search node limit reached");
    EXPECT_TRUE(O.Result.empty());
}

// The time is the solver's own reading, also when the solve raises; past
// 2^32 microseconds, where the solver's field wraps, the outcome keeps it.
// The clock steps at every reading, so a solve lasts one step however
// quick it is.
TEST(SolveFront, TimeIsTheSolversReadingInSixtyFourBits)
{
    {
        TSteppingClock Clock(1234567, 1000000);
        const TSolveRun Run = RunSolve(TStringList(Samples::Facile), {});
        EXPECT_EQ(Run.Solver->MicroSeconds(), 1234567u);
        EXPECT_EQ(Run.Outcome.MicroSeconds, 1234567u);
        const TSolveRun Raised = RunSolve(TStringList(GridWith({{1, 1, 1}, {2, 1, 1}})), {});
        ASSERT_TRUE(Raised.Outcome.Error);
        EXPECT_EQ(Raised.Outcome.MicroSeconds, 1234567u);
    }
    {
        constexpr std::int64_t Long = (std::int64_t{1} << 32) + 5;
        TSteppingClock Clock(Long, 1000000);
        const TSolveRun Run = RunSolve(TStringList(Samples::Facile), {});
        EXPECT_EQ(Run.Solver->MicroSeconds(), 5u);
        EXPECT_GE(Run.Outcome.MicroSeconds, static_cast<std::uint64_t>(Long));
        EXPECT_EQ(Run.Outcome.MicroSeconds % (std::uint64_t{1} << 32), 5u);
    }
}

// Two runs of one puzzle came to the same thing: every field of the
// outcome but the time, the live grid cell by cell, and every step's grid
// and explanation.
void ExpectSameRun(const TSolveRun& A, const TSolveRun& B, const std::string& Where)
{
    const TSolveOutcome& X = A.Outcome;
    const TSolveOutcome& Y = B.Outcome;
    EXPECT_EQ(X.Error, Y.Error) << Where;
    EXPECT_EQ(X.Stopped, Y.Stopped) << Where;
    EXPECT_EQ(X.Message, Y.Message) << Where;
    EXPECT_EQ(X.Solved, Y.Solved) << Where;
    EXPECT_EQ(X.DeductionSolveNeeded, Y.DeductionSolveNeeded) << Where;
    EXPECT_EQ(X.CombinationSolveNeeded, Y.CombinationSolveNeeded) << Where;
    EXPECT_EQ(X.Result, Y.Result) << Where;
    EXPECT_EQ(X.SolutionCount, Y.SolutionCount) << Where;
    ASSERT_EQ(X.StepCount, Y.StepCount) << Where;
    ASSERT_EQ(A.Solver->ExplanationCount(), B.Solver->ExplanationCount()) << Where;
    EXPECT_TRUE(A.Solver->Grid() == B.Solver->Grid()) << Where;
    for (int K = 0; K < X.StepCount; ++K)
        for (std::uint8_t Row = 1; Row <= 9; ++Row)
            for (std::uint8_t Column = 1; Column <= 9; ++Column) {
                ASSERT_EQ(A.Solver->GetStepValue(K, Column, Row), B.Solver->GetStepValue(K, Column, Row)) << Where;
                ASSERT_EQ(A.Solver->GetStepCandidates(K, Column, Row), B.Solver->GetStepCandidates(K, Column, Row))
                    << Where << " step " << K;
            }
    for (int K = 0; K < A.Solver->ExplanationCount(); ++K) {
        const TStepExplanation& E = A.Solver->GetStepExplanation(K);
        const TStepExplanation& F = B.Solver->GetStepExplanation(K);
        EXPECT_TRUE(E.Kind == F.Kind && E.Placements == F.Placements && E.Removals == F.Removals &&
                    E.CombinationRan == F.CombinationRan && E.Filled == F.Filled)
            << Where << " explanation " << K;
    }
}

// Puzzles that leave a solver in every kind of state: solved by deduction,
// by the search, unsolved, refused for a repeated given part way through
// the preparation, refused for its text (the grid then keeps nothing of
// the puzzle before).
const std::vector<Samples::TLines> MixedPuzzles = {
    Samples::EscargotKZ, GridWith({{1, 1, 1}, {9, 9, 1}, {9, 8, 1}}), Samples::Facile, NoCandidateLeft,
    {"12345678", "0"}, EmptyGrid, Samples::FacileSolution, Samples::EasterMonster, GridWith({{5, 9, 4}, {5, 1, 4}}),
};

// One solver carried through the puzzles, forwards then backwards, must
// give each the run that a new solver gives it, under each set of options.
TEST(SolveFront, AReusedSolverRunsAsANewOne)
{
    TSolveOptions Counted;
    Counted.SolutionLimit = 3;
    TSolveOptions Unexplained;
    Unexplained.ExplainSteps = false;
    const std::pair<const char*, TSolveOptions> OptionSets[] = {
        {"defaults", {}}, {"no steps", NoSteps({})}, {"no deduction", Phases(false, true)},
        {"deduction only", Phases(true, false)}, {"unexplained", Unexplained}, {"counted", Counted},
    };
    for (const auto& [Name, Options] : OptionSets) {
        std::vector<size_t> Order(MixedPuzzles.size());
        for (size_t I = 0; I < Order.size(); ++I)
            Order[I] = I;
        Order.insert(Order.end(), Order.rbegin(), Order.rend());
        std::unique_ptr<TSudokuSolver> Reused;
        for (const size_t I : Order) {
            const TStringList Text(MixedPuzzles[I]);
            TSolveRun Again = RunSolve(Text, Options, std::move(Reused));
            ExpectSameRun(Again, RunSolve(Text, Options), std::string(Name) + ", puzzle " + std::to_string(I));
            Reused = std::move(Again.Solver);
        }
    }
}

// A puzzle's givens, loaded without text, run as their nine lines of
// digits do.
TEST(SolveFront, GivensRunAsTheirLines)
{
    for (const Samples::TLines& Lines : MixedPuzzles) {
        const TStringList Text(Lines);
        TPuzzleGivens Givens{};
        bool NineByNine = Lines.size() == 9;
        for (size_t Y = 0; NineByNine && Y < 9; ++Y) {
            NineByNine = Lines[Y].size() == 9;
            for (size_t X = 0; NineByNine && X < 9; ++X)
                Givens[9 * Y + X] = static_cast<std::uint8_t>(Lines[Y][X] - '0');
        }
        if (!NineByNine)
            continue;
        for (const TSolveOptions& Options : {TSolveOptions{}, NoSteps({}), Phases(false, true)})
            ExpectSameRun(RunSolve(Givens, Options), RunSolve(Text, Options), Lines[0]);
    }
}

}
