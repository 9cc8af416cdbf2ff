// The real orvi-sudoku under stress: a slow puzzle and a signal, a time
// limit, too few threads, an input that is the output, non-blocking pipes,
// output that cannot be written.

#include "ChildProcess.h"
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <sys/types.h>
#include <thread>

namespace {

using CliTest::MaskTimes;

// Givens only in the lower rows: the plain search, which fills the cells row
// by row from the top, takes well over a minute over it.
const std::string SlowPuzzle = "000000000000000000000000000000000000860000900000000000000000060009000000000000040";
// What selects that search: the default, pruned search solves it at once.
const std::vector<std::string> SlowSearchArgs = {"--plain-search"};

const std::vector<std::string>& Puzzles()
{
    return CliTest::QqwingPuzzles();
}
const std::vector<std::string>& Solutions()
{
    return CliTest::QqwingSolutions();
}

std::string FirstSolutions(size_t From, size_t Count)
{
    std::string S;
    for (size_t I = From; I < From + Count; ++I)
        S += Solutions()[I] + "\n";
    return S;
}
std::string FirstPuzzles(size_t From, size_t Count)
{
    std::string S;
    for (size_t I = From; I < From + Count; ++I)
        S += Puzzles()[I] + "\n";
    return S;
}

using CliTest::Concat;
using CliTest::ReadAll;
using CliTest::TChild;
using CliTest::TPipe;

std::string ReadLines(int Fd, size_t Lines, int Seconds)
{
    return CliTest::ReadLinesFrom(Fd, Lines, Seconds);
}

// Five fast puzzles, the slow one, and one more: stopped by a signal once the
// five are answered, the tool ends at once with the status of the signal,
// the five results written and the totals of what was written.
struct TSignalCase {
    const char* Name;
    int Signal;
    std::vector<std::string> Args;
    int Jobs;
    std::string Out; // what standard output holds at the end, timings masked
    std::string Err;
    friend void PrintTo(const TSignalCase& C, std::ostream* Os) { *Os << C.Name; }
};

class SignalCases : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(SignalCases, KnownResultsWrittenStatusOfTheSignal)
{
    const TSignalCase& C = GetParam();
    CliTest::TTempDir Dir;
    const std::string In = Dir.Write("in.txt", FirstPuzzles(0, 5) + SlowPuzzle + "\n" + FirstPuzzles(5, 1));
    TPipe Out, Err;
    TChild Child(Concat(Concat(SlowSearchArgs, C.Args), {"--jobs", std::to_string(C.Jobs), In}), -1, Out.Write,
                 Err.Write);
    Out.CloseWrite();
    Err.CloseWrite();
    // Standard output is a pipe: each result comes as soon as it is known.
    const std::string Early = ReadLines(Out.Read, 5, 60);
    ASSERT_EQ(MaskTimes(Early), C.Out) << "the results before the slow puzzle were held back";
    Child.Signal(C.Signal);
    const int Status = Child.Wait(60);
    EXPECT_EQ(Status, 128 + C.Signal);
    EXPECT_EQ(MaskTimes(ReadAll(Out.Read)), "") << "nothing after the slow puzzle";
    EXPECT_EQ(MaskTimes(ReadAll(Err.Read)), C.Err);
}

INSTANTIATE_TEST_SUITE_P(
    Stress, SignalCases,
    ::testing::Values(TSignalCase{"InterruptOneThread", SIGINT, {}, 1, FirstSolutions(0, 5), ""},
                      TSignalCase{"InterruptAllThreads", SIGINT, {}, 0, FirstSolutions(0, 5), ""},
                      TSignalCase{"TerminateWithStats",
                                  SIGTERM,
                                  {"--stats"},
                                  4,
                                  FirstSolutions(0, 5),
                                  "puzzles read: 5\nsolved: 5\nnot solved: 0\nerrors: 0\n"
                                  "total microseconds: T\npuzzles per second: T\n"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A time limit stops the slow puzzle alone: it is an error, the puzzles
// around it are solved, in order, on one thread as on several.
TEST(Stress, MaxTimeStopsTheSlowPuzzleAndGoesOn)
{
    CliTest::TTempDir Dir;
    const std::string In = Dir.Write("in.txt", FirstPuzzles(0, 1) + SlowPuzzle + "\n" + FirstPuzzles(1, 1));
    for (const char* Jobs : {"1", "3"}) {
        SCOPED_TRACE(Jobs);
        TPipe Out, Err;
        TChild Child(Concat(SlowSearchArgs, {"--max-time", "0.5", "--report", "--jobs", Jobs, In}), -1, Out.Write,
                     Err.Write);
        Out.CloseWrite();
        Err.CloseWrite();
        CliTest::TRun Run;
        Run.Out = ReadAll(Out.Read);
        Run.Err = ReadAll(Err.Read);
        Run.Status = Child.Wait(60);
        const std::vector<std::string> Lines = CliTest::ReadLines(Dir.Write("out.txt", Run.Out));
        ASSERT_EQ(Lines.size(), 3u) << Run.Out;
        EXPECT_TRUE(Lines[0].starts_with("1\t1\t") && Lines[0].ends_with(Solutions()[0])) << Lines[0];
        EXPECT_EQ(Lines[1], "2\terror\ttime limit reached");
        EXPECT_TRUE(Lines[2].starts_with("3\t1\t") && Lines[2].ends_with(Solutions()[1])) << Lines[2];
        EXPECT_EQ(Run.Err, "orvi-sudoku: " + In + ":2: time limit reached\n");
        EXPECT_EQ(Run.Status, 1);
    }
    // Without the option the limit does not exist: a fast file is unchanged.
    const CliTest::TRun Plain = CliTest::RunExecutable({"--max-time", "1000", CliTest::DataFile("qqwing-expert-1000.txt")});
    EXPECT_EQ(Plain.Out, FirstSolutions(0, 1000));
    EXPECT_EQ(Plain.Status, 0);
}

// The tool reads its own output when an input is the file standard output
// appends to; it refuses that input, as cat does, and reads the others.
TEST(Stress, InputThatIsTheOutputIsRefused)
{
    CliTest::TTempDir Dir;
    const std::string Self = Dir.Write("self.txt", FirstPuzzles(0, 2));
    const std::string Other = Dir.Write("other.txt", FirstPuzzles(2, 1));
    // orvi-sudoku self.txt other.txt - <self.txt >>self.txt
    const int In = ::open(Self.c_str(), O_RDONLY | O_CLOEXEC);
    const int Out = ::open(Self.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    TPipe Err;
    TChild Child({Self, Other, "-"}, In, Out, Err.Write);
    for (int Fd : {In, Out})
        ::close(Fd);
    Err.CloseWrite();
    EXPECT_EQ(ReadAll(Err.Read),
              "orvi-sudoku: " + Self + ": input file is output file\norvi-sudoku: -: input file is output file\n");
    EXPECT_EQ(Child.Wait(60), 2);
    EXPECT_EQ(CliTest::ReadFile(Self), FirstPuzzles(0, 2) + FirstSolutions(2, 1)) << "the file read its own output";
}

// With fewer threads than asked for (each thread's stack is as large as the
// stack limit, and the address space is bounded), the tool warns and solves
// on those it has; with none at all it says so.
TEST(Stress, ThreadsThatCannotStart)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs far more address space than the limit leaves";
#else
    constexpr unsigned long long GiB = 1024 * 1024 * 1024;
    CliTest::TTempDir Dir;
    const std::string In = Dir.Write("in.txt", FirstPuzzles(0, 50));
    struct TCase {
        unsigned long long AddressSpace;
        int Status;
        std::string Out;
    };
    for (const TCase& C : {TCase{GiB / 2, 2, ""}, TCase{GiB * 7 / 2, 0, FirstSolutions(0, 50)}}) {
        const std::string OutPath = (Dir.Path() / "out.txt").string(), ErrPath = (Dir.Path() / "err.txt").string();
        const int Out = ::open(OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int Err = ::open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        CliTest::TChildSetup Setup;
        Setup.Limits = {"--stack=" + std::to_string(GiB), "--as=" + std::to_string(C.AddressSpace)};
        TChild Child({"--jobs", "8", In}, -1, Out, Err, Setup);
        ::close(Out);
        ::close(Err);
        EXPECT_EQ(Child.Wait(60), C.Status);
        EXPECT_EQ(CliTest::ReadFile(OutPath), C.Out);
        const std::string Message = CliTest::ReadFile(ErrPath);
        if (C.Status == 2) {
            EXPECT_EQ(Message, "orvi-sudoku: cannot start a thread: Resource temporarily unavailable\n");
        } else {
            EXPECT_TRUE(Message.starts_with("orvi-sudoku: warning: only ")) << Message;
            EXPECT_TRUE(Message.ends_with(" of 8 threads could start (Resource temporarily unavailable)\n")) << Message;
        }
    }
#endif
}

// Pipes handed over non-blocking on both sides: the tool waits for them
// (poll) instead of failing at the first EAGAIN, and loses no line.
TEST(Stress, NonBlockingPipesOnBothSides)
{
    TPipe In, Out;
    for (int Fd : {In.Read, Out.Write})
        ASSERT_EQ(::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) | O_NONBLOCK), 0);
    // An input pipe of one page, so that it is full at once.
    const int InSize = ::fcntl(In.Write, F_SETPIPE_SZ, 4096);
    ASSERT_GT(InSize, 0);
    TChild Child({"--jobs", "2", "--no-steps"}, In.Read, Out.Write, -1);
    const int OutCopy = ::fcntl(Out.Write, F_DUPFD_CLOEXEC, 0);
    Out.CloseWrite();
    constexpr size_t Count = 20000;
    std::string Input, Expected;
    for (size_t I = 0; I < Count; ++I) {
        Input += Puzzles()[I % 1000] + "\n";
        Expected += Solutions()[I % 1000] + "\n";
    }
    std::thread Feeder([&] {
        // A tool that ended early is a failure to report, not a SIGPIPE.
        sigset_t Pipe;
        sigemptyset(&Pipe);
        sigaddset(&Pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &Pipe, nullptr);
        for (size_t Done = 0; Done < Input.size();) {
            const ssize_t N = ::write(In.Write, Input.data() + Done, Input.size() - Done);
            if (N <= 0)
                break;
            Done += static_cast<size_t>(N);
        }
        In.CloseWrite();
    });
    // Nothing is read until the output pipe takes no more (seen on a copy
    // of its write end) and the input is full: the tool has then met a full
    // output and stopped reading, and it began on an empty input.
    auto Writable = [](int Fd) {
        pollfd P{Fd, POLLOUT, 0};
        return ::poll(&P, 1, 0) == 1;
    };
    auto Queued = [](int Fd) {
        int N = 0;
        return ::ioctl(Fd, FIONREAD, &N) == 0 ? N : -1;
    };
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((Writable(OutCopy) || Queued(In.Read) != InSize) && std::chrono::steady_clock::now() < Until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(Writable(OutCopy));
    EXPECT_EQ(Queued(In.Read), InSize);
    ::close(OutCopy);
    In.CloseRead();
    const std::string Got = ReadAll(Out.Read);
    Feeder.join();
    EXPECT_EQ(Child.Wait(60), 0);
    EXPECT_EQ(Got.size(), Expected.size());
    EXPECT_TRUE(Got == Expected);
}

// Output that cannot be written is an exit 2 that says why, --help and
// --version included; so is a diagnostic that cannot be written.
TEST(Stress, FailedWritesSayWhy)
{
    for (const char* Option : {"--help", "--version"}) {
        const CliTest::TRun Full = CliTest::RunExecutable({Option}, "/dev/null", "/dev/full");
        EXPECT_EQ(Full.Err, "orvi-sudoku: write error: No space left on device\n") << Option;
        EXPECT_EQ(Full.Status, 2) << Option;
    }
    const int Full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    CliTest::TTempDir Dir;
    const std::string In = Dir.Write("in.txt", FirstPuzzles(0, 1) + "bad\n");
    TChild Child({In}, -1, -1, Full);
    ::close(Full);
    EXPECT_EQ(Child.Wait(60), 2) << "a diagnostic that could not be written";
}

}
