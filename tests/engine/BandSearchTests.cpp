// The band search against the search on digit masks, an independent way to
// the same answers: on every kind of problem that is a plain Sudoku (many
// solutions, one, none; cells whose domains lack digits that no settled
// peer holds; a cell with no digit at all), the same first assignment in
// list order, with and without the search in list order first, and the
// same count. ORVI_DIFFERENTIAL_CASES sets the number of generated
// problems (default 1500) and caps the puzzles taken from each file, as for
// the differential test of the whole solve (valgrind runs few).

#include "BandSearch.h"
#include "PrunedSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

int CaseCount()
{
    const char* Value = std::getenv("ORVI_DIFFERENTIAL_CASES");
    return Value != nullptr && std::atoi(Value) > 0 ? std::atoi(Value) : 1500;
}

// A problem: the settled digits (0 for an open cell) and each open cell's
// domain.
struct TProblem {
    std::array<std::uint8_t, 81> Settled{};
    std::array<std::uint16_t, 81> Domain{};
};

bool Peers(int A, int B)
{
    return A != B && (A / 9 == B / 9 || A % 9 == B % 9 || (A / 27 == B / 27 && A % 9 / 3 == B % 9 / 3));
}

// The givens of an 81-character puzzle ('0' or '.' empty), each open cell
// with every digit that no given peer holds.
TProblem ProblemOf(const std::string& Puzzle)
{
    TProblem P;
    for (int I = 0; I < 81; ++I) {
        const char C = Puzzle[static_cast<size_t>(I)];
        P.Settled[static_cast<size_t>(I)] = C >= '1' && C <= '9' ? static_cast<std::uint8_t>(C - '0') : 0;
    }
    for (int I = 0; I < 81; ++I) {
        if (P.Settled[static_cast<size_t>(I)] != 0)
            continue;
        unsigned Domain = 0x1FF;
        for (int J = 0; J < 81; ++J)
            if (P.Settled[static_cast<size_t>(J)] != 0 && Peers(I, J))
                Domain &= ~(1u << (P.Settled[static_cast<size_t>(J)] - 1));
        P.Domain[static_cast<size_t>(I)] = static_cast<std::uint16_t>(Domain);
    }
    return P;
}

void LoadDigitMasks(TPrunedSearch& Search, const TProblem& P)
{
    std::array<unsigned, 27> Held{};
    for (int I = 0; I < 81; ++I)
        if (const int D = P.Settled[static_cast<size_t>(I)]; D != 0)
            for (const int U : TPrunedSearch::UnitsOfCell(I))
                Held[static_cast<size_t>(U)] |= 1u << (D - 1);
    Search.Begin();
    for (int I = 0; I < 81; ++I)
        if (P.Settled[static_cast<size_t>(I)] == 0)
            Search.OpenCell(I, P.Domain[static_cast<size_t>(I)]);
    for (size_t U = 0; U < 27; ++U)
        Search.FreeDigits(static_cast<int>(U), static_cast<std::uint16_t>(~Held[U] & 0x1FF));
    Search.Finish();
}

// The first assignment as 81 characters ('-' for a settled cell), or "none".
template <class TSearch>
std::string FirstOf(TSearch& Search, const TProblem& P, int Budget)
{
    if (!Search.FindFirst(Budget))
        return "none";
    std::string S(81, '-');
    for (size_t I = 0; I < 81; ++I)
        if (P.Settled[I] == 0)
            S[I] = static_cast<char>('0' + Search.Result()[I]);
    return S;
}

std::string Expected(const TProblem& P)
{
    TPrunedSearch Search;
    LoadDigitMasks(Search, P);
    return FirstOf(Search, P, 0);
}

std::uint64_t ExpectedCount(const TProblem& P, std::uint64_t Limit)
{
    TPrunedSearch Search;
    LoadDigitMasks(Search, P);
    return Search.Count(Limit);
}

