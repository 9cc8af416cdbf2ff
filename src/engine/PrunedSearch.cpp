// The pruned search: propagation over digit masks, units, bands and
// stacks, the fixed-order search for its first few hundred nodes, then
// completion tests that pick, cell by cell in list order, the smallest
// digit that still has a completion.

#include "PrunedSearch.h"
#include "UnitSubsets.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <utility>

using std::size_t;

namespace {

using UnitSubsets::BitCount;

constexpr int RowOfCell(int Cell) { return TPrunedSearch::UnitsOfCell(Cell)[0]; }
constexpr int ColumnOfCell(int Cell) { return TPrunedSearch::UnitsOfCell(Cell)[1]; }
constexpr int BlockOfCell(int Cell) { return TPrunedSearch::UnitsOfCell(Cell)[2]; }

// The 20 cells that share a row, a column or a block with each cell.
constexpr std::array<std::array<std::uint8_t, 20>, 81> MakePeers()
{
    std::array<std::array<std::uint8_t, 20>, 81> Table{};
    for (int Cell = 0; Cell < 81; ++Cell) {
        int N = 0;
        for (int Other = 0; Other < 81; ++Other)
            if (Other != Cell && (RowOfCell(Other) == RowOfCell(Cell) || ColumnOfCell(Other) == ColumnOfCell(Cell) ||
                                  BlockOfCell(Other) == BlockOfCell(Cell)))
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
        for (const int U : TPrunedSearch::UnitsOfCell(Cell))
            Table[static_cast<size_t>(Cell)] |= 1u << U;
    return Table;
}
constexpr std::array<std::uint32_t, 81> UnitsOf = MakeUnitsOf();
constexpr std::uint32_t AllUnits = (1u << 27) - 1;

// Bands 0..2 are the rows 1-3, 4-6 and 7-9; bands 3..5 the stacks, columns
// 1-3, 4-6 and 7-9. In each, line i (a row or a column) meets block j in
// the mini-line Cells[i][j].
struct TBandShape {
    std::uint8_t Line[3];
    std::uint8_t Block[3];
    std::uint8_t Cells[3][3][3];
};

constexpr std::array<TBandShape, 6> MakeBands()
{
    std::array<TBandShape, 6> Table{};
    for (int B = 0; B < 3; ++B) {
        TBandShape& Band = Table[static_cast<size_t>(B)];
        TBandShape& Stack = Table[static_cast<size_t>(3 + B)];
        for (int I = 0; I < 3; ++I) {
            Band.Line[I] = static_cast<std::uint8_t>(TPrunedSearch::RowUnit(3 * B + I + 1));
            Band.Block[I] = static_cast<std::uint8_t>(TPrunedSearch::BlockUnit(3 * B + I + 1));
            Stack.Line[I] = static_cast<std::uint8_t>(TPrunedSearch::ColumnUnit(3 * B + I + 1));
            Stack.Block[I] = static_cast<std::uint8_t>(TPrunedSearch::BlockUnit(3 * I + B + 1));
            for (int J = 0; J < 3; ++J)
                for (int K = 0; K < 3; ++K) {
                    Band.Cells[I][J][K] = static_cast<std::uint8_t>(9 * (3 * B + I) + 3 * J + K);
                    Stack.Cells[I][J][K] = static_cast<std::uint8_t>(9 * (3 * J + K) + 3 * B + I);
                }
        }
    }
    return Table;
}
constexpr std::array<TBandShape, 6> Bands = MakeBands();

// The band and the stack of each cell, as bits of a band set.
constexpr std::array<std::uint8_t, 81> MakeBandsOf()
{
    std::array<std::uint8_t, 81> Table{};
    for (int Cell = 0; Cell < 81; ++Cell)
        Table[static_cast<size_t>(Cell)] = static_cast<std::uint8_t>(1u << (Cell / 27) | 1u << (3 + Cell % 9 / 3));
    return Table;
}
constexpr std::array<std::uint8_t, 81> BandsOf = MakeBandsOf();
constexpr std::uint32_t AllBands = (1u << 6) - 1;

// Whether one digit can still go once into each line and each block of a
// band that needs it: Fits[Pattern] has bit 8 * Lines + Blocks set when
// the mini-lines of Pattern (bit 3 * i + j for line i and block j) hold
// distinct lines and distinct blocks for the lines of Lines and the blocks
// of Blocks (3 bits each). A set of mini-lines with at most one in each
// line and each block is a matching; a pattern fits when it holds one that
// reaches the lines and blocks asked for.
constexpr std::array<std::uint64_t, 512> MakeFits()
{
    std::array<std::uint64_t, 512> Table{};
    // Every matching: line i takes block Choice[i], or none (3).
    for (int Code = 0; Code < 64; ++Code) {
        const int Choice[3] = {Code & 3, Code >> 2 & 3, Code >> 4 & 3};
        int Edges = 0, Lines = 0, Blocks = 0;
        bool Matching = true;
        for (int I = 0; I < 3; ++I) {
            if (Choice[I] == 3)
                continue;
            if (Choice[I] > 2 || (Blocks >> Choice[I] & 1) != 0)
                Matching = false;
            else {
                Edges |= 1 << (3 * I + Choice[I]);
                Lines |= 1 << I;
                Blocks |= 1 << Choice[I];
            }
        }
        if (!Matching)
            continue;
        // The asks it meets: every subset of its lines with every subset
        // of its blocks.
        for (int L = 0; L < 8; ++L)
            for (int B = 0; B < 8; ++B)
                if ((L & ~Lines) == 0 && (B & ~Blocks) == 0)
                    Table[static_cast<size_t>(Edges)] |= std::uint64_t{1} << (8 * L + B);
    }
    // A pattern fits what any of its subsets fits.
    for (int Bit = 0; Bit < 9; ++Bit)
        for (int P = 0; P < 512; ++P)
            if ((P >> Bit & 1) != 0)
                Table[static_cast<size_t>(P)] |= Table[static_cast<size_t>(P & ~(1 << Bit))];
    return Table;
}
constexpr std::array<std::uint64_t, 512> Fits = MakeFits();


// The transpose of nine rows of nine bits: bit c of row r becomes bit r of
// row c. The first eight of each in a 64-bit word, turned in three swaps of
// bit blocks (rows of one, two and four bits); the ninth row and column
// apart.
std::array<std::uint16_t, 9> Transposed(const std::array<std::uint16_t, 9>& Rows)
{
    std::uint64_t X = 0;
    for (int R = 0; R < 8; ++R)
        X |= static_cast<std::uint64_t>(Rows[static_cast<size_t>(R)] & 0xFFu) << (8 * R);
    std::uint64_t T = (X ^ (X >> 7)) & 0x00AA00AA00AA00AAull;
    X ^= T ^ (T << 7);
    T = (X ^ (X >> 14)) & 0x0000CCCC0000CCCCull;
    X ^= T ^ (T << 14);
    T = (X ^ (X >> 28)) & 0x00000000F0F0F0F0ull;
    X ^= T ^ (T << 28);
    std::array<std::uint16_t, 9> Columns;
    for (int C = 0; C < 8; ++C)
        Columns[static_cast<size_t>(C)] =
            static_cast<std::uint16_t>((X >> (8 * C) & 0xFFu) | (Rows[8] >> C & 1u) << 8);
    std::uint16_t Last = 0;
    for (int R = 0; R < 9; ++R)
        Last = static_cast<std::uint16_t>(Last | (Rows[static_cast<size_t>(R)] >> 8 & 1u) << R);
    Columns[8] = Last;
    return Columns;
}

// For each of nine bits, how many of the sets added hold it, in four bit
// planes: the sets added bit by bit, nine digits at once.
struct TBitPlanes {
    unsigned P0 = 0, P1 = 0, P2 = 0, P3 = 0;
    void Add(unsigned M)
    {
        const unsigned Carry0 = P0 & M;
        P0 ^= M;
        const unsigned Carry1 = P1 & Carry0;
        P1 ^= Carry0;
        P3 |= P2 & Carry1;
        P2 ^= Carry1;
    }
    int CountOf(int Bit) const
    {
        return static_cast<int>((P0 >> Bit & 1u) + 2 * (P1 >> Bit & 1u) + 4 * (P2 >> Bit & 1u) +
                                8 * (P3 >> Bit & 1u));
    }
};

// How many of the nine digit sets of Units (of one kind) hold each digit.
std::array<int, 9> UnitsPerDigit(const std::uint16_t* Units)
{
    TBitPlanes Planes;
    for (int U = 0; U < 9; ++U)
        Planes.Add(Units[U]);
    std::array<int, 9> Count;
    for (int D = 0; D < 9; ++D)
        Count[static_cast<size_t>(D)] = Planes.CountOf(D);
    return Count;
}

// Matches each of the Size cells to a digit of its Domain, no two cells the
// same digit (augmenting paths, breadth first); Owner[d] is then the cell
// that took digit d + 1, or -1. False when there is no such matching.
bool Match(const std::array<std::uint16_t, 9>& Domain, int Size, std::array<std::int8_t, 9>& Owner)
{
    Owner.fill(-1);
    // Most cells get a digit no other cell took yet; the others need a path.
    std::uint16_t Taken = 0;
    std::uint16_t Unmatched = 0;
    for (int K = 0; K < Size; ++K) {
        const auto Free = static_cast<std::uint16_t>(Domain[static_cast<size_t>(K)] & ~Taken);
        if (Free == 0) {
            Unmatched = static_cast<std::uint16_t>(Unmatched | 1u << K);
            continue;
        }
        const int D = std::countr_zero(Free);
        Owner[static_cast<size_t>(D)] = static_cast<std::int8_t>(K);
        Taken = static_cast<std::uint16_t>(Taken | 1u << D);
    }
    for (; Unmatched != 0; Unmatched &= Unmatched - 1) {
        const int K = std::countr_zero(Unmatched);
        // The digits that cell K, and the cells that own them, could take;
        // From records the path: the digit whose owner reached each one, or
        // -1 for K itself.
        std::array<std::int8_t, 9> From;
        std::uint16_t Seen = Domain[static_cast<size_t>(K)];
        std::uint16_t Frontier = Seen;
        for (std::uint16_t F = Frontier; F != 0; F &= F - 1)
            From[static_cast<size_t>(std::countr_zero(F))] = -1;
        int Free = -1;
        while (Frontier != 0 && Free < 0) {
            std::uint16_t Next = 0;
            for (std::uint16_t F = Frontier; F != 0; F &= F - 1) {
                const int D = std::countr_zero(F);
                const int O = Owner[static_cast<size_t>(D)];
                if (O < 0) {
                    Free = D;
                    break;
                }
                const auto New = static_cast<std::uint16_t>(Domain[static_cast<size_t>(O)] & ~Seen);
                for (std::uint16_t G = New; G != 0; G &= G - 1)
                    From[static_cast<size_t>(std::countr_zero(G))] = static_cast<std::int8_t>(D);
                Seen |= New;
                Next |= New;
            }
            Frontier = Next;
        }
        if (Free < 0)
            return false;
        // Each digit of the path goes to the cell that owned the digit it
        // was reached from.
        for (int D = Free; D >= 0;) {
            const int Prev = From[static_cast<size_t>(D)];
            Owner[static_cast<size_t>(D)] = static_cast<std::int8_t>(Prev < 0 ? K : Owner[static_cast<size_t>(Prev)]);
            D = Prev;
        }
    }
    return true;
}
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
        for (const int U : UnitsOfCell(Cell)) {
            TUnit& Unit = FUnits[static_cast<size_t>(U)];
            Unit.Cells[Unit.Size++] = static_cast<std::uint8_t>(Cell);
        }
    }
    FRegular = true;
    for (TUnit& Unit : FUnits) {
        Unit.Exact = BitCount[Unit.Free] == Unit.Size;
        FRegular = FRegular && Unit.Exact;
    }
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
    FDirtyBands |= BandsOf[static_cast<size_t>(Cell)];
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
        FDirtyBands |= BandsOf[static_cast<size_t>(Peer)];
        if (M == 0) {
            FConflict = UnitsOf[static_cast<size_t>(Peer)];
            return false;
        }
        if ((M & (M - 1)) == 0)
            FQueue[static_cast<size_t>(FQueueSize++)] = static_cast<std::uint8_t>(Peer);
    }
    return true;
}

