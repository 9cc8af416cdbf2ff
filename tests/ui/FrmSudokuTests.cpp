// The main window driven as a user would, under Qt's offscreen platform.

#include "GridPixels.h"
#include "SolutionRules.h"
#include "WindowDriver.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QRegularExpression>
#include <QWindow>

namespace {

// Both malformed-input checks in MalformedInput compare the whole recorded error list with this
// text, so a changed character or a second message fails them.
const QString FormatError = QStringLiteral("Chargement Impossible : Format Incorrect.");

// Everything a user can read in the window, to see that a click changed
// nothing, or only what it should.
QStringList Snapshot(const TWindowDriver& W)
{
    // The order of the entries matters. MemoInput comes first because DoubleClicks drops entry 0
    // with mid(1) to compare everything except the input. The window title is not part of the
    // list, so tests that care about it check it separately.
    QStringList State;
    for (const char* Name : {"MemoInput", "MemoOutput", "MemoFacile", "MemoFacileSolution"})
        State << W.Memo(Name)->toPlainText();
    // A hidden label keeps its text, so the suffix is what makes hiding or showing one count as a
    // change. isHidden is used since isVisible would also be false for a label on a page that is
    // not current.
    for (const char* Name : {"lblMicroSeconds", "lblStepCount"})
        State << W.Label(Name)->text() + (W.Label(Name)->isHidden() ? " hidden" : "");
    for (const char* Name : {"CheckBoxSolved", "CheckBoxDeductionSolveNeeded", "CheckBoxCombinationSolveNeeded",
                             "CheckBoxKeepStep", "CheckBoxAllowDeductionSolve", "CheckBoxAllowCombinationSolve"})
        State << QString::number(W.CheckBox(Name)->isChecked());
    const TTrackBar* Bar = W.TrackBar();
    // Range, position and hidden flag run together in one entry: after the first sample is solved,
    // a shown bar gives "0..13@130", where the last 0 means not hidden.
    State << QStringLiteral("%1..%2@%3%4").arg(Bar->Min()).arg(Bar->Max()).arg(Bar->Position()).arg(Bar->isHidden());
    // The cells are joined without a separator. A blank grid gives an empty string and a grid of
    // zeros gives 81 "0" characters, so the two states still differ.
    State << W.CellTexts().join(QString());
    return State;
}

// The result text of an unsolved puzzle: its givens, a space elsewhere.
QStringList GivensOnly(const Samples::TLines& Lines)
{
    // The samples write an empty cell as 0 while the output memo leaves a space, so "003200060"
    // becomes "  32   6 ". The length stays nine, which keeps every given in its column.
    QStringList Result = TWindowDriver::LinesOf(Lines);
    for (QString& Line : Result)
        Line.replace(u'0', u' ');
    return Result;
}

// Nine lines of nine digits, a valid grid, keeping every given in place.
bool SolvesPuzzle(const QStringList& Output, const Samples::TLines& Puzzle)
{
    // The lines are converted to the samples' own string type so that IsSolutionOf can judge them.
    // Checking the rules rather than a stored answer lets the tests cover puzzles for which no
    // solution text is compared.
    Samples::TLines Lines;
    for (const QString& Line : Output)
        Lines.push_back(Line.toStdString());
    return Samples::IsSolutionOf(Lines, Puzzle);
}

}

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// test of the same name, which then runs once per row. The class has no fields: each test builds
// its own TWindowDriver, so no solve, setting or error message carries over from one test or row
// to the next.
class TFrmSudokuTests : public QObject {
    Q_OBJECT
private slots:
    void StartState()
    {
        TWindowDriver W;
        // The window must really be on screen first, because later checks such as isVisible on the
        // track bar would fail for a window that was never shown.
        QVERIFY(W.Exposed);
        QCOMPARE(W.Form->objectName(), QStringLiteral("FrmSudoku"));
        QVERIFY(W.Form->windowTitle().isEmpty());
        QCOMPARE(W.Pages()->currentWidget()->objectName(), QStringLiteral("TSSudokuSolverDebug"));
        QVERIFY(W.CheckBox("CheckBoxKeepStep")->isChecked());
        QVERIFY(W.CheckBox("CheckBoxAllowDeductionSolve")->isChecked());
        QVERIFY(W.CheckBox("CheckBoxAllowCombinationSolve")->isChecked());
        // These three report the result of a solve. They are disabled so that a user cannot tick
        // them, unlike the three option boxes above, which start ticked.
        for (const char* Name : {"CheckBoxSolved", "CheckBoxDeductionSolveNeeded", "CheckBoxCombinationSolveNeeded"}) {
            QVERIFY(!W.CheckBox(Name)->isChecked());
            QVERIFY(!W.CheckBox(Name)->isEnabled());
        }
        QCOMPARE(W.TrackBar()->Min(), 0);
        // 0..10 is the range before any solve has bound the bar. MalformedInput relies on this
        // start value: a first solve that fails still brings the maximum down from 10 to 0.
        QCOMPARE(W.TrackBar()->Max(), 10);
        QCOMPARE(W.TrackBar()->Position(), 0);
        QVERIFY(W.TrackBar()->isVisible());
        QCOMPARE(W.Label("lblStepCount")->text(), QStringLiteral("?"));
        // Until a solve writes a time, the label shows its own object name. MalformedInput looks
        // for the same text to prove that a failed first solve left the label alone.
        QCOMPARE(W.Label("lblMicroSeconds")->text(), QStringLiteral("lblMicroSeconds"));
        QCOMPARE(TWindowDriver::LinesOf(W.Memo("MemoInput")), TWindowDriver::LinesOf(Samples::Facile));
        // Nine lines of nine digits joined by single line feeds take 81 + 8 = 89 characters, so a
        // full grid fits within the limit.
        QCOMPARE(W.Memo("MemoInput")->MaxLength(), 99);
        QVERIFY(W.Memo("MemoOutput")->toPlainText().isEmpty());
        // Before any solve the cells hold empty strings, not "0". The zeros appear once a solver
        // without steps is being shown, as MalformedInput checks.
        QCOMPARE(W.CellTexts(), QStringList(81, QString()));
        QVERIFY(W.Errors.Messages.isEmpty());
    }

