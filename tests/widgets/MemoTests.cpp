// A memo's lines, its length limit on what the user types or pastes, and
// its double-click event.

#include "ErrorRecorder.h"
#include "Memo.h"
#include "WidgetTestSupport.h"
#include "WidgetTests.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include <stdexcept>

// Checks a memo through its own text and through real key, mouse, clipboard and drop events. The
// data tables feed tests of how text splits into lines and how much of a paste fits; the others
// cover typing, the lines' edits, double clicks, selecting with the mouse and dropped files. One
// count runs through the length tests: a line break uses two of MaxLength, though toPlainText
// shows it as a single character. The clipboard, the exception display and the drag runner live
// outside the memo, so each test sets what it needs of them.
void TMemoTests::LinesOfText_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QStringList>("Lines");

    QTest::newRow("empty memo, no line") << "" << QStringList{};
    QTest::newRow("one line") << "030001002" << QStringList{"030001002"};
    QTest::newRow("break at the very end makes no line") << "030001002\n" << QStringList{"030001002"};
    QTest::newRow("two lines") << "12\n34" << QStringList{"12", "34"};
    QTest::newRow("a lone break is one empty line") << "\n" << QStringList{""};
    // A break ends a line rather than starting one: the first ends "12", the second ends an empty
    // line, and nothing follows it.
    QTest::newRow("two breaks at the end keep one empty line") << "12\n\n" << QStringList{"12", ""};
    QTest::newRow("empty line inside") << "12\n\n34" << QStringList{"12", "", "34"};
    QTest::newRow("CR LF set by the program") << "12\r\n34\r\n" << QStringList{"12", "34"};
    QTest::newRow("trailing spaces kept") << "12 \n 34" << QStringList{"12 ", " 34"};
    QTest::newRow("UTF-8 text") << QStringLiteral("Résolu !") << QStringList{QStringLiteral("Résolu !")};
}

void TMemoTests::LinesOfText()
{
    QFETCH(QString, Text);
    QFETCH(QStringList, Lines);

    TMemo Memo;
    Memo.setPlainText(Text);
    QCOMPARE(LinesOf(Memo.Lines()), Lines);
    QCOMPARE(Memo.Lines().List(), Lines);
}

void TMemoTests::AddClearAssign()
{
    TMemo Memo;
    Memo.Lines().Add("936571842");
    QCOMPARE(Memo.toPlainText(), QStringLiteral("936571842"));
    Memo.Lines().Add("178243569");
    QCOMPARE(Memo.toPlainText(), QStringLiteral("936571842\n178243569"));

    // After a final break the next line starts right there, without an
    // empty line between.
    Memo.setPlainText(QStringLiteral("1\n"));
    Memo.Lines().Add("2");
    QCOMPARE(LinesOf(Memo.Lines()), (QStringList{"1", "2"}));

    Memo.Lines().Clear();
    QCOMPARE(Memo.Lines().Count(), 0);
    QVERIFY(Memo.toPlainText().isEmpty());

    // Assign replaces the lines by a copy, which later changes to the
    // source do not reach.
    TMemo Source;
    // The final break makes no third line, so two lines are expected after Assign.
    Source.setPlainText(QStringLiteral("030001002\n008200060\n"));
    Memo.setPlainText(QStringLiteral("old\ntext\nhere"));
    Memo.Lines().Assign(Source.Lines());
    QCOMPARE(LinesOf(Memo.Lines()), (QStringList{"030001002", "008200060"}));
    Source.setPlainText(QStringLiteral("changed"));
    QCOMPARE(LinesOf(Memo.Lines()), (QStringList{"030001002", "008200060"}));

    // Assigning a memo to itself keeps its lines.
    Memo.Lines().Assign(Memo.Lines());
    // An Assign that emptied the target before reading the source would leave nothing here.
    QCOMPARE(LinesOf(Memo.Lines()), (QStringList{"030001002", "008200060"}));

    // Set by the program, a text is never cut to MaxLength.
    Memo.SetMaxLength(5);
    Memo.setPlainText(QStringLiteral("0123456789"));
    QCOMPARE(Memo.toPlainText(), QStringLiteral("0123456789"));
}

