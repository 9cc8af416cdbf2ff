#pragma once
// A puzzle written on one line, as players, other solvers and the batch
// tool pass it around: 81 characters, row after row, with 0 or "." for an
// empty cell. The batch tool and the window both read it so.

#include "TextLines.h"

#include <cstddef>
#include <string_view>

// Past ten pieces of nine characters a line is malformed however long it
// is, so nothing beyond this many characters of a line is ever needed.
inline constexpr size_t MaxUsefulLineLength = 90;

// Cuts a puzzle line into lines of nine characters, "." read as "0", for
// LoadFromStrings to judge: an 81-character line gives nine lines, any other
// length a list that the engine rejects. At most ten pieces are made.
TStringList CutPuzzleLine(std::string_view Line);

// Line without the spaces and tabs around it.
std::string_view WithoutBlanksAround(std::string_view Line);

// Whether Line holds Length characters, each a digit or ".".
bool IsPuzzleRow(std::string_view Line, size_t Length);

// Whether Line, once the blanks around it are dropped, is a whole puzzle
// on one line: 81 digits or ".".
bool IsPuzzleLine(std::string_view Line);