    void SamplesAndCaptions_data()
    {
        // QFETCH finds a column by name and exact type, so these declarations must match the
        // fetches in SamplesAndCaptions, and each row must supply its values in this order.
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Hint");
        QTest::addColumn<QStringList>("Lines");
        QTest::newRow("MemoFacile") << "MemoFacile" << "Facile" << TWindowDriver::LinesOf(Samples::Facile);
        QTest::newRow("MemoMoyen") << "MemoMoyen" << "Moyen" << TWindowDriver::LinesOf(Samples::Moyen);
        QTest::newRow("MemoDifficile") << "MemoDifficile" << "Difficile" << TWindowDriver::LinesOf(Samples::Difficile);
        QTest::newRow("MemoTresDifficile")
            << "MemoTresDifficile" << "TresDifficile" << TWindowDriver::LinesOf(Samples::TresDifficile);
        QTest::newRow("MemoEscargotKZ") << "MemoEscargotKZ" << "Escargot KZ" << TWindowDriver::LinesOf(Samples::EscargotKZ);
        QTest::newRow("MemoEasterMonster")
            << "MemoEasterMonster" << "Easter Monster" << TWindowDriver::LinesOf(Samples::EasterMonster);
        QTest::newRow("MemoFacileSolution")
            << "MemoFacileSolution" << "" << TWindowDriver::LinesOf(Samples::FacileSolution);
    }

    void SamplesAndCaptions()
    {
        QFETCH(QString, Name);
        QFETCH(QString, Hint);
        QFETCH(QStringList, Lines);
        TWindowDriver W;
        // The byte array made by toLatin1 lives until the end of the full statement, so the
        // pointer is valid during the lookup. Storing constData in a variable for a later line
        // would leave it dangling.
        const TMemo* Memo = W.Memo(Name.toLatin1().constData());
        QCOMPARE(Memo->parentWidget()->objectName(), QStringLiteral("grbSudokuSampleMemo"));
        QCOMPARE(TWindowDriver::LinesOf(Memo), Lines);
        QCOMPARE(Memo->toolTip(), Hint);
        QVERIFY(!Memo->isReadOnly());
    }

