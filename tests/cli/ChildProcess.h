#pragma once
// The real orvi-sudoku as a child process that a test drives: its standard
// descriptors chosen (a pipe, a file, a terminal, closed), signals ignored
// from its start, resource limits, and the way it ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace CliTest {

inline std::vector<std::string> Concat(std::vector<std::string> A, const std::vector<std::string>& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// A descriptor for TChild that leaves the child's one closed.
inline constexpr int Closed = -2;

// What the child starts with besides its arguments and descriptors.
struct TChildSetup {
    // Resource limits, as prlimit options ("--as=BYTES"), set by prlimit,
    // which then starts the tool: a limit set between fork and exec would
    // not reach it under valgrind, which emulates some of them.
    std::vector<std::string> Limits;
    // Signals ignored from the start, as nohup or a shell's background job
    // leaves them.
    std::vector<int> Ignored;
    // The one core to run on, or -1.
    int Core = -1;
};

// The tool started with fork and exec: its standard descriptors are the
// ones given (-1 for /dev/null, Closed for none).
class TChild {
public:
    TChild(const std::vector<std::string>& Args, int In, int Out, int Err, const TChildSetup& Setup = {})
    {
        std::vector<std::string> Argv = Concat({ORVI_SUDOKU_PATH}, Args);
        if (!Setup.Limits.empty())
            Argv = Concat(Concat({"prlimit"}, Setup.Limits), Concat({"--"}, Argv));
        std::vector<char*> CArgs;
        for (auto& A : Argv)
            CArgs.push_back(A.data());
        CArgs.push_back(nullptr);
        const int Null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        const int Given[3] = {In, Out, Err};
        // Copies above 2, so that putting one in place never closes another.
        int Copies[3];
        for (int Fd = 0; Fd < 3; ++Fd)
            Copies[Fd] = Given[Fd] == Closed ? Closed : ::fcntl(Given[Fd] >= 0 ? Given[Fd] : Null, F_DUPFD_CLOEXEC, 3);
        FPid = ::fork();
        if (FPid == 0) {
            // Only calls that are safe after fork in a threaded process.
            for (int Fd = 0; Fd < 3; ++Fd)
                if (Copies[Fd] == Closed)
                    ::close(Fd);
                else
                    ::dup2(Copies[Fd], Fd);
            struct sigaction Ignore {};
            Ignore.sa_handler = SIG_IGN;
            for (const int S : Setup.Ignored)
                ::sigaction(S, &Ignore, nullptr);
            if (Setup.Core >= 0) {
                cpu_set_t Set;
                CPU_ZERO(&Set);
                CPU_SET(static_cast<size_t>(Setup.Core), &Set);
                ::sched_setaffinity(0, sizeof Set, &Set);
            }
            ::execvp(CArgs[0], CArgs.data());
            ::_exit(127);
        }
        for (const int Fd : Copies)
            if (Fd >= 0)
                ::close(Fd);
        ::close(Null);
    }
    ~TChild()
    {
        if (FPid > 0 && FStatus < 0) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    void Signal(int Signal) const { ::kill(FPid, Signal); }
    // Waits until the child has taken Signal (it is no longer pending for
    // the process), for at most Seconds; false if it never did. Two signals
    // of one kind sent while the first is pending reach the child as one.
    bool WaitUntilTaken(int Signal, int Seconds = 30) const
    {
        auto Pending = [&] {
            std::ifstream Status("/proc/" + std::to_string(FPid) + "/status");
            std::string Line;
            while (std::getline(Status, Line))
                if (Line.starts_with("ShdPnd:"))
                    return (std::stoull(Line.substr(7), nullptr, 16) >> (Signal - 1) & 1) != 0;
            return false;
        };
        const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
        while (Pending()) {
            if (std::chrono::steady_clock::now() >= Until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The exit status as a shell shows it (128 + N for signal N), or -1 if
    // it has not ended within Seconds.
    int Wait(int Seconds)
    {
        const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
        while (!Ended() && std::chrono::steady_clock::now() < Until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return FStatus;
    }
    // True once the child has ended (it is then reaped).
    bool Ended()
    {
        int S = 0;
        if (FStatus < 0 && ::waitpid(FPid, &S, WNOHANG) == FPid) {
            FKilled = WIFSIGNALED(S);
            FStatus = WIFEXITED(S) ? WEXITSTATUS(S) : 128 + WTERMSIG(S);
        }
        return FStatus >= 0;
    }
    // The child was ended by a signal, not by exit(): its parent sees it.
    bool KilledBySignal() const { return FKilled; }
    // Waits until the child, all its threads together, has used no CPU time
    // for 100 ms (it waits on something), for at most Seconds; false if it
    // never did.
    bool WaitUntilIdle(int Seconds = 60) const
    {
        auto CpuTicks = [this] {
            std::ifstream Stat("/proc/" + std::to_string(FPid) + "/stat");
            std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
            // After the command's name in parentheses: state, then fields 4
            // to 13, then utime and stime.
            std::istringstream Fields(Text.substr(Text.rfind(')') + 2));
            std::string Field;
            unsigned long long User = 0, System = 0;
            for (int I = 3; I <= 13 && Fields >> Field; ++I) {
            }
            Fields >> User >> System;
            return User + System;
        };
        const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
        unsigned long long Last = CpuTicks();
        while (std::chrono::steady_clock::now() < Until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const unsigned long long Now = CpuTicks();
            if (Now == Last)
                return true;
            Last = Now;
        }
        return false;
    }

private:
    pid_t FPid = -1;
    int FStatus = -1;
    bool FKilled = false;
};

struct TPipe {
    int Read = -1, Write = -1;
    TPipe()
    {
        int Fds[2];
        if (::pipe2(Fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        Read = Fds[0];
        Write = Fds[1];
    }
    ~TPipe()
    {
        CloseRead();
        CloseWrite();
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    void CloseRead()
    {
        if (Read >= 0)
            ::close(Read);
        Read = -1;
    }
    void CloseWrite()
    {
        if (Write >= 0)
            ::close(Write);
        Write = -1;
    }
};

// Reads from Fd until Text holds Lines lines or the pipe ends, waiting at
// most Seconds for each read.
inline std::string ReadLinesFrom(int Fd, size_t Lines, int Seconds, std::string Text = "")
{
    char Buffer[4096];
    while (static_cast<size_t>(std::count(Text.begin(), Text.end(), '\n')) < Lines) {
        pollfd P{Fd, POLLIN, 0};
        if (::poll(&P, 1, Seconds * 1000) <= 0)
            break;
        const ssize_t N = ::read(Fd, Buffer, sizeof Buffer);
        if (N <= 0)
            break;
        Text.append(Buffer, static_cast<size_t>(N));
    }
    return Text;
}

// Everything left on Fd until its writer closes it.
inline std::string ReadAll(int Fd)
{
    return ReadLinesFrom(Fd, SIZE_MAX, 60);
}

// Writes all of Text to Fd; false if it could not.
inline bool WriteAll(int Fd, const std::string& Text)
{
    for (size_t Done = 0; Done < Text.size();) {
        const ssize_t N = ::write(Fd, Text.data() + Done, Text.size() - Done);
        if (N <= 0)
            return false;
        Done += static_cast<size_t>(N);
    }
    return true;
}

// Waits until Condition holds, for at most Seconds; true when it does.
template <class TCondition>
bool WaitFor(TCondition Condition, int Seconds = 60)
{
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    while (!Condition()) {
        if (std::chrono::steady_clock::now() >= Until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// True while a write to Fd (a pipe's write end, or a copy of it) would not
// wait.
inline bool Writable(int Fd)
{
    pollfd P{Fd, POLLOUT, 0};
    return ::poll(&P, 1, 0) == 1;
}

}
