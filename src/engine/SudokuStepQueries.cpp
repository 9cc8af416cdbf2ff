// Read-only queries on the live grid and on the recorded steps.

#include "DigitBits.h"
#include "SudokuSolverClasses.h"

#include <bit>

// Answers questions about cells from either the live grid or a recorded step. KeepStep, as it
// stands at the time of the query, chooses between them: when it is off, Step is ignored and the
// live grid answers. A Fixed cell gives an empty candidate list, although its Candidates still
// hold its digit.
TByteDynArray TSudokuSolver::GridCandidates(const TSudokuGrid& Grid, std::uint8_t X, std::uint8_t Y)
{
    TByteDynArray List;
    const TSudokuCell& Cell = Grid[X][Y];
    if (Cell.Fixed)
        return List;
    // One allocation of the right size rather than growing digit by digit.
    List.reserve(static_cast<size_t>(DigitBits::Count(DigitBits::Of(Cell.Candidates))));
    for (std::uint8_t D = 1; D <= 9; ++D)
        if (Cell.Candidates[D])
            List.push_back(D);
    return List;
}

std::uint8_t TSudokuSolver::GetValue(std::uint8_t X, std::uint8_t Y) const
{
    return FGrid[X][Y].Value;
}

TByteDynArray TSudokuSolver::GetCandidates(std::uint8_t X, std::uint8_t Y) const
{
    return GridCandidates(FGrid, X, Y);
}

std::uint8_t TSudokuSolver::GetStepValue(int Step, std::uint8_t X, std::uint8_t Y) const
{
    if (!KeepStep)
        return GetValue(X, Y);
    return FSteps.Items(Step)[X][Y].Value;
}

TByteDynArray TSudokuSolver::GetStepCandidates(int Step, std::uint8_t X, std::uint8_t Y) const
{
    if (!KeepStep)
        return GetCandidates(X, Y);
    return GridCandidates(FSteps.Items(Step), X, Y);
}

const TSudokuGrid& TSudokuSolver::GetStepGrid(int Step) const
{
    if (!KeepStep)
        return FGrid;
    // The reference points into the step list, so it must not be used after Reset clears the list.
    return FSteps.Items(Step);
}

int TSudokuSolver::StepCount() const
{
    return FSteps.Count();
}

const TStepExplanation& TSudokuSolver::GetStepExplanation(int Step) const
{
    // KeepStep is not consulted here: without recorded explanations, no index is valid.
    return FExplanations.Items(Step);
}

int TSudokuSolver::ExplanationCount() const
{
    return FExplanations.Count();
}
