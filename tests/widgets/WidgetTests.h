/*
 * Qt Test finds the private slots of these classes through the meta-object and calls them in
 * declaration order. A slot ending in _data is no test itself: it fills a table, and the slot of
 * the same name without the suffix then runs once per row.
 */
#pragma once
// The test classes of the platform stand-ins, run one after the other by
// WidgetTestsMain.cpp.

#include <QObject>

class TTrackBarTests : public QObject {
    Q_OBJECT
private slots:
    void NewTrackBar();
    void RangeRules_data();
    // Runs thirteen times, once per row, each time on a new bar.
    void RangeRules();
    void ChangeRunsInsideTheSetter();
    void UserMoveCallsChange();
    void KeyboardFocusAndPageSize();
};

class TMemoTests : public QObject {
    Q_OBJECT
private slots:
    void LinesOfText_data();
    void LinesOfText();
    void AddClearAssign();
    void PasteKeepsToMaxLength_data();
    void PasteKeepsToMaxLength();
    void TypingStopsAtMaxLength();
    void DoubleClickEvent();
    void MouseSelectsAsBefore_data();
    void MouseSelectsAsBefore();
    void FilesAreLeftToTheParent();
};

class TStringGridTests : public QObject {
    Q_OBJECT
private slots:
    void CellTexts();
    void DrawCellAfterDefaultDrawing();
    void TextOutOverBrushColour();
    void ShapesInBrushAndPen();
};

class TExceptionDisplayTests : public QObject {
    Q_OBJECT
private slots:
    void MessageWithFullStop_data();
    void MessageWithFullStop();
    void HandlerBoundary();
    void DefaultDisplayIsErrorBox();
};
