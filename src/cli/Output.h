#pragma once
// Where the batch tool writes: standard output or error (or a string in
// tests), the writer that keeps the two in input order, and the descriptors
// and outputs of a batch.

#include <string>
#include <string_view>

class TOutput {
public:
    virtual ~TOutput() = default;
    // False when the bytes could not be written; ErrorCode tells why.
    virtual bool Write(std::string_view Bytes) = 0;
    virtual int ErrorCode() const { return 0; }
    // The descriptor written to, or -1.
    virtual int Fd() const { return -1; }
};

// Writes to a descriptor, whole; waits (poll) when a non-blocking one is
// full instead of failing.
class TFdOutput : public TOutput {
public:
    explicit TFdOutput(int Fd) : FFd(Fd) {}
    bool Write(std::string_view Bytes) override;
    int ErrorCode() const override { return FErrorCode; }
    int Fd() const override { return FFd; }

private:
    int FFd;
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
// Standard output is sent in blocks of 64 KiB, or at every EndOfPass when
// streaming; standard error at every EndOfPass.
class TOrderedWriter {
public:
    TOrderedWriter(TOutput& Out, TOutput& Err, bool Streaming) : FOut(Out), FErr(Err), FStreaming(Streaming) {}

    void ToOut(std::string_view S);
    void ToErr(std::string_view S);
    // The writer has written all it knows for now.
    void EndOfPass();
    void Flush();
    bool Streaming() const { return FStreaming; }
    // errno of a failed write to standard output, or 0.
    int OutError() const { return FOutError; }
    // A write to standard error failed.
    bool ErrFailed() const { return FErrFailed; }

private:
    void FlushOut();
    void FlushErr();

    TOutput& FOut;
    TOutput& FErr;
    bool FStreaming;
    std::string FOutBuffer;
    std::string FErrBuffer;
    int FOutError = 0;
    bool FErrFailed = false;
};

// What a batch reads and writes.
struct TBatchIo {
    int StdinFd;  // read for "-" and when no file is named
    TOutput& Out; // results, reports and steps
    TOutput& Err; // diagnostics and totals
};
