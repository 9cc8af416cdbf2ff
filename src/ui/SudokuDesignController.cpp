#include "SudokuDesignController.h"

#include "StringGrid.h"
#include "TrackBar.h"

#include <QColor>

TSudokuDesignController::~TSudokuDesignController()
{
    if (FStringGrid != nullptr) {
        FStringGrid->SetOnDrawCell(nullptr);
        FStringGrid = nullptr;
    }
    if (FTrackBar != nullptr) {
        FTrackBar->SetOnChange(nullptr);
        FTrackBar = nullptr;
    }
    FSolver.reset();
}

void TSudokuDesignController::SetSolver(std::unique_ptr<TSudokuSolver> ASolver)
{
    FSolver = std::move(ASolver);
    UpdateView();
}

void TSudokuDesignController::SetStringGrid(TStringGrid* AStringGrid)
{
    if (AStringGrid == FStringGrid)
        return;
    if (FStringGrid != nullptr) {
        FStringGrid->SetOnDrawCell(nullptr);
        FStringGrid = nullptr;
    }
    FStringGrid = AStringGrid;
    if (FStringGrid != nullptr)
        FStringGrid->SetOnDrawCell([this](QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State) {
            StringGridDrawCell(Sender, ACol, ARow, Rect, State);
        });
    UpdateView();
}

void TSudokuDesignController::SetTrackBar(TTrackBar* ATrackBar)
{
    if (ATrackBar == FTrackBar)
        return;
    if (FTrackBar != nullptr) {
        FTrackBar->SetOnChange(nullptr);
        FTrackBar = nullptr;
    }
    FTrackBar = ATrackBar;
    if (FTrackBar != nullptr && FSolver != nullptr) {
        FTrackBar->SetOnChange([this](QObject* Sender) { TrackBarChange(Sender); });
        FTrackBar->SetMin(0);
        // The count, not the last step as in UpdateView: the window binds the
        // track bar right after handing over a new solver, which has no step
        // yet, so this gives 0..0.
        FTrackBar->SetMax(FSolver->StepCount());
        FTrackBar->SetPosition(FTrackBar->Max());
    }
    UpdateView();
}

int TSudokuDesignController::CurrentStep() const
{
    return FTrackBar != nullptr ? FTrackBar->Position() : 0;
}

void TSudokuDesignController::UpdateView()
{
    if (FSolver != nullptr && FSolver->KeepStep && FTrackBar != nullptr) {
        FTrackBar->SetMin(0);
        // The last step, so that every position names a recorded step; with
        // no step this asks for -1, which the track bar ignores.
        FTrackBar->SetMax(FSolver->StepCount() - 1);
        FTrackBar->SetPosition(FTrackBar->Max());
    }
    ShowStep();
}

bool TSudokuDesignController::ReadsStep(int Step) const
{
    // Without KeepStep the step queries answer from the live grid anyway; a
    // negative step is refused like one past the newest.
    return !FSolver->KeepStep || (Step >= 0 && Step < FSolver->StepCount());
}

std::uint8_t TSudokuDesignController::CellValue(int Step, std::uint8_t X, std::uint8_t Y) const
{
    return ReadsStep(Step) ? FSolver->GetStepValue(Step, X, Y) : FSolver->GetValue(X, Y);
}

TByteDynArray TSudokuDesignController::CellCandidates(int Step, std::uint8_t X, std::uint8_t Y) const
{
    return ReadsStep(Step) ? FSolver->GetStepCandidates(Step, X, Y) : FSolver->GetCandidates(X, Y);
}

void TSudokuDesignController::ShowStep()
{
    if (FSolver == nullptr || FStringGrid == nullptr)
        return;
    for (std::uint8_t Y = 1; Y <= 9; ++Y)
        for (std::uint8_t X = 1; X <= 9; ++X)
            FStringGrid->SetCells(X - 1, Y - 1, QString::number(CellValue(CurrentStep(), X, Y)));
    FStringGrid->Invalidate();
}

QString TSudokuDesignController::GetCandidatesText(int Step, std::uint8_t X, std::uint8_t Y) const
{
    if (FSolver == nullptr)
        return {};
    QString Text;
    for (const std::uint8_t Digit : CellCandidates(Step, X, Y))
        Text += QChar(u'0' + Digit);
    return Text;
}

void TSudokuDesignController::StringGridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect,
                                                 TGridDrawState /*State*/)
{
    if (Sender != FStringGrid || FStringGrid == nullptr)
        return;
    TCanvas& Canvas = FStringGrid->Canvas();
    Canvas.SetFontSize(CandidateFontSize);
    Canvas.SetFontColor(QColor(CandidateGrey));
    const QString Candidates =
        GetCandidatesText(CurrentStep(), static_cast<std::uint8_t>(ACol + 1), static_cast<std::uint8_t>(ARow + 1));
    Canvas.TextOut(Rect.Left + 1, Rect.Top + 1, Candidates);
}

void TSudokuDesignController::TrackBarChange(QObject* /*Sender*/)
{
    ShowStep();
}
