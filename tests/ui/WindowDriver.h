#pragma once
// Drives the real main window as a user would: clicks, double-clicks, key
// presses and pastes, and reads its controls back by their names.

#include "ErrorRecorder.h"
#include "Frm_Sudoku.h"
#include "Memo.h"
#include "SamplePuzzles.h"
#include "StringGrid.h"
#include "SudokuDesignController.h"
#include "TrackBar.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

class TWindowDriver {
public:
    TWindowDriver() : Form(std::make_unique<TFrmSudoku>())
    {
        Form->show();
        Exposed = QTest::qWaitForWindowExposed(Form.get());
    }

    template <class T>
    T* Control(const char* Name) const
    {
        T* Found = Form->findChild<T*>(QString::fromLatin1(Name));
        if (Found == nullptr)
            qFatal("no control %s of the expected kind", Name);
        return Found;
    }
    TMemo* Memo(const char* Name) const { return Control<TMemo>(Name); }
    QCheckBox* CheckBox(const char* Name) const { return Control<QCheckBox>(Name); }
    QLabel* Label(const char* Name) const { return Control<QLabel>(Name); }
    TTrackBar* TrackBar() const { return Control<TTrackBar>("TrackBarSteps"); }
    TStringGrid* Grid() const { return Control<TStringGrid>("sgSudokuSolverDebug"); }
    QTabWidget* Pages() const { return Control<QTabWidget>("PageControlSudokuSolver"); }

    // Brings the page holding W to the front, as a user must before a click.
    void ShowPageOf(QWidget* W) const
    {
        for (int I = 0; I < Pages()->count(); ++I)
            if (Pages()->widget(I)->isAncestorOf(W))
                Pages()->setCurrentIndex(I);
    }
    void Click(QAbstractButton* Button) const
    {
        ShowPageOf(Button);
        QTest::mouseClick(Button, Qt::LeftButton);
    }
    void Click(const char* Name) const { Click(Control<QAbstractButton>(Name)); }
    void Solve() const { Click("BtnSudokuSolver"); }
    void SetChecked(const char* Name, bool Checked) const
    {
        if (CheckBox(Name)->isChecked() != Checked)
            Click(CheckBox(Name));
    }
    void DoubleClick(const char* MemoName) const
    {
        TMemo* M = Memo(MemoName);
        ShowPageOf(M);
        QTest::mouseDClick(M->viewport(), Qt::LeftButton, {}, QPoint(12, 8));
    }

    // Replaces MemoInput's text by a paste, through the clipboard and Ctrl+V.
    void PasteIntoInput(QMimeData* Data) const
    {
        TMemo* Input = Memo("MemoInput");
        ShowPageOf(Input);
        Input->setFocus();
        QTest::keyClick(Input, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setMimeData(Data);
        QTest::keyClick(Input, Qt::Key_V, Qt::ControlModifier);
    }
    void PasteIntoInput(const QString& Text) const
    {
        auto* Data = new QMimeData;
        Data->setText(Text);
        PasteIntoInput(Data);
    }

    // Pastes Text into M through the clipboard and Ctrl+V, over what is
    // selected there.
    void PasteInto(TMemo* M, const QString& Text) const
    {
        ShowPageOf(M);
        M->setFocus();
        auto* Data = new QMimeData;
        Data->setText(Text);
        QApplication::clipboard()->setMimeData(Data);
        QTest::keyClick(M, Qt::Key_V, Qt::ControlModifier);
    }

    // Drops Data onto M at Pos, in its viewport, as a drag offering
    // Actions would: enter, move, drop. Returns the action the memo took,
    // or Qt::IgnoreAction when it refused the drop.
    // Shift held makes a move the proposed action, as on every platform.
    static Qt::DropAction Drop(TMemo* M, const QMimeData* Data, QPoint Pos,
                               Qt::DropActions Actions = Qt::CopyAction | Qt::MoveAction,
                               Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QDragEnterEvent Enter(Pos, Actions, Data, Qt::LeftButton, Modifiers);
        QApplication::sendEvent(M->viewport(), &Enter);
        if (!Enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent Move(Pos, Actions, Data, Qt::LeftButton, Modifiers);
        QApplication::sendEvent(M->viewport(), &Move);
        QDropEvent Dropped(Pos, Actions, Data, Qt::LeftButton, Modifiers);
        QApplication::sendEvent(M->viewport(), &Dropped);
        return Dropped.isAccepted() ? Dropped.dropAction() : Qt::IgnoreAction;
    }
    // Where a drop lands after M's text, in its viewport.
    static QPoint EndOf(const TMemo* M)
    {
        QTextCursor End = M->textCursor();
        End.movePosition(QTextCursor::End);
        return M->cursorRect(End).center() + QPoint(1, 0);
    }

    static QStringList LinesOf(const TMemo* M) { return M->Lines().List(); }
    static QStringList LinesOf(const Samples::TLines& Lines) { return ::LinesOf(TStringList(Lines)); }
    QStringList CellTexts() const { return ::CellTexts(*Grid()); }

    TErrorRecorder Errors;
    std::unique_ptr<TFrmSudoku> Form;
    bool Exposed = false;
};
