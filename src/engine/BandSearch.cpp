// The pruned search on bit sets per band: the propagation over a digit's
// places band by band and stack by stack, the search in list order for its
// first few hundred nodes, then completion tests that branch where the
// board is most constrained (a cell's digits or a digit's places in a unit)
// and pick, cell by cell in list order, the smallest digit that still has a
// completion.

#include "BandSearch.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using std::size_t;
using std::uint32_t;

namespace {

// Within a band, bit 9 * r + c is the cell of row r (0..2) and column c
// (0..8). A mini-row is the three cells of a row in one block, numbered
// 3 * r + block; a set of mini-rows is 9 bits.
constexpr uint32_t RowCells = 0x1FF;
constexpr uint32_t BlockCells = 0x1C0E07;  // the block of columns 0..2
constexpr uint32_t ColumnCells = 0x40201;  // column 0

constexpr std::array<std::uint8_t, 512> MakeShrink()
{
    // The blocks (bits 0..2) where a row of 9 cells has a place.
    std::array<std::uint8_t, 512> Table{};
    for (unsigned V = 0; V < 512; ++V)
        Table[V] = static_cast<std::uint8_t>(((V & 7) != 0 ? 1 : 0) | ((V & 070) != 0 ? 2 : 0) | ((V & 0700) != 0 ? 4 : 0));
    return Table;
}
constexpr std::array<std::uint8_t, 512> Shrink = MakeShrink();

constexpr std::array<std::uint16_t, 512> MakeMatched()
{
    // Of a set of 9 mini-lines (bit 3 * line + block), those that lie on a
    // choice of three, one in each line and each block: the six
    // permutations that the set holds, together.
    std::array<std::uint16_t, 512> Table{};
    constexpr int Perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (unsigned S = 0; S < 512; ++S)
        for (const auto& P : Perms) {
            const unsigned Lines = 1u << P[0] | 1u << (3 + P[1]) | 1u << (6 + P[2]);
            if ((S & Lines) == Lines)
                Table[S] = static_cast<std::uint16_t>(Table[S] | Lines);
        }
    return Table;
}
constexpr std::array<std::uint16_t, 512> Matched = MakeMatched();

constexpr std::array<uint32_t, 512> MakeMatchedCells()
{
    // The cells of the mini-rows that Matched keeps: one lookup where the
    // band rule would need two in a row, on the path of every update.
    std::array<uint32_t, 512> Table{};
    for (unsigned S = 0; S < 512; ++S)
        for (unsigned M = 0; M < 9; ++M)
            if ((Matched[S] >> M & 1) != 0)
                Table[S] |= 7u << (9 * (M / 3) + 3 * (M % 3));
    return Table;
}
constexpr std::array<uint32_t, 512> MatchedCells = MakeMatchedCells();

constexpr std::array<uint32_t, 512> MakeColumnSetCells()
{
    std::array<uint32_t, 512> Table{};
    for (unsigned S = 0; S < 512; ++S)
        for (unsigned C = 0; C < 9; ++C)
            if ((S >> C & 1) != 0)
                Table[S] |= ColumnCells << C;
    return Table;
}
constexpr std::array<uint32_t, 512> ColumnSetCells = MakeColumnSetCells();

// The cells of a set of a band's rows, or of its blocks (bits 0..2).
constexpr std::array<uint32_t, 8> MakeBandSetCells(uint32_t First, int Step)
{
    std::array<uint32_t, 8> Table{};
    for (unsigned S = 0; S < 8; ++S)
        for (int I = 0; I < 3; ++I)
            if ((S >> I & 1) != 0)
                Table[S] |= First << (Step * I);
    return Table;
}
constexpr std::array<uint32_t, 8> RowSetCells = MakeBandSetCells(RowCells, 9);
constexpr std::array<uint32_t, 8> BlockSetCells = MakeBandSetCells(BlockCells, 3);

constexpr std::array<uint32_t, 27> MakeBandPeers()
{
    // The other cells of a cell's row and block, within its band.
    std::array<uint32_t, 27> Table{};
    for (unsigned P = 0; P < 27; ++P)
        Table[P] = ((RowCells << (9 * (P / 9))) | (BlockCells << (3 * (P % 9 / 3)))) & ~(1u << P);
    return Table;
}
constexpr std::array<uint32_t, 27> BandPeers = MakeBandPeers();

// The places of a digit in a band less the mini-rows that no choice of
// three, one a row and one a block, uses: 0 when there is no such choice.
inline uint32_t FilterBand(uint32_t A)
{
    const unsigned S = Shrink[A & 0x1FF] | static_cast<unsigned>(Shrink[A >> 9 & 0x1FF]) << 3 |
                       static_cast<unsigned>(Shrink[A >> 18]) << 6;
    return A & MatchedCells[S];
}

// Three 9-bit words side by side (bits 9 * word + 3 * group + bit) with
// their 3-bit groups transposed: group g of word w goes to group w of word
// g. Columns band by band become mini-columns stack by stack, and back.
inline uint32_t SwapBandsAndStacks(uint32_t W)
{
    uint32_t T = (W ^ W >> 6) & (7u << 3 | 7u << 15);
    W ^= T ^ T << 6;
    T = (W ^ W >> 12) & (7u << 6);
    return W ^ T ^ T << 12;
}

// The columns (9 bits) where a band has a place.
inline uint32_t ColumnsOf(uint32_t A) { return (A | A >> 9 | A >> 18) & 0x1FF; }

// Four words at once (GCC's vector extension: SSE2 on x86-64, the
// target's own vector unit or plain words elsewhere).
using TLanes = uint32_t __attribute__((vector_size(16)));
inline TLanes LoadLanes(const uint32_t* From)
{
    TLanes V;
    std::memcpy(&V, From, sizeof V);
    return V;
}
inline void StoreLanes(uint32_t* To, TLanes V) { std::memcpy(To, &V, sizeof V); }
// The lanes that are not zero, as bits 0..3.
inline uint32_t LanesHolding(TLanes V)
{
#if defined(__SSE2__)
    // The sign bits of the lanes that are zero, in one instruction.
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(V == 0)))) ^ 0xFu;
#else
    TLanes Held = reinterpret_cast<TLanes>(V != 0) & TLanes{1, 2, 4, 8};
    Held |= __builtin_shufflevector(Held, Held, 2, 3, 0, 1);
    Held |= __builtin_shufflevector(Held, Held, 1, 0, 3, 2);
    return Held[0];
