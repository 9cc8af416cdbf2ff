#pragma once
// The pruned search: the same first assignment as the fixed-order search of
// the combination phase (open cells in list order, digits ascending), found
// with digit masks, propagation and a most-constrained-first completion
// test; and the count of the complete grids that extend the givens.
//
// The problem it solves is read once, at the start: the open cells, each
// with its domain (its candidates less the digits marked in its column, row
// and block), and for every column, row and block its open cells and its
// free digits. An assignment gives every open cell a digit of its domain,
// no two open cells of a unit the same digit. Only what holds in every
// assignment prunes the search:
// - a digit given to a cell leaves the domains of the open cells it shares
//   a unit with; a cell with one digit left takes it; a cell with none ends
//   the branch;
// - a unit whose open cells, together, have fewer digits than cells ends
//   the branch; one whose open cells have exactly as many digits as cells
//   must use each of them, so a digit with one place left there goes to it.
//   A unit with more digits than cells (its settled cells repeat a digit)
//   tells nothing of where a digit goes.
//
// Nothing is allocated: the states of every level live in the object, which
// lives on the caller's stack. The search never touches the grid or the
// work area; the caller writes the result.

#include <array>
#include <cstdint>

class TPrunedSearch {
public:
    // Stop test called once per node of the search; it may raise, which
    // ends the search (nothing is written then).
    using TPoll = void (*)(void* Context);

    TPrunedSearch() = default;
    TPrunedSearch(const TPrunedSearch&) = delete;
    TPrunedSearch& operator=(const TPrunedSearch&) = delete;

    // The problem. Cells are numbered 0..80 in row order (9 * (Y - 1) +
    // X - 1). OpenCell marks a cell open with its domain (bit d - 1 for
    // digit d); the free digits of a unit are those that no given or
    // settled cell of it holds. Units: 0..8 the rows, 9..17 the columns,
    // 18..26 the blocks. Call Begin, then OpenCell for each open cell and
    // FreeDigits for each unit, then Finish.
    void Begin();
    void OpenCell(int Cell, std::uint16_t Domain);
    void FreeDigits(int Unit, std::uint16_t Digits);
    void Finish();

    void SetPoll(TPoll NewPoll, void* Context)
    {
        FPoll = NewPoll;
        FPollContext = Context;
    }

    // The first assignment in list order with ascending digits. True when
    // there is one; Result()[Cell] is then its digit for every open cell.
    // The fixed-order search visits at most Budget nodes before the
    // completion tests take over (tests give 0 to reach those at once).
    bool FindFirst(int Budget = FixedOrderBudget);
    // The number of assignments, counted up to Limit (at least 1).
    std::uint64_t Count(std::uint64_t Limit);

    const std::array<std::uint8_t, 81>& Result() const { return FResult; }
    // Nodes visited by the last FindFirst or Count.
    std::uint64_t Nodes() const { return FNodes; }

    // The fixed-order search with propagation visits at most this many
    // nodes before the completion tests take over: enough for nearly every
    // puzzle with one solution, few enough that a puzzle with many costs
    // little before the tests start.
    static constexpr int FixedOrderBudget = 200;

private:
    static constexpr std::uint16_t Digits = 0x1FF;
    static constexpr std::uint16_t Assigned = 0x200;

    // What changes along the search, copied from level to level.
    struct TState {
        std::array<std::uint16_t, 81> Domain; // digits; Assigned once the cell has its digit
        std::uint64_t Unset[2];               // open cells without their digit, bit per cell
    };

    struct TUnit {
        std::uint8_t Cells[9];
        std::uint8_t Size = 0;     // open cells of the unit
        std::uint16_t Free = 0;    // free digits
        bool Exact = false;        // as many free digits as open cells
    };

    // Resets the search and propagates the problem's own singles into
    // FStack[0]; false when that already shows there is no assignment.
    bool StartAtRoot(bool Record);
    bool Assign(TState& S, int Cell, std::uint16_t Bit);
    bool Propagate(TState& S);
    // Gives Cell the digit Bit in S and propagates; false on a contradiction.
    bool Place(TState& S, int Cell, std::uint16_t Bit);
    int MostConstrained(const TState& S) const;
    std::uint64_t SearchAll(int Depth, std::uint64_t Limit);
    int FixedOrder(int Depth, int& Budget);
    bool Probe();
    void Record(const TState& S);
    void Poll()
    {
        ++FNodes;
        if (FPoll != nullptr)
            FPoll(FPollContext);
    }

    // The problem.
    std::array<TUnit, 27> FUnits{};
    std::array<std::uint8_t, 81> FPeerCount{};
    std::array<std::array<std::uint8_t, 20>, 81> FPeers; // the first FPeerCount of each

    std::array<bool, 81> FOpen{};
    int FOpenCount = 0;
    TState FRoot{};

    // The search.
    // Left uninitialised: each entry is written before it is read, and a
    // solve of an easy puzzle should not pay for clearing them.
    std::array<TState, 83> FStack;
    std::array<std::uint8_t, 81> FQueue; // each cell at most once: it has one digit left only once
    int FQueueSize = 0;
    std::uint32_t FDirty = 0; // units whose cells' domains changed since they were last looked at
    std::array<std::uint8_t, 81> FResult;
    std::array<std::uint8_t, 81> FSecond;
    int FFound = 0;
    bool FKeepTwo = false;
    bool FRecord = true;
    std::uint64_t FNodes = 0;
    TPoll FPoll = nullptr;
    void* FPollContext = nullptr;
};