    // The three pages in their order with their titles, and the caption of
    // each button, check box and group box, on the control it belongs to.
    void PagesAndCaptions()
    {
        TWindowDriver W;
        QCOMPARE(W.Pages()->count(), 3);
        const QStringList Pages{"TSSudokuSolverMemos", "TSSudokuSolverBeautiful", "TSSudokuSolverDebug"};
        const QStringList Titles{"Mise Au Point du Solver", "ZQ : Orvi Sudoku Solver", "TSSudokuSolverDebug"};
        // Comparing by index fixes the order of the pages as well as their names; a swapped pair
        // of pages would fail even with all titles right.
        for (int I = 0; I < 3; ++I) {
            QCOMPARE(W.Pages()->widget(I)->objectName(), Pages.at(I));
            QCOMPARE(W.Pages()->tabText(I), Titles.at(I));
        }
        const QList<std::pair<const char*, QString>> Captions{
            {"BtnSudokuSolver", "Sudoku Solver"},
            {"Button1", "Button1"},
            {"BtnOrviSudokuSolver", "Sudoku Solver"},
            {"CheckBoxSolved", QStringLiteral("Résolu !")},
            {"CheckBoxKeepStep", "Step !"},
            {"CheckBoxAllowDeductionSolve", "Allow Solve by Deduction"},
            {"CheckBoxDeductionSolveNeeded", "Use"},
            {"CheckBoxAllowCombinationSolve", "Allow Solve by Combination"},
            {"CheckBoxCombinationSolveNeeded", "Use"},
        };
        // QAbstractButton is the common base of push buttons and check boxes, so one lookup serves
        // both kinds. The two boxes captioned "Use" can be told apart only by object name.
        for (const auto& [Name, Caption] : Captions)
            QCOMPARE(W.Control<QAbstractButton>(Name)->text(), Caption);
        QCOMPARE(W.Control<QGroupBox>("grbSudokuSolverMemo")->title(), QStringLiteral("Sudoku Solver"));
        QCOMPARE(W.Control<QGroupBox>("grbSudokuSampleMemo")->title(), QStringLiteral("Exemples de Sudoku"));
        QCOMPARE(W.Control<QGroupBox>("grbOrviSudokuSolver")->title(), QStringLiteral("Orvi Sudoku Solver"));
        QCOMPARE(W.Control<QWidget>("MemoInput")->parentWidget()->objectName(), QStringLiteral("grbSudokuSolverMemo"));
        QCOMPARE(W.Grid()->parentWidget()->objectName(), QStringLiteral("PanelRightSudokuSolverDebug"));
    }

    // The memos and the grid keep a fixed-width font at their pixel
    // heights, and the panel on the right shows all 81 cells whole.
    void FontsAndGridFit()
    {
        TWindowDriver W;
        const QList<std::pair<const char*, int>> Fonts{
            {"MemoInput", 27}, {"MemoOutput", 13}, {"MemoFacile", 13}, {"MemoEasterMonster", 13}, {"sgSudokuSolverDebug", 64}};
        for (const auto& [Name, Height] : Fonts) {
            const QWidget* Control = W.Control<QWidget>(Name);
            // pixelSize returns -1 for a font whose size was set in points, so this also proves
            // that the size was given in pixels and does not depend on the screen's resolution.
            QCOMPARE(Control->font().pixelSize(), Height);
            // QFont holds what was asked for, while QFontInfo describes the font that was actually
            // matched. Only the latter shows whether the text is really drawn with equal widths on
            // this machine.
            QVERIFY2(QFontInfo(Control->font()).fixedPitch(), Name);
            // Courier New, or its stand-in from the set-up's fonts.
            const QString Family = QFontInfo(Control->font()).family();
            QVERIFY2(Family == u"Courier New" || Family == u"Liberation Mono", qPrintable(Family));
        }
        const QString FormFamily = QFontInfo(W.Form->font()).family();
        QVERIFY2(FormFamily == u"MS Sans Serif" || FormFamily == u"Liberation Sans" || FormFamily == u"DejaVu Sans",
                 qPrintable(FormFamily));
        QVERIFY(W.Control<QWidget>("MemoInput")->font().bold());
        QVERIFY(W.Grid()->font().bold());
        QCOMPARE(W.Form->font().pixelSize(), 11);

        const QWidget* Panel = W.Control<QWidget>("PanelRightSudokuSolverDebug");
        const QWidget* Page = W.Control<QWidget>("TSSudokuSolverDebug");
        QCOMPARE(Panel->width(), 616);
        // Both values are the last pixel column inside the rectangle, so equality means the panel
        // touches the right edge of the page with no gap and no overhang.
        QCOMPARE(Panel->geometry().right(), Page->rect().right());
        // Right and Bottom lie one past the cell, hence the -1 to reach its last pixel. Cell (8,
        // 8) is the bottom right one, so if its far corner is inside the contents, the cells to
        // its left and above end inside too.
        const TRect Last = W.Grid()->CellRect(8, 8);
        QVERIFY(W.Grid()->contentsRect().contains(QPoint(Last.Right - 1, Last.Bottom - 1)));
        // Nine digits fit on a line of the input memo: no line wraps.
        QCOMPARE(W.Memo("MemoInput")->document()->lineCount(), 9);
        QCOMPARE(W.Memo("MemoFacile")->document()->lineCount(), 9);
    }