#endif
}

// Of a band's nine digits' places, the digits (bit d) that have one of
// the cells of Cells at least.
inline uint32_t DigitsWithAny(const uint32_t* Digits, uint32_t Cells)
{
    const TLanes Mask = TLanes{} + Cells;
    return LanesHolding(LoadLanes(Digits) & Mask) | LanesHolding(LoadLanes(Digits + 4) & Mask) << 4 |
           ((Digits[8] & Cells) != 0 ? 1u << 8 : 0u);
}

// Of a band's nine digits' places, the cells where one digit at least can
// go (Once) and where two at least can (Twice).
inline void CellsWithDigits(const uint32_t* Digits, uint32_t& Once, uint32_t& Twice)
{
    const TLanes Low = LoadLanes(Digits), High = LoadLanes(Digits + 4);
    TLanes O = Low | High, T = Low & High;
    TLanes Swapped = __builtin_shufflevector(O, O, 2, 3, 0, 1);
    T |= __builtin_shufflevector(T, T, 2, 3, 0, 1) | (O & Swapped);
    O |= Swapped;
    Swapped = __builtin_shufflevector(O, O, 1, 0, 3, 2);
    T |= __builtin_shufflevector(T, T, 1, 0, 3, 2) | (O & Swapped);
    O |= Swapped;
    Twice = T[0] | (O[0] & Digits[8]);
    Once = O[0] | Digits[8];
}

// The bits set in a word of 27 bits at most, without the library call that
// std::popcount becomes on the baseline x86-64.
inline int CountBits(uint32_t X)
{
    X -= X >> 1 & 0x55555555u;
    X = (X & 0x33333333u) + (X >> 2 & 0x33333333u);
    X = (X + (X >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>(X * 0x01010101u >> 24);
}

// Where a digit's places in a band are kept (and its bit of the dirty
// set): band by band, so that a band's nine digits lie side by side.
constexpr size_t PairOf(int D, int Band) { return static_cast<size_t>(9 * Band + D); }
// The dirty bits of digit 0 in the three bands.
constexpr uint32_t DigitPairs = 1u | 1u << 9 | 1u << 18;

// Units as bits: rows 0..8, columns 9..17, blocks 18..26.
constexpr uint32_t CellUnits(int Band, int Bit)
{
    return 1u << (3 * Band + Bit / 9) | 1u << (9 + Bit % 9) | 1u << (18 + 3 * Band + Bit % 9 / 3);
}
constexpr uint32_t BandUnits[3] = {7u | 7u << 18, 7u << 3 | 7u << 21, 7u << 6 | 7u << 24};
constexpr uint32_t StackUnits[3] = {7u << 9 | 0x49u << 18, 7u << 12 | 0x92u << 18, 7u << 15 | 0x124u << 18};

// Of 27 cells' digits (Digits[Cell], bit d for digit d, read up to 32
// entries), the places of each digit (bit Cell of Places[d]).
inline void TransposeBand(const std::uint16_t* Digits, uint32_t* Places)
{
#if defined(__SSE2__)
    // A digit's bit of 16 cells moved to the sign of each, packed to bytes
    // and gathered in one instruction: no branch and no loop on the cells.
    const __m128i A = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Digits));
    const __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Digits + 8));
    const __m128i C = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Digits + 16));
    const __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Digits + 24));
    for (int Digit = 0; Digit < 9; ++Digit) {
        const __m128i Shift = _mm_cvtsi32_si128(15 - Digit);
        const auto First = static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_packs_epi16(_mm_sll_epi16(A, Shift), _mm_sll_epi16(B, Shift))));
        const auto Second = static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_packs_epi16(_mm_sll_epi16(C, Shift), _mm_sll_epi16(D, Shift))));
        Places[Digit] = (First | Second << 16) & 0x7FFFFFF;
    }
#else
    for (int Cell = 0; Cell < 27; ++Cell)
        for (unsigned Left = Digits[Cell]; Left != 0; Left &= Left - 1)
            Places[std::countr_zero(Left)] |= 1u << Cell;
#endif
}

}

