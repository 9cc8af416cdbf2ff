#pragma once
// How the solve's passes note what they did, for the explanation of the step
// they record. Only called while steps are kept: the passes reach the notes
// through the solver, which hands them out only then. Each pass notes
// before and after its sweep, from the work area's own tables, never inside
// it: the sweep without steps is the same code as if nothing were noted.

#include "StepExplanation.h"
#include "SudokuSolverClasses.h"

#include <vector>

namespace StepRecording {

// [unit 1..9][digit 1..9], as the work area's digit and count tables.
using TDigitTable = TArray1<TDigitSet, 9>;
using TCountTable = TArray1<TArray1<std::uint8_t, 9>, 9>;
// The candidates of every cell, [X][Y].
using TCandidates = TArray1<TArray1<TDigitSet, 9>, 9>;

TCandidates CandidatesOf(const TSudokuGrid& Grid);

// After an elimination pass: notes every candidate that left a cell without
// a digit since Before, with the unit that removed it (the digit tables
// Column, Row and Block are those the pass removed by) and the cell of that
// unit that holds the digit.
void NoteRemovals(TStepExplanation& Notes, const TSudokuGrid& Grid, const TCandidates& Before,
                  const TDigitTable& Column, const TDigitTable& Row, const TDigitTable& Block);

// Lists the cells of the open list from Head on into Cells, as (X, Y).
using TCellList = std::vector<std::pair<std::uint8_t, std::uint8_t>>;
void ListOpenCells(TCellList& Cells, const TOpenCell* Head);

// After the naked-single walk: notes the cells of Open that it settled, each
// by its last candidate, and drops them from Open.
void NoteWalk(TStepExplanation& Notes, const TSudokuGrid& Grid, TCellList& Open);

// After the hidden-single scan: notes the cells of Open (those the walk
// left open) that it settled. A cell's unit is the one the scan met first
// among those where it was the only place of its digit: the scan goes unit
// number by unit number, and column, row, block at each number, and the
// first such unit for the digit settles the cell. The counts are those of
// the pass.
void NoteScan(TStepExplanation& Notes, const TSudokuGrid& Grid, const TCellList& Open, const TCountTable& Column,
              const TCountTable& Row, const TCountTable& Block);

// Empties the notes for a new solve, keeping room for a pass's notes.
void ClearNotes(TStepExplanation& Notes);

// Notes the cells still open when the combination search starts (the list
// from Head on); their digits are read when the checked grid is recorded.
void NoteSearchCells(TStepExplanation& Notes, const TOpenCell* Head);

// The explanation of a step of kind Kind made of the notes, which are left
// empty (the search's cells only once the checked grid takes them).
TStepExplanation TakeNotes(TStepExplanation& Notes, TStepKind Kind, const TSudokuGrid& Grid);

}
