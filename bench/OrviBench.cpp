// The engine's benchmark: loading a puzzle, solving each sample puzzle with
// steps kept and without, by the pruned search and by the plain one, the
// step queries over every step of a solve, and the committed files of hard
// and of sparse puzzles. Every result is checked once before
// anything is timed, so that a fast wrong engine cannot pass.

#include "SamplePuzzles.h"
#include "SolveFront.h"
#include "SudokuSolverClasses.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TSample {
    const char* Name;
    const Samples::TLines* Lines;
};

const TSample SampleList[] = {
    {"Facile", &Samples::Facile},
    {"Moyen", &Samples::Moyen},
    {"Difficile", &Samples::Difficile},
    {"TresDifficile", &Samples::TresDifficile},
    {"EscargotKZ", &Samples::EscargotKZ},
    {"EasterMonster", &Samples::EasterMonster},
};

std::unique_ptr<TSudokuSolver> LoadedSolver(const Samples::TLines& Lines, bool KeepStep,
                                            TSearchMethod Search = TSearchMethod::Pruned)
{
    auto Solver = std::make_unique<TSudokuSolver>();
    TSolveOptions Options;
    Options.KeepStep = KeepStep;
    Options.Search = Search;
    ApplySolveOptions(*Solver, Options);
    const TStringList Text(Lines);
    Solver->LoadFromStrings(&Text);
    return Solver;
}

// Nine lines of nine characters from an 81-character line, "." read as "0".
Samples::TLines SplitLine(const std::string& Line)
{
    Samples::TLines Lines;
    for (size_t Y = 0; Y < 9; ++Y) {
        std::string Row = Line.substr(9 * Y, 9);
        for (char& C : Row)
            if (C == '.')
                C = '0';
        Lines.push_back(Row);
    }
    return Lines;
}

// A solved grid must keep every given and pass the check on its own.
std::string ProblemWith(const TSudokuSolver& Solver, const Samples::TLines& Puzzle, bool Solved)
{
    if (!Solved)
        return "not solved";
    if (!TSudokuSolver::CheckGrid(Solver.Grid()))
        return "the grid fails the check";
    TStringList Out;
    Solver.SaveToStrings(&Out);
    for (size_t Y = 0; Y < 9; ++Y)
        for (size_t X = 0; X < 9; ++X)
            if (Puzzle[Y][X] != '0' && Out.Lines()[Y][X] != Puzzle[Y][X])
                return "a given was changed";
    if (&Puzzle == &Samples::Facile && Out.Lines() != Samples::FacileSolution)
        return "the result differs from the known solution";
    return "";
}

// Solves once, untimed, and reports a wrong result as the benchmark's error.
bool WarmUp(benchmark::State& State, const Samples::TLines& Puzzle, bool KeepStep,
            TSearchMethod Search = TSearchMethod::Pruned)
{
    auto Solver = LoadedSolver(Puzzle, KeepStep, Search);
    const std::string Problem = ProblemWith(*Solver, Puzzle, Solver->Solve());
    if (!Problem.empty()) {
        State.SkipWithError(Problem.c_str());
        return false;
    }
    return true;
}

void BM_LoadFromStrings(benchmark::State& State)
{
    TSudokuSolver Solver;
    const TStringList Text(Samples::Facile);
    for (auto _ : State) {
        Solver.LoadFromStrings(&Text);
        benchmark::DoNotOptimize(Solver.Grid());
    }
}
BENCHMARK(BM_LoadFromStrings);

// Times Solve alone: making, loading and freeing the solver (and its steps)
// fall outside the measured span.
void BM_Solve(benchmark::State& State, const Samples::TLines* Puzzle, bool KeepStep, TSearchMethod Search)
{
    if (!WarmUp(State, *Puzzle, KeepStep, Search))
        return;
    for (auto _ : State) {
        auto Solver = LoadedSolver(*Puzzle, KeepStep, Search);
        const auto Start = std::chrono::steady_clock::now();
        const bool Solved = Solver->Solve();
        const auto Stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Solved);
        State.SetIterationTime(std::chrono::duration<double>(Stop - Start).count());
    }
}