bool TBandSearch::Load(const std::array<std::uint8_t, 81>& Settled, const std::array<std::uint16_t, 81>& Domain)
{
    FFirstStart = 0;
    FProbeCell = -1;
    FTestStep = 0;
    // Each cell's digits, an open cell's domain or a settled cell's digit
    // (with room after the last band for whole reads).
    std::array<std::uint16_t, 96> Digits{};
    for (size_t C = 0; C < 81; ++C) {
        const unsigned S = Settled[C];
        const unsigned IfOpen = 0x1FFu & (0u - static_cast<unsigned>(S == 0)); // without a branch
        Digits[C] = static_cast<std::uint16_t>((Domain[C] & IfOpen) | (1u << S) >> 1);
    }
    TBoard Root{};
    // For each digit, the rows, columns and blocks (bits 0..8) whose
    // settled cells hold it.
    std::array<uint32_t, 9> HeldRows{}, HeldColumns{}, HeldBlocks{};
    uint32_t Repeated = 0;
    for (int Band = 0; Band < 3; ++Band) {
        TransposeBand(&Digits[static_cast<size_t>(27 * Band)], &Root.Places[PairOf(0, Band)]);
        uint32_t Open = 0;
        for (int Bit = 0; Bit < 27; ++Bit)
            Open |= (Settled[static_cast<size_t>(27 * Band + Bit)] == 0 ? 1u : 0u) << Bit;
        Root.Open[static_cast<size_t>(Band)] = Open;
        for (uint32_t Given = ~Open & 0x7FFFFFF; Given != 0; Given &= Given - 1) {
            const int Bit = std::countr_zero(Given);
            const int Row = Bit / 9, Column = Bit % 9;
            const auto D = static_cast<size_t>(Settled[static_cast<size_t>(27 * Band + Bit)] - 1);
            const uint32_t InRow = 1u << (3 * Band + Row), InColumn = 1u << Column,
                           InBlock = 1u << (3 * Band + Column / 3);
            Repeated |= (HeldRows[D] & InRow) | (HeldColumns[D] & InColumn) | (HeldBlocks[D] & InBlock);
            HeldRows[D] |= InRow;
            HeldColumns[D] |= InColumn;
            HeldBlocks[D] |= InBlock;
        }
    }
    if (Repeated != 0)
        return false;
    // A settled digit leaves its peers, whatever the domains say: the rows,
    // blocks and columns that hold it keep it only at its own cells.
    for (size_t D = 0; D < 9; ++D)
        for (size_t Band = 0; Band < 3; ++Band) {
            const uint32_t Taken = ColumnSetCells[HeldColumns[D]] | RowSetCells[HeldRows[D] >> (3 * Band) & 7] |
                                   BlockSetCells[HeldBlocks[D] >> (3 * Band) & 7];
            Root.Places[PairOf(static_cast<int>(D), static_cast<int>(Band))] &= ~Taken | ~Root.Open[Band];
        }
    FRoot = Root;
    return true;
}

void TBandSearch::LeaveBand(TBoard& B, int Band, uint32_t Cells)
{
    // The band's nine digits side by side: eight of them four at a time.
    uint32_t* const Digits = &B.Places[PairOf(0, Band)];
    const TLanes Mask = TLanes{} + Cells;
    const TLanes Low = LoadLanes(Digits), High = LoadLanes(Digits + 4);
    StoreLanes(Digits, Low & ~Mask);
    StoreLanes(Digits + 4, High & ~Mask);
    uint32_t Lost = LanesHolding(Low & Mask) | LanesHolding(High & Mask) << 4;
    Lost |= (Digits[8] & Cells) != 0 ? 1u << 8 : 0u;
    Digits[8] &= ~Cells;
    FDirty |= Lost << PairOf(0, Band);
}

bool TBandSearch::Settle(TBoard& B, int Band, int Bit, int D)
{
    const uint32_t Cell = 1u << Bit;
    const size_t Own = PairOf(D, Band);
    if ((B.Places[Own] & Cell) == 0)
        return false;
    // The cell leaves every digit's places but its own, whose rules look at
    // it again only if the rest of the settling takes a place from it.
    const uint32_t Had = B.Places[Own];
    const uint32_t OwnDirty = FDirty & 1u << Own;
    LeaveBand(B, Band, Cell);
    B.Places[Own] = Had;
    FDirty = (FDirty & ~(1u << Own)) | OwnDirty;
    return SettleLone(B, Band, Bit, D);
}

bool TBandSearch::SettleLone(TBoard& B, int Band, int Bit, int D)
{
    const uint32_t Cell = 1u << Bit;
    const size_t Own = PairOf(D, Band);
    const uint32_t Had = B.Places[Own];
    if ((Had & Cell) == 0)
        return false;
    // The digit leaves the cell's row and block, and its column in the two
    // other bands. Its rules look at it again only if it lost a place: else
    // their last conclusions still hold (the cell is no longer open, which
    // they take into account).
    const uint32_t Peers = BandPeers[static_cast<size_t>(Bit)];
    B.Places[Own] = Had & ~Peers;
    FDirty |= (Had & Peers) != 0 ? 1u << Own : 0u;
    const uint32_t Column = ColumnCells << (Bit % 9);
    for (const int Other : {Band == 0 ? 1 : 0, Band == 2 ? 1 : 2}) {
        const size_t Pair = PairOf(D, Other);
        const uint32_t Lost = B.Places[Pair] & Column;
        B.Places[Pair] &= ~Column;
        FDirty |= (Lost != 0 ? 1u : 0u) << Pair;
    }
    B.Open[static_cast<size_t>(Band)] &= ~Cell;
    return true;
}

// On the path of most updates, where a call costs a fifth of its work.
[[gnu::always_inline]] inline void TBandSearch::KeepOnly(TBoard& B, int D, uint32_t Must0, uint32_t Must1, uint32_t Must2)
{
    // Every band, with or without such cells: one without keeps its places
    // as they are, at less cost than a branch that the processor cannot
    // guess.
    const uint32_t Must[3] = {Must0, Must1, Must2};
    for (int Band = 0; Band < 3; ++Band) {
        const uint32_t M = Must[Band];
        const uint32_t Own = B.Places[PairOf(D, Band)];
        LeaveBand(B, Band, M);
        B.Places[PairOf(D, Band)] = Own;
    }
    FDirty &= ~(DigitPairs << D);
}

