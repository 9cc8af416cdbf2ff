// The real orvi-sudoku when its surroundings fail: closed standard
// descriptors, an input that is its own error output, signals while it waits
// on a read, a write or a FIFO, outputs that take nothing or cannot be
// written whole, time limits that a long line or the machine's load must not
// bend, and file names that could show two ways.

#include "ChildProcess.h"
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>

namespace {

using CliTest::Closed;
using CliTest::Concat;
using CliTest::ReadAll;
using CliTest::TChild;
using CliTest::TChildSetup;
using CliTest::TPipe;
using CliTest::WaitFor;

using TClock = std::chrono::steady_clock;

// Givens only in the lower rows: the plain search, which fills the cells row
// by row from the top, takes well over a minute over it.
const std::string SlowPuzzle = "000000000000000000000000000000000000860000900000000000000000060009000000000000040";
// Two sparse puzzles that the plain search solves in about 30 ms and
// 100 ms of CPU time on this project's machines.
const std::string ThirtyMsPuzzle = ".1....5...97.........6......73...1.........68..9.....21..4.6....5.1.....73......1";
const std::string HundredMsPuzzle = ".6......7........3.....7.........7..............7.39..1...7..3...4.........6.5214";

const std::vector<std::string>& Puzzles()
{
    return CliTest::QqwingPuzzles();
}
const std::vector<std::string>& Solutions()
{
    return CliTest::QqwingSolutions();
}

// Count puzzles of the qqwing file from From on, again and again, one a line.
std::string PuzzleLines(size_t From, size_t Count)
{
    std::string S;
    for (size_t I = From; I < From + Count; ++I)
        S += Puzzles()[I % Puzzles().size()] + "\n";
    return S;
}
std::string SolutionLines(size_t From, size_t Count)
{
    std::string S;
    for (size_t I = From; I < From + Count; ++I)
        S += Solutions()[I % Solutions().size()] + "\n";
    return S;
}

size_t LineCount(const std::string& S)
{
    return static_cast<size_t>(std::count(S.begin(), S.end(), '\n'));
}

std::vector<std::string> SplitLines(const std::string& S)
{
    std::vector<std::string> Lines;
    std::istringstream In(S);
    for (std::string L; std::getline(In, L);)
        Lines.push_back(L);
    return Lines;
}

std::vector<std::string> TabFields(const std::string& Line)
{
    std::vector<std::string> Fields;
    std::istringstream F(Line);
    for (std::string Field; std::getline(F, Field, '\t');)
        Fields.push_back(Field);
    return Fields;
}

off_t FileSize(const std::string& Path)
{
    struct stat S;
    return ::stat(Path.c_str(), &S) == 0 ? S.st_size : -1;
}

int OpenForWriting(const std::string& Path)
{
    return ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// ---------------------------------------------------------------------------
// Closed standard descriptors: the tool opens /dev/null in their place
// before it makes any pipe or file, so that none of those becomes its input
// or output; using one then fails as a closed descriptor does.

struct TClosedCase {
    const char* Name;
    bool CloseIn, CloseOut, CloseErr;
    std::vector<std::string> Args; // "@" is the input file
    std::string Input;
    int Status;
    std::string Out; // when standard output is open
    std::string Err; // when standard error is open
    friend void PrintTo(const TClosedCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ClosedDescriptorCases : public ::testing::TestWithParam<TClosedCase> {};

TEST_P(ClosedDescriptorCases, NoneIsTakenForAPipeTheUseFailsAndTheToolEnds)
{
    const TClosedCase& C = GetParam();
    CliTest::TTempDir Dir;
    const std::string In = Dir.Write("in.txt", C.Input);
    std::vector<std::string> Args;
    for (const auto& A : C.Args)
        Args.push_back(A == "@" ? In : A);
    TPipe Out, Err;
    TChild Child(Args, C.CloseIn ? Closed : -1, C.CloseOut ? Closed : Out.Write, C.CloseErr ? Closed : Err.Write);
    Out.CloseWrite();
    Err.CloseWrite();
    const std::string GotOut = ReadAll(Out.Read);
    const std::string GotErr = ReadAll(Err.Read);
    EXPECT_EQ(Child.Wait(30), C.Status) << "the tool did not end, or ended otherwise";
    EXPECT_EQ(GotOut, C.Out);
    EXPECT_EQ(GotErr, C.Err);
}

std::string BadLines(size_t Count)
{
    std::string S;
    for (size_t I = 0; I < Count; ++I)
        S += "bad\n";
    return S;
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, ClosedDescriptorCases,
    ::testing::Values(
        // Before: the wake pipe became descriptor 0, and the tool read its
        // own pipe for ever.
        TClosedCase{"StandardInput", true, false, false, {}, "", 2, "",
                    "orvi-sudoku: -: Bad file descriptor\n"},
        TClosedCase{"StandardInputAndAFile", true, false, false, {"@", "-"}, PuzzleLines(0, 2), 2,
                    SolutionLines(0, 2), "orvi-sudoku: -: Bad file descriptor\n"},
        TClosedCase{"StandardOutput", false, true, false, {"@"}, PuzzleLines(0, 3), 2, "",
                    "orvi-sudoku: write error: Bad file descriptor\n"},
        TClosedCase{"StandardOutputHelp", false, true, false, {"--help"}, "", 2, "",
                    "orvi-sudoku: write error: Bad file descriptor\n"},
        // Before: a diagnostic went into the wake pipe and counted as
        // written; 3,000 of them filled it and the tool hung there.
        TClosedCase{"StandardError", false, false, true, {"@"}, PuzzleLines(0, 1) + BadLines(3000), 2,
                    SolutionLines(0, 1), ""},
        TClosedCase{"BothOutputs", false, true, true, {"@"}, PuzzleLines(0, 1) + BadLines(3000), 2, "", ""},
        TClosedCase{"AllThree", true, true, true, {}, "", 2, "", ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------
// An input that is the regular file standard output or standard error
// writes to is refused: the tool would read back what it writes without end.

struct TSelfCase {
    const char* Name;
    bool AsStandardInput; // the file is "-" rather than named
    bool ErrIsTheFile, OutIsTheFile;
    std::string Message;
    friend void PrintTo(const TSelfCase& C, std::ostream* Os) { *Os << C.Name; }
};

class InputThatIsAnOutputCases : public ::testing::TestWithParam<TSelfCase> {};

TEST_P(InputThatIsAnOutputCases, IsRefusedAndTheOthersRead)
{
    const TSelfCase& C = GetParam();
    CliTest::TTempDir Dir;
    const std::string Self = Dir.Write("self.txt", PuzzleLines(0, 2) + "bad\n");
    const std::string Other = Dir.Write("other.txt", PuzzleLines(2, 1));
    const std::string OutPath = (Dir.Path() / "out.txt").string();
    const int In = ::open(Self.c_str(), O_RDONLY | O_CLOEXEC);
    const int Append = ::open(Self.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int Out = C.OutIsTheFile ? Append : OpenForWriting(OutPath);
    TPipe Err;
    TChild Child({C.AsStandardInput ? "-" : Self, Other}, In, Out, C.ErrIsTheFile ? Append : Err.Write);
    for (int Fd : {In, Append, Out})
        ::close(Fd);
    Err.CloseWrite();
    const std::string Name = C.AsStandardInput ? "-" : Self;
    const std::string Said = "orvi-sudoku: " + Name + ": " + C.Message + "\n";
    const std::string ErrText = ReadAll(Err.Read);
    EXPECT_EQ(Child.Wait(30), 2) << "the tool did not end";
    const std::string Results = C.OutIsTheFile ? "" : CliTest::ReadFile(OutPath);
    EXPECT_EQ(CliTest::ReadFile(Self), PuzzleLines(0, 2) + "bad\n" + (C.ErrIsTheFile ? Said : "") +
                                           (C.OutIsTheFile ? SolutionLines(2, 1) : ""));
    EXPECT_EQ(C.ErrIsTheFile ? "" : ErrText, C.ErrIsTheFile ? "" : Said);
    if (!C.OutIsTheFile) {
        EXPECT_EQ(Results, SolutionLines(2, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, InputThatIsAnOutputCases,
    ::testing::Values(TSelfCase{"NamedIsTheErrorFile", false, true, false, "input file is error file"},
                      TSelfCase{"StandardInputIsTheErrorFile", true, true, false, "input file is error file"},
                      TSelfCase{"NamedIsTheOutputFile", false, false, true, "input file is output file"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------
// Signals taken whatever the main thread waits on. Each case starts the
// tool, waits until it is blocked as the case says, sends the signal, and
// expects the tool to end by that signal (raised again, not an exit status)
// with every known result that the output takes written, whole lines only.

struct TBlockedCase {
    const char* Name;
    int Signal;
    enum TBlock { StuckReader, EndlessLine, FifoWithoutWriter, SlowPuzzleToFile } Block;
    friend void PrintTo(const TBlockedCase& C, std::ostream* Os) { *Os << C.Name; }
};

class SignalWhileBlockedCases : public ::testing::TestWithParam<TBlockedCase> {};

TEST_P(SignalWhileBlockedCases, EndsByTheSignalWithWholeLines)
{
    const TBlockedCase& C = GetParam();
    CliTest::TTempDir Dir;
    TPipe Out, Err;
    const std::string OutPath = (Dir.Path() / "out.txt").string();
    std::unique_ptr<TChild> Child;
    std::string Expected; // what standard output must begin with
    size_t KnownLines = 0;  // lines that must all be there
    std::string Early;      // read before the signal
    switch (C.Block) {
    case TBlockedCase::StuckReader: {
        // Nobody reads the output: the tool is blocked in a write.
        const std::string In = Dir.Write("in.txt", PuzzleLines(0, 20000));
        Child = std::make_unique<TChild>(std::vector<std::string>{"--no-steps", In}, -1, Out.Write, Err.Write);
        const int Copy = ::fcntl(Out.Write, F_DUPFD_CLOEXEC, 0);
        Out.CloseWrite();
        ASSERT_TRUE(WaitFor([&] { return !CliTest::Writable(Copy); })) << "the output never filled";
        ::close(Copy);
        Expected = SolutionLines(0, 20000);
        break;
    }
    case TBlockedCase::EndlessLine: {
        // Reading /dev/zero: one line that never ends, after two puzzles.
        const std::string In = Dir.Write("in.txt", PuzzleLines(0, 2));
        Child = std::make_unique<TChild>(std::vector<std::string>{In, "/dev/zero"}, -1, Out.Write, Err.Write);
        Out.CloseWrite();
        Early = CliTest::ReadLinesFrom(Out.Read, 2, 30);
        ASSERT_EQ(Early, SolutionLines(0, 2));
        Expected = SolutionLines(0, 2);
        KnownLines = 2;
        break;
    }
    case TBlockedCase::FifoWithoutWriter: {
        // The next FILE is a FIFO that no program opens: the results known
        // before it are written meanwhile.
        const std::string In = Dir.Write("in.txt", PuzzleLines(0, 3));
        const std::string Fifo = (Dir.Path() / "fifo").string();
        ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
        Child = std::make_unique<TChild>(std::vector<std::string>{In, Fifo}, -1, Out.Write, Err.Write);
        Out.CloseWrite();
        Early = CliTest::ReadLinesFrom(Out.Read, 3, 30);
        ASSERT_EQ(Early, SolutionLines(0, 3)) << "results held back";
        Expected = SolutionLines(0, 3);
        KnownLines = 3;
        break;
    }
    case TBlockedCase::SlowPuzzleToFile: {
        // Output to a file, a slow puzzle after 20,000 fast ones: the known
        // results reach the file while it is being solved.
        const std::string In = Dir.Write("in.txt", PuzzleLines(0, 20000) + SlowPuzzle + "\n");
        const int File = OpenForWriting(OutPath);
        Child = std::make_unique<TChild>(std::vector<std::string>{"--plain-search", "--no-steps", "--jobs", "2", In},
                                         -1, File, Err.Write);
        ::close(File);
        Out.CloseWrite();
        const off_t Whole = static_cast<off_t>(SolutionLines(0, 20000).size());
        ASSERT_TRUE(WaitFor([&] { return FileSize(OutPath) == Whole; }))
            << FileSize(OutPath) << " of " << Whole << " bytes of known results written";
        Expected = SolutionLines(0, 20000);
        KnownLines = 20000;
        break;
    }
    }
    Err.CloseWrite();
    Child->Signal(C.Signal);
    if (C.Block == TBlockedCase::StuckReader) {
        // Ends without anyone reading; then what it wrote is read.
        EXPECT_EQ(Child->Wait(30), 128 + C.Signal) << "still blocked in a write";
    }
    const std::string Got = C.Block == TBlockedCase::SlowPuzzleToFile ? "" : Early + ReadAll(Out.Read);
    const std::string ErrText = ReadAll(Err.Read);
    EXPECT_EQ(Child->Wait(30), 128 + C.Signal);
    EXPECT_TRUE(Child->KilledBySignal()) << "an exit status of 128 + N instead of the signal";
    const std::string Written = C.Block == TBlockedCase::SlowPuzzleToFile ? CliTest::ReadFile(OutPath) : Got;
    EXPECT_TRUE(Written.empty() || Written.back() == '\n') << "the output ends inside a line";
    EXPECT_TRUE(Expected.starts_with(Written)) << "not the known results in order";
    EXPECT_GE(LineCount(Written), KnownLines);
    if (C.Block == TBlockedCase::StuckReader) {
        const size_t Left = 20000 - LineCount(Written);
        ASSERT_GT(Left, 0u);
        // Every result known at the signal, less those the pipe took.
        EXPECT_TRUE(ErrText.starts_with("orvi-sudoku: output not read: ") && ErrText.ends_with(" lines not written\n"))
            << ErrText;
    } else {
        EXPECT_EQ(ErrText, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, SignalWhileBlockedCases,
    ::testing::Values(TBlockedCase{"TerminateWithAStuckReader", SIGTERM, TBlockedCase::StuckReader},
                      TBlockedCase{"HangUpWithAStuckReader", SIGHUP, TBlockedCase::StuckReader},
                      TBlockedCase{"TerminateReadingAnEndlessLine", SIGTERM, TBlockedCase::EndlessLine},
                      TBlockedCase{"InterruptReadingAnEndlessLine", SIGINT, TBlockedCase::EndlessLine},
                      TBlockedCase{"TerminateWaitingForAFifo", SIGTERM, TBlockedCase::FifoWithoutWriter},
                      TBlockedCase{"HangUpWithOutputToAFile", SIGHUP, TBlockedCase::SlowPuzzleToFile}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// After a first signal the tool writes what it knows as long as the output
// takes it; a second signal ends it at once, between two lines: what comes
// after it is at most what the pipe held and the one write under way.
TEST(Surroundings, SecondSignalEndsAtOnceBetweenLines)
{
    CliTest::TTempDir Dir;
    // With --steps, each puzzle gives about 8 KB, and the ring holds 256
    // puzzles on 16 threads: once the tool is idle, its ring is full of
    // known results, 2 MB, some thirty times what the pipe holds.
    const std::string In = Dir.Write("in.txt", PuzzleLines(0, 1000));
    TPipe Out;
    TChild Child({"--steps", "--jobs", "16", In}, -1, Out.Write, -1);
    Out.CloseWrite();
    ASSERT_TRUE(Child.WaitUntilIdle()) << "the tool never waited for its output";
    const int PipeSize = ::fcntl(Out.Read, F_GETPIPE_SZ);
    ASSERT_GT(PipeSize, 0);
    // A reader that takes a page at a time, often enough that the output is
    // never idle for long.
    std::string Got;
    auto ReadPage = [&] {
        char Page[4096];
        pollfd P{Out.Read, POLLIN, 0};
        if (::poll(&P, 1, 5) <= 0)
            return false;
        const ssize_t N = ::read(Out.Read, Page, sizeof Page);
        if (N <= 0)
            return false;
        Got.append(Page, static_cast<size_t>(N));
        return true;
    };
    Child.Signal(SIGTERM);
    for (int I = 0; I < 20; ++I)
        ReadPage();
    ASSERT_TRUE(Child.WaitUntilTaken(SIGTERM)) << "the first signal was never taken";
    ASSERT_FALSE(Child.Ended()) << "the first signal did not let the known results out to a reader that reads";
    const size_t Before = Got.size();
    Child.Signal(SIGTERM);
    while (!Child.Ended() || ReadPage())
        ReadPage();
    EXPECT_EQ(Child.Wait(30), 128 + SIGTERM);
    EXPECT_TRUE(Child.KilledBySignal());
    EXPECT_LE(Got.size() - Before, static_cast<size_t>(PipeSize) + PIPE_BUF)
        << "the tool went on writing after the second signal";
    EXPECT_TRUE(Got.empty() || Got.back() == '\n') << "the output ends inside a line";
    // Whole report and step lines, from the first puzzle: a step line has
    // its 81 cells, a report line its 7 fields.
    const std::vector<std::string> Lines = SplitLines(Got);
    ASSERT_FALSE(Lines.empty());
    EXPECT_TRUE(Lines[0].starts_with("1\t1\t1\t1\t")) << Lines[0];
    for (const std::string& Line : Lines) {
        const bool Step = Line.starts_with("step\t") && std::count(Line.begin(), Line.end(), ' ') == 80 &&
                          std::count(Line.begin(), Line.end(), '/') == 81;
        const bool Report = std::count(Line.begin(), Line.end(), '\t') == 6 && Line.size() > 81 + 12;
        if (!Step && !Report) {
            ADD_FAILURE() << "not a whole line: " << Line;
            break;
        }
    }
}

// A signal that whoever started the tool ignores (nohup, a background job)
// stays ignored: the tool answers the next puzzle and ends as usual.
class IgnoredSignalCases : public ::testing::TestWithParam<int> {};

TEST_P(IgnoredSignalCases, StaysIgnored)
{
    const int Signal = GetParam();
    TPipe In, Out;
    TChildSetup Setup;
    Setup.Ignored = {Signal};
    TChild Child({}, In.Read, Out.Write, -1, Setup);
    In.CloseRead();
    Out.CloseWrite();
    ASSERT_TRUE(CliTest::WriteAll(In.Write, PuzzleLines(0, 1)));
    ASSERT_EQ(CliTest::ReadLinesFrom(Out.Read, 1, 30), SolutionLines(0, 1));
    Child.Signal(Signal);
    ASSERT_TRUE(CliTest::WriteAll(In.Write, PuzzleLines(1, 1)));
    EXPECT_EQ(CliTest::ReadLinesFrom(Out.Read, 1, 30), SolutionLines(1, 1)) << "the ignored signal stopped the tool";
    In.CloseWrite();
    EXPECT_EQ(Child.Wait(30), 0);
    EXPECT_FALSE(Child.KilledBySignal());
}

INSTANTIATE_TEST_SUITE_P(Surroundings, IgnoredSignalCases, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& Info) { return std::string(sigabbrev_np(Info.param)); });

// ---------------------------------------------------------------------------
// Results are sent as soon as they and all before them are known. To a
// pipe, a terminal or a socket each line goes at once; fed one puzzle at a
// time, the tool answers each before the next comes. A tool that held them
// back for a block would answer each only after its hold time at best, so
// the quickest of several answers shows which it does.

enum class TOutputKind { Pipe, Terminal, Socket };

struct TStreamCase {
    const char* Name;
    TOutputKind Kind;
    friend void PrintTo(const TStreamCase& C, std::ostream* Os) { *Os << C.Name; }
};

class StreamedOutputCases : public ::testing::TestWithParam<TStreamCase> {};

TEST_P(StreamedOutputCases, EachAnswerComesAtOnce)
{
    int Reader = -1, Writer = -1;
    switch (GetParam().Kind) {
    case TOutputKind::Pipe: {
        int Fds[2];
        ASSERT_EQ(::pipe2(Fds, O_CLOEXEC), 0);
        Reader = Fds[0];
        Writer = Fds[1];
        break;
    }
    case TOutputKind::Terminal: {
        Reader = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(Reader, 0);
        ASSERT_EQ(::grantpt(Reader), 0);
        ASSERT_EQ(::unlockpt(Reader), 0);
        Writer = ::open(::ptsname(Reader), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(Writer, 0);
        termios T;
        ASSERT_EQ(::tcgetattr(Writer, &T), 0);
        ::cfmakeraw(&T);
        ASSERT_EQ(::tcsetattr(Writer, TCSANOW, &T), 0);
        break;
    }
    case TOutputKind::Socket: {
        int Fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Fds), 0);
        Reader = Fds[0];
        Writer = Fds[1];
        break;
    }
    }
    TPipe In;
    TChild Child({"--jobs", "2"}, In.Read, Writer, -1);
    In.CloseRead();
    ::close(Writer);
    std::chrono::nanoseconds Quickest = std::chrono::hours(1);
    std::string Pending;
    for (size_t I = 0; I < 8; ++I) {
        const auto Sent = TClock::now();
        ASSERT_TRUE(CliTest::WriteAll(In.Write, PuzzleLines(I, 1)));
        Pending = CliTest::ReadLinesFrom(Reader, 1, 30, Pending);
        Quickest = std::min<std::chrono::nanoseconds>(Quickest, TClock::now() - Sent);
        const size_t End = Pending.find('\n');
        ASSERT_NE(End, std::string::npos) << "puzzle " << I << " not answered";
        EXPECT_EQ(Pending.substr(0, End + 1), SolutionLines(I, 1));
        Pending.erase(0, End + 1);
    }
    // A block held back would be sent after TOrderedWriter::MaxHoldMs.
    EXPECT_LT(Quickest, std::chrono::milliseconds(TOrderedWriter::MaxHoldMs / 2))
        << "answers wait for a block to be held long enough";
    In.CloseWrite();
    EXPECT_EQ(Child.Wait(30), 0);
    ::close(Reader);
}

INSTANTIATE_TEST_SUITE_P(Surroundings, StreamedOutputCases,
                         ::testing::Values(TStreamCase{"Pipe", TOutputKind::Pipe},
                                           TStreamCase{"Terminal", TOutputKind::Terminal},
                                           TStreamCase{"Socket", TOutputKind::Socket}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// With puzzles queued behind it, a known result still goes out at once,
// not when a batch of the results after it is known: here the puzzle after
// the first takes the plain search until its time limit, seconds later.
TEST(Surroundings, ResultAheadOfASlowPuzzleIsNotHeldForIt)
{
    constexpr const char* Slow = "000000000000000000000000000000000000860000900000000000000000060009000000000000040";
    constexpr int LimitSeconds = 2;
    TPipe In, Out;
    TChild Child({"--plain-search", "--no-steps", "--max-time", std::to_string(LimitSeconds)}, In.Read, Out.Write,
                 -1);
    In.CloseRead();
    Out.CloseWrite();
    const auto Sent = TClock::now();
    ASSERT_TRUE(CliTest::WriteAll(In.Write, PuzzleLines(0, 1) + Slow + "\n" + PuzzleLines(1, 20)));
    In.CloseWrite();
    const std::string First = CliTest::ReadLinesFrom(Out.Read, 1, 30);
    const auto Waited = TClock::now() - Sent;
    EXPECT_EQ(First, SolutionLines(0, 1));
    EXPECT_LT(Waited, std::chrono::seconds(LimitSeconds) / 2) << "the first result waited for the slow one";
    EXPECT_EQ(CliTest::ReadAll(Out.Read), SolutionLines(1, 20)) << "the others, once the slow one gave up";
    EXPECT_EQ(Child.Wait(30), 1);
}

// Standard output and standard error to one file (2>&1), or to one pipe:
// results and diagnostics come in the order of the input, whether results
// are sent in blocks or at once, and however many of them there are.
class OneFileForBothCases : public ::testing::TestWithParam<bool> {};

TEST_P(OneFileForBothCases, ErrorsAndResultsInInputOrder)
{
    const bool ToFile = GetParam();
    CliTest::TTempDir Dir;
    std::string Input, Expected;
    for (size_t I = 0; I < 3000; ++I) {
        Input += PuzzleLines(I, 1);
        Expected += SolutionLines(I, 1);
        if (I % 500 == 7) {
            Input += "bad\n";
            Expected += "orvi-sudoku: @:" + std::to_string(LineCount(Input)) + ": Chargement Impossible : Format Incorrect\n";
        }
    }
    const std::string In = Dir.Write("in.txt", Input);
    for (size_t At; (At = Expected.find('@')) != std::string::npos;)
        Expected.replace(At, 1, In);
    const std::string OutPath = (Dir.Path() / "out.txt").string();
    TPipe Pipe;
    const int Both = ToFile ? OpenForWriting(OutPath) : Pipe.Write;
    TChild Child({"--jobs", "3", In}, -1, Both, Both);
    if (ToFile)
        ::close(Both);
    Pipe.CloseWrite();
    const std::string FromPipe = ToFile ? "" : ReadAll(Pipe.Read);
    EXPECT_EQ(Child.Wait(60), 1);
    const std::string Got = ToFile ? CliTest::ReadFile(OutPath) : FromPipe;
    EXPECT_EQ(Got.size(), Expected.size());
    EXPECT_TRUE(Got == Expected) << "errors and results out of order";
}

INSTANTIATE_TEST_SUITE_P(Surroundings, OneFileForBothCases, ::testing::Values(true, false),
                         [](const auto& Info) { return std::string(Info.param ? "File" : "Pipe"); });

// ---------------------------------------------------------------------------
// Output that cannot be written whole: past the file size limit the write
// fails with EFBIG (no SIGXFSZ kills the tool), the tool says so and exits
// with 2, and the file ends on a whole line, a prefix of the results.
TEST(Surroundings, FileSizeLimitEndsOnAWholeLine)
{
    CliTest::TTempDir Dir;
    const std::string In = Dir.Write("in.txt", PuzzleLines(0, 3000));
    const std::string OutPath = (Dir.Path() / "out.txt").string();
    // Limits that fall inside a line, at the first block and past it.
    for (const int Limit : {1000, 100000, 150001}) {
        SCOPED_TRACE(Limit);
        const int File = OpenForWriting(OutPath);
        TPipe Err;
        TChildSetup Setup;
        Setup.Limits = {"--fsize=" + std::to_string(Limit)};
        TChild Child({"--no-steps", In}, -1, File, Err.Write, Setup);
        ::close(File);
        Err.CloseWrite();
        EXPECT_EQ(ReadAll(Err.Read), "orvi-sudoku: write error: File too large\n");
        EXPECT_EQ(Child.Wait(60), 2);
        EXPECT_FALSE(Child.KilledBySignal()) << "killed by SIGXFSZ";
        const std::string Written = CliTest::ReadFile(OutPath);
        EXPECT_LE(Written.size(), static_cast<size_t>(Limit));
        EXPECT_GT(Written.size() + 82, static_cast<size_t>(Limit)) << "less written than the limit allows";
        EXPECT_EQ(Written.size() % 82, 0u) << "the file ends inside a line";
        EXPECT_TRUE(SolutionLines(0, 3000).starts_with(Written));
    }
}

// ---------------------------------------------------------------------------
// Time limits.

// A line longer than any puzzle that is still being read when the limit
// passes is that puzzle's time limit, and the results before it are not
// held behind it: here a line of 8 GiB (a sparse file, so no disk is used).
TEST(Surroundings, MaxTimeOnALineStillBeingRead)
{
    CliTest::TTempDir Dir;
    const std::string In = (Dir.Path() / "in.txt").string();
    {
        const int Fd = OpenForWriting(In);
        ASSERT_TRUE(CliTest::WriteAll(Fd, PuzzleLines(0, 1)));
        ASSERT_EQ(::ftruncate(Fd, off_t{8} << 30), 0);
        ASSERT_EQ(::lseek(Fd, 0, SEEK_END), off_t{8} << 30);
        ASSERT_TRUE(CliTest::WriteAll(Fd, "\n" + PuzzleLines(1, 1)));
        ::close(Fd);
    }
    TPipe Out, Err;
    TChild Child({"--report", "--no-steps", "--max-time", "0.2", In}, -1, Out.Write, Err.Write);
    Out.CloseWrite();
    Err.CloseWrite();
    // The first result comes while the long line is still being read.
    const std::string First = CliTest::ReadLinesFrom(Out.Read, 1, 30);
    EXPECT_FALSE(Child.Ended()) << "the first result waited for the whole line";
    const std::vector<std::string> Lines = SplitLines(CliTest::MaskTimes(First + ReadAll(Out.Read)));
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Lines[0], "1\t1\t1\t1\t0\tT\t" + Solutions()[0]);
    EXPECT_EQ(Lines[1], "2\terror\ttime limit reached");
    EXPECT_EQ(Lines[2], "3\t1\t1\t1\t0\tT\t" + Solutions()[1]);
    EXPECT_EQ(ReadAll(Err.Read), "orvi-sudoku: " + In + ":2: time limit reached\n");
    EXPECT_EQ(Child.Wait(120), 1);
}

// The same from a pipe that a writer keeps filling, with no end in sight:
// the line is given up at its limit while the bytes still come.
TEST(Surroundings, MaxTimeOnAnEndlessLineFromAPipe)
{
    TPipe In, Out;
    TChild Child({"--report", "--no-steps", "--max-time", "0.2"}, In.Read, Out.Write, -1);
    In.CloseRead();
    Out.CloseWrite();
    std::atomic<bool> Feeding{true};
    std::thread Feeder([&] {
        sigset_t Pipe;
        sigemptyset(&Pipe);
        sigaddset(&Pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &Pipe, nullptr);
        CliTest::WriteAll(In.Write, PuzzleLines(0, 1));
        const std::string Ones(65536, '1');
        while (Feeding.load() && CliTest::WriteAll(In.Write, Ones)) {
        }
        CliTest::WriteAll(In.Write, "\n" + PuzzleLines(1, 1));
        In.CloseWrite();
    });
    const std::string Two = CliTest::ReadLinesFrom(Out.Read, 2, 30);
    Feeding.store(false);
    const std::vector<std::string> Lines = SplitLines(CliTest::MaskTimes(Two + ReadAll(Out.Read)));
    Feeder.join();
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Lines[0], "1\t1\t1\t1\t0\tT\t" + Solutions()[0]);
    EXPECT_EQ(Lines[1], "2\terror\ttime limit reached");
    EXPECT_EQ(Lines[2], "3\t1\t1\t1\t0\tT\t" + Solutions()[1]);
    EXPECT_EQ(Child.Wait(60), 1);
}

// A limit of 100 microseconds over a thousand sparse puzzles that the plain
// search solves in from a few microseconds to a third of a second. The
// puzzles whose solve takes from 300 microseconds to 2 ms (the least of two
// runs, so that a run held back by a loaded machine does not count) must be
// stopped: a limit looked at once a millisecond let solves of 855
// microseconds through. The wall clock's limit is the one measured here,
// since the report's times are on the wall clock too; the CPU limit is
// watched by the same thread and read by the same search.
std::vector<long long> SolveTimes(const std::vector<std::string>& Limit)
{
    const CliTest::TRun Run = CliTest::RunExecutable(Concat(
        Concat({"--report", "--no-steps", "--plain-search"}, Limit), {CliTest::BenchFile("sparse.txt")}));
    std::vector<long long> Times;
    for (const std::string& Line : SplitLines(Run.Out)) {
        const std::vector<std::string> Fields = TabFields(Line);
        if (Fields.size() == 3 && Fields[1] == "error" && Fields[2] == "time limit reached")
            Times.push_back(-1);
        else if (Fields.size() == 7)
            Times.push_back(std::stoll(Fields[5]));
        else
            ADD_FAILURE() << Line;
    }
    return Times;
}

TEST(Surroundings, MaxTimeStopsSolvesOfSeveralTimesTheLimit)
{
    const std::vector<long long> First = SolveTimes({"--max-time", "0.002"});
    const std::vector<long long> Second = SolveTimes({"--max-time", "0.002"});
    const std::vector<long long> Limited = SolveTimes({"--max-time", "0.0001"});
    ASSERT_EQ(First.size(), 1000u);
    ASSERT_EQ(Second.size(), First.size());
    ASSERT_EQ(Limited.size(), First.size());
    size_t Band = 0, Stopped = 0, StoppedInBand = 0;
    for (size_t I = 0; I < First.size(); ++I) {
        Stopped += Limited[I] < 0;
        const long long Least = First[I] < 0 || Second[I] < 0 ? std::max(First[I], Second[I]) : std::min(First[I], Second[I]);
        if (Least >= 300 && Least < 2000) {
            ++Band;
            StoppedInBand += Limited[I] < 0;
        }
    }
    EXPECT_GT(Stopped, 50u);
    EXPECT_LT(Stopped, 950u);
    ASSERT_GT(Band, 20u);
    EXPECT_GE(StoppedInBand * 4, Band * 3) << StoppedInBand << " of " << Band << " solves of 300 to 2000 microseconds stopped";
}

// 32 solves of one puzzle on 32 threads that share one core: each waits
// for the others, so on the wall clock each takes about 32 times its own
// CPU time. A limit of 8 times one solve, measured first on this machine
// (the least of three, as a loaded machine may hold one back), stops none
// under --max-cpu, which counts only the solve's own CPU time, and stops
// them under --max-time, which counts the waiting.
TEST(Surroundings, MaxCpuDoesNotDependOnJobsOrLoad)
{
    CliTest::TTempDir Dir;
    std::string Input;
    for (int I = 0; I < 3; ++I)
        Input += ThirtyMsPuzzle + "\n";
    const CliTest::TRun Alone =
        CliTest::RunExecutable({"--plain-search", "--no-steps", "--report", Dir.Write("alone.txt", Input)});
    ASSERT_EQ(Alone.Status, 0);
    long long OneSolve = -1;
    for (const std::string& Line : SplitLines(Alone.Out)) {
        const std::vector<std::string> Fields = TabFields(Line);
        ASSERT_EQ(Fields.size(), 7u) << Line;
        const long long Micros = std::stoll(Fields[5]);
        OneSolve = OneSolve < 0 ? Micros : std::min(OneSolve, Micros);
    }
    ASSERT_GT(OneSolve, 1000) << "the puzzle is too quick to tell waiting from solving";
    const std::string Limit = std::to_string(static_cast<double>(OneSolve) * 8 / 1e6);

    for (int I = 3; I < 32; ++I)
        Input += ThirtyMsPuzzle + "\n";
    const std::string In = Dir.Write("in.txt", Input);
    struct TCase {
        const char* Option;
        bool AllSolved;
    };
    for (const TCase& C : {TCase{"--max-cpu", true}, TCase{"--max-time", false}}) {
        SCOPED_TRACE(std::string(C.Option) + " " + Limit);
        TPipe Out;
        TChildSetup Setup;
        Setup.Core = 0;
        TChild Child({"--plain-search", "--no-steps", "--report", "--jobs", "32", C.Option, Limit, In}, -1, Out.Write,
                     -1, Setup);
        Out.CloseWrite();
        const std::string Got = ReadAll(Out.Read);
        const int Status = Child.Wait(120);
        const size_t Errors = static_cast<size_t>(std::count(Got.begin(), Got.end(), 'e'));
        EXPECT_EQ(LineCount(Got), 32u);
        if (C.AllSolved) {
            EXPECT_EQ(Status, 0);
            EXPECT_EQ(Errors, 0u) << "the CPU limit counted time spent waiting for the core";
        } else {
            EXPECT_EQ(Status, 1);
            EXPECT_GT(Errors, 0u);
        }
    }
}

// The microseconds of --report are each puzzle's own solve: the one puzzle
// that takes about 100 ms stands out among fast ones, on several threads.
TEST(Surroundings, ReportTimesArePerPuzzle)
{
    CliTest::TTempDir Dir;
    const std::string In =
        Dir.Write("in.txt", PuzzleLines(0, 3) + HundredMsPuzzle + "\n" + PuzzleLines(3, 3) + ThirtyMsPuzzle + "\n");
    const CliTest::TRun Run = CliTest::RunExecutable({"--report", "--no-steps", "--plain-search", "--jobs", "3", In});
    ASSERT_EQ(Run.Status, 0);
    std::vector<std::uint64_t> Times;
    for (const std::string& Line : SplitLines(Run.Out)) {
        const std::vector<std::string> Fields = TabFields(Line);
        ASSERT_EQ(Fields.size(), 7u) << Line;
        Times.push_back(std::stoull(Fields[5]));
    }
    ASSERT_EQ(Times.size(), 8u);
    // The median of the fast ones: a loaded machine may hold one or two of
    // them back for a while.
    std::vector<std::uint64_t> Fast = {Times[0], Times[1], Times[2], Times[4], Times[5], Times[6]};
    std::sort(Fast.begin(), Fast.end());
    const std::uint64_t Typical = Fast[2];
    // Floors far below what the two take on any machine of today, which a
    // loaded machine only raises.
    EXPECT_GT(Times[3], 3000u) << Run.Out;
    EXPECT_GT(Times[7], 1000u) << Run.Out;
    EXPECT_GT(Times[3], 10 * Typical) << Run.Out;
    EXPECT_GT(Times[7], 3 * Typical) << Run.Out;
    EXPECT_GT(Times[3], Times[7]) << Run.Out;
}

// A slot of the ring used again starts with no time limit reached: after a
// puzzle stopped by its limit, the puzzle that reuses its slot 4,096
// puzzles later, and every other one, is solved.
TEST(Surroundings, ReusedSlotStartsWithoutTheLimitOfTheLast)
{
    CliTest::TTempDir Dir;
    const std::string In = Dir.Write("in.txt", SlowPuzzle + "\n" + PuzzleLines(0, 5000));
    const CliTest::TRun Run =
        CliTest::RunExecutable({"--report", "--no-steps", "--plain-search", "--max-cpu", "0.5", In});
    EXPECT_EQ(Run.Status, 1);
    const std::vector<std::string> Lines = SplitLines(Run.Out);
    ASSERT_EQ(Lines.size(), 5001u);
    EXPECT_EQ(Lines[0], "1\terror\ttime limit reached");
    size_t Errors = 0;
    for (size_t I = 1; I < Lines.size(); ++I)
        if (Lines[I].find("\terror\t") != std::string::npos)
            ADD_FAILURE() << Lines[I], ++Errors;
    EXPECT_EQ(Errors, 0u);
    EXPECT_EQ(Run.Err, "orvi-sudoku: " + In + ":1: time limit reached\n");
}

// ---------------------------------------------------------------------------
// File names shown in one way only: a backslash is doubled, so that an
// escape that the tool writes is never confused with the same characters in
// a name; C0 and C1 control characters, raw or as UTF-8, are escaped.

struct TNameCase {
    const char* Name;
    std::string File;
    std::string Shown;
    friend void PrintTo(const TNameCase& C, std::ostream* Os) { *Os << C.Name; }
};

class ShownNameCases : public ::testing::TestWithParam<TNameCase> {};

TEST_P(ShownNameCases, EachNameShowsOneWay)
{
    const CliTest::TRun Run = CliTest::RunExecutable({"no-such-dir/" + GetParam().File});
    EXPECT_EQ(Run.Err, "orvi-sudoku: no-such-dir/" + GetParam().Shown + ": No such file or directory\n");
    EXPECT_EQ(Run.Status, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, ShownNameCases,
    ::testing::Values(TNameCase{"LineBreak", "a\nb", "a\\x0Ab"},
                      TNameCase{"BackslashThatLooksLikeAnEscape", "a\\x0Ab", "a\\\\x0Ab"},
                      TNameCase{"Backslash", "a\\b", "a\\\\b"},
                      TNameCase{"RawC1Byte", "a\x85" "b", "a\\x85b"},
                      TNameCase{"RawCsiByte", "a\x9B" "31m", "a\\x9B31m"},
                      TNameCase{"Utf8C1Character", "a\xC2\x85" "b", "a\\xC2\\x85b"},
                      TNameCase{"Utf8CsiCharacter", "a\xC2\x9B" "31m", "a\\xC2\\x9B31m"},
                      TNameCase{"Utf8AfterC1StaysAsItIs", "\xC2\xA0\xC3\xA9", "\xC2\xA0\xC3\xA9"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}
