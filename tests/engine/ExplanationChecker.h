#pragma once
// Checks every step explanation of a solve against the recorded grids
// alone, read through the step queries: the checker knows the rules of
// Sudoku and the order of the passes, not how the engine records.
//
// For each step, against the step before it:
// - the cells listed as settled are exactly those whose digit changed,
//   with the digits they now hold;
// - each rule holds in the step before: a naked single had one candidate
//   left; a hidden single was the only cell of its unit with the digit as
//   a candidate, no cell of the unit held it, and no unit met earlier by
//   the scan (unit number, then digit, then column, row, block) claimed
//   the cell;
// - an elimination changes no digit; the candidates it lists are exactly
//   those that left the cells without a digit, and each left because the
//   named unit, the first of the cell's units to hold the digit, holds it
//   in the cell named;
// - the checked grid fills exactly the cells that were still empty, with
//   the digits they now show.
// With a solution, every digit settled or filled is the solution's.

#include "SudokuSolverClasses.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace ExplanationChecker {

struct TCellView {
    std::uint8_t Value = 0;
    unsigned Candidates = 0; // bit d - 1 for digit d
};

// One recorded step as the queries show it, indexed [X][Y] from 1.
struct TGridView {
    TCellView Cells[10][10];
    const TCellView& At(int X, int Y) const { return Cells[X][Y]; }
};

inline TGridView ViewOf(const TSudokuSolver& Solver, int Step)
{
    TGridView View;
    for (std::uint8_t X = 1; X <= 9; ++X)
        for (std::uint8_t Y = 1; Y <= 9; ++Y) {
            TCellView& C = View.Cells[X][Y];
            C.Value = Solver.GetStepValue(Step, X, Y);
            for (const std::uint8_t D : Solver.GetStepCandidates(Step, X, Y))
                C.Candidates |= 1u << (D - 1);
        }
    return View;
}

// The nine cells of a unit as (X, Y).
inline std::vector<std::pair<int, int>> CellsOf(TUnit Unit)
{
    std::vector<std::pair<int, int>> Cells;
    const int I = Unit.Index;
    for (int K = 0; K < 9; ++K) {
        if (Unit.Kind == TUnitKind::Column)
            Cells.emplace_back(I, K + 1);
        else if (Unit.Kind == TUnitKind::Row)
            Cells.emplace_back(K + 1, I);
        else
            Cells.emplace_back(3 * ((I - 1) % 3) + K % 3 + 1, 3 * ((I - 1) / 3) + K / 3 + 1);
    }
    return Cells;
}

inline int BlockNumber(int X, int Y)
{
    return 3 * ((Y - 1) / 3) + (X - 1) / 3 + 1;
}

inline std::vector<TUnit> UnitsOf(int X, int Y)
{
    return {{TUnitKind::Column, static_cast<std::uint8_t>(X)},
            {TUnitKind::Row, static_cast<std::uint8_t>(Y)},
            {TUnitKind::Block, static_cast<std::uint8_t>(BlockNumber(X, Y))}};
}

inline bool Contains(TUnit Unit, int X, int Y)
{
    const auto Cells = CellsOf(Unit);
    return std::find(Cells.begin(), Cells.end(), std::make_pair(X, Y)) != Cells.end();
}

inline bool HoldsDigit(const TGridView& G, TUnit Unit, int Digit)
{
    for (const auto& [X, Y] : CellsOf(Unit))
        if (G.At(X, Y).Value == Digit)
            return true;
    return false;
}

// (X, Y) is the only cell of Unit with Digit as a candidate, and no cell of
// Unit holds Digit. A cell settled earlier in the same pass keeps its one
// candidate, so it still counts as a place of its digit.
inline bool OnlyPlace(const TGridView& G, TUnit Unit, int X, int Y, int Digit)
{
    const unsigned Bit = 1u << (Digit - 1);
    if ((G.At(X, Y).Candidates & Bit) == 0 || G.At(X, Y).Value != 0)
        return false;
    for (const auto& [CX, CY] : CellsOf(Unit)) {
        if (CX == X && CY == Y)
            continue;
        if ((G.At(CX, CY).Candidates & Bit) != 0 || G.At(CX, CY).Value == Digit)
            return false;
    }
    return true;
}

