// The step viewer on a real string grid and track bar, without the window.

#include "FormFonts.h"
#include "GridPixels.h"
#include "SamplePuzzles.h"
#include "SolveFront.h"
#include "StringGrid.h"
#include "SudokuDesignController.h"
#include "TrackBar.h"
#include "WidgetTestSupport.h"

#include <QLabel>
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

// The column and row (1..9) of cell number Cell (0..80, row by row).
std::uint8_t XOf(int Cell)
{
    return static_cast<std::uint8_t>(Cell % 9 + 1);
}
std::uint8_t YOf(int Cell)
{
    return static_cast<std::uint8_t>(Cell / 9 + 1);
}

// A glyph's ink, the faintest antialiased edge aside, which can join two
// neighbouring digits.
bool GlyphInk(QRgb Pixel)
{
    return qGray(Pixel) < 200;
}

// The candidates' grey, antialiased edges aside: what a removed candidate,
// drawn lighter, and its strike do not reach.
bool CandidateInk(QRgb Pixel)
{
    return qGray(Pixel) < 150;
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


    // Binds grid, track bar and label as the window does and solves Lines
    // with steps kept.
    void SolveShown(const Samples::TLines& Lines, const TSolveOptions& Options = {})
    {
        Viewer->SetStringGrid(Grid.get());
        Viewer->SetStepLabel(Label.get());
        Viewer->SetSolver(std::make_unique<TSudokuSolver>());
        Viewer->SetTrackBar(Bar.get());
        LoadAndSolve(*Viewer->Solver(), Lines, Options);
        Viewer->UpdateView();
    }

    // Every candidate of an open cell is drawn whole, in grey, from the
    // top-left corner: as many on a line as the cell holds, the rest on a
    // second line. The cell's large digit is blanked, so that only the
    // candidates are left to count.
    void EveryCandidateLegible_data()
    {
        QTest::addColumn<int>("Candidates");
        QTest::addColumn<int>("Lines");
        QTest::newRow("all nine") << 9 << 2;
        QTest::newRow("two") << 2 << 1;
    }
    void EveryCandidateLegible()
    {
        QFETCH(int, Candidates);
        QFETCH(int, Lines);
        SolveShown(Samples::Facile, {.AllowCombinationSolve = false});
        // Step 0 gives the nine; a walk step draws no removal.
        const int Step = Candidates == 9 ? 0 : 2;
        Bar->SetPosition(Step);
        int Col = -1, Row = -1;
        for (int Cell = 0; Cell < 81 && Col < 0; ++Cell)
            if (Viewer->GetCandidatesText(Step, XOf(Cell), YOf(Cell)).size() == Candidates &&
                !Viewer->IsSettledIn(Step, XOf(Cell), YOf(Cell)))
                Col = Cell % 9, Row = Cell / 9;
        QVERIFY(Col >= 0);
        const QString Text = Viewer->GetCandidatesText(Step, static_cast<std::uint8_t>(Col + 1), static_cast<std::uint8_t>(Row + 1));
        Grid->SetCells(Col, Row, QString());
        const QImage Image = Grid->grab().toImage();
        const QList<QRect> Blobs = InkBlobs(Image, *Grid, Col, Row, GlyphInk);
        QCOMPARE(Blobs.size(), Candidates);

        QFont Small = Grid->font();
        Small.setPixelSize(16); // 12 points at 96 pixels per inch
        const QFontMetrics Metrics(Small);
        const TRect R = Grid->CellRect(Col, Row);
        QList<int> LineTops;
        for (qsizetype I = 0; I < Blobs.size(); ++I) {
            const QRect& B = Blobs[I];
            // Whole: as tall as the digit's own glyph, and clear of the
            // cell's right and bottom edges.
            QVERIFY(qAbs(B.height() - Metrics.tightBoundingRect(Text.mid(I, 1)).height()) <= 1);
            QVERIFY2(B.right() < R.Right - 1 && B.bottom() < R.Bottom - 1, qPrintable(QString::number(I)));
            // Grey: the glyph's darkest pixel is the candidates' grey.
            int Darkest = 255;
            for (int Y = B.top(); Y <= B.bottom(); ++Y)
                for (int X = B.left(); X <= B.right(); ++X)
                    Darkest = qMin(Darkest, qGray(Image.pixel(X, Y)));
            QVERIFY2(qAbs(Darkest - CandidateGreyLevel) <= 2, qPrintable(QString::number(Darkest)));
            if (!LineTops.contains(B.top() / 8))
                LineTops << B.top() / 8;
        }
        // From the top-left corner, on one or two lines.
        QVERIFY(Blobs.front().left() <= R.Left + 4 && Blobs.front().top() <= R.Top + 8);
        QCOMPARE(LineTops.size(), Lines);
        // The same pixels for a digit whatever else the cell holds: each
        // blob is as wide as that digit's glyph.
        for (qsizetype I = 0; I < Blobs.size(); ++I)
            QVERIFY(qAbs(Blobs[I].width() - Metrics.tightBoundingRect(Text.mid(I, 1)).width()) <= 2);
    }

    // The cells a step settled are marked by a fill and by a dark frame;
    // their digit still shows. They are the cells whose digit changed.
    void SettledCellsMarked_data()
    {
        QTest::addColumn<int>("Step");
        QTest::newRow("hidden singles") << 3;
        QTest::newRow("naked singles") << 5;
        QTest::newRow("elimination, none settled") << 4;
    }
    void SettledCellsMarked()
    {
        QFETCH(int, Step);
        SolveShown(Samples::Facile, {.AllowCombinationSolve = false});
        Bar->SetPosition(Step);
        const QImage Image = Grid->grab().toImage();
        const TSudokuSolver& Solver = *Viewer->Solver();
        int Marked = 0;
        for (int Cell = 0; Cell < 81; ++Cell) {
            const int Col = Cell % 9, Row = Cell / 9;
            const bool Changed = Solver.GetStepValue(Step, static_cast<std::uint8_t>(Col + 1), static_cast<std::uint8_t>(Row + 1)) != Solver.GetStepValue(Step - 1, static_cast<std::uint8_t>(Col + 1), static_cast<std::uint8_t>(Row + 1));
            const int Fill = PixelsOfColour(Image, *Grid, Col, Row, TSudokuDesignController::SettledFill);
            const bool Framed = FramedIn(Image, *Grid, Col, Row, TSudokuDesignController::SettledFrame,
                                         TSudokuDesignController::SettledFrameWidth);
            QCOMPARE(Viewer->IsSettledIn(Step, static_cast<std::uint8_t>(Col + 1), static_cast<std::uint8_t>(Row + 1)), Changed);
            QVERIFY2(Changed ? Fill > 1000 && Framed : Fill == 0 && !Framed, qPrintable(QString::number(Cell)));
            if (!Changed)
                continue;
            ++Marked;
            // The large digit over the fill, inside the frame.
            const TRect R = Grid->CellRect(Col, Row);
            int Digit = 0;
            for (int Y = R.Top + 4; Y < R.Bottom - 4; ++Y)
                for (int X = R.Left + 4; X < R.Right - 4; ++X)
                    Digit += qGray(Image.pixel(X, Y)) < 64;
            QVERIFY2(Digit > 50, qPrintable(QString::number(Cell)));
        }
        QCOMPARE(Marked, Step == 4 ? 0 : static_cast<int>(Solver.GetStepExplanation(Step).Placements.size()));
    }

    // After an elimination a cell still shows what it lost, lighter and
    // struck through; the step after shows only what is left.
    void RemovedCandidatesStruck()
    {
        SolveShown(Samples::Facile, {.AllowCombinationSolve = false});
        // (1, 1) lost 1 2 3 7 8 in the first elimination and kept 4 5 6 9.
        QCOMPARE(Viewer->GetRemovedCandidates(1, 1, 1), (TByteDynArray{1, 2, 3, 7, 8}));
        QCOMPARE(Viewer->GetCandidatesText(1, 1, 1), QStringLiteral("4569"));
        int Light[3] = {};
        for (const int Step : {1, 2}) {
            Bar->SetPosition(Step);
            Grid->SetCells(0, 0, QString());
            const QImage Image = Grid->grab().toImage();
            const QList<QRect> Kept = InkBlobs(Image, *Grid, 0, 0, CandidateInk);
            QCOMPARE(Kept.size(), 4);
            Light[Step] = PixelsOfColour(Image, *Grid, 0, 0, TSudokuDesignController::RemovedGrey, 6);
            // One strike per removed digit: a run of the strike's grey.
            const TRect R = Grid->CellRect(0, 0);
            int Strikes = 0;
            for (int Y = R.Top; Y < R.Bottom; ++Y)
                for (int X = R.Left, Run = 0; X < R.Right; ++X) {
                    Run = Image.pixel(X, Y) == TSudokuDesignController::StrikeGrey ? Run + 1 : 0;
                    Strikes += Run == 5;
                }
            if (Step == 1) {
                QCOMPARE(Strikes, 5);
                // The kept ones keep their places among all nine: 4 is the
                // fourth of the first line, 9 the third of the second.
                QVERIFY(Kept[0].left() > Grid->CellRect(0, 0).Left + 20);
                QVERIFY(Kept[3].top() > Kept[0].bottom());
            } else {
                QCOMPARE(Strikes, 0);
                QVERIFY(Kept[3].top() <= Kept[0].bottom());
            }
        }
        // The removed ones drawn lighter: far more of their grey than the
        // kept ones' edges give.
        QVERIFY2(Light[1] > 40 && Light[1] > 4 * Light[2], qPrintable(QStringLiteral("%1 %2").arg(Light[1]).arg(Light[2])));
    }

    // The text beside the track bar names the step and lists what it did.
    void StepText_data()
    {
        QTest::addColumn<int>("Sample");
        QTest::addColumn<int>("Step");
        QTest::addColumn<QString>("First");
        QTest::addColumn<QString>("Listed");
        const auto Row = [](const char* Name, int Sample, int Step, const char* First, const char* Listed) {
            QTest::newRow(Name) << Sample << Step << QString::fromUtf8(First) << QString::fromUtf8(Listed);
        };
        Row("prepared", 0, 0, "Étape 1 sur 14 : grille préparée, 45 cases vides", "");
        Row("elimination", 0, 1, "Étape 2 sur 14 : élimination, 285 candidats retirés",
            "L1C1 perd 1 (ligne 1), 2 3 7 (colonne 1), 8 (bloc 1)");
        Row("naked singles", 0, 2, "Étape 3 sur 14 : singletons nus, 9 cases", "");
        Row("hidden singles", 0, 3, "Étape 4 sur 14 : singletons cachés, 9 cases",
            "L8C1 = 8 : seule place du 8 dans la colonne 1");
        Row("last candidate", 0, 11, "Étape 12 sur 14 : singletons nus, 1 case", "L2C2 = 7 : dernier candidat");
        Row("scan settling nothing", 0, 12, "Étape 13 sur 14 : singletons cachés, aucune case", "");
        Row("checked by deduction", 0, 13, "Étape 14 sur 14 : grille vérifiée, résolue par déduction", "");
        Row("checked after the search", 1, 4, "Étape 5 sur 5 : grille vérifiée, 57 cases remplies par combinaison",
            "… et 27 cases de plus");
        Row("hidden single in a row", 1, 2, "Étape 3 sur 5 : singletons cachés, 1 case", "");
    }
    void StepText()
    {
        QFETCH(int, Sample);
        QFETCH(int, Step);
        QFETCH(QString, First);
        QFETCH(QString, Listed);
        SolveShown(Sample == 0 ? Samples::Facile : Samples::EscargotKZ,
                   {.AllowCombinationSolve = Sample != 0});
        Bar->SetPosition(Step);
        const QStringList Lines = Label->text().split(u'\n');
        QCOMPARE(Label->text(), Viewer->GetStepText(Step));
        QCOMPARE(Lines.front(), First);
        if (!Listed.isEmpty())
            QVERIFY2(Lines.contains(Listed), qPrintable(Label->text()));
        // A line per cell settled or changed, at most MaxListedCells and
        // the count of the others; the cells named are those whose digit
        // changed, with that digit.
        const TSudokuSolver& Solver = *Viewer->Solver();
        const TStepExplanation& E = Solver.GetStepExplanation(Step);
        const qsizetype Cells = static_cast<qsizetype>(E.Placements.size() + E.Filled.size());
        if (E.Kind != TStepKind::Elimination) {
            QCOMPARE(Lines.size(), 1 + qMin<qsizetype>(Cells, TSudokuDesignController::MaxListedCells + 1));
            for (qsizetype I = 1; I < Lines.size() && I <= TSudokuDesignController::MaxListedCells; ++I) {
                const QRegularExpressionMatch M =
                    QRegularExpression(QStringLiteral("^L(\\d)C(\\d) = (\\d) : ")).match(Lines[I]);
                QVERIFY2(M.hasMatch(), qPrintable(Lines[I]));
                const auto X = static_cast<std::uint8_t>(M.captured(2).toInt());
                const auto Y = static_cast<std::uint8_t>(M.captured(1).toInt());
                QCOMPARE(Solver.GetStepValue(Step - 1, X, Y), 0);
                QCOMPARE(int(Solver.GetStepValue(Step, X, Y)), M.captured(3).toInt());
            }
        }
    }

    // Without steps kept there is nothing to tell; a label bound before the
    // solve is written at once, and unbound it is left alone.
    void StepTextWithoutSteps()
    {
        Label->setText(QStringLiteral("x"));
        SolveShown(Samples::Facile, {.KeepStep = false});
        QCOMPARE(Label->text(), QString());
        SolveShown(Samples::Facile);
        QVERIFY(Label->text().startsWith(QStringLiteral("Étape 14 sur 14")));
        // Steps kept without explanations: the steps show, nothing is told
        // or marked.
        SolveShown(Samples::Facile, {.ExplainSteps = false});
        QCOMPARE(Label->text(), QString());
        Bar->SetPosition(3);
        QCOMPARE(CellTexts(*Grid).count(QStringLiteral("0")), 45 - 18);
        const QImage Image = Grid->grab().toImage();
        for (int Cell = 0; Cell < 81; ++Cell)
            QCOMPARE(PixelsOfColour(Image, *Grid, Cell % 9, Cell / 9, TSudokuDesignController::SettledFill), 0);
        SolveShown(Samples::Facile);
        Viewer->SetStepLabel(nullptr);
        Bar->SetPosition(0);
        QVERIFY(Label->text().startsWith(QStringLiteral("Étape 14 sur 14")));
        Viewer->SetStepLabel(Label.get());
        QVERIFY(Label->text().startsWith(QStringLiteral("Étape 1 sur 14")));
    }

    // The track bar takes the keyboard: arrows by one step, Page Up and
    // Page Down by a turn of the deduction, Home and End to either end;
    // the grid and the text follow.
    void TrackBarKeys_data()
    {
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Position");
        QTest::newRow("Right") << int(Qt::Key_Right) << 6;
        QTest::newRow("Left") << int(Qt::Key_Left) << 4;
        QTest::newRow("Up") << int(Qt::Key_Up) << 6;
        QTest::newRow("Down") << int(Qt::Key_Down) << 4;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 5 + TSudokuDesignController::StepsPerTurn;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 5 - TSudokuDesignController::StepsPerTurn;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 13;
    }
    void TrackBarKeys()
    {
        QFETCH(int, Key);
        QFETCH(int, Position);
        SolveShown(Samples::Facile);
        QVERIFY(Bar->focusPolicy() & Qt::TabFocus);
        QVERIFY(Bar->focusPolicy() & Qt::ClickFocus);
        Bar->SetPosition(5);
        QTest::keyClick(Bar.get(), Qt::Key(Key));
        QCOMPARE(Bar->Position(), Position);
        QVERIFY(Label->text().startsWith(QStringLiteral("Étape %1 sur 14 : ").arg(Position + 1)));
        for (int Cell = 0; Cell < 81; ++Cell)
            QCOMPARE(Grid->Cells(Cell % 9, Cell / 9).toInt(),
                     Viewer->Solver()->GetStepValue(Position, XOf(Cell), YOf(Cell)));
        // Where the marks go, the shown step's settled cells.
        const QImage Image = Grid->grab().toImage();
        for (int Cell = 0; Cell < 81; ++Cell)
            QCOMPARE(PixelsOfColour(Image, *Grid, Cell % 9, Cell / 9, TSudokuDesignController::SettledFill) > 0,
                     Viewer->IsSettledIn(Position, XOf(Cell), YOf(Cell)));
    }

private:
    std::unique_ptr<QLabel> Label = std::make_unique<QLabel>();
    std::unique_ptr<TStringGrid> Grid;
    std::unique_ptr<TTrackBar> Bar;
    std::unique_ptr<TSudokuDesignController> Viewer;
};

QTEST_MAIN(TDesignControllerTests)
#include "DesignControllerTests.moc"
