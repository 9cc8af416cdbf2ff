// libFuzzer target: the batch tool's reading of its input. Arbitrary bytes
// go through TLineReader from a file descriptor, each line through
// SanitizeForTerminal and CutPuzzleLine into the engine's loader. The lines
// must match a plain reference split of the bytes, and what is shown on a
// terminal must be printable, valid UTF-8.
//
// The bytes also go through a pipe in two parts, read with TryNext across
// the wait between them.
//
// Input: the first byte's low 7 bits are the reader's KeepBytes. With its
// high bit set, the rest is read as pairs (byte, n) meaning the byte repeated
// 2n² + 1 times, so that lines longer than the reader's 64 KiB buffer are
// reached; otherwise the rest is the input itself.

#include "LineReader.h"
#include "PuzzleText.h"
#include "SudokuSolverClasses.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* What)
{
    std::fprintf(stderr, "invariant broken: %s\n", What);
    std::abort();
}

void Expect(bool Condition, const char* What)
{
    if (!Condition)
        Fail(What);
}

constexpr size_t MaxExpanded = 140 * 1024;
// Lines past this many are still compared with the reference, but not shown
// or loaded: an expanded input may hold a hundred thousand of them.
constexpr size_t MaxCheckedLines = 64;

std::string InputBytes(const std::uint8_t* Data, size_t Size, bool Expand)
{
    if (!Expand)
        return std::string(reinterpret_cast<const char*>(Data), Size);
    std::string Out;
    for (size_t I = 0; I + 1 < Size && Out.size() < MaxExpanded; I += 2) {
        const size_t N = Data[I + 1];
        Out.append(std::min(2 * N * N + 1, MaxExpanded - Out.size()), static_cast<char>(Data[I]));
    }
    return Out;
}

// The reference, one line at a time: a UTF-8 byte order mark at the very
// start is skipped, lines end at '\n', a last line needs no '\n', one CR
// before the end is dropped.
class TReferenceLines {
public:
    explicit TReferenceLines(std::string_view Bytes) : FRest(Bytes)
    {
        if (FRest.substr(0, 3) == "\xEF\xBB\xBF")
            FRest.remove_prefix(3);
    }
    bool Next(std::string_view& Line)
    {
        if (FRest.empty())
            return false;
        const size_t End = FRest.find('\n');
        Line = FRest.substr(0, End);
        FRest.remove_prefix(End == std::string_view::npos ? FRest.size() : End + 1);
        if (!Line.empty() && Line.back() == '\r')
            Line.remove_suffix(1);
        return true;
    }

private:
    std::string_view FRest;
};

// Strict UTF-8 (no overlong form, surrogate or code point past U+10FFFF);
// C0, DEL and C1 control characters are refused as well.
bool IsPrintableUtf8(std::string_view S)
{
    size_t I = 0;
    while (I < S.size()) {
        const auto B = static_cast<unsigned char>(S[I]);
        if (B < 0x80) {
            if (B < 0x20 || B == 0x7F)
                return false;
            ++I;
            continue;
        }
        size_t Length = 0;
        std::uint32_t C = 0;
        if (B >= 0xC2 && B <= 0xDF)
            Length = 2, C = B & 0x1F;
        else if (B >= 0xE0 && B <= 0xEF)
            Length = 3, C = B & 0x0F;
        else if (B >= 0xF0 && B <= 0xF4)
            Length = 4, C = B & 0x07;
        else
            return false;
        if (I + Length > S.size())
            return false;
        for (size_t K = 1; K < Length; ++K) {
            const auto Next = static_cast<unsigned char>(S[I + K]);
            if ((Next & 0xC0) != 0x80)
                return false;
            C = (C << 6) | (Next & 0x3F);
        }
        const std::uint32_t Min = Length == 2 ? 0x80 : Length == 3 ? 0x800 : 0x10000;
        if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF) || C <= 0x9F)
            return false;
        I += Length;
    }
    return true;
}

bool IsPuzzleLine(std::string_view S)
{
    if (S.size() != 81)
        return false;
    for (const char C : S)
        if (C != '.' && (C < '0' || C > '9'))
            return false;
    return true;
}

void CheckShownText(std::string_view Bytes)
{
    const std::string Shown = SanitizeForTerminal(Bytes);
    Expect(IsPrintableUtf8(Shown), "sanitized text is not printable UTF-8");
    Expect(SanitizeForTerminal(Shown) == Shown, "sanitizing twice changes the text");
    if (IsPrintableUtf8(Bytes))
        Expect(Shown == Bytes, "printable UTF-8 was changed");
}

