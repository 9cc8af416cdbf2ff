// The deduction phase: candidate elimination, naked and hidden singles.

#include "DigitBits.h"
#include "SolveWorkArea.h"
#include "StepRecording.h"

#include <bit>
#include <memory>

bool TSolveWorkArea::ReduceCandidates()
{
    // A digit placed in a column, row or block leaves every cell of it. No
    // table changes during the pass, so the result is the same whatever the
    // order of the units: each cell loses, at once, the digits of its column,
    // its row and its block.
    TArray1<DigitBits::TBits, 9> Column, Row, Block;
    for (int I = 1; I <= 9; ++I) {
        Column[I] = DigitBits::Of(ColumnDigits[I]);
        Row[I] = DigitBits::Of(RowDigits[I]);
        Block[I] = DigitBits::Of(BlockDigits[I]);
    }
    // With steps kept, what the pass removes is read off the candidates
    // before it and after it.
    TStepExplanation* const Notes = FSolver.StepNotes();
    std::unique_ptr<const StepRecording::TCandidates> Before;
    if (Notes != nullptr)
        Before = std::make_unique<const StepRecording::TCandidates>(StepRecording::CandidatesOf(FGrid));
    // Only the open cells and the cells settled since the last pass can
    // change: every other cell is settled and has lost its own digit, which
    // its tables hold, at an earlier pass. An open cell's candidates are at
    // hand as bits in its node.
    bool Changed = false;
    for (TOpenCell* Node = Head(); Node != nullptr; Node = Node->Next) {
        TNodeBits& Bits = BitsOf(Node);
        const DigitBits::TBits Keeps = Bits.Candidates & ~(Column[Node->X] | Row[Node->Y] | Block[Bits.Block]);
        if (Keeps != Bits.Candidates) {
            Bits.Candidates = Keeps;
            DigitBits::Assign(Node->Cell->Candidates, Keeps);
            Changed = true;
        }
    }
    for (int I = 0; I < FSettledCount; ++I) {
        const TPlace At = FSettled[static_cast<size_t>(I)];
        TSudokuCell& Cell = FGrid[At.X][At.Y];
        const DigitBits::TBits Had = DigitBits::Of(Cell.Candidates);
        const DigitBits::TBits Keeps = Had & ~(Column[At.X] | Row[At.Y] | Block[BlockOf[At.Y][At.X]]);
        if (Keeps != Had) {
            DigitBits::Assign(Cell.Candidates, Keeps);
            Changed = true;
        }
    }
    FSettledCount = 0;
    if (Notes != nullptr)
        StepRecording::NoteRemovals(*Notes, FGrid, *Before, ColumnDigits, RowDigits, BlockDigits);
    if (Changed)
        FSolver.AddStep(TStepKind::Elimination);
    return Changed;
}

namespace {

// The digits that the open cells of each unit have once, and more than
// once: what the hidden-single scan needs of the counts, two words a unit.
struct TUnitTally {
    TArray1<DigitBits::TBits, 9> Once{}, More{};
    void Add(int Unit, DigitBits::TBits Bits)
    {
        More[Unit] |= Once[Unit] & Bits;
        Once[Unit] |= Bits;
    }
    DigitBits::TBits Ones(int Unit) const { return Once[Unit] & ~More[Unit]; }
};

}

