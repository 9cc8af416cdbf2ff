// The step viewer on a real string grid and track bar, without the window.

#include "FormFonts.h"
#include "GridPixels.h"
#include "SamplePuzzles.h"
#include "SolveFront.h"
#include "StringGrid.h"
#include "SudokuDesignController.h"
#include "TrackBar.h"
#include "WidgetTestSupport.h"

#include <QtTest>

#include <memory>

namespace {

// Counts its own destruction, to see who frees the solver and when.
class TCountedSolver : public TSudokuSolver {
public:
    explicit TCountedSolver(int& Destroyed) : FDestroyed(Destroyed) {}
    ~TCountedSolver() override { ++FDestroyed; }

private:
    int& FDestroyed;
};

// Sets up the viewer's own solver, as the window does, loads and solves.
void LoadAndSolve(TSudokuSolver& Solver, const Samples::TLines& Lines, const TSolveOptions& Options)
{
    ApplySolveOptions(Solver, Options);
    TStringList Text(Lines);
    Solver.LoadFromStrings(&Text);
    Solver.Solve();
}

// A solved solver for the viewer to own.
std::unique_ptr<TSudokuSolver> SolvedSolver(const Samples::TLines& Lines, bool KeepStep)
{
    TSolveOptions Options;
    Options.KeepStep = KeepStep;
    return RunSolve(TStringList(Lines), Options).Solver;
}

}