// Inlined in the one loop that calls it, for the call's cost on every
// update.
[[gnu::always_inline]] inline bool TBandSearch::UpdateDigit(TBoard& B, int D)
{
    uint32_t& P0 = B.Places[PairOf(D, 0)];
    uint32_t& P1 = B.Places[PairOf(D, 1)];
    uint32_t& P2 = B.Places[PairOf(D, 2)];
    uint32_t A0 = P0, A1 = P1, A2 = P2;
    uint32_t C0, C1, C2; // the columns where each band has a place
    uint32_t& Known = B.StackColumns[static_cast<size_t>(D)];
    for (;;) {
        // All three bands, whichever changed: the rule leaves a band that
        // has not changed as it is, and its lookups cost less than the
        // branches that would pick the bands, which the processor cannot
        // guess on a file of varied puzzles.
        A0 = FilterBand(A0);
        A1 = FilterBand(A1);
        A2 = FilterBand(A2);
        if ((A0 == 0) | (A1 == 0) | (A2 == 0)) [[unlikely]]
            return Conflict(BandUnits[A0 == 0 ? 0 : A1 == 0 ? 1 : 2]);
        // The stacks: their mini-columns (bit 3 * band + column within the
        // stack) in a choice of three, one a column and one a block.
        C0 = ColumnsOf(A0);
        C1 = ColumnsOf(A1);
        C2 = ColumnsOf(A2);
        const uint32_t Columns = C0 | C1 << 9 | C2 << 18;
        if (Columns == Known)
            break;
        const uint32_t ByStack = SwapBandsAndStacks(Columns);
        const uint32_t K0 = Matched[ByStack & 0x1FF];
        const uint32_t K1 = Matched[ByStack >> 9 & 0x1FF];
        const uint32_t K2 = Matched[ByStack >> 18];
        if (K0 == 0 || K1 == 0 || K2 == 0)
            return Conflict(StackUnits[K0 == 0 ? 0 : K1 == 0 ? 1 : 2]);
        // The columns kept, band by band.
        const uint32_t Keep = SwapBandsAndStacks(K0 | K1 << 9 | K2 << 18);
        const uint32_t Lost = Columns & ~Keep;
        Known = Columns & Keep;
        if (Lost == 0)
            break;
        A0 &= ColumnSetCells[Keep & 0x1FF];
        A1 &= ColumnSetCells[Keep >> 9 & 0x1FF];
        A2 &= ColumnSetCells[Keep >> 18];
    }
    // The digit's rules are at their fixed point; the cells' sweep looks at
    // every cell anyway.
    P0 = A0;
    P1 = A1;
    P2 = A2;
    FDirty &= ~(DigitPairs << D);
    // A digit with one place left in a row, a block or a column: the cell
    // keeps that digit alone, and the next sweep over the cells with one
    // digit settles it. The three bands side by side, four words at once
    // (the fourth lane empty): the columns where the digit has two places
    // or more, within a band or across two...
    const TLanes A = {A0, A1, A2, 0};
    const TLanes R0 = A & RowCells, R1 = A >> 9 & RowCells, R2 = A >> 18;
    const TLanes Once = R0 | R1 | R2;
    TLanes Twice = (R0 & R1) | (R0 & R2) | (R1 & R2) | (Once & __builtin_shufflevector(Once, Once, 1, 2, 0, 3));
    Twice |= __builtin_shufflevector(Twice, Twice, 2, 3, 0, 1);
    Twice |= __builtin_shufflevector(Twice, Twice, 1, 0, 3, 2);
    TLanes Must = A & ColumnSetCells[(C0 | C1 | C2) & ~Twice[0]];
    // ...and the rows with one place at most (an empty one adds nothing,
    // and the band rules have refuted it already). The blocks need no look
    // of their own: once the band rule holds, a block with one place is a
    // row with one place, and the reverse (the digit's other mini-rows of
    // that row, or of that block, are on no choice of three). A cell found
    // before and not yet settled is found again, to no effect: it has no
    // other digit left to leave.
    const auto LoneIn = [](TLanes R) { return R & reinterpret_cast<TLanes>((R & (R - 1)) == 0); };
    const TLanes Lone = LoneIn(R0) | LoneIn(R1) << 9 | LoneIn(R2) << 18;
    Must = (Must | Lone) & TLanes{B.Open[0], B.Open[1], B.Open[2], 0};
    if (LanesHolding(Must) != 0)
        KeepOnly(B, D, Must[0], Must[1], Must[2]);
    return true;
}

bool TBandSearch::SettleSingleCells(TBoard& B)
{
    for (int Band = 0; Band < 3; ++Band) {
        const uint32_t Open = B.Open[static_cast<size_t>(Band)];
        if (Open == 0)
            continue;
        uint32_t Once, Twice;
        CellsWithDigits(&B.Places[PairOf(0, Band)], Once, Twice);
        if (const uint32_t Empty = Open & ~Once; Empty != 0)
            return Conflict(CellUnits(Band, std::countr_zero(Empty)));
        const uint32_t Single = Open & ~Twice;
        if (Single == 0)
            continue;
        // Digit by digit, only the digits that such cells hold: two cells
        // of one unit left with the same digit are a contradiction, which
        // the second one's settling finds. No other digit has these cells,
        // so none has to leave them.
        for (uint32_t Held = DigitsWithAny(&B.Places[PairOf(0, Band)], Single); Held != 0; Held &= Held - 1) {
            const int D = std::countr_zero(Held);
            for (uint32_t M = B.Places[PairOf(D, Band)] & Single; M != 0; M &= M - 1) {
                const int Bit = std::countr_zero(M);
                if (!SettleLone(B, Band, Bit, D))
                    return Conflict(CellUnits(Band, Bit));
            }
        }
    }
    return true;
}

bool TBandSearch::Propagate(TBoard& B)
{
    // The cells with one digit first, all of them, then each digit whose
    // places changed; until neither changes anything.
    for (;;) {
        if (!SettleSingleCells(B))
            return false;
        if (FDirty == 0)
            return true;
        while (FDirty != 0) {
            const int D = std::countr_zero((FDirty | FDirty >> 9 | FDirty >> 18) & 0x1FFu);
            if (!UpdateDigit(B, D))
                return false;
        }
    }
}

