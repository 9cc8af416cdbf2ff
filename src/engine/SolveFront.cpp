#include "SolveFront.h"

#include <algorithm>

namespace {

// The solve's time in 64 bits: the solver's own reading, whole. Only a
// clock that went back gives a negative one; its low 32 bits then stand,
// as the solver shows them.
std::uint64_t SolveTime(const TSudokuSolver& Solver)
{
    const std::int64_t Full = Solver.FullMicroSeconds();
    return Full >= 0 ? static_cast<std::uint64_t>(Full) : Solver.MicroSeconds();
}

// Solves, and sets MicroSeconds to the solve's time, also when it raises.
bool TimedSolve(TSudokuSolver& Solver, std::uint64_t& MicroSeconds)
{
    try {
        const bool Solved = Solver.Solve();
        MicroSeconds = SolveTime(Solver);
        return Solved;
    } catch (...) {
        MicroSeconds = SolveTime(Solver);
        throw;
    }
}

// RunSolve with Load, which loads the puzzle into the solver it is given.
template <class TLoad>
TSolveRun LoadAndSolve(TLoad Load, const TSolveOptions& Options, std::unique_ptr<TSudokuSolver> Reused)
{
    if (Reused)
        Reused->Reset();
    else
        Reused = std::make_unique<TSudokuSolver>();
    TSolveRun Run{std::move(Reused), {}};
    TSudokuSolver& Solver = *Run.Solver;
    TSolveOutcome& Outcome = Run.Outcome;
    ApplySolveOptions(Solver, Options);
    try {
        Load(Solver);
        Outcome.Solved = TimedSolve(Solver, Outcome.MicroSeconds);
        if (Options.SolutionLimit > 0) {
            Outcome.SolutionCount = CountSolutions(Solver.Grid(), Options.SolutionLimit, Options.StopFlag);
            Outcome.SolutionLimitReached = Outcome.SolutionCount >= Options.SolutionLimit;
        }
    } catch (const ESolveStopped& E) {
        Outcome.Stopped = true;
        Outcome.Message = E.Message();
    } catch (const ESudokuSolverError& E) {
        Outcome.Error = true;
        Outcome.Message = E.Message();
    }
    Outcome.DeductionSolveNeeded = Solver.DeductionSolveNeeded;
    Outcome.CombinationSolveNeeded = Solver.CombinationSolveNeeded;
    Outcome.StepCount = Solver.StepCount();
    if (!Outcome.Error && !Outcome.Stopped)
        Outcome.Result = Solver.ResultLines();
    return Run;
}

}

void ApplySolveOptions(TSudokuSolver& Solver, const TSolveOptions& Options)
{
    Solver.KeepStep = Options.KeepStep;
    Solver.NoExplanations = !Options.ExplainSteps;
    Solver.AllowDeductionSolve = Options.AllowDeductionSolve;
    Solver.AllowCombinationSolve = Options.AllowCombinationSolve;
    Solver.StopFlag = Options.StopFlag;
    Solver.SearchMethod = Options.Search;
    Solver.SearchNodeLimit = Options.SearchNodeLimit;
    Solver.FixedOrderBudget = Options.FixedOrderBudget;
}

TSolveRun RunSolve(const TStrings& Lines, const TSolveOptions& Options, std::unique_ptr<TSudokuSolver> Reused)
{
    return LoadAndSolve([&](TSudokuSolver& Solver) { Solver.LoadFromStrings(&Lines); }, Options, std::move(Reused));
}

TSolveRun RunSolve(const TPuzzleGivens& Givens, const TSolveOptions& Options, std::unique_ptr<TSudokuSolver> Reused)
{
    return LoadAndSolve([&](TSudokuSolver& Solver) { Solver.LoadGivens(Givens); }, Options, std::move(Reused));
}