bool TPrunedSearch::Remove(TState& S, int Cell, std::uint16_t Mask)
{
    std::uint16_t M = S.Domain[static_cast<size_t>(Cell)];
    if ((M & Mask) == 0)
        return true;
    M = static_cast<std::uint16_t>(M & ~Mask);
    S.Domain[static_cast<size_t>(Cell)] = M;
    FDirty |= UnitsOf[static_cast<size_t>(Cell)];
    FDirtyBands |= BandsOf[static_cast<size_t>(Cell)];
    if ((M & Digits) == 0) {
        FConflict = UnitsOf[static_cast<size_t>(Cell)];
        return false;
    }
    if ((M & (M - 1)) == 0)
        FQueue[static_cast<size_t>(FQueueSize++)] = static_cast<std::uint8_t>(Cell);
    return true;
}

bool TPrunedSearch::Needed(const TState& S, int Unit, std::uint16_t All, std::uint16_t& Need) const
{
    // As many digits as cells, the common case: each is used. Fewer: no
    // assignment.
    const int Have = BitCount[All];
    const int Size = FUnits[static_cast<size_t>(Unit)].Size;
    if (Have > Size)
        return NeededWithSpare(S, Unit, All, Need);
    Need = All;
    return Have == Size;
}

bool TPrunedSearch::NeededWithSpare(const TState& S, int Unit, std::uint16_t All, std::uint16_t& Need) const
{
    const TUnit& U = FUnits[static_cast<size_t>(Unit)];
    // More digits than cells: a digit is needed unless the cell that took
    // it in a matching can move to a digit no cell took, directly or
    // through a chain of cells that move on.
    std::array<std::uint16_t, 9> Domain{};
    for (int K = 0; K < U.Size; ++K)
        Domain[static_cast<size_t>(K)] = static_cast<std::uint16_t>(S.Domain[U.Cells[K]] & Digits);
    std::array<std::int8_t, 9> Owner;
    if (!Match(Domain, U.Size, Owner))
        return false;
    std::uint16_t Taken = 0;
    for (int D = 0; D < 9; ++D)
        if (Owner[static_cast<size_t>(D)] >= 0)
            Taken = static_cast<std::uint16_t>(Taken | 1u << D);
    // Avoidable: the digits no cell took, and those whose owner can take an
    // avoidable one.
    auto Avoidable = static_cast<std::uint16_t>(All & ~Taken);
    for (bool Grew = true; Grew;) {
        Grew = false;
        for (std::uint16_t T = Taken & ~Avoidable; T != 0; T &= T - 1) {
            const int D = std::countr_zero(T);
            if ((Domain[static_cast<size_t>(Owner[static_cast<size_t>(D)])] & Avoidable) != 0) {
                Avoidable = static_cast<std::uint16_t>(Avoidable | 1u << D);
                Grew = true;
            }
        }
    }
    Need = static_cast<std::uint16_t>(Taken & ~Avoidable);
    return true;
}

