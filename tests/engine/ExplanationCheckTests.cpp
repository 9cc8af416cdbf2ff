// Every explanation of every step, checked against the grids themselves
// (ExplanationChecker.h): the samples, the hard file of the benchmarks, the
// qqwing puzzles, and generated puzzles with one solution, with many and
// with none, under each set of options that records steps.
//
// ORVI_DIFFERENTIAL_CASES caps the generated puzzles (default 3000), and
// the puzzles taken from each file, as it does for the searches'
// differential test, so that valgrind runs few;
// ORVI_DIFFERENTIAL_SEED changes the seed.

#include "ExplanationChecker.h"
#include "PuzzleFiles.h"
#include "SolutionRules.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

namespace {

std::uint64_t EnvNumber(const char* Name, std::uint64_t Default)
{
    const char* Text = std::getenv(Name);
    return Text != nullptr && *Text != '\0' ? std::strtoull(Text, nullptr, 10) : Default;
}

using Samples::NineLines;

std::uint64_t SolutionsOf(const std::string& P, std::uint64_t Limit)
{
    TSudokuGrid Grid{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Grid[X][Y].Given = static_cast<std::uint8_t>(P[static_cast<size_t>(9 * (Y - 1) + X - 1)] - '0');
    return CountSolutions(Grid, Limit);
}

struct TTally {
    int Solves = 0;
    int Steps = 0;
    int Placements = 0;
    int OnlyPlaces = 0;
    int Removals = 0;
    int Filled = 0;
};

// Solves P under each option set that keeps steps and checks every
// explanation; Solution is P's only solution, when it has one.
void CheckPuzzle(const std::string& P, const std::optional<std::string>& Solution, const std::string& Source,
                 TTally& Tally)
{
    for (const bool Deduction : {true, false})
        for (const bool Combination : {true, false}) {
            const TSolveRun Run = RunSolve(TStringList(NineLines(P)), Phases(Deduction, Combination));
            const std::string Fault = ExplanationChecker::Check(*Run.Solver, Solution);
            ASSERT_EQ(Fault, "") << Source << " " << P << (Deduction ? " with" : " without") << " deduction,"
                                 << (Combination ? " with" : " without") << " combination";
            ++Tally.Solves;
            Tally.Steps += Run.Outcome.StepCount;
            for (int K = 0; K < Run.Outcome.StepCount; ++K) {
                const TStepExplanation& E = Run.Solver->GetStepExplanation(K);
                Tally.Placements += static_cast<int>(E.Placements.size());
                Tally.OnlyPlaces += static_cast<int>(std::count_if(E.Placements.begin(), E.Placements.end(),
                    [](const TPlacement& Pl) { return Pl.Rule == TSettleRule::OnlyPlace; }));
                Tally.Removals += static_cast<int>(E.Removals.size());
                Tally.Filled += static_cast<int>(E.Filled.size());
            }
        }
}

// The solution of a puzzle that has one, read off a solve and judged by the
// tests' own rules; none otherwise.
std::optional<std::string> OnlySolution(const std::string& P)
{
    if (SolutionsOf(P, 2) != 1)
        return std::nullopt;
    const TSolveRun Run = RunSolve(TStringList(NineLines(P)), Phases(true, true, false));
    if (!Run.Outcome.Solved || !Samples::IsSolutionOf(Run.Outcome.Result, NineLines(P)))
        return std::nullopt;
    return Samples::OneLine(Run.Outcome.Result);
}

TEST(ExplanationCheck, SamplesHardFileAndQqwingPuzzles)
{
    TTally Tally;
    for (const auto* Sample : {&Samples::Facile, &Samples::Moyen, &Samples::Difficile, &Samples::TresDifficile,
                               &Samples::EscargotKZ, &Samples::EasterMonster, &Samples::FacileSolution}) {
        const std::string P = Samples::OneLine(*Sample);
        const auto Solution = OnlySolution(P);
        ASSERT_TRUE(Solution.has_value()) << P;
        CheckPuzzle(P, Solution, "sample", Tally);
        ASSERT_FALSE(HasFatalFailure());
    }
    const auto Hard = Samples::ReadPuzzleFile(ORVI_BENCH_DATA_DIR "/hard.txt");
    ASSERT_GE(Hard.size(), 100u);
    const size_t Cap = EnvNumber("ORVI_DIFFERENTIAL_CASES", 3000);
    for (size_t I = 0; I < std::min(Hard.size(), Cap); ++I) {
        CheckPuzzle(Hard[I], OnlySolution(Hard[I]), "hard.txt", Tally);
        ASSERT_FALSE(HasFatalFailure());
    }
    const auto Expert = Samples::ReadPuzzleFile(ORVI_TEST_DATA_DIR "/qqwing-expert-1000.txt");
    const auto Solutions = Samples::ReadPuzzleFile(ORVI_TEST_DATA_DIR "/qqwing-expert-1000.solutions.txt");
    ASSERT_EQ(Expert.size(), Solutions.size());
    for (size_t I = 0; I < std::min(Expert.size(), Cap); ++I) {
        CheckPuzzle(Expert[I], Solutions[I], "qqwing-expert-1000.txt", Tally);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GT(Tally.OnlyPlaces, 0);
    EXPECT_GT(Tally.Placements, Tally.OnlyPlaces);
    EXPECT_GT(Tally.Filled, 0);
}

// A solved grid with its digits relabelled at random, then emptied cell by
// cell in random order wherever the puzzle keeps one solution: the puzzles
// that deduction goes furthest on, rich in hidden singles.
std::string DigPuzzle(const std::string& Grid, std::mt19937& Random)
{
    std::array<char, 9> Digit{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    std::shuffle(Digit.begin(), Digit.end(), Random);
    std::string P = Grid;
    for (char& C : P)
        C = Digit[static_cast<size_t>(C - '1')];
    std::array<size_t, 81> Order{};
    for (size_t I = 0; I < 81; ++I)
        Order[I] = I;
    std::shuffle(Order.begin(), Order.end(), Random);
    for (const size_t I : Order) {
        const char Kept = P[I];
        P[I] = '0';
        if (SolutionsOf(P, 2) != 1)
            P[I] = Kept;
    }
    return P;
}

TEST(ExplanationCheck, GeneratedPuzzles)
{
    const auto Grids = Samples::ReadPuzzleFile(ORVI_TEST_DATA_DIR "/qqwing-expert-1000.solutions.txt");
    ASSERT_FALSE(Grids.empty());
    std::mt19937 Random(static_cast<std::mt19937::result_type>(EnvNumber("ORVI_DIFFERENTIAL_SEED", 20261223)));
    const std::uint64_t Cases = EnvNumber("ORVI_DIFFERENTIAL_CASES", 3000);
    TTally Unique, Many, None;
    for (std::uint64_t N = 0; N < Cases; ++N) {
        const std::string& Grid = Grids[Random() % Grids.size()];
        std::string P = DigPuzzle(Grid, Random);
        switch (N % 3) {
        case 0: { // one solution: every settled digit must be its digit
            const auto Solution = OnlySolution(P);
            ASSERT_TRUE(Solution.has_value()) << P;
            CheckPuzzle(P, Solution, "dug puzzle", Unique);
            break;
        }
        case 1: // a few more givens removed: many solutions
            for (int K = 0; K < 4; ++K)
                P[Random() % 81] = '0';
            CheckPuzzle(P, std::nullopt, "dug puzzle less givens", Many);
            break;
        default: // a given changed: mostly no solution, deduction meets contradictions
            for (size_t I = Random() % 81;; I = (I + 1) % 81)
                if (P[I] != '0') {
                    P[I] = static_cast<char>('1' + (P[I] - '1' + 1 + static_cast<int>(Random() % 8)) % 9);
                    break;
                }
            CheckPuzzle(P, std::nullopt, "dug puzzle with a wrong given", None);
            break;
        }
        ASSERT_FALSE(HasFatalFailure());
    }
    if (Cases >= 30) {
        EXPECT_GT(Unique.OnlyPlaces, 0);
        EXPECT_GT(Many.Filled, 0);
        EXPECT_GT(None.Removals, 0);
    }
    std::printf("checked %d solves, %d steps: %d cells settled (%d hidden singles), %d candidates removed, "
                "%d cells filled by the search\n",
                Unique.Solves + Many.Solves + None.Solves, Unique.Steps + Many.Steps + None.Steps,
                Unique.Placements + Many.Placements + None.Placements,
                Unique.OnlyPlaces + Many.OnlyPlaces + None.OnlyPlaces, Unique.Removals + Many.Removals + None.Removals,
                Unique.Filled + Many.Filled + None.Filled);
}

}
