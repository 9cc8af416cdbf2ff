// The pruned search on its own: the first assignment where the plain search
// cannot be run to compare, the states that are not an ordinary Sudoku,
// the count of solutions, and the stop flag.

#include "PrunedSearch.h"
#include "SearchComparison.h"
#include "SolveWorkArea.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace {

using SearchComparison::GivensOf;
using SearchComparison::NotFirstInListOrder;

std::string OneLineOf(const std::vector<std::string>& Lines)
{
    std::string S;
    for (const auto& L : Lines)
        S += L;
    return S;
}

Samples::TLines Split(std::string Line)
{
    Samples::TLines Lines;
    for (char& C : Line)
        if (C == '.')
            C = '0';
    for (size_t Y = 0; Y < 9; ++Y)
        Lines.push_back(Line.substr(9 * Y, 9));
    return Lines;
}

// The problem of a puzzle's givens, as the search gets it without deduction.
void LoadGivens(TPrunedSearch& Search, const std::string& P)
{
    std::array<unsigned, 27> Held{};
    for (int I = 0; I < 81; ++I)
        if (P[static_cast<size_t>(I)] != '0')
            for (const int U : TPrunedSearch::UnitsOfCell(I))
                Held[static_cast<size_t>(U)] |= 1u << (P[static_cast<size_t>(I)] - '1');
    Search.Begin();
    for (int I = 0; I < 81; ++I)
        if (P[static_cast<size_t>(I)] == '0') {
            unsigned Taken = 0;
            for (const int U : TPrunedSearch::UnitsOfCell(I))
                Taken |= Held[static_cast<size_t>(U)];
            Search.OpenCell(I, static_cast<std::uint16_t>(~Taken));
        }
    for (size_t U = 0; U < 27; ++U)
        Search.FreeDigits(static_cast<int>(U), static_cast<std::uint16_t>(~Held[U]));
    Search.Finish();
}

bool SolveGivens(TPrunedSearch& Search, const std::string& P, int Budget)
{
    LoadGivens(Search, P);
    return Search.FindFirst(Budget);
}

// Sparse puzzles: the plain search ran for more than 50 minutes on the
// first; the second puts 9 8 7 ... in the first row of its only solution,
// so a search row by row with ascending digits meets every dead end first.
const char* const Sparse = "000000000000000000000000000000000000860000900000000000000000060009000000000000040";
const char* const AgainstRowByRow = "..............3.85..1.2.......5.7.....4...1...9.......5......73..2.1........4...9";
const char* const ThreeGivens = "000000000000000000000000000000050000000000000000300000000000000000000000000000007";
const char* const SparseWithRepeats = "000000000030000000000800000050000000050005000000000050000000000000000000000030200";

// Without deduction the search's problem is the puzzle's own, so the first
// assignment can be checked with the count: a valid grid that keeps the
// givens, and for every open cell, no completion of the cells before it
// with a smaller digit there.
TEST(PrunedSearch, FirstAssignmentWhereThePlainSearchTakesHours)
{
    for (const char* Puzzle : {Sparse, AgainstRowByRow, ThreeGivens}) {
        const TSolveRun Run = RunSolve(TStringList(Split(Puzzle)), Phases(false, true, false));
        ASSERT_TRUE(Run.Outcome.Solved) << Puzzle;
        const std::string Result = OneLineOf(Run.Outcome.Result);
        EXPECT_EQ(NotFirstInListOrder(Puzzle, Result), "") << Puzzle;
        EXPECT_EQ(CountSolutions(GivensOf(Result), 2), 1u);
        // The completion tests alone, from the first node, find it too.
        TPrunedSearch Search;
        ASSERT_TRUE(SolveGivens(Search, OneLineOf(Split(Puzzle)), 0));
        for (size_t I = 0; I < 81; ++I) {
            if (Puzzle[I] == '0' || Puzzle[I] == '.') {
                EXPECT_EQ(static_cast<char>('0' + Search.Result()[I]), Result[I]) << Puzzle << " cell " << I;
            }
        }
    }
    const TSolveRun Run = RunSolve(TStringList(Split(AgainstRowByRow)), Phases(true, true));
    EXPECT_EQ(Run.Outcome.Result[0], "987654321");
}

// A problem set up cell by cell: the open cells with their domains, every
// unit's free digits, and the first assignment's digit of each cell.
struct TProblem {
    std::vector<std::pair<int, std::uint16_t>> Cells; // cell 0..80, domain
    std::vector<std::pair<int, std::uint16_t>> Free;  // unit 0..26, digits; others: all nine
};

