// The word-wide reads of the engine's Boolean and count tables against
// entry-by-entry reads, over every digit set and every count.

#include "DigitBits.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

TDigitSet SetOf(unsigned Bits)
{
    TDigitSet Set{};
    for (int D = 1; D <= 9; ++D)
        Set[D] = (Bits >> (D - 1) & 1u) != 0;
    return Set;
}

TEST(DigitBits, EverySetReadsAndWritesBack)
{
    for (unsigned Bits = 0; Bits < 512; ++Bits) {
        const TDigitSet Set = SetOf(Bits);
        ASSERT_EQ(DigitBits::Of(Set), Bits);
        TDigitSet Written{};
        Written[4] = true;
        DigitBits::Assign(Written, Bits);
        ASSERT_TRUE(Written == Set) << Bits;
        ASSERT_EQ(DigitBits::Count(Bits), std::popcount(Bits)) << Bits;
        ASSERT_EQ(DigitBits::IsSingle(Bits), std::popcount(Bits) == 1) << Bits;
        if (Bits != 0) {
            ASSERT_TRUE(Set[DigitBits::Lowest(Bits)]);
            ASSERT_TRUE(Set[DigitBits::Highest(Bits)]);
            ASSERT_EQ(DigitBits::Of(SetOf(Bits & ((1u << (DigitBits::Lowest(Bits) - 1)) - 1))), 0u);
            ASSERT_EQ(Bits >> DigitBits::Highest(Bits), 0u);
        }
    }
}

// Counts run from 0 to 9; a count of 1 must be found at every position
// whatever its neighbours hold, and no other count taken for 1.
TEST(DigitBits, OnesFindsExactlyTheCountsOfOne)
{
    for (int Position = 1; Position <= 9; ++Position)
        for (int Value = 0; Value <= 9; ++Value)
            for (int Others : {0, 1, 2, 9}) {
                TArray1<std::uint8_t, 9> Counts{};
                unsigned Expected = 0;
                for (int D = 1; D <= 9; ++D) {
                    Counts[D] = static_cast<std::uint8_t>(D == Position ? Value : Others);
                    if (Counts[D] == 1)
                        Expected |= 1u << (D - 1);
                }
                ASSERT_EQ(DigitBits::Ones(Counts), Expected) << Position << " " << Value << " " << Others;
            }
}

TEST(DigitBits, AddToCountsEachDigitOfTheSet)
{
    TArray1<std::uint8_t, 9> Counts{};
    for (unsigned Bits = 0; Bits < 512; Bits += 61)
        DigitBits::AddTo(Counts, SetOf(Bits));
    for (int D = 1; D <= 9; ++D) {
        unsigned Expected = 0;
        for (unsigned Bits = 0; Bits < 512; Bits += 61)
            Expected += (Bits >> (D - 1)) & 1u;
        EXPECT_EQ(Counts[D], Expected) << D;
    }
}

}
