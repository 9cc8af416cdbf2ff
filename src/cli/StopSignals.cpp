#include "StopSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

// What a handler may touch: sig_atomic_t and lock-free atomics.
volatile std::sig_atomic_t GReceived = 0;
// How many have come, counted up to two: all that matters is whether a
// second one came.
volatile std::sig_atomic_t GCount = 0;
std::atomic<int> GWakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void OnStopSignal(int Signal)
{
    const int SavedErrno = errno;
    // The stop signals are masked while the handler runs, so no two runs
    // of it overlap.
    if (GReceived == 0)
        GReceived = Signal;
    if (GCount < 2)
        GCount = GCount + 1;
    const int Fd = GWakeFd.load(std::memory_order_relaxed);
    if (Fd >= 0) {
        const char Byte = 's';
        [[maybe_unused]] const ssize_t N = ::write(Fd, &Byte, 1);
    }
    errno = SavedErrno;
}

sigset_t StopSet()
{
    sigset_t Set;
    sigemptyset(&Set);
    for (const int S : Signals)
        sigaddset(&Set, S);
    return Set;
}

}

TWakePipe::TWakePipe()
{
    int Fds[2];
    if (::pipe2(Fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
    FRead = Fds[0];
    FWrite = Fds[1];
}

TWakePipe::~TWakePipe()
{
    ::close(FRead);
    ::close(FWrite);
}

void TWakePipe::Notify() const
{
    const char Byte = 'w';
    // A full pipe already wakes the reader.
    [[maybe_unused]] const ssize_t N = ::write(FWrite, &Byte, 1);
}

void TWakePipe::Drain() const
{
    char Bytes[256];
    while (::read(FRead, Bytes, sizeof Bytes) > 0) {
    }
}

TStopSignals::TStopSignals()
{
    GReceived = 0;
    GCount = 0;
    GWakeFd.store(FPipe.WriteFd());
    struct sigaction Action {};
    Action.sa_handler = OnStopSignal;
    Action.sa_mask = StopSet();
    // No SA_RESTART: a read, write or wait of the main thread returns at
    // once. No SA_RESETHAND: a second signal is caught too, so that the tool
    // ends between two lines, never inside one.
    Action.sa_flags = 0;
    for (int I = 0; I < Count; ++I) {
        // Looked at before anything is installed: a signal that comes in
        // between must not be caught when whoever started the tool ignores
        // it.
        if (::sigaction(Signals[I], nullptr, &FOld[I]) != 0 || FOld[I].sa_handler == SIG_IGN)
            continue;
        FInstalled[I] = ::sigaction(Signals[I], &Action, nullptr) == 0;
    }
}

TStopSignals::~TStopSignals()
{
    for (int I = 0; I < Count; ++I)
        if (FInstalled[I])
            ::sigaction(Signals[I], &FOld[I], nullptr);
    GWakeFd.store(-1);
}

int TStopSignals::Received() const
{
    return GReceived;
}

void TStopSignals::Drain() const
{
    FPipe.Drain();
    // Two signals that came close together leave one wake in the pipe
    // between them, and a busy main thread may drain both at once: the
    // second must still end the tool. One after this point wakes it anyway.
    if (GCount > 1)
        FPipe.Notify();
}

TStopSignals::TBlockInThreads::TBlockInThreads()
{
    const sigset_t Set = StopSet();
    ::pthread_sigmask(SIG_BLOCK, &Set, &FOld);
}

TStopSignals::TBlockInThreads::~TBlockInThreads()
{
    ::pthread_sigmask(SIG_SETMASK, &FOld, nullptr);
}
