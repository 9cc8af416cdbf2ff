// The pruned search against the plain one: every puzzle solved with both,
// under each set of options that runs the search, must give the same whole
// outcome: error and message, flags, solved, result, the number of steps
// and every cell of every step, and the grid the solve left.
//
// The puzzles: the six samples, the 1,000 qqwing puzzles, the hard file of
// the benchmarks, and generated ones (seeded, so a failure repeats): valid
// puzzles and solved grids with givens removed (many solutions), the empty
// grid, grids with a few wrong givens (deduction then meets
// contradictions, and can settle two cells of a unit to one digit). The
// plain search gets a node limit; a case where it reaches it is not
// compared, and most cases must be.
//
// The puzzles the pruned search was once slowest on, where the plain search
// mostly reaches its limit, are also checked without it: the slowest that
// bench/hunt_slow_puzzles found (bench/data/slow.txt, and
// bench/data/band-search-slow.txt for the band search alone), and generated
// puzzles whose givens lie in one band or one stack, with a completion or
// without one. There the default search must agree with its completion
// tests run alone, and, without deduction, with the count: solved exactly
// when the givens have a solution, and no smaller digit in any cell, in
// list order, with a completion. Neighbours of the hunted puzzles where
// deduction settles a digit twice in a unit are compared both ways.
//
// ORVI_DIFFERENTIAL_CASES sets the number of generated cases (default
// 3000), and caps the puzzles taken from each file: valgrind runs this
// with few; a long run, with 100000 or more, compares many more.
// ORVI_DIFFERENTIAL_SEED changes the seed.

#include "SearchComparison.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using SearchComparison::Clashes;
using SearchComparison::Difference;
using SearchComparison::GivensOf;
using SearchComparison::NotFirstInListOrder;
using SearchComparison::ValuesOf;
using SearchComparison::ValuesWithCompletionTestsOnly;

// Nodes of the plain search: with deduction, enough for nearly all of the
// hard file; without, where it is far slower, less, so that the test stays
// quick.
constexpr std::uint64_t PlainNodeLimit = 1u << 20;
constexpr std::uint64_t PlainNodeLimitWithoutDeduction = 1u << 18;

std::uint64_t EnvNumber(const char* Name, std::uint64_t Default)
{
    const char* Text = std::getenv(Name);
    return Text != nullptr && *Text != '\0' ? std::strtoull(Text, nullptr, 10) : Default;
}

const std::uint64_t GeneratedCases = EnvNumber("ORVI_DIFFERENTIAL_CASES", 3000);

// The puzzles of a file, one a line, "." read as "0"; a line may go on
// after its puzzle with a tab and other fields.
std::vector<std::string> ReadPuzzleLines(const std::string& Path, std::uint64_t Cap)
{
    std::vector<std::string> Lines;
    std::ifstream In(Path);
    for (std::string Line; std::getline(In, Line) && Lines.size() < Cap;) {
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        if (Line.size() > 81 && Line[81] == '\t')
            Line.resize(81);
        if (Line.size() != 81 || Line[0] == '#')
            continue;
        std::replace(Line.begin(), Line.end(), '.', '0');
        Lines.push_back(Line);
    }
    return Lines;
}

Samples::TLines Split(const std::string& Line)
{
    Samples::TLines Lines;
    for (size_t Y = 0; Y < 9; ++Y)
        Lines.push_back(Line.substr(9 * Y, 9));
    return Lines;
}

// True when some column, row or block holds one digit twice among the
// cells that the solve left with a digit (deduction settled two cells of a
// unit to one digit).
bool RepeatsADigit(const TSudokuSolver& Solver)
{
    const TSudokuGrid& G = Solver.Grid();
    TArray1<unsigned, 27> Seen{};
    for (int Row = 1; Row <= 9; ++Row)
        for (int Col = 1; Col <= 9; ++Col) {
            const int V = G[Col][Row].Value;
            if (V == 0)
                continue;
            for (const int U : {Row, 9 + Col, 18 + BlockOf[Row][Col]}) {
                if (Seen[U] >> V & 1u)
                    return true;
                Seen[U] |= 1u << V;
            }
        }
    return false;
}