// The search on digit masks as the band search's other search for its
// completion tests, counting what it was handed and what it found.
struct TOtherMasks {
    TPrunedSearch Search;
    int Completions = 0;
    int None = 0;
    std::uint64_t Visited = 0;
    static int Run(void* Context, const std::array<std::uint8_t, 81>& Settled,
                   const std::array<std::uint16_t, 81>& Domain, std::uint64_t NodeLimit,
                   std::array<std::uint8_t, 81>& Completion, std::uint64_t& Nodes)
    {
        TOtherMasks& Self = *static_cast<TOtherMasks*>(Context);
        TProblem P;
        P.Settled = Settled;
        P.Domain = Domain;
        LoadDigitMasks(Self.Search, P);
        const int Found = Self.Search.FindAnyWithin(NodeLimit);
        Nodes = Self.Search.Nodes();
        Self.Visited += Nodes;
        Completion = Self.Search.Result();
        Self.Completions += Found == 1;
        Self.None += Found == 0;
        return Found;
    }
};

TOtherMasks& OtherMasks()
{
    static TOtherMasks Other;
    return Other;
}

// Compares both searches on P; an empty string when they agree.
std::string Difference(const TProblem& P)
{
    std::ostringstream Out;
    const std::string Want = Expected(P);
    for (const int Budget : {TBandSearch::FixedOrderBudget, 0, 5, 200}) {
        TBandSearch Search;
        if (!Search.Load(P.Settled, P.Domain))
            return "a plain Sudoku was refused";
        if (const std::string Got = FirstOf(Search, P, Budget); Got != Want)
            Out << "budget " << Budget << ": " << Got << " instead of " << Want << "\n";
    }
    // The completion tests handed to the other search at once, or after a
    // few nodes: the same first assignment.
    for (const std::uint64_t TestNodes : {std::uint64_t{0}, std::uint64_t{3}}) {
        TBandSearch Search;
        Search.Load(P.Settled, P.Domain);
        Search.SetOtherSearch(&TOtherMasks::Run, &OtherMasks(), 1, TestNodes);
        if (const std::string Got = FirstOf(Search, P, 0); Got != Want)
            Out << "tests handed over after " << TestNodes << " nodes: " << Got << " instead of " << Want << "\n";
    }
    for (const std::uint64_t Limit : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{30}}) {
        TBandSearch Search;
        Search.Load(P.Settled, P.Domain);
        if (const auto Got = Search.Count(Limit), Want2 = ExpectedCount(P, Limit); Got != Want2)
            Out << "count up to " << Limit << ": " << Got << " instead of " << Want2 << "\n";
    }
    return Out.str();
}

std::string LineOf(const TProblem& P)
{
    std::string S(81, '0');
    for (size_t I = 0; I < 81; ++I)
        S[I] = static_cast<char>('0' + P.Settled[I]);
    return S;
}