// GetStepValue and GetStepCandidates for all 81 cells of every step, as the
// step viewer asks them; one operation is the sweep over the whole solve.
void BM_StepQueries(benchmark::State& State, const Samples::TLines* Puzzle)
{
    if (!WarmUp(State, *Puzzle, true))
        return;
    auto Solver = LoadedSolver(*Puzzle, true);
    Solver->Solve();
    const int Steps = Solver->StepCount();
    for (auto _ : State) {
        for (int Step = 0; Step < Steps; ++Step)
            for (std::uint8_t Y = 1; Y <= 9; ++Y)
                for (std::uint8_t X = 1; X <= 9; ++X) {
                    benchmark::DoNotOptimize(Solver->GetStepValue(Step, X, Y));
                    benchmark::DoNotOptimize(Solver->GetStepCandidates(Step, X, Y));
                }
    }
    State.counters["steps"] = Steps;
    State.SetItemsProcessed(State.iterations() * Steps * 81 * 2);
}

// Every puzzle of a committed file solved in turn, without steps or with
// them (each step's grid and its explanation): one operation is the whole
// file.
void BM_SolveFile(benchmark::State& State, const char* File, TSearchMethod Search, bool KeepStep)
{
    std::vector<Samples::TLines> Puzzles;
    std::ifstream In(std::string(ORVI_BENCH_DATA) + "/" + File);
    for (std::string Line; std::getline(In, Line);) {
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        if (Line.size() == 81 && Line[0] != '#')
            Puzzles.push_back(SplitLine(Line));
    }
    if (Puzzles.empty()) {
        State.SkipWithError("no puzzle read");
        return;
    }
    for (const auto& Puzzle : Puzzles)
        if (!WarmUp(State, Puzzle, false, Search))
            return;
    TSolveOptions Options;
    Options.KeepStep = KeepStep;
    Options.Search = Search;
    for (auto _ : State) {
        for (const auto& Puzzle : Puzzles)
            benchmark::DoNotOptimize(RunSolve(TStringList(Puzzle), Options).Outcome.Solved);
    }
    State.counters["puzzles"] = static_cast<double>(Puzzles.size());
    State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Puzzles.size()));
}

void RegisterAll()
{
    // The pruned search (the default) and, with "/plain", the plain one.
    for (const TSample& Sample : SampleList)
        for (const auto& [Suffix, Search] : {std::pair{"", TSearchMethod::Pruned}, {"/plain", TSearchMethod::Plain}}) {
            const std::string Name = "BM_Solve/" + std::string(Sample.Name);
            benchmark::RegisterBenchmark((Name + "/steps" + Suffix).c_str(), BM_Solve, Sample.Lines, true, Search)
                ->UseManualTime();
            benchmark::RegisterBenchmark((Name + "/nosteps" + Suffix).c_str(), BM_Solve, Sample.Lines, false, Search)
                ->UseManualTime();
        }
    for (const TSample& Sample : SampleList)
        benchmark::RegisterBenchmark(("BM_StepQueries/" + std::string(Sample.Name)).c_str(), BM_StepQueries,
                                     Sample.Lines);
    benchmark::RegisterBenchmark("BM_SolveFile/hard.txt", BM_SolveFile, "hard.txt", TSearchMethod::Pruned, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SolveFile/hard.txt/steps", BM_SolveFile, "hard.txt", TSearchMethod::Pruned, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SolveFile/hard.txt/plain", BM_SolveFile, "hard.txt", TSearchMethod::Plain, false)
        ->Unit(benchmark::kMillisecond);
    // The plain search takes hours on some of these: the pruned one only.
    benchmark::RegisterBenchmark("BM_SolveFile/sparse.txt", BM_SolveFile, "sparse.txt", TSearchMethod::Pruned, false)
        ->Unit(benchmark::kMillisecond);
}

}

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
