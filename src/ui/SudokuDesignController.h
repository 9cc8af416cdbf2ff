#pragma once
// The step viewer: shows one solver in a 9x9 string grid, each cell with its
// digit in the grid's large font and its remaining candidates in small grey
// type over its top-left corner, wrapped onto a second line where one line
// of the cell does not hold them all; a track bar chooses the recorded step.
//
// With the steps kept, it also shows why the step looks as it does: the
// cells the step settled get a pale fill and a dark frame (a mark that does
// not rest on colour alone), the candidates an elimination removed stay in
// place lighter and struck through, and a label says in French what the
// step was and what it did, cell by cell.
//
// The viewer owns its solver. The grid, the track bar and the label belong
// to the window; the viewer only installs and removes its handlers on their
// events and writes the label's text.

#include "SudokuSolverClasses.h"

#include <QRgb>
#include <QString>

#include <cstdint>
#include <memory>

class QLabel;
class QObject;
class TCanvas;
class TStringGrid;
class TTrackBar;
struct TGridDrawState;
struct TRect;

class TSudokuDesignController {
public:
    // How a cell's candidates are drawn: 12-point type in the platform's
    // grey (clGray, red, green and blue each 128).
    static constexpr int CandidateFontSize = 12;
    static constexpr QRgb CandidateGrey = qRgb(128, 128, 128);
    // A cell the shown step settled: a pale fill under its digit and a dark
    // frame inside its border.
    static constexpr QRgb SettledFill = qRgb(255, 236, 150);
    static constexpr QRgb SettledFrame = qRgb(32, 32, 32);
    static constexpr int SettledFrameWidth = 3;
    // A candidate the shown elimination removed: lighter, struck through.
    static constexpr QRgb RemovedGrey = qRgb(204, 204, 204);
    static constexpr QRgb StrikeGrey = qRgb(160, 160, 160);
    // Page Up and Page Down move by one turn of the deduction: the
    // elimination, the naked-single walk and the hidden-single scan.
    static constexpr int StepsPerTurn = 3;
    // The label lists this many cells at most, then how many more.
    static constexpr int MaxListedCells = 30;

    TSudokuDesignController() = default;
    virtual ~TSudokuDesignController();
    TSudokuDesignController(const TSudokuDesignController&) = delete;
    TSudokuDesignController& operator=(const TSudokuDesignController&) = delete;

    // Takes ASolver (which may be none) and frees the one held.
    void SetSolver(std::unique_ptr<TSudokuSolver> ASolver);
    void SetStringGrid(TStringGrid* AStringGrid);
    void SetTrackBar(TTrackBar* ATrackBar);
    // Binds the label that tells what the shown step did, or unbinds it.
    void SetStepLabel(QLabel* ALabel);

    TSudokuSolver* Solver() const { return FSolver.get(); }
    TStringGrid* StringGrid() const { return FStringGrid; }
    TTrackBar* TrackBar() const { return FTrackBar; }
    QLabel* StepLabel() const { return FStepLabel; }

    // The bound track bar's position, or 0 without one.
    int CurrentStep() const;
    void UpdateView();
    void ShowStep();
    QString GetCandidatesText(int Step, std::uint8_t X, std::uint8_t Y) const;

    // Why step Step looks as it does, or none: steps not kept, or no such
    // step recorded.
    const TStepExplanation* GetStepExplanation(int Step) const;
    // The French text of step Step: a first line that names it ("Étape 3
    // sur 14 : singletons nus, 9 cases"), then a line per cell it settled
    // ("L2C5 = 4 : dernier candidat") or per cell it took candidates from;
    // empty without an explanation.
    QString GetStepText(int Step) const;
    // Whether step Step settled cell (X, Y) (or, for the checked grid, the
    // search filled it).
    bool IsSettledIn(int Step, std::uint8_t X, std::uint8_t Y) const;
    // The candidates that step Step, an elimination, removed from (X, Y),
    // ascending; empty for any other step.
    TByteDynArray GetRemovedCandidates(int Step, std::uint8_t X, std::uint8_t Y) const;

    void StringGridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
    void TrackBarChange(QObject* Sender);

private:
    // Whether Step names a recorded step to read; otherwise the live grid
    // is read, as for a solver that failed to load and recorded nothing.
    bool ReadsStep(int Step) const;
    std::uint8_t CellValue(int Step, std::uint8_t X, std::uint8_t Y) const;
    TByteDynArray CellCandidates(int Step, std::uint8_t X, std::uint8_t Y) const;

    void ShowStepText();
    // Draws the candidates of cell (X, Y) of Step from the top-left corner
    // of Rect, Inset pixels further in.
    void DrawCandidates(TCanvas& Canvas, const TRect& Rect, int Step, std::uint8_t X, std::uint8_t Y,
                        int Inset) const;

    std::unique_ptr<TSudokuSolver> FSolver;
    TStringGrid* FStringGrid = nullptr;
    TTrackBar* FTrackBar = nullptr;
    QLabel* FStepLabel = nullptr;
};
