#pragma once
// One puzzle solved as the batch tool solves it: its line cut into the
// engine's nine lines, loaded into a solver of its own and solved.

#include "SolveFront.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

struct TPuzzleOutcome {
    // What the solve came to. Its Message is safe to print: the engine's
    // with its control bytes escaped, or TimeLimitMessage after a stop.
    TSolveOutcome Solve;
    // The solver after its solve, for the output format to read the steps
    // from; null when the puzzle failed outside the engine.
    std::unique_ptr<TSudokuSolver> Solver;

    // The puzzle is in error: its text or givens were refused, or the stop
    // flag ended its solve.
    bool Error() const { return Solve.Error || Solve.Stopped; }
};

inline constexpr const char* TimeLimitMessage = "time limit reached";

// Solves the puzzle line Line (its CR already dropped) with a solver set
// from Options, as new (the one this thread gave back, reset, if any);
// StopFlag, when set, ends the solve early (the outcome is then the error
// TimeLimitMessage). Running out of memory throws.
TPuzzleOutcome SolvePuzzle(std::string_view Line, const TSolveOptions& Options,
                           const std::atomic<bool>* StopFlag = nullptr);

// Gives a puzzle's solver back once its outcome is written: the next
// SolvePuzzle on this thread solves with it, so that a batch allocates no
// solver for each puzzle.
void RecycleSolver(std::unique_ptr<TSudokuSolver> Solver);

// The outcome of a puzzle whose solve failed outside the engine with the
// message What: an error of this puzzle alone.
TPuzzleOutcome FailedPuzzle(std::string_view What);

// How a batch solves each puzzle: SolvePuzzle, or a stand-in in tests.
using TPuzzleSolver = std::function<TPuzzleOutcome(std::string_view Line, const TSolveOptions& Options,
                                                   const std::atomic<bool>* StopFlag)>;
