/*
 * Writes a puzzle's outcome as one line of JSON. TJsonFormat builds the options object once, in
 * its constructor, and copies it into the object of every puzzle; Format adds the result or the
 * error, and Steps adds the recorded steps with their grids, their explanations or both. The JSON
 * type keeps its keys in the order of insertion, so the order of the assignments is the order of
 * the output.
 */
#include "JsonFormat.h"

#include "ProgramName.h"
#include "PuzzleText.h"

#include <nlohmann/json.hpp>

#ifndef ORVI_VERSION
#error "ORVI_VERSION must come from the build (the project version)"
#endif

namespace {

using TJson = nlohmann::ordered_json;

// A count or time limit of 0 means "none" in the options and is written as null, so that a reader
// need not know that convention.
TJson OptionsObject(const TCliOptions& Options)
{
    const TSolveOptions& S = Options.Solve;
    TJson O = TJson::object();
    O["deduction"] = S.AllowDeductionSolve;
    O["combination"] = S.AllowCombinationSolve;
    O["keep_steps"] = S.KeepStep;
    O["search"] = S.Search == TSearchMethod::Plain ? "plain" : "pruned";
    O["count"] = S.SolutionLimit > 0 ? TJson(S.SolutionLimit) : TJson(nullptr);
    O["max_time"] = Options.MaxTime > 0 ? TJson(Options.MaxTime) : TJson(nullptr);
    O["steps"] = Options.Steps;
    O["explain"] = Options.Explain;
    return O;
}

// Item comes by value and is returned, so the unit fields can be added to a finished cell object
// in one expression.
TJson UnitFields(TJson Item, TUnit Unit)
{
    Item["unit"] = UnitKindName(Unit.Kind);
    Item["unit_number"] = Unit.Index;
    return Item;
}

TJson CellFields(int X, int Y, int Digit)
{
    TJson Item = TJson::object();
    Item["row"] = Y;
    Item["column"] = X;
    Item["digit"] = Digit;
    return Item;
}

void AddExplanation(TJson& Step, const TStepExplanation& E)
{
    TJson Placements = TJson::array(), Removals = TJson::array(), Filled = TJson::array();
    for (const TPlacement& P : E.Placements) {
        TJson Item = CellFields(P.X, P.Y, P.Digit);
        Item["rule"] = P.Rule == TSettleRule::LastCandidate ? "last" : "only";
        // A last candidate has no unit fields at all, rather than empty ones.
        Placements.push_back(P.Rule == TSettleRule::LastCandidate ? Item : UnitFields(Item, P.Unit));
    }
    for (const TRemoval& R : E.Removals) {
        TJson Item = UnitFields(CellFields(R.X, R.Y, R.Digit), R.Unit);
        Item["from_row"] = R.FromY;
        Item["from_column"] = R.FromX;
        Removals.push_back(std::move(Item));
    }
    for (const TFilledCell& F : E.Filled)
        Filled.push_back(CellFields(F.X, F.Y, F.Digit));
    // The three arrays are written even when empty, so a reader can rely on the keys.
    Step["placements"] = std::move(Placements);
    Step["removals"] = std::move(Removals);
    Step["filled"] = std::move(Filled);
}

class TJsonFormat final : public TOutputFormat {
public:
    explicit TJsonFormat(const TCliOptions& Options)
        : FOptions(OptionsObject(Options)), FCount(Options.Solve.SolutionLimit > 0), FSteps(Options.Steps),
          FExplain(Options.Explain)
    {
    }

    TPuzzleText Format(std::uint64_t Number, const TPuzzleOutcome& Outcome) const override
    {
        const TSolveOutcome& O = Outcome.Solve;
        TJson Object = TJson::object();
        Object["tool"] = ProgramName;
        Object["version"] = ORVI_VERSION;
        Object["options"] = FOptions;
        Object["number"] = Number;
        // The "error" key is there in both cases: the message, or null on success. After an error
        // the result fields are left out.
        if (Outcome.Error()) {
            Object["error"] = O.Message;
        } else {
            Object["error"] = nullptr;
            Object["solved"] = O.Solved;
            Object["deduction_used"] = O.DeductionSolveNeeded;
            Object["combination_used"] = O.CombinationSolveNeeded;
            Object["step_count"] = O.StepCount;
            Object["microseconds"] = O.MicroSeconds;
            Object["result"] = ResultLine(O.Result);
            // A braced list of pairs that each begin with a string becomes a JSON object, not an
            // array.
            if (FCount)
                Object["count"] = {{"solutions", O.SolutionCount}, {"limit_reached", O.SolutionLimitReached}};
        }
        // Outside the branches above, so a puzzle in error also gets its steps if its outcome has
        // a solver.
        if ((FSteps || FExplain) && Outcome.Solver)
            Object["steps"] = Steps(*Outcome.Solver, O.StepCount);
        TPuzzleText Text;
        // Invalid UTF-8 cannot reach here (messages are escaped), but a
        // replacement keeps the line whole if it ever did.
        Text.Line = Object.dump(-1, ' ', false, TJson::error_handler_t::replace);
        // With an indent of -1, dump writes no line breaks, and it escapes those inside strings,
        // so this is the only one and each object stays on one line.
        Text.Line += '\n';
        return Text;
    }

private:
    TJson Steps(const TSudokuSolver& Solver, int Count) const
    {
        TJson List = TJson::array();
        for (int K = 0; K < Count; ++K) {
            // Needed even without --explain, because the kind of the step is taken from the
            // explanation.
            const TStepExplanation& E = Solver.GetStepExplanation(K);
            TJson Step = TJson::object();
            Step["step"] = K;
            Step["kind"] = StepKindName(E.Kind);
            if (FSteps) {
                TJson Values = TJson::array(), Candidates = TJson::array();
                const TSudokuGrid& Grid = Solver.GetStepGrid(K);
                // The grid is indexed by column first, but the output goes row by row, hence Y in
                // the outer loop: row 2, column 1 lands at index 9 of both arrays.
                for (int Y = 1; Y <= 9; ++Y)
                    for (int X = 1; X <= 9; ++X) {
                        Values.push_back(Grid[X][Y].Value);
                        // A string for each cell, empty when no digit is appended, keeps the
                        // candidates in step with the values.
                        std::string Digits;
                        AppendCandidateDigits(Digits, Grid[X][Y]);
                        Candidates.push_back(std::move(Digits));
                    }
                Step["values"] = std::move(Values);
                Step["candidates"] = std::move(Candidates);
            }
            if (FExplain)
                AddExplanation(Step, E);
            List.push_back(std::move(Step));
        }
        return List;
    }

    const TJson FOptions;
    const bool FCount;
    const bool FSteps;
    const bool FExplain;
};

}

std::unique_ptr<const TOutputFormat> MakeJsonFormat(const TCliOptions& Options)
{
    return std::make_unique<TJsonFormat>(Options);
}
