#pragma once
// Reads and writes the engine's nine-Boolean tables a word at a time: a
// digit set as nine bits (bit d - 1 for digit d), a row of counts plus a
// digit set in one addition. The tables stay arrays of Booleans (and of
// counts) indexed from 1; this is only a faster way to reach several
// entries at once.

#include "SolveWorkArea.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace DigitBits {

using TBits = unsigned;

static_assert(sizeof(bool) == 1 && sizeof(TDigitSet) == 9, "a digit set is nine bytes of 0 or 1");
static_assert(sizeof(TArray1<std::uint8_t, 9>) == 9, "a row of counts is nine bytes");

constexpr bool WordAccess = std::endian::native == std::endian::little;

inline TBits Of(const TDigitSet& Set)
{
    if constexpr (WordAccess) {
        std::uint64_t Low;
        std::memcpy(&Low, &Set[1], sizeof Low);
        // Each byte is 0 or 1; the product gathers byte i into bit 56 + i
        // without carries, since no two partial products meet.
        const auto Bits = static_cast<TBits>((Low * 0x0102040810204080ull) >> 56);
        return Bits | static_cast<TBits>(Set[9]) << 8;
    } else {
        TBits Bits = 0;
        for (int D = 9; D >= 1; --D)
            Bits = Bits << 1 | static_cast<TBits>(Set[D]);
        return Bits;
    }
}

// Every digit.
constexpr TBits All = 0x1FF;

inline void Assign(TDigitSet& Set, TBits Bits)
{
    if constexpr (WordAccess) {
        // Byte i of the product is the low byte of Bits; the mask keeps bit
        // i of it there, and adding 0x7F to a byte of 0 or 2^i (at most
        // 0x80) carries into its high bit only when it is not 0.
        const std::uint64_t Spread = (static_cast<std::uint64_t>(Bits & 0xFFu) * 0x0101010101010101ull) &
                                     0x8040201008040201ull;
        const std::uint64_t Low = ((Spread + 0x7F7F7F7F7F7F7F7Full) >> 7) & 0x0101010101010101ull;
        std::memcpy(&Set[1], &Low, sizeof Low);
        Set[9] = (Bits >> 8 & 1u) != 0;
    } else {
        for (int D = 1; D <= 9; ++D)
            Set[D] = (Bits >> (D - 1) & 1u) != 0;
    }
}

// Adds 1 to Counts[d] for every digit d of Set. A count stays at most 9,
// so adding the nine bytes as one word carries nothing between them.
inline void AddTo(TArray1<std::uint8_t, 9>& Counts, const TDigitSet& Set)
{
    if constexpr (WordAccess) {
        std::uint64_t C, S;
        std::memcpy(&C, &Counts[1], sizeof C);
        std::memcpy(&S, &Set[1], sizeof S);
        C += S;
        std::memcpy(&Counts[1], &C, sizeof C);
        Counts[9] = static_cast<std::uint8_t>(Counts[9] + Set[9]);
    } else {
        for (int D = 1; D <= 9; ++D)
            Counts[D] = static_cast<std::uint8_t>(Counts[D] + Set[D]);
    }
}

// The digits d whose Counts[d] is exactly 1, as bits.
inline TBits Ones(const TArray1<std::uint8_t, 9>& Counts)
{
    if constexpr (WordAccess) {
        constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full;
        constexpr std::uint64_t High = 0x8080808080808080ull;
        std::uint64_t C;
        std::memcpy(&C, &Counts[1], sizeof C);
        // A byte of T is zero where the count is 1. Adding 0x7F to the low
        // seven bits of each byte sets its high bit unless all seven are
        // zero, and never carries into the next byte.
        const std::uint64_t T = C ^ 0x0101010101010101ull;
        const std::uint64_t Zero = ~(((T & Low7) + Low7) | T) & High;
        const auto Bits = static_cast<TBits>(((Zero >> 7) * 0x0102040810204080ull) >> 56);
        return Bits | static_cast<TBits>(Counts[9] == 1) << 8;
    } else {
        TBits Bits = 0;
        for (int D = 9; D >= 1; --D)
            Bits = Bits << 1 | static_cast<TBits>(Counts[D] == 1);
        return Bits;
    }
}

// Whether a set holds exactly one digit, and how many it holds. Written
// out: std::popcount, without a target that has the instruction, is a call
// into the compiler's library.
inline bool IsSingle(TBits Bits)
{
    return Bits != 0 && (Bits & (Bits - 1)) == 0;
}
inline int Count(TBits Bits)
{
    Bits = Bits - ((Bits >> 1) & 0x55555555u);
    Bits = (Bits & 0x33333333u) + ((Bits >> 2) & 0x33333333u);
    return static_cast<int>((((Bits + (Bits >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// The smallest and the largest digit of a non-empty set.
inline std::uint8_t Lowest(TBits Bits)
{
    return static_cast<std::uint8_t>(std::countr_zero(Bits) + 1);
}
inline std::uint8_t Highest(TBits Bits)
{
    return static_cast<std::uint8_t>(std::bit_width(Bits));
}

}