bool TSolveWorkArea::FindSingles(TOpenCell* First)
{
    bool Changed = false;
    // With steps explained, the cells each part settled are the open cells
    // it closed, and the count tables say in which unit each cell was the
    // only place of its digit. Else the scan needs only which digits are
    // counted once, which the tallies give for less.
    TStepExplanation* const Notes = FSolver.StepNotes();
    const bool Counting = Notes != nullptr;
    TUnitTally Columns, Rows, Blocks;
    if (Counting) {
        ColumnCount = {};
        RowCount = {};
        BlockCount = {};
        StepRecording::ListOpenCells(FSolver.FNotedCells, First);
    }

    // Naked singles. Every open cell is counted before it is tested, so the
    // counts of the hidden-single scan are those of the start of the pass.
    TOpenCell* Node = First;
    while (Node != nullptr) {
        const TDigitSet& Candidates = Node->Cell->Candidates;
        const TNodeBits& Known = BitsOf(Node);
        const DigitBits::TBits Bits = Known.Candidates;
        const int B = Known.Block;
        if (Counting) {
            DigitBits::AddTo(ColumnCount[Node->X], Candidates);
            DigitBits::AddTo(RowCount[Node->Y], Candidates);
            DigitBits::AddTo(BlockCount[B], Candidates);
        } else {
            Columns.Add(Node->X, Bits);
            Rows.Add(Node->Y, Bits);
            Blocks.Add(B, Bits);
        }
        if (DigitBits::IsSingle(Bits)) {
            Changed = true;
            Node = PlaceDigit(Node, DigitBits::Highest(Bits));
        } else {
            Node = Node->Next;
        }
    }
    if (Notes != nullptr)
        StepRecording::NoteWalk(*Notes, FGrid, FSolver.FNotedCells);
    if (Changed)
        FSolver.AddStep(TStepKind::NakedSingles);

    // Hidden singles: the only open cell of a unit that still has a digit.
    auto Settle = [&](TSudokuCell& Cell, std::uint8_t D) {
        if (Cell.Candidates[D] && Cell.OpenCell != nullptr) {
            PlaceDigit(Cell.OpenCell, D);
            Changed = true;
        }
    };
    // Only the digits counted once in some unit are looked at, in the same
    // order as a test of every count: unit index, then digit, then column,
    // row and block. The order decides which digit a cell gets when two
    // units claim it for different digits.
    for (int I = 1; I <= 9; ++I) {
        const DigitBits::TBits InColumn = Counting ? DigitBits::Ones(ColumnCount[I]) : Columns.Ones(I);
        const DigitBits::TBits InRow = Counting ? DigitBits::Ones(RowCount[I]) : Rows.Ones(I);
        const DigitBits::TBits InBlock = Counting ? DigitBits::Ones(BlockCount[I]) : Blocks.Ones(I);
        for (DigitBits::TBits Left = InColumn | InRow | InBlock; Left != 0; Left &= Left - 1) {
            const std::uint8_t D = DigitBits::Lowest(Left);
            const DigitBits::TBits Bit = Left & (0u - Left);
            if (InColumn & Bit)
                for (int Y = 1; Y <= 9; ++Y)
                    Settle(FGrid[I][Y], D);
            if (InRow & Bit)
                for (int X = 1; X <= 9; ++X)
                    Settle(FGrid[X][I], D);
            if (InBlock & Bit) {
                const TBlockBounds& B = BlockBounds[I];
                for (int X = B.FromX; X <= B.ToX; ++X)
                    for (int Y = B.FromY; Y <= B.ToY; ++Y)
                        Settle(FGrid[X][Y], D);
            }
        }
    }
    // Changed covers the walk too: a pass that settled cells only in the
    // walk records the same grid twice.
    if (Notes != nullptr)
        StepRecording::NoteScan(*Notes, FGrid, FSolver.FNotedCells, ColumnCount, RowCount, BlockCount);
    if (Changed)
        FSolver.AddStep(TStepKind::HiddenSingles);
    return Changed;
}

TOpenCell* TSolveWorkArea::PlaceDigit(TOpenCell* Node, std::uint8_t Digit)
{
    TSudokuCell* Cell = Node->Cell;
    Cell->Value = Digit;
    Cell->Candidates = {};
    Cell->Candidates[Digit] = true;
    NoteSettled(Node->X, Node->Y);
    ColumnDigits[Node->X][Digit] = true;
    RowDigits[Node->Y][Digit] = true;
    BlockDigits[BlockOf[Node->Y][Node->X]][Digit] = true;
    if (Node->Prev != nullptr)
        Node->Prev->Next = Node->Next;
    if (Node->Next != nullptr)
        Node->Next->Prev = Node->Prev;
    TOpenCell* Result = Node->Next;
    Cell->OpenCell = nullptr;
    return Result;
}
