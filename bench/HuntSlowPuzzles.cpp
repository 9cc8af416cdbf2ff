// Hunts for puzzles that the default search is slow on: a seeded local
// search over 81-character puzzles, each scored by the time of its solve
// (the best of a few runs, without steps, with and without deduction).
//
//   hunt_slow_puzzles [--seed N] [--seconds S] [--family NAME] [--keep K]
//                     [--out FILE] [PUZZLE-FILE...]
//
// Families of starting puzzles: one-band and one-stack (givens in three
// rows or three columns only, the rest empty), unsolvable-band (a band whose
// givens repeat no digit but have no completion), sparse (17 to 24 givens
// of a solved grid), random (givens that repeat no digit), tests (the
// puzzles of the files named), and all (each in turn). From a start, the
// search adds, removes or changes a given, or swaps two, and keeps the
// change when the puzzle is no faster (or, now and then, when it is a
// little faster, to leave a plateau); it restarts from a new seed puzzle
// after a run of changes that gained nothing. A change that makes a given
// repeat a digit is not taken: the solve would end at once.
//
// The slowest puzzles found are merged into FILE (default: nothing is
// written), which keeps the K slowest (default 40) as "puzzle<TAB>options
// <TAB>microseconds", the options being "deduction" or "no-deduction".
// The same seed gives the same sequence of puzzles; the times, and so the
// choices that depend on them, vary with the machine.

#include "SolveFront.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TPuzzle = std::string; // 81 characters, '0' for an empty cell

struct TFound {
    TPuzzle Puzzle;
    bool Deduction = true;
    double MicroSeconds = 0;
};

bool SameUnit(size_t A, size_t B)
{
    return A / 9 == B / 9 || A % 9 == B % 9 || (A / 27 == B / 27 && A % 9 / 3 == B % 9 / 3);
}

bool Clashes(const TPuzzle& P, size_t I, char D)
{
    for (size_t J = 0; J < 81; ++J)
        if (J != I && P[J] == D && SameUnit(I, J))
            return true;
    return false;
}

bool AnyClash(const TPuzzle& P)
{
    for (size_t I = 0; I < 81; ++I)
        if (P[I] != '0' && Clashes(P, I, P[I]))
            return true;
    return false;
}

std::vector<std::string> Lines(const TPuzzle& P)
{
    std::vector<std::string> L;
    for (size_t Y = 0; Y < 9; ++Y)
        L.push_back(P.substr(9 * Y, 9));
    return L;
}

// The best of Runs solves, in microseconds of the steady clock.
double TimeOf(const TPuzzle& P, bool Deduction, int Runs)
{
    TSolveOptions Options;
    Options.KeepStep = false;
    Options.AllowDeductionSolve = Deduction;
    const TStringList Text(Lines(P));
    double Best = 1e300;
    for (int R = 0; R < Runs; ++R) {
        const auto Start = std::chrono::steady_clock::now();
        const TSolveRun Run = RunSolve(Text, Options);
        const auto Stop = std::chrono::steady_clock::now();
        if (Run.Outcome.Error)
            return 0;
        Best = std::min(Best, std::chrono::duration<double, std::micro>(Stop - Start).count());
    }
    return Best;
}

class THunter {
public:
    THunter(std::uint32_t Seed, std::vector<TPuzzle> TestPuzzles)
        : FRandom(Seed), FTests(std::move(TestPuzzles))
    {
    }

    // A random solved grid: a shuffled copy of a fixed one.
    TPuzzle SolvedGrid()
    {
        TPuzzle G(81, '0');
        for (size_t R = 0; R < 9; ++R)
            for (size_t C = 0; C < 9; ++C)
                G[9 * R + C] = static_cast<char>('1' + (3 * (R % 3) + R / 3 + C) % 9);
        std::array<int, 9> Digit{0, 1, 2, 3, 4, 5, 6, 7, 8};
        std::shuffle(Digit.begin(), Digit.end(), FRandom);
        auto Order = [&] {
            std::array<size_t, 3> Band{0, 1, 2};
            std::shuffle(Band.begin(), Band.end(), FRandom);
            std::array<size_t, 9> O{};
            for (size_t B = 0; B < 3; ++B) {
                std::array<size_t, 3> In{0, 1, 2};
                std::shuffle(In.begin(), In.end(), FRandom);
                for (size_t I = 0; I < 3; ++I)
                    O[3 * B + I] = 3 * Band[B] + In[I];
            }
            return O;
        };
        const auto Rows = Order(), Cols = Order();
        TPuzzle Out(81, '0');
        for (size_t R = 0; R < 9; ++R)
            for (size_t C = 0; C < 9; ++C)
                Out[9 * R + C] = static_cast<char>('1' + Digit[static_cast<size_t>(G[9 * Rows[R] + Cols[C]] - '1')]);
        return Out;
    }

