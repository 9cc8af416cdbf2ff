#include "BatchRunner.h"

#include "LineReader.h"
#include "PuzzleText.h"
#include "SolveFront.h"
#include "WorkerPool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool TFdOutput::Write(std::string_view Bytes)
{
    if (FErrorCode != 0)
        return false;
    while (!Bytes.empty()) {
        const ssize_t N = ::write(FFd, Bytes.data(), Bytes.size());
        if (N < 0) {
            if (errno == EINTR)
                continue;
            FErrorCode = errno;
            return false;
        }
        Bytes.remove_prefix(static_cast<size_t>(N));
    }
    return true;
}

TPuzzleOutcome SolvePuzzle(std::string_view Line, const TCliOptions& Options)
{
    TSolveOptions Settings;
    Settings.KeepStep = Options.KeepStep;
    Settings.AllowDeductionSolve = Options.AllowDeductionSolve;
    Settings.AllowCombinationSolve = Options.AllowCombinationSolve;
    Settings.Search = Options.PlainSearch ? TSearchMethod::Plain : TSearchMethod::Pruned;
    Settings.SolutionLimit = Options.CountLimit;
    const TSolveRun Run = RunSolve(CutPuzzleLine(Line), Settings);
    const TSolveOutcome& O = Run.Outcome;

    TPuzzleOutcome Outcome;
    Outcome.Error = O.Error || O.Stopped;
    Outcome.Message = SanitizeForTerminal(O.Message);
    Outcome.Solved = O.Solved;
    Outcome.DeductionSolveNeeded = O.DeductionSolveNeeded;
    Outcome.CombinationSolveNeeded = O.CombinationSolveNeeded;
    Outcome.StepCount = O.StepCount;
    Outcome.MicroSeconds = O.MicroSeconds;
    if (!Outcome.Error)
        Outcome.Result = ResultLine(*Run.Solver);
    if (!Outcome.Error && Options.CountLimit > 0)
        Outcome.Count = std::to_string(O.SolutionCount) + (O.SolutionLimitReached ? "+" : "");
    if (Options.Steps)
        for (int K = 0; K < Outcome.StepCount; ++K)
            AppendStepLine(Outcome.StepLines, *Run.Solver, K);
    return Outcome;
}

std::string ReportLine(std::uint64_t Number, const TPuzzleOutcome& Outcome)
{
    std::string Line = std::to_string(Number);
    if (Outcome.Error) {
        Line += "\terror\t";
        Line += Outcome.Message;
    } else {
        Line += Outcome.Solved ? "\t1" : "\t0";
        Line += Outcome.DeductionSolveNeeded ? "\t1" : "\t0";
        Line += Outcome.CombinationSolveNeeded ? "\t1\t" : "\t0\t";
        Line += std::to_string(Outcome.StepCount);
        Line += '\t';
        Line += std::to_string(Outcome.MicroSeconds);
        Line += '\t';
        Line += Outcome.Result;
        if (!Outcome.Count.empty()) {
            Line += '\t';
            Line += Outcome.Count;
        }
    }
    Line += '\n';
    return Line;
}

std::string StatsText(const TBatchTotals& Totals, double Seconds)
{
    char PerSecond[64];
    std::snprintf(PerSecond, sizeof PerSecond, "%.1f",
                  Seconds > 0 ? static_cast<double>(Totals.Read) / Seconds : 0.0);
    return "puzzles read: " + std::to_string(Totals.Read) + "\nsolved: " + std::to_string(Totals.Solved) +
           "\nnot solved: " + std::to_string(Totals.NotSolved) + "\nerrors: " + std::to_string(Totals.Errors) +
           "\ntotal microseconds: " + std::to_string(Totals.MicroSeconds) + "\npuzzles per second: " + PerSecond + "\n";
}