// The scan's order: unit number, digit, then column, row, block.
inline std::tuple<int, int, int> ScanRank(TUnit Unit, int Digit)
{
    return {Unit.Index, Digit, static_cast<int>(Unit.Kind)};
}

inline std::string Where(int Step, int X, int Y)
{
    std::ostringstream S;
    S << "step " << Step << " cell (" << X << ", " << Y << "): ";
    return S.str();
}

// The first fault found in the explanations of Solver's steps, or "".
// Solution, when given, is the puzzle's only solution as 81 digits.
inline std::string Check(const TSudokuSolver& Solver, const std::optional<std::string>& Solution = std::nullopt)
{
    const int N = Solver.StepCount();
    if (N == 0)
        return "";
    if (Solver.GetStepExplanation(0).Kind != TStepKind::Prepared)
        return "step 0 is not the prepared grid";
    TGridView Before = ViewOf(Solver, 0);
    for (int Step = 1; Step < N; ++Step) {
        const TStepExplanation& E = Solver.GetStepExplanation(Step);
        const TGridView After = ViewOf(Solver, Step);
        const TStepKind PreviousKind = Solver.GetStepExplanation(Step - 1).Kind;
        const auto Fail = [&](const std::string& Text) { return "step " + std::to_string(Step) + ": " + Text; };

        // Which kind may follow which: the loop of the deduction phase.
        bool KindFits = false;
        switch (E.Kind) {
        case TStepKind::Prepared:
            break;
        case TStepKind::Elimination:
            KindFits = PreviousKind == TStepKind::Prepared || PreviousKind == TStepKind::HiddenSingles;
            break;
        case TStepKind::NakedSingles:
            KindFits = PreviousKind == TStepKind::Elimination;
            break;
        case TStepKind::HiddenSingles:
            KindFits = PreviousKind == TStepKind::Elimination || PreviousKind == TStepKind::NakedSingles;
            break;
        case TStepKind::Checked:
            KindFits = Step == N - 1;
            break;
        }
        if (!KindFits)
            return Fail(std::string(StepKindName(E.Kind)) + " cannot follow " + StepKindName(PreviousKind));
        if (E.Kind != TStepKind::Elimination && !E.Removals.empty())
            return Fail("removals listed outside an elimination");
        if ((E.Kind != TStepKind::NakedSingles && E.Kind != TStepKind::HiddenSingles) && !E.Placements.empty())
            return Fail("placements listed outside a singles pass");

        // The cells whose digit changed, against those listed.
        std::vector<std::tuple<int, int, int>> Changed, Listed;
        for (int Y = 1; Y <= 9; ++Y)
            for (int X = 1; X <= 9; ++X)
                if (After.At(X, Y).Value != Before.At(X, Y).Value) {
                    if (Before.At(X, Y).Value != 0)
                        return Where(Step, X, Y) + "a digit changed";
                    Changed.emplace_back(X, Y, After.At(X, Y).Value);
                }
        for (const TPlacement& P : E.Placements)
            Listed.emplace_back(P.X, P.Y, P.Digit);
        for (const TFilledCell& F : E.Filled)
            Listed.emplace_back(F.X, F.Y, F.Digit);
        std::sort(Listed.begin(), Listed.end());
        std::sort(Changed.begin(), Changed.end());
        if (std::adjacent_find(Listed.begin(), Listed.end()) != Listed.end())
            return Fail("a cell listed twice");
        if (Listed != Changed)
            return Fail("the cells listed are not those whose digit changed (" + std::to_string(Listed.size()) +
                        " listed, " + std::to_string(Changed.size()) + " changed)");
        if (Solution)
            for (const auto& [X, Y, D] : Changed)
                if ((*Solution)[static_cast<size_t>(9 * (Y - 1) + X - 1)] - '0' != D)
                    return Where(Step, X, Y) + "settled to " + std::to_string(D) + ", not the solution's digit";

        switch (E.Kind) {
        case TStepKind::Prepared:
            break;
        case TStepKind::Elimination:
            for (int Y = 1; Y <= 9; ++Y)
                for (int X = 1; X <= 9; ++X) {
                    const TCellView& B = Before.At(X, Y);
                    unsigned Removed = 0;
                    for (const TRemoval& R : E.Removals)
                        if (R.X == X && R.Y == Y)
                            Removed |= 1u << (R.Digit - 1);
                    if (B.Value != 0) {
                        if (Removed != 0)
                            return Where(Step, X, Y) + "a removal listed for a cell that holds a digit";
                        continue;
                    }
                    if ((After.At(X, Y).Candidates & ~B.Candidates) != 0)
                        return Where(Step, X, Y) + "a candidate came back";
                    if (Removed != (B.Candidates & ~After.At(X, Y).Candidates))
                        return Where(Step, X, Y) + "the removals listed are not those that left the cell";
                }
            for (const TRemoval& R : E.Removals) {
                // The first unit of the cell that holds the digit: lowest
                // number, then column, row, block.
                std::optional<TUnit> First;
                for (const TUnit& U : UnitsOf(R.X, R.Y))
                    if (HoldsDigit(Before, U, R.Digit) && (!First || U.Index < First->Index))
                        First = U;
                if (!First || !(*First == R.Unit))
                    return Where(Step, R.X, R.Y) + "removal of " + std::to_string(R.Digit) + " names the wrong unit";
                if (!Contains(R.Unit, R.FromX, R.FromY) || Before.At(R.FromX, R.FromY).Value != R.Digit)
                    return Where(Step, R.X, R.Y) + "removal of " + std::to_string(R.Digit) +
                           " names a cell that does not hold it";
            }
            break;
        case TStepKind::NakedSingles:
        case TStepKind::HiddenSingles:
            for (int Y = 1; Y <= 9; ++Y)
                for (int X = 1; X <= 9; ++X)
                    if (After.At(X, Y).Value == Before.At(X, Y).Value &&
                        After.At(X, Y).Candidates != Before.At(X, Y).Candidates)
                        return Where(Step, X, Y) + "a cell not settled changed its candidates";
            for (const TPlacement& P : E.Placements) {
                const TCellView& B = Before.At(P.X, P.Y);
                const std::string At = Where(Step, P.X, P.Y);
                if (After.At(P.X, P.Y).Candidates != 1u << (P.Digit - 1))
                    return At + "a settled cell does not keep its digit as its one candidate";
                if (E.Kind == TStepKind::NakedSingles) {
                    if (P.Rule != TSettleRule::LastCandidate)
                        return At + "the walk settles naked singles only";
                    if (B.Candidates != 1u << (P.Digit - 1))
                        return At + "not the last candidate";
                    continue;
                }
                if (P.Rule != TSettleRule::OnlyPlace)
                    return At + "the scan settles hidden singles only";
                if (!Contains(P.Unit, P.X, P.Y))
                    return At + "the unit named does not hold the cell";
                if (!OnlyPlace(Before, P.Unit, P.X, P.Y, P.Digit))
                    return At + "not the only place of " + std::to_string(P.Digit) + " in the unit named";
                for (const TUnit& U : UnitsOf(P.X, P.Y))
                    for (int D = 1; D <= 9; ++D)
                        if (OnlyPlace(Before, U, P.X, P.Y, D) && ScanRank(U, D) < ScanRank(P.Unit, P.Digit))
                            return At + "an earlier unit of the scan claims the cell";
            }
            break;
        case TStepKind::Checked: {
            bool AnyOpen = false;
            for (int Y = 1; Y <= 9; ++Y)
                for (int X = 1; X <= 9; ++X)
                    AnyOpen |= Before.At(X, Y).Value == 0;
            if (AnyOpen != E.CombinationRan || (!E.CombinationRan && !E.Filled.empty()))
                return Fail("the search ran exactly when cells were left empty");
            break;
        }
        }
        Before = After;
    }
    return "";
}

}
