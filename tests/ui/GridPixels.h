#pragma once
// What a user sees in one cell of the debug grid, read from its pixels.

#include "StringGrid.h"
#include "SudokuDesignController.h"

#include <QFontMetrics>
#include <QImage>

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
