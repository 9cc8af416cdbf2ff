// The explanations of the recorded steps: their names, and how the
// passes' notes become one.

#include "StepRecording.h"

#include <algorithm>
#include <bit>
#include <tuple>

const char* StepKindName(TStepKind Kind)
{
    switch (Kind) {
    case TStepKind::Prepared:
        return "prepared";
    case TStepKind::Elimination:
        return "elimination";
    case TStepKind::NakedSingles:
        return "naked-singles";
    case TStepKind::HiddenSingles:
        return "hidden-singles";
    case TStepKind::Checked:
        return "checked";
    }
    return "?";
}

const char* UnitKindName(TUnitKind Kind)
{
    switch (Kind) {
    case TUnitKind::Column:
        return "column";
    case TUnitKind::Row:
        return "row";
    case TUnitKind::Block:
        return "block";
    }
    return "?";
}

namespace StepRecording {

namespace {

// The cell of Unit that holds Digit, as (X, Y); (0, 0) if none does.
std::pair<std::uint8_t, std::uint8_t> HolderOf(const TSudokuGrid& Grid, TUnit Unit, std::uint8_t Digit)
{
    if (Unit.Index < 1 || Unit.Index > 9)
        return {0, 0};
    for (std::uint8_t K = 1; K <= 9; ++K) {
        std::uint8_t X = K, Y = Unit.Index;
        if (Unit.Kind == TUnitKind::Column) {
            X = Unit.Index;
            Y = K;
        } else if (Unit.Kind == TUnitKind::Block) {
            const TBlockBounds& B = BlockBounds[Unit.Index];
            X = static_cast<std::uint8_t>(B.FromX + (K - 1) % 3);
            Y = static_cast<std::uint8_t>(B.FromY + (K - 1) / 3);
        }
        if (Grid[X][Y].Value == Digit)
            return {X, Y};
    }
    return {0, 0};
}

}

void NoteRemovals(TStepExplanation& Notes, const TSudokuGrid& Grid, std::uint8_t X, std::uint8_t Y, unsigned Removed,
                  unsigned ColumnBits, unsigned RowBits, unsigned BlockBits)
{
    const std::uint8_t Block = BlockOf[Y][X];
    for (; Removed != 0; Removed &= Removed - 1) {
        const unsigned Bit = Removed & (0u - Removed);
        const auto Digit = static_cast<std::uint8_t>(std::countr_zero(Removed) + 1);
        // The unit of lowest number that holds the digit; column, then row,
        // then block at equal numbers.
        TUnit Unit{};
        int Best = 10;
        const auto Consider = [&](unsigned Bits, TUnitKind Kind, std::uint8_t Index) {
            if ((Bits & Bit) != 0 && Index < Best) {
                Unit = {Kind, Index};
                Best = Index;
            }
        };
        Consider(ColumnBits, TUnitKind::Column, X);
        Consider(RowBits, TUnitKind::Row, Y);
        Consider(BlockBits, TUnitKind::Block, Block);
        const auto [FromX, FromY] = HolderOf(Grid, Unit, Digit);
        Notes.Removals.push_back({X, Y, Digit, Unit, FromX, FromY});
    }
}

void NoteSearchCells(TStepExplanation& Notes, const TOpenCell* Head)
{
    Notes.CombinationRan = true;
    Notes.Filled.clear();
    for (const TOpenCell* Node = Head; Node != nullptr; Node = Node->Next)
        Notes.Filled.push_back({Node->X, Node->Y, 0});
}

TStepExplanation TakeNotes(TStepExplanation& Notes, TStepKind Kind, const TSudokuGrid& Grid)
{
    TStepExplanation Explanation;
    Explanation.Kind = Kind;
    Explanation.Placements = std::move(Notes.Placements);
    Explanation.Removals = std::move(Notes.Removals);
    Notes.Placements.clear();
    Notes.Removals.clear();
    // The elimination goes column by column; the explanation reads in rows.
    std::sort(Explanation.Removals.begin(), Explanation.Removals.end(), [](const TRemoval& A, const TRemoval& B) {
        return std::tie(A.Y, A.X, A.Digit) < std::tie(B.Y, B.X, B.Digit);
    });
    if (Kind == TStepKind::Checked) {
        Explanation.CombinationRan = Notes.CombinationRan;
        Explanation.Filled = std::move(Notes.Filled);
        for (TFilledCell& Cell : Explanation.Filled)
            Cell.Digit = Grid[Cell.X][Cell.Y].Value;
        Notes = {};
    }
    return Explanation;
}

}
