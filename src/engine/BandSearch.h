#pragma once
// The pruned search on bit sets per band: for every digit and every band
// (three rows), the 27 cells where the digit can still go. It finds the same
// first assignment as the fixed-order search of the combination phase (open
// cells in list order, digits ascending) and counts completions, for the
// problems that are a plain Sudoku: the settled cells repeat no digit in any
// unit, so every complete assignment puts each digit exactly once in every
// row, column and block. (A problem whose settled cells repeat a digit,
// which deduction can leave in a puzzle without a solution, goes to
// TPrunedSearch, whose rules hold there too.)
//
// Propagation, all of it true in every complete assignment:
// - a cell that gets a digit leaves its row, column and block without it;
//   a cell with one digit left takes it, one with none ends the branch;
// - a digit with one place left in a row, a column or a block goes there;
// - in a band, a digit goes once into each of its three rows and once into
//   each of its three blocks, so the mini-rows (where a row meets a block)
//   that it uses are three, one in each row and each block: a mini-row that
//   no such choice uses loses the digit (locked candidates both ways, and
//   the band's completion test); the same for the mini-columns of a stack.
//
// Nothing is allocated: the boards of every level live in the object, which
// lives on the caller's stack.

#include <array>
#include <cstdint>
#include <utility>

class TBandSearch {
public:
    // Stop test called once per node of the search; it may raise, which
    // ends the search.
    using TPoll = void (*)(void* Context);

    TBandSearch() = default;
    TBandSearch(const TBandSearch&) = delete;
    TBandSearch& operator=(const TBandSearch&) = delete;

    // The problem, cells numbered 0..80 in row order: Settled[Cell] is the
    // digit of a settled cell or 0 for an open one, whose digits are then
    // Domain[Cell] (bit d - 1 for digit d). False, with nothing loaded, when
    // the settled cells repeat a digit in a row, a column or a block.
    bool Load(const std::array<std::uint8_t, 81>& Settled, const std::array<std::uint16_t, 81>& Domain);

    void SetPoll(TPoll NewPoll, void* Context)
    {
        FPoll = NewPoll;
        FPollContext = Context;
    }

    // Another search that takes turns with this one on a completion test of
    // FindFirst that this one has not settled in TestNodes nodes (each then
    // from the start with four times the nodes of its last turn): some
    // boards without a completion take these rules hundreds of thousands of
    // nodes to refute, and richer rules a few hundred. It is given the
    // test's board as Load takes a problem (the settled cells' digits, the
    // open cells' domains) and a limit of its own nodes, and gives 1 with a
    // completion in Result (the digit of every open cell), 0 when there is
    // none, or -1 when it gave up at the limit; Nodes is what it visited.
    // Each of its nodes counts as NodeWorth of this search's against a node
    // limit. None by default: the tests are then this search's alone.
    // TestHalfNodesPerCell, when not 0, raises TestNodes for a test's board
    // to that many half nodes for each of its open cells: a descent that
    // finds a completion takes about a node a cell, and a first turn
    // shorter than that cuts every descent of a sparse board.
    using TOtherSearch = int (*)(void* Context, const std::array<std::uint8_t, 81>& Settled,
                                 const std::array<std::uint16_t, 81>& Domain, std::uint64_t NodeLimit,
                                 std::array<std::uint8_t, 81>& Result, std::uint64_t& Nodes);
    void SetOtherSearch(TOtherSearch Search, void* Context, std::uint64_t NodeWorth, std::uint64_t TestNodes,
                        std::uint64_t TestHalfNodesPerCell = 0)
    {
        FOther = Search;
        FOtherContext = Context;
        FOtherWorth = NodeWorth;
        FTestNodes = TestNodes;
        FTestHalfNodesPerCell = TestHalfNodesPerCell;
    }

    // The first assignment in list order with ascending digits. True when
    // there is one; Result()[Cell] is then its digit for every open cell.
    // The search in list order visits at most Budget nodes before the
    // completion tests take over (0: the tests from the root).
    bool FindFirst(int Budget = FixedOrderBudget);
    // The number of assignments, counted up to Limit.
    std::uint64_t Count(std::uint64_t Limit);
    // The same two, giving up after NodeLimit nodes: FindFirstWithin gives
    // 1 or 0 as FindFirst gives true or false, -1 when it gave up;
    // CountWithin gives false when it gave up, else true with the count in
    // Count. A count gets CountRoomPerFound nodes more for each assignment
    // it counts: it visits about two nodes for each, so a count of many is
    // not given up for their number alone, while one that finds none is
    // still given up after NodeLimit.
    // A FindFirst or FindFirstWithin that follows a FindFirstWithin that
    // gave up, on the same problem, starts its search for two completions
    // at the start that the limit cut short (the caller's next, larger
    // turn), with as many nodes as that start had: the smaller ones gave
    // up before. A FindFirstWithin that follows one that gave up in its
    // completion tests goes on with them, from the cell and the board
    // where they were cut short, and in the test that was cut from the
    // turn that was cut (a FindFirst starts again). A
    // FindFirstWithin that finishes leaves the next to start from the
    // first.
    int FindFirstWithin(int Budget, std::uint64_t NodeLimit);
    bool CountWithin(std::uint64_t Limit, std::uint64_t NodeLimit, std::uint64_t& Count);

