// The string grid's cells and its painting: default drawing first, then
// OnDrawCell with a canvas reset to the grid's font.

#include "StringGrid.h"
#include "WidgetTestSupport.h"
#include "WidgetTests.h"

#include <QtTest>

namespace {

bool HasDarkPixel(const QImage& Image, const QRect& Area)
{
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (qGray(Image.pixel(X, Y)) < 64)
                return true;
    return false;
}

QRect ToQRect(const TRect& R)
{
    return {R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top};
}

}

void TStringGridTests::CellTexts()
{
    TStringGrid Grid;
    MakeSudokuGrid(Grid);
    QVERIFY(Grid.Cells(0, 0).isEmpty());
    Grid.SetCells(8, 8, QStringLiteral("9"));
    Grid.SetCells(3, 0, QStringLiteral("4"));
    QCOMPARE(Grid.Cells(8, 8), QStringLiteral("9"));
    QCOMPARE(Grid.Cells(3, 0), QStringLiteral("4"));
    QVERIFY(Grid.Cells(0, 3).isEmpty());
    // Outside the grid nothing is stored and nothing breaks.
    Grid.SetCells(9, 0, QStringLiteral("x"));
    Grid.SetCells(-1, 2, QStringLiteral("x"));
    QVERIFY(Grid.Cells(9, 0).isEmpty());
    QVERIFY(Grid.Cells(0, 9).isEmpty());

    // Cells are 64 pixels with a one-pixel line between them.
    const TRect R = Grid.CellRect(2, 1);
    QCOMPARE(R.Right - R.Left, 64);
    QCOMPARE(R.Bottom - R.Top, 64);
    QCOMPARE(Grid.CellRect(3, 1).Left - R.Left, 65);
    QCOMPARE(Grid.CellRect(2, 2).Top - R.Top, 65);
}

void TStringGridTests::DrawCellAfterDefaultDrawing()
{
    TStringGrid Grid;
    MakeSudokuGrid(Grid);
    Grid.SetCells(4, 4, QStringLiteral("5"));

    struct TCall {
        int ACol, ARow;
        TRect Rect;
        int FontSize;
        QColor FontColor;
    };
    QList<TCall> Calls;
    Grid.SetOnDrawCell([&](QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
        QCOMPARE(Sender, &Grid);
        TCanvas& Canvas = Grid.Canvas();
        Calls << TCall{ACol, ARow, Rect, Canvas.FontSize(), Canvas.FontColor()};
        // Changed here, the font must be the grid's again at the next cell.
        Canvas.SetFontSize(12);
        Canvas.SetFontColor(Qt::gray);
    });
    const QImage Image = Grid.grab().toImage();

    QCOMPARE(Calls.size(), 81);
    for (const TCall& Call : Calls) {
        QCOMPARE(Call.FontSize, 48); // 64 pixels at 96 per inch
        QCOMPARE(Call.FontColor, Grid.palette().color(QPalette::Text));
        const TRect Expected = Grid.CellRect(Call.ACol, Call.ARow);
        QCOMPARE(Call.Rect.Left, Expected.Left);
        QCOMPARE(Call.Rect.Top, Expected.Top);
        QCOMPARE(Call.Rect.Right, Expected.Right);
        QCOMPARE(Call.Rect.Bottom, Expected.Bottom);
    }
    // The cell's own text was drawn before the handler; empty cells stay
    // their background.
    QVERIFY(HasDarkPixel(Image, ToQRect(Grid.CellRect(4, 4))));
    QVERIFY(!HasDarkPixel(Image, ToQRect(Grid.CellRect(4, 3))));

    // Without a handler the default drawing alone shows.
    Grid.SetOnDrawCell(nullptr);
    Calls.clear();
    QVERIFY(HasDarkPixel(Grid.grab().toImage(), ToQRect(Grid.CellRect(4, 4))));
    QVERIFY(Calls.isEmpty());
}