inline bool TBandSearch::Branch(int Depth, int Band, int Bit, int D)
{
    Poll();
    if (FOut) [[unlikely]]
        return false;
    TBoard& Child = FStack[static_cast<size_t>(Depth + 1)];
    Child = FStack[static_cast<size_t>(Depth)];
    FDirty = 0;
    if (Settle(Child, Band, Bit, D) && Propagate(Child))
        return true;
    for (uint32_t U = std::exchange(FConflict, 0); U != 0; U &= U - 1)
        ++FWeight[static_cast<size_t>(std::countr_zero(U))];
    return false;
}

TBandSearch::TChoice TBandSearch::MostConstrained(const TBoard& B) const
{
    // A cell with two digits is nearly always there after propagation; else
    // the cell with the fewest digits, or, the other way, the fewest places
    // of a digit in a unit when no cell has fewer digits.
    uint32_t Twice[3], Thrice[3];
    for (int Band = 0; Band < 3; ++Band) {
        uint32_t O = 0, T = 0, H = 0;
        for (int D = 0; D < 9; ++D) {
            const uint32_t P = B.Places[PairOf(D, Band)];
            H |= T & P;
            T |= O & P;
            O |= P;
        }
        Twice[Band] = T;
        Thrice[Band] = H;
    }
    // Of the cells with two digits, the one whose units met the most
    // contradictions so far: the search keeps to the region that fails
    // rather than meeting the same contradiction under every choice
    // elsewhere.
    TChoice Best;
    std::uint32_t BestWeight = 0;
    for (int Band = 0; Band < 3; ++Band)
        for (uint32_t Two = B.Open[static_cast<size_t>(Band)] & Twice[Band] & ~Thrice[Band]; Two != 0; Two &= Two - 1) {
            const int Bit = std::countr_zero(Two);
            const std::uint32_t W = FWeight[static_cast<size_t>(3 * Band + Bit / 9)] +
                                    FWeight[static_cast<size_t>(9 + Bit % 9)] +
                                    FWeight[static_cast<size_t>(18 + 3 * Band + Bit % 9 / 3)];
            if (W > BestWeight) {
                BestWeight = W;
                Best.Band = Band;
                Best.Bit = Bit;
            }
        }
    if (Best.Band >= 0 || (B.Open[0] | B.Open[1] | B.Open[2]) == 0)
        return Best;
    // Sparse boards often have no such cell, and then a digit with two
    // places in a unit is often the better choice: it splits the search as
    // evenly, and the cells that it settles are those where the digit is
    // scarce, where a board without a completion fails. Often, not always
    // (EasterMonster takes 9% more time with it), hence the other way.
    const int Fewest = FOtherWay ? FewestPlaces(B, Best) : 10;
    // No cell has two digits, so a cell is the better choice only with
    // three digits, against four places or more.
    if (Fewest <= 3)
        return Best;
    int BestCount = Fewest;
    for (int Band = 0; Band < 3; ++Band)
        for (uint32_t M = B.Open[static_cast<size_t>(Band)]; M != 0; M &= M - 1) {
            const int Bit = std::countr_zero(M);
            int N = 0;
            for (int D = 0; D < 9; ++D)
                N += static_cast<int>(B.Places[PairOf(D, Band)] >> Bit & 1u);
            if (N < BestCount) {
                BestCount = N;
                Best.Band = Band;
                Best.Bit = Bit;
                Best.Digit = -1;
            }
        }
    return Best;
}

int TBandSearch::FewestPlaces(const TBoard& B, TChoice& Choice) const
{
    // Two places is the fewest that propagation leaves in a unit that
    // still needs the digit (one is settled at once, none refutes). Of the
    // units with the fewest, the one that met the most contradictions so
    // far, as for the cells.
    int Fewest = 10, BestD = -1, BestUnit = -1;
    std::uint32_t BestWeight = 0;
    const auto Consider = [&](int D, int Unit, int N) {
        const std::uint32_t W = FWeight[static_cast<size_t>(Unit)];
        if (N < Fewest || (N == Fewest && W > BestWeight)) {
            Fewest = N;
            BestWeight = W;
            BestD = D;
            BestUnit = Unit;
        }
    };
    // The places of digit D in each unit, one word a unit (a column's
    // three bands side by side): first the units with two, the common case,
    // with a test cheaper than a count; then, when there are none, counted.
    const auto EachUnit = [&](auto&& Look) {
        for (int D = 0; D < 9; ++D) {
            const uint32_t A[3] = {B.Places[PairOf(D, 0)] & B.Open[0], B.Places[PairOf(D, 1)] & B.Open[1],
                                   B.Places[PairOf(D, 2)] & B.Open[2]};
            for (int Band = 0; Band < 3; ++Band)
                for (int I = 0; I < 3; ++I) {
                    Look(D, 3 * Band + I, A[Band] & RowCells << (9 * I));
                    Look(D, 18 + 3 * Band + I, A[Band] & BlockCells << (3 * I));
                }
            for (int Column = 0; Column < 9; ++Column) {
                const uint32_t Cells = ColumnCells << Column;
                Look(D, 9 + Column, (A[0] & Cells) | (A[1] & Cells) << 1 | (A[2] & Cells) << 2);
            }
        }
    };
    EachUnit([&](int D, int Unit, uint32_t Places) {
        const uint32_t Rest = Places & (Places - 1);
        if (Rest != 0 && (Rest & (Rest - 1)) == 0)
            Consider(D, Unit, 2);
    });
    if (BestD < 0)
        EachUnit([&](int D, int Unit, uint32_t Places) {
            if (Places != 0)
                Consider(D, Unit, CountBits(Places));
        });
    if (BestD < 0)
        return Fewest;
    // The chosen unit's places, band by band.
    uint32_t In[3];
    for (int Band = 0; Band < 3; ++Band) {
        const uint32_t P = B.Places[PairOf(BestD, Band)] & B.Open[static_cast<size_t>(Band)];
        if (BestUnit < 9)
            In[Band] = Band == BestUnit / 3 ? P & RowCells << (9 * (BestUnit % 3)) : 0;
        else if (BestUnit < 18)
            In[Band] = P & ColumnCells << (BestUnit - 9);
        else
            In[Band] = Band == (BestUnit - 18) / 3 ? P & BlockCells << (3 * ((BestUnit - 18) % 3)) : 0;
    }
    Choice.Band = 0;
    Choice.Digit = BestD;
    Choice.Places = {In[0], In[1], In[2]};
    return Fewest;
}