    const std::array<std::uint8_t, 81>& Result() const { return FResult; }
    // Whether the last FindFirstWithin gave up in the completion tests,
    // after it found an assignment, with the next to go on with them.
    bool Probing() const { return FProbeCell >= 0; }
    // Nodes visited by the last FindFirst or Count.
    std::uint64_t Nodes() const { return FNodes; }

    // The nodes in list order before the completion tests. Most puzzles
    // with one solution are solved in list order within a few dozen nodes;
    // one that needs a few hundred is most often solved sooner by the
    // completion tests (whose first test, for two completions, is all the
    // work when there is one), and a puzzle with many solutions costs
    // little before they start.
    static constexpr int FixedOrderBudget = 100;
    static constexpr std::uint64_t CountRoomPerFound = 4;
    // The nodes of the first start of SearchRestarting: more than most
    // puzzles with one solution need for both completions.
    static constexpr std::uint64_t RestartNodes = 300;

private:
    // What changes along the search, copied from level to level.
    struct TBoard {
        std::array<std::uint32_t, 27> Places; // [9 * band + digit]: bit 9 * row + column within the band
        std::array<std::uint32_t, 3> Open;     // cells of each band still without their digit
        // Per digit, the columns (bit 9 * band + column) where it had places
        // when its stack rules last held: while they stay the same, so do
        // the stack rules' conclusions.
        std::array<std::uint32_t, 9> StackColumns;
    };

    bool StartAtRoot();
    // Gives the cell at bit Bit of band Band the digit D; false when the
    // cell cannot take it. Marks the digits whose places changed.
    bool Settle(TBoard& B, int Band, int Bit, int D);
    // The same for a cell that has no other digit left.
    bool SettleLone(TBoard& B, int Band, int Bit, int D);
    // The cells of Cells (in band Band) leave every digit's places, whose
    // digits that lose one are marked.
    void LeaveBand(TBoard& B, int Band, std::uint32_t Cells);
    // The band and stack rules for digit D, after its places changed.
    bool UpdateDigit(TBoard& B, int D);
    // Leaves the cells of Must0..2 (bands 0..2) with the digit D alone.
    void KeepOnly(TBoard& B, int D, std::uint32_t Must0, std::uint32_t Must1, std::uint32_t Must2);
    // Settles every open cell with one digit left; false when a cell has
    // none, or two cells of a unit must take one digit.
    bool SettleSingleCells(TBoard& B);
    bool Propagate(TBoard& B);
    // Settles Bit of Band to D in a copy of level Depth into level Depth + 1.
    [[gnu::always_inline]] inline bool Branch(int Depth, int Band, int Bit, int D);
    // What a node of the completion tests branches on: the digits of an
    // open cell (Digit < 0), or the places of digit Digit in a unit, band
    // by band; Band < 0 when every cell has its digit.
    struct TChoice {
        int Band = -1;
        int Bit = 0;
        int Digit = -1;
        std::array<std::uint32_t, 3> Places{};
    };
    TChoice MostConstrained(const TBoard& B) const;
    // The unit where a digit has the fewest open places, two at least, into
    // Choice; their number, or 10 when no unit has two.
    int FewestPlaces(const TBoard& B, TChoice& Choice) const;
    std::uint64_t SearchAll(int Depth, std::uint64_t Limit);
    // SearchAll from the root for two completions, started again with
    // twice the nodes each time that it has not found the first within its
    // nodes: a search can go deep into a region without a completion where
    // other first choices find one at once (a sparse board with many
    // completions, most often). From the first completion on, the search
    // goes on within the caller's limit alone. None: the root has no
    // completion; Only: it has one, in FResult; Several: it may have more
    // than the one in FResult (the smaller of two found, or the one that
    // the other search found).
    enum class TRootFound { None, Only, Several };
    TRootFound SearchRestarting();
    std::uint64_t SearchPlaces(int Depth, int D, const std::array<std::uint32_t, 3>& Places, std::uint64_t Limit);
    int FixedOrder(int Depth, int& Budget);
    bool Probe();
    // Whether the board of level 1 has a completion (then in FResult),
    // trying first the digits of the one known.
    std::uint64_t FindAnyCompletion();
    // The same, in turns with the other search when this one needs more
    // than FTestNodes nodes for it.
    bool TestCompletion();
    // Takes digit D's place (Band, Bit) from B, where no completion has it,
    // and propagates; false when B is then left without a completion.
    bool TakePlace(TBoard& B, int Band, int Bit, int D);
    // Tries every place of a digit at the board of level Depth alone, and
    // takes those that propagation refutes; false when that leaves no
    // completion.
    bool Prune(int Depth);
    // A board as the other search takes it, made once for all its turns.
    struct TExported {
        bool Done = false;
        std::array<std::uint8_t, 81> Settled{};
        std::array<std::uint16_t, 81> Domain{};
    };
    // A turn of the other search at board B, with Nodes of this search's
    // nodes at its worth, within Limit (FOut past it): 1 with a
    // completion in FResult, 0 when B has none, -1 when it gave up.
    int OtherTurn(const TBoard& B, TExported& Exported, std::uint64_t Nodes, std::uint64_t Limit);
    void Record(const TBoard& B, std::array<std::uint8_t, 81>& Into) const;
    // A board as Load takes a problem: the digits of the cells no longer
    // open, the places left to the open ones.
    static void AsProblem(const TBoard& B, std::array<std::uint8_t, 81>& Settled, std::array<std::uint16_t, 81>& Domain);
    void Poll()
    {
        ++FNodes;
        if (FPoll != nullptr)
            FPoll(FPollContext);
        if (FNodes > FNodeLimit) [[unlikely]]
            FOut = true;
    }

