#include "PuzzleJob.h"

#include "PuzzleText.h"

TPuzzleOutcome SolvePuzzle(std::string_view Line, const TSolveOptions& Options, const std::atomic<bool>* StopFlag)
{
    TSolveOptions Settings = Options;
    Settings.StopFlag = StopFlag;
    TSolveRun Run = RunSolve(CutPuzzleLine(Line), Settings);
    TPuzzleOutcome Outcome{std::move(Run.Outcome), std::move(Run.Solver)};
    Outcome.Solve.Message =
        Outcome.Solve.Stopped ? std::string(TimeLimitMessage) : SanitizeForTerminal(Outcome.Solve.Message);
    return Outcome;
}

TPuzzleOutcome FailedPuzzle(std::string_view What)
{
    TPuzzleOutcome Outcome;
    Outcome.Solve.Error = true;
    Outcome.Solve.Message = SanitizeForTerminal(What);
    return Outcome;
}
