// The solver's life cycle, puzzle text in and out, and step recording.

#include "StepRecording.h"
#include "SudokuSolverClasses.h"

#include <memory>

// Moves puzzles into and out of the solver's grid and records its progress. Both loaders write
// only each cell's Given; SolveGrid later derives Value, Fixed and Candidates from it, and
// ResultLines reads the outcome back. Loading leaves earlier steps and explanations in place, so a
// reused solver needs Reset first.
bool IsDigitString(const std::string& S)
{
    for (const char C : S)
        if (C < '0' || C > '9')
            return false;
    return true;
}

bool TSudokuSolver::CheckFormat(const TStrings& Strings) const
{
    if (Strings.Count() != 9)
        return false;
    for (int I = 0; I < 9; ++I) {
        const std::string Line = Strings.Get(I);
        if (Line.size() != 9)
            return false;
        if (!IsDigitString(Line))
            return false;
    }
    return true;
}

void TSudokuSolver::LoadFromStrings(const TStrings* Strings)
{
    if (Strings == nullptr)
        throw ESudokuSolverError("Chargement Impossible : Pas de Données");
    // Both checks come before the first write, so a rejected text leaves the grid as it was.
    if (!CheckFormat(*Strings))
        throw ESudokuSolverError("Chargement Impossible : Format Incorrect");
    for (int Y = 1; Y <= 9; ++Y) {
        const std::string Line = Strings->Get(Y - 1);
        for (int X = 1; X <= 9; ++X)
            FGrid[X][Y].Given = static_cast<std::uint8_t>(Line[static_cast<size_t>(X - 1)] - '0');
    }
}

void TSudokuSolver::LoadGivens(const std::array<std::uint8_t, 81>& Givens)
{
    // The range is not checked here, and PrepareCells uses a Given as a table index. Cell (3, 2)
    // reads entry 9 * 1 + 2 = 11.
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            FGrid[X][Y].Given = Givens[static_cast<size_t>(9 * (Y - 1) + X - 1)];
}

void TSudokuSolver::Reset()
{
    FGrid = {};
    FMicroSeconds = 0;
    FSteps.Clear();
    FExplanations.Clear();
    StepRecording::ClearNotes(FNotes);
    DeductionSolveNeeded = false;
    CombinationSolveNeeded = false;
}

void TSudokuSolver::SaveToStrings(TStrings* Strings) const
{
    if (Strings == nullptr)
        return;
    Strings->Clear();
    for (const std::string& Line : ResultLines())
        Strings->Add(Line);
}

std::vector<std::string> TSudokuSolver::ResultLines() const
{
    std::vector<std::string> Lines;
    Lines.reserve(9);
    for (int Y = 1; Y <= 9; ++Y) {
        std::string& Line = Lines.emplace_back(9, ' ');
        // Fixed decides, not Value: the pruned search fills in Values alone, and SolveGrid fixes
        // those cells once the check passes.
        for (int X = 1; X <= 9; ++X)
            if (FGrid[X][Y].Fixed)
                Line[static_cast<size_t>(X - 1)] = static_cast<char>('0' + FGrid[X][Y].Value);
    }
    return Lines;
}

void TSudokuSolver::AddStep(TStepKind Kind)
{
    if (!KeepStep)
        return;
    // The copy's OpenCell pointers lead to nodes of the running solve's work area and must not be
    // followed after it.
    FSteps.Add(std::make_unique<TSudokuGrid>(FGrid));
    if (!NoExplanations)
        FExplanations.Add(std::make_unique<TStepExplanation>(StepRecording::TakeNotes(FNotes, Kind, FGrid)));
}
