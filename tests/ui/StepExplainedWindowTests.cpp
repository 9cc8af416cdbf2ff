// The explained step in the window: the debug page's label beside the track
// bar follows the step shown, by the program and by the keyboard, and says
// nothing when the steps are not kept.

#include "SamplePuzzles.h"
#include "WindowDriver.h"

#include <QtTest>

class TStepExplainedWindowTests : public QObject {
    Q_OBJECT
private slots:
    void LabelFollowsTheTrackBar()
    {
        TWindowDriver W;
        QLabel* Text = W.Label("lblStepText");
        QCOMPARE(Text->text(), QString());
        W.Solve();
        QCOMPARE(Text->text(), QStringLiteral("Étape 14 sur 14 : grille vérifiée, résolue par déduction"));
        W.ShowPageOf(W.TrackBar());
        W.TrackBar()->setFocus();
        QTest::keyClick(W.TrackBar(), Qt::Key_Home);
        QCOMPARE(Text->text(), QStringLiteral("Étape 1 sur 14 : grille préparée, 45 cases vides"));
        QTest::keyClick(W.TrackBar(), Qt::Key_PageUp);
        QVERIFY2(Text->text().startsWith(QStringLiteral("Étape 4 sur 14 : singletons cachés, 9 cases\n")),
                 qPrintable(Text->text()));
        QVERIFY(Text->text().contains(QStringLiteral("L8C1 = 8 : seule place du 8 dans la colonne 1")));
        // The label lies beside the track bar, on the same page, and shows
        // every line it holds.
        QVERIFY(Text->isVisibleTo(W.Form.get()));
        QVERIFY(Text->parentWidget()->isAncestorOf(W.TrackBar()) || Text->parentWidget() == W.TrackBar()->parentWidget());
        QVERIFY(Text->height() >= Text->sizeHint().height());
        // The longest text, an elimination's, fits too.
        W.TrackBar()->SetPosition(1);
        QCOMPARE(Text->text().count(u'\n'), 31);
        QVERIFY(Text->height() >= Text->sizeHint().height());

        W.SetChecked("CheckBoxKeepStep", false);
        W.Solve();
        QCOMPARE(Text->text(), QString());
    }
};

QTEST_MAIN(TStepExplainedWindowTests)
#include "StepExplainedWindowTests.moc"
