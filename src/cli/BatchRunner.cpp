#include "BatchRunner.h"

#include "BatchPipeline.h"
#include "PuzzleText.h"
#include "SolveFront.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

TPuzzleOutcome SolvePuzzle(std::string_view Line, const TCliOptions& Options, const std::atomic<bool>* StopFlag)
{
    TSolveOptions Settings;
    Settings.KeepStep = Options.KeepStep;
    Settings.AllowDeductionSolve = Options.AllowDeductionSolve;
    Settings.AllowCombinationSolve = Options.AllowCombinationSolve;
    Settings.StopFlag = StopFlag;
    Settings.Search = Options.PlainSearch ? TSearchMethod::Plain : TSearchMethod::Pruned;
    Settings.SolutionLimit = Options.CountLimit;
    const TSolveRun Run = RunSolve(CutPuzzleLine(Line), Settings);
    const TSolveOutcome& O = Run.Outcome;

    TPuzzleOutcome Outcome;
    Outcome.Error = O.Error || O.Stopped;
    Outcome.Stopped = O.Stopped;
    Outcome.Message = O.Stopped ? TimeLimitMessage : SanitizeForTerminal(O.Message);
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

std::string ResultOutput(std::uint64_t Number, const TPuzzleOutcome& Outcome, const TCliOptions& Options)
{
    if (Options.Report)
        return ReportLine(Number, Outcome);
    if (Outcome.Error)
        return "";
    return Outcome.Count.empty() ? Outcome.Result + "\n" : Outcome.Count + "\t" + Outcome.Result + "\n";
}

void TBatchTotals::Add(const TPuzzleOutcome& Outcome)
{
    ++Read;
    MicroSeconds += Outcome.MicroSeconds;
    if (Outcome.Error)
        ++Errors;
    else if (Outcome.Solved)
        ++Solved;
    else
        ++NotSolved;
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

int RunBatch(const TCliOptions& Options, TBatchIo& Io, const TPuzzleSolver& Solver)
{
    TBatchPipeline Pipeline(Options, Io, Solver);
    return Pipeline.Run();
}

namespace {

// Writes Text to standard output, or says on standard error why it could
// not be written.
int WriteText(const std::string& Text, TBatchIo& Io)
{
    if (Io.Out.Write(Text))
        return ExitSuccess;
    Io.Err.Write(Diagnostic("write error", std::strerror(Io.Out.ErrorCode() != 0 ? Io.Out.ErrorCode() : EIO)));
    return ExitFailure;
}

}

int RunCommandLine(const std::vector<std::string>& Args, TBatchIo& Io)
{
    try {
        const TParsedCommandLine Parsed = ParseCommandLine(Args);
        if (!Parsed.Ok) {
            Io.Err.Write(std::string(ProgramName) + ": " + Parsed.Error + "\nTry '" + ProgramName +
                         " --help' for more information.\n");
            return ExitFailure;
        }
        if (Parsed.Options.Help)
            return WriteText(HelpText(), Io);
        if (Parsed.Options.Version)
            return WriteText(VersionText(), Io);
        return RunBatch(Parsed.Options, Io);
    } catch (const std::bad_alloc&) {
        Io.Err.Write("orvi-sudoku: out of memory\n");
    } catch (const std::exception& E) {
        // Out of descriptors for the wake pipe, for one.
        Io.Err.Write(Diagnostic("error", E.what()));
    }
    return ExitFailure;
}
