#pragma once
// A solver with a work area prepared from a puzzle, for tests of the inner
// passes of a solve.

#include "SolveWorkArea.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

class WorkAreaFixture : public ::testing::Test {
protected:
    void Prepare(const Samples::TLines& Lines)
    {
        Work.reset();
        Solver = MakeLoadedSolver(Lines);
        Work = std::make_unique<TSolveWorkArea>(*Solver);
        Work->PrepareCells();
    }
    int OpenCount() const
    {
        int N = 0;
        for (TOpenCell* Node = Work->Head(); Node != nullptr; Node = Node->Next)
            ++N;
        return N;
    }
    const TSudokuCell& Cell(int X, int Y) const { return Solver->Grid()[X][Y]; }

    struct TTables {
        TDigitTable Column, Row, Block;
        bool operator==(const TTables&) const = default;
    };
    TTables Tables() const { return {Work->ColumnDigits, Work->RowDigits, Work->BlockDigits}; }

    std::unique_ptr<TSudokuSolver> Solver;
    std::unique_ptr<TSolveWorkArea> Work; // declared last: freed before its solver
};
