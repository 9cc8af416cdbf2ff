#pragma once
// The Sudoku solver engine: cells, grids, the block tables and the solver.
//
// Coordinates: X is the column (1..9, the position of a character within a
// line of puzzle text), Y is the row (1..9, the line number). Digits are 1..9
// and 0 means no digit. Blocks are the nine 3x3 boxes numbered 1..9 left to
// right, then top to bottom. Every table is indexed from 1; recorded steps
// are numbered from 0.

#include "Exceptions.h"
#include "ObjectList.h"
#include "StepExplanation.h"
#include "TextLines.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// A fixed-size array whose indices run from 1 to N, as every table of the
// Sudoku model does.
template <class T, int N>
struct TArray1 {
    std::array<T, static_cast<size_t>(N)> Items{};

    constexpr T& operator[](int Index) { return Items[static_cast<size_t>(Index - 1)]; }
    constexpr const T& operator[](int Index) const { return Items[static_cast<size_t>(Index - 1)]; }
    friend bool operator==(const TArray1&, const TArray1&) = default;
};

// A set of digits: entry d is true while digit d (1..9) is in the set.
using TDigitSet = TArray1<bool, 9>;

struct TOpenCell;

struct TSudokuCell {
    std::uint8_t Given = 0;     // digit of the puzzle text, 0 for an empty cell
    std::uint8_t Value = 0;     // current digit, 0 while the cell has none
    bool Fixed = false;         // the digit is final and is shown
    TDigitSet Candidates{};     // digits still possible for the cell
    TOpenCell* OpenCell = nullptr; // node in the open-cell list while a solve runs

    friend bool operator==(const TSudokuCell&, const TSudokuCell&) = default;
};

// 81 cells indexed by X, then Y: cell (X, Y) is Grid[X][Y].
using TSudokuGrid = TArray1<TArray1<TSudokuCell, 9>, 9>;

// The candidate digits of a cell, ascending, owned by whoever receives it.
using TByteDynArray = std::vector<std::uint8_t>;

// Node of the list of open cells of one solve.
struct TOpenCell {
    TSudokuCell* Cell = nullptr;
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    TOpenCell* Next = nullptr;
    TOpenCell* Prev = nullptr;
};

struct TBlockBounds {
    std::uint8_t FromX, FromY, ToX, ToY;
};

namespace SudokuTables {
constexpr TArray1<TArray1<std::uint8_t, 9>, 9> MakeBlockOf()
{
    TArray1<TArray1<std::uint8_t, 9>, 9> Table{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Table[Y][X] = static_cast<std::uint8_t>(3 * ((Y - 1) / 3) + (X - 1) / 3 + 1);
    return Table;
}
constexpr TArray1<TBlockBounds, 9> MakeBlockBounds()
{
    TArray1<TBlockBounds, 9> Table{};
    for (int B = 1; B <= 9; ++B) {
        const auto FromX = static_cast<std::uint8_t>(3 * ((B - 1) % 3) + 1);
        const auto FromY = static_cast<std::uint8_t>(3 * ((B - 1) / 3) + 1);
        Table[B] = {FromX, FromY, static_cast<std::uint8_t>(FromX + 2), static_cast<std::uint8_t>(FromY + 2)};
    }
    return Table;
}
}

// Block number of cell (X, Y), looked up as BlockOf[Y][X].
inline constexpr TArray1<TArray1<std::uint8_t, 9>, 9> BlockOf = SudokuTables::MakeBlockOf();
// First and last column and row of each block.
inline constexpr TArray1<TBlockBounds, 9> BlockBounds = SudokuTables::MakeBlockBounds();

// True when every character of S is "0" to "9"; true for an empty string.
bool IsDigitString(const std::string& S);

class TSolveWorkArea;

// How the combination phase searches. Both give the same result: the first
// complete assignment of the open cells in list order with ascending
// digits, or none. Plain tries every digit in that order with no pruning;
// Pruned propagates each placement and tests for completions, and stays
// fast on puzzles where the plain search runs for hours.
enum class TSearchMethod { Pruned, Plain };

class TSudokuSolver {
public:
    TSudokuSolver() = default;
    virtual ~TSudokuSolver() = default;
    TSudokuSolver(const TSudokuSolver&) = delete;
    TSudokuSolver& operator=(const TSudokuSolver&) = delete;

    // Puzzle text in and result text out.
    void LoadFromStrings(const TStrings* Strings);
    // The same as LoadFromStrings of nine lines of nine digits: Givens holds
    // them row by row, each 0 to 9 (0 for an empty cell).
    void LoadGivens(const std::array<std::uint8_t, 81>& Givens);
    // The solver as a new one, its options kept: an empty grid, no step,
    // no explanation, no time and no phase flag. A batch solves its puzzles
    // one after the other with one solver so, allocating nothing for each.
    void Reset();
    void SaveToStrings(TStrings* Strings) const;
    // The lines that SaveToStrings writes: nine, the digit of each Fixed
    // cell and a space elsewhere.
    std::vector<std::string> ResultLines() const;
    bool CheckFormat(const TStrings& Strings) const;

