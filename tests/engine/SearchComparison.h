#pragma once
// The two searches side by side: where two solves' whole outcomes differ,
// and the Values of a pruned search that starts its completion tests at
// once. Shared by the differential test and its fuzz target.

#include "SolveFront.h"

#include <string>
#include <vector>

namespace SearchComparison {

// Where the two outcomes differ, or "" when they agree in every respect.
inline std::string Difference(const TSolveRun& A, const TSolveRun& B)
{
    const TSolveOutcome& X = A.Outcome;
    const TSolveOutcome& Y = B.Outcome;
    if (X.Error != Y.Error || X.Message != Y.Message)
        return "error: " + X.Message + " / " + Y.Message;
    if (X.Solved != Y.Solved || X.DeductionSolveNeeded != Y.DeductionSolveNeeded ||
        X.CombinationSolveNeeded != Y.CombinationSolveNeeded)
        return "flags";
    if (X.Result != Y.Result)
        return "result";
    if (X.StepCount != Y.StepCount)
        return "step count";
    const TSudokuSolver& P = *A.Solver;
    const TSudokuSolver& Q = *B.Solver;
    for (int S = 0; S < X.StepCount; ++S)
        for (std::uint8_t Row = 1; Row <= 9; ++Row)
            for (std::uint8_t Col = 1; Col <= 9; ++Col)
                if (P.GetStepValue(S, Col, Row) != Q.GetStepValue(S, Col, Row) ||
                    P.GetStepCandidates(S, Col, Row) != Q.GetStepCandidates(S, Col, Row))
                    return "step " + std::to_string(S);
    for (int Row = 1; Row <= 9; ++Row)
        for (int Col = 1; Col <= 9; ++Col) {
            const TSudokuCell& C = P.Grid()[Col][Row];
            const TSudokuCell& D = Q.Grid()[Col][Row];
            if (C.Given != D.Given || C.Value != D.Value || C.Fixed != D.Fixed || C.Candidates != D.Candidates)
                return "final grid";
        }
    return "";
}

// The Values of the grid a solve left, row by row.
inline std::vector<int> ValuesOf(const TSudokuSolver& Solver)
{
    std::vector<int> Values;
    for (int Row = 1; Row <= 9; ++Row)
        for (int Col = 1; Col <= 9; ++Col)
            Values.push_back(Solver.Grid()[Col][Row].Value);
    return Values;
}

// The Values that the pruned search leaves when its completion tests start
// at once, without the fixed-order search first. Empty for a repeated given.
inline std::vector<int> ValuesWithCompletionTestsOnly(const std::vector<std::string>& Lines, bool Deduction)
{
    TSolveOptions Options;
    Options.KeepStep = false;
    Options.AllowDeductionSolve = Deduction;
    Options.FixedOrderBudget = 0;
    const TSolveRun Run = RunSolve(TStringList(Lines), Options);
    if (Run.Outcome.Error)
        return {};
    return ValuesOf(*Run.Solver);
}

}
