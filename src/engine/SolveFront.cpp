#include "SolveFront.h"

void ApplySolveOptions(TSudokuSolver& Solver, const TSolveOptions& Options)
{
    Solver.KeepStep = Options.KeepStep;
    Solver.AllowDeductionSolve = Options.AllowDeductionSolve;
    Solver.AllowCombinationSolve = Options.AllowCombinationSolve;
    Solver.StopFlag = Options.StopFlag;
    Solver.SearchMethod = Options.Search;
    Solver.SearchNodeLimit = Options.SearchNodeLimit;
    Solver.FixedOrderBudget = Options.FixedOrderBudget;
}

TSolveRun RunSolve(const TStrings& Lines, const TSolveOptions& Options)
{
    TSolveRun Run{std::make_unique<TSudokuSolver>(), {}};
    TSudokuSolver& Solver = *Run.Solver;
    TSolveOutcome& Outcome = Run.Outcome;
    ApplySolveOptions(Solver, Options);
    try {
        Solver.LoadFromStrings(&Lines);
        Outcome.Solved = Solver.Solve();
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
    Outcome.MicroSeconds = Solver.MicroSeconds();
    if (!Outcome.Error && !Outcome.Stopped) {
        TStringList Result;
        Solver.SaveToStrings(&Result);
        Outcome.Result = Result.Lines();
    }
    return Run;
}
