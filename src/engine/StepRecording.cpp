// How the passes' notes become the explanation of a recorded step.

#include "StepRecording.h"

#include <array>
#include <bit>

namespace StepRecording {

THolders::THolders(const TSudokuGrid& Grid)
{
    // Rows from the last, so that the first holder in reading order stays.
    for (int Y = 9; Y >= 1; --Y)
        for (int X = 9; X >= 1; --X) {
            const std::uint8_t D = Grid[X][Y].Value;
            if (D == 0)
                continue;
            const std::pair<std::uint8_t, std::uint8_t> At{static_cast<std::uint8_t>(X), static_cast<std::uint8_t>(Y)};
            Cell[static_cast<size_t>(TUnitKind::Column)][static_cast<size_t>(X)][D] = At;
            Cell[static_cast<size_t>(TUnitKind::Row)][static_cast<size_t>(Y)][D] = At;
            Cell[static_cast<size_t>(TUnitKind::Block)][BlockOf[Y][X]][D] = At;
        }
}

void NoteRemovals(TStepExplanation& Notes, const THolders& Holders, std::uint8_t X, std::uint8_t Y, unsigned Removed,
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
        const auto [FromX, FromY] = Holders.Of(Unit, Digit);
        Notes.Removals.push_back({X, Y, Digit, Unit, FromX, FromY});
    }
}

void ClearNotes(TStepExplanation& Notes)
{
    Notes.Kind = TStepKind::Prepared;
    Notes.Placements.clear();
    Notes.Removals.clear();
    Notes.Filled.clear();
    Notes.CombinationRan = false;
    // A first elimination removes a few hundred candidates.
    Notes.Removals.reserve(512);
    Notes.Placements.reserve(64);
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
    // Copies of the exact size; the notes keep their room for the next pass.
    Explanation.Placements.assign(Notes.Placements.begin(), Notes.Placements.end());
    Notes.Placements.clear();
    // The elimination goes column by column, each cell's digits ascending;
    // the explanation reads in rows. Gathered row by row, the columns stay
    // in order within each.
    if (!Notes.Removals.empty()) {
        std::array<size_t, 10> Start{};
        for (const TRemoval& R : Notes.Removals)
            ++Start[R.Y];
        for (size_t Y = 1, At = 0; Y <= 9; ++Y) {
            const size_t N = Start[Y];
            Start[Y] = At;
            At += N;
        }
        Explanation.Removals.resize(Notes.Removals.size());
        for (const TRemoval& R : Notes.Removals)
            Explanation.Removals[Start[R.Y]++] = R;
        Notes.Removals.clear();
    }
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