    void SolveStartInput()
    {
        TWindowDriver W;
        W.Solve();
        QVERIFY(W.Errors.Messages.isEmpty());
        QVERIFY(W.CheckBox("CheckBoxSolved")->isChecked());
        QVERIFY(W.CheckBox("CheckBoxDeductionSolveNeeded")->isChecked());
        // The starting puzzle is finished by deduction alone, although combination is allowed too:
        // the box tells whether a phase was needed, not whether it was permitted.
        QVERIFY(!W.CheckBox("CheckBoxCombinationSolveNeeded")->isChecked());
        QCOMPARE(TWindowDriver::LinesOf(W.Memo("MemoOutput")), TWindowDriver::LinesOf(Samples::FacileSolution));
        QCOMPARE(W.TrackBar()->Min(), 0);
        QCOMPARE(W.TrackBar()->Max(), 13);
        // Positions count from zero, so 14 steps give 0..13, and after a solve the bar stands on
        // the last one. That is why the grid shows the finished solution without the bar being
        // moved.
        QCOMPARE(W.TrackBar()->Position(), 13);
        QCOMPARE(W.Label("lblStepCount")->text(), QStringLiteral("14"));
        QVERIFY(!W.Label("lblStepCount")->isHidden());
        QCOMPARE(W.CellTexts(), CellTextsOf(Samples::FacileSolution));

        // "N µs - (hh:mm:ss:mmm:uuu)", both telling the same time.
        const QRegularExpression Format(
            QStringLiteral("^(\\d+) µs - \\((\\d\\d):(\\d\\d):(\\d\\d):(\\d\\d\\d):(\\d\\d\\d)\\)$"));
        const QRegularExpressionMatch Match = Format.match(W.Label("lblMicroSeconds")->text());
        QVERIFY2(Match.hasMatch(), qPrintable(W.Label("lblMicroSeconds")->text()));
        // The clock fields are turned back into microseconds: "00:00:01:234:567" gives 1 * 1000000
        // + 234 * 1000 + 567 = 1234567, which must equal the figure before "µs". The LL factors
        // keep the sum in 64 bits, as one hour is already 3600000000.
        const qint64 Total = Match.captured(2).toLongLong() * 3600000000LL + Match.captured(3).toLongLong() * 60000000LL +
                             Match.captured(4).toLongLong() * 1000000LL + Match.captured(5).toLongLong() * 1000LL +
                             Match.captured(6).toLongLong();
        QCOMPARE(Total, Match.captured(1).toLongLong());
        QCOMPARE(qint64(W.Form->DesignController().Solver()->MicroSeconds()), Total);
    }

    void StepOff()
    {
        TWindowDriver W;
        W.SetChecked("CheckBoxKeepStep", false);
        W.Solve();
        QVERIFY(W.TrackBar()->isHidden());
        // Hiding the bar is not enough. The controller must let go of it and its change handler
        // must be empty, otherwise moving the bar would still ask for steps that were not kept.
        QCOMPARE(W.Form->DesignController().TrackBar(), nullptr);
        QVERIFY(!W.TrackBar()->OnChange());
        QVERIFY(W.Label("lblStepCount")->isHidden());
        // With no step stored, the solution seen in the grid below cannot come from the step
        // history; it is read from the solver's present grid.
        QCOMPARE(W.Form->DesignController().Solver()->StepCount(), 0);
        QVERIFY(W.CheckBox("CheckBoxSolved")->isChecked());
        QCOMPARE(W.CellTexts(), CellTextsOf(Samples::FacileSolution));
        // The live grid: a solved grid shows no candidate.
        const QImage Image = W.Grid()->grab().toImage();
        // The cell number runs row by row: Cell % 9 is the column and Cell / 9 the row, so cell 13
        // is column 4, row 1, both counted from zero.
        for (int Cell = 0; Cell < 81; ++Cell)
            QCOMPARE(LookOfCell(Image, *W.Grid(), Cell % 9, Cell / 9).GreyPixels, 0);

        // On again: bound, shown and counted once more.
        W.SetChecked("CheckBoxKeepStep", true);
        // The same window is solved again on purpose, to show that the earlier release of the bar
        // is undone and not merely that a new window starts out bound.
        W.Solve();
        QVERIFY(!W.TrackBar()->isHidden());
        QCOMPARE(W.Form->DesignController().TrackBar(), W.TrackBar());
        QVERIFY(!W.Label("lblStepCount")->isHidden());
        QCOMPARE(W.TrackBar()->Max(), 13);
    }

    void HardSamples_data()
    {
        QTest::addColumn<QString>("Memo");
        QTest::addColumn<bool>("Combination");
        // Each memo is paired with both settings, giving six rows. The setting is written into the
        // row name because the memo name alone would appear twice in the report.
        for (const char* Memo : {"MemoEscargotKZ", "MemoTresDifficile", "MemoEasterMonster"}) {
            QTest::addRow("%s, combination on", Memo) << Memo << true;
            QTest::addRow("%s, combination off", Memo) << Memo << false;
        }
    }

