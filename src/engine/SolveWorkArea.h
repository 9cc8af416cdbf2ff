#pragma once
// The work area of one solve: the digit tables, the count tables of the
// singles pass and the list of open cells, whose nodes live in a fixed
// array of the work area (a solve allocates nothing for them). It lives on
// the stack of SolveGrid and dies with it; nothing of it is kept in the
// solver.

#include "PrunedSearch.h"
#include "SudokuSolverClasses.h"

using TDigitTable = TArray1<TDigitSet, 9>;                  // [unit 1..9][digit 1..9]
using TCountTable = TArray1<TArray1<std::uint8_t, 9>, 9>;  // [unit 1..9][digit 1..9]

// The stop test of a search, cheap enough for every node: Poll counts the
// node and, every PollInterval calls, reads the stop flag and compares the
// nodes with the node limit (0 for none), raising ESolveStopped when the
// flag is set or the limit reached.
class TStopCountdown {
public:
    explicit TStopCountdown(const std::atomic<bool>* StopFlag, std::uint64_t NodeLimit = 0)
        : FStopFlag(StopFlag), FNodeLimit(NodeLimit)
    {
    }
    bool Active() const { return FStopFlag != nullptr || FNodeLimit != 0; }
    // Reads the stop flag now.
    void CheckStop() const
    {
        if (FStopFlag != nullptr && FStopFlag->load(std::memory_order_relaxed))
            throw ESolveStopped("solve stopped");
    }
    void Poll()
    {
        if (--FPollsLeft == 0) [[unlikely]] {
            FPollsLeft = PollInterval;
            CheckStop();
            FPolls += PollInterval;
            if (FNodeLimit != 0 && FPolls >= FNodeLimit)
                throw ESolveStopped("search node limit reached");
        }
    }

    // Calls of Poll between two reads of the stop flag.
    static constexpr std::uint32_t PollInterval = 256;

private:
    const std::atomic<bool>* FStopFlag;
    std::uint64_t FNodeLimit;
    std::uint32_t FPollsLeft = PollInterval;
    std::uint64_t FPolls = 0;
};

class TSolveWorkArea {
public:
    explicit TSolveWorkArea(TSudokuSolver& Solver)
        : FSolver(Solver), FGrid(Solver.FGrid), FStop(Solver.StopFlag, Solver.SearchNodeLimit),
          FPolling(FStop.Active())
    {
    }
    // The nodes still open when the solve ends go with the work area: no
    // cell keeps pointing at one.
    ~TSolveWorkArea()
    {
        for (TOpenCell* Node = Head(); Node != nullptr; Node = Node->Next)
            Node->Cell->OpenCell = nullptr;
    }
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
    // keeps Value 0; the tables and the candidates are left unchanged. The
    // solver's FixedOrderBudget, when not negative, replaces each search's
    // own (see TBandSearch::FindFirst and TPrunedSearch::FindFirst).
    bool SolveByPrunedSearch(TOpenCell* Node);

    // The stop flag and the node limit of a test (TStopCountdown):
    // CheckStop reads the flag now; PollStop counts a node of a search and
    // tests both every few thousand calls.
    void CheckStop() const { FStop.CheckStop(); }
    void PollStop()
    {
        if (FPolling)
            FStop.Poll();
    }

    TDigitTable ColumnDigits{};
    TDigitTable RowDigits{};
    TDigitTable BlockDigits{};
    // The counts of the last singles pass, filled only while steps are
    // explained (their notes read them).
    TCountTable ColumnCount{};
    TCountTable RowCount{};
    TCountTable BlockCount{};
    TOpenCell Sentinel{};

private:
    // Notes a cell that was given or just settled: it still holds its
    // digit as its one candidate, which the next elimination pass removes.
    void NoteSettled(int X, int Y)
    {
        FSettled[static_cast<size_t>(FSettledCount++)] = {static_cast<std::uint8_t>(X), static_cast<std::uint8_t>(Y)};
    }

    TSudokuSolver& FSolver;
    TSudokuGrid& FGrid;
    TStopCountdown FStop;
    bool FPolling; // a stop flag or a node limit is set
    // The open-cell nodes, one for each cell that the preparation found
    // open, in list order.
    std::array<TOpenCell, 81> FNodes;
    // For each node: its cell's candidates as bits, kept equal to them while
    // the cell is open (the deduction reads them at every pass; only the
    // preparation and the elimination change an open cell's candidates),
    // and its block.
    struct TNodeBits {
        unsigned Candidates; // bit d - 1 for digit d
        std::uint8_t Block;
    };
    std::array<TNodeBits, 81> FNodeBits;
    TNodeBits& BitsOf(const TOpenCell* Node) { return FNodeBits[static_cast<size_t>(Node - FNodes.data())]; }
    // The cells given or settled since the last elimination pass: with the
    // open cells, the only ones whose candidates that pass can change (every
    // other cell is settled and has lost its digit already).
    struct TPlace {
        std::uint8_t X, Y;
    };
    std::array<TPlace, 81> FSettled;
    int FSettledCount = 0;
};
