#pragma once
// What wakes the batch tool's main thread: a pipe that the solving threads
// write a byte to when a result it waits for is known, and that SIGINT and
// SIGTERM write to as well, so that one poll() waits for all of them.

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

// Catches SIGINT and SIGTERM while it lives: the first one is recorded and
// wakes Pipe; a second one has its default effect. The previous handlers
// come back at the end.
class TStopSignals {
public:
    explicit TStopSignals(const TWakePipe& Pipe);
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    // The signal received, or 0.
    int Received() const;

    // Blocks SIGINT and SIGTERM in the calling thread while it lives, so that
    // threads started meanwhile never take them: the main thread does.
    class TBlockInThreads {
    public:
        TBlockInThreads();
        ~TBlockInThreads();

    private:
        sigset_t FOld;
    };

private:
    struct sigaction FOldInt {};
    struct sigaction FOldTerm {};
};