void TBandSearch::Record(const TBoard& B, std::array<std::uint8_t, 81>& Into) const
{
    // Every open cell of a complete board has one digit left; the settled
    // ones get 0.
    Into.fill(0);
    for (int Band = 0; Band < 3; ++Band)
        for (int D = 0; D < 9; ++D)
            for (uint32_t M = B.Places[PairOf(D, Band)] & FRoot.Open[static_cast<size_t>(Band)]; M != 0; M &= M - 1)
                Into[static_cast<size_t>(27 * Band + std::countr_zero(M))] = static_cast<std::uint8_t>(D + 1);
}

std::uint64_t TBandSearch::SearchAll(int Depth, std::uint64_t Limit)
{
    const TBoard& S = FStack[static_cast<size_t>(Depth)];
    const TChoice Choice = MostConstrained(S);
    if (Choice.Band < 0) {
        if (FRecord)
            Record(S, FFound == 0 ? FResult : FSecond);
        if (FFound == 0 && FRestarting) {
            FRestarting = false;
            FNodeLimit = FLimitPastRestarts;
        }
        ++FFound;
        FNodeLimit = FNodeLimit > ~std::uint64_t{0} - FRoomPerFound ? ~std::uint64_t{0} : FNodeLimit + FRoomPerFound;
        return 1;
    }
    if (Choice.Digit >= 0)
        return SearchPlaces(Depth, Choice.Digit, Choice.Places, Limit);
    const int Band = Choice.Band, Bit = Choice.Bit;
    uint32_t Digits = DigitsWithAny(&S.Places[PairOf(0, Band)], 1u << Bit);
    std::uint64_t Found = 0;
    // A search for any completion tries first the digit of the one known
    // (which differs from it in few cells, most often), then the others.
    if (FHinted) {
        const int Hint = FResult[static_cast<size_t>(27 * Band + Bit)] - 1;
        if ((Digits >> Hint & 1u) != 0) {
            Digits &= ~(1u << Hint);
            if (Branch(Depth, Band, Bit, Hint))
                Found += SearchAll(Depth + 1, Limit);
            if (FOut)
                return Found;
        }
    }
    while (Digits != 0 && Found < Limit) {
        const int D = FOtherWay ? 31 - std::countl_zero(Digits) : std::countr_zero(Digits);
        Digits &= ~(1u << D);
        if (Branch(Depth, Band, Bit, D))
            Found += SearchAll(Depth + 1, Limit - Found);
        if (FOut)
            return Found;
    }
    return Found;
}

TBandSearch::TRootFound TBandSearch::SearchRestarting()
{
    // Each start keeps the weights of the contradictions met before, which
    // turn the next one to the region that fails, and every other one goes
    // the other way (see FOtherWay). Between two starts, the other search
    // takes a turn at the root board with as many nodes, at their worth,
    // as the start that gave up: some boards that these rules take
    // thousands of nodes on, its rules refute at once.
    // After a call that gave up at its node limit, the next goes on from
    // the start that the limit cut short: the smaller ones gave up before.
    const std::uint64_t Outer = FNodeLimit;
    TExported Exported;
    bool Pruned = false;
    for (int Start = FFirstStart;; ++Start) {
        // Once the second start gave up, the root's places that a trial
        // refutes go, for the starts after it and the probe (and for a call
        // that goes on, before its own first start): the boards that these
        // rules take thousands of nodes to refute are mostly refuted so,
        // within a few hundred. After the first start already, the trials
        // cost more on the boards that the second start ends than they
        // save on the others.
        if (Start > 1 && !std::exchange(Pruned, true) && !Prune(0))
            return TRootFound::None; // or cut short, which the caller sees

        const std::uint64_t Run = RestartNodes << std::min(Start, 40);
        {
            const TOtherWay Way(*this, Start % 2 == 1);
            const TLimitKept Kept(*this);
            FFound = 0;
            FRestarting = true;
            FLimitPastRestarts = Outer;
            FNodeLimit = Run < Outer - FNodes ? FNodes + Run : Outer;
            const std::uint64_t Found = SearchAll(0, 2);
            if (!FOut) {
                if (Found == 2 && FSecond < FResult)
                    FResult = FSecond;
                return Found == 0 ? TRootFound::None : Found == 1 ? TRootFound::Only : TRootFound::Several;
            }
            if (FNodes > Outer) {
                FFirstStart = Start;
                return TRootFound::None;
            }
            FOut = false;
        }
        FFirstStart = Start + 1;
        if (FOther != nullptr)
            if (const int R = OtherTurn(FStack[0], Exported, Run, Outer); R >= 0 || FOut)
                return R == 0 ? TRootFound::None : TRootFound::Several;
    }
}

bool TBandSearch::TakePlace(TBoard& B, int Band, int Bit, int D)
{
    B.Places[PairOf(D, Band)] &= ~(1u << Bit);
    FDirty = 1u << PairOf(D, Band);
    return Propagate(B);
}

