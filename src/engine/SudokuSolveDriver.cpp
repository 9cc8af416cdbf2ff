// The solve driver: preparation, the two phases, the final check, timing.

#include "DigitBits.h"
#include "PerformanceCounter.h"
#include "SolveWorkArea.h"
#include "StepRecording.h"

#include <cmath>
#include <cstdio>

namespace {

std::string RepeatedGivenMessage(const char* Unit, int Digit, int Where)
{
    return "Valeur \"" + std::to_string(Digit) + "\" déjà prise dans " + Unit + " " + std::to_string(Where);
}

}

void TSudokuSolver::StartCounter(std::int64_t& Counter)
{
    Counter = PerformanceCounter::Ticks();
}

std::int64_t TSudokuSolver::StopCounter(std::int64_t Start)
{
    const std::int64_t Now = PerformanceCounter::Ticks();
    const std::int64_t Frequency = PerformanceCounter::Frequency();
    const std::int64_t Ticks = Now - Start;
    // Ticks over frequency first, then the scaling to microseconds, so that
    // the rounding is always the same; llrint rounds ties to even.
    return std::llrint(static_cast<double>(Ticks) / static_cast<double>(Frequency) * 1000000.0);
}

std::string TSudokuSolver::FormatMicroSeconds(std::uint32_t Elapsed)
{
    std::uint32_t R = Elapsed;
    const std::uint32_t Hours = R / 3600000000u;
    R %= 3600000000u;
    const std::uint32_t Minutes = R / 60000000u;
    R %= 60000000u;
    const std::uint32_t Seconds = R / 1000000u;
    R %= 1000000u;
    const std::uint32_t Milliseconds = R / 1000u;
    const std::uint32_t Microseconds = R % 1000u;
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.2u:%.2u:%.2u:%.3u:%.3u", Hours, Minutes, Seconds, Milliseconds, Microseconds);
    return Text;
}

std::string TSudokuSolver::GetElapsedText() const
{
    return FormatMicroSeconds(MicroSeconds());
}

bool TSudokuSolver::Solve()
{
    std::int64_t Start = 0;
    StartCounter(Start);
    // The time is stored also when the solve raises: it then runs up to the
    // error.
    const auto StoreTime = [&] { FMicroSeconds = StopCounter(Start); };
    bool Result = false;
    try {
        Result = SolveGrid();
    } catch (...) {
        StoreTime();
        throw;
    }
    StoreTime();
    return Result;
}

void TSolveWorkArea::PrepareCells()
{
    TOpenCell* Tail = &Sentinel;
    int Open = 0;
    for (int Y = 1; Y <= 9; ++Y) {
        for (int X = 1; X <= 9; ++X) {
            TSudokuCell& C = FGrid[X][Y];
            C.Fixed = C.Given > 0;
            if (C.Fixed) {
                const int D = C.Given;
                C.Value = C.Given;
                C.Candidates = {};
                C.Candidates[D] = true;
                C.OpenCell = nullptr;
                NoteSettled(X, Y);
                if (ColumnDigits[X][D])
                    throw ESudokuSolverError(RepeatedGivenMessage("la Colonne", D, X));
                ColumnDigits[X][D] = true;
                if (RowDigits[Y][D])
                    throw ESudokuSolverError(RepeatedGivenMessage("la Ligne", D, Y));
                RowDigits[Y][D] = true;
                const int B = BlockOf[Y][X];
                if (BlockDigits[B][D])
                    throw ESudokuSolverError(RepeatedGivenMessage("le Bloc", D, B));
                BlockDigits[B][D] = true;
            } else {
                C.Value = 0;
                DigitBits::Assign(C.Candidates, DigitBits::All);
                FNodeBits[static_cast<size_t>(Open)] = {DigitBits::All, BlockOf[Y][X]};
                TOpenCell* Node = &FNodes[static_cast<size_t>(Open++)];
                *Node = TOpenCell{&C, static_cast<std::uint8_t>(X), static_cast<std::uint8_t>(Y), nullptr, Tail};
                C.OpenCell = Node;
                Tail->Next = Node;
                Tail = Node;
            }
        }
    }
}

bool TSudokuSolver::SolveGrid()
{
    DeductionSolveNeeded = false;
    CombinationSolveNeeded = false;
    // Nothing noted by a solve that was stopped carries over to this one.
    if (TStepExplanation* Notes = StepNotes())
        StepRecording::ClearNotes(*Notes);
    {
        // The work area starts with every table false and an empty list; its
        // nodes are freed when it goes out of scope, also on an error.
        TSolveWorkArea Work(*this);
        // The preparation is recorded also when it stops at a repeated given.
        try {
            Work.PrepareCells();
        } catch (...) {
            AddStep();
            throw;
        }
        AddStep();
        if (AllowDeductionSolve) {
            DeductionSolveNeeded = true;
            while (Work.Head() != nullptr && Work.ReduceCandidates() && Work.FindSingles(Work.Head()))
                Work.CheckStop();
        }
        if (AllowCombinationSolve && Work.Head() != nullptr) {
            CombinationSolveNeeded = true;
            if (TStepExplanation* Notes = StepNotes())
                StepRecording::NoteSearchCells(*Notes, Work.Head());
            Work.CheckStop();
            if (SearchMethod == TSearchMethod::Plain)
                Work.SolveByCombination(Work.Head());
            else
                Work.SolveByPrunedSearch(Work.Head());
        }
    }
    const bool Result = CheckSolution();
    if (Result) {
        for (int Y = 1; Y <= 9; ++Y)
            for (int X = 1; X <= 9; ++X)
                FGrid[X][Y].Fixed = true;
        AddStep(TStepKind::Checked);
    }
    return Result;
}
