#pragma once
// Helpers for the batch tool's tests: a temporary folder, the tool run in
// process or as the real executable, and output with its timings masked.

#include "BatchRunner.h"
#include "SamplePuzzles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace CliTest {

namespace fs = std::filesystem;

// A folder of its own for each test, removed at the end.
class TTempDir {
public:
    TTempDir()
    {
        std::string Pattern = (fs::temp_directory_path() / "orvi-cli-test-XXXXXX").string();
        if (::mkdtemp(Pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        FPath = Pattern;
    }
    ~TTempDir()
    {
        std::error_code Ignored;
        fs::remove_all(FPath, Ignored);
    }
    const fs::path& Path() const { return FPath; }

    // Writes Bytes to the file Name in the folder and returns its path.
    std::string Write(const std::string& Name, const std::string& Bytes) const
    {
        const fs::path P = FPath / Name;
        std::ofstream(P, std::ios::binary) << Bytes;
        return P.string();
    }

private:
    fs::path FPath;
};

inline std::string ReadFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Standard input for a run in process: a temporary file holding Bytes,
// read from its start, closed with the object.
class TStdinFile {
public:
    explicit TStdinFile(const std::string& Bytes) : FFile(std::tmpfile())
    {
        if (FFile == nullptr)
            throw std::runtime_error("tmpfile failed");
        std::fwrite(Bytes.data(), 1, Bytes.size(), FFile);
        std::fflush(FFile);
        std::rewind(FFile);
    }
    ~TStdinFile() { std::fclose(FFile); }
    TStdinFile(const TStdinFile&) = delete;
    TStdinFile& operator=(const TStdinFile&) = delete;
    int Fd() const { return ::fileno(FFile); }

private:
    std::FILE* FFile;
};

// Runs the tool in process on Args with Stdin as its standard input.
inline TRun RunInProcess(const std::vector<std::string>& Args, const std::string& Stdin = "")
{
    TStdinFile In(Stdin);
    TStringOutput Out, Err;
    TBatchIo Io{In.Fd(), Out, Err};
    TRun Run;
    Run.Status = RunCommandLine(Args, Io);
    Run.Out = Out.Text;
    Run.Err = Err.Text;
    return Run;
}

// Runs a batch in process with Options and the stand-in Solver.
inline TRun RunBatchInProcess(const TCliOptions& Options, const std::string& Stdin, const TPuzzleSolver& Solver)
{
    const TStdinFile In(Stdin);
    TStringOutput Out, Err;
    TBatchIo Io{In.Fd(), Out, Err};
    TRun Run;
    Run.Status = RunBatch(Options, Io, Solver);
    Run.Out = Out.Text;
    Run.Err = Err.Text;
    return Run;
}

// Runs the real executable with Args; standard input is the file StdinPath
// and standard output goes to StdoutPath (a temporary file when empty).
inline TRun RunExecutable(const std::vector<std::string>& Args, const std::string& StdinPath = "/dev/null",
                          const std::string& StdoutPath = "")
{
    TTempDir Dir;
    const std::string OutPath = StdoutPath.empty() ? (Dir.Path() / "stdout").string() : StdoutPath;
    const std::string ErrPath = (Dir.Path() / "stderr").string();
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 0, StdinPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 1, OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&Actions, 2, ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> Argv = {ORVI_SUDOKU_PATH};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    std::vector<char*> CArgs;
    for (auto& A : Argv)
        CArgs.push_back(A.data());
    CArgs.push_back(nullptr);
    pid_t Pid;
    TRun Run;
    if (posix_spawn(&Pid, ORVI_SUDOKU_PATH, &Actions, nullptr, CArgs.data(), environ) == 0) {
        int WaitStatus = 0;
        ::waitpid(Pid, &WaitStatus, 0);
        Run.Status = WIFEXITED(WaitStatus) ? WEXITSTATUS(WaitStatus) : 128 + WTERMSIG(WaitStatus);
    }
    posix_spawn_file_actions_destroy(&Actions);
    if (StdoutPath.empty())
        Run.Out = ReadFile(OutPath);
    Run.Err = ReadFile(ErrPath);
    return Run;
}

// Output with the timings, which differ from run to run, replaced by "T":
// the microseconds field of report lines (with or without the count field
// of --count) and the time lines of --stats.
inline std::string MaskTimes(const std::string& Text)
{
    std::istringstream In(Text);
    std::string Line, Masked;
    while (std::getline(In, Line)) {
        std::vector<std::string> Fields;
        std::istringstream F(Line);
        for (std::string Field; std::getline(F, Field, '\t');)
            Fields.push_back(Field);
        if (Fields.size() >= 7 && Fields[0] != "step") {
            Fields[5] = "T";
            Line.clear();
            for (size_t I = 0; I < Fields.size(); ++I)
                Line += (I ? "\t" : "") + Fields[I];
        } else if (Line.starts_with("total microseconds: ") || Line.starts_with("puzzles per second: ")) {
            Line = Line.substr(0, Line.find(':') + 1) + " T";
        }
        Masked += Line + "\n";
    }
    return Masked;
}

inline std::string DataFile(const std::string& Name)
{
    return std::string(ORVI_TEST_DATA_DIR) + "/" + Name;
}

// A puzzle file of the benchmarks (bench/data/).
inline std::string BenchFile(const std::string& Name)
{
    return std::string(ORVI_BENCH_DATA_DIR) + "/" + Name;
}

inline std::vector<std::string> ReadLines(const std::string& Path)
{
    std::ifstream In(Path);
    std::vector<std::string> Lines;
    for (std::string L; std::getline(In, L);)
        Lines.push_back(L);
    return Lines;
}

// The 1,000 expert puzzles made by qqwing and qqwing's own solutions, in
// the same order, one per line.
inline const std::vector<std::string>& QqwingPuzzles()
{
    static const auto Lines = ReadLines(DataFile("qqwing-expert-1000.txt"));
    return Lines;
}
inline const std::vector<std::string>& QqwingSolutions()
{
    static const auto Lines = ReadLines(DataFile("qqwing-expert-1000.solutions.txt"));
    return Lines;
}

// The items, each followed by a line break.
inline std::string Lines(std::initializer_list<std::string> Items)
{
    std::string S;
    for (const auto& Item : Items)
        S += Item + "\n";
    return S;
}

// Sample puzzles as one-line puzzles, with "." for empty cells where asked.
inline std::string Line(const Samples::TLines& Puzzle, bool Dots = false)
{
    std::string S = Samples::OneLine(Puzzle);
    if (Dots)
        for (char& C : S)
            if (C == '0')
                C = '.';
    return S;
}

}
