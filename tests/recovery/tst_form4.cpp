// Restoring the catalogue and its pictures by the entries' paths, and the round trip.
#include "platform/db/dbengine.h"
#include "platform/ui/directorylistbox.h"
#include "recovery/form1.h"
#include "recoverytesting.h"
#include "tests/support/uitesting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// Drives the recovery program's backup and restore windows through their visible controls, then
// checks the messages, the files on disk and the bytes of the database in use. A typical test
// links pictures in the catalogue, backs up into a temporary directory, removes or alters
// something, restores, and compares the summary with what is on disk. The restore runs on a
// worker, so a test waits for the messages and then for the worker before it reads files. Answers
// to questions and password prompts are set up before the button is clicked, because the prompts
// come up while the restore is under way.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(ui::MessageAnswer)

namespace {

// Saves catalogue and pictures into directory as a user does, answering both messages.
bool backUp(const QString &directory)
{
    MessageRecorder recorder;
    const OpenedWindow copy("Command4", "Form3");
    return copy.startPictureBackup(directory) && waitForMessages(recorder, 2) &&
           recorder.texts().first() == QStringLiteral("DataBase Saved");
}

// The messages other than the one question about the pictures.
QList<ui::Message> besideTheQuestion(const MessageRecorder &recorder)
{
    QList<ui::Message> shown;
    for (const ui::Message &message : recorder.messages()) {
        if (message.buttons != ui::MessageButtons::YesNo)
            shown << message;
    }
    return shown;
}

QStringList textsOf(const QList<ui::Message> &messages)
{
    QStringList texts;
    for (const ui::Message &message : messages)
        texts << message.text;
    return texts;
}

// Restores from directory, answering the question about the pictures with Yes; the other
// messages shown, once the summary has come.
QList<ui::Message> restoreMessages(const QString &directory, int expectedMessages = 2)
{
    MessageRecorder recorder;
    recorder.queueAnswer(ui::MessageAnswer::Yes);
    const OpenedWindow window("Command6", "Form4");
    window.choose(directory);
    if (!clickVisible(window.window, QStringLiteral("Command1")) ||
        !QTest::qWaitFor([&] { return besideTheQuestion(recorder).size() >= expectedMessages; },
                         30000))
        return {{.text = QStringLiteral("no answer"), .title = {}}};
    waitForWorker();
    return besideTheQuestion(recorder);
}

QStringList restore(const QString &directory, int expectedMessages = 2)
{
    return textsOf(restoreMessages(directory, expectedMessages));
}

QString manifestPath(const QString &backup)
{
    return QDir(backup).filePath(QStringLiteral("Skyfolio-pictures.json"));
}

// Changes the manifest's record of its first picture.
void tamperManifest(const QString &backup, const std::function<void(QJsonObject &)> &change)
{
    // The JSON classes work by value: first is a copy of the array's element and pictures a copy
    // of the manifest's array. Both have to be put back, or the change would not reach the file.
    // The backup must list at least one picture, since replace(0) needs an existing element.
    QJsonObject manifest = QJsonDocument::fromJson(contentOf(manifestPath(backup))).object();
    QJsonArray pictures = manifest.value(QStringLiteral("pictures")).toArray();
    QJsonObject first = pictures.at(0).toObject();
    change(first);
    pictures.replace(0, first);
    manifest.insert(QStringLiteral("pictures"), pictures);
    QFile::remove(manifestPath(backup));
    writeFile(manifestPath(backup), QJsonDocument(manifest).toJson());
}

QString sha256Hex(const QByteArray &content)
{
    // Gives 64 lowercase hex digits, the form in which the tests write a record's "sha256".
    return QString::fromLatin1(
        QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

// Every file under directory with its content, by path.
QMap<QString, QByteArray> tree(const QString &directory)
{
    // QMap sorts by path, so two snapshots compare equal whatever order the iterator delivers.
    // Hidden files are included so that a leftover under a hidden name shows up as a difference.
    // Empty directories leave no entry.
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
        // In a button text "&R" marks the shortcut letter and "&&" shows one ampersand, while a
        // window title shows "&" as it stands. This is why the two expected texts are written
        // differently.
        QCOMPARE(child<QAbstractButton>(window.window, QStringLiteral("Command1"))->text(),
                 QStringLiteral("&Restore DataBase && Pictures"));
        // Before a directory is chosen only the end of the label is checked; after choose() the
        // whole text is compared, with the directory in it and two spaces before "will".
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
        // Taken before the restore, so that the comparison at the end shows that the refusal left
        // every byte of the database in use alone.
        const QByteArray before = contentOf(program.database());
        QTemporaryDir empty;
        QCOMPARE(restore(empty.path(), 1),
                 QStringList{QStringLiteral("Skyfolio.mdb not found,Terminating restore")});
        QCOMPARE(contentOf(program.database()), before);
    }

    void protectedCatalogue_data()
    {
        // An optional without a value stands for cancelling the password prompt, as opposed to
        // typing an empty password. That row expects no message at all.
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<QStringList>("messages");
        // The backup directory holds nothing but the catalogue, so the summary counts both of its
        // picture entries as not restored.
        QTest::newRow("its password")
            << std::optional<QString>(UnfitPassword)
            << QStringList{QStringLiteral("DataBase Restored"),
                           QStringLiteral("2 Pictures are not restored and 0 are restored")};
        QTest::newRow("cancelled") << std::optional<QString>() << QStringList();
    }

    void protectedCatalogue()
    {
        QFETCH(std::optional<QString>, typed);
        QFETCH(QStringList, messages);
        RecoveryProgram program;
        QTemporaryDir backup;
        const QString saved = QDir(backup.path()).filePath(QStringLiteral("Skyfolio.mdb"));
        writeUnfit(Unfit::ProtectedCatalogue, saved);
        const QByteArray before = contentOf(program.database());
        const PasswordAnswer answer(typed);
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        const OpenedWindow window("Command6", "Form4");
        window.choose(backup.path());
        QVERIFY(clickVisible(window.window, QStringLiteral("Command1")));
        QTRY_COMPARE(answer.asked(), 1);
        QVERIFY(
            QTest::qWaitFor([&] { return besideTheQuestion(recorder).size() >= messages.size(); }));
        QVERIFY(waitForWorker());
        QCoreApplication::processEvents();
        QCOMPARE(textsOf(besideTheQuestion(recorder)), messages);
        QCOMPARE(contentOf(program.database()), messages.isEmpty() ? before : contentOf(saved));
    }

    // Refused before anything is written; the catalogue in use stays as it was.
    void unfitCatalogue_data() { addUnfitRows(); }

    void unfitCatalogue()
    {
        QFETCH(Unfit, unfit);
        QFETCH(QString, why);
        RecoveryProgram program;
        QTemporaryDir backup;
        writeUnfit(unfit, QDir(backup.path()).filePath(QStringLiteral("Skyfolio.mdb")));
        const QByteArray before = contentOf(program.database());
        // Stands ready in case a row's file leads to a password prompt, so that the prompt gets a
        // wrong password as its answer.
        const PasswordAnswer answer(QStringLiteral("not the password"));
        const QStringList texts = restore(backup.path(), 1);
        // Exactly one message means that neither "DataBase Restored" nor a summary followed the
        // refusal. The row's own reason may stand anywhere in it, while the closing sentence is
        // the same for all rows.
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(why) &&
                     texts.first().endsWith(QStringLiteral(
                         "Nothing was restored; the catalogue in use was left as it was.")),
                 qPrintable(texts.first()));
        QCOMPARE(contentOf(program.database()), before);
    }

    void questionBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<ui::MessageAnswer>("answer");
        QTest::newRow("No") << ui::MessageAnswer::No;
        QTest::newRow("Yes") << ui::MessageAnswer::Yes;
    }

