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

// The grid of a puzzle's givens (81 characters, "0" or "." for an empty
// cell), for the count.
inline TSudokuGrid GivensOf(const std::string& P)
{
    TSudokuGrid Grid{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X) {
            const char C = P[static_cast<size_t>(9 * (Y - 1) + X - 1)];
            Grid[X][Y].Given = static_cast<std::uint8_t>(C == '.' ? 0 : C - '0');
        }
    return Grid;
}

// True when digit D at cell I (0..80) would repeat a digit of P.
inline bool Clashes(const std::string& P, size_t I, char D)
{
    for (size_t J = 0; J < 81; ++J)
        if (J != I && P[J] == D && (J / 9 == I / 9 || J % 9 == I % 9 || (J / 27 == I / 27 && J % 9 / 3 == I % 9 / 3)))
            return true;
    return false;
}

// "" when Result (81 digits) keeps the givens of Puzzle and is the first
// complete grid in list order that does: in each empty cell, no smaller
// digit has a completion of the cells before it (checked with the count).
// Otherwise, where it is not.
inline std::string NotFirstInListOrder(const std::string& Puzzle, const std::string& Result)
{
    std::string Prefix = Puzzle;
    for (char& C : Prefix)
        if (C == '.')
            C = '0';
    for (size_t I = 0; I < 81; ++I) {
        if (Prefix[I] != '0') {
            if (Result[I] != Prefix[I])
                return "cell " + std::to_string(I) + ": a given changed";
            continue;
        }
        for (char D = '1'; D < Result[I]; ++D) {
            if (Clashes(Prefix, I, D))
                continue;
            std::string Trial = Prefix;
            Trial[I] = D;
            if (CountSolutions(GivensOf(Trial), 1) != 0)
                return "cell " + std::to_string(I) + " could take " + D + ", and " + Result[I] + " was chosen";
        }
        Prefix[I] = Result[I];
    }
    return "";
}

}
