// The display of an exception that leaves an event handler.

#include "ErrorRecorder.h"
#include "ExceptionDisplay.h"
#include "SudokuSolverClasses.h"
#include "WidgetTests.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// Follows an exception thrown in an event handler until it is a title and a message for the user.
// ExceptionText is tried alone, row by row; then RunEventHandler runs with a TErrorRecorder in
// place of the display, and at last with the default display, whose message box a timer reads and
// closes. The display is shared state set through free functions, so the recorder puts the default
// back when it goes.
void TExceptionDisplayTests::MessageWithFullStop_data()
{
    QTest::addColumn<QString>("Message");
    QTest::addColumn<QString>("Shown");

    QTest::newRow("format") << QStringLiteral("Chargement Impossible : Format Incorrect")
                            << QStringLiteral("Chargement Impossible : Format Incorrect.");
    QTest::newRow("no data") << QStringLiteral("Chargement Impossible : Pas de Données")
                             << QStringLiteral("Chargement Impossible : Pas de Données.");
    QTest::newRow("repeated given") << QStringLiteral("Valeur \"3\" déjà prise dans la Ligne 1")
                                    << QStringLiteral("Valeur \"3\" déjà prise dans la Ligne 1.");
    QTest::newRow("already a full stop") << QStringLiteral("Fini.") << QStringLiteral("Fini.");
    QTest::newRow("empty stays empty") << QString() << QString();
}

void TExceptionDisplayTests::MessageWithFullStop()
{
    QFETCH(QString, Message);
    QFETCH(QString, Shown);
    QCOMPARE(ExceptionText(Message), Shown);
}

void TExceptionDisplayTests::HandlerBoundary()
{
    TErrorRecorder Errors;
    bool Ran = false;
    RunEventHandler([&] { Ran = true; });
    QVERIFY(Ran);
    QVERIFY(Errors.Messages.isEmpty());

    RunEventHandler([] { throw ESudokuSolverError("Chargement Impossible : Pas de Données"); });
    // An int has no message to read, so a fixed text is shown in its place; the int must be
    // stopped here just as a class derived from an exception is.
    RunEventHandler([] { throw 42; });
    QCOMPARE(Errors.Messages, (QStringList{QStringLiteral("Chargement Impossible : Pas de Données."),
                                           QStringLiteral("Exception inconnue.")}));
    // The application's title: the program sets none, so it is Qt's default.
    QCOMPARE(Errors.Titles.at(0), QGuiApplication::applicationDisplayName());
    QVERIFY(!Errors.Titles.at(0).isEmpty());
}

void TExceptionDisplayTests::DefaultDisplayIsErrorBox()
{
    ResetExceptionDisplay();
    QString Title, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    bool Modal = false;
    // The box is modal: read it and close it from inside its own loop.
    QTimer Reader;
    QObject::connect(&Reader, &QTimer::timeout, [&] {
        // A tick that comes before the box is up finds no message box and does nothing; the next
        // one, 10 ms later, tries again.
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Title = Box->windowTitle();
            Text = Box->text();
            Icon = Box->icon();
            Modal = Box->isModal();
            // Closing the box ends its loop and lets RunEventHandler return; without this the test
            // would wait for a user.
            Box->accept();
        }
    });
    Reader.start(10);
    RunEventHandler([] { throw ESudokuSolverError("Chargement Impossible : Format Incorrect"); });
    Reader.stop();
    QCOMPARE(Text, QStringLiteral("Chargement Impossible : Format Incorrect."));
    QCOMPARE(Title, QGuiApplication::applicationDisplayName());
    QCOMPARE(Icon, QMessageBox::Critical);
    QVERIFY(Modal);
}