bool TBandSearch::Prune(int Depth)
{
    // A place whose trial fails is in no completion: it goes, and what
    // follows from that is propagated, before the next trial. One pass: a
    // second one takes little that the search would not find as soon, and
    // costs more than it saves (on the hunted puzzles).
    TBoard& B = FStack[static_cast<size_t>(Depth)];
    for (int Band = 0; Band < 3; ++Band)
        for (uint32_t M = B.Open[static_cast<size_t>(Band)]; M != 0; M &= M - 1) {
            const int Bit = std::countr_zero(M);
            for (int D = 0; D < 9 && (B.Open[static_cast<size_t>(Band)] >> Bit & 1u) != 0; ++D) {
                if ((B.Places[PairOf(D, Band)] >> Bit & 1u) == 0 || Branch(Depth, Band, Bit, D))
                    continue;
                if (FOut)
                    return false;
                if (!TakePlace(B, Band, Bit, D))
                    return false;
            }
        }
    return true;
}

std::uint64_t TBandSearch::SearchPlaces(int Depth, int D, const std::array<uint32_t, 3>& Places, std::uint64_t Limit)
{
    // Every completion puts the digit in one of the places, so the
    // branches together hold every completion, each once. (Only the other
    // way branches on places, and it never tries a known completion's
    // digits first.)
    std::uint64_t Found = 0;
    for (int Band = 0; Band < 3; ++Band)
        for (uint32_t M = Places[static_cast<size_t>(Band)]; M != 0 && Found < Limit; M &= M - 1)
        {
            if (const int Bit = std::countr_zero(M); Branch(Depth, Band, Bit, D))
                Found += SearchAll(Depth + 1, Limit - Found);
            if (FOut)
                return Found;
        }
    return Found;
}

int TBandSearch::FixedOrder(int Depth, int& Budget)
{
    const TBoard& S = FStack[static_cast<size_t>(Depth)];
    int Band = 0;
    while (Band < 3 && S.Open[static_cast<size_t>(Band)] == 0)
        ++Band;
    if (Band == 3) {
        Record(S, FResult);
        return 1;
    }
    const int Bit = std::countr_zero(S.Open[static_cast<size_t>(Band)]);
    for (uint32_t Digits = DigitsWithAny(&S.Places[PairOf(0, Band)], 1u << Bit); Digits != 0; Digits &= Digits - 1) {
        const int D = std::countr_zero(Digits);
        if (--Budget < 0)
            return -1;
        if (!Branch(Depth, Band, Bit, D)) {
            if (FOut)
                return 0;
            continue;
        }
        if (const int R = FixedOrder(Depth + 1, Budget); R != 0 || FOut)
            return R;
    }
    return 0;
}

bool TBandSearch::Probe()
{
    // FResult holds an assignment that the root board, FStack[0], allows.
    // Each open cell in list order gets the smallest digit that has a
    // completion: a digit smaller than the known assignment's is tested by
    // a search for any completion, which replaces the known one when found.
    // A call that goes on starts at the cell where the last one was cut
    // short, with its root board and known assignment as they were then;
    // one that ends, either way, leaves none to go on from.
    TBoard& Root = FStack[0];
    for (int Cell = std::max(FProbeCell, 0); Cell < 81; ++Cell) {
        FProbeCell = Cell;
        const int Band = Cell / 27, Bit = Cell % 27;
        if ((Root.Open[static_cast<size_t>(Band)] >> Bit & 1u) == 0)
            continue;
        const int Known = FResult[static_cast<size_t>(Cell)] - 1;
        bool Replaced = false;
        for (int D = 0; D < Known; ++D) {
            if ((Root.Places[PairOf(D, Band)] >> Bit & 1u) == 0)
                continue;
            if (Branch(0, Band, Bit, D) && TestCompletion()) {
                Root = FStack[1];
                Replaced = true;
                break;
            }
            if (FOut)
                return false;
            // No completion with this digit here: it goes. The known
            // assignment still holds.
            if (!TakePlace(Root, Band, Bit, D)) {
                FProbeCell = -1;
                return false;
            }
        }
        if (!Replaced && (Root.Open[static_cast<size_t>(Band)] >> Bit & 1u) != 0) {
            FDirty = 0;
            if (!Settle(Root, Band, Bit, Known) || !Propagate(Root)) {
                FProbeCell = -1;
                return false;
            }
        }
    }
    FProbeCell = -1;
    return true;
}

std::uint64_t TBandSearch::FindAnyCompletion()
{
    FHinted = true;
    FFound = 0;
    const std::uint64_t Found = SearchAll(1, 1);
    FHinted = false;
    return Found;
}

void TBandSearch::AsProblem(const TBoard& B, std::array<std::uint8_t, 81>& Settled,
                            std::array<std::uint16_t, 81>& Domain)
{
    // A cell no longer open keeps its digit alone among the places.
    Settled.fill(0);
    Domain.fill(0);
    for (int Band = 0; Band < 3; ++Band)
        for (int D = 0; D < 9; ++D)
            for (uint32_t M = B.Places[PairOf(D, Band)]; M != 0; M &= M - 1) {
                const int Bit = std::countr_zero(M);
                const auto Cell = static_cast<size_t>(27 * Band + Bit);
                if ((B.Open[static_cast<size_t>(Band)] >> Bit & 1u) != 0)
                    Domain[Cell] = static_cast<std::uint16_t>(Domain[Cell] | 1u << D);
                else
                    Settled[Cell] = static_cast<std::uint8_t>(D + 1);
            }
}

