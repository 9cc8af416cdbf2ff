/*
 * Paints a grid of text cells and lets a handler draw over each one through a canvas that borrows
 * the painter of the paint in progress. paintEvent draws a cell's background and text, lends its
 * painter to the canvas with Begin, calls the handler, and takes the painter back with End.
 * Outside that span the drawing calls do nothing, while font and measuring calls still work.
 * Changing either count goes through Resize, which empties the cells, so counts must be set before
 * texts.
 */
#include "StringGrid.h"

#include "ExceptionDisplay.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace {

// The original platform lays fonts out at 96 pixels per inch.
constexpr int PixelsPerInch = 96;

int PointsToPixels(int Points)
{
    // Adding 36, half the divisor, rounds to the nearest pixel: 8 points give 804 / 72 = 11, where
    // plain division would give 10.
    return (Points * PixelsPerInch + 36) / 72;
}

int PixelsToPoints(int Pixels)
{
    // The inverse, rounded the same way: 11 pixels give 840 / 96 = 8 points, so a size set in
    // points reads back unchanged.
    return (Pixels * 72 + PixelsPerInch / 2) / PixelsPerInch;
}

// The original grid draws its lines in silver.
const QColor GridLineColor(192, 192, 192);

}

int TCanvas::FontSize() const
{
    // A QFont sized in points reports a pixel size of -1; only then is its own point size used.
    if (FFont.pixelSize() > 0)
        return PixelsToPoints(FFont.pixelSize());
    return FFont.pointSize();
}

void TCanvas::SetFontSize(int Points)
{
    if (Points > 0)
        FFont.setPixelSize(PointsToPixels(Points));
}

void TCanvas::Begin(QPainter* Painter, const QFont& Font, const QColor& FontColor, const QColor& BrushColor)
{
    FPainter = Painter;
    FFont = Font;
    FFontColor = FontColor;
    FBrushColor = BrushColor;
    // Begin runs anew for each cell, so colours and font changed by a handler don't carry over to
    // the next cell.
    FPenColor = FontColor;
}

void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    if (FPainter == nullptr || Text.isEmpty())
        return;
    FPainter->setFont(FFont);
    const QFontMetrics Metrics = FPainter->fontMetrics();
    FPainter->fillRect(X, Y, Metrics.horizontalAdvance(Text), Metrics.height(), FBrushColor);
    FPainter->setPen(FFontColor);
    // drawText expects the baseline, so the ascent is added to make Y the top of the text.
    FPainter->drawText(X, Y + Metrics.ascent(), Text);
}

void TCanvas::FillRect(const TRect& Rect)
{
    // A QRect built from two points includes both corners, hence the -1: Left 0 and Right 64 fill
    // pixels 0 to 63.
    if (FPainter != nullptr)
        FPainter->fillRect(QRect(QPoint(Rect.Left, Rect.Top), QPoint(Rect.Right - 1, Rect.Bottom - 1)), FBrushColor);
}

void TCanvas::FrameRect(const TRect& Rect, int Width)
{
    if (FPainter == nullptr || Width <= 0)
        return;
    const int W = Rect.Right - Rect.Left, H = Rect.Bottom - Rect.Top;
    FPainter->fillRect(Rect.Left, Rect.Top, W, Width, FBrushColor);
    FPainter->fillRect(Rect.Left, Rect.Bottom - Width, W, Width, FBrushColor);
    FPainter->fillRect(Rect.Left, Rect.Top, Width, H, FBrushColor);
    FPainter->fillRect(Rect.Right - Width, Rect.Top, Width, H, FBrushColor);
}

void TCanvas::Line(int X1, int Y1, int X2, int Y2)
{
    if (FPainter == nullptr)
        return;
    FPainter->save();
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setPen(QPen(FPenColor, 1));
    FPainter->drawLine(X1, Y1, X2, Y2);
    FPainter->restore();
}

int TCanvas::TextWidth(const QString& Text) const
{
    return QFontMetrics(FFont).horizontalAdvance(Text);
}

int TCanvas::TextHeight(const QString& Text) const
{
    return Text.isEmpty() ? 0 : QFontMetrics(FFont).height();
}

TStringGrid::TStringGrid(QWidget* Parent) : QFrame(Parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    Resize();
}