    void HardSamples()
    {
        QFETCH(QString, Memo);
        QFETCH(bool, Combination);
        // Any name other than the first two falls through to EasterMonster, so a memo added to the
        // data table needs its own branch here or it would be checked against the wrong puzzle.
        const Samples::TLines& Puzzle = Memo == u"MemoEscargotKZ"      ? Samples::EscargotKZ
                                        : Memo == u"MemoTresDifficile" ? Samples::TresDifficile
                                                                       : Samples::EasterMonster;
        TWindowDriver W;
        W.DoubleClick(Memo.toLatin1().constData());
        W.SetChecked("CheckBoxAllowCombinationSolve", Combination);
        W.Solve();
        QVERIFY(W.Errors.Messages.isEmpty());
        const QStringList Output = TWindowDriver::LinesOf(W.Memo("MemoOutput"));
        QCOMPARE(W.CheckBox("CheckBoxSolved")->isChecked(), Combination);
        // Deduction counts as used in both cases, even where it cannot finish the puzzle on its
        // own.
        QVERIFY(W.CheckBox("CheckBoxDeductionSolveNeeded")->isChecked());
        QCOMPARE(W.CheckBox("CheckBoxCombinationSolveNeeded")->isChecked(), Combination);
        // Without combination these puzzles stay unsolved, and the output must then show just the
        // givens, with no digit from a partial attempt.
        if (Combination)
            QVERIFY2(SolvesPuzzle(Output, Puzzle), qPrintable(Output.join(u'|')));
        else
            QCOMPARE(Output, GivensOnly(Puzzle));
        // The number of steps is not fixed for these puzzles, so only the relation is checked: the
        // last position is one less than the count.
        QCOMPARE(W.Label("lblStepCount")->text().toInt(), W.TrackBar()->Max() + 1);
    }

    void BothPhasesOff_data()
    {
        QTest::addColumn<QString>("Memo");
        QTest::addColumn<bool>("Solved");
        QTest::newRow("a puzzle stays unsolved") << "MemoFacile" << false;
        QTest::newRow("a complete correct grid is solved") << "MemoFacileSolution" << true;
    }

    void BothPhasesOff()
    {
        QFETCH(QString, Memo);
        QFETCH(bool, Solved);
        TWindowDriver W;
        // The lines are assigned directly because a double click on MemoFacileSolution copies
        // nothing, as DoubleClicks shows, and the second row needs that complete grid as input.
        W.Memo("MemoInput")->Lines().Assign(W.Memo(Memo.toLatin1().constData())->Lines());
        W.SetChecked("CheckBoxAllowDeductionSolve", false);
        W.SetChecked("CheckBoxAllowCombinationSolve", false);
        W.Solve();
        QVERIFY(W.Errors.Messages.isEmpty());
        // With both phases off nothing can be filled in, so solved can only mean that the input
        // was already complete and correct.
        QCOMPARE(W.CheckBox("CheckBoxSolved")->isChecked(), Solved);
        QVERIFY(!W.CheckBox("CheckBoxDeductionSolveNeeded")->isChecked());
        QVERIFY(!W.CheckBox("CheckBoxCombinationSolveNeeded")->isChecked());
        QCOMPARE(TWindowDriver::LinesOf(W.Memo("MemoOutput")),
                 Solved ? TWindowDriver::LinesOf(Samples::FacileSolution) : GivensOnly(Samples::Facile));
        // The preparation, and the final check when it passed.
        QCOMPARE(W.Label("lblStepCount")->text(), Solved ? QStringLiteral("2") : QStringLiteral("1"));
    }

    void MalformedInput()
    {
        TWindowDriver W;
        // A good solve comes first so that there is a time, a solution and a step count on
        // display; the checks after the failed one show that these survive.
        W.Solve();
        const QStringList Before = Snapshot(W);
        const QString Time = W.Label("lblMicroSeconds")->text();

        QStringList Lines = TWindowDriver::LinesOf(Samples::Moyen);
        // The sixth line loses its last digit, leaving eight. The other lines stay well formed, so
        // this one short line is enough for the whole input to be refused.
        Lines[5].chop(1);
        W.Memo("MemoInput")->setPlainText(Lines.join(u'\n'));
        W.Solve();
        QCOMPARE(W.Errors.Messages, QStringList{FormatError});
        QCOMPARE(W.Label("lblMicroSeconds")->text(), Time);
        QVERIFY(W.CheckBox("CheckBoxSolved")->isChecked());
        QCOMPARE(TWindowDriver::LinesOf(W.Memo("MemoOutput")), TWindowDriver::LinesOf(Samples::FacileSolution));
        QCOMPARE(W.Label("lblStepCount")->text(), QStringLiteral("14"));
        // The new solver holds no step: the viewer shows its empty grid, and
        // the track bar keeps the range of the solve before.
        QCOMPARE(W.CellTexts(), QStringList(81, QStringLiteral("0")));
        QCOMPARE(W.TrackBar()->Max(), 13);
        // Home sends the bar to 0 while the solver has no step to show. The grid must stay at
        // zeros, and the message count just after must still be 1, so moving the bar raises no
        // further error.
        QTest::keyClick(W.TrackBar(), Qt::Key_Home);
        QCOMPARE(W.CellTexts(), QStringList(81, QStringLiteral("0")));
        QCOMPARE(W.Errors.Messages.size(), 1);
        // The snapshots must differ here: the input was edited and the grid went from the solution
        // to zeros, even though the results beside them were kept.
        QVERIFY(Before != Snapshot(W));

        // On the very first solve the track bar is bound in that click: 0..0.
        TWindowDriver First;
        First.Memo("MemoInput")->setPlainText(Lines.join(u'\n'));
        First.Solve();
        QCOMPARE(First.Errors.Messages, QStringList{FormatError});
        QCOMPARE(First.Label("lblMicroSeconds")->text(), QStringLiteral("lblMicroSeconds"));
        QCOMPARE(First.TrackBar()->Max(), 0);
        QCOMPARE(First.CellTexts(), QStringList(81, QStringLiteral("0")));
    }

