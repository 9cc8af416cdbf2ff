#pragma once
// Replaces the error box for the length of a test, so that a test reads
// what a user would have been shown.

#include "ExceptionDisplay.h"

#include <QStringList>

class TErrorRecorder {
public:
    TErrorRecorder()
    {
        SetExceptionDisplay([this](const QString& Title, const QString& Message) {
            Titles << Title;
            Messages << Message;
        });
    }
    ~TErrorRecorder() { ResetExceptionDisplay(); }
    TErrorRecorder(const TErrorRecorder&) = delete;
    TErrorRecorder& operator=(const TErrorRecorder&) = delete;

    QStringList Titles;
    QStringList Messages;
};