namespace {

// A puzzle to solve, or a diagnostic about a file, kept in input order.
struct TItem {
    bool IsNotice = false;
    std::string Text; // the puzzle line; for a notice, the diagnostic
    size_t File = 0;
    std::uint64_t LineNumber = 0;
    std::uint64_t PuzzleNumber = 0;
    TPuzzleOutcome Outcome;
};

// Keeps standard output and standard error in the order of the input even
// when both go to one terminal or file: switching streams flushes the other.
class TOrderedWriter {
public:
    explicit TOrderedWriter(TBatchIo& Io) : FIo(Io) {}

    void ToOut(std::string_view S)
    {
        if (S.empty())
            return;
        if (!FErrBuffer.empty())
            FlushErr();
        FOutBuffer.append(S);
        if (FOutBuffer.size() >= 64 * 1024)
            FlushOut();
    }
    void ToErr(std::string_view S)
    {
        if (S.empty())
            return;
        if (!FOutBuffer.empty())
            FlushOut();
        FErrBuffer.append(S);
    }
    void Flush()
    {
        FlushOut();
        FlushErr();
    }
    // errno of a failed write to standard output, or 0.
    int OutError() const { return FOutError; }

private:
    void FlushOut()
    {
        if (FOutError == 0 && !FOutBuffer.empty() && !FIo.Out.Write(FOutBuffer))
            FOutError = FIo.Out.ErrorCode() != 0 ? FIo.Out.ErrorCode() : EIO;
        FOutBuffer.clear();
    }
    void FlushErr()
    {
        // Nowhere is left to report a failure to write a diagnostic.
        if (!FErrBuffer.empty())
            FIo.Err.Write(FErrBuffer);
        FErrBuffer.clear();
    }

    TBatchIo& FIo;
    std::string FOutBuffer;
    std::string FErrBuffer;
    int FOutError = 0;
};

std::string Diagnostic(const std::string& Where, const std::string& What)
{
    return std::string(ProgramName) + ": " + Where + ": " + What + "\n";
}

// Puzzles per chunk: enough to keep every thread busy, few enough that a
// huge input, or the step lines of --steps, never pile up in memory.
size_t ChunkSize(const TCliOptions& Options, unsigned Threads)
{
    if (Options.Steps && Options.KeepStep)
        return std::clamp<size_t>(16 * static_cast<size_t>(Threads), 16, 256);
    return 4096;
}

}