    void questionBeforeAnythingIsWritten()
    {
        QFETCH(ui::MessageAnswer, answer);
        RecoveryProgram program;
        const QString pictures = QDir(program.directory()).filePath(QStringLiteral("pics"));
        // Four pictures in one directory and three in another, so the question has to show both
        // the total, 7, and a separate count for each directory.
        program.linkNewPictures(QDir(pictures).filePath(QStringLiteral("one")), 4);
        program.linkNewPictures(QDir(pictures).filePath(QStringLiteral("two")), 3);
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));
        QVERIFY(QDir(pictures).removeRecursively());
        // The database is swapped for a fresh catalogue and the pictures are deleted, so anything
        // the restore writes too early can be seen. QFile::copy does not overwrite, so the old
        // database has to be removed first or the swap would fail without a word.
        const TestCatalogue emptied;
        QFile::remove(program.database());
        QFile::copy(emptied.path(), program.database());
        MessageRecorder recorder;
        recorder.queueAnswer(answer);
        const OpenedWindow window("Command6", "Form4");
        window.choose(backup.path());
        QVERIFY(clickVisible(window.window, QStringLiteral("Command1")));
        // These counts include the question: with Yes the question, "DataBase Restored" and the
        // summary make 3; with No the question stands alone.
        QVERIFY(waitForMessages(recorder, answer == ui::MessageAnswer::Yes ? 3 : 1));
        QVERIFY(waitForWorker());
        // The question being the first message shows that it was asked before the catalogue was
        // reported as restored.
        const ui::Message question = recorder.messages().first();
        QCOMPARE(question.buttons, ui::MessageButtons::YesNo);
        QVERIFY2(question.text.contains(QStringLiteral("7 pictures will be restored")) &&
                     question.text.contains(QDir(pictures).filePath(QStringLiteral("one")) +
                                            QStringLiteral(" (4)")) &&
                     question.text.contains(QDir(pictures).filePath(QStringLiteral("two")) +
                                            QStringLiteral(" (3)")),
                 qPrintable(question.text));
        if (answer == ui::MessageAnswer::No) {
            // Delivers messages still in the event queue, so that a size of 1 really means nothing
            // followed the No.
            QCoreApplication::processEvents();
            QCOMPARE(recorder.messages().size(), 1);
            QCOMPARE(contentOf(program.database()), contentOf(emptied.path()));
            // Not even the directories of the pictures may have been made.
            QVERIFY(!QFileInfo::exists(pictures));
        } else {
            QCOMPARE(recorder.texts().last(), QStringLiteral("7 Pictures are restored"));
        }
    }

    // An edited backup never writes outside its pictures' places.
    void tamperedManifest_data()
    {
        // "tamper" selects the change made in the test's lambda, and "why" is the part of the
        // summary that must give the reason for that change.
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<QString>("why");
        QTest::newRow("absolute path")
            << QStringLiteral("absolute") << QStringLiteral("leads out of the backup folder");
        QTest::newRow("..") << QStringLiteral("..")
                            << QStringLiteral("leads out of the backup folder");
        QTest::newRow("link out of the backup")
            << QStringLiteral("link") << QStringLiteral("links out of the backup folder");
        QTest::newRow("no hash") << QStringLiteral("no hash")
                                 << QStringLiteral("the backup records no content hash for it");
        QTest::newRow("empty hash") << QStringLiteral("empty hash")
                                    << QStringLiteral("the backup records no content hash for it");
        QTest::newRow("wrong hash")
            << QStringLiteral("wrong hash")
            << QStringLiteral("its stored file differs from the backup's record of it");
    }

    void tamperedManifest()
    {
        QFETCH(QString, tamper);
        QFETCH(QString, why);
        RecoveryProgram program;
        const QString picture =
            program.linkNewPictures(QDir(program.directory()).filePath(QStringLiteral("pics")), 1)
                .first();
        QTemporaryDir outer;
        const QString backup = QDir(outer.path()).filePath(QStringLiteral("backup"));
        QVERIFY(QDir().mkpath(backup));
        QVERIFY(backUp(backup));
        QVERIFY(QFile::remove(picture));
        const QString outside = QDir(outer.path()).filePath(QStringLiteral("outside.txt"));
        const QByteArray systemFile = "a system file, not a picture\n";
        writeFile(outside, systemFile);
        QVERIFY(QFile::link(outside, QDir(backup).filePath(QStringLiteral("link.jpg"))));
        tamperManifest(backup, [&](QJsonObject &record) {
            if (tamper == QLatin1String("absolute"))
                record.insert(QStringLiteral("file"), outside);
            else if (tamper == QLatin1String(".."))
                record.insert(QStringLiteral("file"), QStringLiteral("../outside.txt"));
            else if (tamper == QLatin1String("link"))
                record.insert(QStringLiteral("file"), QStringLiteral("link.jpg"));
            if (tamper == QLatin1String("no hash"))
                record.remove(QStringLiteral("sha256"));
            else if (tamper == QLatin1String("empty hash"))
                record.insert(QStringLiteral("sha256"), QString());
            else if (tamper == QLatin1String("wrong hash"))
                record.insert(QStringLiteral("sha256"), sha256Hex("other content"));
            else
                record.insert(QStringLiteral("sha256"), sha256Hex(systemFile));
        });
        const auto before = tree(outer.path());
        const QList<ui::Message> shown = restoreMessages(backup);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().text,
                 QStringLiteral("1 Pictures are not restored and 0 are restored"));
        QCOMPARE(shown.last().details.size(), 1);
        const QString listed = shown.last().details.first();
        QVERIFY2(listed.startsWith(QDir::toNativeSeparators(picture) + QStringLiteral(": ")) &&
                     listed.endsWith(why),
                 qPrintable(listed));
        QVERIFY(!QFileInfo::exists(picture));
        QCOMPARE(QDir(QFileInfo(picture).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList());
        QCOMPARE(tree(outer.path()), before);
    }

    // The user's own file is never overwritten; the backup's picture goes beside it.
    void differentFileAlreadyThereIsKept()
    {
        RecoveryProgram program;
        const QStringList pictures =
            program.linkNewPictures(QDir(program.directory()).filePath(QStringLiteral("pics")), 2);
        // Read before the user's version overwrites the picture; it is what the file beside it
        // must hold later.
        const QByteArray saved = contentOf(pictures.at(0));
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));
        writeFile(pictures.at(0), "the user's newer version");
        const QString beside =
            QDir(QFileInfo(pictures.at(0)).path()).filePath(QStringLiteral("p0 (2).jpg"));
        // Round 0 writes "p0 (2).jpg" beside the user's p0.jpg. Round 1 has to recognise that file
        // as the backup's picture and name it again instead of adding another copy, so both rounds
        // end with 3 files: two pictures and one beside. The second picture was never changed, yet
        // it counts as restored, which makes 2.
        for (int round = 0; round < 2; ++round) {
            const QStringList texts = restore(backup.path());
            QVERIFY2(texts.last().startsWith(QStringLiteral("2 Pictures are restored")) &&
                         texts.last().contains(QDir::toNativeSeparators(pictures.at(0)) +
                                               QStringLiteral(" kept; restored as ") +
                                               QDir::toNativeSeparators(beside)),
                     qPrintable(texts.last()));
            QCOMPARE(contentOf(pictures.at(0)), QByteArray("the user's newer version"));
            QCOMPARE(contentOf(beside), saved);
            QCOMPARE(QDir(QFileInfo(beside).path()).entryList(QDir::Files | QDir::Hidden).size(),
                     3); // a second restore finds it there
        }
    }

    void linkAtThePictureIsWrittenThrough()
    {
        RecoveryProgram program;
        QTemporaryDir elsewhere;
        const QString real = QDir(elsewhere.path()).filePath(QStringLiteral("real.jpg"));
        writeFile(real, "the picture itself");
        const QString pictures = QDir(program.directory()).filePath(QStringLiteral("pics"));
        QVERIFY(QDir().mkpath(pictures));
        const QString link = QDir(pictures).filePath(QStringLiteral("link.jpg"));
        QVERIFY(QFile::link(real, link));
        program.link({link});
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));
        // Deletes the target only, which leaves a dangling link at the picture's path.
        // QFile::exists() reports false for such a link, so the restore cannot tell from that
        // alone that something is there.
        QVERIFY(QFile::remove(real));
        QCOMPARE(restore(backup.path()).last(), QStringLiteral("1 Pictures are restored"));
        // Moving a new file over the link would leave a plain file here. The link must survive
        // with its old target, and the content must turn up at that target.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        QCOMPARE(contentOf(real), QByteArray("the picture itself"));
    }

    void roundTrip()
    {
        RecoveryProgram program;
        const QString pictures = QDir(program.directory()).filePath(QStringLiteral("pics"));
        program.linkNewPictures(QDir(pictures).filePath(QStringLiteral("one")), 4);
        program.linkNewPictures(QDir(pictures).filePath(QStringLiteral("two/deeper")), 3,
                                QStringLiteral("P"));
        // Both snapshots are taken before anything is deleted or swapped, as they are the state
        // the restore has to bring back.
        const auto before = tree(pictures);
        const QByteArray catalogue = contentOf(program.database());
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));

        QVERIFY(QDir(pictures).removeRecursively());
        const TestCatalogue emptied;
        QFile::remove(program.database());
        QFile::copy(emptied.path(), program.database());

        // The extra parentheses keep the comma inside the braces from being read as another
        // argument of the QCOMPARE macro.
        QCOMPARE(restore(backup.path()), (QStringList{QStringLiteral("DataBase Restored"),
                                                      QStringLiteral("7 Pictures are restored")}));
        // Compares paths as well as contents, so the nested directory two/deeper must have been
        // made again with its files in it.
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
        // The catalogue in use now lists 3 + 5 = 8 pictures, but the restore first puts back the
        // saved one with 3 entries. A count of 8 would mean that the entries were read before the
        // catalogue was replaced.
        program.linkNewPictures(pictures, 5,
                                QStringLiteral("later")); // not in the backup's catalogue
        QCOMPARE(restore(backup.path()).last(), QStringLiteral("3 Pictures are restored"));
    }

    void sameNamedPictures()
    {
        RecoveryProgram program;
        // The two pictures have different contents, so if the backup stored one over the other, or
        // the restore swapped them, the comparisons below would fail.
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
        // The backup keeps this picture directly in its folder under the picture's own file name,
        // which is how the test finds the stored file.
        const QString stored = QDir(backup.path()).filePath(QFileInfo(pictures.at(1)).fileName());
        // A check of the file size alone would miss this change. The content needs at least one
        // 'b', or nothing would be damaged.
        writeFile(stored, contentOf(stored).replace('b', 'c')); // same size, other bytes
        // Makes the file in place differ from the backup too, so the restore cannot count it as
        // already there.
        writeFile(pictures.at(1), "edited since the backup");
        const QString summary = restore(backup.path()).last();
        QVERIFY2(
            summary.startsWith(QStringLiteral("1 Pictures are not restored and 2 are restored")),
            qPrintable(summary));
        QCOMPARE(contentOf(pictures.at(1)), QByteArray("edited since the backup"));
        // Still 3 files: the damaged stored file was neither written over the edited picture nor
        // placed beside it.
        QCOMPARE(
            QDir(QFileInfo(pictures.at(1)).path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // Without the manifest no stored file has a hash to check it by.
    void withoutManifestNothingIsTrusted()
    {
        RecoveryProgram program;
        QTemporaryDir backup;
        const QString first = QDir(program.directory()).filePath(QStringLiteral("one/same.jpg"));
        const QString second = QDir(program.directory()).filePath(QStringLiteral("two/same.jpg"));
        const QString own = QDir(program.directory()).filePath(QStringLiteral("three/own.jpg"));
        const QString gone = QDir(program.directory()).filePath(QStringLiteral("four/gone.jpg"));
        program.link({first, second, own, gone});
        QFile::copy(program.database(),
                    QDir(backup.path()).filePath(QStringLiteral("Skyfolio.mdb")));
        writeFile(QDir(backup.path()).filePath(QStringLiteral("same.jpg")), "which one?");
        writeFile(QDir(backup.path()).filePath(QStringLiteral("own.jpg")), "own");
        const ui::Message summary = restoreMessages(backup.path()).last();
        QCOMPARE(summary.text, QStringLiteral("4 Pictures are not restored and 0 are restored"));
        // The one missing first, then those refused, in the catalogue's order.
        QStringList listed{QDir::toNativeSeparators(gone)};
        for (const QString &refused : {first, second, own})
            listed << QDir::toNativeSeparators(refused) +
                          QStringLiteral(": the backup's list of pictures does not hold it");
        QCOMPARE(summary.details, listed);
        QVERIFY(summary.saveDetails);
        QVERIFY(!QFile::exists(first) && !QFile::exists(second) && !QFile::exists(own));
        QVERIFY(QFileInfo(QFileInfo(gone).path()).isDir()); // made although its picture is missing
    }

    // Skyfolio drops the blanks around a picture path; so does Recovery: it saves the file
    // Skyfolio shows, once however many entries link it, and restores it to that file, not to
    // a name ending in a blank.
    void blanksAroundThePathRoundTrip()
    {
        RecoveryProgram program;
        const QString pictures = QDir(program.directory()).filePath(QStringLiteral("pics"));
        const QString picture = QDir(pictures).filePath(QStringLiteral("PH-BFA.jpg"));
        QVERIFY(QDir().mkpath(pictures));
        writeFile(picture, "the picture Skyfolio shows");
        program.link({picture + QStringLiteral(" "), QStringLiteral(" ") + picture});
        QTemporaryDir backup;
        {
            MessageRecorder recorder;
            const OpenedWindow copy("Command4", "Form3");
            QVERIFY(copy.startPictureBackup(backup.path()));
            QVERIFY(waitForMessages(recorder, 2));
            QCOMPARE(recorder.texts().last(), QStringLiteral("2 linked Pictures are Saved"));
        }
        QCOMPARE(
            QDir(backup.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral("PH-BFA.jpg"), QStringLiteral("Skyfolio-pictures.json"),
                         QStringLiteral("Skyfolio.mdb")}));
        QVERIFY(QFile::remove(picture));
        QCOMPARE(restore(backup.path()).last(), QStringLiteral("2 Pictures are restored"));
        QCOMPARE(contentOf(picture), QByteArray("the picture Skyfolio shows"));
        QCOMPARE(QDir(pictures).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("PH-BFA.jpg")});
    }

    void relativePicLocIsNotRestored()
    {
        RecoveryProgram program;
        QTemporaryDir backup;
        // Neither path starts at a root, so what it refers to would depend on the process's
        // current directory.
        program.link({QStringLiteral("pics/rel.jpg"), QStringLiteral("bare.jpg")});
        QFile::copy(program.database(),
                    QDir(backup.path()).filePath(QStringLiteral("Skyfolio.mdb")));
        writeFile(QDir(backup.path()).filePath(QStringLiteral("rel.jpg")), "rel");
        writeFile(QDir(backup.path()).filePath(QStringLiteral("bare.jpg")), "bare");
        QCOMPARE(restore(backup.path()).last(),
                 QStringLiteral("2 Pictures are not restored and 0 are restored"));
        // A bare name would resolve against the current directory, so that is where a wrongly
        // restored file would appear.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("bare.jpg"))));
    }

    void cancelMidway()
    {
        RecoveryProgram program;
        const QString pictures = QDir(program.directory()).filePath(QStringLiteral("pics"));
        program.linkLargePictures(pictures, 400);
        QTemporaryDir backup;
        QVERIFY(backUp(backup.path()));
        QVERIFY(QDir(pictures).removeRecursively());
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        const OpenedWindow window("Command6", "Form4");
        window.choose(backup.path());
        QVERIFY(clickVisible(window.window, QStringLiteral("Command1")));
        QVERIFY(waitForMessages(recorder, 2)); // the catalogue is back; the pictures follow
        QVERIFY(clickVisible(window.window, QStringLiteral("Command2")));
        QVERIFY(waitForWorker());
        QCoreApplication::processEvents();
        QCOMPARE(textsOf(besideTheQuestion(recorder)),
                 QStringList{QStringLiteral("DataBase Restored")});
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
        // Kept so that the same bytes can be put back later and still match the hash the manifest
        // recorded.
        const QByteArray content = contentOf(stored);
        QFile::remove(stored);
        // The picture itself is still in its place; it counts as not restored because its stored
        // file is missing.
        QCOMPARE(restore(backup.path()).last(),
                 QStringLiteral("1 Pictures are not restored and 3 are restored"));
        writeFile(stored, content);
        // An earlier incomplete restore must not affect a later one: the three pictures already
        // there count again, and with the fourth the total is 4.
        QCOMPARE(restore(backup.path()).last(), QStringLiteral("4 Pictures are restored"));
    }
};

// Supplies main() with an application object and runs the slots in the order they are declared.
// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it.
QTEST_MAIN(Form4Test)
#include "tst_form4.moc"
