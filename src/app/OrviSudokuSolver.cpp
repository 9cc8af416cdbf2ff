// The program's start-up: the application object, the main window, the
// message loop until the window is closed.

#include "Frm_Sudoku.h"

#include <QApplication>

#ifndef ORVI_APP_ID
#error "ORVI_APP_ID must come from the build (src/app/CMakeLists.txt)"
#endif

int main(int /*argc*/, char* argv[])
{
    // No command line is read: Qt sees the program's name alone.
    int ArgCount = 1;
    char* Args[] = {argv[0], nullptr};
    QApplication Application(ArgCount, Args);
    // Ties the window to the installed desktop entry, ORVI_APP_ID.desktop,
    // whose icon a Wayland desktop then shows for it. On X11 the entry's
    // StartupWMClass, the program's name, does the same.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVI_APP_ID));
    TFrmSudoku FrmSudoku;
    FrmSudoku.show();
    return Application.exec();
}
