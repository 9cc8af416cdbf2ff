// Pastes and drops into the window's memos as a user makes them: long
// texts that must not freeze the window, drags that must not take text
// away, and a puzzle pasted as one line of 81 characters.

#include "WindowDriver.h"

#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {

const QString FormatError = QStringLiteral("Chargement Impossible : Format Incorrect.");

const char* const AllMemos[] = {"MemoInput",         "MemoOutput",     "MemoFacile",
                                "MemoMoyen",         "MemoDifficile",  "MemoTresDifficile",
                                "MemoEscargotKZ",    "MemoEasterMonster", "MemoFacileSolution"};

// The time within which the window must answer a click after a paste. The
// sanitizers slow every instruction down several times; valgrind, which
// says by how much in ORVI_TIME_SCALE, some fifty times.
qint64 AnswerBoundMs()
{
#if defined(__SANITIZE_ADDRESS__)
    const qint64 Bound = 400;
#else
    const qint64 Bound = 100;
#endif
    const qint64 Scale = qEnvironmentVariableIntValue("ORVI_TIME_SCALE");
    return Scale > 1 ? Bound * Scale : Bound;
}

constexpr qsizetype TenMegabytes = 10 * 1024 * 1024;

// The two shapes of a 10 MB text: one line, and short lines. Built once.
const QString& LongText(const QString& Shape)
{
    static const QString OneLine(TenMegabytes, u'7');
    static const QString ShortLines = QStringLiteral("030001002\n").repeated(TenMegabytes / 10);
    return Shape == u"one line" ? OneLine : ShortLines;
}

// A field of /proc/self/status in bytes, such as VmRSS or VmHWM; -1 where
// there is none.
qint64 StatusBytes(const QByteArray& Field)
{
    QFile Status(QStringLiteral("/proc/self/status"));
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& Line : Status.readAll().split('\n'))
        if (Line.startsWith(Field + ':'))
            return Line.mid(Field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Starts the peak of resident memory afresh; false where Linux cannot.
bool ResetPeakMemory()
{
    QFile ClearRefs(QStringLiteral("/proc/self/clear_refs"));
    return ClearRefs.open(QIODevice::WriteOnly) && ClearRefs.write("5") == 1;
}

// Replaces the memos' drag for the length of a test.
class TDragCatcher {
public:
    explicit TDragCatcher(std::function<Qt::DropAction(QDrag&, Qt::DropActions)> Target)
    {
        TMemo::SetDragRunner([this, Target](QDrag& Drag, Qt::DropActions Actions) {
            ++Drags;
            Offered = Actions;
            Text = Drag.mimeData()->text();
            Result = Target(Drag, Actions);
            return Result;
        });
    }
    ~TDragCatcher() { TMemo::SetDragRunner(nullptr); }
    TDragCatcher(const TDragCatcher&) = delete;
    TDragCatcher& operator=(const TDragCatcher&) = delete;

    int Drags = 0;
    Qt::DropActions Offered;
    QString Text;
    Qt::DropAction Result = Qt::IgnoreAction;
};

// Drags the selection of Source as a user does: a press on it, a move of
// more than the drag distance, the release.
void DragSelection(const TWindowDriver& W, TMemo* Source)
{
    W.ShowPageOf(Source);
    QTextCursor Inside = Source->textCursor();
    Inside.setPosition(Inside.selectionStart() + 1);
    const QPoint From = Source->cursorRect(Inside).center();
    const QPoint To = From + QPoint(QApplication::startDragDistance() + 20, 10);
    QTest::mousePress(Source->viewport(), Qt::LeftButton, {}, From);
    QTest::mouseMove(Source->viewport(), To);
    QTest::mouseRelease(Source->viewport(), Qt::LeftButton, {}, To);
}

void SelectAll(TMemo* M)
{
    QTextCursor All(M->document());
    All.select(QTextCursor::Document);
    M->setTextCursor(All);
}

QString FacileLine()
{
    return TWindowDriver::LinesOf(Samples::Facile).join(QString());
}

}

class TPasteDropTests : public QObject {
    Q_OBJECT
private slots:
    // 10 MB pasted or dropped into any memo: the window answers a click at
    // once, the memory stays within a few times the text's size, and the
    // memo holds no more than its limit.
    void LongTextKeepsTheWindowAnswering_data()
    {
        QTest::addColumn<QString>("Memo");
        QTest::addColumn<QString>("Shape");
        QTest::addColumn<bool>("Dropped");
        for (const char* Memo : AllMemos)
            for (const char* Shape : {"one line", "short lines"})
                for (const bool Dropped : {false, true})
                    QTest::addRow("%s, %s, %s", Memo, Shape, Dropped ? "dropped" : "pasted")
                        << Memo << Shape << Dropped;
    }

