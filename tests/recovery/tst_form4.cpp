// Restoring the catalogue and its pictures by the entries' paths, and the round trip.
#include "platform/db/dbengine.h"
#include "platform/ui/directorylistbox.h"
#include "recovery/form1.h"
#include "recoverytesting.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Saves catalogue and pictures into directory as a user does, answering both messages.
bool backUp(const QString &directory)
{
    MessageRecorder recorder;
    const OpenedWindow copy("Command4", "Form3");
    return copy.startPictureBackup(directory) && waitForMessages(recorder, 2) &&
           recorder.texts().last() == QStringLiteral("DataBase Saved");
}

// Restores from directory; the messages shown, once the summary has come.
QStringList restore(const QString &directory, int expectedMessages = 2)
{
    MessageRecorder recorder;
    const OpenedWindow window("Command6", "Form4");
    window.choose(directory);
    if (!clickVisible(window.window, QStringLiteral("Command1")) ||
        !waitForMessages(recorder, expectedMessages))
        return {QStringLiteral("no answer")};
    waitForWorker();
    return recorder.texts();
}

// Every file under directory with its content, by path.
QMap<QString, QByteArray> tree(const QString &directory)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, contentOf(path));
    }
    return files;
}

} // namespace

class Form4Test : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        RecoveryProgram program;
        const OpenedWindow window("Command6", "Form4");
        QCOMPARE(window.window->windowTitle(),
                 QStringLiteral("Restore DataBase & Pictures according to Database entries"));
        QCOMPARE(child<QAbstractButton>(window.window, QStringLiteral("Command1"))->text(),
                 QStringLiteral("&Restore DataBase && Pictures"));
        QVERIFY(child<QLabel>(window.window, QStringLiteral("Label2"))
                    ->text()
                    .endsWith(QStringLiteral(
                        " will be restored according the database picture entries")));
        window.choose(program.diskette());
        QCOMPARE(child<QLabel>(window.window, QStringLiteral("Label2"))->text(),
                 QStringLiteral("DataBase/Pictures in the directory ") + program.diskette() +
                     QStringLiteral("  will be restored according the database picture entries"));
        QVERIFY(!child<QLabel>(window.window, QStringLiteral("Label1"))->isVisible());
    }

    void noCatalogueInTheSource()
    {
        RecoveryProgram program;
        const QByteArray before = contentOf(program.database());
        QTemporaryDir empty;
        QCOMPARE(restore(empty.path(), 1),
                 QStringList{QStringLiteral("Skyfolio.mdb not found,Terminating restore")});
        QCOMPARE(contentOf(program.database()), before);
    }

    void protectedCatalogueStopsThePictures()
    {
        RecoveryProgram program;
        QTemporaryDir backup;
        {
            const TestCatalogue made(
                CatalogueRecipe{.password = QStringLiteral("Tr0mso"), .entries = 3, .pictures = 0});
            QFile::copy(made.path(), QDir(backup.path()).filePath(QStringLiteral("Skyfolio.mdb")));
        }
        db::DbEngine::instance().closeAll();
        QCOMPARE(restore(backup.path()),
                 (QStringList{
                     QStringLiteral("DataBase Restored"),
                     QStringLiteral(
                         "DataBase password protected, please unlock with change password tool")}));
        QCOMPARE(contentOf(program.database()),
                 contentOf(QDir(backup.path()).filePath(QStringLiteral("Skyfolio.mdb"))));
    }

    void roundTrip()
    {
        RecoveryProgram program;
        const QString pictures = QDir(program.directory()).filePath(QStringLiteral("pics"));
        program.linkNewPictures(QDir(pictures).filePath(QStringLiteral("one")), 4);
        program.linkNewPictures(QDir(pictures).filePath(QStringLiteral("two/deeper")), 3,
                                QStringLiteral("P"));
        const auto before = tree(pictures);
        const QByteArray catalogue = contentOf(program.database());
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));

        QVERIFY(QDir(pictures).removeRecursively());
        const TestCatalogue emptied;
        QFile::remove(program.database());
        QFile::copy(emptied.path(), program.database());

        QCOMPARE(restore(backup.path()), (QStringList{QStringLiteral("DataBase Restored"),
                                                      QStringLiteral("7 Pictures are restored")}));
        QCOMPARE(tree(pictures), before);
        QCOMPARE(contentOf(program.database()), catalogue);
    }

    void entriesOfTheRestoredCatalogueDecide()
    {
        RecoveryProgram program;
        const QString pictures = QDir(program.directory()).filePath(QStringLiteral("pics"));
        program.linkNewPictures(pictures, 3);
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));
        program.linkNewPictures(pictures, 5,
                                QStringLiteral("later")); // not in the backup's catalogue
        QCOMPARE(restore(backup.path()).last(), QStringLiteral("3 Pictures are restored"));
    }

    void sameNamedPictures()
    {
        RecoveryProgram program;
        const auto [lower, upper] = program.linkSameNamedPictures();
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));
        QFile::remove(lower);
        QFile::remove(upper);
        QCOMPARE(restore(backup.path()).last(), QStringLiteral("2 Pictures are restored"));
        QCOMPARE(contentOf(lower), QByteArray("lower"));
        QCOMPARE(contentOf(upper), QByteArray("upper"));
    }

    void storedFileDamaged()
    {
        RecoveryProgram program;
        const QStringList pictures =
            program.linkNewPictures(QDir(program.directory()).filePath(QStringLiteral("pics")), 3);
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));
        const QString stored = QDir(backup.path()).filePath(QFileInfo(pictures.at(1)).fileName());
        writeFile(stored, contentOf(stored).replace('b', 'c')); // same size, other bytes
        writeFile(pictures.at(1), "edited since the backup");
        QCOMPARE(restore(backup.path()).last(),
                 QStringLiteral("1 Pictures are not restored and 2 are restored"));
        QCOMPARE(contentOf(pictures.at(1)), QByteArray("edited since the backup"));
        QCOMPARE(
            QDir(QFileInfo(pictures.at(1)).path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    void withoutManifestASharedNameIsNotGuessed()
    {
        RecoveryProgram program;
        QTemporaryDir backup;
        const QString first = QDir(program.directory()).filePath(QStringLiteral("one/same.jpg"));
        const QString second = QDir(program.directory()).filePath(QStringLiteral("two/same.jpg"));
        const QString own = QDir(program.directory()).filePath(QStringLiteral("three/own.jpg"));
        program.link({first, second, own});
        QFile::copy(program.database(),
                    QDir(backup.path()).filePath(QStringLiteral("Skyfolio.mdb")));
        writeFile(QDir(backup.path()).filePath(QStringLiteral("same.jpg")), "which one?");
        writeFile(QDir(backup.path()).filePath(QStringLiteral("own.jpg")), "own");
        QCOMPARE(restore(backup.path()).last(),
                 QStringLiteral("2 Pictures are not restored and 1 are restored"));
        QVERIFY(!QFile::exists(first) && !QFile::exists(second));
        QCOMPARE(contentOf(own), QByteArray("own"));
        QVERIFY(QFileInfo(QFileInfo(first).path()).isDir()); // made although its picture is missing
    }

    void relativePicLocIsNotRestored()
    {
        RecoveryProgram program;
        QTemporaryDir backup;
        program.link({QStringLiteral("pics/rel.jpg"), QStringLiteral("bare.jpg")});
        QFile::copy(program.database(),
                    QDir(backup.path()).filePath(QStringLiteral("Skyfolio.mdb")));
        writeFile(QDir(backup.path()).filePath(QStringLiteral("rel.jpg")), "rel");
        writeFile(QDir(backup.path()).filePath(QStringLiteral("bare.jpg")), "bare");
        QCOMPARE(restore(backup.path()).last(),
                 QStringLiteral("2 Pictures are not restored and 0 are restored"));
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("bare.jpg"))));
    }

    void cancelMidway()
    {
        RecoveryProgram program;
        const QString pictures = QDir(program.directory()).filePath(QStringLiteral("pics"));
        QDir().mkpath(pictures);
        QStringList paths;
        for (int i = 0; i < 400; ++i) {
            paths << QDir(pictures).filePath(QStringLiteral("big%1.jpg").arg(i));
            writeFile(paths.last(), QByteArray(256 * 1024, char(i)));
        }
        program.link(paths);
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));
        QVERIFY(QDir(pictures).removeRecursively());
        MessageRecorder recorder;
        const OpenedWindow window("Command6", "Form4");
        window.choose(backup.path());
        QVERIFY(clickVisible(window.window, QStringLiteral("Command1")));
        QVERIFY(waitForMessages(recorder, 1)); // the catalogue is back; the pictures follow
        QVERIFY(clickVisible(window.window, QStringLiteral("Command2")));
        QVERIFY(waitForWorker());
        QCoreApplication::processEvents();
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("DataBase Restored")});
        QCOMPARE(QDir(pictures).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void fullRestoreAfterMissingOnes()
    {
        RecoveryProgram program;
        const QStringList pictures =
            program.linkNewPictures(QDir(program.directory()).filePath(QStringLiteral("pics")), 4);
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));
        const QString stored = QDir(backup.path()).filePath(QFileInfo(pictures.at(2)).fileName());
        const QByteArray content = contentOf(stored);
        QFile::remove(stored);
        QCOMPARE(restore(backup.path()).last(),
                 QStringLiteral("1 Pictures are not restored and 3 are restored"));
        writeFile(stored, content);
        QCOMPARE(restore(backup.path()).last(), QStringLiteral("4 Pictures are restored"));
    }
};

QTEST_MAIN(Form4Test)
#include "tst_form4.moc"
