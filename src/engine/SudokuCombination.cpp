// The combination phase: depth-first search over the open cells in list
// order, each cell's candidates tried in ascending order, one shared set of
// digit tables for every level.

#include "DigitBits.h"
#include "SolveWorkArea.h"

bool TSolveWorkArea::TryDigit(std::uint8_t X, std::uint8_t Y, std::uint8_t Digit)
{
    const int B = BlockOf[Y][X];
    // One branch for the three look-ups, not three: whether a digit is free
    // is what the search cannot predict, and each mispredicted branch costs
    // more than the two loads it would save.
    const int Taken = ColumnDigits[X][Digit] + RowDigits[Y][Digit] + BlockDigits[B][Digit];
    if (Taken != 0)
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
    PollStop();
    TSudokuCell& C = *Node->Cell;
    const std::uint8_t X = Node->X;
    const std::uint8_t Y = Node->Y;
    // The candidates are read once, nine Booleans at a time, and the loop
    // visits only them, in ascending order: the search never changes them.
    DigitBits::TBits Left = DigitBits::Of(C.Candidates);
    while (Left != 0) {
        const std::uint8_t Digit = DigitBits::Lowest(Left);
        Left &= Left - 1;
        if (!TryDigit(X, Y, Digit))
            continue;
        // Only a stop raises below, and the tables then end with the work
        // area, so the release needs no guard: it follows both the way out
        // with a solution and the way back.
        C.Value = Digit;
        const bool Solved = SolveByCombination(Node->Next);
        ReleaseDigit(X, Y, Digit);
        if (Solved)
            return true;
        C.Value = 0;
    }
    return false;
}
