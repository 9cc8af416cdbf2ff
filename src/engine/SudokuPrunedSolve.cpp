// The pruned search on a solve's work area, and the count of solutions of
// a puzzle's givens.
//
// Two searches give the same answers by different ways: the band search,
// fast at every node, and the search on digit masks, whose rules (every
// naked and hidden subset of a unit, each digit's rows matched to columns)
// cost more a node but refute at once some sparse states that the band
// search needs millions of nodes for. Where both can run, they take turns,
// each from the start with four times the nodes of its last turn, so that a
// problem costs at most a few times what the better of the two needs;
// within the band search's turn, the two take turns in the same way on a
// completion test that it does not settle soon. Where settled cells repeat
// a digit, only the second applies: all its rules from the root, in list
// order for its first few dozen nodes, then most constrained first, the two
// ways in turns.

#include "BandSearch.h"
#include "DigitBits.h"
#include "PrunedSearch.h"
#include "SolveWorkArea.h"

#include <optional>
#include <utility>

namespace {

// The digits that the settled cells of each unit hold, by the search's
// unit numbers.
using THeld = std::array<std::uint16_t, 27>;

// A problem: each cell's settled digit (0 for an open cell) and each open
// cell's digits, cells numbered in row order.
struct TProblem {
    std::array<std::uint8_t, 81> Settled{};
    std::array<std::uint16_t, 81> Domain{};
    THeld Held{};
};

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

void LoadDigitMasks(TPrunedSearch& Search, const TProblem& P)
{
    Search.Begin();
    for (int Cell = 0; Cell < 81; ++Cell)
        if (P.Settled[static_cast<size_t>(Cell)] == 0)
            Search.OpenCell(Cell, P.Domain[static_cast<size_t>(Cell)]);
    for (int U = 0; U < 27; ++U)
        Search.FreeDigits(U, static_cast<std::uint16_t>(~P.Held[static_cast<size_t>(U)]));
    Search.Finish();
}

// The nodes of the band search's first turn, and how many of its nodes one
// node of the search on digit masks is worth: about the ratio of their
// times a node on the sparse puzzles where either search needs more than
// its first turn (3 to 4 µs against a few tenths). The first turn is large
// enough for the band search's completion tests to hand the long ones over
// (below) within it.
constexpr std::uint64_t FirstTurnNodes = 4000;
constexpr std::uint64_t NodeWorth = 16;

// The band search's nodes on one completion test before the search on
// digit masks takes a turn at it (within the band search's turn, its nodes
// counted at NodeWorth; then each again with four times as many): most
// tests end within a descent of a few dozen nodes, and those that do not
// are mostly boards without a completion, which the band search may need
// thousands of nodes to refute and the subset and matching rules none at
// all (their propagation refutes the board), though on some the band
// search is the faster. Since a cut turn costs no more than its nodes, 30
// does best on the hunted puzzles: 6% fewer instructions in all than 50,
// and the slowest regular board in two thirds of what it takes at 50. At
// 20 or 25, more of the descents that find a completion are cut, and one
// board takes twice as long; from 50 on, the refutations cost more.
// But a descent takes about a node for each open cell: on a board of a
// few givens, 30 cut every one (four times the instructions of 50 on the
// sparsest hunted puzzles), so a test's first turn has at least one node
// and a half for each open cell of its board (a fifth fewer instructions
// in all on the hunted puzzles than 30 alone; two a cell does about as
// well).
constexpr std::uint64_t TestNodes = 30;
constexpr std::uint64_t TestHalfNodesPerCell = 3;

// A problem from the settled digits and the open cells' domains, as the
// band search gives a test's board, into Masks.
void LoadDigitMasks(TPrunedSearch& Masks, const std::array<std::uint8_t, 81>& Settled,
                    const std::array<std::uint16_t, 81>& Domain)
{
    TProblem P;
    P.Settled = Settled;
    P.Domain = Domain;
    for (int Cell = 0; Cell < 81; ++Cell)
        if (const int D = Settled[static_cast<size_t>(Cell)]; D != 0)
            Hold(P.Held, Cell % 9 + 1, Cell / 9 + 1, static_cast<std::uint16_t>(1u << (D - 1)));
    LoadDigitMasks(Masks, P);
}

// Runs Band and Masks in turns: Band(Nodes) and Masks(Nodes) give the
// answer, or nothing when they gave up after Nodes nodes.
template <class TAnswer, class TBand, class TMasks>
TAnswer TakeTurns(TBand&& Band, TMasks&& Masks)
{
    for (std::uint64_t Nodes = FirstTurnNodes;; Nodes *= 4) {
        if (const std::optional<TAnswer> A = Band(Nodes))
            return *A;
        if (const std::optional<TAnswer> A = Masks(Nodes / NodeWorth))
            return *A;
    }
}

using TPoller = void (*)(void*);

// The first assignment in list order, into Result. A test's Budget, when
// not negative, replaces each search's own for its search in list order.
bool FindFirst(const TProblem& P, int Budget, TPoller Poll, void* Context, std::array<std::uint8_t, 81>& Result)
{
    TBandSearch Band;
    TPrunedSearch Masks;
    Masks.SetPoll(Poll, Context);
    if (!Band.Load(P.Settled, P.Domain)) {
        // Settled cells that repeat a digit: the search on digit masks alone.
        LoadDigitMasks(Masks, P);
        const bool Found = Masks.FindFirst(Budget >= 0 ? Budget : TPrunedSearch::IrregularFixedOrderBudget);
        Result = Masks.Result();
        return Found;
    }
    Band.SetPoll(Poll, Context);
    bool MasksLoaded = false;
    // The band search's long completion tests take turns with Masks, which
    // then holds a test's problem rather than this one.
    struct TTests {
        TPrunedSearch& Masks;
        bool& MasksLoaded;
    } Tests{Masks, MasksLoaded};
    Band.SetOtherSearch(
        [](void* Tested, const std::array<std::uint8_t, 81>& Settled, const std::array<std::uint16_t, 81>& Domain,
           std::uint64_t NodeLimit, std::array<std::uint8_t, 81>& Completion, std::uint64_t& Nodes) {
            TTests& T = *static_cast<TTests*>(Tested);
            T.MasksLoaded = false;
            LoadDigitMasks(T.Masks, Settled, Domain);
            const int Found = T.Masks.FindAnyWithin(NodeLimit);
            Nodes = T.Masks.Nodes();
            Completion = T.Masks.Result();
            return Found;
        },
        &Tests, NodeWorth, TestNodes, TestHalfNodesPerCell);
    return TakeTurns<bool>(
        [&](std::uint64_t Nodes) -> std::optional<bool> {
            const int R = Band.FindFirstWithin(Budget >= 0 ? Budget : TBandSearch::FixedOrderBudget, Nodes);
            if (R < 0)
                return std::nullopt;
            Result = Band.Result();
            return R == 1;
        },
        [&](std::uint64_t Nodes) -> std::optional<bool> {
            // Once the band search has an assignment and is in its completion
            // tests, each long test already takes turns with Masks; a turn at
            // the whole problem from the start would only make again what the
            // band search's next turn goes on with.
            if (Band.Probing())
                return std::nullopt;
            if (!std::exchange(MasksLoaded, true))
                LoadDigitMasks(Masks, P);
            const int R = Masks.FindFirstWithin(Nodes);
            if (R < 0)
                return std::nullopt;
            Result = Masks.Result();
            return R == 1;
        });
}

}

