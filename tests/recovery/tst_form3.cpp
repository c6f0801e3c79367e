// The copy window in both modes, the picture backup and the make-directory window.
#include "platform/ui/directorylistbox.h"
#include "platform/ui/drivelistbox.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "recovery/form1.h"
#include "recovery/globals.h"
#include "recoverytesting.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The number in parentheses is part of the object name. The window contains both buttons and shows
// one of them, depending on whether it was opened for copying or restoring.
const QString SaveButton = QStringLiteral("Command1(0)");
const QString RestoreButton = QStringLiteral("Command1(1)");

// The manifest is a JSON object whose "pictures" array holds one object per saved picture, in the
// order of the catalogue. Content that does not parse becomes an empty array, so a broken manifest
// fails at a size check.
QJsonArray manifestIn(const QString &directory)
{
    return QJsonDocument::fromJson(
               contentOf(QDir(directory).filePath(QStringLiteral("Skyfolio-pictures.json"))))
        .object()
        .value(QStringLiteral("pictures"))
        .toArray();
}

// Hidden files are included so that leftover temporaries show up, and sorting by name lets a list
// be compared directly with an earlier one.
QStringList filesIn(const QString &directory)
{
    return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class Form3Test : public QObject
{
    Q_OBJECT

private slots:
    void check1_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label4");
        QTest::newRow("checked") << true << QStringLiteral("Picture/DataBase BACKUP")
                                 << QStringLiteral("&Save DataBase/Pictures")
                                 << QStringLiteral("DataBase and Pictures will be saved in");
        // This caption is spelled "Database", while the title the window opens with is spelled
        // "DataBase". The row can therefore tell that unticking sets the caption and does not just
        // find the first one still there.
        QTest::newRow("unchecked again")
            << false << QStringLiteral("Copy Database to any location")
            << QStringLiteral("&Save DataBase") << QStringLiteral("DataBase will be saved in");
    }

    void check1()
    {
        QFETCH(bool, checked);
        QFETCH(QString, caption);
        QFETCH(QString, button);
        QFETCH(QString, label4);
        RecoveryProgram program;
        OpenedWindow copy("Command4", "Form3");
        QCOMPARE(copy.window->windowTitle(), QStringLiteral("Copy DataBase to any location"));
        // Opened for copying, the window offers saving and hides the restore button; restoreMode
        // checks the opposite.
        QVERIFY(copy.shown("Command1(0)") && !copy.shown("Command1(1)"));
        QVERIFY(clickVisible(copy.window, QStringLiteral("Check1")));
        // The second click takes the tick away again. The texts then have to follow the box's
        // state and not the number of clicks.
        if (!checked)
            QVERIFY(clickVisible(copy.window, QStringLiteral("Check1")));
        QCOMPARE(copy.window->windowTitle(), caption);
        QCOMPARE(copy.text("Command1(0)"), button);
        QCOMPARE(copy.text("Label4"), label4);
        QVERIFY(copy.shown("Label2"));
        // Label2 shows the target below the sentence in Label4, so it has to follow the directory
        // list.
        copy.choose(program.diskette());
        QCOMPARE(copy.text("Label2"), program.diskette());
    }

    void saveDatabase()
    {
        RecoveryProgram program;
        QTemporaryDir target;
        MessageRecorder recorder;
        OpenedWindow copy("Command4", "Form3");
        copy.choose(target.path());
        QVERIFY(clickVisible(copy.window, SaveButton));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("DataBase Saved")});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Saved"));
        // Here the copy is named Skyfolio.mdb with a capital, unlike the lower-case name used on a
        // diskette.
        QCOMPARE(contentOf(QDir(target.path()).filePath(QStringLiteral("Skyfolio.mdb"))),
                 contentOf(program.database()));
    }

    void programDirectoryAsTarget_data()
    {
        QTest::addColumn<bool>("viaLink");
        QTest::addColumn<bool>("pictures");
        QTest::newRow("directly") << false << false;
        QTest::newRow("through a symbolic link") << true << false;
        // With the pictures ticked a different path through the code leads to the copy, and it has
        // to refuse the same target before it writes a picture.
        QTest::newRow("with the pictures, through a link") << true << true;
    }

    void programDirectoryAsTarget()
    {
        QFETCH(bool, viaLink);
        QFETCH(bool, pictures);
        RecoveryProgram program;
        // The pictures lie in a subdirectory, so they do not appear in the listing of the program
        // directory that is compared before and after.
        program.linkNewPictures(QDir(program.directory()).filePath(QStringLiteral("pics")), 2);
        QTemporaryDir links;
        const QString link = QDir(links.path()).filePath(QStringLiteral("program"));
        // The link's path differs in text from the program directory but leads to the same place.
        // Comparing the two as strings would miss that and copy the catalogue onto itself.
        QVERIFY(QFile::link(program.directory(), link));
        const QStringList before = filesIn(program.directory());
        const QByteArray catalogue = contentOf(program.database());
        MessageRecorder recorder;
        OpenedWindow copy("Command4", "Form3");
        copy.choose(viaLink ? link : program.directory());
        if (pictures)
            QVERIFY(clickVisible(copy.window, QStringLiteral("Check1")));
        QVERIFY(clickVisible(copy.window, SaveButton));
        // Waits for the end of a copy and not for a message, so that the list compared next would
        // also show one from a copy that had gone ahead after the refusal.
        QVERIFY(waitForWorker());
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Could not copy to his self!!")});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Copy error"));
        QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Critical);
        QCOMPARE(filesIn(program.directory()), before);
        QCOMPARE(contentOf(program.database()), catalogue);
    }

    // Both restores start at the folder the last backup went to, in this run or an earlier
    // one, while it is there; else at the root, as before any backup.
    void restoresOpenAtTheLastBackup_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("afterwards"); // what became of the backup's folder
        for (const auto &[opener, window] :
             {std::pair("Command5", "Form3"), {"Command6", "Form4"}}) {
            const QString name = QString::fromLatin1(window);
            QTest::addRow("%s, folder there", window) << opener << name << "kept";
            QTest::addRow("%s, folder gone", window) << opener << name << "removed";
            QTest::addRow("%s, no backup yet", window) << opener << name << "none";
        }
    }

    void restoresOpenAtTheLastBackup()
    {
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(QString, afterwards);
        RecoveryProgram program;
        QTemporaryDir outer;
        const QString folder = QDir(outer.path()).filePath(QStringLiteral("backups/monday"));
        QVERIFY(QDir().mkpath(folder));
        if (afterwards != QLatin1String("none")) {
            MessageRecorder recorder;
            OpenedWindow copy("Command4", "Form3");
            copy.choose(folder);
            QVERIFY(clickVisible(copy.window, SaveButton));
            QVERIFY(waitForMessages(recorder, 1));
            QCOMPARE(recorder.texts(), QStringList{QStringLiteral("DataBase Saved")});
        }
        if (afterwards == QLatin1String("removed"))
            QVERIFY(QDir(folder).removeRecursively());
        const bool there = afterwards == QLatin1String("kept");
        OpenedWindow restore(qPrintable(opener), qPrintable(window));
        const auto *tree = restore.window->findChild<ui::DirectoryListBox *>();
        QCOMPARE(tree->path(), there ? folder : QStringLiteral("/"));
        if (window == QLatin1String("Form3")) {
            QCOMPARE(restore.shown("Label1"), there); // "Skyfolio.mdb Found"
            QCOMPARE(child<QPushButton>(restore.window, RestoreButton)->isEnabled(), there);
        } else if (there) {
            QVERIFY2(restore.text("Label2").contains(QDir::toNativeSeparators(folder)),
                     qPrintable(restore.text("Label2")));
        }
    }

    void restoreMode_data()
    {
        QTest::addColumn<bool>("backupThere");
        QTest::newRow("with Skyfolio.mdb") << true;
        QTest::newRow("without Skyfolio.mdb") << false;
    }

    void restoreMode()
    {
        QFETCH(bool, backupThere);
        RecoveryProgram program;
        const TestCatalogue saved(CatalogueRecipe{.entries = 4, .pictures = 0});
        QTemporaryDir source;
        if (backupThere)
            QFile::copy(saved.path(), QDir(source.path()).filePath(QStringLiteral("Skyfolio.mdb")));
        MessageRecorder recorder;
        OpenedWindow copy("Command5", "Form3");
        QCOMPARE(copy.window->windowTitle(), QStringLiteral("Restore DataBase from any location"));
        // Ticking pictures and the target's labels make sense for saving alone, so they are hidden
        // here.
        QVERIFY(!copy.shown("Check1") && !copy.shown("Label2") && !copy.shown("Label4") &&
                !copy.shown("Command1(0)"));
        copy.choose(source.path());
        // Both the label and the button depend on the chosen directory containing Skyfolio.mdb.
        // They are checked straight after the choice, so the list's change has to update them at
        // once.
        QCOMPARE(copy.shown("Label1"), backupThere);
        QCOMPARE(child<QPushButton>(copy.window, RestoreButton)->isEnabled(), backupThere);
        // With the button disabled there is nothing to press, and the row ends here.
        if (!backupThere)
            return;
        // Command1 in the question is Yes. Its texts are not checked here, as the diskette tests
        // do that.
        whenModalShown([](QWidget *dialog) { clickVisible(dialog, QStringLiteral("Command1")); });
        QVERIFY(clickVisible(copy.window, RestoreButton));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("DataBase Restored")});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Restored"));
        QCOMPARE(contentOf(program.database()), contentOf(saved.path()));
    }

    // The backup's copy is judged before it replaces anything.
    void restoreRefusesUnfitFiles_data() { addUnfitRows(); }

    void restoreRefusesUnfitFiles()
    {
        QFETCH(Unfit, unfit);
        QFETCH(QString, why);
        RecoveryProgram program;
        QTemporaryDir source;
        writeUnfit(unfit, QDir(source.path()).filePath(QStringLiteral("Skyfolio.mdb")));
        const QByteArray before = contentOf(program.database());
        const PasswordAnswer answer(QStringLiteral("not the password"));
        MessageRecorder recorder;
        OpenedWindow copy("Command5", "Form3");
        copy.choose(source.path());
        whenModalShown([](QWidget *dialog) { clickVisible(dialog, QStringLiteral("Command1")); });
        QVERIFY(clickVisible(copy.window, RestoreButton));
        QVERIFY(waitForMessages(recorder, 1));
        const QString text = recorder.texts().first();
        // For a backup in a directory the message names that directory in place of the diskette,
        // so the user knows which of several backups was refused.
        QVERIFY2(text.startsWith(QStringLiteral("Skyfolio.mdb in ") + source.path()) &&
                     text.contains(why) &&
                     text.endsWith(QStringLiteral(
                         "Nothing was restored; the catalogue in use was left as it was.")),
                 qPrintable(text));
        QCOMPARE(recorder.messages().first().title, QStringLiteral("DataBase"));
        // The password is asked for once where the reason is a wrong password, and not at all for
        // the other kinds.
        QCOMPARE(answer.asked(), why == QStringLiteral(" is wrong.") ? 1 : 0);
        QCOMPARE(contentOf(program.database()), before);
        // filter() keeps names containing ".Skyfolio". A temporary starts that way, while
        // Skyfolio.mdb itself has no dot before its name and is not caught.
        QCOMPARE(filesIn(program.directory()).filter(QStringLiteral(".Skyfolio")), QStringList());
    }

    void restoreOfAProtectedCatalogueWithItsPassword()
    {
        RecoveryProgram program;
        QTemporaryDir source;
        const QString backup = QDir(source.path()).filePath(QStringLiteral("Skyfolio.mdb"));
        writeUnfit(Unfit::ProtectedCatalogue, backup);
        const PasswordAnswer answer(UnfitPassword);
        MessageRecorder recorder;
        OpenedWindow copy("Command5", "Form3");
        copy.choose(source.path());
        whenModalShown([](QWidget *dialog) { clickVisible(dialog, QStringLiteral("Command1")); });
        QVERIFY(clickVisible(copy.window, RestoreButton));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("DataBase Restored")});
        QCOMPARE(answer.asked(), 1);
        // The bytes match the protected backup, so the catalogue keeps its password after the
        // restore.
        QCOMPARE(contentOf(program.database()), contentOf(backup));
    }

    void pictureBackup_data()
    {
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("summary");
        QTest::newRow("10 present") << 0 << QStringLiteral("10 linked Pictures are Saved");
        QTest::newRow("2 of 10 missing")
            << 2
            << QStringLiteral("2 Pictures are not saved and 8 are saved, please use Verify "
                              "Broken Links in the ADMIN TOOLS");
    }

    // The catalogue saved is told first, the bar full; the pictures missed follow as a list
    // the user can save.
    void pictureBackup()
    {
        QFETCH(int, missing);
        QFETCH(QString, summary);
        RecoveryProgram program;
        const QStringList pictures =
            program.linkNewPictures(QDir(program.directory()).filePath(QStringLiteral("pics")), 10);
        QStringList gone;
        for (int i = 0; i < missing; ++i) {
            gone << QDir::toNativeSeparators(pictures.at(i * 3));
            QFile::remove(pictures.at(i * 3));
        }
        QTemporaryDir target;
        OpenedWindow copy("Command4", "Form3");
        struct Shown
        {
            ui::Message message;
            bool barFull;
        };
        QList<Shown> shown;
        ui::MessageBoxes::setResponder([&](const ui::Message &message) {
            const auto *bar = child<QProgressBar>(copy.window, QStringLiteral("ProgressBar1"));
            shown << Shown{message, bar->isVisible() && bar->maximum() > 0 &&
                                        bar->value() == bar->maximum()};
            return ui::MessageAnswer::Ok;
        });
        const auto answerAgain = qScopeGuard([] { ui::MessageBoxes::setResponder({}); });
        QVERIFY(copy.startPictureBackup(target.path()));
        QVERIFY(QTest::qWaitFor([&] { return shown.size() >= 2; }, 30000));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).message.text, QStringLiteral("DataBase Saved"));
        QCOMPARE(shown.at(0).message.title, QStringLiteral("Saved"));
        QCOMPARE(shown.at(1).message.text, summary);
        QVERIFY(shown.at(0).barFull && shown.at(1).barFull);
        const ui::Message &report = shown.at(1).message;
        QCOMPARE(report.icon, missing ? ui::MessageIcon::Critical : ui::MessageIcon::Information);
        QStringList listed = report.details;
        listed.sort();
        QCOMPARE(listed, gone);
        QCOMPARE(bool(report.saveDetails), missing > 0);
        if (missing) {
            const QString saved = QDir(target.path()).filePath(QStringLiteral("missed.txt"));
            ui::FileDialogs::setSaveResponder([&](const QStringList &) { return saved; });
            const auto chooseAgain = qScopeGuard([] { ui::FileDialogs::setSaveResponder({}); });
            report.saveDetails(copy.window, report.details);
            QCOMPARE(contentOf(saved), (report.details.join(QLatin1Char('\n')) + u'\n').toUtf8());
            QFile::remove(saved);
        }
        QCOMPARE(copy.window->windowTitle(), QStringLiteral("%1 from 10").arg(10 - missing));
        QVERIFY(!copy.shown("ProgressBar1") && !copy.shown("Label3"));
        QVERIFY(child<QWidget>(copy.window, SaveButton)->isEnabled());
        for (const QString &picture : pictures) {
            if (QFile::exists(picture))
                QCOMPARE(contentOf(QDir(target.path()).filePath(QFileInfo(picture).fileName())),
                         contentOf(picture));
        }
        QCOMPARE(filesIn(target.path()).size(),
                 10 - missing + 2); // the catalogue and the manifest too
        QCOMPARE(contentOf(QDir(target.path()).filePath(QStringLiteral("Skyfolio.mdb"))),
                 contentOf(program.database()));
        QCOMPARE(manifestIn(target.path()).size(), 10 - missing);
    }

    void refusedOrCatalogueAlone_data()
    {
        QTest::addColumn<bool>("protectedCatalogue");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QString>("message");
        // Picking pictures needs the catalogue's records, so an empty or locked one is refused.
        // Copying the file alone needs neither records nor a password, and succeeds in both cases.
        QTest::newRow("empty, pictures ticked")
            << false << true << QStringLiteral("No records found");
        QTest::newRow("empty, catalogue alone")
            << false << false << QStringLiteral("DataBase Saved");
        QTest::newRow("password, pictures ticked")
            << true << true
            << QStringLiteral(
                   "DataBase password protected, please unlock with change password tool");
        QTest::newRow("password, catalogue alone")
            << true << false << QStringLiteral("DataBase Saved");
    }

    void refusedOrCatalogueAlone()
    {
        QFETCH(bool, protectedCatalogue);
        QFETCH(bool, pictures);
        QFETCH(QString, message);
        RecoveryProgram program;
        if (protectedCatalogue) {
            // At a path this process never opened, so no password is known.
            const TestCatalogue made(
                CatalogueRecipe{.password = QStringLiteral("Tr0mso"), .entries = 3, .pictures = 0});
            // QFile::copy does not overwrite an existing file, so the program's own catalogue has
            // to be removed first.
            QFile::remove(program.database());
            QFile::copy(made.path(), program.database());
        }
        QTemporaryDir target;
        MessageRecorder recorder;
        OpenedWindow copy("Command4", "Form3");
        copy.choose(target.path());
        if (pictures)
            QVERIFY(clickVisible(copy.window, QStringLiteral("Check1")));
        QVERIFY(clickVisible(copy.window, SaveButton));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(), QStringList{message});
        QCOMPARE(recorder.messages().first().title,
                 pictures ? QStringLiteral("DataBase") : QStringLiteral("Saved"));
        // A refusal comes before anything is written: the target stays empty, without even the
        // catalogue.
        QCOMPARE(filesIn(target.path()),
                 pictures ? QStringList() : QStringList{QStringLiteral("Skyfolio.mdb")});
    }

    void sameNameInTwoDirectories()
    {
        RecoveryProgram program;
        const auto [lower, upper] = program.linkSameNamedPictures();
        QTemporaryDir target;
        MessageRecorder recorder;
        OpenedWindow copy("Command4", "Form3");
        QVERIFY(copy.startPictureBackup(target.path()));
        QVERIFY(waitForMessages(recorder, 2));
        QCOMPARE(recorder.texts().last(), QStringLiteral("2 linked Pictures are Saved"));
        QCOMPARE(contentOf(QDir(target.path()).filePath(QStringLiteral("a.jpg"))),
                 QByteArray("lower"));
        const QJsonArray manifest = manifestIn(target.path());
        QCOMPARE(manifest.size(), 2);
        const QJsonObject second = manifest.at(1).toObject();
        QCOMPARE(second.value(QStringLiteral("picLoc")).toString(), upper);
        QVERIFY(second.value(QStringLiteral("file"))
                    .toString()
                    .compare(QStringLiteral("a.jpg"), Qt::CaseInsensitive) != 0);
        QCOMPARE(contentOf(
                     QDir(target.path()).filePath(second.value(QStringLiteral("file")).toString())),
                 QByteArray("upper"));
    }

    void targetHoldingALinkedPicture()
    {
        RecoveryProgram program;
        QTemporaryDir target;
        const QString inTarget = QDir(target.path()).filePath(QStringLiteral("x.jpg"));
        const QString elsewhere = QDir(program.directory()).filePath(QStringLiteral("X.jpg"));
        writeFile(inTarget, "lies in the backup directory");
        writeFile(elsewhere, "another x");
        program.link({elsewhere, inTarget}); // the other one comes first in the catalogue's order
        MessageRecorder recorder;
        OpenedWindow copy("Command4", "Form3");
        QVERIFY(copy.startPictureBackup(target.path()));
        QVERIFY(waitForMessages(recorder, 2));
        QCOMPARE(recorder.texts().last(), QStringLiteral("2 linked Pictures are Saved"));
        QCOMPARE(contentOf(inTarget), QByteArray("lies in the backup directory"));
        QCOMPARE(filesIn(target.path()).size(), 4);
    }

    void cancelMidway()
    {
        RecoveryProgram program;
        // 400 pictures of 256 KiB make 100 MiB, so the click on Command2 comes while the copy is
        // still running.
        program.linkLargePictures(QDir(program.directory()).filePath(QStringLiteral("pics")), 400);
        QTemporaryDir target;
        MessageRecorder recorder;
        OpenedWindow copy("Command4", "Form3");
        QVERIFY(copy.startPictureBackup(target.path()));
        // Also shows that the copy is under way; otherwise the cancel would test nothing.
        QVERIFY(!child<QWidget>(copy.window, SaveButton)->isEnabled());
        QVERIFY(clickVisible(copy.window, QStringLiteral("Command2")));
        // The worker notices the cancel in its own time. The target can be judged only after it
        // has stopped, and the events are run to let its end reach the window.
        QVERIFY(waitForWorker());
        QCoreApplication::processEvents();
        QVERIFY(!copy.main->findChild<QWidget *>(QStringLiteral("Form3")));
        QCOMPARE(recorder.texts(), QStringList());
        // Cancelling takes back pictures that were already copied in full, not just the one in
        // progress.
        QCOMPARE(filesIn(target.path()), QStringList());
    }

    void volumeGoneFromTheDriveList()
    {
        RecoveryProgram program;
        Tmpfs stick(QStringLiteral("1m"));
        SKIP_WITHOUT(stick);
        const QString mountPoint = stick.path();
        MessageRecorder recorder;
        OpenedWindow copy("Command4", "Form3");
        auto *drives = child<ui::DriveListBox>(copy.window, QStringLiteral("Drive1"));
        auto *tree = child<ui::DirectoryListBox>(copy.window, QStringLiteral("Dir1"));
        // The tree reads a volume on a thread of its own, and while it does the volume cannot
        // be unmounted: the stick is pulled once its folders are shown, as a user does.
        QSignalSpy listed(qobject_cast<QFileSystemModel *>(tree->model()),
                          &QFileSystemModel::directoryLoaded);
        QVERIFY(listed.isValid());
        QVERIFY(drives->setDrive(mountPoint));
        QCOMPARE(tree->path(), mountPoint);
        QTRY_VERIFY(listed.contains({mountPoint}));
        QVERIFY(drives->setDrive(QStringLiteral("/")));
        QVERIFY(QProcess::execute(QStringLiteral("umount"), {mountPoint}) == 0);
        QVERIFY(drives->setDrive(mountPoint));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Drive not ready")});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Drive"));
        QCOMPARE(tree->path(), QStringLiteral("/"));
        // Mounted again for the fixture to take down.
        QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                    QStringLiteral("tmpfs"), mountPoint});
    }

    void makeDirectory_data()
    {
        QTest::addColumn<QString>("name");
        // The message also decides what the window does: with a message it stays open for another
        // try.
        QTest::addColumn<QString>("message"); // empty: none, and the window closes
        QTest::addColumn<QStringList>("directories");
        const QString old = QStringLiteral("old");
        QTest::newRow("new") << QStringLiteral("Backup 2026") << QString()
                             << QStringList{QStringLiteral("Backup 2026"), old};
        QTest::newRow("existing") << old << QStringLiteral("Directory Already excist")
                                  << QStringList{old};
        // An empty name is not an error: the window closes, and no directory is made.
        QTest::newRow("empty") << QString() << QString() << QStringList{old};
        // One level is made at a time. The parent "none" does not exist and must not be created
        // along the way.
        QTest::newRow("parent missing")
            << QStringLiteral("none/new")
            << QStringLiteral("Undefined error with error description:") << QStringList{old};
    }

    void makeDirectory()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QStringList, directories);
        RecoveryProgram program;
        QTemporaryDir target;
        QDir(target.path()).mkdir(QStringLiteral("old"));
        MessageRecorder recorder;
        OpenedWindow copy("Command4", "Form3");
        copy.choose(target.path());
        bool stayedOpen = false;
        // The lambda may hold references to locals because it runs while the click on Command3
        // below is still waiting for the dialog to close.
        whenModalShown([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Make Directory"));
            child<QLineEdit>(dialog, QStringLiteral("Maketxt"))->setText(name);
            clickVisible(dialog, QStringLiteral("Command1"));
            // Has to be read before the next click, which closes the window in the cases where it
            // stayed open. Without that click the modal dialog would keep the test waiting.
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                clickVisible(dialog, QStringLiteral("Command2"));
        });
        QVERIFY(clickVisible(copy.window, QStringLiteral("Command3")));
        QCOMPARE(stayedOpen, !message.isEmpty());
        QCOMPARE(recorder.messages().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QVERIFY2(recorder.texts().first().startsWith(message),
                     qPrintable(recorder.texts().first()));
            QCOMPARE(recorder.messages().first().title, QStringLiteral("Directory"));
        }
        // The directories are sorted by name, which puts "Backup 2026" before "old", as in the
        // expected list.
        QCOMPARE(QDir(target.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 directories);
        // Making a directory does not enter it: the list still shows the parent, so a user who
        // wants to save into the new one has to choose it.
        QCOMPARE(child<ui::DirectoryListBox>(copy.window, QStringLiteral("Dir1"))->path(),
                 target.path());
    }
};

// Each test source becomes a program of its own through this macro, so the two test classes do not
// share their globals.
QTEST_MAIN(Form3Test)
#include "tst_form3.moc"
