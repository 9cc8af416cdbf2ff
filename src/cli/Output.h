#pragma once
// Where the batch tool writes: standard output or error (or a string in
// tests), the writer that keeps the two in input order, and the descriptors
// and outputs of a batch.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// When a write to an output that takes nothing more gives up.
struct TWriteStop {
    int Fd = -1;     // once readable, the write ends at the next line end
    int IdleMs = -1; // the write ends when the output takes nothing for this long; -1: never
};

enum class TWriteEnd {
    Done,    // every byte written
    Failed,  // a write failed: ErrorCode() tells why
    Stopped, // Stop.Fd became readable
    Stuck,   // the output took nothing for Stop.IdleMs
};

class TOutput {
public:
    virtual ~TOutput() = default;
    // False when the bytes could not be written; ErrorCode tells why.
    virtual bool Write(std::string_view Bytes) = 0;
    // Writes Bytes, lines of text, and ends early as Stop says, between two
    // lines; Written tells how many bytes went.
    virtual TWriteEnd WriteLines(std::string_view Bytes, const TWriteStop& Stop, size_t& Written)
    {
        (void)Stop;
        const bool Ok = Write(Bytes);
        Written = Ok ? Bytes.size() : 0;
        return Ok ? TWriteEnd::Done : TWriteEnd::Failed;
    }
    virtual int ErrorCode() const { return 0; }
    // The descriptor written to, or -1.
    virtual int Fd() const { return -1; }
};

// Writes to a descriptor. It waits (poll) when the descriptor is full,
// a non-blocking one included, instead of failing. To a pipe, a terminal
// or a socket it writes whole lines at a time, at most PIPE_BUF bytes
// unless one line is longer, so that a pipe takes each write whole or not
// at all and a stop never cuts a line. To a regular file it writes each
// block at once; a write that fails part way is cut back to the last whole
// line, so that the file never ends inside a line.
class TFdOutput : public TOutput {
public:
    explicit TFdOutput(int Fd);
    bool Write(std::string_view Bytes) override;
    TWriteEnd WriteLines(std::string_view Bytes, const TWriteStop& Stop, size_t& Written) override;
    int ErrorCode() const override { return FErrorCode; }
    int Fd() const override { return FFd; }

private:
    TWriteEnd WriteAll(std::string_view Bytes, int IdleMs, size_t& Written);
    void CutBackToLine(std::string_view Bytes, size_t Written) const;

    int FFd;
    bool FRegularFile;
    int FErrorCode = 0;
};

class TStringOutput : public TOutput {
public:
    bool Write(std::string_view Bytes) override
    {
        Text.append(Bytes);
        return true;
    }
    std::string Text;
};

// True when Output reaches a person or another program as it is written (a
// terminal, a pipe, a socket): results are then sent as soon as known.
bool IsStreaming(const TOutput& Output);

// Keeps standard output and standard error in the order of the input even
// when both go to one terminal or file: switching streams sends the other.
// Standard output is sent at every EndOfPass when streaming; else in blocks
// of 64 KiB, and whatever it has held for MaxHoldMs. Standard error is sent
// at every EndOfPass.
class TOrderedWriter {
public:
    static constexpr int MaxHoldMs = 50;

    TOrderedWriter(TOutput& Out, TOutput& Err, bool Streaming) : FOut(Out), FErr(Err), FStreaming(Streaming) {}

    // Writes that wait for a full output end at a line end once StopFd is
    // readable; what was not written is kept for the final writes.
    void SetStop(int StopFd) { FStop.Fd = StopFd; }
    // From now on, a write gives up on an output that takes nothing for
    // IdleMs, and everything gives up at once when the stop descriptor
    // becomes readable again (a second signal).
    void BeginFinal(int IdleMs);

    void ToOut(std::string_view S);
    void ToErr(std::string_view S);
    // The writer has written all it knows for now.
    void EndOfPass();
    void Flush();
    bool Streaming() const { return FStreaming; }
    // When a block held back must go, or the time point's maximum.
    std::chrono::steady_clock::time_point HoldDeadline() const;
    // errno of a failed write to standard output, or 0.
    int OutError() const { return FOutError; }
    // A write to standard error failed.
    bool ErrFailed() const { return FErrFailed; }
    // A write was stopped (by the stop descriptor).
    bool Stopped() const { return FStopped; }
    // In the final writes: the output took nothing, or a second stop came.
    bool GaveUp() const { return FGaveUp; }
    // Lines of standard output not written because the output took nothing.
    std::uint64_t LinesNotWritten() const { return FLinesNotWritten; }
    bool OutStuck() const { return FOutStuck; }

private:
    void FlushOut();
    void FlushErr();
    // Keeps S, for standard error when IsErr, until the final writes.
    void Defer(bool IsErr, std::string_view S);
    // Writes Buffer to Output under the stop rules; what is not written
    // stays in Buffer.
    TWriteEnd Send(TOutput& Output, std::string& Buffer);

    TOutput& FOut;
    TOutput& FErr;
    bool FStreaming;
    std::string FOutBuffer;
    std::string FErrBuffer;
    std::vector<std::pair<bool, std::string>> FDeferred; // what came after a stopped write
    std::chrono::steady_clock::time_point FOutSince{};
    TWriteStop FStop;
    bool FFinal = false;
    bool FStopped = false;
    bool FGaveUp = false;
    bool FOutStuck = false;
    std::uint64_t FLinesNotWritten = 0;
    int FOutError = 0;
    bool FErrFailed = false;
};

// What a batch reads and writes.
struct TBatchIo {
    int StdinFd;  // read for "-" and when no file is named
    TOutput& Out; // results, reports and steps
    TOutput& Err; // diagnostics and totals
};