bool Solve(TPrunedSearch& Search, const TProblem& P)
{
    Search.Begin();
    for (const auto& [Cell, Domain] : P.Cells)
        Search.OpenCell(Cell, Domain);
    for (int U = 0; U < 27; ++U)
        Search.FreeDigits(U, 0x1FF);
    for (const auto& [Unit, Digits] : P.Free)
        Search.FreeDigits(Unit, Digits);
    Search.Finish();
    return Search.FindFirst();
}

constexpr std::uint16_t Bits(std::initializer_list<int> Digits)
{
    std::uint16_t B = 0;
    for (const int D : Digits)
        B = static_cast<std::uint16_t>(B | 1u << (D - 1));
    return B;
}

TEST(PrunedSearch, UnitWhoseSettledCellsRepeatADigitForcesNoDigitToItsOnlyPlace)
{
    // Row 1 has two open cells, (1, 1) with 1 or 2 and (4, 1) with 1 to 3,
    // and three free digits, as when its settled cells repeat one. 3 has one
    // place, but it need not be used: the first assignment is 1, 2.
    TPrunedSearch Search;
    ASSERT_TRUE(Solve(Search, {{{0, Bits({1, 2})}, {3, Bits({1, 2, 3})}}, {{0, Bits({1, 2, 3})}}}));
    EXPECT_EQ(Search.Result()[0], 1);
    EXPECT_EQ(Search.Result()[3], 2);
}

TEST(PrunedSearch, UnitWithFewerDigitsThanCellsHasNoAssignment)
{
    // Three open cells of row 1 (in three blocks) share the digits 1 and 2:
    // no assignment, though the row has four free digits and each cell two.
    TPrunedSearch Search;
    const std::uint16_t OneTwo = Bits({1, 2});
    EXPECT_FALSE(Solve(Search, {{{0, OneTwo}, {3, OneTwo}, {6, OneTwo}}, {{0, Bits({1, 2, 3, 4})}}}));
    // With the four digits spread over the cells there is one again.
    EXPECT_TRUE(Solve(Search, {{{0, OneTwo}, {3, Bits({2, 3})}, {6, Bits({3, 4})}}, {{0, Bits({1, 2, 3, 4})}}}));
    EXPECT_EQ(Search.Result()[0], 1);
    EXPECT_EQ(Search.Result()[3], 2);
    EXPECT_EQ(Search.Result()[6], 3);
}

TEST(PrunedSearch, EveryNodeIsPolledAndAPollThatRaisesEndsTheSearch)
{
    struct TCounter {
        std::uint64_t Calls = 0;
        std::uint64_t RaiseAt = 0;
    } Counter;
    TPrunedSearch Search;
    Search.SetPoll(
        [](void* C) {
            auto& Count = *static_cast<TCounter*>(C);
            if (++Count.Calls == Count.RaiseAt)
                throw ESolveStopped("solve stopped");
        },
        &Counter);
    TProblem Empty;
    for (int Cell = 0; Cell < 81; ++Cell)
        Empty.Cells.emplace_back(Cell, 0x1FF);
    ASSERT_TRUE(Solve(Search, Empty));
    EXPECT_GT(Search.Nodes(), 0u);
    EXPECT_EQ(Counter.Calls, Search.Nodes());
    Counter = {0, 3};
    EXPECT_THROW(Solve(Search, Empty), ESolveStopped);
}

