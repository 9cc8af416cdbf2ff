#include "BatchReport.h"

#include "ExplainFormat.h"
#include "JsonFormat.h"
#include "PuzzleText.h"

#include <cstdio>

namespace {

// Room for a result or report line of a solved puzzle, its 81 cells and
// its numbers, so that it is allocated once.
constexpr size_t LineRoom = 160;

// The field of --count: "N", or "N+" when the count reached the limit.
std::string CountField(const TSolveOutcome& Outcome)
{
    return std::to_string(Outcome.SolutionCount) + (Outcome.SolutionLimitReached ? "+" : "");
}

// The default: the result line, with --count after the count and a tab; a
// puzzle in error writes nothing here, its diagnostic tells.
class TResultFormat final : public TOutputFormat {
public:
    explicit TResultFormat(bool Count) : FCount(Count) {}

    TPuzzleText Format(std::uint64_t /*Number*/, const TPuzzleOutcome& Outcome) const override
    {
        TPuzzleText Text;
        if (Outcome.Error())
            return Text;
        // One allocation for the line: the count, the 81 cells, the breaks.
        Text.Line.reserve(LineRoom);
        if (FCount) {
            Text.Line += CountField(Outcome.Solve);
            Text.Line += '\t';
        }
        AppendResultLine(Text.Line, Outcome.Solve.Result);
        Text.Line += '\n';
        return Text;
    }

private:
    const bool FCount;
};

// --report: the puzzle's number, solved, deduction used, combination used,
// steps, microseconds and result, separated by tabs, with --count its count
// last; a puzzle in error gives its number, "error" and the message. With
// --steps, a line for each recorded step follows, for errors too; with
// --explain, its explanation line (after its step line, if any).
class TReportFormat final : public TOutputFormat {
public:
    TReportFormat(bool Count, bool Steps, bool Explain) : FCount(Count), FSteps(Steps), FExplain(Explain) {}

    TPuzzleText Format(std::uint64_t Number, const TPuzzleOutcome& Outcome) const override
    {
        const TSolveOutcome& O = Outcome.Solve;
        TPuzzleText Text;
        std::string& Line = Text.Line;
        Line.reserve(LineRoom);
        Line += std::to_string(Number);
        if (Outcome.Error()) {
            Line += "\terror\t";
            Line += O.Message;
        } else {
            Line += O.Solved ? "\t1" : "\t0";
            Line += O.DeductionSolveNeeded ? "\t1" : "\t0";
            Line += O.CombinationSolveNeeded ? "\t1\t" : "\t0\t";
            Line += std::to_string(O.StepCount);
            Line += '\t';
            Line += std::to_string(O.MicroSeconds);
            Line += '\t';
            AppendResultLine(Line, O.Result);
            if (FCount) {
                Line += '\t';
                Line += CountField(O);
            }
        }
        Line += '\n';
        if ((FSteps || FExplain) && Outcome.Solver)
            for (int K = 0; K < O.StepCount; ++K) {
                if (FSteps)
                    AppendStepLine(Text.Details, *Outcome.Solver, K);
                if (FExplain)
                    AppendExplainLine(Text.Details, *Outcome.Solver, K);
            }
        return Text;
    }

private:
    const bool FCount;
    const bool FSteps;
    const bool FExplain;
};

}

std::unique_ptr<const TOutputFormat> MakeOutputFormat(const TCliOptions& Options)
{
    const bool Count = Options.Solve.SolutionLimit > 0;
    if (Options.Json)
        return MakeJsonFormat(Options);
    if (Options.Report || Options.Steps)
        return std::make_unique<TReportFormat>(Count, Options.Steps, Options.Explain);
    return std::make_unique<TResultFormat>(Count);
}

void TBatchTotals::Add(const TPuzzleOutcome& Outcome)
{
    ++Read;
    MicroSeconds += Outcome.Solve.MicroSeconds;
    if (Outcome.Error())
        ++Errors;
    else if (Outcome.Solve.Solved)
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