    // Keeps Count givens of P, chosen at random among Cells.
    TPuzzle Keep(const TPuzzle& P, std::vector<size_t> Cells, size_t Count)
    {
        std::shuffle(Cells.begin(), Cells.end(), FRandom);
        TPuzzle Out(81, '0');
        for (size_t K = 0; K < Count && K < Cells.size(); ++K)
            Out[Cells[K]] = P[Cells[K]];
        return Out;
    }

    std::vector<size_t> BandCells(size_t Band, bool Stack)
    {
        std::vector<size_t> Cells;
        for (size_t I = 0; I < 81; ++I)
            if ((Stack ? I % 9 / 3 : I / 27) == Band)
                Cells.push_back(I);
        return Cells;
    }

    size_t Between(size_t Low, size_t High) { return Low + FRandom() % (High - Low + 1); }

    TPuzzle Seed(const std::string& Family)
    {
        if (Family == "one-band" || Family == "one-stack")
            return Keep(SolvedGrid(), BandCells(Between(0, 2), Family == "one-stack"), Between(8, 24));
        if (Family == "unsolvable-band") {
            // Change givens of a band until it repeats no digit and has no
            // completion.
            const bool Stack = FRandom() % 2 == 1;
            for (;;) {
                const auto Cells = BandCells(Between(0, 2), Stack);
                TPuzzle P = Keep(SolvedGrid(), Cells, Between(10, 22));
                for (int Try = 0; Try < 40; ++Try) {
                    const size_t I = Cells[FRandom() % Cells.size()];
                    const auto D = static_cast<char>('1' + FRandom() % 9);
                    if (P[I] == '0' || Clashes(P, I, D))
                        continue;
                    P[I] = D;
                    TSudokuGrid Grid{};
                    for (int Y = 1; Y <= 9; ++Y)
                        for (int X = 1; X <= 9; ++X)
                            Grid[X][Y].Given = static_cast<std::uint8_t>(P[static_cast<size_t>(9 * (Y - 1) + X - 1)] - '0');
                    if (CountSolutions(Grid, 1) == 0)
                        return P;
                }
            }
        }
        if (Family == "sparse") {
            std::vector<size_t> All(81);
            for (size_t I = 0; I < 81; ++I)
                All[I] = I;
            return Keep(SolvedGrid(), All, Between(17, 24));
        }
        if (Family == "tests" && !FTests.empty())
            return FTests[FRandom() % FTests.size()];
        // random: givens that repeat no digit
        TPuzzle P(81, '0');
        for (size_t N = Between(12, 30), K = 0; K < N;) {
            const size_t I = FRandom() % 81;
            const auto D = static_cast<char>('1' + FRandom() % 9);
            if (P[I] == '0' && !Clashes(P, I, D)) {
                P[I] = D;
                ++K;
            }
        }
        return P;
    }

    // One change: add, remove or change a given, or swap two cells.
    TPuzzle Mutate(TPuzzle P)
    {
        for (int Try = 0; Try < 100; ++Try) {
            const size_t I = FRandom() % 81;
            const size_t J = FRandom() % 81;
            const auto D = static_cast<char>('1' + FRandom() % 9);
            switch (FRandom() % 4) {
            case 0: // add
                if (P[I] == '0' && !Clashes(P, I, D)) {
                    P[I] = D;
                    return P;
                }
                break;
            case 1: // remove
                if (P[I] != '0') {
                    P[I] = '0';
                    return P;
                }
                break;
            case 2: // change
                if (P[I] != '0' && P[I] != D && !Clashes(P, I, D)) {
                    P[I] = D;
                    return P;
                }
                break;
            default: { // swap
                TPuzzle Q = P;
                std::swap(Q[I], Q[J]);
                if (Q != P && !AnyClash(Q))
                    return Q;
                break;
            }
            }
        }
        return P;
    }

    double Score(const TPuzzle& P, bool& Deduction)
    {
        const double With = TimeOf(P, true, 2);
        const double Without = TimeOf(P, false, 2);
        Deduction = With >= Without;
        return std::max(With, Without);
    }

    void Run(const std::vector<std::string>& Families, double Seconds, std::vector<TFound>& Best, size_t Keep)
    {
        const auto End = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
        size_t FamilyIndex = 0;
        std::uint64_t Tried = 0;
        while (std::chrono::steady_clock::now() < End) {
            const std::string& Family = Families[FamilyIndex++ % Families.size()];
            TPuzzle Current = Seed(Family);
            bool Deduction = true;
            double Current_us = Score(Current, Deduction);
            Offer(Best, Keep, {Current, Deduction, Current_us});
            for (int Stale = 0; Stale < 300 && std::chrono::steady_clock::now() < End; ++Stale, ++Tried) {
                const TPuzzle Next = Mutate(Current);
                bool NextDeduction = true;
                const double Next_us = Score(Next, NextDeduction);
                if (Next_us > Current_us * 1.02)
                    Stale = 0;
                if (Next_us >= Current_us || FRandom() % 20 == 0) {
                    Current = Next;
                    Current_us = Next_us;
                    Offer(Best, Keep, {Next, NextDeduction, Next_us});
                }
            }
        }
        std::fprintf(stderr, "hunt_slow_puzzles: %llu puzzles tried\n", static_cast<unsigned long long>(Tried));
    }

