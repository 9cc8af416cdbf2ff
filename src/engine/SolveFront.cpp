#include "SolveFront.h"

#include <algorithm>

namespace {

// The solver's reading of the solve that began at Start, in 64 bits. The
// solver keeps only the low 32 bits; the same counter read now, around the
// solver's own readings, gives the high bits back: the result is the
// largest value up to this outer reading that has the solver's low bits,
// which is the solver's reading whenever its readings and these differ by
// less than 71 minutes (they differ by nanoseconds).
std::uint64_t SolveTime(const TSudokuSolver& Solver, std::int64_t Start)
{
    const auto Outer = static_cast<std::uint64_t>(std::max<std::int64_t>(TSudokuSolver::StopCounter(Start), 0));
    const std::uint64_t Low = Solver.MicroSeconds();
    return Outer < Low ? Low : Outer - ((Outer - Low) & 0xFFFFFFFFu);
}

// Solves, and sets MicroSeconds to the solve's time, also when it raises.
bool TimedSolve(TSudokuSolver& Solver, std::uint64_t& MicroSeconds)
{
    std::int64_t Start = 0;
    TSudokuSolver::StartCounter(Start);
    try {
        const bool Solved = Solver.Solve();
        MicroSeconds = SolveTime(Solver, Start);
        return Solved;
    } catch (...) {
        MicroSeconds = SolveTime(Solver, Start);
        throw;
    }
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
}

TSolveRun RunSolve(const TStrings& Lines, const TSolveOptions& Options)
{
    TSolveRun Run{std::make_unique<TSudokuSolver>(), {}};
    TSudokuSolver& Solver = *Run.Solver;
    TSolveOutcome& Outcome = Run.Outcome;
    ApplySolveOptions(Solver, Options);
    try {
        Solver.LoadFromStrings(&Lines);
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
    if (!Outcome.Error && !Outcome.Stopped) {
        TStringList Result;
        Solver.SaveToStrings(&Result);
        Outcome.Result = Result.Lines();
    }
    return Run;
}
