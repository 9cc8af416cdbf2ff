#pragma once
// How the solve's passes note what they do, for the explanation of the step
// they record. Only called while steps are kept: the passes reach the notes
// through the solver, which hands them out only then.

#include "StepExplanation.h"
#include "SudokuSolverClasses.h"

#include <array>

namespace StepRecording {

// Where each unit holds each digit, read off a grid once for a whole
// elimination pass: Cell[kind][index][digit] is the (X, Y) of the first
// cell of the unit that holds the digit, or (0, 0).
struct THolders {
    std::array<std::array<std::array<std::pair<std::uint8_t, std::uint8_t>, 10>, 10>, 3> Cell{};

    explicit THolders(const TSudokuGrid& Grid);
    std::pair<std::uint8_t, std::uint8_t> Of(TUnit Unit, std::uint8_t Digit) const
    {
        return Cell[static_cast<size_t>(Unit.Kind)][Unit.Index][Digit];
    }
};

// Notes that the digits of Removed (bit d - 1 for digit d) left cell (X, Y)
// in an elimination pass whose tables placed the digits of ColumnBits in
// its column, RowBits in its row and BlockBits in its block; Holders tells
// in which cell each placed digit is.
void NoteRemovals(TStepExplanation& Notes, const THolders& Holders, std::uint8_t X, std::uint8_t Y, unsigned Removed,
                  unsigned ColumnBits, unsigned RowBits, unsigned BlockBits);

inline void NoteLastCandidate(TStepExplanation& Notes, std::uint8_t X, std::uint8_t Y, std::uint8_t Digit)
{
    Notes.Placements.push_back({X, Y, Digit, TSettleRule::LastCandidate, {}});
}

inline void NoteOnlyPlace(TStepExplanation& Notes, const TOpenCell& Cell, std::uint8_t Digit, TUnitKind Kind, int Index)
{
    Notes.Placements.push_back({Cell.X, Cell.Y, Digit, TSettleRule::OnlyPlace, {Kind, static_cast<std::uint8_t>(Index)}});
}

// Empties the notes for a new solve, keeping room for a pass's notes.
void ClearNotes(TStepExplanation& Notes);

// Notes the cells still open when the combination search starts (the list
// from Head on); their digits are read when the checked grid is recorded.
void NoteSearchCells(TStepExplanation& Notes, const TOpenCell* Head);

// The explanation of a step of kind Kind made of the notes, which are left
// empty (the search's cells only once the checked grid takes them).
TStepExplanation TakeNotes(TStepExplanation& Notes, TStepKind Kind, const TSudokuGrid& Grid);

}
