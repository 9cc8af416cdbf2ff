// The pruned search: propagation over digit masks, the fixed-order search
// for its first few hundred nodes, then completion tests that pick, cell by
// cell in list order, the smallest digit that still has a completion.

#include "PrunedSearch.h"

#include <bit>
#include <cstddef>

using std::size_t;

namespace {

constexpr std::array<std::uint8_t, 512> MakeBitCount()
{
    std::array<std::uint8_t, 512> Table{};
    for (unsigned M = 0; M < 512; ++M)
        Table[M] = static_cast<std::uint8_t>(std::popcount(M));
    return Table;
}
// A table, not std::popcount: without a popcount instruction in the target
// the look-up is the faster of the two.
constexpr std::array<std::uint8_t, 512> BitCount = MakeBitCount();

constexpr int RowUnit(int Cell) { return Cell / 9; }
constexpr int ColumnUnit(int Cell) { return 9 + Cell % 9; }
constexpr int BlockUnit(int Cell) { return 18 + 3 * (Cell / 27) + (Cell % 9) / 3; }

// The 20 cells that share a row, a column or a block with each cell.
constexpr std::array<std::array<std::uint8_t, 20>, 81> MakePeers()
{
    std::array<std::array<std::uint8_t, 20>, 81> Table{};
    for (int Cell = 0; Cell < 81; ++Cell) {
        int N = 0;
        for (int Other = 0; Other < 81; ++Other)
            if (Other != Cell && (RowUnit(Other) == RowUnit(Cell) || ColumnUnit(Other) == ColumnUnit(Cell) ||
                                  BlockUnit(Other) == BlockUnit(Cell)))
                Table[static_cast<size_t>(Cell)][static_cast<size_t>(N++)] = static_cast<std::uint8_t>(Other);
    }
    return Table;
}
constexpr std::array<std::array<std::uint8_t, 20>, 81> AllPeers = MakePeers();

// The three units of each cell, as bits of a unit set.
constexpr std::array<std::uint32_t, 81> MakeUnitsOf()
{
    std::array<std::uint32_t, 81> Table{};
    for (int Cell = 0; Cell < 81; ++Cell)
        Table[static_cast<size_t>(Cell)] = 1u << RowUnit(Cell) | 1u << ColumnUnit(Cell) | 1u << BlockUnit(Cell);
    return Table;
}
constexpr std::array<std::uint32_t, 81> UnitsOf = MakeUnitsOf();
constexpr std::uint32_t AllUnits = (1u << 27) - 1;

}

void TPrunedSearch::Begin()
{
    FUnits = {};
    FOpen = {};
    FOpenCount = 0;
    FRoot = {};
}

void TPrunedSearch::OpenCell(int Cell, std::uint16_t Domain)
{
    FOpen[static_cast<size_t>(Cell)] = true;
    FRoot.Domain[static_cast<size_t>(Cell)] = static_cast<std::uint16_t>(Domain & Digits);
    FRoot.Unset[Cell >> 6] |= std::uint64_t{1} << (Cell & 63);
    ++FOpenCount;
}

void TPrunedSearch::FreeDigits(int Unit, std::uint16_t Free)
{
    FUnits[static_cast<size_t>(Unit)].Free = static_cast<std::uint16_t>(Free & Digits);
}

void TPrunedSearch::Finish()
{
    for (int Cell = 0; Cell < 81; ++Cell) {
        if (!FOpen[static_cast<size_t>(Cell)])
            continue;
        for (const int U : {RowUnit(Cell), ColumnUnit(Cell), BlockUnit(Cell)}) {
            TUnit& Unit = FUnits[static_cast<size_t>(U)];
            Unit.Cells[Unit.Size++] = static_cast<std::uint8_t>(Cell);
        }
    }
    for (TUnit& Unit : FUnits)
        Unit.Exact = BitCount[Unit.Free] == Unit.Size;
    for (int Cell = 0; Cell < 81; ++Cell) {
        auto& Count = FPeerCount[static_cast<size_t>(Cell)];
        Count = 0;
        if (!FOpen[static_cast<size_t>(Cell)])
            continue;
        for (const std::uint8_t Other : AllPeers[static_cast<size_t>(Cell)])
            if (FOpen[Other])
                FPeers[static_cast<size_t>(Cell)][Count++] = Other;
    }
}

