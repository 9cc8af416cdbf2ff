#pragma once
// The work area of one solve: the digit tables, the count tables of the
// singles pass and the list of open cells. It lives on the stack of
// SolveGrid and dies with it; nothing of it is kept in the solver.

#include "PrunedSearch.h"
#include "SudokuSolverClasses.h"

using TDigitTable = TArray1<TDigitSet, 9>;                  // [unit 1..9][digit 1..9]
using TCountTable = TArray1<TArray1<std::uint8_t, 9>, 9>;  // [unit 1..9][digit 1..9]

class TSolveWorkArea {
public:
    explicit TSolveWorkArea(TSudokuSolver& Solver)
        : FSolver(Solver), FGrid(Solver.FGrid), FStopFlag(Solver.StopFlag),
          FPolling(Solver.StopFlag != nullptr || Solver.SearchNodeLimit != 0)
    {
    }
    // The nodes still open when the solve ends go with the work area.
    ~TSolveWorkArea() { TSudokuSolver::FreeOpenCells(Head()); }
    TSolveWorkArea(const TSolveWorkArea&) = delete;
    TSolveWorkArea& operator=(const TSolveWorkArea&) = delete;

    // Preparation: fixes the givens, sets the candidates, marks the digit
    // tables and builds the open-cell list; raises on a repeated given.
    void PrepareCells();
    TOpenCell* Head() const { return Sentinel.Next; }

    // Deduction.
    bool ReduceCandidates();
    bool FindSingles(TOpenCell* First);
    TOpenCell* PlaceDigit(TOpenCell* Node, std::uint8_t Digit);

    // Combination.
    bool TryDigit(std::uint8_t X, std::uint8_t Y, std::uint8_t Digit);
    void ReleaseDigit(std::uint8_t X, std::uint8_t Y, std::uint8_t Digit);
    bool SolveByCombination(TOpenCell* Node);
    // The same result as SolveByCombination(Node), by the pruned search:
    // on success every open cell from Node on holds its digit, else each
    // keeps Value 0; the tables and the candidates are left unchanged.
    // FixedOrderBudget: see TPrunedSearch::FindFirst.
    bool SolveByPrunedSearch(TOpenCell* Node, int FixedOrderBudget = TPrunedSearch::FixedOrderBudget);

    // The stop flag: CheckStop reads it now, PollStop every few thousand
    // calls, cheap enough for every node of a search. Both raise
    // ESolveStopped once it is set.
    void CheckStop() const
    {
        if (FStopFlag != nullptr && FStopFlag->load(std::memory_order_relaxed))
            throw ESolveStopped("solve stopped");
    }
    void PollStop()
    {
        if (FPolling && --FPollsLeft == 0) [[unlikely]] {
            FPollsLeft = PollInterval;
            CheckStop();
            CheckNodeLimit();
        }
    }
    // The search's node limit (a test's bound on the plain search), checked
    // at the same pace as the stop flag.
    void CheckNodeLimit()
    {
        FPolls += PollInterval;
        if (FSolver.SearchNodeLimit != 0 && FPolls >= FSolver.SearchNodeLimit)
            throw ESolveStopped("search node limit reached");
    }

    TDigitTable ColumnDigits{};
    TDigitTable RowDigits{};
    TDigitTable BlockDigits{};
    TCountTable ColumnCount{};
    TCountTable RowCount{};
    TCountTable BlockCount{};
    TOpenCell Sentinel{};

    // Calls of PollStop between two reads of the stop flag.
    static constexpr std::uint32_t PollInterval = 256;

private:

    TSudokuSolver& FSolver;
    TSudokuGrid& FGrid;
    const std::atomic<bool>* FStopFlag;
    bool FPolling; // a stop flag or a node limit is set
    std::uint32_t FPollsLeft = PollInterval;
    std::uint64_t FPolls = 0;
};
