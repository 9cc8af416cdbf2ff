#pragma once
// Stands for the original platform's default display of an exception that
// leaves an event handler: a modal error box with the application's title,
// the error icon and the message followed by a full stop.
//
// Qt carries no exception through its event loop, so every handler that
// Qt calls runs inside RunEventHandler, which catches and hands the
// exception to the display. Tests replace the display to read the message
// without a modal box.

#include <QString>

#include <exception>
#include <functional>

using TExceptionDisplay = std::function<void(const QString& Title, const QString& Message)>;

// The display in use; the error box unless replaced.
TExceptionDisplay SetExceptionDisplay(TExceptionDisplay Display);
void ResetExceptionDisplay();

// The text shown for an exception's message: with a full stop at the end.
QString ExceptionText(const QString& Message);

// Shows the exception being handled; call from a catch block only.
void ShowCurrentException() noexcept;

template <class F>
void RunEventHandler(F&& Handler) noexcept
{
    try {
        Handler();
    } catch (...) {
        ShowCurrentException();
    }
}
