/*
 * Routes Return and keypad Enter to click(), every other key to QPushButton.
 */
#include "Button.h"

#include <QKeyEvent>

void TButton::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter) {
        QPushButton::keyPressEvent(Event);
        return;
    }
    Event->accept();
    click();
}
