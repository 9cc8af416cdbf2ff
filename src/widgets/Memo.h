#pragma once
// Stands for the original platform's memo as the window uses it: its text
// as a list of lines (Lines), a limit on what the user can type or paste
// (MaxLength) and a double-click event (OnDblClick). It takes no tab: Tab
// and Shift+Tab move the focus.

#include "Events.h"
#include "TextLines.h"

#include <QPlainTextEdit>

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

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void insertFromMimeData(const QMimeData* Source) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    // The part of Text that fits beside what stays of the text when the
    // selection is replaced.
    QString Fitting(const QString& Text) const;

    TMemoLines FLines;
    int FMaxLength = 0;
    TNotifyEvent FOnDblClick;
};
