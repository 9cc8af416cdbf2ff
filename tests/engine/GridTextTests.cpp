/*
 * Feeds grids as lists of text lines into a solver and reads them back through its grid, its saved
 * text or its error messages. Loading is checked for accepted text, a missing list and malformed
 * text, which must leave the earlier grid untouched; saving is checked before any load and after
 * an unfinished solve. The remaining tests cover the digit-string check, step recording, a new
 * solver's state and the block lookup tables.
 */
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadFromStrings, ReadsGivensOfEveryCell)
{
    TSudokuSolver Solver;
    TStringList Text(Samples::Facile);
    Solver.LoadFromStrings(&Text);
    // The grid is indexed column first, so [2][1] is the second character of the first line; the
    // asymmetric positions would expose swapped indices.
    EXPECT_EQ(Solver.Grid()[2][1].Given, 3);
    EXPECT_EQ(Solver.Grid()[6][1].Given, 1);
    EXPECT_EQ(Solver.Grid()[9][1].Given, 2);
    EXPECT_EQ(Solver.Grid()[9][9].Given, 0);
    EXPECT_EQ(Solver.Grid()[8][9].Given, 7);
    int Empty = 0;
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Empty += Solver.Grid()[X][Y].Given == 0;
    EXPECT_EQ(Empty, 45);
}

TEST(LoadFromStrings, EmptyGridLoads)
{
    TSudokuSolver Solver;
    TStringList Text(EmptyGrid);
    ASSERT_NO_THROW(Solver.LoadFromStrings(&Text));
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            EXPECT_EQ(Solver.Grid()[X][Y].Given, 0);
}

TEST(LoadFromStrings, NoListIsMissingData)
{
    TSudokuSolver Solver;
    try {
        Solver.LoadFromStrings(nullptr);
        // FAIL returns from the test rather than throwing, so the handler below sees only what the
        // load throws.
        FAIL() << "no error raised";
    } catch (const ESudokuSolverError& E) {
        EXPECT_EQ(E.Message(), "Chargement Impossible : Pas de Données");
    }
}

struct TMalformedCase {
    const char* Name;
    Samples::TLines Lines;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const TMalformedCase& Case, std::ostream* Os) { *Os << Case.Name; }
};

// Index counts from 0, so 4 replaces the fifth row. The other eight lines stay valid, leaving the
// replaced line as the only cause of refusal.
Samples::TLines FacileWithLine(int Index, const std::string& Line)
{
    Samples::TLines Lines = Samples::Facile;
    Lines[static_cast<size_t>(Index)] = Line;
    return Lines;
}

// Shrinking drops the last lines; growing adds well-formed rows of zeros, so only the number of
// lines is wrong.
Samples::TLines FacileWithCount(size_t Count)
{
    Samples::TLines Lines = Samples::Facile;
    Lines.resize(Count, "000000000");
    return Lines;
}

class MalformedText : public ::testing::TestWithParam<TMalformedCase> {};

TEST_P(MalformedText, IsRefusedAndLeavesTheGridAsItWas)
{
    // A different puzzle is loaded first: a loader that stored the good leading rows of the
    // malformed text before refusing it would alter this grid.
    TSudokuSolver Solver;
    TStringList Good(Samples::Moyen);
    Solver.LoadFromStrings(&Good);
    const TSudokuGrid Before = Solver.Grid();

    TStringList Text(GetParam().Lines);
    try {
        Solver.LoadFromStrings(&Text);
        FAIL() << "no error raised";
    } catch (const ESudokuSolverError& E) {
        EXPECT_EQ(E.Message(), "Chargement Impossible : Format Incorrect");
    }
    EXPECT_TRUE(Solver.Grid() == Before);
}

