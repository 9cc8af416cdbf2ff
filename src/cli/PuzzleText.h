#pragma once
// Text conversions of the batch tool: a solver's result and steps into
// output lines, and input bytes into text that is safe to show on a
// terminal. A one-line puzzle is cut into the solver's nine lines by
// PuzzleLine.h, which the window shares.

#include "PuzzleLine.h"
#include "SudokuSolverClasses.h"

#include <string>
#include <string_view>
#include <vector>

// A solver's result text (SaveToStrings: nine lines, the digit of each
// Fixed cell, a space elsewhere) as 81 characters, rows top to bottom, "."
// for each space.
std::string ResultLine(const std::vector<std::string>& ResultText);
// The same line appended to Out.
void AppendResultLine(std::string& Out, const std::vector<std::string>& ResultText);

// Appends the candidates of Cell as GetStepCandidates lists them, as digits.
void AppendCandidateDigits(std::string& Out, const TSudokuCell& Cell);

// Appends the line of step Step: "step", Step, then the 81 cells as V/C,
// with its line break.
void AppendStepLine(std::string& Out, const TSudokuSolver& Solver, int Step);

// A diagnostic line: "orvi-sudoku: Where: What" and its line break.
std::string Diagnostic(std::string_view Where, std::string_view What);

// Input bytes as printable text: valid UTF-8 stays (so French names show
// as they are), control characters and invalid bytes become \xNN.
std::string SanitizeForTerminal(std::string_view Bytes);