class TDesignControllerTests : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void init()
    {
        Grid = std::make_unique<TStringGrid>();
        MakeSudokuGrid(*Grid);
        Bar = std::make_unique<TTrackBar>();
        Viewer = std::make_unique<TSudokuDesignController>();
    }
    void cleanup()
    {
        Viewer.reset();
        Bar.reset();
        Grid.reset();
    }

    void GridWithoutSolver()
    {
        Viewer->SetStringGrid(Grid.get());
        QVERIFY(Grid->OnDrawCell());
        QCOMPARE(CellTexts(*Grid), QStringList(81, QString()));
        QCOMPARE(Viewer->GetCandidatesText(0, 1, 1), QString());
        const QImage Image = Grid->grab().toImage();
        for (int Cell = 0; Cell < 81; ++Cell)
            QCOMPARE(LookOfCell(Image, *Grid, Cell % 9, Cell / 9).InkedCornerPixels, 0);
    }

    void NewSolverShowsZeros()
    {
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetSolver(std::make_unique<TSudokuSolver>());
        QCOMPARE(CellTexts(*Grid), QStringList(81, QStringLiteral("0")));
        const QImage Image = Grid->grab().toImage();
        for (int Cell = 0; Cell < 81; ++Cell) {
            QCOMPARE(Viewer->GetCandidatesText(0, static_cast<std::uint8_t>(Cell % 9 + 1), static_cast<std::uint8_t>(Cell / 9 + 1)), QString());
            QCOMPARE(LookOfCell(Image, *Grid, Cell % 9, Cell / 9).GreyPixels, 0);
        }
    }

    // The window's order within one solve: grid, new solver, track bar,
    // options, load, solve, refresh.
    void SolvedWithSteps()
    {
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetSolver(std::make_unique<TSudokuSolver>());
        Viewer->SetTrackBar(Bar.get());
        QCOMPARE(Bar->Min(), 0);
        QCOMPARE(Bar->Max(), 0);
        QCOMPARE(Bar->Position(), 0);
        TSudokuSolver& Solver = *Viewer->Solver();
        LoadAndSolve(Solver, Samples::Facile, {});
        Viewer->UpdateView();

        const int N = Solver.StepCount();
        QVERIFY(N > 2);
        QCOMPARE(Bar->Min(), 0);
        QCOMPARE(Bar->Max(), N - 1);
        QCOMPARE(Bar->Position(), N - 1);
        QCOMPARE(Viewer->CurrentStep(), N - 1);
        QCOMPARE(CellTexts(*Grid), CellTextsOf(Samples::FacileSolution));
        for (int Cell = 0; Cell < 81; ++Cell)
            QCOMPARE(Viewer->GetCandidatesText(N - 1, static_cast<std::uint8_t>(Cell % 9 + 1), static_cast<std::uint8_t>(Cell / 9 + 1)), QString());

        // Moved to 0 by the user: the prepared grid, givens without
        // candidates and every open cell "0" with all nine.
        QTest::keyClick(Bar.get(), Qt::Key_Home);
        QCOMPARE(Viewer->CurrentStep(), 0);
        QStringList Prepared = CellTextsOf(Samples::Facile);
        QCOMPARE(CellTexts(*Grid), Prepared);
        for (int Cell = 0; Cell < 81; ++Cell) {
            const bool Open = Prepared.at(Cell) == u"0";
            QCOMPARE(Viewer->GetCandidatesText(0, static_cast<std::uint8_t>(Cell % 9 + 1), static_cast<std::uint8_t>(Cell / 9 + 1)),
                     Open ? QStringLiteral("123456789") : QString());
        }

        // A step in between: the text lists the step's candidates, one digit
        // each, ascending. After the first elimination (step 1), (1, 1) has
        // lost 1 2 3 (row), 7 (column) and 8 (block), (3, 1) has lost 1 2 3
        // and 8 9; the given (2, 1) has none; (2, 2), settled in the last
        // turn (step 11), keeps its digit as its one candidate.
        const struct {
            int Step;
            std::uint8_t X, Y;
            const char* Text;
        } Pinned[] = {{1, 1, 1, "4569"}, {1, 3, 1, "4567"}, {1, 2, 1, ""}, {12, 2, 2, "7"}};
        for (const auto& Cell : Pinned)
            QCOMPARE(Viewer->GetCandidatesText(Cell.Step, Cell.X, Cell.Y), QString::fromLatin1(Cell.Text));
        // A step in the middle shows that step's digits.
        Bar->SetPosition(N / 2);
        for (int Cell = 0; Cell < 81; ++Cell)
            QCOMPARE(Grid->Cells(Cell % 9, Cell / 9).toInt(),
                     Solver.GetStepValue(N / 2, static_cast<std::uint8_t>(Cell % 9 + 1),
                                         static_cast<std::uint8_t>(Cell / 9 + 1)));
    }

    void StepsNotKept()
    {
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetSolver(std::make_unique<TSudokuSolver>());
        Viewer->SetTrackBar(Bar.get());
        Viewer->SetTrackBar(nullptr);
        QVERIFY(!Bar->OnChange());
        QCOMPARE(Viewer->TrackBar(), nullptr);
        QCOMPARE(Viewer->CurrentStep(), 0);
        TSudokuSolver& Solver = *Viewer->Solver();
        LoadAndSolve(Solver, Samples::Facile, {.KeepStep = false});
        Viewer->UpdateView();
        QCOMPARE(Solver.StepCount(), 0);
        QCOMPARE(CellTexts(*Grid), CellTextsOf(Samples::FacileSolution));
        // The unbound track bar moves the grid no more.
        Bar->SetPosition(0);
        QCOMPARE(CellTexts(*Grid), CellTextsOf(Samples::FacileSolution));
    }

    void LoadFailureWithSteps()
    {
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetSolver(std::make_unique<TSudokuSolver>());
        Viewer->SetTrackBar(Bar.get());
        Viewer->Solver()->KeepStep = true;
        TStringList Bad{"123"};
        QVERIFY_THROWS_EXCEPTION(ESudokuSolverError, Viewer->Solver()->LoadFromStrings(&Bad));
        Viewer->UpdateView();
        QCOMPARE(Bar->Max(), 0);
        QCOMPARE(CellTexts(*Grid), QStringList(81, QStringLiteral("0")));

        // After a solve of 0..n-1, a failed load keeps that range; the step
        // shown is past the (absent) steps, and the live grid is read.
        Viewer->SetSolver(SolvedSolver(Samples::Facile, true));
        const int Max = Bar->Max();
        QVERIFY(Max > 0);
        Viewer->SetSolver(std::make_unique<TSudokuSolver>());
        Viewer->Solver()->KeepStep = true;
        Viewer->UpdateView();
        QCOMPARE(Bar->Max(), Max);
        QCOMPARE(Bar->Position(), Max);
        QCOMPARE(CellTexts(*Grid), QStringList(81, QStringLiteral("0")));
        QTest::keyClick(Bar.get(), Qt::Key_Home);
        QTest::keyClick(Bar.get(), Qt::Key_Right);
        QCOMPARE(CellTexts(*Grid), QStringList(81, QStringLiteral("0")));
        QCOMPARE(Viewer->GetCandidatesText(Bar->Position(), 1, 1), QString());
        QCOMPARE(Grid->grab().toImage().isNull(), false);
    }

    void NegativeStepReadsLiveGrid()
    {
        // A track bar bound before any solver keeps its own range; with a
        // range below 0 the refresh cannot raise Min to 0, and the step
        // asked for is negative.
        Bar->SetMin(-5);
        Bar->SetMax(-3);
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetTrackBar(Bar.get());
        auto Solver = std::make_unique<TSudokuSolver>();
        Solver->KeepStep = true;
        Viewer->SetSolver(std::move(Solver));
        QCOMPARE(Bar->Min(), -5);
        QCOMPARE(Viewer->CurrentStep(), -1);
        QCOMPARE(CellTexts(*Grid), QStringList(81, QStringLiteral("0")));
        QCOMPARE(Viewer->GetCandidatesText(-1, 5, 5), QString());
    }

    // The grid and the track bar bound again; a solver is always handed
    // over anew, as the viewer owns it.
    void SameBindingDoesNothing()
    {
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetSolver(SolvedSolver(Samples::Facile, true));
        Viewer->SetTrackBar(Bar.get());
        TSudokuSolver* Held = Viewer->Solver();

        // Marks that a refresh would overwrite.
        Grid->SetCells(0, 0, QStringLiteral("x"));
        Bar->SetOnChange(nullptr);
        Bar->SetMax(20);
        Bar->SetPosition(17);
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetTrackBar(Bar.get());
        QCOMPARE(Viewer->Solver(), Held);
        QCOMPARE(Grid->Cells(0, 0), QStringLiteral("x"));
        QCOMPARE(Bar->Max(), 20);
        QCOMPARE(Bar->Position(), 17);
        QVERIFY(!Bar->OnChange());
    }

    void TrackBarBoundWithoutSolver()
    {
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetTrackBar(Bar.get());
        QCOMPARE(Viewer->TrackBar(), Bar.get());
        QVERIFY(!Bar->OnChange());
        QCOMPARE(Bar->Max(), 10);

        // The refresh still sets its range and reads its position...
        Viewer->SetSolver(SolvedSolver(Samples::Facile, true));
        const int Last = Viewer->Solver()->StepCount() - 1;
        QCOMPARE(Bar->Max(), Last);
        QCOMPARE(CellTexts(*Grid), CellTextsOf(Samples::FacileSolution));
        // ...but moving it changes nothing until it is bound anew.
        QTest::keyClick(Bar.get(), Qt::Key_Home);
        QCOMPARE(CellTexts(*Grid), CellTextsOf(Samples::FacileSolution));
        Viewer->SetTrackBar(nullptr);
        Viewer->SetTrackBar(Bar.get());
        QVERIFY(Bar->OnChange());
        QTest::keyClick(Bar.get(), Qt::Key_Home);
        QCOMPARE(CellTexts(*Grid), CellTextsOf(Samples::Facile));
    }

    void OwnershipAndDetaching()
    {
        int Destroyed = 0;
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetSolver(std::make_unique<TCountedSolver>(Destroyed));
        Viewer->SetTrackBar(Bar.get());
        QVERIFY(Bar->OnChange());
        Viewer->SetSolver(std::make_unique<TCountedSolver>(Destroyed));
        QCOMPARE(Destroyed, 1);

        // Another grid takes the handler; the first one loses it.
        TStringGrid Other;
        Viewer->SetStringGrid(&Other);
        QVERIFY(!Grid->OnDrawCell());
        QVERIFY(Other.OnDrawCell());
        QCOMPARE(Other.Cells(4, 4), QStringLiteral("0"));
        // A paint of a grid the viewer does not hold draws no candidate.
        Grid->SetOnDrawCell([this](QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State) {
            Viewer->StringGridDrawCell(Sender, ACol, ARow, Rect, State);
        });
        Viewer->SetSolver(SolvedSolver(Samples::Facile, false));
        QCOMPARE(Destroyed, 2);
        const QImage Image = Grid->grab().toImage();
        QCOMPARE(LookOfCell(Image, *Grid, 0, 0).InkedCornerPixels, 0);

        Viewer->SetSolver(std::make_unique<TCountedSolver>(Destroyed));
        Viewer.reset();
        QCOMPARE(Destroyed, 3);
        QVERIFY(!Other.OnDrawCell());
        QVERIFY(!Bar->OnChange());
    }

    // What a user sees: at the last step each cell's large digit and no grey;
    // at step 0 grey candidates in an open cell's corner, none on a given.
    void GridImage()
    {
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetSolver(std::make_unique<TSudokuSolver>());
        Viewer->SetTrackBar(Bar.get());
        TSudokuSolver& Solver = *Viewer->Solver();
        LoadAndSolve(Solver, Samples::Facile, {.AllowCombinationSolve = false});
        Viewer->UpdateView();

        QImage Image = Grid->grab().toImage();
        for (int Cell = 0; Cell < 81; ++Cell) {
            const TCellLook Look = LookOfCell(Image, *Grid, Cell % 9, Cell / 9);
            QVERIFY2(Look.DarkPixels > 50, qPrintable(QString::number(Cell)));
            QVERIFY2(Look.GreyPixels == 0 && Look.InkedCornerPixels == 0, qPrintable(QString::number(Cell)));
        }

        Bar->SetPosition(0);
        Image = Grid->grab().toImage();
        // Facile: (1, 1) is open, (2, 1) holds the given 3.
        const TCellLook Open = LookOfCell(Image, *Grid, 0, 0);
        const TCellLook Given = LookOfCell(Image, *Grid, 1, 0);
        QVERIFY2(Open.GreyPixels > 20, qPrintable(QString::number(Open.GreyPixels)));
        // The candidates are as tall as the grid font's digits at the
        // candidates' point size.
        QFont Small = Grid->font();
        Small.setPointSize(TSudokuDesignController::CandidateFontSize);
        const int DigitHeight = QFontMetrics(Small).tightBoundingRect(QStringLiteral("123456789")).height();
        QCOMPARE(CandidateInkHeight(Image, *Grid, 0, 0), DigitHeight);
        QCOMPARE(Open.DarkCornerPixels, 0);
        QVERIFY(Open.DarkPixels > 50);
        QCOMPARE(Given.GreyPixels, 0);
        QCOMPARE(Given.InkedCornerPixels, 0);
        QVERIFY(Given.DarkPixels > 50);
    }

private:
    std::unique_ptr<TStringGrid> Grid;
    std::unique_ptr<TTrackBar> Bar;
    std::unique_ptr<TSudokuDesignController> Viewer;
};

QTEST_MAIN(TDesignControllerTests)
#include "DesignControllerTests.moc"