    void RepeatedGiven_data()
    {
        QTest::addColumn<QStringList>("Puzzle");
        QTest::addColumn<QString>("Message");
        QStringList Row = TWindowDriver::LinesOf(Samples::Facile);
        // The row now starts with two 3s, so the second clashes with the first. The messages count
        // from 1, hence "Ligne 1" for the list's entry 0.
        Row[0] = QStringLiteral("330001002");
        QTest::newRow("row") << Row << QStringLiteral("Valeur \"3\" déjà prise dans la Ligne 1.");
        QStringList Column = TWindowDriver::LinesOf(Samples::Facile);
        // The 6 stands second in the last line, so it meets another 6 in column 2 while being
        // placed.
        Column[8] = QStringLiteral("360900070");
        QTest::newRow("column") << Column << QStringLiteral("Valeur \"6\" déjà prise dans la Colonne 2.");
        QStringList Block = TWindowDriver::LinesOf(Samples::Facile);
        // The 3 stands in row 2, column 3, which lies in the top left block, numbered 1. The clash
        // is reported for the block, not for the row or the column.
        Block[1] = QStringLiteral("003200060");
        QTest::newRow("block") << Block << QStringLiteral("Valeur \"3\" déjà prise dans le Bloc 1.");
    }

    void RepeatedGiven()
    {
        QFETCH(QStringList, Puzzle);
        QFETCH(QString, Message);
        TWindowDriver W;
        W.Solve();
        W.Memo("MemoInput")->setPlainText(Puzzle.join(u'\n'));
        W.Solve();
        QCOMPARE(W.Errors.Messages, QStringList{Message});
        // Here the old time is replaced by "...", whereas MalformedInput finds it kept. A repeated
        // given is noticed later than a format error, after the label has been reset, and the
        // error leaves it so.
        QCOMPARE(W.Label("lblMicroSeconds")->text(), QStringLiteral("..."));
        QVERIFY(W.CheckBox("CheckBoxSolved")->isChecked());
        QCOMPARE(W.Label("lblStepCount")->text(), QStringLiteral("14"));
        QCOMPARE(TWindowDriver::LinesOf(W.Memo("MemoOutput")), TWindowDriver::LinesOf(Samples::FacileSolution));
        // The failed solver recorded one step, so the bar becomes 0..0, while the count label
        // still reads 14 from the solve before. Solver and label are not in step after an error.
        QCOMPARE(W.Form->DesignController().Solver()->StepCount(), 1);
        QCOMPARE(W.TrackBar()->Min(), 0);
        QCOMPARE(W.TrackBar()->Max(), 0);
        QCOMPARE(W.TrackBar()->Position(), 0);
        // The one step is the preparation as far as it got: the first
        // givens are in place.
        QCOMPARE(W.Grid()->Cells(0, 0), Puzzle.at(0).left(1));
    }

    void DoubleClicks_data()
    {
        QTest::addColumn<QString>("Memo");
        QTest::addColumn<bool>("Copies");
        for (const char* Memo :
             {"MemoFacile", "MemoMoyen", "MemoDifficile", "MemoTresDifficile", "MemoEscargotKZ", "MemoEasterMonster"})
            QTest::newRow(Memo) << Memo << true;
        QTest::newRow("MemoFacileSolution") << "MemoFacileSolution" << false;
    }

