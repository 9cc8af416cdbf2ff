#pragma once
// The --explain line of a recorded step: what kind of pass made it and what
// it did, for a script to split.
//
//   explain TAB step TAB kind TAB count TAB items
//
// kind is prepared, elimination, naked-singles, hidden-singles or checked;
// count is the number of items; items are separated by spaces (the field
// is empty when there are none), each one of:
//   r2c5=4:last             settled: the last candidate of row 2, column 5
//   r7c1=2:block7           settled: the only place of 2 in block 7 (or
//                           column3, row4), the unit the scan met first
//   r1c1-2:column1@r5c1     removed: candidate 2 left r1c1, because column 1
//                           holds 2 in r5c1
//   r1c2=6:search           filled by the combination search (checked grid)

#include "SudokuSolverClasses.h"

#include <string>

// "r2c5": row Y, column X.
std::string CellCode(int X, int Y);
// "column3", "row4", "block7".
std::string UnitCode(TUnit Unit);

// The items of an explanation, as above, separated by spaces, and their
// number.
std::string ExplanationItems(const TStepExplanation& Explanation, size_t& Count);

// Appends the --explain line of step Step, with its line break.
void AppendExplainLine(std::string& Out, const TSudokuSolver& Solver, int Step);