struct TTally {
    std::uint64_t Compared = 0;
    std::uint64_t ComparedWithDeduction = 0;
    std::uint64_t PlainStopped = 0;
    std::uint64_t Repeats = 0;
    std::uint64_t Unsolved = 0;
    std::uint64_t Errors = 0;
};

// Solves Puzzle with both searches under each option set that runs the
// search (with deduction only, when WithoutDeduction is false) and adds a
// failure for every difference.
void Compare(const std::string& Puzzle, const char* Source, TTally& Tally, bool WithoutDeduction = true)
{
    const Samples::TLines Lines = Split(Puzzle);
    const TStringList Text(Lines);
    for (const bool Deduction : {true, false}) {
        if (!Deduction && !WithoutDeduction)
            continue;
        TSolveOptions Options = Phases(Deduction, true);
        Options.Search = TSearchMethod::Plain;
        Options.SearchNodeLimit = Deduction ? PlainNodeLimit : PlainNodeLimitWithoutDeduction;
        const TSolveRun Plain = RunSolve(Text, Options);
        Options.Search = TSearchMethod::Pruned;
        Options.SearchNodeLimit = 0;
        const TSolveRun Pruned = RunSolve(Text, Options);
        ASSERT_FALSE(Pruned.Outcome.Stopped);
        if (Plain.Outcome.Stopped) {
            ++Tally.PlainStopped;
            continue;
        }
        ++Tally.Compared;
        Tally.ComparedWithDeduction += Deduction;
        Tally.Repeats += RepeatsADigit(*Pruned.Solver);
        Tally.Unsolved += !Pruned.Outcome.Solved && !Pruned.Outcome.Error;
        Tally.Errors += Pruned.Outcome.Error;
        const std::string Diff = Difference(Plain, Pruned);
        ASSERT_EQ(Diff, "") << Source << " " << Puzzle << (Deduction ? " with" : " without") << " deduction";
        if (!Plain.Outcome.Error) {
            ASSERT_EQ(ValuesWithCompletionTestsOnly(Lines, Deduction), ValuesOf(*Plain.Solver))
                << Source << " " << Puzzle << (Deduction ? " with" : " without") << " deduction, completion tests only";
        }
    }
}

TEST(SearchDifferential, SamplesAndPuzzleFiles)
{
    TTally Tally;
    for (const auto* Sample : {&Samples::Facile, &Samples::Moyen, &Samples::Difficile, &Samples::TresDifficile,
                               &Samples::EscargotKZ, &Samples::EasterMonster, &Samples::FacileSolution})
        Compare(Samples::OneLine(*Sample), "sample", Tally);
    const std::uint64_t Cap = std::max<std::uint64_t>(GeneratedCases, 1);
    const auto Expert = ReadPuzzleLines(ORVI_TEST_DATA_DIR "/qqwing-expert-1000.txt", Cap);
    const auto Hard = ReadPuzzleLines(ORVI_BENCH_DATA_DIR "/hard.txt", Cap);
    ASSERT_FALSE(Expert.empty());
    ASSERT_FALSE(Hard.empty());
    TTally ExpertTally;
    for (const auto& P : Expert)
        Compare(P, "qqwing-expert-1000.txt", ExpertTally);
    // With deduction the plain search finishes nearly every one of them;
    // without, it reaches its limit on many of the hard ones.
    EXPECT_GE(ExpertTally.ComparedWithDeduction, Expert.size() * 99 / 100);
    TTally HardTally;
    for (const auto& P : Hard)
        Compare(P, "hard.txt", HardTally);
    // The file opens with the six samples, then the hardest for the plain
    // search first: a short read (valgrind's) compares fewer of them.
    EXPECT_GE(HardTally.ComparedWithDeduction, Hard.size() >= 100 ? Hard.size() * 8 / 10 : 6);
    std::printf("compared %llu expert and %llu hard solves; the plain search reached its node limit in %llu and %llu\n",
                static_cast<unsigned long long>(ExpertTally.Compared), static_cast<unsigned long long>(HardTally.Compared),
                static_cast<unsigned long long>(ExpertTally.PlainStopped),
                static_cast<unsigned long long>(HardTally.PlainStopped));
}