bool TPrunedSearch::FilterByMatching(TState& S, int UnitNumber)
{
    // The unit's open cells take distinct digits: a matching of every cell
    // to a digit. A digit stays with a cell only when some such matching
    // gives it there: the digit of the cell in one matching, a digit that
    // matching leaves spare, or that of a cell B that A could take B's digit
    // from, B then moving on (A points to B when A could take B's digit;
    // turning a cycle, or shifting a chain towards a spare digit, gives
    // another matching). With as many digits as cells this is every naked
    // and hidden subset of the unit at once. The cells with their digit are
    // left out: their peers have lost it.
    const TUnit& Unit = FUnits[static_cast<size_t>(UnitNumber)];
    std::array<std::uint16_t, 9> Domain{};
    std::array<std::uint8_t, 9> Cell{};
    // Something to take needs a subset: K cells with K digits among them
    // (naked), or K digits with K cells among them (hidden), 2 <= K; the
    // other cells of a naked subset hold a hidden one, and the other digits
    // of a hidden one a naked one, so one of the two has K <= Open / 2. A
    // naked subset needs K cells of at most K digits, a hidden one K digits
    // of at most K places: without them there is nothing to take.
    std::array<std::uint8_t, 10> WithCount{};
    TBitPlanes PlaceCounts; // how many places each digit has
    int Open = 0;
    for (int K = 0; K < Unit.Size; ++K) {
        const std::uint16_t M = S.Domain[Unit.Cells[K]];
        if ((M & Assigned) != 0)
            continue;
        Cell[static_cast<size_t>(Open)] = Unit.Cells[K];
        Domain[static_cast<size_t>(Open++)] = M;
        ++WithCount[BitCount[M]];
        PlaceCounts.Add(M);
    }
    const auto [P0, P1, P2, P3] = PlaceCounts;
    const auto Present = static_cast<std::uint16_t>(P0 | P1 | P2 | P3);
    const std::uint16_t AtMostPlaces[5] = {0, 0, static_cast<std::uint16_t>(Present & ~(P2 | P3) & ~(P1 & P0)),
                                           static_cast<std::uint16_t>(Present & ~(P2 | P3)),
                                           static_cast<std::uint16_t>(Present & ~P3 & ~(P2 & (P1 | P0)))};
    // With more digits than cells (the unit's settled cells repeat a
    // digit), a digit need not be used, and there is no such shortcut.
    const bool Tight = BitCount[Present] == Open;
    bool Subset = !Tight;
    for (int K = 2, AtMost = WithCount[1] + WithCount[2]; 2 * K <= Open && !Subset;
         AtMost += WithCount[static_cast<size_t>(++K)])
        Subset = AtMost >= K || BitCount[AtMostPlaces[K]] >= K;
    if (!Subset)
        return true;
    // The counts allow a subset; most often none takes anything, which the
    // subsets themselves, tried in order and left as soon as they hold too
    // many, show at less cost than the matching.
    if (Tight) {
        std::array<std::uint16_t, 9> PlacesOf{}; // by digit: its cells, as bits
        for (int K = 0; K < Open; ++K)
            for (std::uint16_t M = Domain[static_cast<size_t>(K)]; M != 0; M &= M - 1)
                PlacesOf[static_cast<size_t>(std::countr_zero(M))] |= static_cast<std::uint16_t>(1u << K);
        std::array<std::uint16_t, 9> Places{};
        int Kept = 0;
        for (std::uint16_t M = Present; M != 0; M &= M - 1)
            Places[static_cast<size_t>(Kept++)] = PlacesOf[static_cast<size_t>(std::countr_zero(M))];
        if (!UnitSubsets::SubsetThatTakes(Domain.data(), Open, Open / 2) &&
            !UnitSubsets::SubsetThatTakes(Places.data(), Kept, Open / 2))
            return true;
    }
    std::array<std::int8_t, 9> Owner;
    if (!Match(Domain, Open, Owner)) {
        FConflict = 1u << UnitNumber;
        return false;
    }
    std::array<std::uint16_t, 9> Mine{}; // by cell: its digit in the matching
    std::uint16_t Taken = 0;
    for (int D = 0; D < 9; ++D)
        if (Owner[static_cast<size_t>(D)] >= 0) {
            Mine[static_cast<size_t>(Owner[static_cast<size_t>(D)])] = static_cast<std::uint16_t>(1u << D);
            Taken = static_cast<std::uint16_t>(Taken | 1u << D);
        }
    // The digits that no cell took (none in a unit with as many digits as
    // cells), and the cells that could take one.
    const auto Spare = static_cast<std::uint16_t>(Present & ~Taken);
    std::uint16_t CanTakeSpare = 0;
    for (int A = 0; A < Open; ++A)
        if ((Domain[static_cast<size_t>(A)] & Spare) != 0)
            CanTakeSpare = static_cast<std::uint16_t>(CanTakeSpare | 1u << A);
    // Reach[A]: the cells that A reaches, as bits; closed transitively.
    std::array<std::uint16_t, 9> Reach{};
    for (int A = 0; A < Open; ++A)
        for (std::uint16_t G = Domain[static_cast<size_t>(A)] & ~Mine[static_cast<size_t>(A)] & Taken; G != 0;
             G &= G - 1)
            Reach[static_cast<size_t>(A)] = static_cast<std::uint16_t>(
                Reach[static_cast<size_t>(A)] | 1u << Owner[static_cast<size_t>(std::countr_zero(G))]);
    for (int K = 0; K < Open; ++K)
        for (int A = 0; A < Open; ++A)
            Reach[static_cast<size_t>(A)] = static_cast<std::uint16_t>(
                Reach[static_cast<size_t>(A)] |
                (Reach[static_cast<size_t>(K)] & (0u - (static_cast<unsigned>(Reach[static_cast<size_t>(A)]) >> K & 1u))));
    // Cell A may take B's digit when B can move on without it: around a
    // cycle back to A, or down a chain to a cell that takes a spare digit.
    // A spare digit itself A may always take.
    std::uint16_t Escapes = CanTakeSpare;
    for (int B = 0; B < Open; ++B)
        if ((Reach[static_cast<size_t>(B)] & CanTakeSpare) != 0)
            Escapes = static_cast<std::uint16_t>(Escapes | 1u << B);
    for (int A = 0; A < Open; ++A) {
        auto Allowed = static_cast<std::uint16_t>(Mine[static_cast<size_t>(A)] | Spare);
        for (std::uint16_t R = Reach[static_cast<size_t>(A)]; R != 0; R &= R - 1) {
            const int B = std::countr_zero(R);
            const unsigned Moves = (static_cast<unsigned>(Reach[static_cast<size_t>(B)]) >> A | static_cast<unsigned>(Escapes) >> B) & 1u;
            Allowed = static_cast<std::uint16_t>(Allowed | (Mine[static_cast<size_t>(B)] & (0u - Moves)));
        }
        const auto Gone = static_cast<std::uint16_t>(Domain[static_cast<size_t>(A)] & ~Allowed);
        if (Gone != 0 && !Remove(S, Cell[static_cast<size_t>(A)], Gone))
            return false;
    }
    return true;
}

