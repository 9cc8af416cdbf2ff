/*
 * Cuts the bytes of a descriptor into lines out of one fixed 64 KiB buffer, so that memory stays
 * bounded by the buffer and the kept prefix. Next scans the unread range from FBegin to FEnd and
 * calls Fill when it is empty; Fill records the end of the input or the errno, and both are final.
 * A line that spans several reads is put together piece by piece, its length and blankness counted
 * over the bytes not kept too.
 */
#include "LineReader.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {
constexpr size_t BufferSize = 64 * 1024;
}

TLineReader::TLineReader(int Fd, size_t KeepBytes) : FFd(Fd), FKeepBytes(KeepBytes), FBuffer(BufferSize) {}

bool TLineReader::Fill()
{
    if (FEof || FErrorCode != 0)
        return false;
    // Only called once the buffer is used up (or, at the start, nearly
    // empty), so the read always goes to its beginning.
    if (FBegin == FEnd)
        FBegin = FEnd = 0;
    for (;;) {
        const ssize_t N = ::read(FFd, FBuffer.data() + FEnd, FBuffer.size() - FEnd);
        if (N > 0) {
            FEnd += static_cast<size_t>(N);
            return true;
        }
        if (N == 0) {
            FEof = true;
            return false;
        }
        if (errno != EINTR) {
            FErrorCode = errno;
            return false;
        }
    }
}

// A recorded end or error counts as ready, since Fill then returns without a read; the zero
// timeout makes poll only look.
bool TLineReader::CanReadWithoutWaiting() const
{
    if (FEof || FErrorCode != 0)
        return true;
    if (std::memchr(FBuffer.data() + FBegin, '\n', FEnd - FBegin) != nullptr)
        return true;
    pollfd P{FFd, POLLIN, 0};
    return ::poll(&P, 1, 0) != 0;
}

TLineReader::TResult TLineReader::Next(TInputLine& Line)
{
    if (FAtStart) {
        // A pipe may deliver the three bytes of the mark in separate reads, so they are gathered
        // before the comparison; a shorter input just ends the loop.
        while (FEnd - FBegin < 3 && Fill()) {
        }
        if (FErrorCode != 0)
            return TResult::Error;
        if (FEnd - FBegin >= 3 && std::memcmp(FBuffer.data() + FBegin, "\xEF\xBB\xBF", 3) == 0)
            FBegin += 3;
        FAtStart = false;
    }

    Line.Text.clear();
    std::uint64_t Length = 0;
    std::uint64_t NotBlank = 0; // bytes other than space and tab
    char Last = 0;
    bool Any = false;
    for (;;) {
        if (FBegin == FEnd && !Fill()) {
            if (FErrorCode != 0)
                return TResult::Error;
            if (!Any)
                return TResult::End;
            break; // a last line without a line break
        }
        Any = true;
        const char* Start = FBuffer.data() + FBegin;
        const size_t Available = FEnd - FBegin;
        const auto* NewLine = static_cast<const char*>(std::memchr(Start, '\n', Available));
        const size_t Take = NewLine != nullptr ? static_cast<size_t>(NewLine - Start) : Available;
        // One byte beyond what is kept, so that a CR can still be dropped.
        if (Line.Text.size() < FKeepBytes + 1)
            Line.Text.append(Start, std::min(Take, FKeepBytes + 1 - Line.Text.size()));
        for (size_t I = 0; I < Take; ++I)
            NotBlank += Start[I] != ' ' && Start[I] != '\t';
        if (Take > 0)
            Last = Start[Take - 1];
        Length += Take;
        FBegin += Take;
        if (NewLine != nullptr) {
            ++FBegin;
            break;
        }
    }

    // The CR was counted as a byte that is not blank, so both counts drop it. With FKeepBytes 81,
    // a line of 81 digits and a CR has 82 bytes in Text; Length falls from 82 to 81 and Text is
    // cut to match.
    if (Length > 0 && Last == '\r') {
        --Length;
        --NotBlank;
    }
    if (Line.Text.size() > Length)
        Line.Text.resize(static_cast<size_t>(Length));
    if (Line.Text.size() > FKeepBytes)
        Line.Text.resize(FKeepBytes);
    Line.Length = Length;
    Line.Blank = NotBlank == 0;
    Line.Number = ++FLineNumber;
    return TResult::Line;
}
