// The real orvi-sudoku executable: bad input, standard input, exit
// statuses, --jobs against one thread, and the cross-check against qqwing.

#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <poll.h>

namespace {

using CliTest::Line;
using CliTest::MaskTimes;
using CliTest::RunExecutable;

// The tool's message for a line that can't be read as a puzzle. A readable grid that breaks the
// rules gets another one, such as 'Valeur "1" déjà prise'.
const std::string Malformed = "Chargement Impossible : Format Incorrect";

const std::vector<std::string>& Puzzles()
{
    // The file is read on the first call only; later calls return the same vector.
    return CliTest::QqwingPuzzles();
}
const std::vector<std::string>& Solutions()
{
    return CliTest::QqwingSolutions();
}

// Items are std::string, not C strings, so one that holds a NUL byte is written at its full
// length.
std::string Lines(std::initializer_list<std::string> L)
{
    std::string S;
    for (const auto& Item : L)
        S += Item + "\n";
    return S;
}

// One bad input: the files to create, the arguments ("@" stands for the
// temporary folder), and what the tool must answer.
struct TBadInputCase {
    // Also the test's name in the table below: unique, and only letters, digits and underscores.
    const char* Name;
    // File name to content. A name that ends in "/" makes a folder instead, and its content is
    // ignored.
    std::map<std::string, std::string> Files;
    std::vector<std::string> Args;
    // In these cases 0 means no bad puzzle, 1 that some puzzle was refused, and 2 that an input
    // could not be read or the usage was wrong.
    int Status;
    std::string Out;
    // "@" is replaced here as in Args, because messages repeat the path they were given. Out is
    // compared as it stands.
    std::string Err;
    friend void PrintTo(const TBadInputCase& C, std::ostream* Os) { *Os << C.Name; }
};

std::string Replace(std::string S, const std::string& Dir)
{
    // Each search starts again at the front, so Dir must not contain "@" itself, or the loop would
    // never end. With Dir "/tmp/x", "@/in.txt" becomes "/tmp/x/in.txt".
    for (size_t At; (At = S.find('@')) != std::string::npos;)
        S.replace(At, 1, Dir);
    return S;
}

// Runs the tool on the case's files: a clear message, the good puzzles
// solved, and a status that tells.
void CheckBadInput(const TBadInputCase& C)
{
    // Must outlive the run: its destructor removes the folder and the files the tool reads.
    CliTest::TTempDir Dir;
    const std::string D = Dir.Path().string();
    for (const auto& [Name, Bytes] : C.Files)
        if (Name.ends_with("/"))
            std::filesystem::create_directory(Dir.Path() / Name);
        else
            Dir.Write(Name, Bytes);
    std::vector<std::string> Args;
    for (const auto& A : C.Args)
        Args.push_back(Replace(A, D));
    // Standard input is /dev/null by default, so whatever the tool prints comes from the case's
    // files.
    const CliTest::TRun Run = RunExecutable(Args);
    EXPECT_EQ(Run.Out, C.Out);
    EXPECT_EQ(Run.Err, Replace(C.Err, D));
    EXPECT_EQ(Run.Status, C.Status);
}

class BadInputCases : public ::testing::TestWithParam<TBadInputCase> {};

TEST_P(BadInputCases, ClearMessageGoodPuzzlesSolvedStatusTells)
{
    CheckBadInput(GetParam());
}

// Read before main starts. Puzzles() builds its list on first use, so this doesn't depend on the
// order in which source files are initialised. at() throws if the data file has too few lines.
const std::string G0 = Puzzles().at(0), S0 = Solutions().at(0);
const std::string G1 = Puzzles().at(1), S1 = Solutions().at(1);
const std::string G2 = Puzzles().at(2), S2 = Solutions().at(2);

// G0 with its first cell replaced by Byte: 81 characters, one of them bad.
std::string WithByte(char Byte)
{
    std::string S = G0;
    // Replacing a cell instead of adding one keeps the length right, so the refusal can only come
    // from the byte itself.
    S[0] = Byte;
    return S;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputCases,
    ::testing::Values(
        TBadInputCase{"BinaryBytes",
                      {{"in.txt", Lines({G0, std::string("\x01\x02\x1B[2J\xFF\xFE\x7F\x80\x00", 10), G1})}},
                      {"@/in.txt"}, 1, Lines({S0, S1}), Lines({"orvi-sudoku: @/in.txt:2: " + Malformed})},
        TBadInputCase{"NulInAPuzzle",
                      {{"in.txt", Lines({WithByte('\0'), G1})}},
                      {"@/in.txt"}, 1, Lines({S1}), Lines({"orvi-sudoku: @/in.txt:1: " + Malformed})},
        TBadInputCase{"CrlfLineEnds",
                      {{"in.txt", G0 + "\r\n# note\r\n\r\n" + G1 + "\r\n"}},
                      {"@/in.txt"}, 0, Lines({S0, S1}), ""},
        TBadInputCase{"LoneCrIsNoLineBreak",
                      {{"in.txt", G0 + "\r" + G1 + "\r"}},
                      {"@/in.txt"}, 1, "", Lines({"orvi-sudoku: @/in.txt:1: " + Malformed})},
        TBadInputCase{"EmptyFile",
                      {{"empty.txt", ""}, {"in.txt", Lines({G0})}},
                      {"@/empty.txt", "@/in.txt"}, 0, Lines({S0}),
                      Lines({"orvi-sudoku: @/empty.txt: warning: no puzzle in this input"})},
        TBadInputCase{"MissingFile",
                      {{"in.txt", Lines({G0})}},
                      {"@/missing.txt", "@/in.txt"}, 2, Lines({S0}),
                      Lines({"orvi-sudoku: @/missing.txt: No such file or directory"})},
        TBadInputCase{"Directory",
                      {{"folder/", ""}, {"in.txt", Lines({G0})}},
                      {"@/in.txt", "@/folder"}, 2, Lines({S0}),
                      Lines({"orvi-sudoku: @/folder: Is a directory"})},
        TBadInputCase{"NotUtf8",
                      {{"in.txt", Lines({"# r\xE9solu par qqwing", G0, "caf\xE9 cr\xE8me", WithByte('\xE9')})}},
                      {"@/in.txt"}, 1, Lines({S0}),
                      Lines({"orvi-sudoku: @/in.txt:3: " + Malformed, "orvi-sudoku: @/in.txt:4: " + Malformed})},
        TBadInputCase{"MixedGoodAndBad",
                      {{"in.txt", Lines({G0, G0.substr(0, 80), G1, "11" + std::string(79, '.'), G0 + "1", G2})}},
                      {"@/in.txt"}, 1, Lines({S0, S1, S2}),
                      Lines({"orvi-sudoku: @/in.txt:2: " + Malformed,
                             "orvi-sudoku: @/in.txt:4: Valeur \"1\" déjà prise dans la Ligne 1",
                             "orvi-sudoku: @/in.txt:5: " + Malformed})},
        // A file name is input too: its control bytes are not sent raw.
        TBadInputCase{"ControlBytesInFileName",
                      {{"bad\x1B[31m.txt", Lines({"x"})}},
                      {"@/bad\x1B[31m.txt"}, 1, "", Lines({"orvi-sudoku: @/bad\\x1B[31m.txt:1: " + Malformed})},
        TBadInputCase{"UsageErrorReadsNothing",
                      {{"in.txt", Lines({G0})}},
                      {"@/in.txt", "--frobnicate"}, 2, "",
                      Lines({"orvi-sudoku: unknown option '--frobnicate'",
                             "Try 'orvi-sudoku --help' for more information."})}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A line of 10 MiB, made here rather than in the table above, which every
// test process builds.
TEST(BadInput, TenMegabyteLine)
{
    // The 10,485,760 characters must cost one message only, and the puzzle after them must still
    // be solved.
    CheckBadInput({"TenMegabyteLine",
                   {{"in.txt", Lines({G0, std::string(10 * 1024 * 1024, '1'), G1})}},
                   {"@/in.txt"}, 1, Lines({S0, S1}), Lines({"orvi-sudoku: @/in.txt:2: " + Malformed})});
}

// "-" and no file at all both read standard input, in the place given.
TEST(Executable, StandardInputAsDashAndByDefault)
{
    CliTest::TTempDir Dir;
    const std::string In = Dir.Write("stdin.txt", Lines({G0, "bad"}));
    const std::string File = Dir.Write("file.txt", Lines({G1}));

    // Inputs are read in the order given, so G1 from the file comes first. Report numbers run on
    // across inputs while message line numbers start again in each: "bad" is puzzle 3 in the
    // report but -:2 on standard error.
    const CliTest::TRun Dash = RunExecutable({"--report", "--no-steps", File, "-"}, In);
    EXPECT_EQ(MaskTimes(Dash.Out),
              Lines({"1\t1\t1\t1\t0\tT\t" + S1, "2\t1\t1\t1\t0\tT\t" + S0, "3\terror\t" + Malformed}));
    EXPECT_EQ(Dash.Err, Lines({"orvi-sudoku: -:2: " + Malformed}));
    EXPECT_EQ(Dash.Status, 1);

    // The same input without arguments: only the two lines of standard input are read.
    const CliTest::TRun Default = RunExecutable({}, In);
    EXPECT_EQ(Default.Out, Lines({S0}));
    EXPECT_EQ(Default.Err, Lines({"orvi-sudoku: -:2: " + Malformed}));
    EXPECT_EQ(Default.Status, 1);
}

TEST(Executable, HelpVersionAndSuccess)
{
    const CliTest::TRun Help = RunExecutable({"--help"});
    // HelpText() runs in the test process, so this checks that the executable prints that text and
    // nothing else.
    EXPECT_EQ(Help.Out, HelpText());
    EXPECT_EQ(Help.Status, 0);
    const CliTest::TRun Version = RunExecutable({"--version"});
    EXPECT_EQ(Version.Out, std::string("orvi-sudoku ") + ORVI_PROJECT_VERSION + "\n");
    EXPECT_EQ(Version.Status, 0);
    const CliTest::TRun Solved = RunExecutable({CliTest::DataFile("qqwing-expert-1000.txt")});
    EXPECT_EQ(Solved.Err, "");
    EXPECT_EQ(Solved.Status, 0);
}

TEST(Executable, FullDiskIsAnError)
{
    // Every write to /dev/full fails with ENOSPC, as on a full disk. Because the output path is
    // given, Run.Out stays empty and only the message and the status can be checked.
    const CliTest::TRun Run = RunExecutable({CliTest::DataFile("qqwing-expert-1000.txt")}, "/dev/null", "/dev/full");
    EXPECT_EQ(Run.Err, "orvi-sudoku: write error: No space left on device\n");
    EXPECT_EQ(Run.Status, 2);
}

// Reads one line from Fd, waiting at most Seconds; "" on timeout.
std::string ReadLineWithin(int Fd, int Seconds)
{
    std::string Line;
    char C;
    while (Line.empty() || Line.back() != '\n') {
        pollfd P{Fd, POLLIN, 0};
        // One byte is read at a time, so nothing after the line break is taken from the next call.
        // The time limit starts anew for each byte, and a line cut short by a timeout or the end
        // of the pipe is dropped.
        if (::poll(&P, 1, Seconds * 1000) <= 0 || ::read(Fd, &C, 1) != 1)
            return "";
        Line += C;
    }
    return Line;
}

// A puzzle typed at a terminal or fed through a pipe is answered at once,
// not when the input ends or a chunk fills.
TEST(Executable, AnswersEachLineAsItArrives)
{
    // In carries puzzles to the tool, Out brings its answers back.
    int In[2], Out[2];
    ASSERT_EQ(::pipe(In), 0);
    ASSERT_EQ(::pipe(Out), 0);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, In[0], 0);
    posix_spawn_file_actions_adddup2(&Actions, Out[1], 1);
    // Actions run in the order they were added, so the copies on 0 and 1 exist before the
    // originals are closed. If the child kept In[1], its own input would never end, and the
    // waitpid below would hang.
    for (int Fd : {In[0], In[1], Out[0], Out[1]})
        posix_spawn_file_actions_addclose(&Actions, Fd);
    // Arrays rather than literals, because posix_spawn takes pointers to non-const char.
    char Arg0[] = ORVI_SUDOKU_PATH, Arg1[] = "--jobs", Arg2[] = "4";
    char* Argv[] = {Arg0, Arg1, Arg2, nullptr};
    pid_t Pid;
    ASSERT_EQ(posix_spawn(&Pid, ORVI_SUDOKU_PATH, &Actions, nullptr, Argv, environ), 0);
    posix_spawn_file_actions_destroy(&Actions);
    ::close(In[0]);
    ::close(Out[1]);

    // The next puzzle is sent only after the last one is answered, with the input still open. A
    // tool that waited for more input would leave ReadLineWithin to time out and return "".
    for (size_t I = 0; I < 3; ++I) {
        const std::string Puzzle = Puzzles()[I] + "\n";
        // A line of 82 bytes is below PIPE_BUF, so the pipe takes it in one piece and no loop is
        // needed.
        ASSERT_EQ(::write(In[1], Puzzle.data(), Puzzle.size()), static_cast<ssize_t>(Puzzle.size()));
        EXPECT_EQ(ReadLineWithin(Out[0], 10), Solutions()[I] + "\n") << "puzzle " << I;
    }
    ::close(In[1]);
    int Status = 0;
    ::waitpid(Pid, &Status, 0);
    ::close(Out[0]);
    // Closing In[1] was the end of input, after which the tool must exit by itself with 0.
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

// Count puzzles from the qqwing file, again and again, with errors spread
// through them: several chunks' worth when Count is large.
std::string ManyPuzzlesWithErrors(size_t Count, size_t& Errors)
{
    std::string S;
    Errors = 0;
    for (size_t N = 0; N < Count; ++N) {
        // Starts over when the file is used up: with 1,000 puzzles, N = 1000 gives puzzle 0 again.
        const size_t I = N % Puzzles().size();
        S += Puzzles()[I] + "\n";
        // True for I = 0, 97, ... 970, which is 11 times per 1,000 puzzles. A Count of 5000
        // therefore gives 55 errors, and 1200 gives 11 + 3 = 14.
        if (I % 97 == 0) {
            S += (I % 2 ? "1" + Puzzles()[I] : "11" + Puzzles()[I].substr(2)) + "\n";
            ++Errors;
        }
        // Comments and blank lines shift the line numbers in later messages without being puzzles.
        if (I % 331 == 0)
            S += "# a comment\n\n";
    }
    return S;
}

size_t Count(const std::string& Text, const std::string& What)
{
    size_t N = 0;
    // The search goes on one character after the start of the last match, so overlapping matches
    // would count too.
    for (size_t At = Text.find(What); At != std::string::npos; At = Text.find(What, At + 1))
        ++N;
    return N;
}

// Threads change nothing in what is written, only when: stdout and stderr
// are byte for byte those of one thread (timings aside, which differ between
// any two runs).
TEST(Executable, JobsGiveTheOutputOfOneThread)
{
    CliTest::TTempDir Dir;
    size_t Errors = 0;
    const std::string Big = Dir.Write("big.txt", ManyPuzzlesWithErrors(5000, Errors));
    size_t StepErrors = 0;
    const std::string SmallFile = Dir.Write("small.txt", ManyPuzzlesWithErrors(1200, StepErrors));

    struct TMode {
        std::vector<std::string> Args;
        std::string File;
        size_t Errors;
    };
    for (const TMode& M : {TMode{{}, Big, Errors}, TMode{{"--report"}, Big, Errors},
                           TMode{{"--no-steps", "--stats"}, Big, Errors}, TMode{{"--steps"}, SmallFile, StepErrors}}) {
        // The file goes last and WithJobs puts --jobs in front of its own copy, so the three runs
        // differ in nothing but the number of jobs.
        auto Args = M.Args;
        Args.push_back(M.File);
        auto WithJobs = [&](const char* Jobs) {
            auto A = Args;
            A.insert(A.begin(), {"--jobs", Jobs});
            return RunExecutable(A);
        };
        const CliTest::TRun One = WithJobs("1");
        const CliTest::TRun Four = WithJobs("4");
        // 0 stands for one job per core that the process may use.
        const CliTest::TRun All = WithJobs("0");
        // Args holds at least the file by now, so front() is valid even for the mode without
        // options, where it shows the path.
        SCOPED_TRACE(Args.front());
        EXPECT_EQ(One.Status, 1);
        // The two kinds of error made by ManyPuzzlesWithErrors have different messages; together
        // they must add up to the number planted.
        EXPECT_EQ(Count(One.Err, ": Valeur \"1\"") + Count(One.Err, Malformed), M.Errors);
        // More than 81,000 bytes, so the comparisons below can't pass on outputs that are both
        // empty.
        EXPECT_GT(One.Out.size(), 81 * 1000u);
        // EXPECT_TRUE on the comparison keeps a failure short, where EXPECT_EQ would print both
        // large outputs.
        EXPECT_TRUE(MaskTimes(Four.Out) == MaskTimes(One.Out)) << "stdout differs";
        EXPECT_EQ(MaskTimes(Four.Err), MaskTimes(One.Err));
        EXPECT_EQ(Four.Status, One.Status);
        EXPECT_TRUE(MaskTimes(All.Out) == MaskTimes(One.Out)) << "stdout differs";
        EXPECT_EQ(MaskTimes(All.Err), MaskTimes(One.Err));
    }
}

// qqwing, an independent solver, solved the committed puzzles: every
// solution of orvi-sudoku must be qqwing's, with steps and without,
// on one thread and on all.
TEST(QqwingCrossCheck, ThousandExpertPuzzlesMatchQqwingSolutions)
{
    // Puzzles and solutions are paired by position, so both lists must be complete: one lost line
    // would shift every pair after it.
    ASSERT_EQ(Puzzles().size(), 1000u);
    ASSERT_EQ(Solutions().size(), 1000u);
    for (const std::vector<std::string>& Args : {std::vector<std::string>{},
                                                 std::vector<std::string>{"--no-steps", "--jobs", "0"}}) {
        auto A = Args;
        A.push_back(CliTest::DataFile("qqwing-expert-1000.txt"));
        const CliTest::TRun Run = RunExecutable(A);
        EXPECT_EQ(Run.Status, 0);
        EXPECT_EQ(Run.Err, "");
        std::istringstream Out(Run.Out);
        std::string Got;
        size_t I = 0, Mismatches = 0;
        // The index is checked before Solutions() is read, so surplus output lines are reported
        // with "none" instead of reading past the end.
        for (; std::getline(Out, Got); ++I)
            if (I >= Solutions().size() || Got != Solutions()[I])
                ADD_FAILURE() << "puzzle " << I + 1 << ": " << Got << " (qqwing: "
                              << (I < Solutions().size() ? Solutions()[I] : "none") << ")",
                    ++Mismatches;
        // Catches output that stops early: the loop sees only lines that were written, so missing
        // ones are no mismatch there.
        EXPECT_EQ(I, 1000u);
        EXPECT_EQ(Mismatches, 0u);
    }
}

}
