#pragma once
// The step viewer: shows one solver in a 9x9 string grid, each cell with its
// digit in the grid's large font and its remaining candidates in small grey
// type over its top-left corner; a track bar chooses the recorded step.
//
// The viewer owns its solver. The grid and the track bar belong to the
// window; the viewer only installs and removes its handlers on their events.

#include "SudokuSolverClasses.h"

#include <QRgb>
#include <QString>

#include <cstdint>
#include <memory>

class QObject;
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

    TSudokuDesignController() = default;
    virtual ~TSudokuDesignController();
    TSudokuDesignController(const TSudokuDesignController&) = delete;
    TSudokuDesignController& operator=(const TSudokuDesignController&) = delete;

    // Takes ASolver (which may be none) and frees the one held.
    void SetSolver(std::unique_ptr<TSudokuSolver> ASolver);
    void SetStringGrid(TStringGrid* AStringGrid);
    void SetTrackBar(TTrackBar* ATrackBar);

    TSudokuSolver* Solver() const { return FSolver.get(); }
    TStringGrid* StringGrid() const { return FStringGrid; }
    TTrackBar* TrackBar() const { return FTrackBar; }

    // The bound track bar's position, or 0 without one.
    int CurrentStep() const;
    void UpdateView();
    void ShowStep();
    QString GetCandidatesText(int Step, std::uint8_t X, std::uint8_t Y) const;

    void StringGridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
    void TrackBarChange(QObject* Sender);

private:
    // Whether Step names a recorded step to read; otherwise the live grid
    // is read, as for a solver that failed to load and recorded nothing.
    bool ReadsStep(int Step) const;
    std::uint8_t CellValue(int Step, std::uint8_t X, std::uint8_t Y) const;
    TByteDynArray CellCandidates(int Step, std::uint8_t X, std::uint8_t Y) const;

    std::unique_ptr<TSudokuSolver> FSolver;
    TStringGrid* FStringGrid = nullptr;
    TTrackBar* FTrackBar = nullptr;
};