    TBoard FRoot{};
    // Left uninitialised: each level is written before it is read.
    std::array<TBoard, 82> FStack;
    std::uint32_t FDirty = 0; // bit 9 * band + digit: places changed since the rules last looked at them
    // Where the last contradiction was found (units as bits: rows 0..8,
    // columns 9..17, blocks 18..26), and how often each unit was there.
    std::uint32_t FConflict = 0;
    std::array<std::uint32_t, 27> FWeight{};
    bool Conflict(std::uint32_t Units)
    {
        FConflict = Units;
        return false;
    }
    std::array<std::uint8_t, 81> FResult{};
    std::array<std::uint8_t, 81> FSecond{};
    int FFound = 0;
    bool FRecord = true;
    bool FHinted = false; // the search for any completion tries FResult's digit first
    // The search the other way: where no cell has two digits, on the
    // fewest places of a digit in a unit rather than on a cell, and the
    // digits descending. Some boards that one way refutes or completes at
    // once take the other millions of nodes (both ways), and the two
    // taking turns costs at most a few times the better one.
    bool FOtherWay = false;
    // FOtherWay for a scope, as it was after it, whatever ends the scope.
    struct TOtherWay {
        TBandSearch& Search;
        bool Was;
        TOtherWay(TBandSearch& S, bool OtherWay) : Search(S), Was(std::exchange(S.FOtherWay, OtherWay)) {}
        ~TOtherWay() { Search.FOtherWay = Was; }
        TOtherWay(const TOtherWay&) = delete;
        TOtherWay& operator=(const TOtherWay&) = delete;
    };
    // The node limit and the restart flag, as they were before a start or
    // a turn set their own, whatever ends the scope (a result, the turn's
    // limit, a stop from the poll).
    struct TLimitKept {
        TBandSearch& Search;
        std::uint64_t Limit;
        bool Restarting;
        explicit TLimitKept(TBandSearch& S) : Search(S), Limit(S.FNodeLimit), Restarting(S.FRestarting) {}
        ~TLimitKept()
        {
            Search.FNodeLimit = Limit;
            Search.FRestarting = Restarting;
        }
        TLimitKept(const TLimitKept&) = delete;
        TLimitKept& operator=(const TLimitKept&) = delete;
    };
    std::uint64_t FNodes = 0;
    std::uint64_t FNodeLimit = ~std::uint64_t{0};
    // Set once a node passes FNodeLimit: from there every search returns at
    // once, making no node, and what it returns means nothing, until the
    // scope that set the limit (a start, a test's turn, the caller's turn)
    // takes note. (An exception would unwind the search's deep recursion,
    // at several times the cost of a node.)
    bool FOut = false;
    std::uint64_t FRoomPerFound = 0; // added to FNodeLimit for each assignment found
    int FFirstStart = 0; // the start of SearchRestarting to begin with: RestartNodes << FFirstStart nodes
    int FProbeCell = -1; // the cell where Probe was cut short, its board in FStack[0]; -1 when it was not
    // The step of its turns where the completion test that Probe was cut
    // short in stopped: twice the turn, and one more for the other
    // search's part of it.
    int FTestStep = 0;
    bool FRestarting = false;         // FNodeLimit ends a start of SearchRestarting...
    std::uint64_t FLimitPastRestarts = 0; // ...and becomes this at the first completion
    TPoll FPoll = nullptr;
    void* FPollContext = nullptr;
    TOtherSearch FOther = nullptr;
    void* FOtherContext = nullptr;
    std::uint64_t FOtherWorth = 1;
    std::uint64_t FTestNodes = 0;
    std::uint64_t FTestHalfNodesPerCell = 0;
};
