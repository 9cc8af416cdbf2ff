#include "ExceptionDisplay.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace {

void ShowErrorBox(const QString& Title, const QString& Message)
{
    QMessageBox Box(QMessageBox::Critical, Title, Message, QMessageBox::Ok);
    Box.exec();
}

TExceptionDisplay& CurrentDisplay()
{
    static TExceptionDisplay Display = ShowErrorBox;
    return Display;
}

}

TExceptionDisplay SetExceptionDisplay(TExceptionDisplay NewDisplay)
{
    TExceptionDisplay Previous = std::move(CurrentDisplay());
    CurrentDisplay() = NewDisplay ? std::move(NewDisplay) : TExceptionDisplay(ShowErrorBox);
    return Previous;
}

void ResetExceptionDisplay()
{
    CurrentDisplay() = ShowErrorBox;
}

QString ExceptionText(const QString& Message)
{
    if (Message.isEmpty() || Message.endsWith(u'.'))
        return Message;
    return Message + u'.';
}

void ShowCurrentException() noexcept
{
    QString Message;
    try {
        throw;
    } catch (const std::exception& E) {
        // The engine's messages are UTF-8.
        Message = QString::fromUtf8(E.what());
    } catch (...) {
        Message = QStringLiteral("Exception inconnue");
    }
    try {
        // The application's title; a window that keeps its own title empty
        // leaves the display name empty, and the box then shows the name.
        QString Title = QGuiApplication::applicationDisplayName();
        if (Title.isEmpty())
            Title = QCoreApplication::applicationName();
        CurrentDisplay()(Title, ExceptionText(Message));
    } catch (...) {
        // A display that fails has nowhere left to report to.
    }
}
