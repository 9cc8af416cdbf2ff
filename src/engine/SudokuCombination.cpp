// The combination phase: depth-first search over the open cells, smallest
// candidate first, one shared set of digit tables for every level.

#include "SolveWorkArea.h"

bool TSolveWorkArea::TryDigit(std::uint8_t X, std::uint8_t Y, std::uint8_t Digit)
{
    const int B = BlockOf[Y][X];
    if (ColumnDigits[X][Digit] || RowDigits[Y][Digit] || BlockDigits[B][Digit])
        return false;
    ColumnDigits[X][Digit] = true;
    RowDigits[Y][Digit] = true;
    BlockDigits[B][Digit] = true;
    return true;
}

void TSolveWorkArea::ReleaseDigit(std::uint8_t X, std::uint8_t Y, std::uint8_t Digit)
{
    ColumnDigits[X][Digit] = false;
    RowDigits[Y][Digit] = false;
    BlockDigits[BlockOf[Y][X]][Digit] = false;
}

bool TSolveWorkArea::SolveByCombination(TOpenCell* Node)
{
    if (Node == nullptr)
        return true;
    TSudokuCell& C = *Node->Cell;
    for (std::uint8_t Digit = 1; Digit <= 9; ++Digit) {
        if (!C.Candidates[Digit])
            continue;
        if (!TryDigit(Node->X, Node->Y, Digit))
            continue;
        // Nothing below raises, so the release needs no guard: it follows
        // both the way out with a solution and the way back.
        C.Value = Digit;
        const bool Solved = SolveByCombination(Node->Next);
        ReleaseDigit(Node->X, Node->Y, Digit);
        if (Solved)
            return true;
        C.Value = 0;
    }
    return false;
}
