#pragma once
// Helpers shared by the tests of the stand-ins and of the window: the debug
// grid as the window sets it up, and texts read back as string lists.

#include "StringGrid.h"
#include "TextLines.h"

#include <QFont>
#include <QStringList>

#include <string>
#include <vector>

// A 9x9 grid with the debug grid's look: 64-pixel rows, bold Courier New of
// 64 pixels, sized to show every cell.
inline void MakeSudokuGrid(TStringGrid& Grid)
{
    Grid.SetColCount(9);
    Grid.SetRowCount(9);
    Grid.SetDefaultRowHeight(64);
    QFont Font(QStringLiteral("Courier New"));
    Font.setBold(true);
    Font.setPixelSize(64);
    Grid.setFont(Font);
    Grid.resize(Grid.sizeHint());
}

// The 81 cell texts of a 9x9 grid, row by row.
inline QStringList CellTexts(const TStringGrid& Grid)
{
    QStringList Texts;
    for (int ARow = 0; ARow < 9; ++ARow)
        for (int ACol = 0; ACol < 9; ++ACol)
            Texts << Grid.Cells(ACol, ARow);
    return Texts;
}

// The characters of nine lines as 81 cell texts, row by row.
inline QStringList CellTextsOf(const std::vector<std::string>& Lines)
{
    QStringList Texts;
    for (const std::string& Line : Lines)
        for (const char C : Line)
            Texts << QString(QChar(C));
    return Texts;
}

// A list of text lines, line by line.
inline QStringList LinesOf(const TStrings& Lines)
{
    QStringList Result;
    for (int I = 0; I < Lines.Count(); ++I)
        Result << QString::fromStdString(Lines.Get(I));
    return Result;
}
