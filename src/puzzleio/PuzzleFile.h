#pragma once
// The first puzzle of a file, for the window to open: nine lines of nine
// digits, or a line of 81 characters as the batch tool reads it. Lines are
// read as the batch tool reads them (TLineReader): a CR before the line
// break and a UTF-8 byte order mark are dropped, blank lines and lines
// starting with "#" hold no puzzle.

#include <cstdint>
#include <string>
#include <vector>

struct TPuzzleFile {
    enum class TStatus {
        Found,      // Rows holds the puzzle
        NoPuzzle,   // the file was read and holds none
        CannotOpen, // ErrorCode tells why
        NotAFile,   // a folder, a device or a pipe
        CannotRead, // ErrorCode tells why
    };
    TStatus Status = TStatus::NoPuzzle;
    int ErrorCode = 0;
    // Nine lines of nine characters "0" to "9", "." read as "0".
    std::vector<std::string> Rows;
};

// Beyond this many bytes a file is not searched further: a large file that
// is no puzzle file is refused quickly instead of being read whole.
inline constexpr std::uint64_t PuzzleSearchBytes = 16 * 1024 * 1024;

// Reads the file at Path up to its first puzzle: an 81-character line
// (IsPuzzleLine), or nine lines in a row of nine digits or ".", blanks
// around each allowed. Only regular files are read, so that a pipe or a
// device never makes the caller wait.
TPuzzleFile ReadFirstPuzzle(const std::string& Path, std::uint64_t SearchBytes = PuzzleSearchBytes);
