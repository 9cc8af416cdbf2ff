// The pruned search on a solve's work area, and the count of solutions of
// a puzzle's givens.

#include "DigitBits.h"
#include "PrunedSearch.h"
#include "SolveWorkArea.h"

namespace {

int CellOf(int X, int Y)
{
    return 9 * (Y - 1) + X - 1;
}

// The stop flag for a count, which runs without a work area: read every
// few thousand nodes, as the work area's PollStop does.
struct TCountPoll {
    const std::atomic<bool>* Flag;
    std::uint32_t Left = TSolveWorkArea::PollInterval;

    static void Poll(void* Context)
    {
        auto& P = *static_cast<TCountPoll*>(Context);
        if (--P.Left == 0) {
            P.Left = TSolveWorkArea::PollInterval;
            if (P.Flag->load(std::memory_order_relaxed))
                throw ESolveStopped("solve stopped");
        }
    }
};

}

bool TSolveWorkArea::SolveByPrunedSearch(TOpenCell* Node, int FixedOrderBudget)
{
    TPrunedSearch Search;
    Search.Begin();
    // A cell's domain is its candidates less what its units hold: deduction
    // can leave candidates that the tables already exclude.
    for (TOpenCell* N = Node; N != nullptr; N = N->Next) {
        const int X = N->X;
        const int Y = N->Y;
        const DigitBits::TBits Held = DigitBits::Of(ColumnDigits[X]) | DigitBits::Of(RowDigits[Y]) |
                                      DigitBits::Of(BlockDigits[BlockOf[Y][X]]);
        Search.OpenCell(CellOf(X, Y), static_cast<std::uint16_t>(DigitBits::Of(N->Cell->Candidates) & ~Held));
    }
    for (int I = 1; I <= 9; ++I) {
        Search.FreeDigits(I - 1, static_cast<std::uint16_t>(~DigitBits::Of(RowDigits[I])));
        Search.FreeDigits(9 + I - 1, static_cast<std::uint16_t>(~DigitBits::Of(ColumnDigits[I])));
        Search.FreeDigits(18 + I - 1, static_cast<std::uint16_t>(~DigitBits::Of(BlockDigits[I])));
    }
    Search.Finish();
    if (FPolling)
        Search.SetPoll([](void* Work) { static_cast<TSolveWorkArea*>(Work)->PollStop(); }, this);
    if (!Search.FindFirst(FixedOrderBudget))
        return false;
    for (TOpenCell* N = Node; N != nullptr; N = N->Next)
        N->Cell->Value = Search.Result()[static_cast<size_t>(CellOf(N->X, N->Y))];
    return true;
}

std::uint64_t CountSolutions(const TSudokuGrid& Grid, std::uint64_t Limit, const std::atomic<bool>* StopFlag)
{
    TArray1<unsigned, 9> Row{}, Column{}, Block{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            if (const int D = Grid[X][Y].Given; D != 0) {
                Row[Y] |= 1u << (D - 1);
                Column[X] |= 1u << (D - 1);
                Block[BlockOf[Y][X]] |= 1u << (D - 1);
            }
    TPrunedSearch Search;
    Search.Begin();
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            if (Grid[X][Y].Given == 0)
                Search.OpenCell(CellOf(X, Y), static_cast<std::uint16_t>(~(Row[Y] | Column[X] | Block[BlockOf[Y][X]])));
    for (int I = 1; I <= 9; ++I) {
        Search.FreeDigits(I - 1, static_cast<std::uint16_t>(~Row[I]));
        Search.FreeDigits(9 + I - 1, static_cast<std::uint16_t>(~Column[I]));
        Search.FreeDigits(18 + I - 1, static_cast<std::uint16_t>(~Block[I]));
    }
    Search.Finish();
    TCountPoll Poll{StopFlag};
    if (StopFlag != nullptr)
        Search.SetPoll(&TCountPoll::Poll, &Poll);
    return Search.Count(Limit);
}
