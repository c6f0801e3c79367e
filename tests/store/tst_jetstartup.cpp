// Start-up beside an old Jet/Access Skyfolio.mdb: the import question, the password, the
// progress bar, the renames, and refusals that leave the old file as it was.
#include "catalogue/schema/photorecord.h"
#include "catalogue/startup/jetimportstartup.h"
#include "catalogue/startup/modglobals.h"
#include "catalogue/store/globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/filekind.h"
#include "platform/db/recordset.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/terminationsignals.h"
#include "shared/programdirectory.h"
#include "tests/support/jettestdata.h"
#include "tests/support/uitesting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so most tests check the
// directory's file list along with the bytes.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program directory whose Skyfolio.mdb is a copy of a Jet test file (or of given bytes).
struct JetProgramDirectory
{
    // Writes the given bytes as the catalogue and then makes the temporary directory the program
    // directory. That path is set for the whole process, so an object of this type has to exist
    // before startup().Main() runs. qFatal ends the run, so no test goes on with a half-written
    // catalogue.
    explicit JetProgramDirectory(const QByteArray &content) : original(content)
    {
        QFile file(catalogue());
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the test catalogue");
        // QFile buffers its writes. Closing puts the last bytes on disk before the start-up opens
        // the same file by its path.
        file.close();
        shared::ProgramDirectory::setPath(directory.path());
    }
    QString catalogue() const { return directory.filePath(catalogue::CatalogueFileName); }
    QString file(const QString &name) const { return directory.filePath(name); }
    // QDir sorts by name unless told otherwise, so the lists the tests compare with must be in
    // name order. A temporary or half-written file left behind would show up here as an extra
    // name, unless it is hidden.
    QStringList files() const { return QDir(directory.path()).entryList(QDir::Files); }

    // Deletes the folder and everything in it when the test leaves its scope, whether it passed or
    // failed.
    QTemporaryDir directory;
    // The bytes as they were before the start-up, for comparing with the old file wherever it ends
    // up.
    QByteArray original;
};

// Every write beyond the limit fails, as on a full disk.
class FileSizeLimit
{
public:
    // Passing the limit raises SIGXFSZ, which by default kills the process. With the signal
    // ignored, the write fails with an error instead, and the code under test gets to handle it.
    // The signal is therefore ignored before the limit is lowered.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the previous values keeps the hard limit. Only the soft limit goes down,
        // and a process may raise that again up to the hard limit without privileges, which the
        // destructor relies on.
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse order. Were the handler restored first, a write in between
    // could still meet the low limit and kill the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// The dialog must hold a line edit named txtPassword and a button with the given object name, as
// both lookups are used at once. click() emits its signal before it returns, so a caller can look
// at the dialog's reaction on its next line.
void typePasswordAndPress(QWidget *dialog, const QString &password, const char *buttonName)
{
    dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
    dialog->findChild<QPushButton *>(QString::fromLatin1(buttonName))->click();
}

// What a successful import leaves behind, in the name order that files() returns.
const QStringList KeptAndNew = {QStringLiteral("Skyfolio.jet.mdb"), QStringLiteral("Skyfolio.mdb")};

using namespace std::chrono_literals;

// Clicks the import's Cancel button once the user could: shown and enabled.
class CancelClicker
{
public:
    // Main() does not return while the import runs, so the click has to come from a timer that
    // fires whenever events are processed. The object must therefore be created before Main() is
    // called.
    CancelClicker()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cmdCancelImport"));
                // The button can be found before it can be used. A click on a disabled button does
                // nothing, so counting it would record a cancel that never happened. The timer
                // tries again 20 ms later.
                if (cancel && cancel->isVisible() && cancel->isEnabled()) {
                    cancel->click();
                    ++clicks;
                    timer_.stop();
                }
            }
        });
        timer_.start();
    }
    int clicks = 0;

private:
    QTimer timer_;
};

} // namespace

class JetStartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { catalogue::setJetReaderSetup(testJetReader()); }

    // QtTest calls this after every test and every data row, also when a check has failed and the
    // test returned early. Some tests install a reader script that hangs or dies, so the working
    // reader is put back here rather than at the end of those tests.
    void cleanup()
    {
        catalogue::setJetReaderSetup(testJetReader());
        catalogue::globals().reset();
        db::DbEngine::instance().closeAll();
        mainWindows_ = 0;
        progress_.clear();
    }

    void importOnYes_data() { addSpotlogFileRows(WithPassword::No); }

    // Only the import question gets a queued answer. The checks then go from the messages to the
    // files and finally to the content of the new catalogue.
    void importOnYes()
    {
        QFETCH(QString, file);
        JetProgramDirectory program(contentOf(jetTestFile(file)));
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        QVERIFY(startup().Main());
        QCOMPARE(mainWindows_, 1);

        const JetTable expected = expectedSpotlog(file);
        const bool mappingOffered =
            windowsPicturePaths(expected) > 0; // and declined by the recorder
        // The import question and the closing report make two messages. The offer to map picture
        // folders is a third, made only if at least one entry has a Windows picture path.
        QCOMPARE(recorder.messages().size(), mappingOffered ? 3 : 2);
        const ui::Message question = recorder.messages().at(0);
        QCOMPARE(question.buttons, ui::MessageButtons::YesNo);
        QCOMPARE(question.icon, ui::MessageIcon::Question);
        const qsizetype rows = expected.rows.size();
        // arg() replaces every %1 at once, so 505 rows give "505 entries read, 505 written". The
        // check thus demands that no entry was lost between reading and writing.
        QVERIFY2(recorder.texts().at(1).contains(
                     QStringLiteral("%1 entries read, %1 written").arg(rows)),
                 qPrintable(recorder.texts().at(1)));

        // SQLite may keep a journal or similar file beside an open database, which would upset the
        // exact file list below.
        db::DbEngine::instance().closeAll();
        QCOMPARE(program.files(), KeptAndNew);
        QCOMPARE(contentOf(program.file(QStringLiteral("Skyfolio.jet.mdb"))), program.original);
        // The new catalogue keeps the old file's name, extension included, so only its content
        // tells that it is now SQLite.
        QCOMPARE(db::sniffFileKind(program.catalogue()), db::FileKind::PlainSqlite);
        const QString difference = differenceFromExpected(program.catalogue(), file);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // With no entries the bar may never have moved, and last() must not be called on an empty
        // list.
        if (rows > 0)
            QCOMPARE(progress_.last(), 100);
    }

    void picturePathsMapped_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << QStringLiteral("spotlog-jet4-v2000.mdb");
        QTest::newRow("password carried over") << QStringLiteral("spotlog-jet4-password.mdb");
    }

    void picturePathsMapped()
    {
        QFETCH(QString, file);
        QString password;
        // Called here only for the password, which stays empty for a file that has none.
        expectedSpotlog(file, &password);
        // Must be set up before Main(), which waits inside the login dialog. The handler refers to
        // the local password, so that variable has to live until Main() returns.
        if (!password.isEmpty())
            whenModalShown(
                [&](QWidget *dialog) { typePasswordAndPress(dialog, password, "cmdOK"); });
        JetProgramDirectory program(contentOf(jetTestFile(file)));
        QVERIFY(QDir(program.directory.path()).mkdir(QStringLiteral("slides")));
        const QString folder = program.file(QStringLiteral("slides"));
        // Opening for writing creates the file, and the unnamed QFile closes it at the end of the
        // statement. An empty file is enough, since the test counts on its existence and not on
        // its content.
        QVERIFY(QFile(folder + QStringLiteral("/PH-BFA.jpg")).open(QIODevice::WriteOnly));
        QStringList captions;
        ui::FileDialogs::setFolderResponder([&](const QString &caption) {
            captions << caption;
            return caption.contains(QStringLiteral("C:\\Slides\\")) ? folder : QString();
        });
        MessageRecorder recorder;
        for (int i = 0; i < 4;
             ++i) // import, the report's OK, map folders, store the previewed paths
            recorder.queueAnswer(ui::MessageAnswer::Yes);
        QVERIFY(startup().Main());
        // The responder refers to captions and folder, which end with this function, so it must
        // not stay installed for later tests.
        ui::FileDialogs::setFolderResponder({});

        QCOMPARE(recorder.messages().size(), 4);
        const qsizetype windows = windowsPicturePaths(expectedSpotlog(file));
        QVERIFY2(recorder.texts().at(2).startsWith(
                     QStringLiteral("%1 imported entries link their pictures by Windows paths")
                         .arg(windows)),
                 qPrintable(recorder.texts().at(2)));
        QVERIFY2(
            recorder.texts().at(3).contains(QStringLiteral("pictures under C:\\Slides\\ exist in")),
            qPrintable(recorder.texts().at(3)));
        QVERIFY(recorder.texts().at(3).startsWith(
            QStringLiteral("2 of the "))); // PH-BFA is there twice
        QVERIFY(captions.size() > 1);      // one folder question per Windows folder

        const auto database = db::DbEngine::instance().openDatabase(program.catalogue());
        // The condition is appended to the SQL as it is, so it must be empty or begin with a space
        // and "and". The pattern uses * as its wildcard, as Access does.
        const auto count = [&](const QString &condition) {
            return database
                ->openRecordset(QStringLiteral("select count(*) from spotlog where PicLoc like ?") +
                                    condition,
                                db::RecordsetType::Dynaset, {folder + QStringLiteral("/*")})
                ->value(0)
                .toInt();
        };
        QVERIFY(count(QString()) > 2);
        QCOMPARE(count(QStringLiteral(" and Pic = 'x'")), 2);
    }

    // Refusing the first question ends the start-up: one message, no main window, and neither a
    // rename nor a new file.
    void noLeavesEverything()
    {
        JetProgramDirectory program(
            contentOf(jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb"))));
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::No);
        QVERIFY(!startup().Main());
        QCOMPARE(mainWindows_, 0);
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(program.files(), QStringList{catalogue::CatalogueFileName});
        QCOMPARE(contentOf(program.catalogue()), program.original);
    }

    // The name for the kept file is already in use. The earlier file must survive, the old
    // catalogue moves to the next numbered name, and the report has to give that name so the user
    // can find it.
    void keptNameTaken()
    {
        JetProgramDirectory program(contentOf(jetTestFile(QStringLiteral("spotlog-empty.mdb"))));
        const QByteArray earlier("an earlier import's old file");
        QFile taken(program.file(QStringLiteral("Skyfolio.jet.mdb")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write(earlier);
        taken.close();
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        QVERIFY(startup().Main());
        QCOMPARE(contentOf(program.file(QStringLiteral("Skyfolio.jet.mdb"))), earlier);
        QCOMPARE(contentOf(program.file(QStringLiteral("Skyfolio.jet.2.mdb"))), program.original);
        QVERIFY(recorder.texts().at(1).contains(QStringLiteral("Skyfolio.jet.2.mdb")));
    }

    // Tries the password in lower case first, which is only wrong if the real one has a capital
    // letter. The test file's password must therefore contain one.
    void passwordWrongThenRight()
    {
        const QString file = QStringLiteral("spotlog-jet4-password.mdb");
        QString password;
        expectedSpotlog(file, &password);
        JetProgramDirectory program(contentOf(jetTestFile(file)));
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        QString selectedAfterWrongPassword;
        int logins = 0;
        // One handler makes both attempts. The wrong password leaves the same dialog open, so the
        // second attempt uses it again and logins stays at 1.
        whenModalShown([&](QWidget *dialog) {
            ++logins;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Skyfolio-Login"));
            typePasswordAndPress(dialog, password.toLower(), "cmdOK"); // letter case counts
            // The rejected text must be selected as a whole, so that typing again replaces it
            // instead of adding to it.
            selectedAfterWrongPassword =
                dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->selectedText();
            typePasswordAndPress(dialog, password, "cmdOK");
        });
        QVERIFY(startup().Main());
        QCOMPARE(logins, 1); // the new catalogue opens with the password typed once
        QCOMPARE(recorder.texts().at(1), QStringLiteral("Invalid Password, try again!"));
        QCOMPARE(recorder.messages().at(1).title, QStringLiteral("Login"));
        QCOMPARE(selectedAfterWrongPassword, password.toLower());
        QCOMPARE(mainWindows_, 1);
        // A successful start-up leaves the catalogue open in the globals for the rest of the
        // program.
        QVERIFY(catalogue::globals().LoginDatabase && catalogue::globals().LoginDatabase->isOpen());

        db::DbEngine::instance().closeAll();
        catalogue::globals().LoginDatabase.reset();
        QCOMPARE(db::sniffFileKind(program.catalogue()),
                 db::FileKind::MaybeEncrypted); // protected for real now
        QCOMPARE(contentOf(program.file(QStringLiteral("Skyfolio.jet.mdb"))), program.original);
        // The new catalogue carries the password too, so the comparison needs it to open the file.
        const QString difference = differenceFromExpected(program.catalogue(), file, password);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Cancelling the login ends the import without a further message. The import question remains
    // the only one recorded.
    void passwordCancelled()
    {
        JetProgramDirectory program(
            contentOf(jetTestFile(QStringLiteral("spotlog-jet4-password.mdb"))));
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        whenModalShown(
            [](QWidget *dialog) { typePasswordAndPress(dialog, QString(), "cmdCancel"); });
        QVERIFY(!startup().Main());
        QCOMPARE(mainWindows_, 0);
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(program.files(), QStringList{catalogue::CatalogueFileName});
        QCOMPARE(contentOf(program.catalogue()), program.original);
    }

    void refusedUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QByteArray whole = contentOf(jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb")));
        // A readable Jet file that simply lacks the table, unlike the rows after it, whose files
        // are broken.
        QTest::newRow("no table spotlog")
            << contentOf(jetTestFile(QStringLiteral("real-access/testV1997.mdb")))
            << QStringLiteral("no table spotlog");
        QTest::newRow("truncated") << whole.left(whole.size() / 2) << QString();
        // The text begins with a zero byte, so the length has to be given or QByteArray would stop
        // at once: 4 bytes before the name plus 15 for "Standard Jet DB" make 19. The beginning
        // passes for a Jet file, but nothing usable follows.
        QTest::newRow("Jet header only")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(2000, '\0')
            << QString();
    }

    // These files fail after the user has agreed to the import. The start-up must then report the
    // failure in one critical message and leave the directory with the old file alone, byte for
    // byte.
    void refusedUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        JetProgramDirectory program(content);
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        QVERIFY(!startup().Main());
        QCOMPARE(mainWindows_, 0);
        QCOMPARE(recorder.messages().size(), 2);
        const ui::Message failure = recorder.messages().at(1);
        QCOMPARE(failure.icon, ui::MessageIcon::Critical);
        QVERIFY2(failure.text.startsWith(
                     QStringLiteral("Skyfolio.mdb could not be imported; it is unchanged.")),
                 qPrintable(failure.text));
        QVERIFY2(failure.text.contains(reason), qPrintable(failure.text));
        QCOMPARE(program.files(), QStringList{catalogue::CatalogueFileName});
        QCOMPARE(contentOf(program.catalogue()), program.original);
    }

    void failingWriteRenamesNothing()
    {
        JetProgramDirectory program(
            contentOf(jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb"))));
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        {
            // 64 * 1024 is 65536 bytes. The limit covers the whole process, so it starts after the
            // old file has been copied and ends with this block, before the checks. The block's
            // end also lifts it when the QVERIFY inside returns early.
            const FileSizeLimit limit(64 * 1024); // the new catalogue needs several times that
            QVERIFY(!startup().Main());
        }
        QCOMPARE(mainWindows_, 0);
        QCOMPARE(recorder.messages().size(), 2);
        QCOMPARE(recorder.messages().at(1).icon, ui::MessageIcon::Critical);
        QCOMPARE(program.files(), QStringList{catalogue::CatalogueFileName});
        QCOMPARE(contentOf(program.catalogue()), program.original);
    }

    // The damage is named; No leaves everything as it was, Yes imports with a report file.
    void damagedFileChoice_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("keep");
        const QString memoLoop = QStringLiteral("damaged/memo-lval-selfloop.mdb");
        const QString sp = QStringLiteral("(SP-LIA), Info: ");
        QTest::newRow("memo loops, no") << memoLoop << sp << false;
        QTest::newRow("memo loops, yes") << memoLoop << sp << true;
        QTest::newRow("memo unreadable, no")
            << QStringLiteral("damaged/memo-unreadable-lval.mdb") << sp << false;
        QTest::newRow("cut, no") << QStringLiteral("damaged/cut-by-one-byte.mdb")
                                 << QStringLiteral("The file is cut") << false;
        QTest::newRow("cut, yes") << QStringLiteral("damaged/cut-by-one-byte.mdb")
                                  << QStringLiteral(
                                         "(PR-GIJH), every column: the file's end cuts it off")
                                  << true;
        QTest::newRow("PicLoc Binary, no")
            << QStringLiteral("damaged/picloc-binary-type.mdb")
            << QStringLiteral("PicLoc: the column is declared Binary") << false;
        const QString airlineOle = QStringLiteral("typed/spotlog-airline-ole.mdb");
        const QString oleDamage = QStringLiteral(
            "Entry 1 (PH-BFA), Airline: the column is declared OLE Object, which holds no text");
        QTest::newRow("Airline OLE, no") << airlineOle << oleDamage << false;
        QTest::newRow("Airline OLE, yes") << airlineOle << oleDamage << true;
    }

    void damagedFileChoice()
    {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(bool, keep);
        JetProgramDirectory program(contentOf(jetTestFile(file)));
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        recorder.queueAnswer(keep ? ui::MessageAnswer::Yes : ui::MessageAnswer::No);
        // Main() must succeed exactly when the user chose to keep what could be read.
        QCOMPARE(startup().Main(), keep);

        // The messages come in a fixed order: import question, damage question, then the
        // cancellation or the report. After a Yes the offer to map picture folders may follow,
        // hence "at least".
        QVERIFY(recorder.messages().size() >= 3);
        const ui::Message question = recorder.messages().at(1);
        QCOMPARE(question.buttons, ui::MessageButtons::YesNo);
        QVERIFY2(question.text.startsWith(QStringLiteral("Skyfolio.mdb is damaged")),
                 qPrintable(question.text));
        QVERIFY2(question.text.contains(damage), qPrintable(question.text));
        db::DbEngine::instance().closeAll();
        if (!keep) {
            QVERIFY2(recorder.texts().at(2).contains(QStringLiteral("cancelled")),
                     qPrintable(recorder.texts().at(2)));
            QCOMPARE(program.files(), QStringList{catalogue::CatalogueFileName});
            QCOMPARE(contentOf(program.catalogue()), program.original);
            return;
        }
        const QString report = QStringLiteral("Skyfolio.import-report.txt");
        QVERIFY2(recorder.texts().at(2).contains(report), qPrintable(recorder.texts().at(2)));
        // The report comes first because files() sorts by name, and "import" precedes "jet".
        QCOMPARE(program.files(), QStringList{report} + KeptAndNew);
        QCOMPARE(contentOf(program.file(QStringLiteral("Skyfolio.jet.mdb"))), program.original);
        QVERIFY2(QString::fromUtf8(contentOf(program.file(report))).contains(damage),
                 qPrintable(QString::fromUtf8(contentOf(program.file(report)))));
        QCOMPARE(db::sniffFileKind(program.catalogue()), db::FileKind::PlainSqlite);
    }

    void cancelButton()
    {
        QTemporaryDir scripts;
        catalogue::setJetReaderSetup(hangingJetReader(scripts.filePath(QStringLiteral("reader"))));
        JetProgramDirectory program(
            contentOf(jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb"))));
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        const CancelClicker clicker;
        QVERIFY(!startup().Main());
        QCOMPARE(clicker.clicks, 1);
        QCOMPARE(mainWindows_, 0);
        QCOMPARE(recorder.messages().size(), 2);
        QCOMPARE(recorder.texts().at(1),
                 QStringLiteral("Skyfolio.mdb could not be imported; it is unchanged.\n\nThe "
                                "import was cancelled."));
        QCOMPARE(program.files(), QStringList{catalogue::CatalogueFileName});
        QCOMPARE(contentOf(program.catalogue()), program.original);
    }

    void readerHangsOrDies_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("reason");
        // The watchdog is short where it is what ends the reading; where the entry count or the
        // reader's end ends it, the watchdog leaves room for the real reader's first silent pass
        // and for a slow machine (a sanitizer build under load).
        QTest::addColumn<int>("watchdogMs");
        const auto watchdog = 300ms;
        QTest::newRow("hangs") << hangPast(watchdog)
                               << QStringLiteral("made no progress for 0.3 seconds")
                               << int(watchdog.count());
        QTest::newRow("hangs mid-table")
            << QStringLiteral("\"$READER\" \"$@\" | head -n 100\n") + hangPast(watchdog)
            << QStringLiteral("made no progress") << int(watchdog.count());
        QTest::newRow("repeats a row for ever")
            << QStringLiteral("\"$READER\" \"$@\" > \"$0.out\"\nhead -n 2 \"$0.out\"\nrow=$(sed -n "
                              "3p \"$0.out\")\nwhile :; do echo \"$row\"; done")
            << QStringLiteral("more entries than table spotlog records (505)") << 60000;
        QTest::newRow("crashes mid-table")
            << QStringLiteral("\"$READER\" \"$@\" | head -n 100\nkill -KILL $$")
            << QStringLiteral("ended abnormally") << 60000;
    }

    void readerHangsOrDies()
    {
        QFETCH(QString, script);
        QFETCH(QString, reason);
        QFETCH(int, watchdogMs);
        QTemporaryDir scripts;
        jet::JetReaderSetup failing = testJetReader(std::chrono::milliseconds(watchdogMs));
        failing.program = writeReaderScript(scripts.filePath(QStringLiteral("reader")), script);
        catalogue::setJetReaderSetup(failing);
        JetProgramDirectory program(
            contentOf(jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb"))));
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        QVERIFY(!startup().Main());
        QCOMPARE(recorder.messages().size(), 2);
        QCOMPARE(recorder.messages().at(1).icon, ui::MessageIcon::Critical);
        QVERIFY2(recorder.texts().at(1).contains(reason), qPrintable(recorder.texts().at(1)));
        QVERIFY2(recorder.texts().at(1).contains(QStringLiteral("The file is damaged.")),
                 qPrintable(recorder.texts().at(1)));
        QCOMPARE(program.files(), QStringList{catalogue::CatalogueFileName});
        QCOMPARE(contentOf(program.catalogue()), program.original);
    }

    // Last: a termination signal stays requested for the rest of the run.
    void terminationSignalCancels()
    {
        QTemporaryDir scripts;
        catalogue::setJetReaderSetup(hangingJetReader(scripts.filePath(QStringLiteral("reader"))));
        JetProgramDirectory program(
            contentOf(jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb"))));
        MessageRecorder recorder;
        recorder.queueAnswer(ui::MessageAnswer::Yes);
        ui::quitOnTerminationSignals();
        QTimer terminate;
        QObject::connect(&terminate, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->findChild<QPushButton *>(QStringLiteral("cmdCancelImport"))) {
                    terminate.stop();
                    ::raise(SIGTERM);
                }
            }
        });
        terminate.start(20);
        QVERIFY(!startup().Main());
        QVERIFY(ui::terminationRequested());
        QCOMPARE(recorder.messages().size(), 2);
        QVERIFY2(recorder.texts().at(1).endsWith(QStringLiteral("The import was cancelled.")),
                 qPrintable(recorder.texts().at(1)));
        QCOMPARE(program.files(), QStringList{catalogue::CatalogueFileName});
        QCOMPARE(contentOf(program.catalogue()), program.original);
    }

private:
    catalogue::modGlobals startup()
    {
        return catalogue::modGlobals([this] { ++mainWindows_; },
                                     [this] {
                                         auto window = std::make_unique<QWidget>();
                                         // Owned by the window through its parent, so it needs no
                                         // delete. A new QProgressBar runs from 0 to 100, which is
                                         // why a finished import must end at 100.
                                         auto *bar = new QProgressBar(window.get());
                                         connect(bar, &QProgressBar::valueChanged, this,
                                                 [this](int value) { progress_ << value; });
                                         return window;
                                     });
    }

    // Stays 0 whenever the start-up refuses or is cancelled.
    int mainWindows_ = 0;
    // The values the progress bar took, oldest first.
    QList<int> progress_;
};

// Supplies a main() with a QApplication, which the dialogs and the progress window need.
QTEST_MAIN(JetStartupTest)
#include "tst_jetstartup.moc"
