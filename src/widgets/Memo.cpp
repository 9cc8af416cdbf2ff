#include "Memo.h"

#include "ExceptionDisplay.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>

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

Qt::DropAction ExecDrag(QDrag& Drag, Qt::DropActions Offered)
{
    return Drag.exec(Offered, Qt::CopyAction);
}

TMemo::TDragRunner& DragRunner()
{
    static TMemo::TDragRunner Runner = ExecDrag;
    return Runner;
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

int TMemo::Room() const
{
    const int Kept = TextLength() - CountedLength(textCursor().selection().toPlainText());
    return FMaxLength - Kept;
}

QString TMemo::Fitting(const QString& Text) const
{
    if (FMaxLength == 0)
        return Text;
    int Room = this->Room();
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
    QString Text = Source->text();
    if (FPasteFilter)
        Text = FPasteFilter(Text);
    // Every character that fits costs at least one, a CR LF pair two, so
    // no more of a long text than this can fit: the rest is never looked
    // at, however many megabytes it holds.
    if (FMaxLength > 0)
        Text.truncate(std::max(Room(), 0) + 1);
    Text = Fitting(UnifiedLineBreaks(std::move(Text)));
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

void TMemo::SetDragRunner(TDragRunner Runner)
{
    DragRunner() = Runner ? std::move(Runner) : TDragRunner(ExecDrag);
}

bool TMemo::HoldsLocalFiles(const QMimeData* Data)
{
    if (Data == nullptr || !Data->hasUrls())
        return false;
    const QList<QUrl> Urls = Data->urls();
    return std::any_of(Urls.begin(), Urls.end(), [](const QUrl& Url) { return Url.isLocalFile(); });
}

bool TMemo::OnSelection(QPoint Pos) const
{
    const QTextCursor Selection = textCursor();
    if (!Selection.hasSelection())
        return false;
    const QTextCursor Nearest = cursorForPosition(Pos);
    // The nearest boundary between characters: the character hit is the
    // one after it, or the one before when Pos lies left of it.
    int Hit = Nearest.position();
    if (Pos.x() < cursorRect(Nearest).left())
        --Hit;
    else if (Nearest.atBlockEnd())
        return false; // beyond the end of a line
    return Hit >= Selection.selectionStart() && Hit < Selection.selectionEnd();
}

// Qt's own drag of a selection offers a move, and the text leaves the memo
// when the target takes it so. The memo starts its drags itself instead:
// a press on the selection, then a move of the drag distance.
void TMemo::mousePressEvent(QMouseEvent* Event)
{
    const QPoint Pos = Event->position().toPoint();
    // A press right after a double click is a triple click, which selects
    // the line.
    const bool TripleClick =
        FSinceDoubleClick.isValid() && FSinceDoubleClick.elapsed() < QApplication::doubleClickInterval();
    if (Event->button() == Qt::LeftButton && Event->modifiers() == Qt::NoModifier && !TripleClick &&
        OnSelection(Pos)) {
        FMightDrag = true;
        FDragFrom = Pos;
        Event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(Event);
}

void TMemo::mouseMoveEvent(QMouseEvent* Event)
{
    if (FMightDrag) {
        Event->accept();
        if ((Event->buttons() & Qt::LeftButton) &&
            (Event->position().toPoint() - FDragFrom).manhattanLength() >= QApplication::startDragDistance()) {
            FMightDrag = false;
            StartCopyDrag();
        }
        return;
    }
    QPlainTextEdit::mouseMoveEvent(Event);
}

void TMemo::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FMightDrag) {
        // A click on the selection without a drag puts the cursor there.
        FMightDrag = false;
        setTextCursor(cursorForPosition(Event->position().toPoint()));
        Event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(Event);
}

void TMemo::StartCopyDrag()
{
    QPointer<QDrag> Drag = new QDrag(this);
    Drag->setMimeData(createMimeDataFromSelection());
    // Whatever the target answers, the selection stays where it is.
    DragRunner()(*Drag, Qt::CopyAction);
    if (Drag)
        Drag->deleteLater();
}

namespace {

// Runs Qt's handling of a drag over the memo, Base, for text only, and
// turns what it accepts into a copy.
template <class TEvent, class TBase>
void OverAsCopy(TEvent* Event, TBase Base)
{
    if (TMemo::HoldsLocalFiles(Event->mimeData())) {
        Event->ignore();
        return;
    }
    Base(Event);
    if (Event->isAccepted() && (Event->possibleActions() & Qt::CopyAction)) {
        Event->setDropAction(Qt::CopyAction);
        Event->accept();
    }
}

}

void TMemo::dragEnterEvent(QDragEnterEvent* Event)
{
    OverAsCopy(Event, [this](QDragEnterEvent* E) { QPlainTextEdit::dragEnterEvent(E); });
}

void TMemo::dragMoveEvent(QDragMoveEvent* Event)
{
    OverAsCopy(Event, [this](QDragMoveEvent* E) { QPlainTextEdit::dragMoveEvent(E); });
}

void TMemo::dropEvent(QDropEvent* Event)
{
    if (HoldsLocalFiles(Event->mimeData()) || !(Event->possibleActions() & Qt::CopyAction)) {
        Event->ignore();
        return;
    }
    // The same drop offering a copy alone, so that neither this memo nor
    // the source takes the text away from where it was.
    QDropEvent Copy(Event->position(), Qt::CopyAction, Event->mimeData(), Event->buttons(), Event->modifiers());
    QPlainTextEdit::dropEvent(&Copy);
    if (Copy.isAccepted()) {
        Event->setDropAction(Qt::CopyAction);
        Event->accept();
    } else {
        Event->ignore();
    }
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* Event)
{
    FMightDrag = false;
    FSinceDoubleClick.start();
    QPlainTextEdit::mouseDoubleClickEvent(Event);
    if (FOnDblClick)
        RunEventHandler([&] { FOnDblClick(this); });
}
