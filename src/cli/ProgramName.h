#pragma once
// The batch tool's name, which begins each of its messages.

inline constexpr const char* ProgramName = "orvi-sudoku";