// A random relabelling of digits, rows within bands, bands, columns within
// stacks and stacks: another valid grid or puzzle with as many solutions.
std::string Shuffle(const std::string& P, std::mt19937& Random)
{
    std::array<int, 9> Digit{1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::shuffle(Digit.begin(), Digit.end(), Random);
    auto Lines = [&] {
        std::array<int, 3> Band{0, 1, 2};
        std::shuffle(Band.begin(), Band.end(), Random);
        std::array<int, 9> Order{};
        for (int B = 0; B < 3; ++B) {
            std::array<int, 3> In{0, 1, 2};
            std::shuffle(In.begin(), In.end(), Random);
            for (int I = 0; I < 3; ++I)
                Order[static_cast<size_t>(3 * B + I)] = 3 * Band[static_cast<size_t>(B)] + In[static_cast<size_t>(I)];
        }
        return Order;
    };
    const auto Rows = Lines();
    const auto Cols = Lines();
    const bool Transpose = Random() & 1;
    std::string Out(81, '0');
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C) {
            const int SR = Rows[static_cast<size_t>(R)], SC = Cols[static_cast<size_t>(C)];
            const char V = Transpose ? P[static_cast<size_t>(9 * SC + SR)] : P[static_cast<size_t>(9 * SR + SC)];
            Out[static_cast<size_t>(9 * R + C)] = V == '0' ? '0' : static_cast<char>('0' + Digit[static_cast<size_t>(V - '1')]);
        }
    return Out;
}

// The cells of P that hold a digit, in row order.
std::vector<size_t> FilledCells(const std::string& P)
{
    std::vector<size_t> Filled;
    for (size_t I = 0; I < 81; ++I)
        if (P[I] != '0')
            Filled.push_back(I);
    return Filled;
}

// Empties Count of the cells that hold a digit, chosen at random.
std::string RemoveGivens(std::string P, int Count, std::mt19937& Random)
{
    std::vector<size_t> Filled = FilledCells(P);
    std::shuffle(Filled.begin(), Filled.end(), Random);
    for (int K = 0; K < Count && K < static_cast<int>(Filled.size()); ++K)
        P[Filled[static_cast<size_t>(K)]] = '0';
    return P;
}

// Changes Count givens to another digit; mostly the givens still repeat
// nothing, so that the solve runs on into deduction's contradictions.
std::string WrongGivens(std::string P, int Count, std::mt19937& Random)
{
    const std::vector<size_t> Filled = FilledCells(P);
    if (Filled.empty())
        return P;
    for (int K = 0; K < Count; ++K) {
        const size_t I = Filled[Random() % Filled.size()];
        for (int Try = 0; Try < 20; ++Try) {
            const char D = static_cast<char>('1' + Random() % 9);
            bool Clash = false;
            for (size_t J = 0; J < 81 && !Clash; ++J)
                Clash = J != I && P[J] == D &&
                        (J / 9 == I / 9 || J % 9 == I % 9 || (J / 27 == I / 27 && J % 9 / 3 == I % 9 / 3));
            if (D != P[I] && (!Clash || Try == 19)) {
                P[I] = D;
                break;
            }
        }
    }
    return P;
}