bool TPrunedSearch::Assign(TState& S, int Cell, std::uint16_t Bit)
{
    S.Domain[static_cast<size_t>(Cell)] = static_cast<std::uint16_t>(Bit | Assigned);
    S.Unset[Cell >> 6] &= ~(std::uint64_t{1} << (Cell & 63));
    FDirty |= UnitsOf[static_cast<size_t>(Cell)];
    const auto& Peers = FPeers[static_cast<size_t>(Cell)];
    const int Count = FPeerCount[static_cast<size_t>(Cell)];
    for (int K = 0; K < Count; ++K) {
        const int Peer = Peers[static_cast<size_t>(K)];
        std::uint16_t M = S.Domain[static_cast<size_t>(Peer)];
        // A peer with its digit has another one: Bit left it when it got it.
        if ((M & Bit) == 0)
            continue;
        M = static_cast<std::uint16_t>(M & ~Bit);
        S.Domain[static_cast<size_t>(Peer)] = M;
        FDirty |= UnitsOf[static_cast<size_t>(Peer)];
        if (M == 0)
            return false;
        if ((M & (M - 1)) == 0)
            FQueue[static_cast<size_t>(FQueueSize++)] = static_cast<std::uint8_t>(Peer);
    }
    return true;
}

bool TPrunedSearch::Propagate(TState& S)
{
    for (;;) {
        while (FQueueSize > 0) {
            const int Cell = FQueue[static_cast<size_t>(--FQueueSize)];
            const std::uint16_t M = S.Domain[static_cast<size_t>(Cell)];
            if ((M & Assigned) == 0 && !Assign(S, Cell, M))
                return false;
        }
        // Only the units where a domain changed since they were last looked
        // at can tell something new.
        if (FDirty == 0)
            return true;
        std::uint32_t Units = FDirty;
        FDirty = 0;
        for (; Units != 0; Units &= Units - 1) {
            const TUnit& Unit = FUnits[static_cast<size_t>(std::countr_zero(Units))];
            if (Unit.Size == 0)
                continue;
            std::uint16_t Once = 0, Twice = 0, Placed = 0;
            for (int K = 0; K < Unit.Size; ++K) {
                const std::uint16_t M = S.Domain[Unit.Cells[K]];
                const auto D = static_cast<std::uint16_t>(M & Digits);
                Twice |= Once & D;
                Once |= D;
                Placed |= D & static_cast<std::uint16_t>(0u - (M >> 9));
            }
            if (Once != Unit.Free) {
                // Fewer digits than cells: no assignment. Exactly as many:
                // every one of them is used.
                if (Unit.Exact)
                    return false;
                const int Have = BitCount[Once];
                if (Have < Unit.Size)
                    return false;
                if (Have > Unit.Size)
                    continue;
            } else if (!Unit.Exact) {
                continue;
            }
            for (std::uint16_t Hidden = Once & ~Twice & ~Placed; Hidden != 0; Hidden &= Hidden - 1) {
                const auto Bit = static_cast<std::uint16_t>(Hidden & (0u - Hidden));
                int Where = -1;
                for (int K = 0; K < Unit.Size; ++K)
                    if (S.Domain[Unit.Cells[K]] & Bit) {
                        Where = Unit.Cells[K];
                        break;
                    }
                // Another hidden digit of this unit took the only cell.
                if (Where < 0 || (S.Domain[static_cast<size_t>(Where)] & Assigned) != 0)
                    return false;
                if (!Assign(S, Where, Bit))
                    return false;
            }
        }
    }
}

int TPrunedSearch::MostConstrained(const TState& S) const
{
    int Best = -1;
    int BestCount = 10;
    for (int W = 0; W < 2; ++W) {
        for (std::uint64_t Left = S.Unset[W]; Left != 0; Left &= Left - 1) {
            const int Cell = 64 * W + std::countr_zero(Left);
            const int N = BitCount[S.Domain[static_cast<size_t>(Cell)]];
            if (N < BestCount) {
                Best = Cell;
                BestCount = N;
                if (N <= 2)
                    return Best;
            }
        }
    }
    return Best;
}

void TPrunedSearch::Record(const TState& S)
{
    auto& Into = FKeepTwo && FFound == 1 ? FSecond : FResult;
    for (int Cell = 0; Cell < 81; ++Cell)
        Into[static_cast<size_t>(Cell)] = FOpen[static_cast<size_t>(Cell)]
                                              ? static_cast<std::uint8_t>(std::countr_zero(static_cast<unsigned>(
                                                    S.Domain[static_cast<size_t>(Cell)] & Digits)) + 1)
                                              : 0;
    ++FFound;
}

bool TPrunedSearch::Place(TState& S, int Cell, std::uint16_t Bit)
{
    FQueueSize = 0;
    FDirty = 0;
    return Assign(S, Cell, Bit) && Propagate(S);
}

std::uint64_t TPrunedSearch::SearchAll(int Depth, std::uint64_t Limit)
{
    const TState& S = FStack[static_cast<size_t>(Depth)];
    const int Cell = MostConstrained(S);
    if (Cell < 0) {
        if (FRecord)
            Record(S);
        return 1;
    }
    std::uint64_t Found = 0;
    TState& Child = FStack[static_cast<size_t>(Depth + 1)];
    for (std::uint16_t Left = S.Domain[static_cast<size_t>(Cell)]; Left != 0; Left &= Left - 1) {
        Poll();
        Child = S;
        if (!Place(Child, Cell, static_cast<std::uint16_t>(Left & (0u - Left))))
            continue;
        Found += SearchAll(Depth + 1, Limit - Found);
        if (Found >= Limit)
            break;
    }
    return Found;
}