    void DoubleClicks()
    {
        QFETCH(QString, Memo);
        QFETCH(bool, Copies);
        TWindowDriver W;
        // This text matches no sample, so a copy is sure to show, and in the row that must not
        // copy, the untouched text proves it.
        W.Memo("MemoInput")->setPlainText(QStringLiteral("autre chose"));
        const QStringList Before = Snapshot(W);
        W.DoubleClick(Memo.toLatin1().constData());
        const QStringList After = Snapshot(W);
        const TMemo* Sample = W.Memo(Memo.toLatin1().constData());
        QCOMPARE(TWindowDriver::LinesOf(W.Memo("MemoInput")),
                 Copies ? TWindowDriver::LinesOf(Sample) : QStringList{"autre chose"});
        // Nothing else changes, and nothing is solved.
        QCOMPARE(After.mid(1), Before.mid(1));
        QVERIFY(W.Errors.Messages.isEmpty());
    }

    void TwoSolvesInARow()
    {
        TWindowDriver W;
        W.Solve();
        // The pointer is kept only to compare addresses. It must not be read after the next solve,
        // which puts another solver in its place.
        const TSudokuSolver* First = W.Form->DesignController().Solver();
        W.DoubleClick("MemoMoyen");
        W.Solve();
        QVERIFY(W.Form->DesignController().Solver() != First);
        QVERIFY(W.Errors.Messages.isEmpty());
        QVERIFY(SolvesPuzzle(TWindowDriver::LinesOf(W.Memo("MemoOutput")), Samples::Moyen));
        // The steps are the second solve's alone.
        const int Steps = W.Form->DesignController().Solver()->StepCount();
        QCOMPARE(W.Label("lblStepCount")->text(), QString::number(Steps));
        QCOMPARE(W.TrackBar()->Max(), Steps - 1);
        W.DoubleClick("MemoFacile");
        W.Solve();
        // Going back to the first puzzle gives 14 again, the same as in a fresh window, so no
        // steps pile up over three solves.
        QCOMPARE(W.Label("lblStepCount")->text(), QStringLiteral("14"));
        QCOMPARE(TWindowDriver::LinesOf(W.Memo("MemoOutput")), TWindowDriver::LinesOf(Samples::FacileSolution));
    }

    void TrackBarToZeroShowsPreparedGrid()
    {
        TWindowDriver W;
        W.Solve();
        W.ShowPageOf(W.TrackBar());
        QTest::keyClick(W.TrackBar(), Qt::Key_Home);
        QCOMPARE(W.TrackBar()->Position(), 0);
        QCOMPARE(W.CellTexts(), CellTextsOf(Samples::Facile));
        const TSudokuDesignController& Viewer = W.Form->DesignController();
        const QStringList Prepared = CellTextsOf(Samples::Facile);
        // Step 0 comes before any elimination: an empty cell still lists all nine digits and a
        // given lists none. Column and row are passed counting from 1, so cell 13 asks for column
        // 5, row 2.
        for (int Cell = 0; Cell < 81; ++Cell)
            QCOMPARE(Viewer.GetCandidatesText(0, static_cast<std::uint8_t>(Cell % 9 + 1), static_cast<std::uint8_t>(Cell / 9 + 1)),
                     Prepared.at(Cell) == u"0" ? QStringLiteral("123456789") : QString());
        const QImage Image = W.Grid()->grab().toImage();
        // The first cell must show its candidates in grey, and its right-hand neighbour no ink in
        // its corners. The first check is a lower bound because the exact number of grey pixels
        // depends on the font in use.
        QVERIFY(LookOfCell(Image, *W.Grid(), 0, 0).GreyPixels > 20);
        QCOMPARE(LookOfCell(Image, *W.Grid(), 1, 0).InkedCornerPixels, 0);

        // Going to the end brings the solution back, so looking at an earlier step changes only
        // the view and not the stored steps.
        QTest::keyClick(W.TrackBar(), Qt::Key_End);
        QCOMPARE(W.CellTexts(), CellTextsOf(Samples::FacileSolution));
    }

