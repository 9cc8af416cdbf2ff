// How the passes' notes become the explanation of a recorded step.

#include "StepRecording.h"

#include "DigitBits.h"

#include <array>

namespace StepRecording {

// Explains a pass by comparing the grid before and after it. An elimination is set against a copy
// of the candidates taken beforehand. A singles pass starts from a list of open cells: the walk's
// notes drop the cells it settled and the scan's notes read what is left, so they must run in that
// order. Entries gather in one shared TStepExplanation until TakeNotes copies them into a step;
// the search's cells wait there with digit 0 until the Checked step.
TCandidates CandidatesOf(const TSudokuGrid& Grid)
{
    TCandidates Candidates;
    for (int X = 1; X <= 9; ++X)
        for (int Y = 1; Y <= 9; ++Y)
            Candidates[X][Y] = Grid[X][Y].Candidates;
    return Candidates;
}

namespace {

using TCell = std::pair<std::uint8_t, std::uint8_t>;

// Where each unit holds each digit: Cell[kind][index][digit] is the (X, Y)
// of the first cell of the unit, in reading order, that holds the digit.
struct THolders {
    // Ten slots let units and digits index from 1; slot 0 is never written.
    std::array<std::array<std::array<TCell, 10>, 10>, 3> Cell{};

    explicit THolders(const TSudokuGrid& Grid)
    {
        // Runs backwards so that the first cell in reading order is written last and stays: with a
        // 5 at (2, 3) and (7, 3), row 3 gets (7, 3), then (2, 3).
        for (int Y = 9; Y >= 1; --Y)
            for (int X = 9; X >= 1; --X) {
                const std::uint8_t D = Grid[X][Y].Value;
                if (D == 0)
                    continue;
                const TCell At{static_cast<std::uint8_t>(X), static_cast<std::uint8_t>(Y)};
                Cell[static_cast<size_t>(TUnitKind::Column)][static_cast<size_t>(X)][D] = At;
                Cell[static_cast<size_t>(TUnitKind::Row)][static_cast<size_t>(Y)][D] = At;
                Cell[static_cast<size_t>(TUnitKind::Block)][BlockOf[Y][X]][D] = At;
            }
    }
    TCell Of(TUnit Unit, std::uint8_t Digit) const { return Cell[static_cast<size_t>(Unit.Kind)][Unit.Index][Digit]; }
};

// The unit of lowest number, among the three of cell (X, Y), for which
// Holds(kind, index) is true; column, then row, then block at equal numbers.
// Index 0 when none is.
template <class F>
TUnit FirstUnit(std::uint8_t X, std::uint8_t Y, F Holds)
{
    const TUnit Units[3] = {{TUnitKind::Column, X}, {TUnitKind::Row, Y}, {TUnitKind::Block, BlockOf[Y][X]}};
    TUnit Best{};
    // The strict comparison leaves a tie to the earlier entry: if column and row both hold, cell
    // (4, 2) gets row 2, but cell (2, 2) gets column 2.
    for (const TUnit& U : Units)
        if (Holds(U) && (Best.Index == 0 || U.Index < Best.Index))
            Best = U;
    return Best;
}

}

void NoteRemovals(TStepExplanation& Notes, const TSudokuGrid& Grid, const TCandidates& Before,
                  const TDigitTable& Column, const TDigitTable& Row, const TDigitTable& Block)
{
    const THolders Holders(Grid);
    TArray1<DigitBits::TBits, 9> InColumn, InRow, InBlock;
    for (int I = 1; I <= 9; ++I) {
        InColumn[I] = DigitBits::Of(Column[I]);
        InRow[I] = DigitBits::Of(Row[I]);
        InBlock[I] = DigitBits::Of(Block[I]);
    }
    for (std::uint8_t Y = 1; Y <= 9; ++Y)
        for (std::uint8_t X = 1; X <= 9; ++X) {
            const TSudokuCell& Cell = Grid[X][Y];
            // A cell that holds a digit only loses its own, which explains
            // nothing.
            if (Cell.Value != 0)
                continue;
            // Digits present before and gone now. With 3 and 5 removed this is binary 10100; the
            // loop handles 3, clears that bit, then handles 5.
            DigitBits::TBits Removed = DigitBits::Of(Before[X][Y]) & ~DigitBits::Of(Cell.Candidates);
            const std::uint8_t B = BlockOf[Y][X];
            for (; Removed != 0; Removed &= Removed - 1) {
                const DigitBits::TBits Bit = Removed & (0u - Removed);
                const std::uint8_t D = DigitBits::Lowest(Removed);
                // The lowest number; column, then row, then block.
                TUnit Unit{};
                if ((InColumn[X] & Bit) != 0)
                    Unit = {TUnitKind::Column, X};
                if ((InRow[Y] & Bit) != 0 && (Unit.Index == 0 || Y < Unit.Index))
                    Unit = {TUnitKind::Row, Y};
                if ((InBlock[B] & Bit) != 0 && (Unit.Index == 0 || B < Unit.Index))
                    Unit = {TUnitKind::Block, B};
                // The tables say which unit has the digit, Holders says where. A removal that no
                // table accounts for is still listed, with unit index 0 and source (0, 0).
                const auto [FromX, FromY] = Unit.Index != 0 ? Holders.Of(Unit, D) : TCell{0, 0};
                Notes.Removals.push_back({X, Y, D, Unit, FromX, FromY});
            }
        }
}

void ListOpenCells(TCellList& Cells, const TOpenCell* Head)
{
    Cells.clear();
    for (const TOpenCell* Node = Head; Node != nullptr; Node = Node->Next)
        Cells.emplace_back(Node->X, Node->Y);
}

void NoteWalk(TStepExplanation& Notes, const TSudokuGrid& Grid, TCellList& Open)
{
    // Compacts Open in place: Kept never passes the entry being read, so no unread entry is
    // overwritten. If the second of three cells was settled, the first and third remain, in order.
    size_t Kept = 0;
    for (const auto& [X, Y] : Open) {
        const TSudokuCell& Cell = Grid[X][Y];
        // PlaceDigit nulls OpenCell on settling, so null marks a cell closed since the list was
        // made.
        if (Cell.OpenCell == nullptr)
            Notes.Placements.push_back({X, Y, Cell.Value, TSettleRule::LastCandidate, {}});
        else
            Open[Kept++] = {X, Y};
    }
    Open.resize(Kept);
}

void NoteScan(TStepExplanation& Notes, const TSudokuGrid& Grid, const TCellList& Open, const TCountTable& Column,
              const TCountTable& Row, const TCountTable& Block)
{
    for (const auto& [X, Y] : Open) {
        const TSudokuCell& Cell = Grid[X][Y];
        if (Cell.OpenCell != nullptr)
            continue;
        const std::uint8_t D = Cell.Value;
        const TUnit Unit = FirstUnit(X, Y, [&](TUnit U) {
            const TCountTable& Table = U.Kind == TUnitKind::Column ? Column : U.Kind == TUnitKind::Row ? Row : Block;
            // The counts include this cell as it was at the start of the pass, so a 1 means no
            // other open cell of the unit had D then.
            return Table[U.Index][D] == 1;
        });
        Notes.Placements.push_back({X, Y, D, TSettleRule::OnlyPlace, Unit});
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
    // One entry per grid cell is the most a pass can settle.
    Notes.Placements.reserve(81);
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
    Explanation.Removals.assign(Notes.Removals.begin(), Notes.Removals.end());
    // Emptied so that the next step does not repeat these entries.
    Notes.Placements.clear();
    Notes.Removals.clear();
    // Other kinds leave the search's cells and flag in the notes for the Checked step.
    if (Kind == TStepKind::Checked) {
        Explanation.CombinationRan = Notes.CombinationRan;
        Explanation.Filled = std::move(Notes.Filled);
        // Grid must already hold the search's result, since the digits are read only here.
        for (TFilledCell& Cell : Explanation.Filled)
            Cell.Digit = Grid[Cell.X][Cell.Y].Value;
        // Also resets the flag and kind; the vectors may lose their room, which ClearNotes
        // reserves again.
        Notes = {};
    }
    return Explanation;
}

}
