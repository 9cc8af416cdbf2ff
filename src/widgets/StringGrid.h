#pragma once
// Stands for the original platform's string grid, as the step viewer uses
// it: a fixed grid of cells, each painted with its text and then handed to
// an OnDrawCell event that may paint over it through the grid's canvas.
// There are no fixed rows or columns, no editing, no selection and no
// scrolling.

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

// A cell's rectangle in pixels; Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The state of a painted cell. Nothing here is selected, focused or fixed;
// the flags keep the event's shape.
struct TGridDrawState {
    bool Selected = false;
    bool Focused = false;
    bool Fixed = false;
};

// The canvas of a cell being painted. Font sizes are in points at the
// original platform's 96 pixels per inch, so that a size gives the same
// pixels on every screen.
class TCanvas {
public:
    int FontSize() const;
    void SetFontSize(int Points);
    const QFont& Font() const { return FFont; }
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& Color) { FFontColor = Color; }
    QColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(const QColor& Color) { FBrushColor = Color; }
    QColor PenColor() const { return FPenColor; }
    void SetPenColor(const QColor& Color) { FPenColor = Color; }

    // Draws Text with its top-left corner at (X, Y) over the brush colour.
    // Outside a paint there is nothing to draw on, and nothing happens.
    void TextOut(int X, int Y, const QString& Text);
    // Fills Rect with the brush colour.
    void FillRect(const TRect& Rect);
    // Draws the border of Rect, Width pixels wide inwards, in the brush
    // colour.
    void FrameRect(const TRect& Rect, int Width = 1);
    // A line one pixel wide in the pen colour, both ends included.
    void Line(int X1, int Y1, int X2, int Y2);
    // The size of Text in the current font, in pixels; also outside a paint.
    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;

private:
    friend class TStringGrid;
    void Begin(QPainter* Painter, const QFont& Font, const QColor& FontColor, const QColor& BrushColor);
    void End() { FPainter = nullptr; }

    QPainter* FPainter = nullptr;
    QFont FFont;
    QColor FFontColor;
    QColor FBrushColor;
    QColor FPenColor{Qt::black};
};

using TDrawCellEvent =
    std::function<void(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;

class TStringGrid : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
public:
    static constexpr int GridLineWidth = 1;

    explicit TStringGrid(QWidget* Parent = nullptr);

    int ColCount() const { return FColCount; }
    void SetColCount(int Count);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Count);
    int DefaultColWidth() const { return FColWidth; }
    void SetDefaultColWidth(int Width);
    int DefaultRowHeight() const { return FRowHeight; }
    void SetDefaultRowHeight(int Height);

    // Cell texts; a cell outside the grid reads as empty and ignores a write.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& Text);

    // The rectangle of a cell in this widget's coordinates.
    TRect CellRect(int ACol, int ARow) const;

    // Repaints the whole grid later.
    void Invalidate() { update(); }

    TCanvas& Canvas() { return FCanvas; }

    const TDrawCellEvent& OnDrawCell() const { return FOnDrawCell; }
    void SetOnDrawCell(TDrawCellEvent Handler) { FOnDrawCell = std::move(Handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void Resize();

    int FColCount = 5;
    int FRowCount = 5;
    int FColWidth = 64;
    int FRowHeight = 24;
    std::vector<QString> FCells;
    TCanvas FCanvas;
    TDrawCellEvent FOnDrawCell;
};
