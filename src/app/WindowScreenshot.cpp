// Makes the README's pictures of the window, drawn by the program's own code
// and saved as PNG files.
// Usage: orvi-window-screenshot OUTPUT.png [PAGE]
//          the debug page after solving the start input; PAGE, 0 to 2,
//          shows another page than the debug page after the solve.
//        orvi-window-screenshot --step-replay OUTPUT.png [STEP [SAMPLE]]
//          the step replay: the sample "Easter Monster", which deduction
//          cannot finish (or the sample memo SAMPLE, such as MemoFacile),
//          solved with Step ! on, and the track bar moved to STEP (default
//          1), where the open cells show their candidates and the step's
//          explanation is marked and told.

#include "Frm_Sudoku.h"
#include "Memo.h"
#include "TrackBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <class T>
T& Control(const TFrmSudoku& Form, const char* Name)
{
    T* Found = Form.findChild<T*>(QString::fromLatin1(Name));
    if (Found == nullptr) {
        std::fprintf(stderr, "orvi-window-screenshot: the window has no control %s\n", Name);
        std::exit(1);
    }
    return *Found;
}

int Usage(const char* Program)
{
    std::fprintf(stderr, "usage: %s OUTPUT.png [PAGE]\n       %s --step-replay OUTPUT.png [STEP [SAMPLE]]\n", Program, Program);
    return 2;
}

}

int main(int argc, char* argv[])
{
    const bool StepReplay = argc >= 2 && std::strcmp(argv[1], "--step-replay") == 0;
    const int First = StepReplay ? 2 : 1;
    if (argc != First + 1 && argc != First + 2 && !(StepReplay && argc == First + 3))
        return Usage(argv[0]);
    const char* Output = argv[First];
    const char* Extra = argc >= First + 2 ? argv[First + 1] : nullptr;
    const char* Sample = argc == First + 3 ? argv[First + 2] : "MemoEasterMonster";

    // The picture must not depend on a display being there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees the program's name alone, as in the start-up.
    int ArgCount = 1;
    char* Args[] = {argv[0], nullptr};
    QApplication Application(ArgCount, Args);
    TFrmSudoku FrmSudoku;
    FrmSudoku.show();
    QApplication::processEvents();

    if (StepReplay) {
        // As a user would: a double click copies the sample into the input,
        // Step ! stays on, the solve records the steps, and the track bar
        // goes back to an early one.
        FrmSudoku.MemosSamplesDblClick(&Control<TMemo>(FrmSudoku, Sample));
        Control<QCheckBox>(FrmSudoku, "CheckBoxKeepStep").setChecked(true);
        Control<QPushButton>(FrmSudoku, "BtnSudokuSolver").click();
        TTrackBar& TrackBar = Control<TTrackBar>(FrmSudoku, "TrackBarSteps");
        const int Step = Extra != nullptr ? std::atoi(Extra) : 1;
        if (Step < TrackBar.Min() || Step > TrackBar.Max()) {
            std::fprintf(stderr, "%s: no step %d (the solve recorded %d to %d)\n", argv[0], Step, TrackBar.Min(),
                         TrackBar.Max());
            return 1;
        }
        TrackBar.SetPosition(Step);
        Control<QTabWidget>(FrmSudoku, "PageControlSudokuSolver").setCurrentIndex(2);
    } else {
        Control<QPushButton>(FrmSudoku, "BtnSudokuSolver").click();
        if (Extra != nullptr)
            Control<QTabWidget>(FrmSudoku, "PageControlSudokuSolver").setCurrentIndex(std::atoi(Extra));
    }
    QApplication::processEvents();
    if (!FrmSudoku.grab().save(QString::fromLocal8Bit(Output), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], Output);
        return 1;
    }
    return 0;
}
