// The pruned search on a solve's work area, and the count of solutions of
// a puzzle's givens.

#include "DigitBits.h"
#include "PrunedSearch.h"
#include "SolveWorkArea.h"

namespace {

// The digits that the settled cells of each unit hold, by the search's
// unit numbers.
using THeld = std::array<std::uint16_t, 27>;

void Hold(THeld& Held, int X, int Y, std::uint16_t Digits)
{
    for (const int U : TPrunedSearch::UnitsOfCell(TPrunedSearch::CellOf(X, Y)))
        Held[static_cast<size_t>(U)] = static_cast<std::uint16_t>(Held[static_cast<size_t>(U)] | Digits);
}

// Opens cell (X, Y) with Candidates less what its units hold: deduction
// can leave candidates that the tables already exclude.
void Open(TPrunedSearch& Search, const THeld& Held, int X, int Y, std::uint16_t Candidates)
{
    const int Cell = TPrunedSearch::CellOf(X, Y);
    std::uint16_t Taken = 0;
    for (const int U : TPrunedSearch::UnitsOfCell(Cell))
        Taken = static_cast<std::uint16_t>(Taken | Held[static_cast<size_t>(U)]);
    Search.OpenCell(Cell, static_cast<std::uint16_t>(Candidates & ~Taken));
}

void FreeDigits(TPrunedSearch& Search, const THeld& Held)
{
    for (int U = 0; U < 27; ++U)
        Search.FreeDigits(U, static_cast<std::uint16_t>(~Held[static_cast<size_t>(U)]));
}

}

bool TSolveWorkArea::SolveByPrunedSearch(TOpenCell* Node)
{
    THeld Held{};
    for (int I = 1; I <= 9; ++I) {
        Held[static_cast<size_t>(TPrunedSearch::RowUnit(I))] = static_cast<std::uint16_t>(DigitBits::Of(RowDigits[I]));
        Held[static_cast<size_t>(TPrunedSearch::ColumnUnit(I))] = static_cast<std::uint16_t>(DigitBits::Of(ColumnDigits[I]));
        Held[static_cast<size_t>(TPrunedSearch::BlockUnit(I))] = static_cast<std::uint16_t>(DigitBits::Of(BlockDigits[I]));
    }
    TPrunedSearch Search;
    Search.Begin();
    for (TOpenCell* N = Node; N != nullptr; N = N->Next)
        Open(Search, Held, N->X, N->Y, static_cast<std::uint16_t>(DigitBits::Of(N->Cell->Candidates)));
    FreeDigits(Search, Held);
    Search.Finish();
    if (FPolling)
        Search.SetPoll([](void* Work) { static_cast<TSolveWorkArea*>(Work)->PollStop(); }, this);
    const int Budget = FSolver.FixedOrderBudget >= 0 ? FSolver.FixedOrderBudget : TPrunedSearch::FixedOrderBudget;
    if (!Search.FindFirst(Budget))
        return false;
    for (TOpenCell* N = Node; N != nullptr; N = N->Next)
        N->Cell->Value = Search.Result()[static_cast<size_t>(TPrunedSearch::CellOf(N->X, N->Y))];
    return true;
}

std::uint64_t CountSolutions(const TSudokuGrid& Grid, std::uint64_t Limit, const std::atomic<bool>* StopFlag)
{
    THeld Held{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            if (const int D = Grid[X][Y].Given; D != 0)
                Hold(Held, X, Y, static_cast<std::uint16_t>(1u << (D - 1)));
    TPrunedSearch Search;
    Search.Begin();
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            if (Grid[X][Y].Given == 0)
                Open(Search, Held, X, Y, 0x1FF);
    FreeDigits(Search, Held);
    Search.Finish();
    // Without a work area, the count keeps a stop countdown of its own,
    // the work area's kind.
    TStopCountdown Countdown(StopFlag);
    if (StopFlag != nullptr)
        Search.SetPoll([](void* C) { static_cast<TStopCountdown*>(C)->Poll(); }, &Countdown);
    return Search.Count(Limit);
}
