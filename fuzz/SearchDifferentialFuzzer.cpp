// libFuzzer target: the pruned search against the plain one on arbitrary
// puzzles. Both solve through the front, with and without deduction; the
// plain search has a node limit, and where it finishes the whole outcomes
// (flags, steps, result, grid) must be the same. Whatever the plain search
// does, the pruned one must leave the same Values when its completion tests
// start at once, and agree with the count of the givens' solutions.
//
// Input: the first byte picks the options (bit 0 AllowDeductionSolve, bit 1
// KeepStep); then each of up to 81 bytes is a cell in row order, "1" to "9"
// a given and any other byte an empty cell; missing cells are empty.

#include "SearchComparison.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* What, const std::string& Puzzle)
{
    std::fprintf(stderr, "invariant broken: %s: %s\n", What, Puzzle.c_str());
    std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0)
        return 0;
    const bool Deduction = (Data[0] & 1) != 0;
    const bool Steps = (Data[0] & 2) != 0;
    std::string Puzzle(81, '0');
    for (std::size_t I = 0; I < 81 && I + 1 < Size; ++I)
        if (Data[I + 1] >= '1' && Data[I + 1] <= '9')
            Puzzle[I] = static_cast<char>(Data[I + 1]);
    std::vector<std::string> Lines;
    for (std::size_t Y = 0; Y < 9; ++Y)
        Lines.push_back(Puzzle.substr(9 * Y, 9));
    const TStringList Text(Lines);

    TSolveOptions Options;
    Options.KeepStep = Steps;
    Options.AllowDeductionSolve = Deduction;
    Options.SolutionLimit = 1;
    const TSolveRun Pruned = RunSolve(Text, Options);
    if (Pruned.Outcome.Stopped)
        Fail("the pruned search stopped", Puzzle);
    if (!Pruned.Outcome.Error) {
        if (Pruned.Outcome.Solved && !TSudokuSolver::CheckGrid(Pruned.Solver->Grid()))
            Fail("solved, but the grid fails the check", Puzzle);
        // Without deduction the search's problem is the puzzle's own.
        if (Pruned.Outcome.Solved && Pruned.Outcome.SolutionCount == 0)
            Fail("solved a puzzle without a solution", Puzzle);
        if (!Deduction && !Pruned.Outcome.Solved && Pruned.Outcome.SolutionCount != 0)
            Fail("no assignment found for a puzzle with a solution", Puzzle);
        if (SearchComparison::ValuesWithCompletionTestsOnly(Lines, Deduction) !=
            SearchComparison::ValuesOf(*Pruned.Solver))
            Fail("the completion tests alone give other Values", Puzzle);
    }

    Options.Search = TSearchMethod::Plain;
    Options.SearchNodeLimit = 1u << 16;
    Options.SolutionLimit = 0;
    const TSolveRun Plain = RunSolve(Text, Options);
    if (Plain.Outcome.Stopped)
        return 0;
    if (const std::string Diff = SearchComparison::Difference(Plain, Pruned); !Diff.empty())
        Fail(("the searches differ: " + Diff).c_str(), Puzzle);
    return 0;
}