TEST(SearchDifferential, GeneratedPuzzlesWithManySolutionsOrContradictions)
{
    const auto Puzzles = ReadPuzzleLines(ORVI_TEST_DATA_DIR "/qqwing-expert-1000.txt", 1000);
    const auto Grids = ReadPuzzleLines(ORVI_TEST_DATA_DIR "/qqwing-expert-1000.solutions.txt", 1000);
    ASSERT_FALSE(Puzzles.empty());
    ASSERT_FALSE(Grids.empty());
    std::mt19937 Random(static_cast<std::mt19937::result_type>(EnvNumber("ORVI_DIFFERENTIAL_SEED", 20261222)));
    auto Pick = [&](const std::vector<std::string>& From) { return Shuffle(From[Random() % From.size()], Random); };
    auto Between = [&](int Low, int High) { return Low + static_cast<int>(Random() % static_cast<unsigned>(High - Low + 1)); };

    TTally Tally;
    Compare(std::string(81, '0'), "empty grid", Tally);
    for (std::uint64_t N = 0; N < GeneratedCases; ++N) {
        std::string P;
        const char* Kind = "";
        switch (N % 6) {
        case 0: // a valid puzzle with givens removed: sparse, many solutions
            Kind = "puzzle less givens";
            P = RemoveGivens(Pick(Puzzles), Between(5, 40), Random);
            break;
        case 1: // a solved grid with 5 to 40 cells left
        case 2:
            Kind = "grid less cells";
            P = RemoveGivens(Pick(Grids), 81 - Between(5, 40), Random);
            break;
        case 3: // a solved grid with most cells left
            Kind = "grid less a few cells";
            P = RemoveGivens(Pick(Grids), Between(5, 40), Random);
            break;
        case 4: // a valid puzzle with a few wrong givens
            Kind = "puzzle with wrong givens";
            P = WrongGivens(Pick(Puzzles), Between(1, 3), Random);
            break;
        default: // a fuller grid with wrong givens: deduction settles more, and clashes
            Kind = "grid with wrong givens";
            P = WrongGivens(RemoveGivens(Pick(Grids), Between(30, 55), Random), Between(1, 4), Random);
            break;
        }
        Compare(P, Kind, Tally);
        if (HasFatalFailure())
            return;
    }
    // Most cases were compared, and the hard kinds of case were met:
    // unsolvable ones, repeated givens, and units whose settled cells
    // repeat a digit (only when enough cases ran to meet them).
    EXPECT_GE(Tally.Compared, 2 * (GeneratedCases + 1) * 7 / 10)
        << "the plain search reached its node limit in " << Tally.PlainStopped << " solves";
    if (GeneratedCases >= 300) {
        EXPECT_GT(Tally.Repeats, 0u);
        EXPECT_GT(Tally.Unsolved, 0u);
        EXPECT_GT(Tally.Errors, 0u);
    }
    std::printf("compared %llu solves (%llu unsolved, %llu errors, %llu repeating a digit), "
                "%llu not compared: the plain search reached its node limit\n",
                static_cast<unsigned long long>(Tally.Compared), static_cast<unsigned long long>(Tally.Unsolved),
                static_cast<unsigned long long>(Tally.Errors), static_cast<unsigned long long>(Tally.Repeats),
                static_cast<unsigned long long>(Tally.PlainStopped));
}

struct TCrossTally {
    std::uint64_t Solved = 0;
    std::uint64_t Unsolved = 0;
    std::uint64_t Repeats = 0;
};

// The default search against its completion tests alone and, without
// deduction, against the count of the givens' solutions.
void CrossCheck(const std::string& Puzzle, const char* Source, TCrossTally& Tally)
{
    const Samples::TLines Lines = Split(Puzzle);
    for (const bool Deduction : {true, false}) {
        const TSolveRun Run = RunSolve(TStringList(Lines), Phases(Deduction, true, false));
        ASSERT_FALSE(Run.Outcome.Stopped);
        if (Run.Outcome.Error)
            continue;
        const std::string Where = std::string(Source) + " " + Puzzle + (Deduction ? " with" : " without") + " deduction";
        ASSERT_EQ(ValuesWithCompletionTestsOnly(Lines, Deduction), ValuesOf(*Run.Solver)) << Where;
        Tally.Solved += Run.Outcome.Solved;
        Tally.Unsolved += !Run.Outcome.Solved;
        Tally.Repeats += RepeatsADigit(*Run.Solver);
        if (Deduction)
            continue;
        ASSERT_EQ(Run.Outcome.Solved, CountSolutions(GivensOf(Puzzle), 1) == 1) << Where;
        if (!Run.Outcome.Solved)
            continue;
        std::string Result;
        for (const std::string& L : Run.Outcome.Result)
            Result += L;
        ASSERT_EQ(NotFirstInListOrder(Puzzle, Result), "") << Where;
    }
}

