// The track bar's range rules and its synchronous change event.

#include "ErrorRecorder.h"
#include "TrackBar.h"
#include "WidgetTests.h"

#include <QtTest>

#include <stdexcept>

namespace {

// Applies "min=N", "max=N" and "pos=N", separated by spaces, in order.
void Apply(TTrackBar& Bar, const QString& Operations)
{
    for (const QString& Operation : Operations.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList Parts = Operation.split(u'=');
        const int Value = Parts.at(1).toInt();
        if (Parts.at(0) == u"min")
            Bar.SetMin(Value);
        else if (Parts.at(0) == u"max")
            Bar.SetMax(Value);
        else
            Bar.SetPosition(Value);
    }
}

}

void TTrackBarTests::NewTrackBar()
{
    TTrackBar Bar;
    QCOMPARE(Bar.Min(), 0);
    QCOMPARE(Bar.Max(), 10);
    QCOMPARE(Bar.Position(), 0);
    QCOMPARE(Bar.orientation(), Qt::Horizontal);
    QCOMPARE(Bar.tickPosition(), QSlider::TicksBelow);
    QCOMPARE(Bar.tickInterval(), 1);
}

void TTrackBarTests::RangeRules_data()
{
    QTest::addColumn<QString>("Operations");
    QTest::addColumn<int>("Min");
    QTest::addColumn<int>("Max");
    QTest::addColumn<int>("Position");
    // The positions OnChange saw, in order, each read inside the handler.
    QTest::addColumn<QList<int>>("Changes");

    QTest::newRow("position inside the range") << "pos=4" << 0 << 10 << 4 << QList<int>{4};
    QTest::newRow("position above Max goes to Max") << "pos=99" << 0 << 10 << 10 << QList<int>{10};
    QTest::newRow("position below Min goes to Min") << "min=2 pos=-5" << 2 << 10 << 2 << QList<int>{2};
    QTest::newRow("same position again is no change") << "pos=3 pos=3" << 0 << 10 << 3 << QList<int>{3};
    QTest::newRow("Max below Min is ignored") << "min=3 max=2" << 3 << 10 << 3 << QList<int>{3};
    QTest::newRow("Max -1 on 0..10 is ignored") << "pos=7 max=-1" << 0 << 10 << 7 << QList<int>{7};
    QTest::newRow("Min above Max is ignored") << "min=11" << 0 << 10 << 0 << QList<int>{};
    QTest::newRow("Min equal to Max is taken") << "max=4 min=4" << 4 << 4 << 4 << QList<int>{4};
    QTest::newRow("range shrinking under the position") << "pos=8 max=5" << 0 << 5 << 5 << QList<int>{8, 5};
    QTest::newRow("Min rising over the position") << "min=6" << 6 << 10 << 6 << QList<int>{6};
    QTest::newRow("range growing keeps the position") << "pos=10 max=20" << 0 << 20 << 10 << QList<int>{10};
    QTest::newRow("the viewer's reset to 0..13") << "min=0 max=13 pos=13" << 0 << 13 << 13 << QList<int>{13};
    QTest::newRow("0..0 then a failed reset to -1") << "max=0 max=-1 pos=0" << 0 << 0 << 0 << QList<int>{};
}

void TTrackBarTests::RangeRules()
{
    QFETCH(QString, Operations);
    QFETCH(int, Min);
    QFETCH(int, Max);
    QFETCH(int, Position);
    QFETCH(QList<int>, Changes);

    TTrackBar Bar;
    QList<int> Seen;
    Bar.SetOnChange([&](QObject* Sender) {
        QCOMPARE(Sender, &Bar);
        Seen << Bar.Position();
    });
    Apply(Bar, Operations);
    QCOMPARE(Bar.Min(), Min);
    QCOMPARE(Bar.Max(), Max);
    QCOMPARE(Bar.Position(), Position);
    QCOMPARE(Seen, Changes);
}

void TTrackBarTests::ChangeRunsInsideTheSetter()
{
    TTrackBar Bar;
    int Calls = 0;
    Bar.SetOnChange([&](QObject*) { ++Calls; });
    Bar.SetPosition(5);
    QCOMPARE(Calls, 1);
    Bar.SetMax(3);
    QCOMPARE(Calls, 2);

    // A failure in the handler reaches the code that set the position.
    Bar.SetOnChange([](QObject*) { throw std::runtime_error("boom"); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Bar.SetPosition(1));
    QCOMPARE(Bar.Position(), 1);

    // Cleared, the handler is no longer called.
    Bar.SetOnChange(nullptr);
    Bar.SetPosition(2);
    QCOMPARE(Bar.Position(), 2);
}

void TTrackBarTests::UserMoveCallsChange()
{
    TErrorRecorder Errors;
    TTrackBar Bar;
    QList<int> Seen;
    Bar.SetOnChange([&](QObject*) { Seen << Bar.Position(); });
    QTest::keyClick(&Bar, Qt::Key_Right);
    QTest::keyClick(&Bar, Qt::Key_End);
    QTest::keyClick(&Bar, Qt::Key_Home);
    QCOMPARE(Seen, (QList<int>{1, 10, 0}));
    QVERIFY(Errors.Messages.isEmpty());

    // From the event loop a failure cannot travel on: it goes to the display.
    Bar.SetOnChange([](QObject*) { throw std::runtime_error("moved badly"); });
    QTest::keyClick(&Bar, Qt::Key_Right);
    QCOMPARE(Bar.Position(), 1);
    QCOMPARE(Errors.Messages, QStringList{QStringLiteral("moved badly.")});
    // QSlider's own setValue goes the same way, unlike SetPosition.
    Bar.setValue(4);
    QCOMPARE(Bar.Position(), 4);
    QCOMPARE(Errors.Messages.size(), 2);
}

// Click and Tab give it the keyboard; Page Up and Page Down move by
// PageSize (at least 1), the arrows by one.
void TTrackBarTests::KeyboardFocusAndPageSize()
{
    TTrackBar Bar;
    QVERIFY((Bar.focusPolicy() & Qt::StrongFocus) == Qt::StrongFocus);
    QCOMPARE(Bar.PageSize(), 1);
    Bar.SetPageSize(3);
    QCOMPARE(Bar.PageSize(), 3);
    QList<int> Seen;
    Bar.SetOnChange([&](QObject*) { Seen << Bar.Position(); });
    QTest::keyClick(&Bar, Qt::Key_PageUp);
    QTest::keyClick(&Bar, Qt::Key_PageUp);
    QTest::keyClick(&Bar, Qt::Key_Left);
    QTest::keyClick(&Bar, Qt::Key_PageDown);
    QCOMPARE(Seen, (QList<int>{3, 6, 5, 2}));
    Bar.SetPageSize(0);
    QCOMPARE(Bar.PageSize(), 1);
}