    void LongTextKeepsTheWindowAnswering()
    {
        QFETCH(QString, Memo);
        QFETCH(QString, Shape);
        QFETCH(bool, Dropped);
        const QString& Text = LongText(Shape);
        TWindowDriver W;
        TMemo* M = W.Memo(Memo.toLatin1().constData());
        auto* Button1 = W.Control<QAbstractButton>("Button1");
        W.ShowPageOf(M);
        M->setFocus();
        SelectAll(M);
        auto* Data = new QMimeData;
        Data->setText(Text);
        QApplication::clipboard()->setMimeData(Data);
        const bool Peak = ResetPeakMemory();
        const qint64 Before = StatusBytes("VmRSS");

        QElapsedTimer Clock;
        Clock.start();
        if (Dropped)
            QVERIFY(TWindowDriver::Drop(M, Data, TWindowDriver::EndOf(M)) != Qt::IgnoreAction);
        else
            QTest::keyClick(M, Qt::Key_V, Qt::ControlModifier);
        // The click waits behind whatever the paste left for the event
        // loop, and a paint of the whole window.
        QSignalSpy Answered(W.Form.get(), &QWidget::windowTitleChanged);
        QTimer::singleShot(0, W.Form.get(), [&] {
            W.Form->repaint();
            QTest::mouseClick(Button1, Qt::LeftButton);
        });
        QTRY_VERIFY_WITH_TIMEOUT(Answered.count() == 1, 120000);
        const qint64 Elapsed = Clock.elapsed();
        QVERIFY2(Elapsed <= AnswerBoundMs(), qPrintable(QStringLiteral("answered after %1 ms").arg(Elapsed)));

        QVERIFY(M->TextLength() <= 99);
        QVERIFY(!M->toPlainText().isEmpty());
        if (Peak && Before > 0) {
            const qint64 Growth = StatusBytes("VmHWM") - Before;
            QVERIFY2(Growth <= 3 * TenMegabytes, qPrintable(QStringLiteral("grew by %1 bytes").arg(Growth)));
        }
    }

    // Drags between every pair of memos copy: the source keeps its text,
    // the target gets the selection, cut at its limit when it is full.
    void DragCopiesBetweenMemos_data()
    {
        QTest::addColumn<QString>("Source");
        QTest::addColumn<QString>("Target");
        QTest::addColumn<bool>("Full");
        for (const char* Source : AllMemos)
            for (const char* Target : AllMemos)
                if (qstrcmp(Source, Target) != 0)
                    for (const bool Full : {false, true})
                        QTest::addRow("%s onto %s, %s", Source, Target, Full ? "full" : "empty")
                            << Source << Target << Full;
    }

    void DragCopiesBetweenMemos()
    {
        QFETCH(QString, Source);
        QFETCH(QString, Target);
        QFETCH(bool, Full);
        TWindowDriver W;
        W.Solve(); // the output holds a result to drag
        TMemo* S = W.Memo(Source.toLatin1().constData());
        TMemo* T = W.Memo(Target.toLatin1().constData());
        if (!Full)
            T->clear();
        const QString SourceText = S->toPlainText();
        const QString TargetText = T->toPlainText();
        QVERIFY(!SourceText.isEmpty());
        SelectAll(S);

        TDragCatcher Catcher([&](QDrag& Drag, Qt::DropActions Offered) {
            return TWindowDriver::Drop(T, Drag.mimeData(), TWindowDriver::EndOf(T), Offered);
        });
        DragSelection(W, S);

        QCOMPARE(Catcher.Drags, 1);
        QCOMPARE(Catcher.Offered, Qt::DropActions(Qt::CopyAction));
        QCOMPARE(Catcher.Text, SourceText);
        QCOMPARE(Catcher.Result, Qt::CopyAction);
        QCOMPARE(S->toPlainText(), SourceText);
        // Nine lines with their breaks count 97 of the 99: a full memo takes
        // two more characters.
        QCOMPARE(T->toPlainText(), Full ? TargetText + SourceText.left(99 - T->TextLength() + 2) : SourceText);
        QVERIFY(T->TextLength() <= 99);
    }

    // A drag from another program that proposes a move is taken as a copy,
    // so that the other program keeps its text too.
    void DropFromElsewhereIsACopy_data()
    {
        QTest::addColumn<QString>("Target");
        for (const char* Target : AllMemos)
            QTest::newRow(Target) << Target;
    }

    void DropFromElsewhereIsACopy()
    {
        QFETCH(QString, Target);
        TWindowDriver W;
        TMemo* T = W.Memo(Target.toLatin1().constData());
        T->clear();
        QMimeData Data;
        Data.setText(QStringLiteral("123"));
        QCOMPARE(TWindowDriver::Drop(T, &Data, QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier),
                 Qt::CopyAction);
        QCOMPARE(T->toPlainText(), QStringLiteral("123"));
        // A drag that offers no copy is refused.
        QCOMPARE(TWindowDriver::Drop(T, &Data, QPoint(5, 5), Qt::MoveAction), Qt::IgnoreAction);
        QCOMPARE(T->toPlainText(), QStringLiteral("123"));
    }

