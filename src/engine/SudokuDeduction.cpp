// The deduction phase: candidate elimination, naked and hidden singles.

#include "SolveWorkArea.h"

bool TSolveWorkArea::ReduceCandidates()
{
    bool Changed = false;
    auto Remove = [&Changed](TSudokuCell& Cell, int D) {
        if (Cell.Candidates[D]) {
            Cell.Candidates[D] = false;
            Changed = true;
        }
    };
    for (int I = 1; I <= 9; ++I) {
        for (int D = 1; D <= 9; ++D) {
            if (ColumnDigits[I][D])
                for (int Y = 1; Y <= 9; ++Y)
                    Remove(FGrid[I][Y], D);
            if (RowDigits[I][D])
                for (int X = 1; X <= 9; ++X)
                    Remove(FGrid[X][I], D);
            if (BlockDigits[I][D]) {
                const TBlockBounds& B = BlockBounds[I];
                for (int X = B.FromX; X <= B.ToX; ++X)
                    for (int Y = B.FromY; Y <= B.ToY; ++Y)
                        Remove(FGrid[X][Y], D);
            }
        }
    }
    if (Changed)
        FSolver.AddStep();
    return Changed;
}

bool TSolveWorkArea::FindSingles(TOpenCell* First)
{
    ColumnCount = {};
    RowCount = {};
    BlockCount = {};
    bool Changed = false;

    // Naked singles. Every open cell is counted before it is tested, so the
    // counts of the hidden-single scan are those of the start of the pass.
    TOpenCell* Node = First;
    while (Node != nullptr) {
        int N = 0;
        std::uint8_t Last = 0;
        const int B = BlockOf[Node->Y][Node->X];
        for (std::uint8_t D = 1; D <= 9; ++D) {
            if (Node->Cell->Candidates[D]) {
                ++N;
                ++ColumnCount[Node->X][D];
                ++RowCount[Node->Y][D];
                ++BlockCount[B][D];
                Last = D;
            }
        }
        if (N == 1) {
            Changed = true;
            Node = PlaceDigit(Node, Last);
        } else {
            Node = Node->Next;
        }
    }
    if (Changed)
        FSolver.AddStep();

    // Hidden singles: the only open cell of a unit that still has a digit.
    auto Settle = [&](TSudokuCell& Cell, std::uint8_t D) {
        if (Cell.Candidates[D] && Cell.OpenCell != nullptr) {
            PlaceDigit(Cell.OpenCell, D);
            Changed = true;
        }
    };
    for (int I = 1; I <= 9; ++I) {
        for (std::uint8_t D = 1; D <= 9; ++D) {
            if (ColumnCount[I][D] == 1)
                for (int Y = 1; Y <= 9; ++Y)
                    Settle(FGrid[I][Y], D);
            if (RowCount[I][D] == 1)
                for (int X = 1; X <= 9; ++X)
                    Settle(FGrid[X][I], D);
            if (BlockCount[I][D] == 1) {
                const TBlockBounds& B = BlockBounds[I];
                for (int X = B.FromX; X <= B.ToX; ++X)
                    for (int Y = B.FromY; Y <= B.ToY; ++Y)
                        Settle(FGrid[X][Y], D);
            }
        }
    }
    // Changed covers the walk too: a pass that settled cells only in the
    // walk records the same grid twice.
    if (Changed)
        FSolver.AddStep();
    return Changed;
}

TOpenCell* TSolveWorkArea::PlaceDigit(TOpenCell* Node, std::uint8_t Digit)
{
    TSudokuCell* Cell = Node->Cell;
    Cell->Value = Digit;
    Cell->Candidates = {};
    Cell->Candidates[Digit] = true;
    ColumnDigits[Node->X][Digit] = true;
    RowDigits[Node->Y][Digit] = true;
    BlockDigits[BlockOf[Node->Y][Node->X]][Digit] = true;
    if (Node->Prev != nullptr)
        Node->Prev->Next = Node->Next;
    if (Node->Next != nullptr)
        Node->Next->Prev = Node->Prev;
    TOpenCell* Result = Node->Next;
    Cell->OpenCell = nullptr;
    delete Node;
    return Result;
}
