// The subsets of a unit against the matchings themselves: on random units
// with as many digits as open cells, some cell loses a digit to the
// matching of cells to digits (or there is no matching) exactly when a
// naked or a hidden subset of at most half the cells takes something.

#include "UnitSubsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

namespace {

// Every edge (cell, digit) of the perfect matchings of Domain's Size cells,
// by brute force: Used[cell] gathers the digits that cell takes in one of
// them. False when there is none.
bool AllMatchings(const std::array<std::uint16_t, 9>& Domain, int Size, int Cell, std::uint16_t Taken,
                  std::array<std::uint16_t, 9>& Path, std::array<std::uint16_t, 9>& Used)
{
    if (Cell == Size) {
        for (int K = 0; K < Size; ++K)
            Used[static_cast<size_t>(K)] = static_cast<std::uint16_t>(Used[static_cast<size_t>(K)] | Path[static_cast<size_t>(K)]);
        return true;
    }
    bool Any = false;
    for (std::uint16_t M = Domain[static_cast<size_t>(Cell)] & ~Taken; M != 0; M &= M - 1) {
        const auto Bit = static_cast<std::uint16_t>(M & (0u - M));
        Path[static_cast<size_t>(Cell)] = Bit;
        Any = AllMatchings(Domain, Size, Cell + 1, static_cast<std::uint16_t>(Taken | Bit), Path, Used) || Any;
    }
    return Any;
}

std::string Describe(const std::array<std::uint16_t, 9>& Domain, int Size)
{
    std::ostringstream Out;
    for (int K = 0; K < Size; ++K)
        Out << ' ' << std::hex << Domain[static_cast<size_t>(K)];
    return Out.str();
}

TEST(UnitSubsets, ASubsetTakesSomethingExactlyWhereTheMatchingsDo)
{
    std::mt19937 Random(20261224);
    int Takes = 0, Cases = 0;
    for (int Trial = 0; Trial < 20000; ++Trial) {
        const int Size = 1 + static_cast<int>(Random() % 9);
        // The unit's digits: Size of the nine.
        std::array<int, 9> Order{0, 1, 2, 3, 4, 5, 6, 7, 8};
        std::shuffle(Order.begin(), Order.end(), Random);
        std::uint16_t Digits = 0;
        for (int K = 0; K < Size; ++K)
            Digits = static_cast<std::uint16_t>(Digits | 1u << Order[static_cast<size_t>(K)]);
        // Small domains most often, so that subsets are common.
        std::array<std::uint16_t, 9> Domain{};
        std::uint16_t Present = 0;
        for (int K = 0; K < Size; ++K) {
            const auto Largest = static_cast<unsigned>(std::min(Size, 1 + static_cast<int>(Random() % 4)));
            const int Want = 1 + static_cast<int>(Random() % Largest);
            std::uint16_t M = 0;
            while (std::popcount(M) < Want)
                M = static_cast<std::uint16_t>(M | 1u << Order[Random() % static_cast<size_t>(Size)]);
            Domain[static_cast<size_t>(K)] = M;
            Present = static_cast<std::uint16_t>(Present | M);
        }
        if (Present != Digits)
            continue; // fewer digits than cells: not a unit the check is for
        ++Cases;
        std::array<std::uint16_t, 9> Path{}, Used{};
        bool Expected = !AllMatchings(Domain, Size, 0, 0, Path, Used);
        for (int K = 0; K < Size; ++K)
            Expected = Expected || Used[static_cast<size_t>(K)] != Domain[static_cast<size_t>(K)];
        std::array<std::uint16_t, 9> Places{};
        int Kept = 0;
        for (std::uint16_t M = Digits; M != 0; M &= M - 1) {
            const auto Bit = static_cast<std::uint16_t>(M & (0u - M));
            for (int K = 0; K < Size; ++K)
                if ((Domain[static_cast<size_t>(K)] & Bit) != 0)
                    Places[static_cast<size_t>(Kept)] = static_cast<std::uint16_t>(Places[static_cast<size_t>(Kept)] | 1u << K);
            ++Kept;
        }
        const bool Got = UnitSubsets::SubsetThatTakes(Domain.data(), Size, Size / 2) ||
                         UnitSubsets::SubsetThatTakes(Places.data(), Kept, Size / 2);
        ASSERT_EQ(Got, Expected) << "cells' digits:" << Describe(Domain, Size);
        Takes += Expected;
    }
    // Both answers were met often.
    EXPECT_GT(Cases, 5000);
    EXPECT_GT(Takes, Cases / 10);
    EXPECT_LT(Takes, Cases - Cases / 10);
}

}
