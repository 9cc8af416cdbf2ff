#pragma once
// Small helpers for the engine's tests: load and solve a puzzle with the
// chosen options, read results back as text.

#include "SamplePuzzles.h"
#include "SolveFront.h"
#include "SudokuSolverClasses.h"

#include <memory>

// The two phases, and the steps, as the test tables list them.
inline TSolveOptions Phases(bool Deduction, bool Combination, bool Steps = true)
{
    TSolveOptions Options;
    Options.KeepStep = Steps;
    Options.AllowDeductionSolve = Deduction;
    Options.AllowCombinationSolve = Combination;
    return Options;
}

// A solver set from Options with Lines loaded, for tests that watch the
// solve itself: its steps, its errors, its work area.
inline std::unique_ptr<TSudokuSolver> MakeLoadedSolver(const Samples::TLines& Lines, const TSolveOptions& Options = {})
{
    auto Solver = std::make_unique<TSudokuSolver>();
    ApplySolveOptions(*Solver, Options);
    TStringList Text(Lines);
    Solver->LoadFromStrings(&Text);
    return Solver;
}

inline Samples::TLines ResultText(const TSudokuSolver& Solver)
{
    TStringList Out;
    Solver.SaveToStrings(&Out);
    return Out.Lines();
}

// Nine lines of zeros: no given at all.
inline const Samples::TLines EmptyGrid(9, "000000000");

// Cell (9, 1) loses every candidate: 1..8 in its row, 9 in its column.
inline const Samples::TLines NoCandidateLeft = [] {
    Samples::TLines Lines = EmptyGrid;
    Lines[0] = "123456780";
    Lines[1] = "000000009";
    return Lines;
}();

// Nine lines of zeros with the given digits placed at (X, Y).
struct TPlacedDigit {
    int X, Y, Digit;
};
inline Samples::TLines GridWith(std::initializer_list<TPlacedDigit> Digits)
{
    Samples::TLines Lines(9, std::string(9, '0'));
    for (const auto& P : Digits)
        Lines[static_cast<size_t>(P.Y - 1)][static_cast<size_t>(P.X - 1)] = static_cast<char>('0' + P.Digit);
    return Lines;
}

// Number of cells of step Step that hold a digit.
inline int CellsWithDigit(const TSudokuSolver& Solver, int Step)
{
    int N = 0;
    for (std::uint8_t Y = 1; Y <= 9; ++Y)
        for (std::uint8_t X = 1; X <= 9; ++X)
            N += Solver.GetStepValue(Step, X, Y) != 0;
    return N;
}

inline std::string ErrorOf(TSudokuSolver& Solver)
{
    try {
        Solver.Solve();
    } catch (const ESudokuSolverError& E) {
        return E.Message();
    }
    return "";
}
