// Runs every test class of the stand-ins in one application.

#include "WidgetTests.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char* argv[])
{
    // Widgets cannot exist without a QApplication, so it comes before the test objects and
    // outlives them.
    QApplication Application(argc, argv);
    int Failures = 0;
    {
        TTrackBarTests Tests;
        Failures += QTest::qExec(&Tests, argc, argv);
    }
    {
        TMemoTests Tests;
        Failures += QTest::qExec(&Tests, argc, argv);
    }
    {
        TStringGridTests Tests;
        Failures += QTest::qExec(&Tests, argc, argv);
    }
    {
        TExceptionDisplayTests Tests;
        Failures += QTest::qExec(&Tests, argc, argv);
    }
    // Folded to 0 or 1 because many systems keep eight bits: 256 failures would read as success.
    return Failures == 0 ? 0 : 1;
}
