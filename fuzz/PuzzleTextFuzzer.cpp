// libFuzzer target: arbitrary bytes as puzzle text, loaded, solved without
// the search (exponential by design) and written back. Any input must end in
// one of the engine's own errors or in a result text that keeps the
// givens; anything else stops the fuzzer.
//
// Input: the first byte picks the options (bit 0 KeepStep, bit 1
// AllowDeductionSolve), the rest is cut into lines at each '\n'. A '\r' stays
// in its line, and a text ending in '\n' has no empty last line.

#include "SolveFront.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* What, const std::string& Detail = {})
{
    std::fprintf(stderr, "invariant broken: %s%s%s\n", What, Detail.empty() ? "" : ": ", Detail.c_str());
    std::abort();
}

void Expect(bool Condition, const char* What, const std::string& Detail = {})
{
    if (!Condition)
        Fail(What, Detail);
}

std::vector<std::string> CutLines(const std::uint8_t* Data, std::size_t Size)
{
    std::vector<std::string> Lines;
    std::string Line;
    for (std::size_t I = 0; I < Size; ++I) {
        if (Data[I] == '\n') {
            Lines.push_back(Line);
            Line.clear();
        } else {
            Line.push_back(static_cast<char>(Data[I]));
        }
    }
    if (!Line.empty())
        Lines.push_back(Line);
    return Lines;
}

bool IsPuzzleText(const std::vector<std::string>& Lines)
{
    if (Lines.size() != 9)
        return false;
    for (const auto& L : Lines) {
        if (L.size() != 9)
            return false;
        for (const char C : L)
            if (C < '0' || C > '9')
                return false;
    }
    return true;
}

// Reads 'Valeur "d" déjà prise dans <Unit> n' with d and n each one digit
// 1..9 and nothing after; Unit is "la Colonne ", "la Ligne " or "le Bloc ".
bool ParseRepeatMessage(const std::string& Message, int& Digit, std::string& Unit, int& Number)
{
    static const std::string Head = "Valeur \"";
    static const std::string Middle = "\" déjà prise dans ";
    static const char* const Units[] = {"la Colonne ", "la Ligne ", "le Bloc "};
    if (Message.compare(0, Head.size(), Head) != 0)
        return false;
    std::size_t Pos = Head.size();
    if (Pos >= Message.size() || Message[Pos] < '1' || Message[Pos] > '9')
        return false;
    Digit = Message[Pos] - '0';
    ++Pos;
    if (Message.compare(Pos, Middle.size(), Middle) != 0)
        return false;
    Pos += Middle.size();
    for (const char* U : Units) {
        const std::size_t Len = std::strlen(U);
        if (Message.compare(Pos, Len, U) == 0) {
            Unit = U;
            Pos += Len;
            if (Pos + 1 != Message.size() || Message[Pos] < '1' || Message[Pos] > '9')
                return false;
            Number = Message[Pos] - '0';
            return true;
        }
    }
    return false;
}