// A node limit ends each search at the node that passes it, with nothing
// made beyond: the three searches within a limit, on sparse puzzles that
// each needs more than a few nodes for, give up one node past every
// smaller limit, and with the nodes that they need give what a search
// without a limit gives.
TEST(PrunedSearch, ANodeLimitEndsEachSearchAtTheNodeThatPassesIt)
{
    struct TCase {
        const char* Name;
        // The search within Limit: its result (1 or 0, or the count), -1
        // when it gave up.
        int (*Run)(TPrunedSearch& Search, std::uint64_t Limit);
        bool Records; // an assignment, in Result()
    };
    const TCase Cases[] = {
        {"first", [](TPrunedSearch& S, std::uint64_t Limit) { return S.FindFirstWithin(Limit); }, true},
        {"any", [](TPrunedSearch& S, std::uint64_t Limit) { return S.FindAnyWithin(Limit); }, true},
        {"count",
         [](TPrunedSearch& S, std::uint64_t Limit) {
             std::uint64_t Count = 0;
             return S.CountWithin(100, Limit, Count) ? static_cast<int>(Count) : -1;
         },
         false},
    };
    // The third repeats 5 in rows, a column and a block: they have a spare
    // digit, and the search also branches on the digit they leave unused.
    for (const char* Puzzle : {Sparse, ThreeGivens, SparseWithRepeats})
        for (const TCase& C : Cases) {
            TPrunedSearch Search;
            LoadGivens(Search, OneLineOf(Split(Puzzle)));
            const int Want = C.Run(Search, ~std::uint64_t{0});
            const std::uint64_t Needed = Search.Nodes();
            ASSERT_GE(Needed, 20u) << C.Name << " " << Puzzle;
            const std::array<std::uint8_t, 81> Result = Search.Result();
            // Limits spread over the search, so that some fall in each of
            // its parts (the light search, the search for two, the tests).
            for (std::uint64_t Limit = 0; Limit < Needed; Limit += Limit < 5 ? 1 : Needed / 40 + 1) {
                EXPECT_EQ(C.Run(Search, Limit), -1) << C.Name << " " << Limit << " " << Puzzle;
                EXPECT_EQ(Search.Nodes(), Limit + 1) << C.Name << " " << Limit << " " << Puzzle;
            }
            EXPECT_EQ(C.Run(Search, Needed - 1), -1) << C.Name << " " << Puzzle;
            EXPECT_EQ(C.Run(Search, Needed), Want) << C.Name << " " << Puzzle;
            EXPECT_EQ(Search.Nodes(), Needed) << C.Name << " " << Puzzle;
            if (C.Records) {
                EXPECT_EQ(Search.Result(), Result) << C.Name << " " << Puzzle;
            }
        }
}

std::vector<std::pair<std::string, std::uint64_t>> SeveralSolutions()
{
    std::vector<std::pair<std::string, std::uint64_t>> Cases;
    std::ifstream In(ORVI_TEST_DATA_DIR "/several-solutions.txt");
    for (std::string Line; std::getline(In, Line);) {
        if (Line.empty() || Line[0] == '#')
            continue;
        std::istringstream Fields(Line);
        std::string Puzzle;
        std::uint64_t Count = 0;
        Fields >> Puzzle >> Count;
        Cases.emplace_back(Puzzle, Count);
    }
    return Cases;
}

TEST(CountSolutions, AgreesWithQqwingUpToTheLimit)
{
    const auto Cases = SeveralSolutions();
    ASSERT_GE(Cases.size(), 100u);
    for (const auto& [Puzzle, Count] : Cases) {
        EXPECT_EQ(CountSolutions(GivensOf(Puzzle), 1000000), Count) << Puzzle;
        EXPECT_EQ(CountSolutions(GivensOf(Puzzle), 2), 2u) << Puzzle;
        EXPECT_EQ(CountSolutions(GivensOf(Puzzle), Count), Count) << Puzzle;
    }
}

TEST(CountSolutions, SmallCases)
{
    Samples::TLines TwoSolutions = Samples::FacileSolution;
    for (const auto& [X, Y] : {std::pair{1, 4}, {7, 4}, {1, 5}, {7, 5}})
        TwoSolutions[static_cast<size_t>(Y - 1)][static_cast<size_t>(X - 1)] = '0';
    const std::string NoCandidateLeft = "123456780000000009" + std::string(63, '0');
    EXPECT_EQ(CountSolutions(GivensOf(Samples::OneLine(Samples::EasterMonster)), 10), 1u);
    EXPECT_EQ(CountSolutions(GivensOf(Samples::OneLine(Samples::FacileSolution)), 10), 1u);
    EXPECT_EQ(CountSolutions(GivensOf(OneLineOf(TwoSolutions)), 10), 2u);
    EXPECT_EQ(CountSolutions(GivensOf(NoCandidateLeft), 10), 0u);
    EXPECT_EQ(CountSolutions(GivensOf(std::string(81, '0')), 5000), 5000u);
    EXPECT_EQ(CountSolutions(GivensOf(Sparse), 1), 1u);
}

