// Opening a puzzle file, as the command line, a drop onto the window and
// Ctrl+O's dialog do: the first puzzle lands in the input, and a file that
// cannot be read or holds none leaves everything as it was, with a message.

#include "WindowDriver.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

const QString Quote = QStringLiteral("\u00AB\u00A0%1\u00A0\u00BB");

QString Message(const QString& What, const QString& Path, const QString& Why)
{
    return QStringLiteral("%1 Impossible : %2 : %3.").arg(What, Quote.arg(Path), Why);
}

QString Lines(const Samples::TLines& Puzzle, const QString& Break = QStringLiteral("\n"))
{
    return TWindowDriver::LinesOf(Puzzle).join(Break);
}

// Drops Data onto W, a widget of the window, as a file manager would:
// enter, move and drop, offering a copy and a move. Whether it was taken.
bool DropFiles(QWidget* Target, const QMimeData* Data)
{
    const QPoint Pos = Target->rect().center();
    const Qt::DropActions Actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent Enter(Pos, Actions, Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Enter);
    if (!Enter.isAccepted())
        return false;
    QDragMoveEvent Move(Pos, Actions, Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Move);
    QDropEvent Drop(Pos, Actions, Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Drop);
    return Drop.isAccepted() && Drop.dropAction() == Qt::CopyAction;
}

// Presses Ctrl+O in the window and, once the file dialog is up, hands it to
// Answer; whether the dialog came and was answered.
bool CtrlO(const TWindowDriver& W, const std::function<void(QFileDialog*)>& Answer)
{
    bool Answered = false;
    QTimer Watch;
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        if (auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            Watch.stop();
            Answer(Dialog);
            Answered = true;
        }
    });
    Watch.start(10);
    W.Form->activateWindow();
    QTest::keyClick(W.Form.get(), Qt::Key_O, Qt::ControlModifier);
    return QTest::qWaitFor([&] { return Answered; }, 10000);
}

}