void CheckPuzzleLine(const std::string& Text)
{
    const TStringList Pieces = CutPuzzleLine(Text);
    const size_t Useful = std::min(Text.size(), MaxUsefulLineLength);
    Expect(static_cast<size_t>(Pieces.Count()) == (Useful + 8) / 9, "wrong number of pieces");
    TSudokuSolver Solver;
    try {
        Solver.LoadFromStrings(&Pieces);
    } catch (const ESudokuSolverError& E) {
        Expect(E.Message() == "Chargement Impossible : Format Incorrect", "unexpected load message");
        Expect(!IsPuzzleLine(Text), "a puzzle line was refused");
        return;
    }
    Expect(IsPuzzleLine(Text), "a malformed line was loaded");
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X) {
            const char C = Text[static_cast<size_t>(9 * (Y - 1) + X - 1)];
            Expect(Solver.Grid()[X][Y].Given == (C == '.' ? 0 : C - '0'), "Given differs from the line");
        }
    TStringList Result;
    Solver.SaveToStrings(&Result);
    Expect(ResultLine(Result.Lines()) == std::string(81, '.'), "an unsolved new solver shows digits");
}

// The same bytes through a pipe in two parts, read with TryNext: the reader
// says Wait when the first part runs out, and once the second part and the
// end come, the lines are the reference's, a line cut between the parts
// included.
void CheckReadAcrossWait(const std::string& Bytes, size_t KeepBytes, size_t Cut)
{
    int Fds[2];
    Expect(pipe2(Fds, O_NONBLOCK) == 0, "pipe2 failed");
    auto Send = [&](std::string_view Part) {
        while (!Part.empty()) {
            const ssize_t N = write(Fds[1], Part.data(), Part.size());
            Expect(N > 0, "a pipe write failed");
            Part.remove_prefix(static_cast<size_t>(N));
        }
    };
    TReferenceLines Expected(Bytes);
    TLineReader Reader(Fds[0], KeepBytes);
    TInputLine Line;
    std::string_view Want;
    std::uint64_t Count = 0;
    auto Compare = [&] {
        Expect(Expected.Next(Want), "more lines than in the input (pipe)");
        ++Count;
        Expect(Line.Number == Count, "line numbers are not 1, 2, 3... (pipe)");
        Expect(Line.Length == Want.size(), "wrong line length (pipe)");
        Expect(Line.Text == Want.substr(0, KeepBytes), "kept bytes differ (pipe)");
    };
    Send(std::string_view(Bytes).substr(0, Cut));
    for (TLineReader::TResult R; (R = Reader.TryNext(Line)) != TLineReader::TResult::Wait;) {
        Expect(R == TLineReader::TResult::Line, "the first part ended the input");
        Compare();
    }
    Send(std::string_view(Bytes).substr(Cut));
    close(Fds[1]);
    for (TLineReader::TResult R; (R = Reader.TryNext(Line)) != TLineReader::TResult::End;) {
        Expect(R == TLineReader::TResult::Line, "no line where one was due (pipe)");
        Compare();
    }
    Expect(!Expected.Next(Want), "fewer lines than in the input (pipe)");
    close(Fds[0]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0)
        return 0;
    const size_t KeepBytes = Data[0] & 0x7F;
    const std::string Bytes = InputBytes(Data + 1, Size - 1, (Data[0] & 0x80) != 0);

    const int Fd = memfd_create("input-lines", 0);
    Expect(Fd >= 0, "memfd_create failed");
    for (size_t Done = 0; Done < Bytes.size();) {
        const ssize_t N = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
        Expect(N > 0, "write failed");
        Done += static_cast<size_t>(N);
    }
    Expect(lseek(Fd, 0, SEEK_SET) == 0, "lseek failed");

    TReferenceLines Expected(Bytes);
    TLineReader Reader(Fd, KeepBytes);
    TInputLine Line;
    std::string_view Want;
    std::uint64_t Count = 0;
    for (;;) {
        const TLineReader::TResult Result = Reader.Next(Line);
        Expect(Result != TLineReader::TResult::Error, "reading a memory file failed");
        if (Result == TLineReader::TResult::End)
            break;
        Expect(Expected.Next(Want), "more lines than in the input");
        ++Count;
        Expect(Line.Number == Count, "line numbers are not 1, 2, 3...");
        Expect(Line.Length == Want.size(), "wrong line length");
        Expect(Line.Text == Want.substr(0, KeepBytes), "kept bytes differ from the line's start");
        Expect(Line.Blank == (Want.find_first_not_of(" \t") == std::string_view::npos), "wrong blank flag");
        if (Count <= MaxCheckedLines) {
            CheckShownText(Line.Text);
            CheckPuzzleLine(Line.Text);
        }
    }
    Expect(!Expected.Next(Want), "fewer lines than in the input");
    Expect(Reader.Next(Line) == TLineReader::TResult::End, "reading goes on after the end");
    close(Fd);
    // Small enough for the pipe to hold it all without a reader.
    if (Bytes.size() <= 32 * 1024)
        CheckReadAcrossWait(Bytes, KeepBytes, Bytes.empty() ? 0 : Data[Size - 1] % (Bytes.size() + 1));
    return 0;
}
