// The pruned search on a solve's work area, and the count of solutions of
// a puzzle's givens.

#include "BandSearch.h"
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

// The digits of cell (X, Y): its Candidates less what its units hold
// (deduction can leave candidates that the tables already exclude).
std::uint16_t DomainOf(const THeld& Held, int X, int Y, std::uint16_t Candidates)
{
    const int Cell = TPrunedSearch::CellOf(X, Y);
    std::uint16_t Taken = 0;
    for (const int U : TPrunedSearch::UnitsOfCell(Cell))
        Taken = static_cast<std::uint16_t>(Taken | Held[static_cast<size_t>(U)]);
    return static_cast<std::uint16_t>(Candidates & ~Taken);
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
    const int Budget = FSolver.FixedOrderBudget >= 0 ? FSolver.FixedOrderBudget : TBandSearch::FixedOrderBudget;
    // The cells that the search leaves alone keep their digits; where those
    // repeat no digit in a unit, the problem is a plain Sudoku and the band
    // search takes it.
    std::array<std::uint8_t, 81> Settled{};
    std::array<std::uint16_t, 81> Domain{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Settled[static_cast<size_t>(TPrunedSearch::CellOf(X, Y))] = FGrid[X][Y].Value;
    for (TOpenCell* N = Node; N != nullptr; N = N->Next) {
        const auto Cell = static_cast<size_t>(TPrunedSearch::CellOf(N->X, N->Y));
        Settled[Cell] = 0;
        Domain[Cell] = DomainOf(Held, N->X, N->Y, static_cast<std::uint16_t>(DigitBits::Of(N->Cell->Candidates)));
    }
    if (TBandSearch Band; Band.Load(Settled, Domain)) {
        if (FPolling)
            Band.SetPoll([](void* Work) { static_cast<TSolveWorkArea*>(Work)->PollStop(); }, this);
        if (!Band.FindFirst(Budget))
            return false;
        for (TOpenCell* N = Node; N != nullptr; N = N->Next)
            N->Cell->Value = Band.Result()[static_cast<size_t>(TPrunedSearch::CellOf(N->X, N->Y))];
        return true;
    }
    // Settled cells that repeat a digit: the search on digit masks, whose
    // rules hold there too, with all of them from the root (those states
    // are most often refuted by the rules alone, which the search in list
    // order would only put off).
    TPrunedSearch Search;
    Search.Begin();
    for (TOpenCell* N = Node; N != nullptr; N = N->Next) {
        const int Cell = TPrunedSearch::CellOf(N->X, N->Y);
        Search.OpenCell(Cell, Domain[static_cast<size_t>(Cell)]);
    }
    FreeDigits(Search, Held);
    Search.Finish();
    if (FPolling)
        Search.SetPoll([](void* Work) { static_cast<TSolveWorkArea*>(Work)->PollStop(); }, this);
    if (!Search.FindFirst(FSolver.FixedOrderBudget >= 0 ? FSolver.FixedOrderBudget : 0))
        return false;
    for (TOpenCell* N = Node; N != nullptr; N = N->Next)
        N->Cell->Value = Search.Result()[static_cast<size_t>(TPrunedSearch::CellOf(N->X, N->Y))];
    return true;
}

std::uint64_t CountSolutions(const TSudokuGrid& Grid, std::uint64_t Limit, const std::atomic<bool>* StopFlag)
{
    THeld Held{};
    std::array<std::uint8_t, 81> Settled{};
    std::array<std::uint16_t, 81> Domain{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            if (const int D = Grid[X][Y].Given; D != 0) {
                Hold(Held, X, Y, static_cast<std::uint16_t>(1u << (D - 1)));
                Settled[static_cast<size_t>(TPrunedSearch::CellOf(X, Y))] = static_cast<std::uint8_t>(D);
            }
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            if (Grid[X][Y].Given == 0)
                Domain[static_cast<size_t>(TPrunedSearch::CellOf(X, Y))] = DomainOf(Held, X, Y, 0x1FF);
    // Without a work area, the count keeps a stop countdown of its own,
    // the work area's kind.
    TStopCountdown Countdown(StopFlag);
    const auto Stop = [](void* C) { static_cast<TStopCountdown*>(C)->Poll(); };
    if (TBandSearch Band; Band.Load(Settled, Domain)) {
        if (StopFlag != nullptr)
            Band.SetPoll(Stop, &Countdown);
        return Band.Count(Limit);
    }
    TPrunedSearch Search;
    Search.Begin();
    for (int Cell = 0; Cell < 81; ++Cell)
        if (Settled[static_cast<size_t>(Cell)] == 0)
            Search.OpenCell(Cell, Domain[static_cast<size_t>(Cell)]);
    FreeDigits(Search, Held);
    Search.Finish();
    if (StopFlag != nullptr)
        Search.SetPoll(Stop, &Countdown);
    return Search.Count(Limit);
}
