// Bad input pasted into MemoInput: the error box with its message, or the
// length limit applied, and the window goes on working afterwards.

#include "WindowDriver.h"

namespace {

const QString FormatError = QStringLiteral("Chargement Impossible : Format Incorrect.");

QString Puzzle(const Samples::TLines& Lines, const QString& Break = QStringLiteral("\n"))
{
    return TWindowDriver::LinesOf(Lines).join(Break);
}

// What reaches the clipboard: a text, or bytes that a paste must decode.
struct TClip {
    QString Text;
    QByteArray Bytes;
    bool Raw = false;
};

TClip Text(const QString& T)
{
    return {T, {}, false};
}

TClip Bytes(const QByteArray& B)
{
    return {{}, B, true};
}

}

Q_DECLARE_METATYPE(TClip)

class TBadInputTests : public QObject {
    Q_OBJECT
private slots:
    void Pasted_data()
    {
        QTest::addColumn<TClip>("Clip");
        // The message shown on solving, or none when the puzzle is solved.
        QTest::addColumn<QString>("Message");
        // Whether the paste was cut to MaxLength.
        QTest::addColumn<bool>("Cut");

        QByteArray Binary;
        for (int I = 0; I < 256; ++I)
            Binary += static_cast<char>((I * 37 + 11) & 0xFF);
        QTest::newRow("binary bytes") << Bytes(Binary) << FormatError << true;

        QString WithNul = Puzzle(Samples::Facile);
        WithNul[4] = QChar(u'\0');
        QTest::newRow("a NUL in a line") << Text(WithNul) << FormatError << false;

        QTest::newRow("one line far beyond MaxLength") << Text(QString(10000, u'1')) << FormatError << true;
        QTest::newRow("a line of 10 MB") << Text(QString(10 * 1024 * 1024, u'7')) << FormatError << true;
        QTest::newRow("a puzzle followed by more than the limit")
            << Text(Puzzle(Samples::Facile) + "\n" + QString(500, u'9')) << QString() << true;
        QTest::newRow("two line breaks at the end, the second cut")
            << Text(Puzzle(Samples::Facile) + "\n\n") << QString() << true;
        QTest::newRow("CR LF line ends") << Text(Puzzle(Samples::Facile, "\r\n") + "\r\n") << QString() << false;
        QTest::newRow("CR line ends") << Text(Puzzle(Samples::Facile, "\r")) << QString() << false;
        // Nine lines, each with its break, fill the 99 characters exactly.
        QTest::newRow("one line break at the end") << Text(Puzzle(Samples::Facile) + "\n") << QString() << false;

        QByteArray Latin1 = Puzzle(Samples::Facile).toLatin1();
        Latin1[0] = static_cast<char>(0xE9); // not UTF-8: decoded as U+FFFD
        QTest::newRow("text that is not UTF-8") << Bytes(Latin1) << FormatError << false;
        QByteArray Utf8Bom = "\xEF\xBB\xBF" + Puzzle(Samples::Facile).toUtf8();
        // Decoding drops the mark, and what is left is the puzzle.
        QTest::newRow("a byte order mark") << Bytes(Utf8Bom) << QString() << false;

        QStringList Mixed = TWindowDriver::LinesOf(Samples::Facile);
        Mixed[4] = QStringLiteral("20940S706");
        QTest::newRow("good lines and one bad") << Text(Mixed.join(u'\n')) << FormatError << false;
        QStringList Short = TWindowDriver::LinesOf(Samples::Facile);
        Short[5].chop(1);
        QTest::newRow("a line of eight digits") << Text(Short.join(u'\n')) << FormatError << false;
        QStringList Spaced = TWindowDriver::LinesOf(Samples::Facile);
        Spaced[0] = QStringLiteral(" 3   1  2");
        QTest::newRow("spaces for empty cells") << Text(Spaced.join(u'\n')) << FormatError << false;
        QTest::newRow("tabs between lines' digits") << Text(QStringLiteral("0\t3\t0\n").repeated(9)) << FormatError << false;
        QTest::newRow("a blank line inside")
            << Text(Puzzle(Samples::Facile).replace(QStringLiteral("780619030"), QStringLiteral("\n780619030")))
            << FormatError << false;
        QTest::newRow("eight lines") << Text(TWindowDriver::LinesOf(Samples::Facile).mid(1).join(u'\n')) << FormatError
                                     << false;
        QTest::newRow("full-width digits") << Text(QString(9, QChar(0xFF11)).append(u'\n').repeated(9)) << FormatError
                                           << false;
        QStringList Repeated = TWindowDriver::LinesOf(Samples::Facile);
        Repeated[0] = QStringLiteral("330001002");
        QTest::newRow("a repeated given") << Text(Repeated.join(u'\n'))
                                          << QStringLiteral("Valeur \"3\" déjà prise dans la Ligne 1.") << false;
    }