void TStringGridTests::TextOutOverBrushColour()
{
    TStringGrid Grid;
    MakeSudokuGrid(Grid);
    Grid.SetOnDrawCell([&](QObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
        if (ACol != 1 || ARow != 1)
            return;
        TCanvas& Canvas = Grid.Canvas();
        Canvas.SetBrushColor(Qt::red);
        Canvas.SetFontColor(Qt::blue);
        Canvas.TextOut(Rect.Left + 1, Rect.Top + 1, QStringLiteral("1"));
    });
    const QImage Image = Grid.grab().toImage();
    const TRect R = Grid.CellRect(1, 1);
    // The text's box starts at (Left + 1, Top + 1) in the brush colour.
    QCOMPARE(Image.pixelColor(R.Left + 1, R.Top + 1), QColor(Qt::red));
    QCOMPARE(Image.pixelColor(R.Left, R.Top), Grid.palette().color(QPalette::Base));
    bool Blue = false;
    for (int Y = R.Top + 1; Y < R.Top + 20 && !Blue; ++Y)
        for (int X = R.Left + 1; X < R.Left + 12 && !Blue; ++X)
            Blue = Image.pixelColor(X, Y).blue() > 200 && Image.pixelColor(X, Y).red() < 60;
    QVERIFY(Blue);
    // Other cells have no box.
    const TRect Other = Grid.CellRect(2, 1);
    QCOMPARE(Image.pixelColor(Other.Left + 1, Other.Top + 1), Grid.palette().color(QPalette::Base));

    // Outside a paint there is no canvas to draw on, and nothing happens.
    Grid.Canvas().TextOut(0, 0, QStringLiteral("x"));
}

// FillRect and FrameRect paint in the brush colour, FrameRect only a ring
// of the width asked for, inwards; Line one pixel wide in the pen colour,
// both ends included. Nothing is drawn outside a paint, and the text
// measures need none.
void TStringGridTests::ShapesInBrushAndPen()
{
    TStringGrid Grid;
    MakeSudokuGrid(Grid);
    const QColor Fill(255, 0, 0), Frame(0, 0, 255), Pen(0, 160, 0);
    Grid.SetOnDrawCell([&](QObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
        TCanvas& Canvas = Grid.Canvas();
        if (ACol == 1 && ARow == 1) {
            Canvas.SetBrushColor(Fill);
            Canvas.FillRect(Rect);
            Canvas.SetBrushColor(Frame);
            Canvas.FrameRect(Rect, 3);
        } else if (ACol == 2 && ARow == 1) {
            Canvas.SetPenColor(Pen);
            Canvas.Line(Rect.Left + 10, Rect.Top + 20, Rect.Left + 19, Rect.Top + 20);
        }
    });
    const QImage Image = Grid.grab().toImage();
    const TRect R = Grid.CellRect(1, 1);
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X) {
            const int Edge = qMin(qMin(X - R.Left, R.Right - 1 - X), qMin(Y - R.Top, R.Bottom - 1 - Y));
            QCOMPARE(QColor(Image.pixel(X, Y)), Edge < 3 ? Frame : Fill);
        }
    // Neighbouring cells keep their background.
    QCOMPARE(QColor(Image.pixel(R.Right + 1, R.Top + 5)), Grid.palette().color(QPalette::Base));
    const TRect L = Grid.CellRect(2, 1);
    int Drawn = 0;
    for (int Y = L.Top; Y < L.Bottom; ++Y)
        for (int X = L.Left; X < L.Right; ++X)
            if (QColor(Image.pixel(X, Y)) == Pen) {
                QCOMPARE(Y, L.Top + 20);
                ++Drawn;
            }
    QCOMPARE(Drawn, 10);

    TCanvas& Idle = Grid.Canvas();
    Idle.FillRect(R);
    Idle.FrameRect(R);
    Idle.Line(0, 0, 5, 5);
    Idle.SetFontSize(12);
    QVERIFY(Idle.TextWidth(QStringLiteral("00")) > Idle.TextWidth(QStringLiteral("0")));
    QVERIFY(Idle.TextHeight(QStringLiteral("0")) >= 16);
    QCOMPARE(Idle.TextHeight(QString()), 0);
}
