#pragma once
// Stands for the original platform's push button: Enter (the main
// keyboard's or the keypad's) on a focused button presses it, as Space does.
// A QPushButton outside a dialog takes Enter only as a default button.

#include <QPushButton>

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* Parent = nullptr) : QPushButton(Parent) {}

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};
