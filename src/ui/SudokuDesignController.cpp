/*
 * Replays a solver's recorded steps: a track bar picks the step, a grid shows its values and
 * candidates, and a label explains it in French. The controller owns the solver but only points to
 * the three controls, any of which may be null. Moving the bar leads through TrackBarChange to
 * ShowStep, which refreshes the label, writes the cell values and invalidates the grid. The grid's
 * draw callback then adds the candidates and highlights of that same step. UpdateView also resets
 * the bar's range, and is meant for a new or finished solve.
 */
#include "SudokuDesignController.h"

#include "StringGrid.h"
#include "TrackBar.h"

#include <QColor>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <algorithm>

TSudokuDesignController::~TSudokuDesignController()
{
    // The grid and the track bar hold callbacks that capture this, so they are taken off while
    // both controls still exist. The controls must therefore outlive the controller.
    if (FStringGrid != nullptr) {
        FStringGrid->SetOnDrawCell(nullptr);
        FStringGrid = nullptr;
    }
    if (FTrackBar != nullptr) {
        FTrackBar->SetOnChange(nullptr);
        FTrackBar = nullptr;
    }
    FStepLabel = nullptr;
    FSolver.reset();
}

void TSudokuDesignController::SetSolver(std::unique_ptr<TSudokuSolver> ASolver)
{
    // The previous solver is destroyed here, so nothing obtained by reference from it may be kept
    // across this call.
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
    // When the same bar is kept for a new solver, nothing is bound again; its range is then
    // brought up to date by UpdateView alone.
    if (ATrackBar == FTrackBar)
        return;
    if (FTrackBar != nullptr) {
        FTrackBar->SetOnChange(nullptr);
        FTrackBar = nullptr;
    }
    FTrackBar = ATrackBar;
    if (FTrackBar != nullptr)
        FTrackBar->SetPageSize(StepsPerTurn);
    // The solver has to be set before the bar is bound: without one, the bar gets its page size
    // but neither a change handler nor a range.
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

void TSudokuDesignController::SetStepLabel(QLabel* ALabel)
{
    if (ALabel == FStepLabel)
        return;
    FStepLabel = ALabel;
    ShowStepText();
}

int TSudokuDesignController::CurrentStep() const
{
    // Steps count from 0. Without a track bar the answer is 0, which ReadsStep lets through for a
    // solver that keeps no steps, so the live grid is shown.
    return FTrackBar != nullptr ? FTrackBar->Position() : 0;
}

void TSudokuDesignController::UpdateView()
{
    // Puts the bar on the newest step, so that a finished solve shows its end first: 12 recorded
    // steps give the range 0..11 and position 11.
    if (FSolver != nullptr && FSolver->KeepStep && FTrackBar != nullptr) {
        FTrackBar->SetMin(0);
        // The last step, so that every position names a recorded step; with
        // no step this asks for -1, which the track bar ignores.
        FTrackBar->SetMax(FSolver->StepCount() - 1);
        FTrackBar->SetPosition(FTrackBar->Max());
    }
    // Called directly as well, because without a bar, or with one whose position stays the same,
    // nothing else would refresh the grid and the label.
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
    // The live grid stands in for a step that is not recorded, such as position 0 while a solver
    // that keeps steps has none yet.
    return ReadsStep(Step) ? FSolver->GetStepValue(Step, X, Y) : FSolver->GetValue(X, Y);
}

TByteDynArray TSudokuDesignController::CellCandidates(int Step, std::uint8_t X, std::uint8_t Y) const
{
    return ReadsStep(Step) ? FSolver->GetStepCandidates(Step, X, Y) : FSolver->GetCandidates(X, Y);
}

void TSudokuDesignController::ShowStep()
{
    // Comes before the null test, so that the label is refreshed, or emptied, even without a
    // solver or a grid.
    ShowStepText();
    if (FSolver == nullptr || FStringGrid == nullptr)
        return;
    // The solver numbers columns and rows from 1, the grid from 0: X = 1, Y = 9 is written to cell
    // (0, 8).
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

const TStepExplanation* TSudokuDesignController::GetStepExplanation(int Step) const
{
    // Checked against the number of explanations, not of steps. Callers take null to mean that
    // there is nothing to explain, and rely on a non-null result to prove that FSolver is set.
    if (FSolver == nullptr || !FSolver->KeepStep || Step < 0 || Step >= FSolver->ExplanationCount())
        return nullptr;
    return &FSolver->GetStepExplanation(Step);
}

bool TSudokuDesignController::IsSettledIn(int Step, std::uint8_t X, std::uint8_t Y) const
{
    const TStepExplanation* E = GetStepExplanation(Step);
    if (E == nullptr)
        return false;
    // True only for the step in which the cell got its digit, by a placement or by the combination
    // solve; in later steps the cell is no longer highlighted.
    return std::any_of(E->Placements.begin(), E->Placements.end(),
                       [&](const TPlacement& P) { return P.X == X && P.Y == Y; }) ||
           std::any_of(E->Filled.begin(), E->Filled.end(),
                       [&](const TFilledCell& F) { return F.X == X && F.Y == Y; });
}

TByteDynArray TSudokuDesignController::GetRemovedCandidates(int Step, std::uint8_t X, std::uint8_t Y) const
{
    TByteDynArray Removed;
    if (const TStepExplanation* E = GetStepExplanation(Step))
        for (const TRemoval& R : E->Removals)
            if (R.X == X && R.Y == Y)
                Removed.push_back(R.Digit);
    return Removed;
}

namespace {

QString CellName(int X, int Y)
{
    // The row comes first, though X is the first parameter: X = 3, Y = 5 gives "L5C3".
    return QStringLiteral("L%1C%2").arg(Y).arg(X);
}

// "colonne 3", "ligne 4", "bloc 7"; with its article, "la colonne 3",
// "la ligne 4", "le bloc 7".
QString UnitName(TUnit Unit, bool Article = false)
{
    switch (Unit.Kind) {
    case TUnitKind::Column:
        return (Article ? QStringLiteral("la colonne %1") : QStringLiteral("colonne %1")).arg(Unit.Index);
    case TUnitKind::Row:
        return (Article ? QStringLiteral("la ligne %1") : QStringLiteral("ligne %1")).arg(Unit.Index);
    case TUnitKind::Block:
        return (Article ? QStringLiteral("le bloc %1") : QStringLiteral("bloc %1")).arg(Unit.Index);
    }
    return {};
}

// "1 case", "9 cases"; "aucune case" for none.
QString Count(qsizetype N, const char* One, const char* Many, const char* None)
{
    if (N == 0)
        return QString::fromUtf8(None);
    return QStringLiteral("%1 %2").arg(N).arg(QString::fromUtf8(N == 1 ? One : Many));
}

// The step's name and its count, after "Étape k sur n : ".
QString StepSummary(const TStepExplanation& E, int EmptyCells)
{
    switch (E.Kind) {
    case TStepKind::Prepared:
        return QStringLiteral("grille préparée, ") + Count(EmptyCells, "case vide", "cases vides", "aucune case vide");
    case TStepKind::Elimination:
        return QStringLiteral("élimination, ") +
               Count(static_cast<qsizetype>(E.Removals.size()), "candidat retiré", "candidats retirés", "aucun candidat retiré");
    case TStepKind::NakedSingles:
        return QStringLiteral("singletons nus, ") + Count(static_cast<qsizetype>(E.Placements.size()), "case", "cases", "aucune case");
    case TStepKind::HiddenSingles:
        return QStringLiteral("singletons cachés, ") + Count(static_cast<qsizetype>(E.Placements.size()), "case", "cases", "aucune case");
    case TStepKind::Checked:
        // Once the combination solve has run, its count is given even if it filled nothing:
        // "grille vérifiée, aucune case".
        if (!E.CombinationRan)
            return QStringLiteral("grille vérifiée, résolue par déduction");
        return QStringLiteral("grille vérifiée, ") +
               Count(static_cast<qsizetype>(E.Filled.size()), "case remplie par combinaison", "cases remplies par combinaison", "aucune case");
    }
    return {};
}

// "L1C1 perd 1 (ligne 1), 2 3 7 (colonne 1), 8 (bloc 1)": the
// digits a cell lost, grouped by the unit that removed them.
QString RemovalLine(const std::vector<TRemoval>& Removals, size_t From, size_t To)
{
    // From..To must hold at least one removal, and all of them for one cell, since the first one
    // names it.
    QString Line = CellName(Removals[From].X, Removals[From].Y) + QStringLiteral(" perd ");
    // Units are listed in the order they first appear, so a unit forms one group even when its
    // digits are not next to each other in the list.
    std::vector<TUnit> Units;
    for (size_t I = From; I < To; ++I)
        if (std::find(Units.begin(), Units.end(), Removals[I].Unit) == Units.end())
            Units.push_back(Removals[I].Unit);
    QStringList Groups;
    for (const TUnit& U : Units) {
        QStringList Digits;
        for (size_t I = From; I < To; ++I)
            if (Removals[I].Unit == U)
                Digits << QString::number(Removals[I].Digit);
        Groups << Digits.join(u' ') + QStringLiteral(" (") + UnitName(U) + u')';
    }
    return Line + Groups.join(QStringLiteral(", "));
}

}

QString TSudokuDesignController::GetStepText(int Step) const
{
    const TStepExplanation* E = GetStepExplanation(Step);
    if (E == nullptr)
        return {};
    // Counted in this step's grid, not the live one; only the summary of a prepared grid uses it.
    int EmptyCells = 0;
    for (std::uint8_t Y = 1; Y <= 9; ++Y)
        for (std::uint8_t X = 1; X <= 9; ++X)
            EmptyCells += FSolver->GetStepValue(Step, X, Y) == 0;
    QStringList Lines;
    // Steps are shown from 1: step 0 of 12 reads "Étape 1 sur 12".
    Lines << QStringLiteral("Étape %1 sur %2 : ").arg(Step + 1).arg(FSolver->StepCount()) + StepSummary(*E, EmptyCells);
    QStringList Cells;
    // A placement by another rule names its unit: a 7 at X = 3, Y = 5, settled by its row, reads
    // "L5C3 = 7 : seule place du 7 dans la ligne 5".
    for (const TPlacement& P : E->Placements)
        Cells << CellName(P.X, P.Y) + QStringLiteral(" = %1 : ").arg(P.Digit) +
                     (P.Rule == TSettleRule::LastCandidate
                          ? QStringLiteral("dernier candidat")
                          : QStringLiteral("seule place du %1 dans ").arg(P.Digit) + UnitName(P.Unit, true));
    // Makes one line of each run of neighbouring removals in the same cell; a cell whose removals
    // lay apart in the list would get several lines. The inner loop accepts at least the removal
    // at From, so the outer one moves on each time.
    for (size_t From = 0; From < E->Removals.size();) {
        size_t To = From;
        while (To < E->Removals.size() && E->Removals[To].X == E->Removals[From].X &&
               E->Removals[To].Y == E->Removals[From].Y)
            ++To;
        Cells << RemovalLine(E->Removals, From, To);
        From = To;
    }
    for (const TFilledCell& F : E->Filled)
        Cells << CellName(F.X, F.Y) + QStringLiteral(" = %1 : combinaison").arg(F.Digit);
    // Placements, removals and filled cells share this limit. With three lines too many, the last
    // one reads "… et 3 cases de plus", which comes on top of the MaxListedCells lines kept.
    if (Cells.size() > MaxListedCells) {
        const qsizetype More = Cells.size() - MaxListedCells;
        Cells = Cells.mid(0, MaxListedCells);
        Cells << QStringLiteral("… et %1 de plus").arg(Count(More, "case", "cases", "aucune case"));
    }
    Lines << Cells;
    return Lines.join(u'\n');
}

void TSudokuDesignController::ShowStepText()
{
    if (FStepLabel != nullptr)
        FStepLabel->setText(GetStepText(CurrentStep()));
}

void TSudokuDesignController::StringGridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect,
                                                 TGridDrawState /*State*/)
{
    if (Sender != FStringGrid || FStringGrid == nullptr)
        return;
    TCanvas& Canvas = FStringGrid->Canvas();
    const int Step = CurrentStep();
    const auto X = static_cast<std::uint8_t>(ACol + 1);
    const auto Y = static_cast<std::uint8_t>(ARow + 1);
    const bool Settled = FSolver != nullptr && IsSettledIn(Step, X, Y);
    if (Settled) {
        // The fill goes under the digit, which the grid has drawn already:
        // the digit is drawn again, where and as the grid draws it.
        Canvas.SetBrushColor(QColor(SettledFill));
        Canvas.FillRect(Rect);
        Canvas.TextOut(Rect.Left + 2, Rect.Top + 2, FStringGrid->Cells(ACol, ARow));
    }
    // The candidates go over the fill, which would otherwise hide them, and are moved inwards to
    // stay clear of the frame, which is drawn last.
    DrawCandidates(Canvas, Rect, Step, X, Y, Settled ? SettledFrameWidth : 0);
    if (Settled) {
        const QColor Fill = Canvas.BrushColor();
        // The frame is drawn in the brush's colour, so the brush is changed for it and then set
        // back.
        Canvas.SetBrushColor(QColor(SettledFrame));
        Canvas.FrameRect(Rect, SettledFrameWidth);
        Canvas.SetBrushColor(Fill);
    }
}

void TSudokuDesignController::DrawCandidates(TCanvas& Canvas, const TRect& Rect, int Step, std::uint8_t X,
                                             std::uint8_t Y, int Inset) const
{
    // Set before anything is measured: the text widths and font metrics below depend on this size.
    Canvas.SetFontSize(CandidateFontSize);

    // The candidates left and, after an elimination, those it removed, in
    // ascending order, from the corner on: as many on a line as the cell
    // holds whole, the rest on the next line.
    const QString Left = GetCandidatesText(Step, X, Y);
    const TByteDynArray Removed = FSolver != nullptr ? GetRemovedCandidates(Step, X, Y) : TByteDynArray{};
    struct TMark {
        QChar Digit;
        bool Removed;
    };
    std::vector<TMark> Marks;
    for (const QChar D : Left)
        Marks.push_back({D, false});
    for (const std::uint8_t D : Removed)
        Marks.push_back({QChar(u'0' + D), true});
    // Merges both kinds by digit: with 2 and 5 left and 3 removed, the cell shows 2 3 5, the 3
    // struck out.
    std::sort(Marks.begin(), Marks.end(), [](const TMark& A, const TMark& B) { return A.Digit < B.Digit; });
    if (Marks.empty())
        return;
    // The width left after the one-pixel margin at the left edge and the inset on both sides.
    const int Room = Rect.Right - Rect.Left - 1 - 2 * Inset;
    qsizetype PerLine = 1;
    while (PerLine < static_cast<qsizetype>(Marks.size()) && Canvas.TextWidth(QString(PerLine + 1, u'0')) <= Room)
        ++PerLine;
    const QFontMetrics Metrics(Canvas.Font());
    const int LineHeight = Metrics.height();
    for (size_t I = 0; I < Marks.size(); ++I) {
        const auto Column = static_cast<qsizetype>(I) % PerLine;
        const auto Line = static_cast<int>(static_cast<qsizetype>(I) / PerLine);
        const int Left1 = Rect.Left + 1 + Inset + Canvas.TextWidth(QString(Column, u'0'));
        const int Top1 = Rect.Top + 1 + Inset + Line * LineHeight;
        Canvas.SetFontColor(QColor(Marks[I].Removed ? RemovedGrey : CandidateGrey));
        Canvas.TextOut(Left1, Top1, QString(Marks[I].Digit));
        if (Marks[I].Removed) {
            // Half a capital's height above the baseline: an ascent of 10 and a cap height of 8
            // put the strike 6 below Top1.
            const int Middle = Top1 + Metrics.ascent() - Metrics.capHeight() / 2;
            Canvas.SetPenColor(QColor(StrikeGrey));
            // Short of the next digit's strike, so that each stays apart.
            Canvas.Line(Left1, Middle, Left1 + Canvas.TextWidth(QString(Marks[I].Digit)) - 3, Middle);
        }
    }
}

void TSudokuDesignController::TrackBarChange(QObject* /*Sender*/)
{
    // Not UpdateView, which would send the bar back to the last step on each move.
    ShowStep();
}
