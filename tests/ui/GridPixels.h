#pragma once
// What a user sees in one cell of the debug grid, read from its pixels.

#include "StringGrid.h"
#include "SudokuDesignController.h"

#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QRect>

#include <algorithm>

struct TCellLook {
    int GreyPixels = 0;     // candidate grey in the top-left corner band
    int DarkCornerPixels = 0; // anything darker than that grey in the band
    int InkedCornerPixels = 0; // anything but the background in the band
    int DarkPixels = 0;     // the large digit's black anywhere in the cell
};

// The band where the candidates are written, one pixel from the corner, at
// the viewer's candidate size (12 points, 16 pixels); the large digit's
// glyphs start lower.
static_assert(TSudokuDesignController::CandidateFontSize == 12, "the band is measured for 12-point candidates");
static_assert(TSudokuDesignController::CandidateGrey == qRgb(128, 128, 128), "the candidates are in clGray");
constexpr int CandidateBandHeight = 10;
// The candidates' grey; its anti-aliased edges are lighter.
constexpr int CandidateGreyLevel = qGray(TSudokuDesignController::CandidateGrey);

inline TCellLook LookOfCell(const QImage& Image, const TStringGrid& Grid, int ACol, int ARow)
{
    const TRect R = Grid.CellRect(ACol, ARow);
    const QRgb Background = Grid.palette().color(QPalette::Base).rgb();
    TCellLook Look;
    for (int Y = R.Top; Y < R.Bottom; ++Y) {
        for (int X = R.Left; X < R.Right; ++X) {
            const QRgb Pixel = Image.pixel(X, Y);
            const int Grey = qGray(Pixel);
            if (Grey < 64)
                ++Look.DarkPixels;
            if (Y > R.Top + CandidateBandHeight)
                continue;
            if (Pixel != Background)
                ++Look.InkedCornerPixels;
            const bool Neutral = qAbs(qRed(Pixel) - qGreen(Pixel)) < 8 && qAbs(qGreen(Pixel) - qBlue(Pixel)) < 8;
            if (Neutral && qAbs(Grey - CandidateGreyLevel) <= 10)
                ++Look.GreyPixels;
            if (Grey < CandidateGreyLevel - 18)
                ++Look.DarkCornerPixels;
        }
    }
    return Look;
}

// The height in pixels of the candidates' grey in a cell, measured right of
// the large digit, where nothing else is grey: the digits' height at the
// candidates' size.
inline int CandidateInkHeight(const QImage& Image, const TStringGrid& Grid, int ACol, int ARow)
{
    const TRect R = Grid.CellRect(ACol, ARow);
    const int From = R.Left + 2 + QFontMetrics(Grid.font()).horizontalAdvance(u'0') + 2;
    int Top = R.Bottom, Bottom = R.Top - 1;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = From; X < R.Right; ++X) {
            const QRgb Pixel = Image.pixel(X, Y);
            const bool Neutral = qAbs(qRed(Pixel) - qGreen(Pixel)) < 8 && qAbs(qGreen(Pixel) - qBlue(Pixel)) < 8;
            if (Neutral && qAbs(qGray(Pixel) - CandidateGreyLevel) <= 10) {
                Top = qMin(Top, Y);
                Bottom = qMax(Bottom, Y);
            }
        }
    return Bottom >= Top ? Bottom - Top + 1 : 0;
}

// The pixels of cell (ACol, ARow) for which Match(pixel) holds, gathered
// into 8-connected blobs: one per glyph drawn apart from the others. Their
// bounding boxes, in reading order (line by line, then left to right).
template <class F>
QList<QRect> InkBlobs(const QImage& Image, const TStringGrid& Grid, int ACol, int ARow, F Match)
{
    const TRect R = Grid.CellRect(ACol, ARow);
    const int W = R.Right - R.Left, H = R.Bottom - R.Top;
    QList<int> Label(W * H, 0);
    QList<QRect> Boxes;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            if (Label[Y * W + X] != 0 || !Match(Image.pixel(R.Left + X, R.Top + Y)))
                continue;
            QRect Box(R.Left + X, R.Top + Y, 1, 1);
            QList<QPoint> Todo{{X, Y}};
            Label[Y * W + X] = 1;
            while (!Todo.isEmpty()) {
                const QPoint P = Todo.takeLast();
                Box |= QRect(R.Left + P.x(), R.Top + P.y(), 1, 1);
                for (int DY = -1; DY <= 1; ++DY)
                    for (int DX = -1; DX <= 1; ++DX) {
                        const int NX = P.x() + DX, NY = P.y() + DY;
                        if (NX < 0 || NY < 0 || NX >= W || NY >= H || Label[NY * W + NX] != 0 ||
                            !Match(Image.pixel(R.Left + NX, R.Top + NY)))
                            continue;
                        Label[NY * W + NX] = 1;
                        Todo << QPoint(NX, NY);
                    }
            }
            Boxes << Box;
        }
    // Reading order: a blob whose top lies above another's middle comes on
    // an earlier line.
    std::sort(Boxes.begin(), Boxes.end(), [](const QRect& A, const QRect& B) {
        if (A.bottom() < B.center().y() || B.bottom() < A.center().y())
            return A.top() < B.top();
        return A.left() < B.left();
    });
    return Boxes;
}

// Pixels of cell (ACol, ARow) within Tolerance of Colour on each channel.
inline int PixelsOfColour(const QImage& Image, const TStringGrid& Grid, int ACol, int ARow, QRgb Colour,
                          int Tolerance = 0)
{
    const TRect R = Grid.CellRect(ACol, ARow);
    int N = 0;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X) {
            const QRgb P = Image.pixel(X, Y);
            N += qAbs(qRed(P) - qRed(Colour)) <= Tolerance && qAbs(qGreen(P) - qGreen(Colour)) <= Tolerance &&
                 qAbs(qBlue(P) - qBlue(Colour)) <= Tolerance;
        }
    return N;
}

// Whether the ring Width pixels wide inside the border of cell (ACol, ARow)
// is all Colour.
inline bool FramedIn(const QImage& Image, const TStringGrid& Grid, int ACol, int ARow, QRgb Colour, int Width)
{
    const TRect R = Grid.CellRect(ACol, ARow);
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X) {
            const bool InRing = X < R.Left + Width || X >= R.Right - Width || Y < R.Top + Width || Y >= R.Bottom - Width;
            if (InRing && Image.pixel(X, Y) != Colour)
                return false;
        }
    return true;
}