TEST(CountSolutions, TheFrontCountsTheGivensWhateverThePhases)
{
    // A wrong given that deduction turns into a failed solve: the puzzle
    // still has its solutions counted from the givens alone.
    Samples::TLines TwoSolutions = Samples::FacileSolution;
    for (const auto& [X, Y] : {std::pair{1, 4}, {7, 4}, {1, 5}, {7, 5}})
        TwoSolutions[static_cast<size_t>(Y - 1)][static_cast<size_t>(X - 1)] = '0';
    struct TCase {
        Samples::TLines Puzzle;
        unsigned Limit;
        std::uint64_t Count;
        bool Reached;
    };
    for (const TCase& Case : {TCase{Samples::EscargotKZ, 2, 1, false}, TCase{TwoSolutions, 2, 2, true},
                              TCase{TwoSolutions, 3, 2, false}, TCase{Samples::TLines(9, "000000000"), 7, 7, true},
                              TCase{Split(std::string("123456780000000009") + std::string(63, '0')), 2, 0, false}})
        for (const auto& [Deduction, Combination] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
            TSolveOptions Options = Phases(Deduction, Combination);
            Options.SolutionLimit = Case.Limit;
            const TSolveOutcome Outcome = RunSolve(TStringList(Case.Puzzle), Options).Outcome;
            EXPECT_EQ(Outcome.SolutionCount, Case.Count) << OneLineOf(Case.Puzzle);
            EXPECT_EQ(Outcome.SolutionLimitReached, Case.Reached) << OneLineOf(Case.Puzzle);
        }
    TSolveOptions Options;
    Options.SolutionLimit = 2;
    const TSolveOutcome Repeated = RunSolve(TStringList(Split("11" + std::string(79, '0'))), Options).Outcome;
    EXPECT_TRUE(Repeated.Error);
    EXPECT_EQ(Repeated.SolutionCount, 0u);
    const TSolveOutcome NoCount = RunSolve(TStringList(TwoSolutions), {}).Outcome;
    EXPECT_EQ(NoCount.SolutionCount, 0u);
    EXPECT_FALSE(NoCount.SolutionLimitReached);
}

TEST(CountSolutions, StopFlagEndsALongCount)
{
    // The flag is set before the count starts and the count does not read
    // it at once: it stops at its first poll, after the poll interval's
    // nodes, not by a check that a solve would make.
    const std::atomic<bool> Stop{true};
    try {
        CountSolutions(TSudokuGrid{}, 1000000000, &Stop);
        FAIL() << "the count ran to its end";
    } catch (const ESolveStopped& E) {
        EXPECT_EQ(E.Message(), "solve stopped");
    }
    // Counts shorter than one interval end before the flag is read.
    EXPECT_EQ(CountSolutions(TSudokuGrid{}, 5, &Stop), 5u);
}

TEST(StopCountdown, ReadsTheFlagAndTheNodeLimitOncePerInterval)
{
    constexpr std::uint32_t Interval = TStopCountdown::PollInterval;
    const std::atomic<bool> Set{true};
    const std::atomic<bool> Clear{false};
    struct TCase {
        const std::atomic<bool>* Flag;
        std::uint64_t NodeLimit;
        std::uint64_t RaisesAt; // the call of Poll that raises
        const char* Message;
    };
    for (const TCase& Case : {TCase{&Set, 0, Interval, "solve stopped"},
                              TCase{&Clear, Interval + 1, 2 * Interval, "search node limit reached"},
                              TCase{nullptr, 3 * Interval, 3 * Interval, "search node limit reached"},
                              TCase{&Set, 1, Interval, "solve stopped"}}) {
        TStopCountdown Countdown(Case.Flag, Case.NodeLimit);
        EXPECT_TRUE(Countdown.Active());
        std::uint64_t Calls = 0;
        std::string Message;
        try {
            for (; Calls < 10 * Interval; ++Calls)
                Countdown.Poll();
        } catch (const ESolveStopped& E) {
            Message = E.Message();
        }
        EXPECT_EQ(Calls + 1, Case.RaisesAt) << Case.NodeLimit;
        EXPECT_EQ(Message, Case.Message) << Case.NodeLimit;
    }
    EXPECT_FALSE(TStopCountdown(nullptr).Active());
}

TEST(SearchNodeLimit, StopsTheSearchThatReachesIt)
{
    // The plain search needs hours on this puzzle and reaches the limit;
    // the pruned one, polled the same way, needs far fewer nodes.
    TSolveOptions Options = Phases(false, true, false);
    Options.SearchNodeLimit = 100000;
    Options.Search = TSearchMethod::Plain;
    const TSolveOutcome Plain = RunSolve(TStringList(Split(Sparse)), Options).Outcome;
    EXPECT_TRUE(Plain.Stopped);
    EXPECT_EQ(Plain.Message, "search node limit reached");
    Options.Search = TSearchMethod::Pruned;
    const TSolveOutcome Pruned = RunSolve(TStringList(Split(Sparse)), Options).Outcome;
    EXPECT_FALSE(Pruned.Stopped);
    EXPECT_TRUE(Pruned.Solved);
}

}