bool TSolveWorkArea::SolveByPrunedSearch(TOpenCell* Node)
{
    TProblem P;
    for (int I = 1; I <= 9; ++I) {
        P.Held[static_cast<size_t>(TPrunedSearch::RowUnit(I))] = static_cast<std::uint16_t>(DigitBits::Of(RowDigits[I]));
        P.Held[static_cast<size_t>(TPrunedSearch::ColumnUnit(I))] = static_cast<std::uint16_t>(DigitBits::Of(ColumnDigits[I]));
        P.Held[static_cast<size_t>(TPrunedSearch::BlockUnit(I))] = static_cast<std::uint16_t>(DigitBits::Of(BlockDigits[I]));
    }
    // The cells that the search leaves alone keep their digits.
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            P.Settled[static_cast<size_t>(TPrunedSearch::CellOf(X, Y))] = FGrid[X][Y].Value;
    // An open cell's digits: its candidates less what its units hold, as
    // DomainOf gives them, from the bits and the block its node keeps.
    for (TOpenCell* N = Node; N != nullptr; N = N->Next) {
        const auto Cell = static_cast<size_t>(TPrunedSearch::CellOf(N->X, N->Y));
        const TNodeBits& Bits = BitsOf(N);
        const auto Taken = static_cast<unsigned>(P.Held[static_cast<size_t>(TPrunedSearch::RowUnit(N->Y))] |
                                                 P.Held[static_cast<size_t>(TPrunedSearch::ColumnUnit(N->X))] |
                                                 P.Held[static_cast<size_t>(TPrunedSearch::BlockUnit(Bits.Block))]);
        P.Settled[Cell] = 0;
        P.Domain[Cell] = static_cast<std::uint16_t>(Bits.Candidates & ~Taken);
    }
    const TPoller Poll = FPolling ? TPoller([](void* Work) { static_cast<TSolveWorkArea*>(Work)->PollStop(); }) : nullptr;
    std::array<std::uint8_t, 81> Result{};
    if (!FindFirst(P, FSolver.FixedOrderBudget, Poll, this, Result))
        return false;
    for (TOpenCell* N = Node; N != nullptr; N = N->Next)
        N->Cell->Value = Result[static_cast<size_t>(TPrunedSearch::CellOf(N->X, N->Y))];
    return true;
}