    // Keeps the Keep slowest, one entry per puzzle.
    static void Offer(std::vector<TFound>& Best, size_t Keep, const TFound& F)
    {
        for (TFound& B : Best)
            if (B.Puzzle == F.Puzzle) {
                if (F.MicroSeconds > B.MicroSeconds)
                    B = F;
                return;
            }
        if (Best.size() >= Keep && F.MicroSeconds <= Best.back().MicroSeconds)
            return;
        Best.push_back(F);
        std::sort(Best.begin(), Best.end(), [](const TFound& A, const TFound& B) { return A.MicroSeconds > B.MicroSeconds; });
        if (Best.size() > Keep)
            Best.pop_back();
    }

private:
    std::mt19937 FRandom;
    std::vector<TPuzzle> FTests;
};

std::vector<TPuzzle> ReadPuzzles(const std::string& Path)
{
    std::vector<TPuzzle> Puzzles;
    std::ifstream In(Path);
    for (std::string Line; std::getline(In, Line);) {
        if (Line.empty() || Line[0] == '#')
            continue;
        TPuzzle P = Line.substr(0, 81);
        std::replace(P.begin(), P.end(), '.', '0');
        if (P.size() == 81 && std::all_of(P.begin(), P.end(), [](char C) { return C >= '0' && C <= '9'; }))
            Puzzles.push_back(P);
    }
    return Puzzles;
}

std::vector<TFound> ReadFound(const std::string& Path)
{
    std::vector<TFound> Found;
    std::ifstream In(Path);
    for (std::string Line; std::getline(In, Line);) {
        if (Line.empty() || Line[0] == '#')
            continue;
        std::istringstream Fields(Line);
        TFound F;
        std::string Options;
        Fields >> F.Puzzle >> Options >> F.MicroSeconds;
        F.Deduction = Options == "deduction";
        if (F.Puzzle.size() == 81)
            Found.push_back(F);
    }
    return Found;
}

[[noreturn]] void Usage()
{
    std::fprintf(stderr, "usage: hunt_slow_puzzles [--seed N] [--seconds S] [--family NAME] [--keep K] [--out FILE] "
                         "[PUZZLE-FILE...]\n");
    std::exit(2);
}

}

int main(int argc, char** argv)
{
    std::uint32_t Seed = 1;
    double Seconds = 60;
    std::string Family = "all";
    size_t Keep = 40;
    std::string Out;
    std::vector<TPuzzle> Tests;
    for (int I = 1; I < argc; ++I) {
        const std::string A = argv[I];
        auto Value = [&]() -> std::string {
            if (I + 1 >= argc)
                Usage();
            return argv[++I];
        };
        if (A == "--seed")
            Seed = static_cast<std::uint32_t>(std::stoul(Value()));
        else if (A == "--seconds")
            Seconds = std::stod(Value());
        else if (A == "--family")
            Family = Value();
        else if (A == "--keep")
            Keep = std::stoul(Value());
        else if (A == "--out")
            Out = Value();
        else if (!A.empty() && A[0] == '-')
            Usage();
        else
            for (TPuzzle& P : ReadPuzzles(A))
                Tests.push_back(std::move(P));
    }
    std::vector<std::string> Families;
    if (Family == "all")
        Families = {"one-band", "one-stack", "unsolvable-band", "sparse", "random"};
    else
        Families = {Family};
    if (Family == "all" && !Tests.empty())
        Families.push_back("tests");

    THunter Hunter(Seed, Tests);
    std::vector<TFound> Best;
    Hunter.Run(Families, Seconds, Best, Keep);

    // The file's puzzles are timed again here, so that every time in it is
    // from the same engine and machine.
    if (!Out.empty()) {
        for (const TFound& F : ReadFound(Out)) {
            bool Deduction = true;
            const double Us = Hunter.Score(F.Puzzle, Deduction);
            THunter::Offer(Best, Keep, {F.Puzzle, Deduction, Us});
        }
        std::ofstream File(Out);
        File << "# The slowest puzzles found by bench/hunt_slow_puzzles for the default search: puzzle,\n"
                "# the options it was slowest with, and the best of two solves in microseconds.\n";
        for (const TFound& F : Best) {
            char Us[32];
            std::snprintf(Us, sizeof Us, "%.1f", F.MicroSeconds);
            File << F.Puzzle << '\t' << (F.Deduction ? "deduction" : "no-deduction") << '\t' << Us << '\n';
        }
    }
    for (size_t K = 0; K < Best.size() && K < 10; ++K)
        std::printf("%s\t%s\t%.1f\n", Best[K].Puzzle.c_str(), Best[K].Deduction ? "deduction" : "no-deduction",
                    Best[K].MicroSeconds);
    return 0;
}
