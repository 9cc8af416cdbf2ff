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
//   must still match its cells to distinct digits: without such a matching
//   the branch ends, and a digit that every matching uses is needed there
//   as in the other units;
// - bands and stacks: a digit that a unit needs and that has its places
//   there on one mini-line (the three cells where a row or a column meets
//   a block) is on that mini-line, so it leaves the rest of the other unit
//   through it (locked candidates, from the block to the line and from the
//   line to the block); and across the three lines and three blocks of a
//   band, each digit must find distinct blocks for the lines that need it
//   and distinct lines for the blocks that need it, or the branch ends;
// - counts: each digit goes into as many rows as columns and blocks, at
//   least as often as the units of one kind that need it and at most as
//   often as those of one kind where it can go, and all the counts add up
//   to the open cells. Where settled cells repeat a digit, the last ties
//   the digits together: a digit that must be placed as often as the units
//   of one kind can take it goes into each of them, and one that the units
//   needing it already place as often as it can be placed leaves the
//   others of their kind.
// Where settled cells repeat a digit, the search branches first on the
// digit that a unit with one free digit more than open cells leaves unused.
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

    // Units: 0..8 the rows, 9..17 the columns, 18..26 the blocks, each from
    // the top or the left, as the 1-based Y, X and block number less one.
    static constexpr int RowUnit(int Y) { return Y - 1; }
    static constexpr int ColumnUnit(int X) { return 9 + X - 1; }
    static constexpr int BlockUnit(int Block) { return 18 + Block - 1; }
    // The cell number of (X, Y) and the three units of a cell number.
    static constexpr int CellOf(int X, int Y) { return 9 * (Y - 1) + X - 1; }
    static constexpr std::array<int, 3> UnitsOfCell(int Cell)
    {
        return {RowUnit(Cell / 9 + 1), ColumnUnit(Cell % 9 + 1), BlockUnit(3 * (Cell / 27) + Cell % 9 / 3 + 1)};
    }

    TPrunedSearch() = default;
    TPrunedSearch(const TPrunedSearch&) = delete;
    TPrunedSearch& operator=(const TPrunedSearch&) = delete;

    // The problem. Cells are numbered 0..80 in row order (9 * (Y - 1) +
    // X - 1). OpenCell marks a cell open with its domain (bit d - 1 for
    // digit d); the free digits of a unit are those that no given or
    // settled cell of it holds. Units are numbered as RowUnit, ColumnUnit
    // and BlockUnit say. Call Begin, then OpenCell for each open cell and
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
    // completion tests take over; tests give 0 to reach those at once,
    // with all the propagation from the root (no light search first).
    bool FindFirst(int Budget = FixedOrderBudget);
    // The number of assignments, counted up to Limit (at least 1).
    std::uint64_t Count(std::uint64_t Limit);
    // The same two with all the rules from the root, giving up after
    // NodeLimit nodes: FindFirstWithin gives 1 or 0 as FindFirst(0) gives
    // true or false, -1 when it gave up; CountWithin gives false when it
    // gave up, else true with the count in Count.
    int FindFirstWithin(std::uint64_t NodeLimit);
    // Any assignment, not the first: 1 with it in Result(), 0 when there is
    // none, -1 when it gave up after NodeLimit nodes.
    int FindAnyWithin(std::uint64_t NodeLimit);
    bool CountWithin(std::uint64_t Limit, std::uint64_t NodeLimit, std::uint64_t& Count);

    const std::array<std::uint8_t, 81>& Result() const { return FResult; }
    // Nodes visited by the last FindFirst or Count.
    std::uint64_t Nodes() const { return FNodes; }

    // The fixed-order search with propagation visits at most this many
    // nodes before the completion tests take over: enough for nearly every
    // puzzle with one solution, few enough that a puzzle with many costs
    // little before the tests start.
    static constexpr int FixedOrderBudget = 200;
    // The same where settled cells repeat a digit: the search in list
    // order, then with all the rules at every node, costs more a node, and
    // the states that have an assignment mostly find it in a few dozen.
    // Then it takes turns with the search most constrained first, each
    // from the start, the most constrained with four times the nodes of
    // the turn in list order before it, and that one four times its last.
    static constexpr int IrregularFixedOrderBudget = 40;
    // The nodes of a search with the propagation over cells and units
    // alone without finding a completion, before it starts again with all
    // of it.
    static constexpr std::uint64_t LightNodes = 1000;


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

    // A branching choice: a cell and its digits, or a digit and the cells of
    // a unit that needs it where it can go.
    struct TChoice {
        int Cell = -1;           // the cell to branch on, or -1
        std::uint16_t Bit = 0;   // with Cell < 0: the digit
        std::uint8_t Places[9];  // with Cell < 0: its places in the unit
        int PlaceCount = 0;
        // Or a unit with one digit more than open cells, and the digits
        // that it may leave unused: one of them is, and the others are used.
        int Spare = -1;
        std::uint16_t SpareDigits = 0;
    };

    // Resets the search and propagates the problem's own singles into
    // FStack[0]; false when that already shows there is no assignment.
    // Strong: with the bands and the subsets of units, else with cells
    // and units alone.
    bool StartAtRoot(bool Record, bool Strong);
    bool Assign(TState& S, int Cell, std::uint16_t Bit);
    // Takes the digits of Mask from Cell; false when that leaves the cell
    // without a digit or takes the one it has.
    bool Remove(TState& S, int Cell, std::uint16_t Mask);
    bool Propagate(TState& S);
    bool CheckUnits(TState& S);
    // The digits of a unit's cells, settled or open, together.
    std::uint16_t DigitsOfUnit(const TState& S, int Unit) const;
    // Each digit's count over the rows, the columns and the blocks, and,
    // with Matching, the rows and columns that need it matched.
    bool CheckDigits(TState& S, bool Matching);
    // The rows that need each digit (Need, by unit) matched to distinct
    // columns where it can go, and the columns to distinct rows; false
    // when some digit has no such matching.
    bool MatchDigitLines(const TState& S, const std::array<std::uint16_t, 27>& Need);
    // Takes from the open cells of a unit the digits that no matching of
    // its cells to distinct digits gives them.
    bool FilterByMatching(TState& S, int Unit);
    bool CheckBand(TState& S, int Band);
    // The digits that every assignment gives to an open cell of Unit, whose
    // open cells have the digits All together; false when those cells
    // cannot take distinct digits.
    bool Needed(const TState& S, int Unit, std::uint16_t All, std::uint16_t& Need) const;
    // The same for a unit with more digits than open cells.
    bool NeededWithSpare(const TState& S, int Unit, std::uint16_t All, std::uint16_t& Need) const;
    // Empties the queue and the sets of units and bands to look at, for a
    // new branch.
    void ClearPropagation();
    // Gives Cell the digit Bit in S and propagates; false on a contradiction.
    bool Place(TState& S, int Cell, std::uint16_t Bit);
    // Takes Bit from the open cells of Unit and propagates; false on a
    // contradiction.
    bool LeaveUnused(TState& S, int Unit, std::uint16_t Bit);
    TChoice MostConstrained(const TState& S) const;
    // Adds the last contradiction to the weights of its units.
    void Bump();
    std::uint64_t SearchAll(int Depth, std::uint64_t Limit);
    int FixedOrder(int Depth, int& Budget);
    bool Probe();
    void Record(const TState& S);
    // Called once per node: counts it, calls the stop test, and ends a
    // search that has used its nodes (FOut).
    void Poll()
    {
        ++FNodes;
        if (FPoll != nullptr)
            FPoll(FPollContext);
        if (FNodes > FNodeBudget) [[unlikely]]
            FOut = true;
    }
    bool FindFirstWith(int Budget, bool Strong);
    // The most constrained first, for two completions (the first two found
    // in FResult and FSecond): how many it found, 0 to 2. Within: with at
    // most Nodes nodes more, false when it gave up there, with Found left
    // as it was.
    std::uint64_t SearchTwo();
    bool SearchTwoWithin(std::uint64_t Nodes, std::uint64_t& Found);

    // The problem.
    std::array<TUnit, 27> FUnits{};
    std::array<std::uint8_t, 81> FPeerCount{};
    std::array<std::array<std::uint8_t, 20>, 81> FPeers; // the first FPeerCount of each

    std::array<bool, 81> FOpen{};
    bool FRegular = true; // every unit has as many free digits as open cells
    int FOpenCount = 0;
    TState FRoot{};

    // The search.
    // Left uninitialised: each entry is written before it is read, and a
    // solve of an easy puzzle should not pay for clearing them.
    std::array<TState, 83> FStack;
    std::array<std::uint8_t, 81> FQueue; // each cell at most once: it has one digit left only once
    int FQueueSize = 0;
    std::uint32_t FDirty = 0; // units whose cells' domains changed since they were last looked at
    std::uint32_t FDirtyBands = 0; // the same for the bands (bits 0..2) and the stacks (3..5)
    std::uint32_t FDirtyHall = 0;  // units looked at since they changed, but not matched
    // Whether the bands and the subsets of units are looked at: not in a
    // first, light search of a few hundred nodes, which most puzzles need
    // alone and where they cost more than they save.
    bool FStrong = true;
    // Whether the subsets of units are looked at. Not in a completion test
    // of the probe: there most boards have a completion (they differ from
    // the known one in a few cells), found in one descent, where matching
    // the units' cells to digits costs more than it prunes (a sixth of the
    // instructions on the hunted puzzles whose settled cells repeat a
    // digit, none saved elsewhere).
    bool FMatchUnits = true;
    // Whether a cell's digit in FResult, the known assignment, is tried
    // first: in a completion test of the probe, where the descent that
    // keeps to it finds most completions soonest (a fifth off the slowest
    // hunted puzzle, whose tests the digits in order sent astray).
    bool FHinted = false;
    // The rules of a completion test of the probe, for a scope.
    struct TProbeTest {
        TPrunedSearch& Search;
        explicit TProbeTest(TPrunedSearch& S) : Search(S)
        {
            S.FMatchUnits = false;
            S.FHinted = true;
        }
        ~TProbeTest()
        {
            Search.FMatchUnits = true;
            Search.FHinted = false;
        }
        TProbeTest(const TProbeTest&) = delete;
        TProbeTest& operator=(const TProbeTest&) = delete;
    };
    bool FFishDone = false;
    // Where the last contradiction was found (units), and how often each
    // unit was there: the choice of a cell weighs its units by this, so
    // that the search keeps to the region that fails rather than branching
    // elsewhere and meeting the same contradiction under every branch.
    std::uint32_t FConflict = 0;
    std::array<std::uint32_t, 27> FWeight{};
    std::array<std::uint8_t, 81> FResult;
    std::array<std::uint8_t, 81> FSecond;
    int FFound = 0;
    bool FKeepTwo = false;
    bool FRecord = true;
    std::uint64_t FNodes = 0;
    std::uint64_t FNodeBudget = ~std::uint64_t{0};
    // Set once a node passes FNodeBudget: from there the search returns at
    // once, making no node, and what it returns means nothing, until the
    // call or the turn that set the budget takes note (cheaper than an
    // exception through the recursion).
    bool FOut = false;
    TPoll FPoll = nullptr;
    void* FPollContext = nullptr;
};
