// The program's start-up: the application object, the main window, the
// message loop until the window is closed.

#include "Frm_Sudoku.h"

#include <QApplication>

int main(int /*argc*/, char* argv[])
{
    // No command line is read: Qt sees the program's name alone.
    int ArgCount = 1;
    char* Args[] = {argv[0], nullptr};
    QApplication Application(ArgCount, Args);
    // Ties the window to the installed desktop entry, whose icon a Wayland
    // desktop then shows for it.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvi-sudoku-solver"));
    TFrmSudoku FrmSudoku;
    FrmSudoku.show();
    return Application.exec();
}
