// The program's start-up: the application object, the main window, the
// message loop until the window is closed. One argument names a puzzle
// file, whose first puzzle the window starts with.

#include "ExceptionDisplay.h"
#include "Frm_Sudoku.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

#ifndef ORVI_APP_ID
#error "ORVI_APP_ID must come from the build (src/app/CMakeLists.txt)"
#endif

namespace {

const char Usage[] = "usage: OrviSudokuSolver [FILE]\n"
                     "Opens the window; with FILE, its first puzzle is in the input.\n";

}

int main(int argc, char* argv[])
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc > 2) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Qt sees the program's name alone: the argument is a file, never one
    // of Qt's options.
    int ArgCount = 1;
    char* Args[] = {argv[0], nullptr};
    QApplication Application(ArgCount, Args);
    // Ties the window to the installed desktop entry, ORVI_APP_ID.desktop,
    // whose icon a Wayland desktop then shows for it. On X11 the entry's
    // StartupWMClass, the program's name, does the same.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVI_APP_ID));
    TFrmSudoku FrmSudoku;
    FrmSudoku.show();
    if (argc == 2) {
        // Once the window is up, so that a message box about the file
        // stands over it.
        const QString Path = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(0, &FrmSudoku, [&FrmSudoku, Path] {
            RunEventHandler([&FrmSudoku, &Path] { FrmSudoku.OpenPuzzleFile(Path); });
        });
    }
    return Application.exec();
}