    void Button1ShowsCounterInterval()
    {
        TWindowDriver W;
        W.Solve();
        const QStringList Before = Snapshot(W);
        W.Click("Button1");
        // The pattern allows a point or a comma as decimal sign and an optional exponent, so "0.1
        // µs", "0,1 µs" and "1e-05 µs" all match. The value depends on the machine's counter and
        // is not fixed.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+([.,]\\d+)?(e[-+]\\d+)? µs$")).match(W.Form->windowTitle()).hasMatch(),
                 qPrintable(W.Form->windowTitle()));
        QCOMPARE(Snapshot(W), Before);
        QVERIFY(W.Errors.Messages.isEmpty());
    }

    // The title stays empty on the platform's window too, where Qt would
    // put the program's name; Button1 still writes its figure there, with
    // nothing appended, and the error box keeps the program's name.
    void TitleOnThePlatformWindow()
    {
        TWindowDriver W;
        QWindow* Window = W.Form->windowHandle();
        // windowHandle returns null until the native window exists, so this check has to come
        // before the title is read through the pointer.
        QVERIFY(Window != nullptr);
        QVERIFY(Window->title().isEmpty());
        QVERIFY(QGuiApplication::applicationDisplayName().isEmpty());
        W.Click("Button1");
        QVERIFY(Window->title().endsWith(QStringLiteral(" µs")));
        QCOMPARE(Window->title(), W.Form->windowTitle());

        // A single digit is not a grid, which makes it a quick way to bring up the error box whose
        // title is checked next.
        W.Memo("MemoInput")->setPlainText(QStringLiteral("1"));
        W.Solve();
        QCOMPARE(W.Errors.Titles, QStringList{QCoreApplication::applicationName()});
        QVERIFY(!W.Errors.Titles.at(0).isEmpty());
    }

    // The keys of the platform's controls: Tab and Shift+Tab in the input
    // move the focus and type nothing; Enter, the keypad's Enter and Space
    // on a focused button press it.
    void Keys_data()
    {
        // Key and modifiers travel as plain int and are cast back to their Qt types at the key
        // click; the casts in the rows must match these column types.
        QTest::addColumn<QString>("Control");
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Modifiers");
        QTest::addColumn<QString>("FocusAfter");
        QTest::addColumn<int>("Clicks");
        QTest::newRow("Tab in the input") << "MemoInput" << int(Qt::Key_Tab) << 0 << "MemoOutput" << 0;
        // Back to the page control's tabs, the control before it.
        QTest::newRow("Shift+Tab in the input")
            << "MemoInput" << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << "qt_tabwidget_tabbar" << 0;
        for (const char* Button : {"BtnSudokuSolver", "Button1", "BtnOrviSudokuSolver"}) {
            QTest::addRow("Enter on %s", Button) << Button << int(Qt::Key_Return) << 0 << Button << 1;
            // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so each
            // needs its own row.
            QTest::addRow("keypad Enter on %s", Button)
                << Button << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << Button << 1;
            QTest::addRow("Space on %s", Button) << Button << int(Qt::Key_Space) << 0 << Button << 1;
        }
    }

    void Keys()
    {
        QFETCH(QString, Control);
        QFETCH(int, Key);
        QFETCH(int, Modifiers);
        QFETCH(QString, FocusAfter);
        QFETCH(int, Clicks);
        TWindowDriver W;
        QWidget* Focused = W.Control<QWidget>(Control.toLatin1().constData());
        W.ShowPageOf(Focused);
        // A widget gets the keyboard focus only when its window is active and it is visible
        // itself, so the page is shown and the window activated before setFocus.
        W.Form->activateWindow();
        Focused->setFocus();
        QVERIFY(Focused->hasFocus());
        const QString Input = W.Memo("MemoInput")->toPlainText();
        QList<QAbstractButton*> Buttons = W.Form->findChildren<QAbstractButton*>();
        int Clicked = 0;
        // Every button and check box in the form is counted, not just the focused one, so a key
        // that also pressed another control would raise the total above the expected figure.
        for (QAbstractButton* Button : Buttons)
            QObject::connect(Button, &QAbstractButton::clicked, Button, [&] { ++Clicked; });

        QTest::keyClick(Focused, Qt::Key(Key), Qt::KeyboardModifiers(Modifiers));
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), FocusAfter);
        QCOMPARE(Clicked, Clicks);
        QCOMPARE(W.Memo("MemoInput")->toPlainText(), Input);
        QVERIFY(W.Errors.Messages.isEmpty());
        // Pressing this button is itself the solve, so its result is checked at once. In the other
        // rows a solve follows to prove that the input is still well formed, which a typed tab or
        // line break could have spoiled.
        if (Control == u"BtnSudokuSolver") {
            QCOMPARE(W.CheckBox("CheckBoxSolved")->isChecked(), Clicks == 1);
        } else {
            // The input as it was still solves.
            W.Solve();
            QVERIFY(W.Errors.Messages.isEmpty());
            QVERIFY(W.CheckBox("CheckBoxSolved")->isChecked());
        }
    }

    void BtnOrviSudokuSolverDoesNothing()
    {
        TWindowDriver W;
        const QStringList Before = Snapshot(W);
        // The button does take clicks, as Keys shows, but has no effect on the form. The title is
        // checked on its own below because Snapshot does not include it.
        W.Click("BtnOrviSudokuSolver");
        QCOMPARE(Snapshot(W), Before);
        QVERIFY(W.Form->windowTitle().isEmpty());
        QVERIFY(W.Errors.Messages.isEmpty());
    }
};

// The macro supplies main, creates the application object that widgets need and runs the slots.
// The .moc include after it is required because a Q_OBJECT class defined in a .cpp file needs its
// generated code compiled in the same unit.
QTEST_MAIN(TFrmSudokuTests)
#include "FrmSudokuTests.moc"
