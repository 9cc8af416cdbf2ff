#include "UnitSubsets.h"

namespace UnitSubsets {

namespace {

// The sets from From on, added in order to Chosen (their union Union, Size
// of them): each is tried once, and a choice is left as soon as it holds
// more than MaxK elements, which no set added later can bring down.
bool Extend(const std::uint16_t* Sets, int Count, int MaxK, int From, std::uint16_t Union, std::uint16_t Chosen,
            int Size)
{
    for (int I = From; I < Count; ++I) {
        const auto Joined = static_cast<std::uint16_t>(Union | Sets[I]);
        const int Elements = BitCount[Joined];
        if (Elements > MaxK)
            continue;
        const auto With = static_cast<std::uint16_t>(Chosen | 1u << I);
        if (Elements <= Size + 1) {
            if (Elements <= Size)
                return true;
            for (int J = 0; J < Count; ++J)
                if ((With >> J & 1u) == 0 && (Sets[J] & Joined) != 0)
                    return true;
        }
        if (Size + 1 < MaxK && Extend(Sets, Count, MaxK, I + 1, Joined, With, Size + 1))
            return true;
    }
    return false;
}

}

bool SubsetThatTakes(const std::uint16_t* Sets, int Count, int MaxK)
{
    return Extend(Sets, Count, MaxK, 0, 0, 0, 0);
}

}