bool TPrunedSearch::CheckUnits(TState& S)
{
    std::uint32_t Units = FDirty;
    FDirty = 0;
    for (; Units != 0; Units &= Units - 1) {
        const int UnitNumber = std::countr_zero(Units);
        const TUnit& Unit = FUnits[static_cast<size_t>(UnitNumber)];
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
        // As many digits as cells, the common case, without the call.
        std::uint16_t Need = Once;
        if (BitCount[Once] != Unit.Size && !Needed(S, UnitNumber, Once, Need)) {
            FConflict = 1u << UnitNumber;
            return false;
        }
        if (Twice != 0 && FStrong && FMatchUnits)
            FDirtyHall |= 1u << UnitNumber;
        for (std::uint16_t Hidden = Need & ~Twice & ~Placed; Hidden != 0; Hidden &= Hidden - 1) {
            const auto Bit = static_cast<std::uint16_t>(Hidden & (0u - Hidden));
            int Where = -1;
            for (int K = 0; K < Unit.Size; ++K)
                if (S.Domain[Unit.Cells[K]] & Bit) {
                    Where = Unit.Cells[K];
                    break;
                }
            // Another hidden digit of this unit took the only cell.
            if (Where < 0 || (S.Domain[static_cast<size_t>(Where)] & Assigned) != 0) {
                FConflict = 1u << UnitNumber;
                return false;
            }
            if (!Assign(S, Where, Bit))
                return false;
        }
    }
    return true;
}

