#include "PuzzleJob.h"

#include "PuzzleText.h"

namespace {

// The solver that this thread gave back, for its next puzzle.
thread_local std::unique_ptr<TSudokuSolver> SpareSolver;

// The givens of Line when it is a well-formed puzzle line of exactly 81
// digits or "."; the engine would read the nine lines cut from it the same.
bool GivensOf(std::string_view Line, TPuzzleGivens& Givens)
{
    if (Line.size() != Givens.size())
        return false;
    // Without a branch on the characters, which the processor cannot guess.
    unsigned Bad = 0;
    for (size_t I = 0; I < Givens.size(); ++I) {
        const auto C = static_cast<unsigned char>(Line[I]);
        const unsigned Digit = C - static_cast<unsigned>('0');
        const auto IsDigit = static_cast<unsigned>(Digit <= 9);
        Bad |= 1u ^ (IsDigit | static_cast<unsigned>(C == '.'));
        Givens[I] = static_cast<std::uint8_t>(Digit & (0u - IsDigit));
    }
    return Bad == 0;
}

}

TPuzzleOutcome SolvePuzzle(std::string_view Line, const TSolveOptions& Options, const std::atomic<bool>* StopFlag)
{
    TSolveOptions Settings = Options;
    Settings.StopFlag = StopFlag;
    // A well-formed line skips the text round trip; any other goes through
    // the engine's checks, for their message.
    TPuzzleGivens Givens;
    TSolveRun Run = GivensOf(Line, Givens) ? RunSolve(Givens, Settings, std::move(SpareSolver))
                                           : RunSolve(CutPuzzleLine(Line), Settings, std::move(SpareSolver));
    TPuzzleOutcome Outcome{std::move(Run.Outcome), std::move(Run.Solver)};
    if (Outcome.Solve.Stopped)
        Outcome.Solve.Message = TimeLimitMessage;
    else if (!Outcome.Solve.Message.empty())
        Outcome.Solve.Message = SanitizeForTerminal(Outcome.Solve.Message);
    return Outcome;
}

void RecycleSolver(std::unique_ptr<TSudokuSolver> Solver)
{
    if (Solver)
        SpareSolver = std::move(Solver);
}

TPuzzleOutcome FailedPuzzle(std::string_view What)
{
    TPuzzleOutcome Outcome;
    Outcome.Solve.Error = true;
    Outcome.Solve.Message = SanitizeForTerminal(What);
    return Outcome;
}
