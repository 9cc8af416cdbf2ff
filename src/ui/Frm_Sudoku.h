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

    // Puts the first puzzle of the file at Path into the input, as nine
    // lines of nine digits, and shows the input's page. A file that cannot
    // be read or holds no puzzle changes nothing: the exception says why,
    // in French as the window's other messages. For the command line, a
    // dropped file and Ctrl+O's file dialog.
    void OpenPuzzleFile(const QString& Path);
    // Ctrl+O: asks for a file, then opens it as above.
    void OpenFileDialog();

protected:
    // A file dropped anywhere on the window is opened; a memo leaves a drag
    // of files to the window.
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    std::unique_ptr<Ui::TFrmSudoku> ui;
    std::unique_ptr<TSudokuDesignController> FDesignController;
};
