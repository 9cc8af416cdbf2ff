/*
 * Sends text to descriptors and keeps two streams in input order. TOrderedWriter collects text in
 * one buffer per stream; Send passes a buffer to WriteLines and drops what went. How WriteLines
 * ended steers what follows: a stop before BeginFinal makes later text queue in FDeferred, a stop
 * after it gives everything up, and a stuck standard output only has its lines counted. After a
 * stop, BeginFinal therefore has to come before the Flush that replays the queue.
 */
#include "Output.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsRegularFile(int Fd)
{
    struct stat S;
    return ::fstat(Fd, &S) == 0 && S_ISREG(S.st_mode);
}

// The length of the first piece of Rest to write at once: whole lines, at
// most PIPE_BUF bytes, or the first line alone when it is longer.
size_t PieceLength(std::string_view Rest)
{
    if (Rest.size() <= PIPE_BUF)
        return Rest.size();
    // With PIPE_BUF 4096 and lines of 100 bytes, the last line end in range is at index 3999, so
    // the piece is 4000 bytes, 40 lines.
    const size_t LastEnd = Rest.substr(0, PIPE_BUF).rfind('\n');
    if (LastEnd != std::string_view::npos)
        return LastEnd + 1;
    const size_t FirstEnd = Rest.find('\n');
    return FirstEnd == std::string_view::npos ? Rest.size() : FirstEnd + 1;
}

std::uint64_t LineCount(std::string_view S)
{
    return static_cast<std::uint64_t>(std::count(S.begin(), S.end(), '\n'));
}

}

TFdOutput::TFdOutput(int Fd) : FFd(Fd), FRegularFile(IsRegularFile(Fd)) {}

bool TFdOutput::Write(std::string_view Bytes)
{
    size_t Written = 0;
    return WriteLines(Bytes, TWriteStop{}, Written) == TWriteEnd::Done;
}

TWriteEnd TFdOutput::WriteLines(std::string_view Bytes, const TWriteStop& Stop, size_t& Written)
{
    Written = 0;
    if (FErrorCode != 0)
        return TWriteEnd::Failed;
    // A regular file takes a block at once and never waits for a reader.
    if (FRegularFile)
        return WriteAll(Bytes, -1, Written);
    while (Written < Bytes.size()) {
        const std::string_view Rest = Bytes.substr(Written);
        pollfd P[2] = {{FFd, POLLOUT, 0}, {Stop.Fd, POLLIN, 0}};
        const int N = ::poll(P, Stop.Fd >= 0 ? 2 : 1, Stop.IdleMs);
        if (N < 0) {
            // A signal: its byte on Stop.Fd shows at the next poll.
            if (errno == EINTR)
                continue;
            FErrorCode = errno;
            return TWriteEnd::Failed;
        }
        if (N == 0)
            return TWriteEnd::Stuck;
        // Checked before each piece is written, so a stop wins even when the output has room, and
        // a piece once begun is not interrupted by it.
        if (Stop.Fd >= 0 && (P[1].revents & POLLIN) != 0)
            return TWriteEnd::Stopped;
        size_t Done = 0;
        const TWriteEnd End = WriteAll(Rest.substr(0, PieceLength(Rest)), Stop.IdleMs, Done);
        // Added before End is looked at, because a piece that failed or got stuck may have gone in
        // part.
        Written += Done;
        if (End != TWriteEnd::Done)
            return End;
    }
    return TWriteEnd::Done;
}

// Writes Bytes whole, waiting at most IdleMs (-1: for ever) each time the
// descriptor takes nothing.
TWriteEnd TFdOutput::WriteAll(std::string_view Bytes, int IdleMs, size_t& Written)
{
    Written = 0;
    while (Written < Bytes.size()) {
        const ssize_t N = ::write(FFd, Bytes.data() + Written, Bytes.size() - Written);
        if (N >= 0) {
            Written += static_cast<size_t>(N);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd P{FFd, POLLOUT, 0};
            // Needed for a non-blocking descriptor, where write returns at once instead of
            // waiting; without this poll the loop would spin.
            if (::poll(&P, 1, IdleMs) == 0)
                return TWriteEnd::Stuck;
            continue;
        }
        FErrorCode = errno;
        CutBackToLine(Bytes, Written);
        return TWriteEnd::Failed;
    }
    return TWriteEnd::Done;
}

// After a failed write to a regular file of which Written bytes went: cuts
// the file back to the end of the last whole line (a full disk, the file
// size limit).
void TFdOutput::CutBackToLine(std::string_view Bytes, size_t Written) const
{
    if (!FRegularFile || Written == 0)
        return;
    const size_t LastEnd = Bytes.substr(0, Written).rfind('\n');
    // If 250 bytes of 100-byte lines went, LastEnd is 199 and Tail is 50, so the file loses its
    // last 50 bytes. Without a line end among them, all the bytes of this write are cut.
    const size_t Tail = LastEnd == std::string_view::npos ? Written : Written - LastEnd - 1;
    const off_t End = ::lseek(FFd, 0, SEEK_CUR);
    if (Tail > 0 && End >= static_cast<off_t>(Tail))
        [[maybe_unused]] const int Ignored = ::ftruncate(FFd, End - static_cast<off_t>(Tail));
}