TEST(SearchDifferential, HuntersPuzzlesAndGivensInOneBandOrStack)
{
    TTally Tally;
    TCrossTally Cross;
    std::uint64_t Hunted = 0;
    // The hunter's slowest for the search of today, and those it found
    // against the band search alone.
    for (const char* File : {"slow.txt", "band-search-slow.txt"}) {
        const auto Slow = ReadPuzzleLines(std::string(ORVI_BENCH_DATA_DIR "/") + File, GeneratedCases);
        ASSERT_FALSE(Slow.empty()) << File;
        Hunted += Slow.size();
        for (const auto& P : Slow) {
            Compare(P, File, Tally);
            CrossCheck(P, File, Cross);
            if (HasFatalFailure())
                return;
        }
    }
    const auto Grids = ReadPuzzleLines(ORVI_TEST_DATA_DIR "/qqwing-expert-1000.solutions.txt", 1000);
    ASSERT_FALSE(Grids.empty());
    std::mt19937 Random(static_cast<std::mt19937::result_type>(EnvNumber("ORVI_DIFFERENTIAL_SEED", 20261223)));
    const std::uint64_t Cases = std::max<std::uint64_t>(GeneratedCases / 10, 30);
    std::uint64_t WithoutCompletion = 0;
    for (std::uint64_t N = 0; N < Cases; ++N) {
        // A band (rows) or a stack (columns) of a solved grid, some of its
        // cells kept; every third, givens changed until the band has no
        // completion though it repeats no digit.
        const bool Stack = N % 2 == 1;
        const size_t Band = Random() % 3;
        std::vector<size_t> Cells;
        for (size_t I = 0; I < 81; ++I)
            if ((Stack ? I % 9 / 3 : I / 27) == Band)
                Cells.push_back(I);
        std::shuffle(Cells.begin(), Cells.end(), Random);
        const std::string Grid = Shuffle(Grids[Random() % Grids.size()], Random);
        std::string P(81, '0');
        const size_t Kept = 8 + Random() % 18;
        for (size_t K = 0; K < Kept; ++K)
            P[Cells[K]] = Grid[Cells[K]];
        const char* Kind = Stack ? "one stack" : "one band";
        if (N % 3 == 2) {
            Kind = Stack ? "one stack without completion" : "one band without completion";
            for (int Try = 0; Try < 200 && CountSolutions(GivensOf(P), 1) != 0; ++Try) {
                const size_t I = Cells[Random() % Kept];
                const auto D = static_cast<char>('1' + Random() % 9);
                if (!Clashes(P, I, D))
                    P[I] = D;
            }
            WithoutCompletion += CountSolutions(GivensOf(P), 1) == 0;
        }
        Compare(P, Kind, Tally);
        CrossCheck(P, Kind, Cross);
        if (HasFatalFailure())
            return;
    }
    // Both kinds were met, and deduction settled a digit twice in a unit
    // in some of them.
    EXPECT_GT(Cross.Solved, 0u);
    EXPECT_GT(Cross.Unsolved, 0u);
    EXPECT_GT(WithoutCompletion, Cases / 6);
    EXPECT_GT(Cross.Repeats, 0u);
    std::printf("%llu hunter's and %llu generated puzzles (%llu without completion): %llu solves solved, %llu not, "
                "%llu repeating a digit; %llu also compared with the plain search\n",
                static_cast<unsigned long long>(Hunted), static_cast<unsigned long long>(Cases),
                static_cast<unsigned long long>(WithoutCompletion), static_cast<unsigned long long>(Cross.Solved),
                static_cast<unsigned long long>(Cross.Unsolved), static_cast<unsigned long long>(Cross.Repeats),
                static_cast<unsigned long long>(Tally.Compared));
}

}

