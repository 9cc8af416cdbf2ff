// Makes the README's picture of the window: the debug page after solving
// the start input, drawn by the program's own code and saved as a PNG.
// Usage: orvi-window-screenshot OUTPUT.png [PAGE]
// PAGE, 0 to 2, shows another page than the debug page after the solve.

#include "Frm_Sudoku.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [PAGE]\n", argv[0]);
        return 2;
    }
    // The picture must not depend on a display being there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    TFrmSudoku FrmSudoku;
    FrmSudoku.show();
    QApplication::processEvents();
    FrmSudoku.findChild<QPushButton*>(QStringLiteral("BtnSudokuSolver"))->click();
    if (argc == 3)
        FrmSudoku.findChild<QTabWidget*>(QStringLiteral("PageControlSudokuSolver"))->setCurrentIndex(std::atoi(argv[2]));
    QApplication::processEvents();
    if (!FrmSudoku.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