// Most bad-character cases keep nine characters, so a length check alone cannot catch them. The
// \xe9 literal is split because a hex escape would swallow the digits after it, and the Nul string
// passes its length 9 because construction from a plain literal would stop at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, MalformedText,
    ::testing::Values(TMalformedCase{"NoLine", {}},
                      TMalformedCase{"EightLines", FacileWithCount(8)},
                      TMalformedCase{"TenLines", FacileWithCount(10)},
                      TMalformedCase{"TenthLineEmpty", [] { auto L = Samples::Facile; L.push_back(""); return L; }()},
                      TMalformedCase{"EmptyLine", FacileWithLine(4, "")},
                      TMalformedCase{"EightCharacters", FacileWithLine(5, "04072805")},
                      TMalformedCase{"TenCharacters", FacileWithLine(0, "0300010020")},
                      TMalformedCase{"TrailingSpace", FacileWithLine(8, "30090007 ")},
                      TMalformedCase{"TrailingSpaceTenCharacters", FacileWithLine(8, "300900070 ")},
                      TMalformedCase{"Letter", FacileWithLine(2, "00009a300")},
                      TMalformedCase{"Point", FacileWithLine(2, "000.96300")},
                      TMalformedCase{"Minus", FacileWithLine(2, "000-96300")},
                      TMalformedCase{"Tab", FacileWithLine(2, "000\t96300")},
                      TMalformedCase{"NonAsciiByte", FacileWithLine(2, "000\xe9" "96300")},
                      TMalformedCase{"Nul", FacileWithLine(2, std::string("000\0" "96300", 9))}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(LoadFromStrings, RepeatedDigitLoadsAndIsReportedBySolve)
{
    // Both 1s share row 1 and also the first block; the expected message names the row.
    auto Solver = MakeLoadedSolver(GridWith({{1, 1, 1}, {2, 1, 1}}));
    EXPECT_EQ(ErrorOf(*Solver), "Valeur \"1\" déjà prise dans la Ligne 1");
}

TEST(SaveToStrings, NewSolverWritesNineLinesOfSpaces)
{
    TSudokuSolver Solver;
    // The list starts non-empty to show that saving replaces its content instead of appending.
    TStringList Out{"previous content"};
    Solver.SaveToStrings(&Out);
    EXPECT_EQ(Out.Lines(), Samples::TLines(9, std::string(9, ' ')));
}

TEST(SaveToStrings, NoListDoesNothing)
{
    TSudokuSolver Solver;
    EXPECT_NO_THROW(Solver.SaveToStrings(nullptr));
}

TEST(SaveToStrings, UnsolvedGridShowsGivensOnly)
{
    // Deduction settles cells of this puzzle but cannot finish it.
    auto Solver = MakeLoadedSolver(Samples::EscargotKZ, Phases(true, false));
    ASSERT_FALSE(Solver->Solve());
    Samples::TLines Expected = Samples::EscargotKZ;
    for (auto& Line : Expected)
        for (auto& C : Line)
            if (C == '0')
                C = ' ';
    EXPECT_EQ(ResultText(*Solver), Expected);
    // Guards the comparison above: had deduction settled nothing, writing settled values instead
    // of givens would go unnoticed.
    int Settled = 0;
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Settled += Solver->Grid()[X][Y].Given == 0 && Solver->Grid()[X][Y].Value != 0;
    EXPECT_EQ(Settled, 1) << "deduction places one digit that the text must not show";
}

TEST(IsDigitString, Cases)
{
    // An empty string passes, so a caller that needs a full row must check the length too.
    EXPECT_TRUE(IsDigitString(""));
    EXPECT_TRUE(IsDigitString("0123456789"));
    EXPECT_FALSE(IsDigitString("12a"));
    EXPECT_FALSE(IsDigitString("1 2"));
    EXPECT_FALSE(IsDigitString("\xc3\xa9"));
}

TEST(AddStep, RecordsNothingWithoutKeepStep)
{
    TSudokuSolver Solver;
    Solver.AddStep();
    EXPECT_EQ(Solver.StepCount(), 0);
    Solver.KeepStep = true;
    Solver.AddStep();
    // The grid has not changed between these calls, yet both are recorded: identical steps are not
    // merged.
    Solver.AddStep();
    EXPECT_EQ(Solver.StepCount(), 2);
}

TEST(Solver, NewSolverIsAllZero)
{
    TSudokuSolver Solver;
    EXPECT_FALSE(Solver.KeepStep || Solver.AllowDeductionSolve || Solver.AllowCombinationSolve ||
                 Solver.DeductionSolveNeeded || Solver.CombinationSolveNeeded);
    EXPECT_EQ(Solver.MicroSeconds(), 0u);
    EXPECT_TRUE(Solver.Grid() == TSudokuGrid{});
}

// Bounds are inclusive, so a difference of 2 spans three cells. Agreement alone would also hold if
// blocks were numbered down the columns; the fixed values after the loop pin the numbering along
// rows, with column 4 of row 1 in block 2. BlockOf takes the row first, unlike the grid.
TEST(BlockTables, AgreeWithEachOther)
{
    for (int B = 1; B <= 9; ++B) {
        const TBlockBounds& Bounds = BlockBounds[B];
        EXPECT_EQ(Bounds.ToX - Bounds.FromX, 2);
        EXPECT_EQ(Bounds.ToY - Bounds.FromY, 2);
        for (int X = Bounds.FromX; X <= Bounds.ToX; ++X)
            for (int Y = Bounds.FromY; Y <= Bounds.ToY; ++Y)
                EXPECT_EQ(BlockOf[Y][X], B) << "cell " << X << "," << Y;
    }
    EXPECT_EQ(BlockOf[1][4], 2);
    EXPECT_EQ(BlockOf[4][1], 4);
    EXPECT_EQ(BlockBounds[6].FromX, 7);
    EXPECT_EQ(BlockBounds[6].FromY, 4);
}

}
