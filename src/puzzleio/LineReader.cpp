#include "LineReader.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t BufferSize = 64 * 1024;
constexpr int MaxFillsPerTry = 16;
const char ByteOrderMark[] = "\xEF\xBB\xBF";

bool IsRegularFile(int Fd)
{
    struct stat S;
    return ::fstat(Fd, &S) == 0 && S_ISREG(S.st_mode);
}

// Waits until Fd is readable, or for Timeout milliseconds (-1: no limit);
// false when it is not.
bool WaitReadable(int Fd, int Timeout)
{
    pollfd P{Fd, POLLIN, 0};
    for (;;) {
        const int N = ::poll(&P, 1, Timeout);
        if (N >= 0 || errno != EINTR)
            return N != 0;
    }
}
}

TLineReader::TLineReader(int Fd, size_t KeepBytes)
    : FFd(Fd), FKeepBytes(KeepBytes), FRegularFile(IsRegularFile(Fd)), FBuffer(BufferSize)
{
}

TLineReader::TFill TLineReader::Fill(bool MayWait)
{
    if (FEof)
        return TFill::End;
    if (FErrorCode != 0)
        return TFill::Error;
    // Only called once the buffer is used up, or at the start with fewer
    // bytes than a byte order mark, so there is always room after FEnd.
    if (FBegin == FEnd)
        FBegin = FEnd = 0;
    if (!MayWait && !FRegularFile && !WaitReadable(FFd, 0))
        return TFill::Wait;
    for (;;) {
        const ssize_t N = ::read(FFd, FBuffer.data() + FEnd, FBuffer.size() - FEnd);
        if (N > 0) {
            FEnd += static_cast<size_t>(N);
            return TFill::Data;
        }
        if (N == 0) {
            FEof = true;
            return TFill::End;
        }
        if (errno == EINTR) {
            // A signal: the caller that never waits looks at it first.
            if (!MayWait)
                return TFill::Interrupted;
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A non-blocking descriptor with nothing yet: wait for it.
            if (!MayWait)
                return TFill::Wait;
            WaitReadable(FFd, -1);
            continue;
        }
        FErrorCode = errno;
        return TFill::Error;
    }
}

// At the start, reads as long as the bytes so far may begin a byte order
// mark, and skips one; false with Result set when the caller must return.
bool TLineReader::SkipByteOrderMark(bool MayWait, TResult& Result)
{
    while (FEnd - FBegin < 3 && std::memcmp(FBuffer.data() + FBegin, ByteOrderMark, FEnd - FBegin) == 0) {
        const TFill R = Fill(MayWait);
        if (R == TFill::Wait || R == TFill::Interrupted) {
            Result = R == TFill::Wait ? TResult::Wait : TResult::More;
            return false;
        }
        if (R == TFill::Error) {
            Result = TResult::Error;
            return false;
        }
        if (R == TFill::End)
            break;
    }
    if (FEnd - FBegin >= 3 && std::memcmp(FBuffer.data() + FBegin, ByteOrderMark, 3) == 0)
        FBegin += 3;
    FAtStart = false;
    return true;
}

TLineReader::TResult TLineReader::Next(TInputLine& Line)
{
    return Read(Line, true);
}

TLineReader::TResult TLineReader::TryNext(TInputLine& Line)
{
    return Read(Line, false);
}

void TLineReader::AbandonLine()
{
    ++FLineNumber;
    FText.clear();
    FLength = FNotBlank = 0;
    FLast = 0;
    FAny = false;
    FSkipping = true;
}

bool TLineReader::SkipAbandoned()
{
    const auto* NewLine = static_cast<const char*>(std::memchr(FBuffer.data() + FBegin, '\n', FEnd - FBegin));
    if (NewLine == nullptr) {
        FBegin = FEnd;
        return false;
    }
    FBegin = static_cast<size_t>(NewLine - FBuffer.data()) + 1;
    FSkipping = false;
    return true;
}

TLineReader::TResult TLineReader::Read(TInputLine& Line, bool MayWait)
{
    TResult Early;
    if (FAtStart && !SkipByteOrderMark(MayWait, Early))
        return Early;

    int Fills = 0;
    for (;;) {
        if (FBegin == FEnd) {
            // Never waiting, a few buffers a call (a millisecond's work at
            // most), so that a line of gigabytes leaves the caller time for
            // its other work.
            if (!MayWait && Fills == MaxFillsPerTry)
                return TResult::More;
            const TFill R = Fill(MayWait);
            ++Fills;
            if (R == TFill::Wait)
                return TResult::Wait;
            if (R == TFill::Interrupted)
                return TResult::More;
            if (R == TFill::Error)
                return TResult::Error;
            if (R == TFill::End) {
                if (!FAny)
                    return TResult::End;
                break; // a last line without a line break
            }
        }
        if (FSkipping) {
            SkipAbandoned();
            continue;
        }
        FAny = true;
        const char* Start = FBuffer.data() + FBegin;
        const size_t Available = FEnd - FBegin;
        const auto* NewLine = static_cast<const char*>(std::memchr(Start, '\n', Available));
        const size_t Take = NewLine != nullptr ? static_cast<size_t>(NewLine - Start) : Available;
        // One byte beyond what is kept, so that a CR can still be dropped.
        if (FText.size() < FKeepBytes + 1)
            FText.append(Start, std::min(Take, FKeepBytes + 1 - FText.size()));
        // Only whether a line is blank is asked, once a last CR is dropped:
        // two bytes that are not blank answer it, so the count stops there.
        for (size_t I = 0; I < Take && FNotBlank < 2; ++I)
            FNotBlank += Start[I] != ' ' && Start[I] != '\t';
        if (Take > 0)
            FLast = Start[Take - 1];
        FLength += Take;
        FBegin += Take;
        if (NewLine != nullptr) {
            ++FBegin;
            break;
        }
    }

    if (FLength > 0 && FLast == '\r') {
        --FLength;
        --FNotBlank;
    }
    if (FText.size() > FLength)
        FText.resize(static_cast<size_t>(FLength));
    if (FText.size() > FKeepBytes)
        FText.resize(FKeepBytes);
    Line.Text.swap(FText);
    FText.clear();
    Line.Length = FLength;
    Line.Blank = FNotBlank == 0;
    Line.Number = ++FLineNumber;
    FLength = FNotBlank = 0;
    FLast = 0;
    FAny = false;
    return TResult::Line;
}
