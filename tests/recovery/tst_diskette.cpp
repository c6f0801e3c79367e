// Recovery's start, its Yes/No question and the diskette copies.
#include "catalogue/schema/catalogueschema.h"
#include "platform/db/dbengine.h"
#include "platform/files/faults.h"
#include "recovery/form1.h"
#include "recovery/globals.h"
#include "recoverytesting.h"
#include "shared/programdirectory.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QProcess>
#include <QSysInfo>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Object names of the two copy buttons in the main window. The Yes/No question uses the same names
// for its own buttons (see answerQuestion), so a name has a meaning only together with the window
// it is looked up in.
const QString Backup = QStringLiteral("Command1");
const QString Restore = QStringLiteral("Command2");
// Two tests expect this one text: the catalogue being held open by a running Skyfolio, and a
// diskette that refuses writing. The message alone therefore does not tell which of the two
// happened.
const QString WriteProtected =
    QStringLiteral("Could not copy, Diskette is write protected or Database is open!");

// Conditions that make a backup fail. prepare() arranges them: two as injected errno values on a
// write, the others as a changed file or directory.
enum class Setup { ClipMissing, DatabaseMissing, BadDiskette, DiskFull, NoDiskette };

// Builds the window the way the program's start does: it is shown only if Form_Load accepts the
// start, but it is returned in either case. After a refused start the window is therefore hidden,
// and tests that go on to click its buttons fail at that click. The catalogue, diskette and faults
// have to be arranged before the call, because Form_Load already looks at the program directory.
std::unique_ptr<recovery::Form1> loadedForm1()
{
    auto window = std::make_unique<recovery::Form1>();
    if (window->Form_Load())
        window->show();
    return window;
}

// True once a process holds a lock on the file, as the record store's users do.
bool lockedByAProcess(const QString &lockFile)
{
    // Read access is enough, since the lock is asked about and not taken. A file that does not
    // exist yet counts as not locked, which is the normal case while Skyfolio is still starting.
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Zero in l_start and l_len, together with SEEK_SET, covers the file from its first byte to
    // its end however far it grows, so a lock on a single byte anywhere is found.
    struct flock probe = {};
    // A write lock conflicts with shared and exclusive locks alike. Probing with F_RDLCK would
    // miss a process that holds just a read lock.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // F_GETLK sets l_type to F_UNLCK when the lock could be had, and otherwise describes the lock
    // in the way. It does not report locks of the calling process, so what is found here belongs
    // to another one.
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    // The answer is taken before the close. Closing any descriptor of a file also drops the record
    // locks this process has on that file, so this probe suits files the test itself does not
    // lock.
    return held;
}

// The real Skyfolio, run from its program directory until the test ends.
struct RunningSkyfolio
{
    // Starting does not wait for the program to be ready. The caller has to watch for the lock
    // file to be held before it relies on Skyfolio having the catalogue open.
    explicit RunningSkyfolio(const QString &program)
    {
        // setProcessEnvironment replaces the whole environment, so the system's is taken first and
        // one variable added. Starting from an empty one would lose the library and search paths.
        auto environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets Skyfolio open its windows without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program, {});
    }
    // kill() returns at once, so the wait is what makes sure the process is gone. An object
    // declared after the RecoveryProgram is destroyed before it, and Skyfolio then no longer uses
    // the program directory when that is taken down.
    ~RunningSkyfolio()
    {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
};

// The id of a process that has run and ended.
QByteArray deadProcessId()
{
    // Running a real short process gives an id that was valid on this host a moment ago, which a
    // made-up number could not promise.
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForStarted();
    // The id has to be read between the two waits: QProcess reports 0 before the start and again
    // once the end has been noticed.
    const qint64 pid = process.processId();
    // This wait also collects the child. Without it the process could remain as a zombie, whose id
    // still counts as existing.
    process.waitForFinished();
    return QByteArray::number(pid);
}

// Where a backup is expected, in lower case, while the catalogue in use is Skyfolio.mdb. The path
// lies in the diskette directory the RecoveryProgram owns; setDiskette does not change what
// diskette() returns, so tests that put a mounted volume in its place build the path from that
// volume.
QString disketteCopy(const RecoveryProgram &program)
{
    return QDir(program.diskette()).filePath(QStringLiteral("skyfolio.mdb"));
}