void TStringGrid::SetColCount(int Count)
{
    FColCount = std::max(Count, 1);
    Resize();
}

void TStringGrid::SetRowCount(int Count)
{
    FRowCount = std::max(Count, 1);
    Resize();
}

void TStringGrid::SetDefaultColWidth(int Width)
{
    FColWidth = std::max(Width, 1);
    updateGeometry();
    update();
}

void TStringGrid::SetDefaultRowHeight(int Height)
{
    FRowHeight = std::max(Height, 1);
    updateGeometry();
    update();
}

void TStringGrid::Resize()
{
    // Every text is dropped, even when the count set equals the old one.
    FCells.assign(static_cast<size_t>(FColCount * FRowCount), QString());
    updateGeometry();
    update();
}

QString TStringGrid::Cells(int ACol, int ARow) const
{
    if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount)
        return {};
    // Cells are stored row by row: with 5 columns, column 2 of row 1 is at index 7.
    return FCells[static_cast<size_t>(ARow * FColCount + ACol)];
}

void TStringGrid::SetCells(int ACol, int ARow, const QString& Text)
{
    if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount)
        return;
    FCells[static_cast<size_t>(ARow * FColCount + ACol)] = Text;
}

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
    const QRect Area = contentsRect();
    TRect R;
    // Each column takes its width plus one line: at width 64, column 2 starts 130 pixels in, and
    // its line is at 194.
    R.Left = Area.left() + ACol * (FColWidth + GridLineWidth);
    R.Top = Area.top() + ARow * (FRowHeight + GridLineWidth);
    R.Right = R.Left + FColWidth;
    R.Bottom = R.Top + FRowHeight;
    return R;
}

QSize TStringGrid::sizeHint() const
{
    const int F = 2 * frameWidth();
    return {FColCount * (FColWidth + GridLineWidth) + F, FRowCount * (FRowHeight + GridLineWidth) + F};
}

void TStringGrid::paintEvent(QPaintEvent* Event)
{
    QFrame::paintEvent(Event);
    const QRect Area = contentsRect();
    const QColor Background = palette().color(QPalette::Base);
    const QColor TextColor = palette().color(QPalette::Text);
    std::exception_ptr Failure;
    {
        QPainter Painter(this);
        Painter.setClipRect(Area);
        Painter.fillRect(Area, Background);
        const TRect Last = CellRect(FColCount - 1, FRowCount - 1);
        // The corner is inclusive here, so the fill also covers the line after the last column and
        // row. Cells painted over it leave the lines showing.
        Painter.fillRect(QRect(QPoint(Area.left(), Area.top()), QPoint(Last.Right, Last.Bottom)), GridLineColor);
        try {
            for (int ARow = 0; ARow < FRowCount; ++ARow) {
                for (int ACol = 0; ACol < FColCount; ++ACol) {
                    const TRect R = CellRect(ACol, ARow);
                    const QRect Cell(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
                    if (!Event->region().intersects(Cell))
                        continue;
                    Painter.save();
                    // Keeps long text and the handler's drawing out of the neighbouring cells and
                    // the frame.
                    Painter.setClipRect(Cell & Area);
                    Painter.fillRect(Cell, Background);
                    Painter.setFont(font());
                    Painter.setPen(TextColor);
                    Painter.drawText(R.Left + 2, R.Top + 2 + Painter.fontMetrics().ascent(), Cells(ACol, ARow));
                    if (FOnDrawCell) {
                        FCanvas.Begin(&Painter, font(), TextColor, Background);
                        FOnDrawCell(this, ACol, ARow, R, TGridDrawState{});
                        FCanvas.End();
                    }
                    Painter.restore();
                }
            }
        } catch (...) {
            // A throwing handler skips the End above; without this one the canvas would keep a
            // pointer to a destroyed painter.
            FCanvas.End();
            Failure = std::current_exception();
        }
    }
    if (Failure) {
        // A modal box cannot open inside a paint: the failure is shown once
        // the paint is over.
        QMetaObject::invokeMethod(
            this,
            [Failure] {
                RunEventHandler([&] { std::rethrow_exception(Failure); });
            },
            Qt::QueuedConnection);
    }
}
