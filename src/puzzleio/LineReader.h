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

    enum class TResult { Line, End, Error, Wait };
    // The next line. A last line without a line break is a line too. A UTF-8
    // byte order mark at the start of the input is skipped. Waits for the
    // descriptor when it has no data yet, a non-blocking one included.
    TResult Next(TInputLine& Line);
    // As Next, but never waits: returns Wait when a pipe, a terminal or a
    // non-blocking descriptor has no whole line ready. The part of the line
    // already read is kept; call again once Fd() is readable.
    TResult TryNext(TInputLine& Line);

    int Fd() const { return FFd; }
    // errno of the failed read after Next returned Error.
    int ErrorCode() const { return FErrorCode; }
    // Lines returned so far.
    std::uint64_t LinesRead() const { return FLineNumber; }

private:
    enum class TFill { Data, End, Error, Wait };
    TFill Fill(bool MayWait);
    TResult Read(TInputLine& Line, bool MayWait);
    bool SkipByteOrderMark(bool MayWait, TResult& Result);

    int FFd;
    size_t FKeepBytes;
    bool FRegularFile; // reading never waits for a writer
    std::vector<char> FBuffer;
    size_t FBegin = 0, FEnd = 0;
    std::uint64_t FLineNumber = 0;
    bool FAtStart = true;
    bool FEof = false;
    int FErrorCode = 0;

    // The line being read, kept across a Wait.
    std::string FText;
    std::uint64_t FLength = 0;
    std::uint64_t FNotBlank = 0; // bytes other than space and tab
    char FLast = 0;
    bool FAny = false;
};
