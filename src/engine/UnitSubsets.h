#pragma once
// The naked and hidden subsets of one unit, for the search on digit masks:
// whether any of them takes something from the unit, which spares the
// matching over the unit's cells where none does.

#include <array>
#include <bit>
#include <cstdint>

namespace UnitSubsets {

// The elements of a nine-bit set, by look-up: without a popcount
// instruction in the target, the faster of the two.
inline constexpr std::array<std::uint8_t, 512> BitCount = [] {
    std::array<std::uint8_t, 512> Table{};
    for (unsigned M = 0; M < 512; ++M)
        Table[M] = static_cast<std::uint8_t>(std::popcount(M));
    return Table;
}();

// Whether some K of the Count sets (nine-bit), 1 <= K <= MaxK, hold at most
// K elements together while another set holds one of them: over cells'
// digits, a naked subset that takes digits from the unit's other cells;
// over digits' places, a hidden one that takes its cells' other digits.
// Also true when K sets hold fewer than K elements: then there is no
// matching at all. K = 1 is a single, naked or hidden, that the
// propagation has not yet settled.
//
// In a unit with as many digits as open cells, some cell loses a digit to
// the matching of cells to digits exactly when this holds, for the cells'
// digits or for the digits' places, with MaxK half the open cells: the
// cells outside a naked subset hold a hidden one, and the other way round,
// so one of the two is that small.
bool SubsetThatTakes(const std::uint16_t* Sets, int Count, int MaxK);

}
