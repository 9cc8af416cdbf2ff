#pragma once
// Stands for the original platform's memo as the window uses it: its text
// as a list of lines (Lines), a limit on what the user can type, paste or
// drop (MaxLength) and a double-click event (OnDblClick). It takes no tab:
// Tab and Shift+Tab move the focus.
//
// Dragging text out of a memo always copies it: the memo offers no move, so
// that no drop, in this window or in another program, takes text away from
// it. A drop onto a memo copies too, and is held to MaxLength as a paste
// is. A drag of files is left to the memo's parents.

#include "Events.h"
#include "TextLines.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <functional>

class QDrag;

class TMemo;

// A memo's text as lines. A line break at the very end of the text makes
// no empty last line, and an empty memo has no line.
class TMemoLines : public TStrings {
public:
    explicit TMemoLines(TMemo& Memo) : FMemo(Memo) {}

    int Count() const override;
    std::string Get(int Index) const override;
    void Clear() override;
    void Add(const std::string& Line) override;

    // Replaces the memo's text by a copy of Source's lines.
    void Assign(const TStrings& Source);

    QStringList List() const;

private:
    TMemo& FMemo;
};

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
public:
    explicit TMemo(QWidget* Parent = nullptr);

    TMemoLines& Lines() { return FLines; }
    const TMemoLines& Lines() const { return FLines; }

    // At most this many characters from the user, a line break counting two
    // as on the original platform; 0 means no limit. Text set by the
    // program is not limited.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Length) { FMaxLength = Length < 0 ? 0 : Length; }

    // The text's length as MaxLength counts it.
    int TextLength() const;

    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent Handler) { FOnDblClick = std::move(Handler); }

    // Rewrites a pasted or dropped text before it is held to MaxLength;
    // none by default.
    using TPasteFilter = std::function<QString(const QString& Text)>;
    void SetPasteFilter(TPasteFilter Filter) { FPasteFilter = std::move(Filter); }

    // Runs a drag that a memo starts, offering the actions Offered (a copy
    // only), and returns what the target did with it: QDrag::exec unless
    // replaced. Tests replace it, since the offscreen platform runs no drag.
    using TDragRunner = std::function<Qt::DropAction(QDrag& Drag, Qt::DropActions Offered)>;
    static void SetDragRunner(TDragRunner Runner);

    // Whether Data carries files of this machine (a drag from a file
    // manager), which a memo leaves to its parents.
    static bool HoldsLocalFiles(const QMimeData* Data);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void insertFromMimeData(const QMimeData* Source) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // What MaxLength leaves for a text that replaces the selection.
    int Room() const;
    // The part of Text that fits beside what stays of the text when the
    // selection is replaced.
    QString Fitting(const QString& Text) const;
    // Whether Pos lies on a selected character.
    bool OnSelection(QPoint Pos) const;
    void StartCopyDrag();

    TMemoLines FLines;
    int FMaxLength = 0;
    TNotifyEvent FOnDblClick;
    TPasteFilter FPasteFilter;
    // A press on the selection may start a drag: where it was.
    bool FMightDrag = false;
    QPoint FDragFrom;
    QElapsedTimer FSinceDoubleClick;
};