void TMemoTests::PasteKeepsToMaxLength_data()
{
    QTest::addColumn<QString>("Before");
    QTest::addColumn<int>("Selected"); // characters selected at the end of Before
    QTest::addColumn<QString>("Pasted");
    QTest::addColumn<int>("MaxLength");
    QTest::addColumn<QString>("After");

    QTest::newRow("fits") << "" << 0 << "123" << 5 << "123";
    QTest::newRow("cut at the limit") << "12" << 0 << "34567" << 5 << "12345";
    QTest::newRow("full memo takes nothing") << "12345" << 0 << "6" << 5 << "12345";
    // "12" takes 2 and the break 2, which leaves room for one character of the 5: the "3".
    QTest::newRow("a line break counts two") << "" << 0 << "12\n34" << 5 << "12\n3";
    // After "1234" one place is left and the break needs two. The "5" would fit there, but the
    // paste stops at the first thing that does not, so that it never joins two lines.
    QTest::newRow("a break that does not fit is dropped") << "" << 0 << "1234\n5" << 5 << "1234";
    QTest::newRow("CR LF is one break") << "" << 0 << "12\r\n34" << 6 << "12\n34";
    QTest::newRow("lone CR is one break") << "" << 0 << "12\r34" << 6 << "12\n34";
    // Replacing 3 of the 5 characters leaves "12" and room for 3 more, so only the "d" is lost.
    QTest::newRow("selection replaced frees its room") << "12345" << 3 << "abcd" << 5 << "12abc";
    QTest::newRow("no limit when 0") << "" << 0 << QString(500, u'7') << 0 << QString(500, u'7');
    // The last character takes two UTF-16 units and only one place is left after "12"; half of it
    // would be invalid text, so none of it goes in.
    QTest::newRow("a surrogate pair is never split")
        << "" << 0 << QStringLiteral("12\U0001F600") << 3 << "12";
    // Each line takes 9 digits and 2 for its break, 11 in all, and 9 times 11 is 99. The ninth
    // break still fits, the tenth line finds no room.
    QTest::newRow("nine lines and their breaks fill 99")
        << "" << 0 << QStringLiteral("030001002\n").repeated(10) << 99
        << QStringLiteral("030001002\n").repeated(9);
}

void TMemoTests::PasteKeepsToMaxLength()
{
    QFETCH(QString, Before);
    QFETCH(int, Selected);
    QFETCH(QString, Pasted);
    QFETCH(int, MaxLength);
    QFETCH(QString, After);

    TMemo Memo;
    Memo.SetMaxLength(MaxLength);
    Memo.setPlainText(Before);
    QTextCursor Cursor = Memo.textCursor();
    Cursor.movePosition(QTextCursor::End);
    // Moving left with the anchor kept at the end selects the last characters of Before; with 0
    // the cursor just stays at the end.
    Cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, Selected);
    Memo.setTextCursor(Cursor);

    QApplication::clipboard()->setText(Pasted);
    QTest::keyClick(&Memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Memo.toPlainText(), After);
    QVERIFY(MaxLength == 0 || Memo.TextLength() <= MaxLength);
}

void TMemoTests::TypingStopsAtMaxLength()
{
    TMemo Memo;
    Memo.SetMaxLength(7);
    QTest::keyClicks(&Memo, QStringLiteral("123"));
    QTest::keyClick(&Memo, Qt::Key_Return);
    QTest::keyClicks(&Memo, QStringLiteral("4567"));
    // 3 digits, a break counted two, then room for 2 more.
    QCOMPARE(Memo.toPlainText(), QStringLiteral("123\n45"));
    // The memo is full at 3 + 2 + 2 = 7, so a further break is refused too.
    QTest::keyClick(&Memo, Qt::Key_Return);
    QCOMPARE(Memo.toPlainText(), QStringLiteral("123\n45"));

    // Deleting makes room again.
    QTest::keyClick(&Memo, Qt::Key_Backspace);
    // Backspace took the "5" and left 6 used: "x" fills the seventh place and "y" is refused.
    QTest::keyClicks(&Memo, QStringLiteral("xy"));
    QCOMPARE(Memo.toPlainText(), QStringLiteral("123\n4x"));
}

void TMemoTests::DoubleClickEvent()
{
    // Needed before the second double click, whose exception would otherwise open a modal box and
    // hold up the test.
    TErrorRecorder Errors;
    TMemo Memo;
    Memo.setPlainText(QStringLiteral("030001002"));
    QList<QObject*> Senders;
    Memo.SetOnDblClick([&](QObject* Sender) { Senders << Sender; });
    QTest::mouseDClick(Memo.viewport(), Qt::LeftButton, {}, QPoint(10, 8));
    QCOMPARE(Senders, QList<QObject*>{&Memo});
    // A double click still selects the word under the mouse, as it did.
    QCOMPARE(Memo.textCursor().selectedText(), QStringLiteral("030001002"));

    Memo.SetOnDblClick([](QObject*) { throw std::runtime_error("Pas de double-clic"); });
    QTest::mouseDClick(Memo.viewport(), Qt::LeftButton, {}, QPoint(10, 8));
    QCOMPARE(Errors.Messages, QStringList{QStringLiteral("Pas de double-clic.")});
}