bool TPrunedSearch::CheckBand(TState& S, int Band)
{
    const TBandShape& B = Bands[static_cast<size_t>(Band)];
    // The digits of each mini-line, and those placed there.
    std::uint16_t Mini[3][3], Placed[3][3];
    for (int I = 0; I < 3; ++I)
        for (int J = 0; J < 3; ++J) {
            std::uint16_t All = 0, Set = 0;
            for (const std::uint8_t Cell : B.Cells[I][J]) {
                const std::uint16_t M = S.Domain[Cell];
                All |= M;
                Set |= M & static_cast<std::uint16_t>(0u - (M >> 9));
            }
            Mini[I][J] = static_cast<std::uint16_t>(All & Digits);
            Placed[I][J] = static_cast<std::uint16_t>(Set & Digits);
        }
    std::uint16_t LineNeed[3], BlockNeed[3], LinePlaced[3], BlockPlaced[3];
    std::uint32_t BandUnits = 0;
    for (int I = 0; I < 3; ++I) {
        BandUnits |= 1u << B.Line[I] | 1u << B.Block[I];
        if (!Needed(S, B.Line[I], Mini[I][0] | Mini[I][1] | Mini[I][2], LineNeed[I])) {
            FConflict = 1u << B.Line[I];
            return false;
        }
        if (!Needed(S, B.Block[I], Mini[0][I] | Mini[1][I] | Mini[2][I], BlockNeed[I])) {
            FConflict = 1u << B.Block[I];
            return false;
        }
        LinePlaced[I] = Placed[I][0] | Placed[I][1] | Placed[I][2];
        BlockPlaced[I] = Placed[0][I] | Placed[1][I] | Placed[2][I];
    }
    // Each digit that the band's lines or blocks need: a matching of its
    // mini-lines must reach them all. Pattern[d]: the mini-lines that hold
    // digit d + 1 (bit 3 * line + block); Ask[d]: the lines (bits 3..5)
    // and blocks (0..2) that need it.
    const std::array<std::uint16_t, 9> Pattern = Transposed({Mini[0][0], Mini[0][1], Mini[0][2], Mini[1][0], Mini[1][1],
                                                             Mini[1][2], Mini[2][0], Mini[2][1], Mini[2][2]});
    const std::array<std::uint16_t, 9> Ask =
        Transposed({BlockNeed[0], BlockNeed[1], BlockNeed[2], LineNeed[0], LineNeed[1], LineNeed[2], 0, 0, 0});
    for (size_t D = 0; D < 9; ++D)
        if ((Fits[Pattern[D]] >> Ask[D] & 1u) == 0) {
            FConflict = BandUnits;
            return false;
        }
    // Locked candidates. A digit that line I needs and has in block J
    // alone is in their mini-line: it leaves the block's other lines. A
    // digit that block J needs and has on line I alone leaves the line's
    // other blocks. A placed digit has already left them. A digit of
    // mini-line (I, J) is there alone in its line, or in its block, unless
    // that line, or that block, has it in two mini-lines.
    std::uint16_t LineTwice[3], BlockTwice[3];
    for (int I = 0; I < 3; ++I) {
        LineTwice[I] = static_cast<std::uint16_t>((Mini[I][0] & Mini[I][1]) | (Mini[I][0] & Mini[I][2]) |
                                                  (Mini[I][1] & Mini[I][2]));
        BlockTwice[I] = static_cast<std::uint16_t>((Mini[0][I] & Mini[1][I]) | (Mini[0][I] & Mini[2][I]) |
                                                   (Mini[1][I] & Mini[2][I]));
    }
    constexpr int Others[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    for (int I = 0; I < 3; ++I)
        for (int J = 0; J < 3; ++J) {
            const auto Claim =
                static_cast<std::uint16_t>(LineNeed[I] & Mini[I][J] & ~LineTwice[I] & ~LinePlaced[I]);
            if (Claim != 0)
                for (const int Other : Others[I])
                    for (const std::uint8_t Cell : B.Cells[Other][J])
                        if (!Remove(S, Cell, Claim))
                            return false;
            const auto Point =
                static_cast<std::uint16_t>(BlockNeed[J] & Mini[I][J] & ~BlockTwice[J] & ~BlockPlaced[J]);
            if (Point != 0)
                for (const int Other : Others[J])
                    for (const std::uint8_t Cell : B.Cells[I][Other])
                        if (!Remove(S, Cell, Point))
                            return false;
        }
    return true;
}

std::uint16_t TPrunedSearch::DigitsOfUnit(const TState& S, int Unit) const
{
    const TUnit& U = FUnits[static_cast<size_t>(Unit)];
    std::uint16_t Union = 0;
    for (int K = 0; K < U.Size; ++K)
        Union |= S.Domain[U.Cells[K]];
    return static_cast<std::uint16_t>(Union & Digits);
}

bool TPrunedSearch::CheckDigits(TState& S, bool Matching)
{
    // Each digit is placed as often in the rows as in the columns and in
    // the blocks: at least as often as the units of any kind that need it,
    // at most as often as those of any kind where it can go. Where the
    // units of a kind that can take it are just enough, each of them needs
    // it, also one with more digits than cells (its settled cells repeat a
    // digit), whose cells must still take distinct digits.
    std::array<std::uint16_t, 27> Need{}, All{};
    if (FRegular) {
        // Every unit has as many free digits as open cells, and every unit
        // whose cells changed has been looked at since (CheckUnits): each
        // needs every digit of its cells, and a digit placed k times is
        // free in 9 - k units of each kind, so the counts below are equal
        // and settle nothing. Only the matchings are left, over the rows
        // and the columns.
        for (int U = 0; U < 18; ++U)
            Need[static_cast<size_t>(U)] = DigitsOfUnit(S, U);
        return !Matching || MatchDigitLines(S, Need);
    }
    for (int U = 0; U < 27; ++U) {
        All[static_cast<size_t>(U)] = DigitsOfUnit(S, U);
        if (!Needed(S, U, All[static_cast<size_t>(U)], Need[static_cast<size_t>(U)])) {
            FConflict = 1u << U;
            return false;
        }
    }
    // Each digit's count: at least Least[d], the most units of one kind
    // that need it, at most Most[d], the fewest of one kind where it can go.
    std::array<std::array<int, 3>, 9> Must{}, May{};
    for (int Kind = 0; Kind < 3; ++Kind) {
        const std::array<int, 9> NeedCount = UnitsPerDigit(&Need[static_cast<size_t>(9 * Kind)]);
        const std::array<int, 9> AllCount = UnitsPerDigit(&All[static_cast<size_t>(9 * Kind)]);
        for (size_t D = 0; D < 9; ++D) {
            Must[D][static_cast<size_t>(Kind)] = NeedCount[D];
            May[D][static_cast<size_t>(Kind)] = AllCount[D];
        }
    }
    std::array<int, 9> Least{}, Most{};
    int SumLeast = 0, SumMost = 0;
    for (int D = 0; D < 9; ++D) {
        const auto& Mu = Must[static_cast<size_t>(D)];
        const auto& Ma = May[static_cast<size_t>(D)];
        Least[static_cast<size_t>(D)] = std::max({Mu[0], Mu[1], Mu[2]});
        Most[static_cast<size_t>(D)] = std::min({Ma[0], Ma[1], Ma[2]});
        if (Least[static_cast<size_t>(D)] > Most[static_cast<size_t>(D)]) {
            FConflict = AllUnits;
            return false;
        }
        SumLeast += Least[static_cast<size_t>(D)];
        SumMost += Most[static_cast<size_t>(D)];
    }
    // Every open cell takes one digit: the counts add up to the open cells.
    // Where every unit has as many free digits as open cells, each count is
    // already fixed; elsewhere this ties the digits together: a unit with a
    // spare digit leaves one unused, and the rows, the columns and the
    // blocks must leave the same digits unused as often.
    if (!FRegular) {
        if (SumLeast > FOpenCount || SumMost < FOpenCount) {
            FConflict = AllUnits;
            return false;
        }
        for (int D = 0; D < 9; ++D) {
            auto& L = Least[static_cast<size_t>(D)];
            auto& M = Most[static_cast<size_t>(D)];
            const int Low = FOpenCount - (SumMost - M), High = FOpenCount - (SumLeast - L);
            L = std::max(L, Low);
            M = std::min(M, High);
        }
    }
    std::array<std::uint16_t, 27> Forced = Need;
    std::array<std::uint16_t, 27> Unused{};
    for (int D = 0; D < 9; ++D)
        for (int Kind = 0; Kind < 3; ++Kind) {
            const auto Bit = static_cast<std::uint16_t>(1u << D);
            const int Mu = Must[static_cast<size_t>(D)][static_cast<size_t>(Kind)];
            const int Ma = May[static_cast<size_t>(D)][static_cast<size_t>(Kind)];
            if (Ma == Least[static_cast<size_t>(D)])
                for (int U = 9 * Kind; U < 9 * Kind + 9; ++U)
                    Forced[static_cast<size_t>(U)] |= static_cast<std::uint16_t>(All[static_cast<size_t>(U)] & Bit);
            // As many units of the kind need it as it can take: the others
            // of the kind leave it unused.
            if (Mu == Most[static_cast<size_t>(D)] && Ma > Mu)
                for (int U = 9 * Kind; U < 9 * Kind + 9; ++U)
                    Unused[static_cast<size_t>(U)] |= static_cast<std::uint16_t>(All[static_cast<size_t>(U)] & ~Need[static_cast<size_t>(U)] & Bit);
        }
    for (int U = 0; U < 27; ++U)
        if (BitCount[Forced[static_cast<size_t>(U)]] > FUnits[static_cast<size_t>(U)].Size) {
            FConflict = 1u << U;
            return false;
        }
    for (int U = 0; U < 27; ++U)
        if (const std::uint16_t Gone = Unused[static_cast<size_t>(U)]; Gone != 0) {
            const TUnit& Unit = FUnits[static_cast<size_t>(U)];
            for (int K = 0; K < Unit.Size; ++K)
                if ((S.Domain[Unit.Cells[K]] & Assigned) == 0 && !Remove(S, Unit.Cells[K], Gone))
                    return false;
        }
    return !Matching || MatchDigitLines(S, Need);
}

bool TPrunedSearch::MatchDigitLines(const TState& S, const std::array<std::uint16_t, 27>& Need)
{
    // Each digit: the rows that need it must find distinct columns, and the
    // columns that need it distinct rows. RowCols[d][r]: the columns where
    // digit d + 1 can go in row r; ColRows the same for the columns, in one
    // pass over the cells.
    std::array<std::array<std::uint16_t, 9>, 9> RowCols{}, ColRows{};
    for (int Cell = 0; Cell < 81; ++Cell)
        for (unsigned M = S.Domain[static_cast<size_t>(Cell)] & Digits; M != 0; M &= M - 1) {
            const auto D = static_cast<size_t>(std::countr_zero(M));
            RowCols[D][static_cast<size_t>(Cell / 9)] |= static_cast<std::uint16_t>(1u << (Cell % 9));
            ColRows[D][static_cast<size_t>(Cell % 9)] |= static_cast<std::uint16_t>(1u << (Cell / 9));
        }
    for (int D = 0; D < 9; ++D) {
        const auto Bit = static_cast<std::uint16_t>(1u << D);
        for (int Side = 0; Side < 2; ++Side) {
            const auto& Of = Side == 0 ? RowCols[static_cast<size_t>(D)] : ColRows[static_cast<size_t>(D)];
            std::array<std::uint16_t, 9> Domain{};
            int N = 0;
            for (int L = 0; L < 9; ++L)
                if (Need[static_cast<size_t>(9 * Side + L)] & Bit)
                    Domain[static_cast<size_t>(N++)] = Of[static_cast<size_t>(L)];
            std::array<std::int8_t, 9> Owner;
            if (!Match(Domain, N, Owner)) {
                FConflict = 0x3FFFF;
                return false;
            }
        }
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
        // Only the units and bands where a domain changed since they were
        // last looked at can tell something new; the bands, the costlier,
        // once the singles are done.
        if (FDirty != 0) {
            if (!CheckUnits(S))
                return false;
            continue;
        }
        if (!FStrong)
            return true;
        if (FDirtyBands != 0) {
            const std::uint32_t Dirty = FDirtyBands;
            FDirtyBands = 0;
            for (std::uint32_t Left = Dirty; Left != 0; Left &= Left - 1)
                if (!CheckBand(S, std::countr_zero(Left)))
                    return false;
            continue;
        }
        // Last and costliest, the subsets of the units whose cells changed.
        if (FDirtyHall == 0) {
            if (FFishDone)
                return true;
            FFishDone = true;
            // The matching of each digit's rows to its columns costs more
            // than it saves where settled cells repeat a digit: the counts
            // over units with a spare digit refute those states sooner.
            if (!CheckDigits(S, FRegular))
                return false;
            if (FQueueSize == 0 && FDirty == 0)
                return true;
            continue;
        }
        FFishDone = false;
        const std::uint32_t Dirty = FDirtyHall;
        FDirtyHall = 0;
        for (std::uint32_t Left = Dirty; Left != 0; Left &= Left - 1)
            if (!FilterByMatching(S, std::countr_zero(Left)))
                return false;
    }
}

TPrunedSearch::TChoice TPrunedSearch::MostConstrained(const TState& S) const
{
    // The fewest digits for the most weight: N / W smallest, compared as
    // N * W' < N' * W.
    TChoice Best;
    std::uint32_t BestCount = 10, BestWeight = 1;
    for (int W = 0; W < 2; ++W) {
        for (std::uint64_t Left = S.Unset[W]; Left != 0; Left &= Left - 1) {
            const int Cell = 64 * W + std::countr_zero(Left);
            const std::uint32_t N = BitCount[S.Domain[static_cast<size_t>(Cell)]];
            const auto& U = UnitsOfCell(Cell);
            const std::uint32_t Weight = FWeight[static_cast<size_t>(U[0])] + FWeight[static_cast<size_t>(U[1])] +
                                         FWeight[static_cast<size_t>(U[2])];
            if (N * BestWeight < BestCount * Weight) {
                Best.Cell = Cell;
                BestCount = N;
                BestWeight = Weight;
                // A light count takes the first cell with two digits: the
                // weights pay where contradictions are many, not among the
                // many solutions of a count.
                if (N <= 2 && !FStrong && !FRecord)
                    return Best;
            }
        }
    }
    if (Best.Cell < 0)
        return Best;
    // Where settled cells repeat a digit, a unit with one free digit more
    // than it has open cells leaves exactly one of them unused: branching
    // on which one makes the unit like the others (each digit it keeps has
    // to go in), and the count of each digit over the units of every kind
    // then ties the choices of the units together. Those that can leave
    // fewest digits unused go first, before any cell.
    if (!FRegular && FStrong) {
        TChoice Spare;
        int Fewest = 10;
        for (int U = 0; U < 27; ++U) {
            const TUnit& Unit = FUnits[static_cast<size_t>(U)];
            if (Unit.Exact)
                continue;
            std::uint16_t All = 0;
            for (int K = 0; K < Unit.Size; ++K)
                All |= S.Domain[Unit.Cells[K]];
            All &= Digits;
            std::uint16_t Need = 0;
            if (BitCount[All] != Unit.Size + 1 || !Needed(S, U, All, Need))
                continue;
            const auto Can = static_cast<std::uint16_t>(All & ~Need);
            if (BitCount[Can] < Fewest) {
                Fewest = BitCount[Can];
                Spare.Spare = U;
                Spare.SpareDigits = Can;
            }
        }
        if (Spare.Spare >= 0)
            return Spare;
    }
    if (BestCount <= 2)
        return Best;
    // No cell with two digits: a digit with two places in a unit that
    // needs it is a smaller choice; of the units that have one, the one
    // that met the most contradictions so far, as for the cells.
    int BestUnit = -1;
    std::uint16_t BestBit = 0;
    std::uint32_t BestUnitWeight = 0;
    for (int U = 0; U < 27; ++U) {
        const TUnit& Unit = FUnits[static_cast<size_t>(U)];
        std::uint16_t Once = 0, Twice = 0, Thrice = 0, Placed = 0;
        for (int K = 0; K < Unit.Size; ++K) {
            const std::uint16_t M = S.Domain[Unit.Cells[K]];
            const auto D = static_cast<std::uint16_t>(M & Digits);
            Thrice |= Twice & D;
            Twice |= Once & D;
            Once |= D;
            Placed |= D & static_cast<std::uint16_t>(0u - (M >> 9));
        }
        if (BitCount[Once] != Unit.Size)
            continue;
        const auto Two = static_cast<std::uint16_t>(Twice & ~Thrice & ~Placed);
        if (Two != 0 && FWeight[static_cast<size_t>(U)] > BestUnitWeight) {
            BestUnitWeight = FWeight[static_cast<size_t>(U)];
            BestUnit = U;
            BestBit = static_cast<std::uint16_t>(Two & (0u - Two));
        }
    }
    if (BestUnit < 0)
        return Best;
    const TUnit& Unit = FUnits[static_cast<size_t>(BestUnit)];
    TChoice Digit;
    Digit.Bit = BestBit;
    for (int K = 0; K < Unit.Size; ++K)
        if (S.Domain[Unit.Cells[K]] & Digit.Bit)
            Digit.Places[Digit.PlaceCount++] = Unit.Cells[K];
    return Digit;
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

void TPrunedSearch::ClearPropagation()
{
    FQueueSize = 0;
    FDirty = 0;
    FDirtyBands = 0;
    FDirtyHall = 0;
    FFishDone = false;
}

bool TPrunedSearch::Place(TState& S, int Cell, std::uint16_t Bit)
{
    ClearPropagation();
    return Assign(S, Cell, Bit) && Propagate(S);
}

bool TPrunedSearch::LeaveUnused(TState& S, int UnitNumber, std::uint16_t Bit)
{
    ClearPropagation();
    const TUnit& Unit = FUnits[static_cast<size_t>(UnitNumber)];
    for (int K = 0; K < Unit.Size; ++K)
        if (!Remove(S, Unit.Cells[K], Bit))
            return false;
    return Propagate(S);
}

std::uint64_t TPrunedSearch::SearchAll(int Depth, std::uint64_t Limit)
{
    const TState& S = FStack[static_cast<size_t>(Depth)];
    const TChoice Choice = MostConstrained(S);
    if (Choice.Cell < 0 && Choice.PlaceCount == 0 && Choice.Spare < 0) {
        if (FRecord)
            Record(S);
        // A light search that finds completions goes on: its budget counts
        // the nodes since the last one.
        if (!FStrong && FNodeBudget != ~std::uint64_t{0})
            FNodeBudget = FNodes + LightNodes;
        return 1;
    }
    std::uint64_t Found = 0;
    TState& Child = FStack[static_cast<size_t>(Depth + 1)];
    const auto Branch = [&](int Cell, std::uint16_t Bit) {
        Poll();
        if (FOut) [[unlikely]]
            return true;
        Child = S;
        if (Place(Child, Cell, Bit))
            Found += SearchAll(Depth + 1, Limit - Found);
        else
            Bump();
        return FOut || Found >= Limit;
    };
    if (Choice.Spare >= 0) {
        for (std::uint16_t Left = Choice.SpareDigits; Left != 0; Left &= Left - 1) {
            Poll();
            if (FOut) [[unlikely]]
                break;
            Child = S;
            if (LeaveUnused(Child, Choice.Spare, static_cast<std::uint16_t>(Left & (0u - Left))))
                Found += SearchAll(Depth + 1, Limit - Found);
            else
                Bump();
            if (FOut || Found >= Limit)
                break;
        }
    } else if (Choice.Cell >= 0) {
        std::uint16_t Left = S.Domain[static_cast<size_t>(Choice.Cell)];
        // A test of the probe tries first the digit of the known assignment,
        // which most completions share in most cells.
        if (const unsigned Known = FResult[static_cast<size_t>(Choice.Cell)]; FHinted && Known != 0) {
            const auto Hint = static_cast<std::uint16_t>(1u << (Known - 1) & Left);
            if (Hint != 0) {
                Left = static_cast<std::uint16_t>(Left & ~Hint);
                if (Branch(Choice.Cell, Hint))
                    return Found;
            }
        }
        for (; Left != 0; Left &= Left - 1)
            if (Branch(Choice.Cell, static_cast<std::uint16_t>(Left & (0u - Left))))
                break;
    } else {
        // The unit needs the digit once: in one place of the list, and the
        // branches share no assignment.
        for (int K = 0; K < Choice.PlaceCount; ++K)
            if (Branch(Choice.Places[K], Choice.Bit))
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
        if (FOut) [[unlikely]]
            return 0;
        Child = S;
        if (!Place(Child, Cell, static_cast<std::uint16_t>(Left & (0u - Left))))
            continue;
        if (const int R = FixedOrder(Depth + 1, Budget); R != 0 || FOut)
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
            if (FOut) [[unlikely]]
                return false;
            Trial = Root;
            bool Completed = false;
            {
                const TProbeTest Test(*this);
                if (Place(Trial, Cell, Bit)) {
                    FFound = 0;
                    Completed = SearchAll(1, 1) == 1;
                }
            }
            if (FOut)
                return false;
            if (Completed) {
                Root = Trial;
                Replaced = true;
                break;
            }
            // No completion with this digit here: it goes, and what follows
            // from that is propagated. The known assignment still holds.
            FQueueSize = 0;
            auto& M = Root.Domain[static_cast<size_t>(Cell)];
            M = static_cast<std::uint16_t>(M & ~Bit);
            FDirty = UnitsOf[static_cast<size_t>(Cell)];
            FDirtyBands = BandsOf[static_cast<size_t>(Cell)];
            FDirtyHall = 0;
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

void TPrunedSearch::Bump()
{
    for (std::uint32_t U = FConflict; U != 0; U &= U - 1)
        ++FWeight[static_cast<size_t>(std::countr_zero(U))];
    FConflict = 0;
}

bool TPrunedSearch::StartAtRoot(bool Record, bool Strong)
{
    FStrong = Strong;
    FWeight.fill(1);
    FConflict = 0;
    FFound = 0;
    FKeepTwo = false;
    FRecord = Record;
    FQueueSize = 0;
    FDirty = AllUnits;
    FDirtyBands = AllBands;
    FDirtyHall = 0;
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
    // The count of each digit over the units, once at the root, also in a
    // light search: it costs little there, and refutes at once the states
    // where deduction settled a digit twice and left no assignment. Where
    // every unit has as many free digits as open cells, every unit that
    // can take a digit needs it, and the count finds nothing at the root.
    return Propagate(Root) && (Strong || FRegular || (CheckDigits(Root, false) && Propagate(Root)));
}

bool TPrunedSearch::FindFirst(int Budget)
{
    FNodes = 0;
    // Most puzzles end with the propagation over cells and units alone, at
    // the cost of few nodes; only when they take more are the bands and the
    // subsets of units worth their cost at every node. Without the search
    // in list order (a test's budget of 0), all of it from the root; and so
    // where settled cells repeat a digit: there the light search nearly
    // always runs out of nodes before the rules over units with a spare
    // digit, at work only with all of it, refute the state in a few dozen.
    FNodeBudget = LightNodes;
    if (Budget > 0 && FRegular)
        if (const bool Found = FindFirstWith(Budget, false); !std::exchange(FOut, false))
            return Found;
    FNodeBudget = ~std::uint64_t{0};
    return FindFirstWith(Budget, true);
}

bool TPrunedSearch::FindFirstWith(int Budget, bool Strong)
{
    if (!StartAtRoot(true, Strong))
        return false;
    // Most puzzles end in the search in list order: it meets few dead ends.
    // Then two completions at most, most constrained cell first: none, the
    // search fails; one, it is the first; two, the smaller is where the
    // completion tests start. Where settled cells repeat a digit, the search
    // in list order finds some first assignments in a hundred nodes that
    // the other needs a thousand for: the two take turns, each from the
    // start (the other keeping its weights), the most constrained with four
    // times the nodes of the turn in list order before it, which has four
    // times those of the one before. Most such states that take long are
    // refuted most constrained first, within a few hundred nodes that
    // cost as much in list order: an even share cost them twice as much.
    std::uint64_t Found = 0;
    for (std::uint64_t Turn = static_cast<std::uint64_t>(std::max(Budget, 0));; Turn *= 4) {
        int Left = static_cast<int>(std::min<std::uint64_t>(Turn, INT_MAX));
        if (const int R = FixedOrder(0, Left); R >= 0 || FOut)
            return R == 1;
        if (FRegular || Turn == 0) {
            Found = SearchTwo();
            break;
        }
        if (SearchTwoWithin(4 * Turn, Found) || FOut)
            break;
    }
    // Cut short: what was found means nothing, and the caller sees FOut.
    if (FOut || Found == 0)
        return false;
    if (Found == 1)
        return true;
    if (FSecond < FResult)
        FResult = FSecond;
    return Probe();
}

std::uint64_t TPrunedSearch::SearchTwo()
{
    FFound = 0;
    FKeepTwo = true;
    const std::uint64_t Found = SearchAll(0, 2);
    FKeepTwo = false;
    return Found;
}

bool TPrunedSearch::SearchTwoWithin(std::uint64_t Nodes, std::uint64_t& Found)
{
    const std::uint64_t Budget = FNodeBudget;
    FNodeBudget = FNodes < Budget && Nodes < Budget - FNodes ? FNodes + Nodes : Budget;
    const std::uint64_t Two = SearchTwo();
    FNodeBudget = Budget;
    if (FOut) {
        // This turn's nodes, or the caller's too.
        FOut = FNodes > Budget;
        return false;
    }
    Found = Two;
    return true;
}

int TPrunedSearch::FindFirstWithin(std::uint64_t NodeLimit)
{
    FNodes = 0;
    FNodeBudget = NodeLimit;
    const bool Found = FindFirstWith(0, true);
    return std::exchange(FOut, false) ? -1 : Found ? 1 : 0;
}

int TPrunedSearch::FindAnyWithin(std::uint64_t NodeLimit)
{
    FNodes = 0;
    FNodeBudget = NodeLimit;
    const bool Found = StartAtRoot(true, true) && SearchAll(0, 1) == 1;
    return std::exchange(FOut, false) ? -1 : Found ? 1 : 0;
}

bool TPrunedSearch::CountWithin(std::uint64_t Limit, std::uint64_t NodeLimit, std::uint64_t& Count)
{
    FNodes = 0;
    FNodeBudget = NodeLimit;
    const std::uint64_t Counted = Limit != 0 && StartAtRoot(false, true) ? SearchAll(0, Limit) : 0;
    if (std::exchange(FOut, false))
        return false;
    Count = Counted;
    return true;
}

std::uint64_t TPrunedSearch::Count(std::uint64_t Limit)
{
    FNodes = 0;
    if (Limit == 0)
        return 0;
    FNodeBudget = LightNodes;
    if (const std::uint64_t Counted = StartAtRoot(false, false) ? SearchAll(0, Limit) : 0; !std::exchange(FOut, false))
        return Counted;
    FNodeBudget = ~std::uint64_t{0};
    return StartAtRoot(false, true) ? SearchAll(0, Limit) : 0;
}
