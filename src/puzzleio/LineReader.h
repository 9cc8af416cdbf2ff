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

    enum class TResult { Line, End, Error, Wait, More };
    // The next line. A last line without a line break is a line too. A UTF-8
    // byte order mark at the start of the input is skipped. Waits for the
    // descriptor when it has no data yet, a non-blocking one included.
    TResult Next(TInputLine& Line);
    // As Next, but never waits, and reads a few buffers at most: returns Wait
    // when a pipe, a terminal or a non-blocking descriptor has no whole line
    // ready (call again once Fd() is readable), More when a long line goes
    // on or a signal interrupted the read (call again at once). The part of
    // the line already read is kept.
    TResult TryNext(TInputLine& Line);
    // The bytes of the line being read so far, its CR not dropped.
    std::uint64_t PartLength() const { return FLength; }
    // The line being read is neither blank nor a comment (so far).
    bool PartIsText() const { return FNotBlank > 0 && !FText.starts_with('#'); }
    // Gives up the line being read: it counts as read, and its remaining
    // bytes are skipped up to its line break.
    void AbandonLine();

    int Fd() const { return FFd; }
    // errno of the failed read after Next returned Error.
    int ErrorCode() const { return FErrorCode; }
    // Lines returned so far.
    std::uint64_t LinesRead() const { return FLineNumber; }

private:
    enum class TFill { Data, End, Error, Wait, Interrupted };
    TFill Fill(bool MayWait);
    // Drops the bytes of an abandoned line; false when its end is not read
    // yet.
    bool SkipAbandoned();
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
    std::uint64_t FNotBlank = 0; // bytes other than space and tab, counted up to 2
    char FLast = 0;
    bool FAny = false;
    bool FSkipping = false; // the rest of an abandoned line is dropped
};
