/*
 * Writes a step's explanation as one tab-separated line. AppendExplainLine gets the items and
 * their number from ExplanationItems, which builds them from the cell and unit codes.
 */
#include "ExplainFormat.h"

std::string CellCode(int X, int Y)
{
    // Appended piece by piece: g++ 12 warns, wrongly, of an overlap in
    // "r" + std::to_string(Y).
    std::string Code(1, 'r');
    Code += std::to_string(Y);
    Code += 'c';
    Code += std::to_string(X);
    return Code;
}

std::string UnitCode(TUnit Unit)
{
    return UnitKindName(Unit.Kind) + std::to_string(Unit.Index);
}

std::string ExplanationItems(const TStepExplanation& E, size_t& Count)
{
    std::string Items;
    Count = 0;
    // Counts the item and puts the space before every one but the first, so the text never ends in
    // a space.
    const auto Add = [&](const std::string& Item) {
        if (Count++ != 0)
            Items += ' ';
        Items += Item;
    };
    // Unit is read only when the rule is not LastCandidate; a last candidate names no unit.
    for (const TPlacement& P : E.Placements)
        Add(CellCode(P.X, P.Y) + "=" + std::to_string(P.Digit) + ":" +
            (P.Rule == TSettleRule::LastCandidate ? std::string("last") : UnitCode(P.Unit)));
    for (const TRemoval& R : E.Removals)
        Add(CellCode(R.X, R.Y) + "-" + std::to_string(R.Digit) + ":" + UnitCode(R.Unit) + "@" +
            CellCode(R.FromX, R.FromY));
    for (const TFilledCell& F : E.Filled)
        Add(CellCode(F.X, F.Y) + "=" + std::to_string(F.Digit) + ":search");
    return Items;
}

void AppendExplainLine(std::string& Out, const TSudokuSolver& Solver, int Step)
{
    const TStepExplanation& E = Solver.GetStepExplanation(Step);
    // The count stands before the items in the line, so the items are built first.
    size_t Count = 0;
    const std::string Items = ExplanationItems(E, Count);
    Out += "explain\t";
    Out += std::to_string(Step);
    Out += '\t';
    Out += StepKindName(E.Kind);
    Out += '\t';
    Out += std::to_string(Count);
    Out += '\t';
    Out += Items;
    Out += '\n';
}