std::uint64_t CountSolutions(const TSudokuGrid& Grid, std::uint64_t Limit, const std::atomic<bool>* StopFlag)
{
    TProblem P;
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            if (const int D = Grid[X][Y].Given; D != 0) {
                Hold(P.Held, X, Y, static_cast<std::uint16_t>(1u << (D - 1)));
                P.Settled[static_cast<size_t>(TPrunedSearch::CellOf(X, Y))] = static_cast<std::uint8_t>(D);
            }
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            if (Grid[X][Y].Given == 0)
                P.Domain[static_cast<size_t>(TPrunedSearch::CellOf(X, Y))] = DomainOf(P.Held, X, Y, 0x1FF);
    // Without a work area, the count keeps a stop countdown of its own,
    // the work area's kind.
    TStopCountdown Countdown(StopFlag);
    const TPoller Poll = StopFlag != nullptr ? TPoller([](void* C) { static_cast<TStopCountdown*>(C)->Poll(); }) : nullptr;
    TBandSearch Band;
    TPrunedSearch Masks;
    Masks.SetPoll(Poll, &Countdown);
    if (!Band.Load(P.Settled, P.Domain)) {
        LoadDigitMasks(Masks, P);
        return Masks.Count(Limit);
    }
    Band.SetPoll(Poll, &Countdown);
    std::uint64_t Count = 0;
    bool MasksLoaded = false;
    return TakeTurns<std::uint64_t>(
        [&](std::uint64_t Nodes) -> std::optional<std::uint64_t> {
            if (!Band.CountWithin(Limit, Nodes, Count))
                return std::nullopt;
            return Count;
        },
        [&](std::uint64_t Nodes) -> std::optional<std::uint64_t> {
            if (!std::exchange(MasksLoaded, true))
                LoadDigitMasks(Masks, P);
            if (!Masks.CountWithin(Limit, Nodes, Count))
                return std::nullopt;
            return Count;
        });
}
