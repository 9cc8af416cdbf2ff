#pragma once
// Reads lines from a file descriptor with bounded memory: of each line it
// keeps only the first bytes that can matter, whatever the line's length.

#include <cstdint>
#include <string>
#include <vector>

struct TInputLine {
    std::uint64_t Number = 0; // from 1
    std::string Text;         // the first bytes of the line, its CR dropped
    std::uint64_t Length = 0; // the whole line's length, its CR dropped
    bool Blank = false;       // nothing but spaces and tabs (or empty)
};

class TLineReader {
public:
    // Reads Fd, which the caller keeps open; KeepBytes bounds Text.
    TLineReader(int Fd, size_t KeepBytes);

    enum class TResult { Line, End, Error };
    // The next line. A last line without a line break is a line too. A UTF-8
    // byte order mark at the start of the input is skipped.
    TResult Next(TInputLine& Line);
    // errno of the failed read after Next returned Error.
    int ErrorCode() const { return FErrorCode; }

    // True when a whole line is already buffered, or the descriptor has data
    // (or its end) ready: the next Next will not wait for a writer.
    bool CanReadWithoutWaiting() const;

private:
    bool Fill(); // false at the end of the input or on error

    int FFd;
    size_t FKeepBytes;
    std::vector<char> FBuffer;
    size_t FBegin = 0, FEnd = 0;
    std::uint64_t FLineNumber = 0;
    bool FAtStart = true;
    bool FEof = false;
    int FErrorCode = 0;
};
