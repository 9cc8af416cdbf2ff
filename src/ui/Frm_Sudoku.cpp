#include "Frm_Sudoku.h"

#include "ExceptionDisplay.h"
#include "FormFonts.h"
#include "PerformanceCounter.h"
#include "PuzzleFile.h"
#include "PuzzleLine.h"
#include "SolveFront.h"
#include "SudokuDesignController.h"
#include "ui_Frm_Sudoku.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// A puzzle as players pass it around, one line of 81 characters with 0 or
// "." for an empty cell, becomes the nine lines of nine digits that the
// loader reads. Any other text is left as it is, for the loader to judge.
QString PuzzleLinesOf(const QString& Text)
{
    // Line breaks count among the blanks around a pasted line.
    const QStringView Line = QStringView(Text).trimmed();
    if (Line.size() != 81)
        return Text;
    // A character beyond Latin-1 becomes "?", which no puzzle line holds.
    const QByteArray Latin1 = Line.toLatin1();
    const std::string_view Bytes(Latin1.constData(), static_cast<size_t>(Latin1.size()));
    if (!IsPuzzleLine(Bytes))
        return Text;
    const TStringList Cut = CutPuzzleLine(Bytes);
    QStringList Rows;
    for (const std::string& Row : Cut.Lines())
        Rows << QString::fromStdString(Row);
    return Rows.join(u'\n');
}

[[noreturn]] void RefuseFile(const QString& What, const QString& Path, const QString& Why)
{
    const QString Message = QStringLiteral("%1 Impossible : \u00AB\u00A0%2\u00A0\u00BB : %3")
                                .arg(What, QDir::toNativeSeparators(Path), Why);
    throw std::runtime_error(Message.toStdString());
}

QString ErrorText(int ErrorCode)
{
    return QString::fromLocal8Bit(std::strerror(ErrorCode));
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

    setAcceptDrops(true);
    auto* Open = new QShortcut(QKeySequence::Open, this);
    connect(Open, &QShortcut::activated, this, [this] { RunEventHandler([this] { OpenFileDialog(); }); });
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
    DesignController().SetStepLabel(ui->lblStepText);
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

void TFrmSudoku::OpenPuzzleFile(const QString& Path)
{
    const TPuzzleFile File = ReadFirstPuzzle(QFile::encodeName(Path).toStdString());
    switch (File.Status) {
    case TPuzzleFile::TStatus::Found:
        ui->MemoInput->Lines().Assign(TStringList(File.Rows));
        ui->PageControlSudokuSolver->setCurrentWidget(ui->TSSudokuSolverMemos);
        return;
    case TPuzzleFile::TStatus::CannotOpen:
        if (File.ErrorCode == ENOENT || File.ErrorCode == ENOTDIR)
            RefuseFile(QStringLiteral("Ouverture"), Path, QStringLiteral("Fichier Introuvable"));
        if (File.ErrorCode == EACCES || File.ErrorCode == EPERM)
            RefuseFile(QStringLiteral("Ouverture"), Path, QStringLiteral("Accès Refusé"));
        RefuseFile(QStringLiteral("Ouverture"), Path, ErrorText(File.ErrorCode));
    case TPuzzleFile::TStatus::NotAFile:
        RefuseFile(QStringLiteral("Ouverture"), Path, QStringLiteral("Pas un Fichier"));
    case TPuzzleFile::TStatus::CannotRead:
        RefuseFile(QStringLiteral("Lecture"), Path, ErrorText(File.ErrorCode));
    case TPuzzleFile::TStatus::NoPuzzle:
        break;
    }
    RefuseFile(QStringLiteral("Chargement"), Path, QStringLiteral("Aucune Grille de Sudoku"));
}

void TFrmSudoku::OpenFileDialog()
{
    const QString Path = QFileDialog::getOpenFileName(this, QStringLiteral("Ouvrir une grille"), QString(),
                                                      QStringLiteral("Grilles de Sudoku (*.txt *.sdk *.sdm);;"
                                                                     "Tous les fichiers (*)"));
    if (!Path.isEmpty())
        OpenPuzzleFile(Path);
}

namespace {

// The first file of this machine that Data carries, or none.
QString FirstLocalFile(const QMimeData* Data)
{
    if (Data != nullptr)
        for (const QUrl& Url : Data->urls())
            if (Url.isLocalFile())
                return Url.toLocalFile();
    return {};
}

// A file is copied, never moved: the file manager keeps it.
bool AcceptFiles(QDropEvent* Event)
{
    if (FirstLocalFile(Event->mimeData()).isEmpty() || !(Event->possibleActions() & Qt::CopyAction)) {
        Event->ignore();
        return false;
    }
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
    return true;
}

}

void TFrmSudoku::dragEnterEvent(QDragEnterEvent* Event)
{
    AcceptFiles(Event);
}

void TFrmSudoku::dragMoveEvent(QDragMoveEvent* Event)
{
    AcceptFiles(Event);
}

void TFrmSudoku::dropEvent(QDropEvent* Event)
{
    if (AcceptFiles(Event))
        RunEventHandler([this, Path = FirstLocalFile(Event->mimeData())] { OpenPuzzleFile(Path); });
}