    // A click on the selection without a drag puts the cursor there, as
    // before, and starts no drag.
    void ClickOnSelectionStartsNoDrag()
    {
        TWindowDriver W;
        TMemo* S = W.Memo("MemoMoyen");
        W.ShowPageOf(S);
        SelectAll(S);
        TDragCatcher Catcher([](QDrag&, Qt::DropActions) { return Qt::IgnoreAction; });
        QTextCursor Inside = S->textCursor();
        Inside.setPosition(12);
        QTest::mouseClick(S->viewport(), Qt::LeftButton, {}, S->cursorRect(Inside).center());
        QCOMPARE(Catcher.Drags, 0);
        QVERIFY(!S->textCursor().hasSelection());
        QCOMPARE(S->toPlainText(), TWindowDriver::LinesOf(Samples::Moyen).join(u'\n'));
    }

    // Pasted or dropped into the input, a puzzle on one line of 81
    // characters becomes nine lines of nine digits; any other text reaches
    // the memo as it is, and the loader judges it.
    void PuzzleForms_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Input"); // what the memo then holds
        QTest::addColumn<QString>("Message"); // on solving; none when solved

        const QString Line = FacileLine();
        const QString Grid = TWindowDriver::LinesOf(Samples::Facile).join(u'\n');
        QString Dots = Line;
        Dots.replace(u'0', u'.');
        QString Mixed = Line;
        for (qsizetype I = 0; I < Mixed.size(); I += 2)
            if (Mixed[I] == u'0')
                Mixed[I] = u'.';
        QString Letter = Line;
        Letter[40] = u'x';
        QString Space = Line;
        Space[40] = u' ';
        QString Repeated = Line;
        Repeated[0] = u'3';
        QString RepeatedGrid = Grid;
        RepeatedGrid[0] = u'3';
        const QString RepeatedMessage = QStringLiteral("Valeur \"3\" déjà prise dans la Ligne 1.");

        for (const char* Way : {"pasted", "dropped"}) {
            QTest::addRow("81 with 0, %s", Way) << Line << Grid << QString();
            QTest::addRow("81 with ., %s", Way) << Dots << Grid << QString();
            QTest::addRow("81 with both, %s", Way) << Mixed << Grid << QString();
            QTest::addRow("81 with spaces around, %s", Way) << "  " + Line + "   " << Grid << QString();
            QTest::addRow("81 with tabs and a line break around, %s", Way)
                << "\t" + Line + "\r\n" << Grid << QString();
            QTest::addRow("81 with a repeated given, %s", Way) << Repeated << RepeatedGrid << RepeatedMessage;
            QTest::addRow("nine lines, %s", Way) << Grid << Grid << QString();
            QTest::addRow("80 characters, %s", Way) << Line.left(80) << Line.left(80) << FormatError;
            QTest::addRow("82 characters, %s", Way) << Line + "0" << Line + "0" << FormatError;
            QTest::addRow("81 with a letter, %s", Way) << Letter << Letter << FormatError;
            QTest::addRow("81 with a space inside, %s", Way) << Space << Space << FormatError;
            // Not one line: pasted as it is, and cut at the limit.
            QTest::addRow("two lines of 81, %s", Way) << Line + "\n" + Line << Line + "\n" + Line.left(16) << FormatError;
        }
    }

    void PuzzleForms()
    {
        QFETCH(QString, Text);
        QFETCH(QString, Input);
        QFETCH(QString, Message);
        const bool Dropped = QString::fromLatin1(QTest::currentDataTag()).endsWith(u"dropped");
        TWindowDriver W;
        TMemo* M = W.Memo("MemoInput");
        M->clear();
        if (Dropped) {
            QMimeData Data;
            Data.setText(Text);
            QCOMPARE(TWindowDriver::Drop(M, &Data, QPoint(5, 5)), Qt::CopyAction);
        } else {
            W.PasteInto(M, Text);
        }
        QCOMPARE(M->toPlainText(), Input);

        W.Solve();
        if (Message.isEmpty()) {
            QVERIFY2(W.Errors.Messages.isEmpty(), qPrintable(W.Errors.Messages.join(u'|')));
            QVERIFY(W.CheckBox("CheckBoxSolved")->isChecked());
            QCOMPARE(TWindowDriver::LinesOf(W.Memo("MemoOutput")), TWindowDriver::LinesOf(Samples::FacileSolution));
        } else {
            QCOMPARE(W.Errors.Messages, QStringList{Message});
        }
    }

    // Only the input turns a line of 81 into nine lines: the other memos
    // take a paste as it comes.
    void OtherMemosKeepTheLine()
    {
        TWindowDriver W;
        TMemo* M = W.Memo("MemoFacile");
        M->clear();
        W.PasteInto(M, FacileLine());
        QCOMPARE(M->toPlainText(), FacileLine());
    }
};

QTEST_MAIN(TPasteDropTests)
#include "PasteDropTests.moc"