    void Pasted()
    {
        QFETCH(TClip, Clip);
        QFETCH(QString, Message);
        QFETCH(bool, Cut);

        TWindowDriver W;
        auto* Data = new QMimeData;
        if (Clip.Raw)
            Data->setData(QStringLiteral("text/plain"), Clip.Bytes);
        else
            Data->setText(Clip.Text);
        W.PasteIntoInput(Data);

        // The memo holds the pasted text with its line breaks made one
        // kind, or the longest beginning of it that fits.
        QString Pasted = Clip.Raw ? QString::fromUtf8(Clip.Bytes) : Clip.Text;
        Pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        TMemo* Input = W.Memo("MemoInput");
        QVERIFY(Input->TextLength() <= 99);
        if (Cut) {
            QVERIFY(Input->toPlainText().size() < Pasted.size());
            QVERIFY(Pasted.startsWith(Input->toPlainText()));
            QVERIFY(Input->TextLength() >= 98);
        } else {
            QCOMPARE(Input->toPlainText(), Pasted);
        }
        for (const QString& Line : TWindowDriver::LinesOf(Input))
            QVERIFY(!Line.contains(u'\r'));

        W.Solve();
        if (Message.isEmpty()) {
            QVERIFY2(W.Errors.Messages.isEmpty(), qPrintable(W.Errors.Messages.join(u'|')));
            QVERIFY(W.CheckBox("CheckBoxSolved")->isChecked());
            QCOMPARE(TWindowDriver::LinesOf(W.Memo("MemoOutput")), TWindowDriver::LinesOf(Samples::FacileSolution));
        } else {
            QCOMPARE(W.Errors.Messages, QStringList{Message});
            QVERIFY(!W.CheckBox("CheckBoxSolved")->isChecked());
            QVERIFY(W.Memo("MemoOutput")->toPlainText().isEmpty());
        }

        // The window goes on working: a sample, a solve, the right answer.
        W.DoubleClick("MemoFacile");
        W.Solve();
        QCOMPARE(W.Errors.Messages.size(), Message.isEmpty() ? 0 : 1);
        QVERIFY(W.CheckBox("CheckBoxSolved")->isChecked());
        QCOMPARE(TWindowDriver::LinesOf(W.Memo("MemoOutput")), TWindowDriver::LinesOf(Samples::FacileSolution));
        QCOMPARE(W.Label("lblStepCount")->text(), QStringLiteral("14"));
    }

    // Emptied by the user, the memo has no line: malformed text, not
    // missing data.
    void EmptiedInput()
    {
        TWindowDriver W;
        TMemo* Input = W.Memo("MemoInput");
        W.ShowPageOf(Input);
        QTest::keyClick(Input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Input, Qt::Key_Delete);
        QCOMPARE(Input->Lines().Count(), 0);
        W.Solve();
        QCOMPARE(W.Errors.Messages, QStringList{FormatError});
    }

    // Typed rather than pasted, a tenth line finds no room: nine full lines
    // with their breaks fill the 99 characters.
    void TypingPastTheLimit()
    {
        TWindowDriver W;
        TMemo* Input = W.Memo("MemoInput");
        W.ShowPageOf(Input);
        QTextCursor End = Input->textCursor();
        End.movePosition(QTextCursor::End);
        Input->setTextCursor(End);
        QTest::keyClick(Input, Qt::Key_Return);
        QTest::keyClicks(Input, QStringLiteral("123456789"));
        QCOMPARE(Input->TextLength(), 99);
        QCOMPARE(TWindowDriver::LinesOf(Input), TWindowDriver::LinesOf(Samples::Facile));
        W.Solve();
        QVERIFY(W.Errors.Messages.isEmpty());
        QVERIFY(W.CheckBox("CheckBoxSolved")->isChecked());
    }
};

QTEST_MAIN(TBadInputTests)
#include "BadInputTests.moc"