// A solved grid, shuffled by Random: digits relabelled, rows within bands,
// bands, columns within stacks and stacks permuted.
std::string SolvedGrid(std::mt19937& Random)
{
    std::array<int, 9> Digit{1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::shuffle(Digit.begin(), Digit.end(), Random);
    std::array<int, 9> Row{}, Column{};
    std::array<int, 3> Bands{0, 1, 2}, Stacks{0, 1, 2};
    std::shuffle(Bands.begin(), Bands.end(), Random);
    std::shuffle(Stacks.begin(), Stacks.end(), Random);
    for (int B = 0; B < 3; ++B) {
        std::array<int, 3> R{0, 1, 2}, C{0, 1, 2};
        std::shuffle(R.begin(), R.end(), Random);
        std::shuffle(C.begin(), C.end(), Random);
        for (int K = 0; K < 3; ++K) {
            Row[static_cast<size_t>(3 * B + K)] = 3 * Bands[static_cast<size_t>(B)] + R[static_cast<size_t>(K)];
            Column[static_cast<size_t>(3 * B + K)] = 3 * Stacks[static_cast<size_t>(B)] + C[static_cast<size_t>(K)];
        }
    }
    std::string S(81, '0');
    for (int Y = 0; Y < 9; ++Y)
        for (int X = 0; X < 9; ++X) {
            const int R = Row[static_cast<size_t>(Y)], C = Column[static_cast<size_t>(X)];
            S[static_cast<size_t>(9 * Y + X)] = static_cast<char>('0' + Digit[static_cast<size_t>((3 * (R % 3) + R / 3 + C) % 9)]);
        }
    return S;
}

TEST(BandSearch, SameAnswersAsTheDigitMaskSearchOnGeneratedProblems)
{
    std::mt19937 Random(20261224);
    int Solved = 0, Unsolved = 0;
    const int Cases = CaseCount();
    for (int Case = 0; Case < Cases; ++Case) {
        std::string Puzzle(81, '0');
        const int Kind = Case % 5;
        if (Kind <= 1) {
            // Givens of a solved grid: one solution or many.
            const std::string Grid = SolvedGrid(Random);
            const int Keep = Kind == 0 ? 24 + static_cast<int>(Random() % 12) : 8 + static_cast<int>(Random() % 12);
            for (int K = 0; K < Keep; ++K) {
                const size_t I = Random() % 81;
                Puzzle[I] = Grid[I];
            }
        } else if (Kind == 2) {
            // Givens that repeat no digit, most often without a solution.
            for (int K = 0; K < 34; ++K) {
                const size_t I = Random() % 81;
                const char D = static_cast<char>('1' + Random() % 9);
                bool Clash = false;
                for (size_t J = 0; J < 81; ++J)
                    Clash = Clash || (Puzzle[J] == D && Peers(static_cast<int>(I), static_cast<int>(J)));
                if (!Clash)
                    Puzzle[I] = D;
            }
        } else {
            // One band or one stack of a solved grid, with a few of its
            // cells changed: with and without a completion.
            const std::string Grid = SolvedGrid(Random);
            const bool Stack = Kind == 4;
            const int Which = static_cast<int>(Random() % 3);
            for (size_t I = 0; I < 81; ++I)
                if ((Stack ? static_cast<int>(I % 9 / 3) : static_cast<int>(I / 27)) == Which && Random() % 4 != 0)
                    Puzzle[I] = Grid[I];
            for (int K = 0; K < 2; ++K) {
                const size_t I = Random() % 81, J = Random() % 81;
                if (Puzzle[I] != '0' && Puzzle[J] != '0' && (I / 9 == J / 9 || I % 9 == J % 9))
                    std::swap(Puzzle[I], Puzzle[J]);
            }
            bool Repeats = false;
            for (size_t I = 0; I < 81; ++I)
                for (size_t J = 0; J < 81; ++J)
                    Repeats = Repeats || (Puzzle[I] != '0' && Puzzle[I] == Puzzle[J] &&
                                          Peers(static_cast<int>(I), static_cast<int>(J)));
            if (Repeats)
                continue;
        }
        TProblem P = ProblemOf(Puzzle);
        // Now and then, domains that lack digits no settled peer holds (as
        // deduction can leave them), and then and again a cell with none.
        if (Case % 3 == 0)
            for (int K = 0; K < 6; ++K)
                if (const size_t I = Random() % 81; P.Settled[I] == 0)
                    P.Domain[I] = static_cast<std::uint16_t>(P.Domain[I] & ~(1u << (Random() % 9)));
        if (Case % 97 == 0)
            if (const size_t I = Random() % 81; P.Settled[I] == 0)
                P.Domain[I] = 0;
        const std::string Diff = Difference(P);
        EXPECT_EQ(Diff, "") << LineOf(P);
        (Expected(P) == "none" ? Unsolved : Solved) += 1;
        if (!Diff.empty())
            break;
    }
    // Both kinds of answer were compared, not only one, and the other
    // search was handed tests with a completion and without.
    if (Cases >= 1500) {
        EXPECT_GT(Solved, 300);
        EXPECT_GT(Unsolved, 80);
        EXPECT_GT(OtherMasks().Completions, 100);
        EXPECT_GT(OtherMasks().None, 10);
    }
}

TEST(BandSearch, SameAnswersOnTheHardAndTheHuntersPuzzles)
{
    // The hunter's file has the puzzle first on each line, then its options
    // and time.
    for (const std::string File : {"hard.txt", "slow.txt"}) {
        std::ifstream In(std::string(ORVI_BENCH_DATA_DIR) + "/" + File);
        int Compared = 0;
        for (std::string Line; Compared < CaseCount() && std::getline(In, Line);) {
            if (Line.size() < 81 || Line[0] == '#')
                continue;
            const std::string Puzzle = Line.substr(0, 81);
            EXPECT_EQ(Difference(ProblemOf(Puzzle)), "") << Puzzle;
            ++Compared;
        }
        EXPECT_GE(Compared, std::min(CaseCount(), 30)) << File;
    }
}

TEST(BandSearch, SettledCellsThatRepeatADigitAreRefused)
{
    TProblem P = ProblemOf(std::string(81, '0'));
    P.Settled[0] = 5;
    P.Settled[8] = 5; // the same row
    P.Domain[0] = P.Domain[8] = 0;
    TBandSearch Search;
    EXPECT_FALSE(Search.Load(P.Settled, P.Domain));
    P.Settled[8] = 4;
    EXPECT_TRUE(Search.Load(P.Settled, P.Domain));
}

// A count within a node limit gives up on a problem that needs more nodes
// than the limit to refute, but not on one whose many completions alone
// need them: each completion found leaves room for the next ones, so that
// the turns between the two searches do not start a long count again and
// again.
TEST(BandSearch, CountWithinANodeLimitGivesUpOnlyWhereItFindsTooFew)
{
    TBandSearch Search;
    std::uint64_t Count = 0;
    const TProblem Empty = ProblemOf(std::string(81, '0'));
    ASSERT_TRUE(Search.Load(Empty.Settled, Empty.Domain));
    ASSERT_TRUE(Search.CountWithin(5000, 1000, Count));
    EXPECT_EQ(Count, 5000u);
    EXPECT_GT(Search.Nodes(), 1000u);
    // The same count, within a limit that covers little more than the way
    // to the first completion.
    ASSERT_TRUE(Search.CountWithin(5000, 100, Count));
    EXPECT_EQ(Count, 5000u);

    // A sparse board with no completion (a hunted puzzle's completion
    // test): refuted after a few thousand nodes, none of which finds a
    // completion.
    const TProblem Stuck =
        ProblemOf("123649000000050902090200000000500001000010020900000000000400080080020004009000200");
    ASSERT_TRUE(Search.Load(Stuck.Settled, Stuck.Domain));
    ASSERT_EQ(Search.Count(2), 0u);
    const std::uint64_t Needed = Search.Nodes();
    ASSERT_GT(Needed, 2u);
    EXPECT_FALSE(Search.CountWithin(2, Needed - 1, Count));
    ASSERT_TRUE(Search.CountWithin(2, Needed, Count));
    EXPECT_EQ(Count, 0u);
}

// The other search's nodes count against a node limit, at their worth: a
// hunted puzzle whose completion tests are handed over needs its own nodes
// and three times the other search's, at a worth of three, and is given up
// one node short of that.
TEST(BandSearch, TheOtherSearchsNodesCountAgainstTheLimit)
{
    const TProblem P = ProblemOf("000000040010070000000004060000000009000400080090082100000000000080059007006000000");
    TBandSearch Search;
    ASSERT_TRUE(Search.Load(P.Settled, P.Domain));
    std::uint64_t Polls = 0;
    Search.SetPoll([](void* Count) { ++*static_cast<std::uint64_t*>(Count); }, &Polls);
    TOtherMasks& Other = OtherMasks();
    Search.SetOtherSearch(&TOtherMasks::Run, &Other, 3, 0);
    const std::uint64_t VisitedBefore = Other.Visited;
    ASSERT_EQ(Search.FindFirstWithin(0, 100000000), 1);
    const std::uint64_t OtherNodes = Other.Visited - VisitedBefore;
    ASSERT_GT(OtherNodes, 0u);
    const std::uint64_t Needed = Search.Nodes();
    EXPECT_EQ(Needed, Polls + 3 * OtherNodes);
    EXPECT_EQ(Search.FindFirstWithin(0, Needed), 1);
    EXPECT_EQ(Search.FindFirstWithin(0, Needed - 1), -1);
}

// The search for the first completions starts again now and then, with
// twice the nodes each time; a caller's node limit still holds across the
// starts, to the node: a sparse puzzle without a solution that the first
// start, on cells, does not refute.
TEST(BandSearch, ANodeLimitHoldsAcrossTheRestarts)
{
    const TProblem P = ProblemOf("000100000000000000100000500403000100000000000001000304000000000000300001000407000");
    TBandSearch Search;
    ASSERT_TRUE(Search.Load(P.Settled, P.Domain));
    ASSERT_EQ(Search.FindFirstWithin(0, 100000000), 0);
    const std::uint64_t Needed = Search.Nodes();
    ASSERT_GT(Needed, TBandSearch::RestartNodes);
    EXPECT_EQ(Search.FindFirstWithin(0, Needed), 0);
    for (const std::uint64_t Limit : {TBandSearch::RestartNodes - 1, TBandSearch::RestartNodes, Needed - 1}) {
        EXPECT_EQ(Search.FindFirstWithin(0, Limit), -1) << Limit;
        EXPECT_EQ(Search.Nodes(), Limit + 1) << Limit;
    }
}

// Every part of the search for the first assignment (the search in list
// order, the starts, the trials, the completion tests and the other
// search's turns in them) ends at the node that passes a caller's limit,
// with nothing made beyond it: limits spread over each search, each on a
// search just loaded.
// The other search's nodes count at their worth, so a turn of it that
// passes the limit passes it by less than that worth.
TEST(BandSearch, ANodeLimitEndsEveryPartOfTheSearchAtTheNodeThatPassesIt)
{
    struct TCase {
        const char* Puzzle;
        int Budget;
        bool Other; // the completion tests handed over as the solver does
    };
    const TCase Cases[] = {
        {"200000000000300000030000010100004020000206009000000003000000000819000005500000891", 0, false},
        {"000604000000000900003000000000970000800000002050000040000090000010000006600080070", 100, false},
        {"000003001700000000000000000000089275008000000000000000900005000000000000080700920", 0, true},
    };
    constexpr std::uint64_t Worth = 16;
    for (const TCase& C : Cases) {
        const TProblem P = ProblemOf(C.Puzzle);
        const auto Run = [&](std::uint64_t Limit, std::uint64_t& Nodes) {
            TBandSearch Search;
            Search.Load(P.Settled, P.Domain);
            if (C.Other)
                Search.SetOtherSearch(&TOtherMasks::Run, &OtherMasks(), Worth, 50);
            const int R = Search.FindFirstWithin(C.Budget, Limit);
            Nodes = Search.Nodes();
            return R;
        };
        std::uint64_t Needed = 0;
        const int Want = Run(100000000, Needed);
        ASSERT_GE(Want, 0) << C.Puzzle;
        ASSERT_GT(Needed, TBandSearch::RestartNodes) << C.Puzzle;
        std::uint64_t Nodes = 0;
        EXPECT_EQ(Run(Needed, Nodes), Want) << C.Puzzle;
        for (std::uint64_t Limit = 0; Limit < Needed; Limit += Limit < 3 ? 1 : Needed / 40 + 1) {
            EXPECT_EQ(Run(Limit, Nodes), -1) << C.Puzzle << " " << Limit;
            if (C.Other) {
                EXPECT_GT(Nodes, Limit) << C.Puzzle << " " << Limit;
                EXPECT_LE(Nodes, Limit + Worth) << C.Puzzle << " " << Limit;
            } else {
                EXPECT_EQ(Nodes, Limit + 1) << C.Puzzle << " " << Limit;
            }
        }
    }
}

// A caller gives the search turns of growing limits: a turn that follows
// one that gave up goes on from the start that the limit cut short, with
// the same answer; one that follows a finished turn starts from the first.
TEST(BandSearch, ATurnAfterOneThatGaveUpGoesOnFromTheStartItCut)
{
    const TProblem P = ProblemOf("200000000000300000030000010100004020000206009000000003000000000819000005500000891");
    TBandSearch Search;
    ASSERT_TRUE(Search.Load(P.Settled, P.Domain));
    ASSERT_EQ(Search.FindFirstWithin(0, 100000000), 0);
    const std::uint64_t Fresh = Search.Nodes();
    // With no completion, it takes about 6,800 nodes, in the fifth start.
    // Cut halfway, past the first two starts (300 and 600 nodes).
    const std::uint64_t Cut = Fresh / 2;
    ASSERT_GT(Fresh, 8 * TBandSearch::RestartNodes) << "the puzzle no longer needs several starts";
    ASSERT_EQ(Search.FindFirstWithin(0, Cut), -1);
    EXPECT_EQ(Search.FindFirstWithin(0, 100000000), 0);
    EXPECT_LE(Search.Nodes(), Fresh - 3 * TBandSearch::RestartNodes) << "the starts that gave up were made again";
    EXPECT_EQ(Search.FindFirstWithin(0, 100000000), 0);
    EXPECT_EQ(Search.Nodes(), Fresh) << "a finished turn left its start to the next";
}

// A turn that follows one cut short in the completion tests goes on with
// them, from the cell and the board where they stopped, with the same
// answer; a FindFirst after such a cut makes its tests again. A hunted
// puzzle whose tests take most of its 10,000 nodes: made again, they would
// take as many after any cut.
TEST(BandSearch, ATurnAfterOneCutInTheTestsGoesOnWithThem)
{
    const TProblem P = ProblemOf("000604000000000900003000000000970000800000002050000040000090000010000006600080070");
    TBandSearch Search;
    ASSERT_TRUE(Search.Load(P.Settled, P.Domain));
    ASSERT_EQ(Search.FindFirstWithin(0, 100000000), 1);
    const std::uint64_t Fresh = Search.Nodes();
    const std::array<std::uint8_t, 81> Want = Search.Result();
    ASSERT_GT(Fresh, 4 * TBandSearch::RestartNodes) << "the puzzle no longer needs long tests";
    for (const std::uint64_t Cut : {Fresh / 2, 3 * Fresh / 4}) {
        ASSERT_EQ(Search.FindFirstWithin(0, Cut), -1) << Cut;
        ASSERT_EQ(Search.FindFirstWithin(0, 100000000), 1) << Cut;
        EXPECT_EQ(Search.Result(), Want) << Cut;
        EXPECT_LT(Search.Nodes(), Fresh - Cut / 4) << Cut << ": the tests made before the cut were made again";
    }
    ASSERT_EQ(Search.FindFirstWithin(0, Fresh / 2), -1);
    ASSERT_TRUE(Search.FindFirst(0));
    EXPECT_EQ(Search.Result(), Want);
}

// A descent to a completion takes about a node for each open cell: on a
// board of a few givens, a completion test's first turn shorter than that
// cuts every descent, and the turns after it cost several times as much.
// With a floor per open cell the first turn holds a descent: hunted boards
// where 30 nodes a test took four times the nodes of 50.
TEST(BandSearch, ATestsFirstTurnOnASparseBoardHoldsADescent)
{
    for (const char* Puzzle : {"000004007000000000000000010060000000020000006470000000000000000000000000001000000",
                               "000000000009000700000000896500700000008000000000000000000000000000000000000000000",
                               "600080000400900300000000000000000000000000000000000000000000000032004000080000000"}) {
        const TProblem P = ProblemOf(Puzzle);
        std::array<std::uint64_t, 2> Nodes{};
        std::array<std::array<std::uint8_t, 81>, 2> Result{};
        for (const int Floor : {0, 1}) {
            TBandSearch Search;
            ASSERT_TRUE(Search.Load(P.Settled, P.Domain));
            Search.SetOtherSearch(&TOtherMasks::Run, &OtherMasks(), 16, 30, Floor == 1 ? 3 : 0);
            ASSERT_TRUE(Search.FindFirst()) << Puzzle;
            Nodes[static_cast<size_t>(Floor)] = Search.Nodes();
            Result[static_cast<size_t>(Floor)] = Search.Result();
        }
        EXPECT_EQ(Result[1], Result[0]) << Puzzle;
        EXPECT_LT(2 * Nodes[1], Nodes[0]) << Puzzle << ": the first turns cut the descents";
    }
}

// Within a completion test, the turns of the two searches go on from the
// one that a cut stopped: a hunted puzzle with two long tests (about 2,000
// nodes each, in the band search's and the other search's third turns of
// 820 nodes and the trials before them), handed over as the solver does.
// After a cut anywhere, the call that goes on makes again at most the turn
// that was cut and the trials; starting the test again would make all of
// it again.
TEST(BandSearch, ATurnAfterOneCutInACompletionTestGoesOnFromTheTurnItCut)
{
    const TProblem P = ProblemOf("000003001700000000000000000000089275008000000000000000900005000000000000080700920");
    TBandSearch Search;
    ASSERT_TRUE(Search.Load(P.Settled, P.Domain));
    Search.SetOtherSearch(&TOtherMasks::Run, &OtherMasks(), 16, 50);
    ASSERT_EQ(Search.FindFirstWithin(0, 100000000), 1);
    const std::uint64_t Fresh = Search.Nodes();
    const std::array<std::uint8_t, 81> Want = Search.Result();
    ASSERT_GT(Fresh, 3000u) << "the puzzle no longer needs long tests";
    for (std::uint64_t Cut = Fresh / 40; Cut < Fresh; Cut += Fresh / 40) {
        ASSERT_EQ(Search.FindFirstWithin(0, Cut), -1) << Cut;
        ASSERT_EQ(Search.FindFirstWithin(0, 100000000), 1) << Cut;
        EXPECT_EQ(Search.Result(), Want) << Cut;
        EXPECT_LT(Search.Nodes(), Fresh - Cut + 1300) << Cut << ": the turns of the cut test were made again";
    }
}

// Once the second start gave up, every place at the root is tried alone,
// and those that propagation refutes go: a hunted board without a
// completion that the starts alone take about 6,000 nodes to refute is
// refuted by the trials (a few hundred), right after the first two starts
// (300 and 600 nodes).
TEST(BandSearch, TrialsAtTheRootRefuteABoardTheStartsTakeThousandsOfNodesFor)
{
    const TProblem P = ProblemOf("590000008000098000000005000000001005031900000009830000010300000083019700000000050");
    TBandSearch Search;
    ASSERT_TRUE(Search.Load(P.Settled, P.Domain));
    ASSERT_EQ(Search.FindFirstWithin(0, 100000000), 0);
    EXPECT_GT(Search.Nodes(), 3 * TBandSearch::RestartNodes);
    EXPECT_LT(Search.Nodes(), 5 * TBandSearch::RestartNodes);
}

struct TStop {};

TEST(BandSearch, PollIsCalledAtEveryNodeAndMayEndTheSearch)
{
    // The empty grid has a first assignment in list order and too many
    // completions to count.
    const TProblem P = ProblemOf(std::string(81, '0'));
    TBandSearch Search;
    ASSERT_TRUE(Search.Load(P.Settled, P.Domain));
    int Polls = 0;
    Search.SetPoll([](void* C) { ++*static_cast<int*>(C); }, &Polls);
    ASSERT_TRUE(Search.FindFirst());
    EXPECT_EQ(static_cast<std::uint64_t>(Polls), Search.Nodes());
    EXPECT_GT(Polls, 0);
    Search.SetPoll([](void*) { throw TStop{}; }, nullptr);
    EXPECT_THROW(Search.Count(1000000), TStop);
}

}
