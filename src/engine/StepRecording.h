#pragma once
// How the solve's passes note what they do, for the explanation of the step
// they record. Only called while steps are kept: the passes reach the notes
// through the solver, which hands them out only then.

#include "StepExplanation.h"
#include "SudokuSolverClasses.h"

namespace StepRecording {

// Notes that the digits of Removed (bit d - 1 for digit d) left cell (X, Y)
// in an elimination pass whose tables placed the digits of ColumnBits in
// its column, RowBits in its row and BlockBits in its block. Grid is the
// live grid, where each placed digit is found in its cell.
void NoteRemovals(TStepExplanation& Notes, const TSudokuGrid& Grid, std::uint8_t X, std::uint8_t Y, unsigned Removed,
                  unsigned ColumnBits, unsigned RowBits, unsigned BlockBits);

inline void NoteLastCandidate(TStepExplanation& Notes, std::uint8_t X, std::uint8_t Y, std::uint8_t Digit)
{
    Notes.Placements.push_back({X, Y, Digit, TSettleRule::LastCandidate, {}});
}

inline void NoteOnlyPlace(TStepExplanation& Notes, const TOpenCell& Cell, std::uint8_t Digit, TUnitKind Kind, int Index)
{
    Notes.Placements.push_back({Cell.X, Cell.Y, Digit, TSettleRule::OnlyPlace, {Kind, static_cast<std::uint8_t>(Index)}});
}

// Notes the cells still open when the combination search starts (the list
// from Head on); their digits are read when the checked grid is recorded.
void NoteSearchCells(TStepExplanation& Notes, const TOpenCell* Head);

// The explanation of a step of kind Kind made of the notes, which are left
// empty (the search's cells only once the checked grid takes them).
TStepExplanation TakeNotes(TStepExplanation& Notes, TStepKind Kind, const TSudokuGrid& Grid);

}