int RunBatch(const TCliOptions& Options, TBatchIo& Io)
{
    const auto Start = std::chrono::steady_clock::now();
    std::vector<std::string> Files = Options.Files;
    if (Files.empty())
        Files.push_back("-");
    std::vector<std::string> Names;
    for (const auto& F : Files)
        Names.push_back(SanitizeForTerminal(F));

    const unsigned Threads = ResolveJobs(Options);
    const size_t ChunkLimit = ChunkSize(Options, Threads);
    TWorkerPool Pool(Threads);
    TOrderedWriter Writer(Io);
    TBatchTotals Totals;
    bool FileFailed = false;
    std::vector<TItem> Chunk;
    Chunk.reserve(ChunkLimit);

    const std::function<void(size_t)> SolveItem = [&](size_t I) {
        TItem& Item = Chunk[I];
        if (Item.IsNotice)
            return;
        try {
            Item.Outcome = SolvePuzzle(Item.Text, Options);
        } catch (const std::exception& E) {
            // Out of memory while recording or writing steps: this puzzle
            // fails, the others go on.
            Item.Outcome = TPuzzleOutcome{};
            Item.Outcome.Error = true;
            Item.Outcome.Message = SanitizeForTerminal(E.what());
        }
    };

    // Solves the chunk on every thread, then writes it out in input order.
    auto RunChunk = [&] {
        Pool.Run(Chunk.size(), SolveItem);
        for (const TItem& Item : Chunk) {
            if (Item.IsNotice) {
                Writer.ToErr(Item.Text);
                continue;
            }
            const TPuzzleOutcome& O = Item.Outcome;
            ++Totals.Read;
            Totals.MicroSeconds += O.MicroSeconds;
            if (O.Error)
                ++Totals.Errors;
            else if (O.Solved)
                ++Totals.Solved;
            else
                ++Totals.NotSolved;
            if (Options.Report)
                Writer.ToOut(ReportLine(Item.PuzzleNumber, O));
            else if (!O.Error)
                Writer.ToOut(O.Count.empty() ? O.Result + "\n" : O.Count + "\t" + O.Result + "\n");
            // The report line has the puzzle's number; this names its file
            // and line, in every mode.
            if (O.Error)
                Writer.ToErr(Diagnostic(Names[Item.File] + ":" + std::to_string(Item.LineNumber), O.Message));
            Writer.ToOut(O.StepLines);
        }
        Writer.Flush();
        Chunk.clear();
    };
    auto AddNotice = [&](std::string Text) {
        TItem Item;
        Item.IsNotice = true;
        Item.Text = std::move(Text);
        Chunk.push_back(std::move(Item));
        if (Chunk.size() >= ChunkLimit)
            RunChunk();
    };

    std::uint64_t PuzzleNumber = 0;
    for (size_t F = 0; F < Files.size() && Writer.OutError() == 0; ++F) {
        const bool IsStdin = Files[F] == "-";
        const int Fd = IsStdin ? Io.StdinFd : ::open(Files[F].c_str(), O_RDONLY | O_CLOEXEC);
        if (Fd < 0) {
            AddNotice(Diagnostic(Names[F], std::strerror(errno)));
            FileFailed = true;
            continue;
        }
        TLineReader Reader(Fd, MaxUsefulLineLength);
        TInputLine Line;
        std::uint64_t PuzzlesInFile = 0;
        bool ReadFailed = false;
        while (Writer.OutError() == 0) {
            // Input that trickles in (a terminal, a pipe) is answered as it
            // comes instead of waiting for a full chunk.
            if (!Chunk.empty() && !Reader.CanReadWithoutWaiting())
                RunChunk();
            const auto R = Reader.Next(Line);
            if (R == TLineReader::TResult::End)
                break;
            if (R == TLineReader::TResult::Error) {
                const std::string Where = Line.Number == 0 ? Names[F] : Names[F] + ":" + std::to_string(Line.Number + 1);
                AddNotice(Diagnostic(Where, std::strerror(Reader.ErrorCode())));
                ReadFailed = FileFailed = true;
                break;
            }
            if (Line.Blank || Line.Text[0] == '#')
                continue;
            TItem Item;
            Item.Text = Line.Text;
            Item.File = F;
            Item.LineNumber = Line.Number;
            Item.PuzzleNumber = ++PuzzleNumber;
            Chunk.push_back(std::move(Item));
            ++PuzzlesInFile;
            if (Chunk.size() >= ChunkLimit)
                RunChunk();
        }
        if (!IsStdin)
            ::close(Fd);
        if (!ReadFailed && PuzzlesInFile == 0)
            AddNotice(Diagnostic(Names[F], "warning: no puzzle in this input"));
    }
    RunChunk();

    int Status = ExitSuccess;
    if (Totals.Errors > 0)
        Status = ExitPuzzleError;
    if (FileFailed)
        Status = ExitFailure;
    if (Writer.OutError() != 0) {
        Io.Err.Write(Diagnostic("write error", std::strerror(Writer.OutError())));
        Status = ExitFailure;
    }
    if (Options.Stats) {
        const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Start;
        Io.Err.Write(StatsText(Totals, Elapsed.count()));
    }
    return Status;
}

int RunCommandLine(const std::vector<std::string>& Args, TBatchIo& Io)
{
    const TParsedCommandLine Parsed = ParseCommandLine(Args);
    if (!Parsed.Ok) {
        Io.Err.Write(std::string(ProgramName) + ": " + Parsed.Error + "\nTry '" + ProgramName +
                     " --help' for more information.\n");
        return ExitFailure;
    }
    if (Parsed.Options.Help)
        return Io.Out.Write(HelpText()) ? ExitSuccess : ExitFailure;
    if (Parsed.Options.Version)
        return Io.Out.Write(VersionText()) ? ExitSuccess : ExitFailure;
    return RunBatch(Parsed.Options, Io);
}