int TPrunedSearch::FixedOrder(int Depth, int& Budget)
{
    const TState& S = FStack[static_cast<size_t>(Depth)];
    const int Cell = S.Unset[0] != 0 ? std::countr_zero(S.Unset[0])
                     : S.Unset[1] != 0 ? 64 + std::countr_zero(S.Unset[1])
                                       : -1;
    if (Cell < 0) {
        Record(S);
        return 1;
    }
    TState& Child = FStack[static_cast<size_t>(Depth + 1)];
    for (std::uint16_t Left = S.Domain[static_cast<size_t>(Cell)]; Left != 0; Left &= Left - 1) {
        if (--Budget < 0)
            return -1;
        Poll();
        Child = S;
        if (!Place(Child, Cell, static_cast<std::uint16_t>(Left & (0u - Left))))
            continue;
        if (const int R = FixedOrder(Depth + 1, Budget); R != 0)
            return R;
    }
    return 0;
}

bool TPrunedSearch::Probe()
{
    // FResult holds an assignment that the root state, FStack[0], allows.
    // Each open cell in list order gets the smallest digit that has a
    // completion: a smaller digit than the known assignment's is tested by
    // a search for any completion, which replaces the known one when found.
    TState& Root = FStack[0];
    TState& Trial = FStack[1];
    FKeepTwo = false;
    for (int Cell = 0; Cell < 81; ++Cell) {
        if ((Root.Unset[Cell >> 6] >> (Cell & 63) & 1) == 0)
            continue;
        const auto Known = static_cast<std::uint16_t>(1u << (FResult[static_cast<size_t>(Cell)] - 1));
        bool Replaced = false;
        for (std::uint16_t Smaller; (Smaller = Root.Domain[static_cast<size_t>(Cell)] & (Known - 1)) != 0;) {
            const auto Bit = static_cast<std::uint16_t>(Smaller & (0u - Smaller));
            Poll();
            Trial = Root;
            if (Place(Trial, Cell, Bit)) {
                FFound = 0;
                if (SearchAll(1, 1) == 1) {
                    Root = Trial;
                    Replaced = true;
                    break;
                }
            }
            // No completion with this digit here: it goes, and what follows
            // from that is propagated. The known assignment still holds.
            FQueueSize = 0;
            auto& M = Root.Domain[static_cast<size_t>(Cell)];
            M = static_cast<std::uint16_t>(M & ~Bit);
            FDirty = UnitsOf[static_cast<size_t>(Cell)];
            if ((M & (M - 1)) == 0)
                FQueue[static_cast<size_t>(FQueueSize++)] = static_cast<std::uint8_t>(Cell);
            if (!Propagate(Root))
                return false;
        }
        if (!Replaced && (Root.Domain[static_cast<size_t>(Cell)] & Assigned) == 0) {
            if (!Place(Root, Cell, Known))
                return false;
        }
    }
    return true;
}

bool TPrunedSearch::StartAtRoot(bool Record)
{
    FNodes = 0;
    FFound = 0;
    FKeepTwo = false;
    FRecord = Record;
    FQueueSize = 0;
    FDirty = AllUnits;
    TState& Root = FStack[0];
    Root = FRoot;
    for (int Cell = 0; Cell < 81; ++Cell) {
        if (!FOpen[static_cast<size_t>(Cell)])
            continue;
        const std::uint16_t M = Root.Domain[static_cast<size_t>(Cell)];
        if (M == 0)
            return false;
        if ((M & (M - 1)) == 0)
            FQueue[static_cast<size_t>(FQueueSize++)] = static_cast<std::uint8_t>(Cell);
    }
    return Propagate(Root);
}

bool TPrunedSearch::FindFirst(int Budget)
{
    if (!StartAtRoot(true))
        return false;
    // Most puzzles end here: with propagation, the search in list order
    // meets few dead ends.
    if (const int R = FixedOrder(0, Budget); R >= 0)
        return R == 1;
    // Two completions at most, most constrained cell first: none, the search
    // fails; one, it is the first; two, the smaller is where the completion
    // tests start.
    FFound = 0;
    FKeepTwo = true;
    const std::uint64_t Found = SearchAll(0, 2);
    FKeepTwo = false;
    if (Found == 0)
        return false;
    if (Found == 1)
        return true;
    if (FSecond < FResult)
        FResult = FSecond;
    return Probe();
}

std::uint64_t TPrunedSearch::Count(std::uint64_t Limit)
{
    if (Limit == 0 || !StartAtRoot(false))
        return 0;
    return SearchAll(0, Limit);
}