bool IsStreaming(const TOutput& Output)
{
    struct stat S;
    const int Fd = Output.Fd();
    if (Fd < 0 || ::fstat(Fd, &S) != 0)
        return false;
    return S_ISFIFO(S.st_mode) || S_ISSOCK(S.st_mode) || ::isatty(Fd) == 1;
}

void TOrderedWriter::BeginFinal(int IdleMs)
{
    FFinal = true;
    // Lifts the stop so that kept text can be sent; with FFinal set, the next stop makes Send set
    // FGaveUp instead.
    FStopped = false;
    FStop.IdleMs = IdleMs;
}

void TOrderedWriter::ToOut(std::string_view S)
{
    if (S.empty())
        return;
    if (FGaveUp || FOutStuck) {
        FLinesNotWritten += LineCount(S);
        return;
    }
    if (FStopped) {
        Defer(false, S);
        return;
    }
    // Text held for the other stream came earlier, so it has to leave first; ToErr does the same
    // the other way round.
    if (!FErrBuffer.empty())
        FlushErr();
    // Timed from the first text in an empty buffer, so that later additions do not push the
    // deadline back.
    if (FOutBuffer.empty() && !FStreaming)
        FOutSince = std::chrono::steady_clock::now();
    FOutBuffer.append(S);
    if (FOutBuffer.size() >= 64 * 1024)
        FlushOut();
}

void TOrderedWriter::ToErr(std::string_view S)
{
    if (S.empty() || FGaveUp)
        return;
    if (FStopped) {
        Defer(true, S);
        return;
    }
    if (!FOutBuffer.empty())
        FlushOut();
    FErrBuffer.append(S);
}

std::chrono::steady_clock::time_point TOrderedWriter::HoldDeadline() const
{
    if (FStreaming || FOutBuffer.empty())
        return std::chrono::steady_clock::time_point::max();
    return FOutSince + std::chrono::milliseconds(MaxHoldMs);
}

void TOrderedWriter::EndOfPass()
{
    if (FStreaming || std::chrono::steady_clock::now() >= HoldDeadline())
        FlushOut();
    FlushErr();
}

void TOrderedWriter::Flush()
{
    // The buffers may hold the rest of a write that was cut short, older than the queue, so they
    // go first.
    FlushOut();
    FlushErr();
    if (FStopped || FDeferred.empty())
        return;
    // What came after a stopped write, in its order.
    auto Deferred = std::move(FDeferred);
    // Emptied before the replay, because ToOut and ToErr may queue text again if a stop comes
    // during it.
    FDeferred.clear();
    for (const auto& [IsErr, Text] : Deferred)
        IsErr ? ToErr(Text) : ToOut(Text);
    FlushOut();
    FlushErr();
}

void TOrderedWriter::Defer(bool IsErr, std::string_view S)
{
    // Neighbouring text for one stream shares an entry: two results and then an error make two
    // entries, not three.
    if (FDeferred.empty() || FDeferred.back().first != IsErr)
        FDeferred.emplace_back(IsErr, std::string());
    FDeferred.back().second.append(S);
}

TWriteEnd TOrderedWriter::Send(TOutput& Output, std::string& Buffer)
{
    size_t Written = 0;
    const TWriteEnd End = Output.WriteLines(Buffer, FStop, Written);
    Buffer.erase(0, Written);
    if (End == TWriteEnd::Stopped) {
        if (FFinal)
            FGaveUp = true;
        else
            FStopped = true;
    }
    return End;
}

void TOrderedWriter::FlushOut()
{
    if (FOutError != 0 || FOutBuffer.empty() || FGaveUp || FOutStuck)
        return;
    switch (Send(FOut, FOutBuffer)) {
    case TWriteEnd::Done:
    case TWriteEnd::Stopped:
        break;
    case TWriteEnd::Failed:
        // EIO stands in when the output gives no code, since a FOutError of 0 means that nothing
        // failed.
        FOutError = FOut.ErrorCode() != 0 ? FOut.ErrorCode() : EIO;
        FOutBuffer.clear();
        break;
    case TWriteEnd::Stuck:
        FOutStuck = true;
        // Send has already removed the bytes that went, so this counts just the rest.
        FLinesNotWritten += LineCount(FOutBuffer);
        FOutBuffer.clear();
        break;
    }
    if (FGaveUp)
        FOutBuffer.clear();
}

void TOrderedWriter::FlushErr()
{
    if (FErrBuffer.empty() || FGaveUp)
        return;
    switch (Send(FErr, FErrBuffer)) {
    case TWriteEnd::Done:
    case TWriteEnd::Stopped:
        break;
    case TWriteEnd::Failed:
        FErrFailed = true;
        FErrBuffer.clear();
        break;
    case TWriteEnd::Stuck:
        // Nobody reads the diagnostics: nothing more can be said.
        FErrBuffer.clear();
        break;
    }
    if (FGaveUp)
        FErrBuffer.clear();
}
