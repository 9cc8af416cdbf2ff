#pragma once
// What wakes the batch tool's main thread: a pipe that the solving threads
// write a byte to when a result it waits for is known, and the stop signals
// (SIGINT, SIGTERM, SIGHUP), which write to a pipe of their own, so that one
// poll() waits for all of them and a wait for a full output can end on a
// signal alone.

#include <csignal>

class TWakePipe {
public:
    TWakePipe(); // throws std::system_error when no pipe can be made
    ~TWakePipe();
    TWakePipe(const TWakePipe&) = delete;
    TWakePipe& operator=(const TWakePipe&) = delete;

    int ReadFd() const { return FRead; }
    int WriteFd() const { return FWrite; }
    // Wakes the reader; async-signal-safe, never waits.
    void Notify() const;
    // Empties the pipe after a wake.
    void Drain() const;

private:
    int FRead = -1;
    int FWrite = -1;
};

// Catches SIGINT, SIGTERM and SIGHUP while it lives, except those that were
// ignored when the tool started (nohup, a background job): they stay
// ignored. Every signal caught wakes Fd(): the first one asks the tool to
// stop, and a second one (Fd() readable again after a Drain) to end at
// once. The previous handlers come back at the end.
class TStopSignals {
public:
    TStopSignals();
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    // The first signal received, or 0.
    int Received() const;
    // Readable once a signal has come (and, after Drain, once another has).
    int Fd() const { return FPipe.ReadFd(); }
    // Takes the first signal as seen; Fd() stays readable if a second one
    // has come already, even when both came before the drain.
    void Drain() const;

    // Blocks the stop signals in the calling thread while it lives, so that
    // threads started meanwhile never take them: the main thread does, and a
    // signal always interrupts what it waits on.
    class TBlockInThreads {
    public:
        TBlockInThreads();
        ~TBlockInThreads();

    private:
        sigset_t FOld;
    };

private:
    static constexpr int Count = 3;
    TWakePipe FPipe;
    struct sigaction FOld[Count] {};
    bool FInstalled[Count] {};
};