    // Appends a copy of the live grid to the steps when KeepStep is on,
    // and beside it the explanation of a step of kind Kind made of what the
    // pass noted (see StepNotes).
    void AddStep(TStepKind Kind = TStepKind::Prepared);

    // The solve and its timing.
    bool Solve();
    bool SolveGrid();
    std::uint32_t MicroSeconds() const { return static_cast<std::uint32_t>(FMicroSeconds); }
    // The same reading whole, in 64 bits, as StopCounter gave it (the low
    // 32 bits wrap after 71 minutes 35 seconds).
    std::int64_t FullMicroSeconds() const { return FMicroSeconds; }
    std::string GetElapsedText() const;
    static void StartCounter(std::int64_t& Counter);
    static std::int64_t StopCounter(std::int64_t Start);
    static std::string FormatMicroSeconds(std::uint32_t Elapsed);

    // True when all 81 Values are digits and no column, row or block
    // repeats one; CheckSolution judges the live grid.
    bool CheckSolution() const;
    static bool CheckGrid(const TSudokuGrid& Grid);

    // Step queries.
    static TByteDynArray GridCandidates(const TSudokuGrid& Grid, std::uint8_t X, std::uint8_t Y);
    std::uint8_t GetValue(std::uint8_t X, std::uint8_t Y) const;
    TByteDynArray GetCandidates(std::uint8_t X, std::uint8_t Y) const;
    std::uint8_t GetStepValue(int Step, std::uint8_t X, std::uint8_t Y) const;
    TByteDynArray GetStepCandidates(int Step, std::uint8_t X, std::uint8_t Y) const;
    // The whole grid of step Step, which GetStepValue and GetStepCandidates
    // read cell by cell (the live grid when steps are not kept); the same
    // index error.
    const TSudokuGrid& GetStepGrid(int Step) const;
    int StepCount() const;
    // Why step Step looks as it does; the same index error as the step
    // list outside 0..ExplanationCount()-1. Every recorded step has one,
    // unless NoExplanations was set.
    const TStepExplanation& GetStepExplanation(int Step) const;
    int ExplanationCount() const;

    // Read-only view of the live grid, for callers that inspect a whole solve.
    const TSudokuGrid& Grid() const { return FGrid; }

private:
    friend class TSolveWorkArea;

    // Where the passes note what they do for the next step's explanation:
    // only while steps are kept and explained, so that a solve without
    // them does no more than test for null.
    TStepExplanation* StepNotes() { return KeepStep && !NoExplanations ? &FNotes : nullptr; }

    TSudokuGrid FGrid{};
    std::int64_t FMicroSeconds = 0;
    TObjectList<TSudokuGrid> FSteps; // the recorded steps, owned
    TObjectList<TStepExplanation> FExplanations; // one per step, the same numbers
    TStepExplanation FNotes; // what the pass in progress did
    // The cells a singles pass found open, to tell which it settled.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> FNotedCells;

public:
    bool KeepStep = false;
    bool AllowDeductionSolve = false;
    bool DeductionSolveNeeded = false;
    bool AllowCombinationSolve = false;
    bool CombinationSolveNeeded = false;
    // When set, steps are recorded without their explanations. Set it, or
    // not, for every solve of a solver alike: the explanations have the
    // steps' numbers only when all of them have one.
    bool NoExplanations = false;
    // When set, and set to true while a solve runs, Solve raises
    // ESolveStopped soon after; a solve that is not stopped is unchanged.
    const std::atomic<bool>* StopFlag = nullptr;
    TSearchMethod SearchMethod = TSearchMethod::Pruned;
    // When not 0, the search raises ESolveStopped after about this many
    // nodes (rounded up to the stop flag's polling interval): a bound for
    // tests that run the plain search on puzzles it could take hours over.
    std::uint64_t SearchNodeLimit = 0;
    // For tests: when not negative, the pruned search's nodes in list order
    // before its completion tests take over (0: they start at once). The
    // result is the same whatever it is.
    int FixedOrderBudget = -1;
};

// The number of complete grids that keep every given of Grid, counted up to
// Limit: what the puzzle allows, whatever a solve did to the other cells.
// The givens must not repeat a digit in a column, row or block (a solve
// that did not raise has checked that). A set StopFlag raises ESolveStopped
// soon after.
std::uint64_t CountSolutions(const TSudokuGrid& Grid, std::uint64_t Limit,
                             const std::atomic<bool>* StopFlag = nullptr);