class TOpenFileTests : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(Folder.isValid()); }

    void Files_data()
    {
        QTest::addColumn<QString>("Name");  // in the folder; created from Bytes
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Input"); // the input's text afterwards
        QTest::addColumn<QString>("Error"); // the message, %1 the path

        const QString Start = Lines(Samples::Facile);
        const QByteArray FacileLine = Lines(Samples::Facile, QString()).toLatin1();
        const QByteArray MoyenLine = Lines(Samples::Moyen, QString()).toLatin1();
        QByteArray Binary;
        for (int I = 0; I < 4096; ++I)
            Binary += static_cast<char>((I * 37 + 11) & 0xFF);
        struct TFile {
            const char* Name;
            QByteArray Bytes;
            QString Input;
            QString Error;
        };
        const QString NoPuzzle = Message(QStringLiteral("Chargement"), QStringLiteral("%1"),
                                         QStringLiteral("Aucune Grille de Sudoku"));
        const QList<TFile> Files{
            {"nine-lines.txt", (Lines(Samples::Moyen) + "\n").toLatin1(), Lines(Samples::Moyen), {}},
            {"line-of-81.txt", MoyenLine + "\r\n", Lines(Samples::Moyen), {}},
            {"line-of-81-dots.sdm", QByteArray(MoyenLine).replace('0', '.'), Lines(Samples::Moyen), {}},
            {"several-puzzles.txt", "# two puzzles\n" + MoyenLine + "\n" + FacileLine + "\n",
             Lines(Samples::Moyen), {}},
            {"empty.txt", {}, Start, NoPuzzle},
            {"binary.bin", Binary, Start, NoPuzzle},
            {"line-of-80.txt", MoyenLine.left(80), Start, NoPuzzle},
            {"missing.txt", {}, Start,
             Message(QStringLiteral("Ouverture"), QStringLiteral("%1"), QStringLiteral("Fichier Introuvable"))},
            {"folder", {}, Start,
             Message(QStringLiteral("Ouverture"), QStringLiteral("%1"), QStringLiteral("Pas un Fichier"))},
            // A regular file whose reading fails: the process's own memory,
            // which has no page at address 0.
            {"/proc/self/mem", {}, Start,
             Message(QStringLiteral("Lecture"), QStringLiteral("%1"),
                     QString::fromLocal8Bit(std::strerror(EIO)))},
        };
        // The dialog itself refuses a missing file and opens a folder.
        for (const char* Way : {"opened", "dropped on the input", "dropped on the grid", "Ctrl+O"})
            for (const TFile& File : Files)
                if (qstrcmp(Way, "Ctrl+O") != 0 || (qstrcmp(File.Name, "missing.txt") != 0 && qstrcmp(File.Name, "folder") != 0))
                    QTest::addRow("%s, %s", File.Name, Way) << File.Name << File.Bytes << File.Input << File.Error;
    }

    void Files()
    {
        QFETCH(QString, Name);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Input);
        QFETCH(QString, Error);
        const QString Way = QString::fromLatin1(QTest::currentDataTag()).section(QStringLiteral(", "), 1);

        QString Path = Name.startsWith(u'/') ? Name : Folder.filePath(Name);
        if (Name == u"folder") {
            QVERIFY(QDir(Folder.path()).mkpath(Name));
        } else if (Name != u"missing.txt" && !Name.startsWith(u'/')) {
            QFile File(Path);
            QVERIFY(File.open(QIODevice::WriteOnly));
            QCOMPARE(File.write(Bytes), Bytes.size());
        }

        TWindowDriver W;
        const QWidget* PageBefore = W.Pages()->currentWidget();
        if (Way == u"opened") {
            RunEventHandler([&] { W.Form->OpenPuzzleFile(Path); });
        } else if (Way.startsWith(u"dropped")) {
            QMimeData Data;
            Data.setUrls({QUrl::fromLocalFile(Path)});
            Data.setText(Path); // as file managers add
            TMemo* Memo = W.Memo("MemoInput");
            QWidget* Target = Way.endsWith(u"input") ? Memo->viewport() : W.Grid();
            W.ShowPageOf(Target);
            PageBefore = W.Pages()->currentWidget();
            QVERIFY(DropFiles(Target, &Data));
            // The memo took none of it as text.
            QVERIFY(!Memo->toPlainText().contains(Path));
        } else {
            // The path typed into the file name, then Enter.
            QVERIFY(CtrlO(W, [&](QFileDialog* Dialog) {
                auto* FileName = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (FileName == nullptr)
                    qFatal("the file dialog has no file name");
                FileName->setText(Path);
                QTest::keyClick(FileName, Qt::Key_Return);
            }));
        }

        QCOMPARE(W.Memo("MemoInput")->toPlainText(), Input);
        if (Error.isEmpty()) {
            QVERIFY2(W.Errors.Messages.isEmpty(), qPrintable(W.Errors.Messages.join(u'|')));
            // The input's page comes to the front, and the puzzle solves.
            QCOMPARE(W.Pages()->currentWidget()->objectName(), QStringLiteral("TSSudokuSolverMemos"));
            W.Solve();
            QVERIFY(W.Errors.Messages.isEmpty());
            QVERIFY(W.CheckBox("CheckBoxSolved")->isChecked());
        } else {
            QCOMPARE(W.Errors.Messages, QStringList{Error.arg(QDir::toNativeSeparators(Path))});
            QCOMPARE(W.Pages()->currentWidget(), PageBefore);
        }
    }

    // Ctrl+O's dialog closed without a file changes nothing.
    void DialogCancelled()
    {
        TWindowDriver W;
        const QString Before = W.Memo("MemoInput")->toPlainText();
        QVERIFY(CtrlO(W, [](QFileDialog* Dialog) { Dialog->reject(); }));
        QCOMPARE(W.Memo("MemoInput")->toPlainText(), Before);
        QCOMPARE(W.Pages()->currentWidget()->objectName(), QStringLiteral("TSSudokuSolverDebug"));
        QVERIFY(W.Errors.Messages.isEmpty());
    }

    // Text dragged from elsewhere still goes into the memo, and a drop
    // that carries no file is no business of the window.
    void TextIsNoFile()
    {
        TWindowDriver W;
        QMimeData Data;
        Data.setText(QStringLiteral("12"));
        QVERIFY(!DropFiles(W.Grid(), &Data));
        TMemo* Input = W.Memo("MemoInput");
        Input->clear();
        QVERIFY(DropFiles(Input->viewport(), &Data));
        QCOMPARE(Input->toPlainText(), QStringLiteral("12"));
        QVERIFY(W.Errors.Messages.isEmpty());
    }

private:
    QTemporaryDir Folder;
};

QTEST_MAIN(TOpenFileTests)
#include "OpenFileTests.moc"