int TBandSearch::OtherTurn(const TBoard& B, TExported& Exported, std::uint64_t Nodes, std::uint64_t Limit)
{
    if (!std::exchange(Exported.Done, true))
        AsProblem(B, Exported.Settled, Exported.Domain);
    const std::uint64_t Left = Limit == ~std::uint64_t{0} ? Limit : (Limit - FNodes) / FOtherWorth;
    const bool Short = Left < Nodes / FOtherWorth;
    std::array<std::uint8_t, 81> Completion{};
    std::uint64_t Visited = 0;
    const int Found =
        FOther(FOtherContext, Exported.Settled, Exported.Domain, Short ? Left : Nodes / FOtherWorth, Completion, Visited);
    FNodes += Visited * FOtherWorth;
    if (FNodes > Limit || (Found < 0 && Short)) {
        FOut = true;
        return -1;
    }
    if (Found != 1)
        return Found;
    // The completion, as Record writes one: a digit for each cell open at
    // the root, whether this board or the other search settled it.
    for (int Band = 0; Band < 3; ++Band)
        for (int Bit = 0; Bit < 27; ++Bit) {
            const auto Cell = static_cast<size_t>(27 * Band + Bit);
            const bool OpenAtRoot = (FRoot.Open[static_cast<size_t>(Band)] >> Bit & 1u) != 0;
            const bool Open = (B.Open[static_cast<size_t>(Band)] >> Bit & 1u) != 0;
            FResult[Cell] = !OpenAtRoot ? 0 : Open ? Completion[Cell] : Exported.Settled[Cell];
        }
    return 1;
}

bool TBandSearch::TestCompletion()
{
    if (FOther == nullptr)
        return FindAnyCompletion() == 1;
    // The test's board (level 1), as a problem for the other search once
    // it takes a turn.
    TExported Exported;
    const std::uint64_t Limit = FNodeLimit;
    // The two take turns on the test, each from the start with four times
    // the nodes of its last turn (the other's counted at their worth), so
    // that a test costs at most a few times what the better of the two
    // needs; all of it within this search's own limit.
    // The band search's first turn tries the known completion's digits
    // first; the others try none first and, every other turn, go the other
    // way, as the starts of SearchRestarting do.
    // A test that goes on after the limit cut it short starts again at the
    // step that was cut (the turns before it gave up), with the trials made
    // again if they came before that step.
    int Step = FTestStep;
    const TBoard& Tested = FStack[1];
    const auto OpenCells =
        static_cast<std::uint64_t>(CountBits(Tested.Open[0]) + CountBits(Tested.Open[1]) + CountBits(Tested.Open[2]));
    std::uint64_t Nodes = std::max(FTestNodes, FTestHalfNodesPerCell * OpenCells / 2);
    for (int Turn = 0; Turn < Step / 2; ++Turn)
        Nodes = 4 * Nodes + 4;
    // The trials, with FTestStep at a step after them: a cut leaves it
    // there, for the trials to be made again; an end, either way, clears it.
    const auto PruneTest = [this] {
        const bool Kept = Prune(1);
        if (Kept || !FOut)
            FTestStep = 0;
        return Kept;
    };
    if (Step >= 3 && !PruneTest())
        return false;
    FTestStep = 0;
    for (;; ++Step) {
        const int Turn = Step / 2;
        if (Step % 2 == 0) {
            {
                const TLimitKept Kept(*this);
                FNodeLimit = FNodes + Nodes < Limit ? FNodes + Nodes : Limit;
                bool Found;
                if (Turn == 0)
                    Found = FindAnyCompletion() == 1;
                else {
                    const TOtherWay Way(*this, Turn % 2 == 1);
                    FFound = 0;
                    Found = SearchAll(1, 1) == 1;
                }
                if (!FOut)
                    return Found;
            }
            if (FNodes > Limit) {
                FTestStep = Step;
                return false;
            }
            FOut = false;
            // A test that neither settled in a turn of its own is pruned as
            // the root is, and handed to the other search again as it is
            // then.
            if (Turn == 1) {
                FTestStep = Step + 1;
                if (!PruneTest())
                    return false;
                Exported.Done = false;
            }
            continue;
        }
        const int Found = OtherTurn(FStack[1], Exported, Nodes, Limit);
        if (FOut) {
            FTestStep = Step;
            return false;
        }
        if (Found >= 0)
            return Found == 1;
        Nodes = 4 * Nodes + 4;
    }
}

bool TBandSearch::StartAtRoot()
{
    FFound = 0;
    FStack[0] = FRoot;
    FDirty = (1u << 27) - 1;
    return Propagate(FStack[0]);
}

int TBandSearch::FindFirstWithin(int Budget, std::uint64_t NodeLimit)
{
    FNodeLimit = NodeLimit;
    bool Found;
    if (FProbeCell >= 0) {
        FNodes = 0;
        Found = Probe();
    } else
        Found = FindFirst(Budget);
    FNodeLimit = ~std::uint64_t{0};
    if (std::exchange(FOut, false))
        return -1;
    FFirstStart = 0;
    return Found ? 1 : 0;
}

bool TBandSearch::CountWithin(std::uint64_t Limit, std::uint64_t NodeLimit, std::uint64_t& Count)
{
    FNodeLimit = NodeLimit;
    FRoomPerFound = CountRoomPerFound;
    Count = this->Count(Limit);
    FNodeLimit = ~std::uint64_t{0};
    FRoomPerFound = 0;
    return !std::exchange(FOut, false);
}

bool TBandSearch::FindFirst(int Budget)
{
    FNodes = 0;
    FProbeCell = -1;
    FTestStep = 0;
    FWeight.fill(1);
    FRecord = true;
    if (!StartAtRoot())
        return false;
    int Left = Budget;
    if (const int R = FixedOrder(0, Left); R >= 0 || FOut)
        return R == 1;
    // Two completions at most, most constrained first: none, there is
    // no assignment; one, it is the first; more, the smallest known is
    // where the completion tests start.
    const TRootFound Found = SearchRestarting();
    return !FOut && (Found == TRootFound::Only || (Found == TRootFound::Several && Probe()));
}

std::uint64_t TBandSearch::Count(std::uint64_t Limit)
{
    FNodes = 0;
    FProbeCell = -1;
    FTestStep = 0;
    FWeight.fill(1);
    FRecord = false;
    if (Limit == 0 || !StartAtRoot())
        return 0;
    return SearchAll(0, Limit);
}
