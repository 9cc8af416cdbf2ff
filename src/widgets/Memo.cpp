#include "Memo.h"

#include "ExceptionDisplay.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace {

// What a length limit counts: one per UTF-16 unit, two per line break.
int CountedLength(const QString& Text)
{
    return static_cast<int>(Text.size() + Text.count(u'\n'));
}

QString UnifiedLineBreaks(QString Text)
{
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(u'\r', u'\n');
    Text.replace(QChar::ParagraphSeparator, u'\n');
    Text.replace(QChar::LineSeparator, u'\n');
    return Text;
}

}

QStringList TMemoLines::List() const
{
    const QString Text = FMemo.toPlainText();
    if (Text.isEmpty())
        return {};
    QStringList Lines = Text.split(u'\n');
    if (Text.endsWith(u'\n'))
        Lines.removeLast();
    return Lines;
}

int TMemoLines::Count() const
{
    return static_cast<int>(List().size());
}

std::string TMemoLines::Get(int Index) const
{
    return List().at(Index).toStdString();
}

void TMemoLines::Clear()
{
    FMemo.clear();
}

void TMemoLines::Add(const std::string& Line)
{
    const QString Text = FMemo.toPlainText();
    QTextCursor Cursor(FMemo.document());
    Cursor.movePosition(QTextCursor::End);
    const QString NewLine = QString::fromStdString(Line);
    Cursor.insertText(Text.isEmpty() || Text.endsWith(u'\n') ? NewLine : u'\n' + NewLine);
}

void TMemoLines::Assign(const TStrings& Source)
{
    if (&Source == this)
        return;
    QStringList Lines;
    for (int I = 0; I < Source.Count(); ++I)
        Lines << QString::fromStdString(Source.Get(I));
    FMemo.setPlainText(Lines.join(u'\n'));
}

TMemo::TMemo(QWidget* Parent) : QPlainTextEdit(Parent), FLines(*this)
{
    // The original memo has no scroll bars unless asked and a narrow margin,
    // so that nine digits fit on a line of the form's small memos.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(2);
    // Nor does it take tabs: Tab and Shift+Tab move the focus, as between
    // any other controls, instead of typing a tab that no puzzle line holds.
    setTabChangesFocus(true);
}

int TMemo::TextLength() const
{
    return CountedLength(toPlainText());
}

QString TMemo::Fitting(const QString& Text) const
{
    if (FMaxLength == 0)
        return Text;
    const int Kept = TextLength() - CountedLength(textCursor().selection().toPlainText());
    int Room = FMaxLength - Kept;
    qsizetype End = 0;
    while (End < Text.size()) {
        const bool Pair = Text.at(End).isHighSurrogate() && End + 1 < Text.size();
        const int Cost = Text.at(End) == u'\n' ? 2 : (Pair ? 2 : 1);
        if (Cost > Room)
            break;
        Room -= Cost;
        End += Pair ? 2 : 1;
    }
    return Text.left(End);
}

void TMemo::keyPressEvent(QKeyEvent* Event)
{
    if (FMaxLength > 0 && !isReadOnly()) {
        QString Typed;
        if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
            Typed = QStringLiteral("\n");
        else if (!Event->text().isEmpty() && (Event->text().at(0).isPrint() || Event->text().at(0) == u'\t'))
            Typed = Event->text();
        if (!Typed.isEmpty() && Fitting(Typed) != Typed) {
            Event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(Event);
}

void TMemo::insertFromMimeData(const QMimeData* Source)
{
    if (Source == nullptr || !Source->hasText() || isReadOnly())
        return;
    const QString Text = Fitting(UnifiedLineBreaks(Source->text()));
    if (Text.isEmpty())
        return;
    QTextCursor Cursor = textCursor();
    Cursor.insertText(Text);
    setTextCursor(Cursor);
    ensureCursorVisible();
}

void TMemo::inputMethodEvent(QInputMethodEvent* Event)
{
    const QString Commit = UnifiedLineBreaks(Event->commitString());
    const QString Fit = Fitting(Commit);
    if (FMaxLength > 0 && Fit != Commit) {
        QInputMethodEvent Limited(Event->preeditString(), Event->attributes());
        Limited.setCommitString(Fit, Event->replacementStart(), Event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&Limited);
        return;
    }
    QPlainTextEdit::inputMethodEvent(Event);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* Event)
{
    QPlainTextEdit::mouseDoubleClickEvent(Event);
    if (FOnDblClick)
        RunEventHandler([&] { FOnDblClick(this); });
}
