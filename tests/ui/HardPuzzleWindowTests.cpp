// The window on the puzzles that once froze it: a sparse puzzle that the
// search row by row took hours over, one made against that search, the
// hardest of the benchmarks' files, sparse puzzles with many solutions, and
// the slowest that bench/hunt_slow_puzzles found for the default search
// (some without a solution, one where deduction settles a digit twice in a
// unit). Each is typed into the input and solved with the button, and the
// window must show the engine's result: solved, a valid grid keeping the
// givens, the first solution in the search's order; or, for a puzzle
// without a solution, not solved and the givens alone. The time the window
// shows is printed: the speed of these puzzles is measured by the
// benchmark (bench/bench.sh, BM_SolveFile/slow.txt), not asserted here.

#include "SolutionRules.h"
#include "SolveFront.h"
#include "WindowDriver.h"

#include <QFile>
#include <QLabel>

namespace {

QStringList PuzzlesOf(const QString& Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(Path));
    QStringList Puzzles;
    while (!File.atEnd()) {
        // A line may go on after its puzzle with a tab and other fields.
        const QString Line = QString::fromLatin1(File.readLine()).trimmed().section(u'\t', 0, 0);
        if (Line.size() == 81 && !Line.startsWith(u'#'))
            Puzzles << Line;
    }
    return Puzzles;
}

QStringList LastPuzzles(const QString& Path, int Count)
{
    const QStringList Puzzles = PuzzlesOf(Path);
    return Puzzles.mid(Puzzles.size() - Count);
}

// Nine lines of nine digits, "0" for an empty cell.
QStringList NineLines(QString Puzzle)
{
    Puzzle.replace(u'.', u'0');
    QStringList Lines;
    for (int Y = 0; Y < 9; ++Y)
        Lines << Puzzle.mid(9 * Y, 9);
    return Lines;
}

Samples::TLines ToLines(const QStringList& Lines)
{
    Samples::TLines Text;
    for (const QString& L : Lines)
        Text.push_back(L.toStdString());
    return Text;
}

TSudokuGrid GivensOf(const QStringList& Lines)
{
    TSudokuGrid Grid{};
    for (int Y = 1; Y <= 9; ++Y)
        for (int X = 1; X <= 9; ++X)
            Grid[X][Y].Given = static_cast<std::uint8_t>(Lines[Y - 1][X - 1].digitValue());
    return Grid;
}

}

class THardPuzzleWindowTests : public QObject {
    Q_OBJECT

private slots:
    void SolvesEachWithoutError_data()
    {
        QTest::addColumn<QString>("Puzzle");
        QTest::newRow("sparse, seven givens")
            << QStringLiteral("000000000000000000000000000000000000860000900000000000000000060009000000000000040");
        QTest::newRow("against the search row by row")
            << QStringLiteral("..............3.85..1.2.......5.7.....4...1...9.......5......73..2.1........4...9");
        int N = 0;
        for (const QString& P : LastPuzzles(QStringLiteral(ORVI_BENCH_DATA_DIR "/hard.txt"), 4))
            QTest::newRow(qPrintable(QStringLiteral("hard.txt, %1 from the end").arg(4 - N++))) << P;
        N = 0;
        for (const QString& P : LastPuzzles(QStringLiteral(ORVI_BENCH_DATA_DIR "/sparse.txt"), 3))
            QTest::newRow(qPrintable(QStringLiteral("sparse.txt, %1 from the end").arg(3 - N++))) << P;
        // The file lists the slowest first.
        const QStringList Slow = PuzzlesOf(QStringLiteral(ORVI_BENCH_DATA_DIR "/slow.txt"));
        QVERIFY(Slow.size() >= 3);
        for (N = 0; N < 3; ++N)
            QTest::newRow(qPrintable(QStringLiteral("slow.txt, %1").arg(N + 1))) << Slow[N];
        QTest::newRow("deduction settles a digit twice")
            << QStringLiteral("5.9.2....768.3.925..34..1........................................................");
    }

    void SolvesEachWithoutError()
    {
        QFETCH(QString, Puzzle);
        const QStringList Lines = NineLines(Puzzle);
        TWindowDriver W;
        QVERIFY(W.Exposed);
        // Typed, as a user would: the old text selected and replaced.
        TMemo* Input = W.Memo("MemoInput");
        W.ShowPageOf(Input);
        Input->setFocus();
        QTest::keyClick(Input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Input, Qt::Key_Delete);
        for (int Y = 0; Y < 9; ++Y) {
            if (Y > 0)
                QTest::keyClick(Input, Qt::Key_Return);
            QTest::keyClicks(Input, Lines[Y]);
        }
        QCOMPARE(TWindowDriver::LinesOf(Input), Lines);
        W.Solve();
        qInfo("%s", qPrintable(W.Form->findChild<QLabel*>(QStringLiteral("lblMicroSeconds"))->text()));

        QVERIFY(W.Errors.Messages.isEmpty());
        const TSolveOutcome Engine = RunSolve(TStringList(ToLines(Lines)), {}).Outcome;
        const bool HasSolution = CountSolutions(GivensOf(Lines), 1) == 1;
        QCOMPARE(W.CheckBox("CheckBoxSolved")->isChecked(), Engine.Solved);
        QCOMPARE(Engine.Solved, HasSolution);
        const QStringList Output = TWindowDriver::LinesOf(W.Memo("MemoOutput"));
        if (Engine.Solved)
            QVERIFY2(Samples::IsSolutionOf(ToLines(Output), ToLines(Lines)), qPrintable(Output.join(u'/')));
        // The engine's answer with the window's options: the first solution
        // in the search's order, also where the puzzle has many; the givens
        // alone where there is none.
        QStringList Expected;
        for (const std::string& L : Engine.Result)
            Expected << QString::fromStdString(L);
        QCOMPARE(Output, Expected);
    }
};

QTEST_MAIN(THardPuzzleWindowTests)
#include "HardPuzzleWindowTests.moc"
