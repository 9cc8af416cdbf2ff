#include "StopSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t GReceived = 0;
volatile int GWakeFd = -1;

void OnStopSignal(int Signal)
{
    const int SavedErrno = errno;
    GReceived = Signal;
    const int Fd = GWakeFd;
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
    sigaddset(&Set, SIGINT);
    sigaddset(&Set, SIGTERM);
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

TStopSignals::TStopSignals(const TWakePipe& Pipe)
{
    GReceived = 0;
    GWakeFd = Pipe.WriteFd();
    struct sigaction Action {};
    Action.sa_handler = OnStopSignal;
    sigemptyset(&Action.sa_mask);
    // No SA_RESTART: a wait of the main thread ends at once.
    Action.sa_flags = static_cast<int>(SA_RESETHAND);
    ::sigaction(SIGINT, &Action, &FOldInt);
    ::sigaction(SIGTERM, &Action, &FOldTerm);
    // A signal ignored by whoever started the tool (nohup, a background job)
    // stays ignored.
    if (FOldInt.sa_handler == SIG_IGN)
        ::sigaction(SIGINT, &FOldInt, nullptr);
    if (FOldTerm.sa_handler == SIG_IGN)
        ::sigaction(SIGTERM, &FOldTerm, nullptr);
}

TStopSignals::~TStopSignals()
{
    ::sigaction(SIGINT, &FOldInt, nullptr);
    ::sigaction(SIGTERM, &FOldTerm, nullptr);
    GWakeFd = -1;
}

int TStopSignals::Received() const
{
    return GReceived;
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