// A memo starts its own drags from a press on the selection; every other
// press selects as Qt's text edit does: dragging over text, Shift+click,
// and the triple click that selects a line.
void TMemoTests::MouseSelectsAsBefore_data()
{
    QTest::addColumn<QString>("Gesture");
    QTest::addColumn<QString>("Selected");
    QTest::newRow("drag over unselected text") << "drag" << "0300";
    QTest::newRow("Shift+click on the selection") << "shift" << "030001";
    // The whole line, with its paragraph separator, as Qt selects it.
    QTest::newRow("triple click") << "triple" << QStringLiteral("030001002 008200060\u2029");
}

void TMemoTests::MouseSelectsAsBefore()
{
    QFETCH(QString, Gesture);
    QFETCH(QString, Selected);
    TMemo Memo;
    Memo.setPlainText(QStringLiteral("030001002 008200060\n780619030"));
    Memo.resize(300, 100);
    Memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Memo));
    // Gives a point one pixel right of the text cursor's place at Position, so that a click there
    // falls back on that same position.
    const auto At = [&](int Position) {
        QTextCursor C(Memo.document());
        C.setPosition(Position);
        return Memo.cursorRect(C).center() + QPoint(1, 0);
    };
    int Drags = 0;
    // Stands in for a real drag, which would run a loop of its own, and counts the drags the memo
    // tries to start.
    TMemo::SetDragRunner([&](QDrag&, Qt::DropActions) {
        ++Drags;
        return Qt::IgnoreAction;
    });
    if (Gesture == u"drag") {
        QTest::mousePress(Memo.viewport(), Qt::LeftButton, {}, At(0));
        QTest::mouseMove(Memo.viewport(), At(4));
        QTest::mouseRelease(Memo.viewport(), Qt::LeftButton, {}, At(4));
    } else if (Gesture == u"shift") {
        QTextCursor Selection(Memo.document());
        Selection.setPosition(0);
        // The anchor stays at 0, so Shift+click at 6 stretches the selection from 4 characters to
        // the 6 of "030001".
        Selection.setPosition(4, QTextCursor::KeepAnchor);
        Memo.setTextCursor(Selection);
        QTest::mouseClick(Memo.viewport(), Qt::LeftButton, Qt::ShiftModifier, At(6));
    } else {
        QTest::mouseDClick(Memo.viewport(), Qt::LeftButton, {}, At(3));
        // Coming right after the double click and at the same point, this press counts as the
        // third click, which selects the line.
        QTest::mouseClick(Memo.viewport(), Qt::LeftButton, {}, At(3));
    }
    // The runner is static and its lambda refers to a local count. It is taken away before the
    // checks, since a failing QCOMPARE returns at once and would leave it set for later tests.
    TMemo::SetDragRunner(nullptr);
    QCOMPARE(Drags, 0);
    QCOMPARE(Memo.textCursor().selectedText(), Selected);
}

// Files dragged from a file manager are no text for the memo: it leaves
// them to its parent, even with their paths as text beside.
void TMemoTests::FilesAreLeftToTheParent()
{
    TMemo Memo;
    Memo.clear();
    // Only the path matters here; no file is created or opened.
    const QString Path = QDir::temp().filePath(QStringLiteral("grille.txt"));
    QMimeData Files;
    Files.setUrls({QUrl::fromLocalFile(Path)});
    Files.setText(Path);
    QVERIFY(TMemo::HoldsLocalFiles(&Files));
    QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, &Files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Memo.viewport(), &Enter);
    QVERIFY(!Enter.isAccepted());
    // Sent even though the enter was refused, so the drop has to turn the files away by itself.
    QDropEvent Drop(QPoint(5, 5), Qt::CopyAction, &Files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Memo.viewport(), &Drop);
    QVERIFY(!Drop.isAccepted());
    QVERIFY(Memo.toPlainText().isEmpty());

    // A web address is text like any other.
    QMimeData Link;
    Link.setUrls({QUrl(QStringLiteral("https://example.org/grille"))});
    Link.setText(QStringLiteral("https://example.org/grille"));
    // The data holds a URL here as well; its scheme, not its presence, makes the difference.
    QVERIFY(!TMemo::HoldsLocalFiles(&Link));
    QDragEnterEvent LinkEnter(QPoint(5, 5), Qt::CopyAction, &Link, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Memo.viewport(), &LinkEnter);
    QVERIFY(LinkEnter.isAccepted());
    QDropEvent LinkDrop(QPoint(5, 5), Qt::CopyAction, &Link, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Memo.viewport(), &LinkDrop);
    QVERIFY(LinkDrop.isAccepted());
    QCOMPARE(Memo.toPlainText(), QStringLiteral("https://example.org/grille"));
}