// The repetition named by a message must really be in the givens.
bool RepeatIsReal(const std::vector<std::string>& Lines, int Digit, const std::string& Unit, int Number)
{
    int Count = 0;
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X) {
            if (Lines[static_cast<std::size_t>(Y - 1)][static_cast<std::size_t>(X - 1)] - '0' != Digit)
                continue;
            const bool InUnit = (Unit == "la Colonne " && X == Number) || (Unit == "la Ligne " && Y == Number) ||
                                (Unit == "le Bloc " && BlockOf[Y][X] == Number);
            Count += InUnit ? 1 : 0;
        }
    return Count >= 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0)
        return 0;
    const std::uint8_t Options = Data[0];
    const std::vector<std::string> Lines = CutLines(Data + 1, Size - 1);
    const bool Valid = IsPuzzleText(Lines);

    TSolveOptions Settings;
    Settings.KeepStep = (Options & 1) != 0;
    Settings.AllowDeductionSolve = (Options & 2) != 0;
    Settings.AllowCombinationSolve = false;
    // Anything but the engine's own errors leaves RunSolve and stops the
    // fuzzer as an uncaught exception.
    const TSolveRun Run = RunSolve(TStringList(Lines), Settings);
    const TSudokuSolver& Solver = *Run.Solver;
    const TSolveOutcome& O = Run.Outcome;
    Expect(!O.Stopped, "a solve without a stop flag was stopped");

    if (O.Error && O.Message == "Chargement Impossible : Format Incorrect") {
        Expect(!Valid, "valid puzzle text rejected", O.Message);
        Expect(Solver.Grid() == TSudokuGrid{}, "a rejected text changed the grid");
        Expect(O.StepCount == 0, "steps of a text that was not loaded");
        return 0;
    }
    Expect(Valid, "malformed text accepted");
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Expect(Solver.Grid()[X][Y].Given == Lines[static_cast<std::size_t>(Y - 1)][static_cast<std::size_t>(X - 1)] - '0',
                   "Given differs from the text");

    if (O.Error) {
        int Digit = 0, Number = 0;
        std::string Unit;
        Expect(ParseRepeatMessage(O.Message, Digit, Unit, Number), "unexpected solve message", O.Message);
        Expect(RepeatIsReal(Lines, Digit, Unit, Number), "reported repetition is not in the givens", O.Message);
        Expect(!O.DeductionSolveNeeded && !O.CombinationSolveNeeded, "flags set by a rejected puzzle");
        Expect(O.StepCount == (Settings.KeepStep ? 1 : 0), "steps of a rejected puzzle");
        Expect(O.Result.empty(), "a rejected puzzle has a result");
        return 0;
    }

    Expect(!O.CombinationSolveNeeded, "the forbidden search ran");
    Expect(O.DeductionSolveNeeded == Settings.AllowDeductionSolve, "deduction flag differs from its option");
    Expect(O.Solved == TSudokuSolver::CheckGrid(Solver.Grid()), "result differs from the check of the grid");

    Expect(O.Result.size() == 9, "result text is not nine lines");
    for (int Y = 1; Y <= 9; ++Y) {
        const std::string& Out = O.Result[static_cast<std::size_t>(Y - 1)];
        Expect(Out.size() == 9, "result line is not nine characters", Out);
        for (int X = 1; X <= 9; ++X) {
            const char C = Out[static_cast<std::size_t>(X - 1)];
            const char Given = Lines[static_cast<std::size_t>(Y - 1)][static_cast<std::size_t>(X - 1)];
            Expect(C == ' ' || (C >= '1' && C <= '9'), "result character is neither a digit nor a space", Out);
            if (Given != '0')
                Expect(C == Given, "a given moved or vanished", Out);
            else if (!O.Solved)
                Expect(C == ' ', "an unsolved grid shows more than its givens", Out);
            else
                Expect(C != ' ', "a solved grid has a blank", Out);
        }
    }

    // Every recorded step answers the step queries with digits and candidate
    // lists in ascending order.
    const int Steps = O.StepCount;
    Expect(Steps == Solver.StepCount(), "outcome's step count differs from the solver's");
    Expect(Settings.KeepStep ? Steps >= 1 : Steps == 0, "step count differs from KeepStep");
    for (int S = 0; S < Steps; ++S)
        for (std::uint8_t Y = 1; Y <= 9; ++Y)
            for (std::uint8_t X = 1; X <= 9; ++X) {
                Expect(Solver.GetStepValue(S, X, Y) <= 9, "step value out of range");
                const TByteDynArray Candidates = Solver.GetStepCandidates(S, X, Y);
                for (std::size_t I = 0; I < Candidates.size(); ++I) {
                    Expect(Candidates[I] >= 1 && Candidates[I] <= 9, "candidate out of range");
                    Expect(I == 0 || Candidates[I - 1] < Candidates[I], "candidates not ascending");
                }
            }
    return 0;
}
