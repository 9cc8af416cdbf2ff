#pragma once
// One front for a solve: set a solver up from a few options, load nine lines
// of puzzle text, solve, and read the outcome. The batch tool and the
// fuzzers solve through RunSolve, as do the tests and benchmarks of a whole
// solve, so the order of those steps and the errors they catch are written
// once. The others only set their solver up with ApplySolveOptions, then
// load and solve it themselves: the window, whose step viewer must hold the
// solver before the text is loaded and whose error box needs the error as
// an exception, once the viewer has shown what the solver holds; and the
// tests and benchmarks that watch or time Solve alone.

#include "SudokuSolverClasses.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TSolveOptions {
    bool KeepStep = true;
    // With KeepStep: also an explanation beside each step. A batch that
    // prints no explanation saves their cost.
    bool ExplainSteps = true;
    bool AllowDeductionSolve = true;
    bool AllowCombinationSolve = true;
    // Set from another thread to end a running solve early; may stay null.
    const std::atomic<bool>* StopFlag = nullptr;
    // How the combination phase searches; both give the same result.
    TSearchMethod Search = TSearchMethod::Pruned;
    // When not 0, the complete grids that keep the givens are counted, up
    // to this many, after a solve that raised nothing.
    std::uint64_t SolutionLimit = 0;
    // A bound on the search's nodes, for tests; 0 for none. Reaching it
    // stops the solve as the stop flag does.
    std::uint64_t SearchNodeLimit = 0;
    // For tests: the pruned search's nodes in list order before its
    // completion tests take over; negative for the search's own number.
    int FixedOrderBudget = -1;
};

struct TSolveOutcome {
    bool Error = false;   // the text was rejected or a given repeats; Message says which
    bool Stopped = false; // the stop flag ended the solve before it finished
    std::string Message;  // the engine's message, for an error or a stop
    bool Solved = false;
    bool DeductionSolveNeeded = false;
    bool CombinationSolveNeeded = false;
    int StepCount = 0;
    // The solve's time: the engine's own reading, in 64 bits where the
    // solver keeps only the low 32 (which wrap after 71 minutes 35 seconds).
    std::uint64_t MicroSeconds = 0;
    std::vector<std::string> Result; // the result text, unless an error or a stop ended the solve
    // With a SolutionLimit: the count, and whether it reached the limit
    // (there may be more). A stop during the count stops the solve.
    std::uint64_t SolutionCount = 0;
    bool SolutionLimitReached = false;
};

// The solver after its solve, for callers that read its steps or its grid,
// and what the solve came to.
struct TSolveRun {
    std::unique_ptr<TSudokuSolver> Solver;
    TSolveOutcome Outcome;
};

// Copies the options into a solver that is about to load its puzzle.
void ApplySolveOptions(TSudokuSolver& Solver, const TSolveOptions& Options);

// Loads Lines into a new solver set from Options and solves it. The engine's
// own errors end up in the outcome; anything else, running out of memory
// for one, is no verdict on the puzzle and reaches the caller. A solver
// given as Reused, reset, stands in for the new one: the run is the same.
TSolveRun RunSolve(const TStrings& Lines, const TSolveOptions& Options,
                   std::unique_ptr<TSudokuSolver> Reused = nullptr);

// A puzzle's givens row by row, each 0 to 9 (0 for an empty cell).
using TPuzzleGivens = std::array<std::uint8_t, 81>;

// The same as RunSolve of the nine lines of Givens' digits, with no text to
// read or check.
TSolveRun RunSolve(const TPuzzleGivens& Givens, const TSolveOptions& Options,
                   std::unique_ptr<TSudokuSolver> Reused = nullptr);