namespace {

// Where deduction settles one digit twice in a unit, the search on digit
// masks runs alone, with rules of its own for the units that then have a
// spare digit: neighbours of the hunter's slowest puzzles of that kind (a
// given emptied, added or changed, a few times over, never one that repeats
// a digit) meet many such states, with and without an assignment;
// bench/data/repeat-slow.txt keeps the slowest of such neighbours for the
// search before those rules, and bench/data/repeat-hunted.txt the hunter's
// own.
TEST(SearchDifferential, NeighboursOfHuntedPuzzlesWhereDeductionRepeatsADigit)
{
    TTally Kept;
    TCrossTally KeptCross;
    size_t KeptCount = 0;
    for (const char* File : {"repeat-slow.txt", "repeat-hunted.txt"}) {
        const auto Slow = ReadPuzzleLines(std::string(ORVI_BENCH_DATA_DIR "/") + File, GeneratedCases);
        ASSERT_FALSE(Slow.empty()) << File;
        for (const auto& P : Slow) {
            Compare(P, File, Kept, false);
            CrossCheck(P, File, KeptCross);
            if (HasFatalFailure())
                return;
        }
        KeptCount += Slow.size();
    }
    EXPECT_EQ(KeptCross.Repeats, KeptCount);
    // The seeds: the hunter's own puzzles of that kind, among the slowest
    // of all or kept apart once they were not.
    std::vector<std::string> Seeds;
    for (const char* File : {"slow.txt", "repeat-hunted.txt"})
        for (const auto& P : ReadPuzzleLines(std::string(ORVI_BENCH_DATA_DIR "/") + File, 1000)) {
            const TSolveRun Run = RunSolve(TStringList(Split(P)), Phases(true, true, false));
            if (!Run.Outcome.Error && RepeatsADigit(*Run.Solver))
                Seeds.push_back(P);
        }
    ASSERT_FALSE(Seeds.empty());
    std::mt19937 Random(static_cast<std::mt19937::result_type>(EnvNumber("ORVI_DIFFERENTIAL_SEED", 20261224)));
    const std::uint64_t Cases = std::max<std::uint64_t>(GeneratedCases / 10, 30);
    TTally Tally;
    TCrossTally Cross;
    std::uint64_t Repeating = 0;
    for (std::uint64_t N = 0; N < Cases; ++N) {
        std::string P = Seeds[Random() % Seeds.size()];
        for (std::uint64_t Change = 1 + Random() % 3; Change > 0; --Change) {
            const size_t I = Random() % 81;
            const auto D = static_cast<char>(Random() % 4 == 0 ? '0' : '1' + Random() % 9);
            if (D == '0' || !Clashes(P, I, D))
                P[I] = D;
        }
        const TSolveRun Run = RunSolve(TStringList(Split(P)), Phases(true, true, false));
        if (Run.Outcome.Error || !RepeatsADigit(*Run.Solver))
            continue;
        ++Repeating;
        // Without deduction nothing repeats: the other tests compare that.
        Compare(P, "neighbour of a hunted puzzle", Tally, false);
        CrossCheck(P, "neighbour of a hunted puzzle", Cross);
        if (HasFatalFailure())
            return;
    }
    // Many neighbours still repeat a digit, and the plain search finishes
    // on some of them (it is not compared where it stops: most refutations
    // take it more than its limit).
    EXPECT_GT(Repeating, Cases / 4);
    EXPECT_GT(Tally.ComparedWithDeduction, Repeating / 8);
    std::printf("%llu neighbours repeating a digit after deduction, %llu compared with the plain search with "
                "deduction (it stopped on %llu solves)\n",
                static_cast<unsigned long long>(Repeating), static_cast<unsigned long long>(Tally.ComparedWithDeduction),
                static_cast<unsigned long long>(Tally.PlainStopped));
}

}
