#pragma once
// The main window FrmSudoku: the input, output and sample puzzles, the solve
// button, and the debug page where the step viewer replays a solve.

#include <QWidget>

#include <memory>

class TSudokuDesignController;

namespace Ui {
class TFrmSudoku;
}

class TFrmSudoku : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSudoku(QWidget* Parent = nullptr);
    ~TFrmSudoku() override;

    // The step viewer, created on first use and kept for the window's life.
    TSudokuDesignController& DesignController();

    // Event handlers; Sender is the control that raised the event.
    void BtnSudokuSolverClick(QObject* Sender);
    void BtnOrviSudokuSolverClick(QObject* Sender);
    void MemosSamplesDblClick(QObject* Sender);
    void Button1Click(QObject* Sender);

private:
    std::unique_ptr<Ui::TFrmSudoku> ui;
    std::unique_ptr<TSudokuDesignController> FDesignController;
};
