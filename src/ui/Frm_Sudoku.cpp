#include "Frm_Sudoku.h"

#include "ExceptionDisplay.h"
#include "FormFonts.h"
#include "PerformanceCounter.h"
#include "SolveFront.h"
#include "SudokuDesignController.h"
#include "ui_Frm_Sudoku.h"

#include <QGuiApplication>
#include <QLocale>

namespace {

// A puzzle as players pass it around, one line of 81 characters with 0 or
// "." for an empty cell, becomes the nine lines of nine digits that the
// loader reads. Any other text is left as it is, for the loader to judge.
QString PuzzleLinesOf(const QString& Text)
{
    const QStringView Line = QStringView(Text).trimmed();
    if (Line.size() != 81)
        return Text;
    QString Lines;
    for (qsizetype I = 0; I < Line.size(); ++I) {
        const QChar C = Line[I];
        if (C != u'.' && (C < u'0' || C > u'9'))
            return Text;
        if (I > 0 && I % 9 == 0)
            Lines += u'\n';
        Lines += C == u'.' ? QChar(u'0') : C;
    }
    return Lines;
}

}

TFrmSudoku::TFrmSudoku(QWidget* Parent) : QWidget(Parent), ui(std::make_unique<Ui::TFrmSudoku>())
{
    InstallFontSubstitutes();
    ui->setupUi(this);
    ApplyFontHeights(this);
    move(314, 137);
    // The title is empty until Button1 writes in it. Qt's X11 and Wayland
    // windows show the program's name for an empty title unless a display
    // name is set, and append a display name to any other title unless the
    // title ends with it: an empty display name does neither. The error
    // boxes keep the program's name, which they are given themselves.
    QGuiApplication::setApplicationDisplayName(QStringLiteral(""));

    // Qt carries no exception out of a handler: each one runs inside
    // RunEventHandler, which shows what escapes.
    connect(ui->BtnSudokuSolver, &QPushButton::clicked, this,
            [this] { RunEventHandler([this] { BtnSudokuSolverClick(ui->BtnSudokuSolver); }); });
    connect(ui->BtnOrviSudokuSolver, &QPushButton::clicked, this,
            [this] { RunEventHandler([this] { BtnOrviSudokuSolverClick(ui->BtnOrviSudokuSolver); }); });
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { RunEventHandler([this] { Button1Click(ui->Button1); }); });
    for (TMemo* Sample : {ui->MemoFacile, ui->MemoMoyen, ui->MemoDifficile, ui->MemoTresDifficile,
                          ui->MemoEscargotKZ, ui->MemoEasterMonster})
        Sample->SetOnDblClick([this](QObject* Sender) { MemosSamplesDblClick(Sender); });
    ui->MemoInput->SetPasteFilter(PuzzleLinesOf);
}

TFrmSudoku::~TFrmSudoku()
{
    // The viewer detaches from the grid and the track bar before they go.
    FDesignController.reset();
}

TSudokuDesignController& TFrmSudoku::DesignController()
{
    if (!FDesignController)
        FDesignController = std::make_unique<TSudokuDesignController>();
    return *FDesignController;
}

void TFrmSudoku::BtnSudokuSolverClick(QObject* /*Sender*/)
{
    DesignController().SetStringGrid(ui->sgSudokuSolverDebug);
    DesignController().SetSolver(std::make_unique<TSudokuSolver>());
    try {
        DesignController().SetTrackBar(ui->CheckBoxKeepStep->isChecked() ? ui->TrackBarSteps : nullptr);
        ui->TrackBarSteps->setVisible(ui->CheckBoxKeepStep->isChecked());

        TSudokuSolver& Solver = *DesignController().Solver();
        TSolveOptions Options;
        Options.KeepStep = DesignController().TrackBar() != nullptr;
        Options.AllowDeductionSolve = ui->CheckBoxAllowDeductionSolve->isChecked();
        Options.AllowCombinationSolve = ui->CheckBoxAllowCombinationSolve->isChecked();
        ApplySolveOptions(Solver, Options);

        Solver.LoadFromStrings(&ui->MemoInput->Lines());
        ui->lblMicroSeconds->setText(QStringLiteral("..."));
        ui->CheckBoxSolved->setChecked(Solver.Solve());
        ui->lblMicroSeconds->setText(QStringLiteral("%1 µs - (%2)")
                                         .arg(Solver.MicroSeconds())
                                         .arg(QString::fromStdString(Solver.GetElapsedText())));
        ui->CheckBoxDeductionSolveNeeded->setChecked(Solver.DeductionSolveNeeded);
        ui->CheckBoxCombinationSolveNeeded->setChecked(Solver.CombinationSolveNeeded);
        ui->lblStepCount->setText(QString::number(Solver.StepCount()));
        ui->lblStepCount->setVisible(Solver.KeepStep);
        Solver.SaveToStrings(&ui->MemoOutput->Lines());
    } catch (...) {
        DesignController().UpdateView();
        throw;
    }
    DesignController().UpdateView();
}

void TFrmSudoku::BtnOrviSudokuSolverClick(QObject* /*Sender*/)
{
}

void TFrmSudoku::MemosSamplesDblClick(QObject* Sender)
{
    if (auto* Memo = qobject_cast<TMemo*>(Sender))
        ui->MemoInput->Lines().Assign(Memo->Lines());
}

void TFrmSudoku::Button1Click(QObject* /*Sender*/)
{
    const std::int64_t Frequency = PerformanceCounter::Frequency();
    const std::int64_t First = PerformanceCounter::Ticks();
    const std::int64_t Second = PerformanceCounter::Ticks();
    const double MicroSeconds = static_cast<double>(Second - First) / static_cast<double>(Frequency) * 1000000.0;
    // The shortest form with at most 15 significant digits, in the user's
    // decimal separator and without grouping.
    QLocale Locale;
    Locale.setNumberOptions(QLocale::OmitGroupSeparator);
    setWindowTitle(Locale.toString(MicroSeconds, 'g', 15) + QStringLiteral(" µs"));
}