// Answers the restore question with the button of that name, after checking its texts.
void answerQuestion(const char *button)
{
    // The handler is set before the click that opens the question, because a modal dialog keeps
    // that click from returning until it has been answered.
    whenModalShown([button](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Restoring DataBase"));
        QCOMPARE(child<QLabel>(dialog, QStringLiteral("Label1"))->text(),
                 QStringLiteral("Are you sure you want to restore OR replace the DataBase  ?"));
        QCOMPARE(child<QAbstractButton>(dialog, QStringLiteral("Command1"))->text(),
                 QStringLiteral("&Yes"));
        QCOMPARE(child<QAbstractButton>(dialog, QStringLiteral("Command2"))->text(),
                 QStringLiteral("&No"));
        // A null name stands for the window's close box, which has to end the question just as a
        // button does.
        if (button)
            clickVisible(dialog, QString::fromLatin1(button));
        else
            dialog->close();
    });
}

// Called after an earlier copy has been written to the diskette and before the main window is
// loaded, so the condition is in place for the whole of the backup.
void prepare(Setup setup, const RecoveryProgram &program)
{
    switch (setup) {
    case Setup::ClipMissing:
        QFile::remove(QDir(program.directory()).filePath(QStringLiteral("1.avi")));
        break;
    case Setup::DatabaseMissing:
        QFile::remove(program.database());
        break;
    case Setup::BadDiskette:
        // The faults replace a real defect: the next steps see the errno the system would give.
        // EIO leads to the "Bad diskette" text and ENOSPC below to "No diskspace on diskette".
        files::Faults::failCall(files::Call::Write, EIO);
        break;
    case Setup::DiskFull:
        files::Faults::failCall(files::Call::Write, ENOSPC);
        break;
    case Setup::NoDiskette:
        // The new path is a name inside the existing diskette directory that nothing creates.
        // program.diskette() still names its parent, so the test can look there afterwards and
        // find the earlier copy untouched.
        program.setDiskette(QDir(program.diskette()).filePath(QStringLiteral("not-mounted")));
        break;
    }
}

} // namespace

// QTest::addColumn and QFETCH need these types known to Qt's meta-type system. The macro
// specialises a Qt template and so has to stand at global scope, after the unnamed namespace is
// closed.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(catalogue::Layout)
Q_DECLARE_METATYPE(std::optional<QString>)

class DisketteTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function and data row. The answer lives in globals that
    // outlast a window, so without this reset a Yes from one test would still be there in the
    // next.
    void init() { recovery::globals().Answer = shared::Answer::None; }

    // Skyfolio's own rule: only a file naming processes of this host that have ended is stale.
    void lockFileJudgedAsSkyfolioJudgesIt_data()
    {
        // The content is what the lock file holds; starts says whether Recovery may open beside
        // it. A line is the host name, a space, the process id and a newline: host "desk" and id
        // 4711 give "desk 4711".
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("starts");
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("left by a process that ended") << host + ' ' + deadProcessId() + '\n'
                                                      << true;
        // The test's own id is used, as that process is certain to be running while the row is
        // checked.
        QTest::newRow("a live process")
            << host + ' ' + QByteArray::number(QCoreApplication::applicationPid()) + '\n'
            << false;
        // The id has ended on this host, but that says nothing about a process of the same number
        // elsewhere, so the file still stops the start.
        QTest::newRow("another host") << "elsewhere.example " + deadProcessId() + '\n' << false;
    }

    void lockFileJudgedAsSkyfolioJudgesIt()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, starts);
        RecoveryProgram program;
        const QString lockFile = QDir(program.directory()).filePath(QStringLiteral("Skyfolio.ldb"));
        writeFile(lockFile, content);
        MessageRecorder recorder;
        // One flag drives three checks. A stale file lets the program start, brings no message and
        // is removed; a file that may be in use refuses the start, brings a message and stays. The
        // temporary form is destroyed at the end of this statement.
        QCOMPARE(recovery::Form1().Form_Load(), starts);
        QCOMPARE(recorder.texts().isEmpty(), starts);
        QCOMPARE(QFile::exists(lockFile), !starts);
    }

    void lockFileBesideTheCatalogueStopsTheStart()
    {
        RecoveryProgram program;
        // An empty lock file names no process, so nothing shows that its owner has ended, and it
        // has to count as in use.
        writeFile(QDir(program.directory()).filePath(QStringLiteral("Skyfolio.ldb")), {});
        // Makes sure the check can succeed only by looking in the program directory. If the two
        // were the same, a lookup in the current directory would pass as well.
        QVERIFY(QDir::currentPath() != program.directory());
        MessageRecorder recorder;
        QVERIFY(!recovery::Form1().Form_Load());
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral(
                     "Recovery Utility can not be used, because Skyfolio software is running.")});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Recovery Utility"));
        QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Critical);
    }

    void skyfolioStartedAfterRecoveryStopsTheCopy()
    {
        RecoveryProgram program;
        const QString skyfolio = QDir(program.directory()).filePath(QStringLiteral("Skyfolio"));
        // Skyfolio is copied next to the catalogue so that it opens this one. QFile::copy keeps
        // the permissions, and with them the right to execute.
        QVERIFY(QFile::copy(QStringLiteral(SKYFOLIO_PROGRAM), skyfolio));
        MessageRecorder recorder;
        const auto window = loadedForm1();
        // At this point nothing holds the catalogue, so the start succeeds. The refusal later on
        // has to come from the copy itself and not from the check at the start.
        QVERIFY(window->isVisible());

        const RunningSkyfolio running(skyfolio);
        const QString lockFile = QDir(program.directory()).filePath(QStringLiteral("Skyfolio.ldb"));
        // Start-up opens and closes the catalogue twice before the main window keeps it open.
        QElapsedTimer held;
        // Waits until the lock has been seen held for more than a second without a break. Finding
        // it free resets the timer: a lock held for 300 ms, released and taken again at 500 ms
        // counts from 500 and is accepted after 1500. Accepting the first sighting could start the
        // backup in a gap between two openings.
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!lockedByAProcess(lockFile))
                    held.invalidate();
                else if (!held.isValid())
                    held.start();
                return held.isValid() && held.elapsed() > 1000;
            },
            30000));

        QVERIFY(clickVisible(window.get(), Backup));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(), QStringList{WriteProtected});
        // The refusal leaves the diskette without a file, not even a partial one.
        QVERIFY(!QFile::exists(disketteCopy(program)));
    }

    void backup()
    {
        RecoveryProgram program(CatalogueRecipe{.entries = 20, .pictures = 0});
        MessageRecorder recorder;
        const auto window = loadedForm1();
        QVERIFY(clickVisible(window.get(), Backup));
        // Looked up directly after the click and without polling, so the progress window has to be
        // opened by the click itself.
        auto *form2 = window->findChild<QWidget *>(QStringLiteral("Form2"));
        QVERIFY(form2 && form2->isVisible());
        QCOMPARE(form2->windowTitle(),
                 QStringLiteral("Backup from DataBase to Diskette in progress..."));
        QCOMPARE(child<QLabel>(form2, QStringLiteral("Animation1"))->movie()->state(),
                 QMovie::Running);
        // While a copy runs, the button that opens the other copy window is disabled; the last
        // check of this test sees it enabled again.
        QVERIFY(!child<QWidget>(window.get(), QStringLiteral("Command4"))->isEnabled());
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral(
                                       "DatabaseRecovery diskette has been created successfully")});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Diskette"));
        QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Information);
        // The backup is compared byte for byte, so it is a plain copy of the file and not a
        // rewritten database.
        QCOMPARE(contentOf(disketteCopy(program)), contentOf(program.database()));
        // Polled, because the window may be deleted by a later turn of the event loop than the one
        // that shows the message.
        QTRY_VERIFY(!window->findChild<QWidget *>(QStringLiteral("Form2")));
        // Hidden files are listed too, since the copy's temporary has a name starting with a dot.
        // An exact list proves that it is gone.
        QCOMPARE(QDir(program.diskette()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("skyfolio.mdb")});
        QVERIFY(child<QWidget>(window.get(), QStringLiteral("Command4"))->isEnabled());
    }

    void backupFailures_data()
    {
        // Each row pairs a condition with the text and title it has to bring. A missing clip has a
        // title of its own; the other failures share "Diskette".
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("clip missing")
            << Setup::ClipMissing << QStringLiteral("1.AVI file not found, please reinstall")
            << QStringLiteral("Avi not found");
        QTest::newRow("catalogue missing")
            << Setup::DatabaseMissing << QStringLiteral("Database not found!")
            << QStringLiteral("Diskette");
        QTest::newRow("input/output error")
            << Setup::BadDiskette << QStringLiteral("Bad diskette, please replace the diskette")
            << QStringLiteral("Diskette");
        QTest::newRow("disk full") << Setup::DiskFull << QStringLiteral("No diskspace on diskette")
                                   << QStringLiteral("Diskette");
        QTest::newRow("no diskette")
            << Setup::NoDiskette
            << QStringLiteral("No diskette found in drive A or no diskette drive is found")
            << QStringLiteral("Diskette");
    }

    void backupFailures()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, text);
        QFETCH(QString, title);
        RecoveryProgram program;
        const QByteArray earlierCopy = "an earlier backup";
        // Every row starts with a copy already on the diskette, because the point is as much what
        // survives the failure as which message appears.
        writeFile(disketteCopy(program), earlierCopy);
        prepare(setup, program);
        MessageRecorder recorder;
        const auto window = loadedForm1();
        QVERIFY(clickVisible(window.get(), Backup));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(), QStringList{text});
        QCOMPARE(recorder.messages().first().title, title);
        QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Critical);
        // Holds for an error halfway through writing too: the old copy may be replaced only once
        // the new one is complete.
        QCOMPARE(contentOf(disketteCopy(program)), earlierCopy);
        QCOMPARE(QDir(program.diskette()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("skyfolio.mdb")});
        QTRY_VERIFY(!window->findChild<QWidget *>(QStringLiteral("Form2")));
    }

    void fullDisketteKeepsTheEarlierCopy()
    {
        // A small volume runs out of space by itself here, in contrast to the ENOSPC row above,
        // which injects the error. This also covers what happens to the bytes already written.
        Tmpfs stick(QStringLiteral("1m"));
        SKIP_WITHOUT(stick);
        RecoveryProgram program(CatalogueRecipe{.entries = 6000, .pictures = 0});
        // The test means nothing if the catalogue fits, so its size is checked against the
        // volume's 1 MiB, 1048576 bytes, first.
        QVERIFY(QFileInfo(program.database()).size() > 1024 * 1024);
        program.setDiskette(stick.path());
        // 200 KiB, 204800 bytes, is about a fifth of the volume. Room is left for the new copy to
        // begin before it runs out of space.
        const QByteArray earlierCopy(200 * 1024, 'e');
        writeFile(QDir(stick.path()).filePath(QStringLiteral("skyfolio.mdb")), earlierCopy);
        MessageRecorder recorder;
        const auto window = loadedForm1();
        QVERIFY(clickVisible(window.get(), Backup));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("No diskspace on diskette")});
        QCOMPARE(contentOf(QDir(stick.path()).filePath(QStringLiteral("skyfolio.mdb"))),
                 earlierCopy);
        // The partial copy has to be removed as well; left behind, it would keep the diskette full
        // for the next attempt.
        QCOMPARE(QDir(stick.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("skyfolio.mdb")});
    }

    void writeProtectedDiskette()
    {
        // No fault is armed in this test, so the refusal has to come from the volume itself.
        Tmpfs stick(QStringLiteral("1m"), true);
        SKIP_WITHOUT(stick);
        RecoveryProgram program;
        program.setDiskette(stick.path());
        MessageRecorder recorder;
        const auto window = loadedForm1();
        QVERIFY(clickVisible(window.get(), Backup));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(), QStringList{WriteProtected});
    }

    void restoreAnsweredNo_data()
    {
        QTest::addColumn<bool>("closeBox");
        // Both ways out of the question must have the same effect, so the rows differ in nothing
        // but how it is closed.
        QTest::newRow("No") << false;
        QTest::newRow("close box") << true;
    }

    void restoreAnsweredNo()
    {
        QFETCH(bool, closeBox);
        RecoveryProgram program;
        // A catalogue of its own, with 5 entries, so that an unwanted restore would show as
        // changed bytes.
        const TestCatalogue other(CatalogueRecipe{.entries = 5, .pictures = 0});
        QFile::copy(other.path(), disketteCopy(program));
        const QByteArray before = contentOf(program.database());
        // Closing the question with its close box presses no button. If the code left the variable
        // alone in that case, this old Yes would start the restore.
        recovery::globals().Answer = shared::Answer::Yes; // left by an earlier question
        MessageRecorder recorder;
        const auto window = loadedForm1();
        answerQuestion(closeBox ? nullptr : "Command2");
        QVERIFY(clickVisible(window.get(), Restore));
        QCOMPARE(recovery::globals().Answer, shared::Answer::No);
        // Proving that nothing happens needs a wait: first for a copy that might have been
        // started, then for events it might have queued. Checking straight after the click could
        // miss a late message.
        QVERIFY(waitForWorker());
        QCoreApplication::processEvents();
        QCOMPARE(recorder.texts(), QStringList());
        QCOMPARE(contentOf(program.database()), before);
    }

    void restoreAnsweredYes()
    {
        RecoveryProgram program;
        const TestCatalogue saved(CatalogueRecipe{.entries = 7, .pictures = 0});
        QFile::copy(saved.path(), disketteCopy(program));
        // A rollback journal belongs to the database it was left beside. Kept next to the restored
        // file, it could make SQLite try to apply old pages to the new content, so the restore has
        // to remove it.
        writeFile(program.database() + QStringLiteral("-journal"), "left by a crash");
        MessageRecorder recorder;
        const auto window = loadedForm1();
        answerQuestion("Command1");
        QVERIFY(clickVisible(window.get(), Restore));
        // Restoring uses the same progress window as the backup, told apart by its title.
        QCOMPARE(window->findChild<QWidget *>(QStringLiteral("Form2"))->windowTitle(),
                 QStringLiteral("Restoring DataBase from Diskette in progress..."));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Database has been restored successfully")});
        QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Information);
        QCOMPARE(contentOf(program.database()), contentOf(saved.path()));
        QVERIFY(!QFile::exists(program.database() + QStringLiteral("-journal")));
    }

    void restoreRefused_data()
    {
        // Three cases share this column: empty puts no file on the diskette, the text "use the
        // catalogue" is a marker for copying a real one, and other content is written as it
        // stands.
        QTest::addColumn<QByteArray>("disketteContent"); // empty: no file
        QTest::addColumn<int>("faultErrno");
        // Only the beginning is compared, as the general text is followed by a description of the
        // error.
        QTest::addColumn<QString>("textStart");
        QTest::newRow("no skyfolio.mdb")
            << QByteArray() << 0 << QStringLiteral("Database not found!");
        QTest::newRow("not a catalogue")
            << QByteArray("a letter, not a catalogue\n") << 0
            << QStringLiteral("Skyfolio.mdb on the diskette is not a catalogue: it is not a "
                              "database file.");
        // ENOSPC gives the general text here and not the "No diskspace on diskette" of a backup,
        // because in a restore the disk being written to is the hard disk.
        QTest::newRow("hard disk full")
            << QByteArray("use the catalogue") << ENOSPC
            << QStringLiteral("Undefined error with error description:");
        QTest::newRow("bad diskette")
            << QByteArray("use the catalogue") << EIO
            << QStringLiteral("Bad diskette, please replace the diskette");
    }

    void restoreRefused()
    {
        QFETCH(QByteArray, disketteContent);
        QFETCH(int, faultErrno);
        QFETCH(QString, textStart);
        RecoveryProgram program;
        const TestCatalogue saved(CatalogueRecipe{.entries = 3, .pictures = 0});
        if (disketteContent == "use the catalogue")
            QFile::copy(saved.path(), disketteCopy(program));
        else if (!disketteContent.isEmpty())
            writeFile(disketteCopy(program), disketteContent);
        // In a restore the diskette is read and the hard disk written. EIO is therefore set on
        // reading, for a bad diskette, and ENOSPC on writing, for a full hard disk; 0 arms
        // nothing.
        if (faultErrno)
            files::Faults::failCall(faultErrno == EIO ? files::Call::Read : files::Call::Write,
                                    faultErrno);
        const QByteArray before = contentOf(program.database());
        MessageRecorder recorder;
        const auto window = loadedForm1();
        answerQuestion("Command1");
        QVERIFY(clickVisible(window.get(), Restore));
        QVERIFY(waitForMessages(recorder, 1));
        QVERIFY2(recorder.texts().first().startsWith(textStart),
                 qPrintable(recorder.texts().first()));
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Diskette"));
        QCOMPARE(contentOf(program.database()), before);
        // The restore copies to a hidden temporary beside the catalogue. The Hidden filter is
        // needed to see it, and the empty list shows that a refusal cleans it up.
        QCOMPARE(QDir(program.directory())
                     .entryList({QStringLiteral(".Skyfolio*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // The copy is judged before it replaces anything; the message says what was found.
    void restoreRefusesUnfitFiles_data() { addUnfitRows(); }

    void restoreRefusesUnfitFiles()
    {
        QFETCH(Unfit, unfit);
        QFETCH(QString, why);
        RecoveryProgram program;
        writeUnfit(unfit, disketteCopy(program));
        const QByteArray before = contentOf(program.database());
        // Answers with a wrong password for as long as the test runs, so the protected kind is
        // refused instead of waiting for input.
        const PasswordAnswer answer(QStringLiteral("not the password"));
        MessageRecorder recorder;
        const auto window = loadedForm1();
        // The question is answered Yes in each row: the refusal has to come from judging the file,
        // not from the user.
        answerQuestion("Command1");
        QVERIFY(clickVisible(window.get(), Restore));
        QVERIFY(waitForMessages(recorder, 1));
        const QString text = recorder.texts().first();
        // The text is checked in three parts: it begins with the file concerned, contains the
        // row's reason and ends by saying that nothing changed. The middle is free, so its wording
        // can vary with the kind of file.
        QVERIFY2(text.startsWith(QStringLiteral("Skyfolio.mdb on the diskette")) &&
                     text.contains(why) &&
                     text.endsWith(QStringLiteral(
                         "Nothing was restored; the catalogue in use was left as it was.")),
                 qPrintable(text));
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Diskette"));
        QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Critical);
        // A password is asked for once in the rows whose reason ends in a wrong password, and not
        // at all for the others. A count of 2 would mean the user is asked again after a wrong
        // answer.
        QCOMPARE(answer.asked(), why == QStringLiteral(" is wrong.") ? 1 : 0);
        QCOMPARE(contentOf(program.database()), before);
        QCOMPARE(QDir(program.directory())
                     .entryList({QStringLiteral(".Skyfolio*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    void restoreOfAProtectedCatalogue_data()
    {
        // An optional tells a cancelled question, which has no value, from a typed password; an
        // empty string could not, as it is itself something that can be typed.
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<bool>("restored");
        QTest::newRow("its password") << std::optional<QString>(UnfitPassword) << true;
        QTest::newRow("cancelled") << std::optional<QString>() << false;
    }

    void restoreOfAProtectedCatalogue()
    {
        QFETCH(std::optional<QString>, typed);
        QFETCH(bool, restored);
        RecoveryProgram program;
        writeUnfit(Unfit::ProtectedCatalogue, disketteCopy(program));
        const QByteArray before = contentOf(program.database());
        const PasswordAnswer answer(typed);
        MessageRecorder recorder;
        const auto window = loadedForm1();
        answerQuestion("Command1");
        QVERIFY(clickVisible(window.get(), Restore));
        // Polled, since the question may come up some time after the click, once the copy has got
        // as far as opening the file.
        QTRY_COMPARE(answer.asked(), 1);
        QVERIFY(waitForWorker());
        if (restored) {
            QVERIFY(waitForMessages(recorder, 1));
            QCOMPARE(recorder.texts(),
                     QStringList{QStringLiteral("Database has been restored successfully")});
            // Equal bytes mean the restored catalogue is still protected; the password serves to
            // judge the file and does not decrypt it.
            QCOMPARE(contentOf(program.database()), contentOf(disketteCopy(program)));
        } else {
            // Cancelling is the user's own choice, so no message follows. The events are run first
            // so that a queued one would be recorded.
            QCoreApplication::processEvents();
            QCOMPARE(recorder.texts(), QStringList());
            QCOMPARE(contentOf(program.database()), before);
        }
        // Applies to both outcomes: a cancelled restore has to close the progress window and
        // release the buttons just like a finished one.
        QTRY_VERIFY(!window->findChild<QWidget *>(QStringLiteral("Form2")));
        QVERIFY(child<QWidget>(window.get(), QStringLiteral("Command2"))->isEnabled());
    }

    // Skyfolio brings these up to date at its start.
    void restoreOfAnOlderLayout_data()
    {
        // The rows lack columns a current catalogue has. They must pass the judging that refuses
        // foreign files.
        QTest::addColumn<catalogue::Layout>("layout");
        QTest::newRow("without PicLoc") << catalogue::Layout::WithoutPicLoc;
        QTest::newRow("without Pic") << catalogue::Layout::WithoutPic;
        QTest::newRow("without DateM") << catalogue::Layout::WithoutDateM;
    }

    void restoreOfAnOlderLayout()
    {
        QFETCH(catalogue::Layout, layout);
        RecoveryProgram program;
        const TestCatalogue saved(CatalogueRecipe{.layout = layout, .entries = 4, .pictures = 0});
        QFile::copy(saved.path(), disketteCopy(program));
        MessageRecorder recorder;
        const auto window = loadedForm1();
        answerQuestion("Command1");
        QVERIFY(clickVisible(window.get(), Restore));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Database has been restored successfully")});
        // The restore does not convert: the old layout arrives unchanged in the program directory.
        QCOMPARE(contentOf(program.database()), contentOf(saved.path()));
    }

    // Diskette file systems ignore letter case; where names differ only in it, the exact one
    // is the copy.
    void disketteCopyInAnyLetterCase_data()
    {
        // The names are the files put on the diskette, and restored is the one whose content has
        // to end up in use.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("restored");
        QTest::newRow("Skyfolio.mdb")
            << QStringList{QStringLiteral("Skyfolio.mdb")} << QStringLiteral("Skyfolio.mdb");
        QTest::newRow("SKYFOLIO.MDB")
            << QStringList{QStringLiteral("SKYFOLIO.MDB")} << QStringLiteral("SKYFOLIO.MDB");
        // Two names differing only in case can stand side by side here because the test
        // directory's file system tells them apart.
        QTest::newRow("exact name beside another")
            << QStringList{QStringLiteral("Skyfolio.mdb"), QStringLiteral("skyfolio.mdb")}
            << QStringLiteral("skyfolio.mdb");
    }

    void disketteCopyInAnyLetterCase()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, restored);
        RecoveryProgram program;
        for (const QString &name : names) {
            const TestCatalogue saved(CatalogueRecipe{.entries = 3, .pictures = 0});
            QFile::copy(saved.path(), QDir(program.diskette()).filePath(name));
        }
        // Closes what the engine still has open from making the catalogues, before the window
        // begins its own work on the files.
        db::DbEngine::instance().closeAll();
        MessageRecorder recorder;
        const auto window = loadedForm1();
        answerQuestion("Command1");
        QVERIFY(clickVisible(window.get(), Restore));
        QVERIFY(waitForMessages(recorder, 1));
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Database has been restored successfully")});
        QCOMPARE(contentOf(program.database()),
                 contentOf(QDir(program.diskette()).filePath(restored)));
    }

    // A killed copy leaves its temporary behind; the next copy to that file removes it.
    void leftoversOfAKilledCopyGo()
    {
        RecoveryProgram program;
        // A temporary is named after its target: a dot, the file's name, another dot and six
        // letters or digits. The one beside the catalogue begins with a capital S like the
        // catalogue itself.
        const QString onDiskette =
            QDir(program.diskette()).filePath(QStringLiteral(".skyfolio.mdb.Xy12Zq"));
        const QString beside =
            QDir(program.directory()).filePath(QStringLiteral(".Skyfolio.mdb.Ab34Cd"));
        // Looks similar but ends in three characters instead of six, so it has to be taken for a
        // user's file and survive both copies.
        const QString notOurs =
            QDir(program.diskette()).filePath(QStringLiteral(".skyfolio.mdb.txt"));
        for (const QString &path : {onDiskette, beside, notOurs})
            writeFile(path, QByteArray(4096, 'k'));
        MessageRecorder recorder;
        const auto window = loadedForm1();
        QVERIFY(clickVisible(window.get(), Backup));
        QVERIFY(waitForMessages(recorder, 1));
        QVERIFY(!QFile::exists(onDiskette));
        // A copy cleans up for its own target. The backup writes to the diskette, so the leftover
        // in the program directory stays until the restore writes there.
        QVERIFY(QFile::exists(beside));
        answerQuestion("Command1");
        QVERIFY(clickVisible(window.get(), Restore));
        // The recorder goes on counting, so 2 means the backup's message and the restore's.
        QVERIFY(waitForMessages(recorder, 2));
        QCOMPARE(recorder.texts().last(),
                 QStringLiteral("Database has been restored successfully"));
        QVERIFY(!QFile::exists(beside));
        QVERIFY(QFile::exists(notOurs));
    }

    void restoreOntoFullDisk()
    {
        Tmpfs disk(QStringLiteral("1m"));
        SKIP_WITHOUT(disk);
        RecoveryProgram program;
        // 6000 entries, the recipe that fullDisketteKeepsTheEarlierCopy checks to be larger than 1
        // MiB, so it cannot fit on this volume.
        const TestCatalogue big(CatalogueRecipe{.entries = 6000, .pictures = 0});
        QFile::copy(big.path(), disketteCopy(program));
        // The program directory on the small volume.
        for (const QString &name : QDir(program.directory()).entryList(QDir::Files))
            QFile::copy(QDir(program.directory()).filePath(name), QDir(disk.path()).filePath(name));
        // Has to come before the window is loaded, so that Recovery takes the small volume as its
        // program directory. program.directory() and program.database() still name the old place,
        // which is why the contents below are read through disk.path().
        shared::ProgramDirectory::setPath(disk.path());
        const QByteArray before =
            contentOf(QDir(disk.path()).filePath(QStringLiteral("Skyfolio.mdb")));
        MessageRecorder recorder;
        const auto window = loadedForm1();
        answerQuestion("Command1");
        QVERIFY(clickVisible(window.get(), Restore));
        QVERIFY(waitForMessages(recorder, 1));
        // The same general text as for the injected ENOSPC in restoreRefused, this time from a
        // volume that is really full.
        QVERIFY2(recorder.texts().first().startsWith(
                     QStringLiteral("Undefined error with error description:")),
                 qPrintable(recorder.texts().first()));
        QCOMPARE(contentOf(QDir(disk.path()).filePath(QStringLiteral("Skyfolio.mdb"))), before);
    }

    void cancelClosesEveryWindow()
    {
        RecoveryProgram program;
        const auto window = loadedForm1();
        QVERIFY(clickVisible(window.get(), QStringLiteral("Command4")));
        QVERIFY(clickVisible(window.get(), QStringLiteral("Command6")));
        // A QPointer turns null when its object is deleted. The final check can thus see that the
        // windows are destroyed and not merely hidden; plain pointers would dangle.
        const QPointer<QWidget> form3 = window->findChild<QWidget *>(QStringLiteral("Form3"));
        const QPointer<QWidget> form4 = window->findChild<QWidget *>(QStringLiteral("Form4"));
        QVERIFY(form3 && form3->isVisible() && form4 && form4->isVisible());
        QVERIFY(clickVisible(window.get(), QStringLiteral("Command3")));
        QVERIFY(!window->isVisible());
        // Polled, since the deletion may wait for the event loop, while the main window is hidden
        // as soon as the click returns.
        QTRY_VERIFY(!form3 && !form4);
    }
};

// Supplies main() with an application object and runs the slots. The moc output is included after
// it because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(DisketteTest)
#include "tst_diskette.moc"
