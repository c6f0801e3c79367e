// Opening catalogue files: file kinds, passwords, the lock file and other processes.
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/filekind.h"
#include "platform/db/lockfile.h"
#include "platform/db/recordset.h"
#include "tests/support/stockshell.h"
#include "tests/support/testcatalogue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTest>
#include <functional>
#include <sqlcipher/sqlite3.h>
#include <utility>

using db::DbEngine;
using db::OpenOptions;

namespace {

// Gives the number of the DbError that opening throws, or 0 when the open succeeds. The database
// returned by the engine is a temporary that goes at the end of the statement, so a successful
// probe keeps no handle of its own.
int openError(const QString &path, const OpenOptions &options = {})
{
    try {
        DbEngine::instance().openDatabase(path, options);
    } catch (const db::DbError &error) {
        return error.number();
    }
    return 0;
}

// Opens the file anew, so a test that checks both number and text goes through the open twice. A
// successful open gives an empty text, in which a search for a word fails.
QString openDescription(const QString &path, const OpenOptions &options = {})
{
    try {
        DbEngine::instance().openDatabase(path, options);
    } catch (const db::DbError &error) {
        return error.description();
    }
    return {};
}

OpenOptions withPassword(const QString &password, bool exclusive = false)
{
    OpenOptions options;
    // The password goes in unquoted as the last part, so one that holds ';' or '=' stays as it is,
    // and everything after "pwd=" has to be read as the password. An empty password still gives
    // the part ";pwd=".
    options.connect = QStringLiteral(";pwd=") + password;
    options.exclusive = exclusive;
    return options;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator generator(42);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// A second process holding a catalogue open.
class Holder
{
public:
    // Blocks until the holder program has written something or ten seconds have passed. "ready"
    // means that the open and the step for the mode have succeeded, "error N" carries the number
    // of the DbError, and an empty answer means that nothing came. The tests compare the answer
    // before they rely on the lock.
    Holder(const QString &path, const QString &mode, const QString &password = {})
    {
        QStringList args{path, mode};
        if (!password.isEmpty())
            args << password;
        process_.start(QStringLiteral(LOCKHOLDER_PATH), args);
        process_.waitForReadyRead(10000);
        answer_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    // Leaving a scope ends the other process and waits for it. The tests put holders in blocks for
    // this reason and look at the lock file after the closing brace.
    ~Holder() { release(); }
    const QString &answer() const { return answer_; }
    // A line to the holder: "committing-briefly" starts ending its commit on it.
    void send(const QByteArray &line)
    {
        // The holder reads whole lines, so without the line break it would go on waiting. Only the
        // writing is waited for here, not what the holder does with the line.
        process_.write(line + '\n');
        process_.waitForBytesWritten(10000);
    }
    // Can be called by hand before the destructor calls it again, since a process that has ended
    // is left alone. The line break ends the holder's first read; closing the channel gives end of
    // input to the second read that "committing-briefly" makes after its commit.
    void release()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.write("\n");
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }
    // Gives the process no chance to close the database, so its lock file stays behind. The
    // destructor's release then finds the process not running and returns.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    QString answer_;
};

} // namespace

// The tests make their own catalogues or folders but share the one DbEngine instance, which
// remembers passwords for the rest of the run. A test that needs a file without such a history
// works on a copy under a new path. closeAll drops the engine's hold on the files but not the
// remembered passwords.
class DbEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void fileKinds_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("descriptionMentions");

        QByteArray jet(256, '\0');
        // The length is given because the literal holds zero bytes, at which a conversion from a
        // plain C string would stop. Four leading bytes and the 15 characters of the name make 19.
        jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
        QByteArray ace(256, '\0');
        ace.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard ACE DB", 19));
        QTest::newRow("empty file") << QByteArray() << int(db::UnrecognizedFormat) << "empty";
        QTest::newRow("Access Jet file") << jet << int(db::UnrecognizedFormat) << "Access";
        QTest::newRow("Access ACE file") << ace << int(db::UnrecognizedFormat) << "Access";
        QTest::newRow("random bytes")
            << randomBytes(1000) << int(db::UnrecognizedFormat) << "not a catalogue";
        // One page of 4096 bytes without a known signature, which is also how an encrypted file
        // looks from outside. The answer must still be the format error and not a wrong password.
        QTest::newRow("a text file of whole pages")
            << QByteArray(4096, 'a') << int(db::UnrecognizedFormat) << "not a catalogue";
        QTest::newRow("zeros") << QByteArray(8192, '\0') << int(db::UnrecognizedFormat)
                               << "not a catalogue";
        // The 16 bytes of the signature are right and 4080 random ones fill the page to 4096, so
        // the file passes for a database and must be reported as damaged, not as foreign.
        QTest::newRow("corrupt database") << QByteArray("SQLite format 3\0", 16) + randomBytes(4080)
                                          << int(db::CannotOpen) << "corrupt";
    }

    void fileKinds()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, error);
        QFETCH(QString, descriptionMentions);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Skyfolio.mdb"));
        writeFile(path, contents);
        QCOMPARE(openError(path), error);
        QVERIFY2(openDescription(path).contains(descriptionMentions),
                 qPrintable(openDescription(path)));
        // A refused open must take its lock file away again, or the folder would look as if the
        // catalogue were in use.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Skyfolio.ldb"))));
    }

    void missingAndFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(openError(dir.filePath(QStringLiteral("Skyfolio.mdb"))), int(db::FileNotFound));
        QCOMPARE(openError(dir.path()), int(db::CannotOpenNoPermission));
    }

    void processUsesSqlCipher()
    {
        // The statically linked engine, not a system library that happens to be loaded.
        QCOMPARE(QString::fromUtf8(sqlite3_libversion()), QStringLiteral(SQLITE_VERSION));
        TestCatalogue catalogue;
        const auto version =
            catalogue.open()->openRecordset(QStringLiteral("PRAGMA cipher_version"));
        QCOMPARE(version->recordCount(), 1);
        QVERIFY(!version->value(0).toString().isEmpty());
    }

    void passwords()
    {
        // The password contains ';' and '=', the characters that divide a connect string, so a
        // parser that splits at them would cut it short and fail the opens below.
        TestCatalogue catalogue(
            CatalogueRecipe{.password = QStringLiteral("s3cret;=x"), .entries = 3});
        DbEngine::instance().closeAll();
        // An encrypted file has no readable signature, so its first bytes allow no firmer answer
        // than "maybe". Only trying a key settles it.
        QCOMPARE(db::sniffFileKind(catalogue.path()), db::FileKind::MaybeEncrypted);

        // The maker's own run remembered it; a fresh copy of the file has no history.
        const QString copy = catalogue.directory() + QStringLiteral("/Copy.mdb");
        QVERIFY(QFile::copy(catalogue.path(), copy));
        QCOMPARE(openError(copy), int(db::InvalidPassword));
        QCOMPARE(openError(copy, withPassword(QStringLiteral("wrong"))), int(db::InvalidPassword));
        // The description must not repeat the password that was tried, because such texts get
        // shown to users.
        QVERIFY(!openDescription(copy, withPassword(QStringLiteral("wrong")))
                     .contains(QStringLiteral("wrong")));
        QCOMPARE(openError(copy, withPassword(QString())), int(db::InvalidPassword));

        const auto login = DbEngine::instance().openDatabase(
            copy, withPassword(QStringLiteral("s3cret;=x"), true));
        // No password is given here: the open uses the one that login brought. It also gets in
        // beside login's exclusive hold, because both belong to this process.
        const auto byPath = DbEngine::instance().openDatabase(copy);
        QCOMPARE(byPath->openRecordset(QStringLiteral("spotlog"))->recordCount(), 3);
        login->close();
        byPath->close();
        QCOMPARE(openError(copy), 0); // remembered for the rest of the run
    }

    // The right key on a cut-off file is no password matter.
    void protectedFileCutOff()
    {
        // The file has to be longer than the 8192 bytes copied below, which are two whole pages of
        // 4096. The first page can then still be decrypted and prove the key, while the rest of
        // the database is missing.
        TestCatalogue catalogue(
            CatalogueRecipe{.password = QStringLiteral("s3cret"), .entries = 400, .pictures = 0});
        DbEngine::instance().closeAll();
        const QString copy = catalogue.directory() + QStringLiteral("/Cut.mdb");
        QFile whole(catalogue.path());
        QVERIFY(whole.open(QIODevice::ReadOnly));
        writeFile(copy, whole.read(8192));
        QCOMPARE(openError(copy, withPassword(QStringLiteral("s3cret"))), int(db::CannotOpen));
        // The damage must not hide a wrong password: the same cut file gives the other error when
        // the key does not fit.
        QCOMPARE(openError(copy, withPassword(QStringLiteral("wrong"))), int(db::InvalidPassword));
    }

    void stockCipherSettingsOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stock.mdb"));
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        // The key has to be set before the first statement, as that is when the file is first
        // touched. No other cipher setting is given, so the file gets the library's own defaults.
        // 5 is the length of the key in bytes.
        sqlite3_key(raw, "stock", 5);
        QCOMPARE(
            sqlite3_exec(raw,
                         "create table spotlog (Airline TEXT); insert into spotlog values ('KLM');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);

        // A wrong password must give the same error here as on a file made with the engine's own
        // settings.
        QCOMPARE(openError(path, withPassword(QStringLiteral("other"))), int(db::InvalidPassword));
        const auto database =
            DbEngine::instance().openDatabase(path, withPassword(QStringLiteral("stock")));
        QCOMPARE(database->openRecordset(QStringLiteral("spotlog"))->value(0).toString(),
                 QStringLiteral("KLM"));
    }

    // What another SQLite program must be told to open a protected file: our page size and
    // 256,000 rounds of key derivation, for files made new and for files given a password.
    void protectedFilesUseTheStrongKeySettings_data()
    {
        QTest::addColumn<bool>("passwordGivenLater");
        QTest::newRow("made protected") << false;
        QTest::newRow("password given later") << true;
    }

    void protectedFilesUseTheStrongKeySettings()
    {
        QFETCH(bool, passwordGivenLater);
        const QString password = QStringLiteral("Kastrup");
        TestCatalogue catalogue(
            CatalogueRecipe{.password = passwordGivenLater ? QString() : password, .entries = 3});
        if (passwordGivenLater)
            DbEngine::instance().changePassword(catalogue.path(), QString(), password);
        // The engine lets go of the file before another program reads it.
        DbEngine::instance().closeAll();
        const QString count = QStringLiteral("SELECT count(*) FROM spotlog;\n");
        const StockShellRun strong =
            runStockShell(catalogue.path(), stockShellKey(password, 4096, 256000) + count);
        QVERIFY2(strong.succeeded, qPrintable(strong.errors));
        QCOMPARE(strong.output, QStringLiteral("3"));
        // The same password with 64,000 rounds must fail. Without this check the success above
        // would not show that the number of rounds matters to the file.
        QVERIFY(!runStockShell(catalogue.path(), stockShellKey(password, 4096, 64000) + count)
                     .succeeded);
    }

    // The key derived at the first open is used again only for the file it was derived for:
    // a file of the same password put in its place opens too, and a wrong password fails.
    void rememberedKeyFollowsTheFile()
    {
        const QString password = QStringLiteral("Gardermoen");
        TestCatalogue first(CatalogueRecipe{.password = password, .entries = 2});
        TestCatalogue second(CatalogueRecipe{.password = password, .entries = 5});
        DbEngine::instance().closeAll();
        const QString path = first.directory() + QStringLiteral("/Moved.mdb");
        QVERIFY(QFile::copy(first.path(), path));
        // Opens by path alone, so it works only with the password remembered from an earlier open.
        // The handles are temporaries, which leaves the file free to be replaced between two
        // calls.
        const auto entries = [&] {
            return DbEngine::instance()
                .openDatabase(path)
                ->openRecordset(QStringLiteral("spotlog"))
                ->recordCount();
        };
        // This is the one successful open that names the password; both calls of entries() depend
        // on it.
        DbEngine::instance().openDatabase(path, withPassword(password))->close();
        QCOMPARE(entries(), 2);
        // The passwords are equal, but SQLCipher gives a file its own random salt, so the key
        // derived for the first file does not fit the second. Reading 5 entries instead of 2 shows
        // that the key was derived anew from the remembered password.
        QVERIFY(QFile::remove(path) && QFile::copy(second.path(), path));
        QCOMPARE(entries(), 5);
        // Differs from the right password only in the case of its first letter. The remembered
        // password must not stand in for one that is given and wrong.
        QCOMPARE(openError(path, withPassword(QStringLiteral("gardermoen"))),
                 int(db::InvalidPassword));
    }

    // Takes one file through three changes: no password to "first", "first" to "second", and
    // "second" to none. While it is protected, a wrong or former password must fail, and after
    // each change the 4 entries must still be there.
    void changePassword()
    {
        TestCatalogue catalogue(CatalogueRecipe{.entries = 4});
        auto &engine = DbEngine::instance();
        const auto count = [&](const OpenOptions &options) {
            // Both handles are temporaries, so none of them is still open when the next
            // changePassword runs.
            return engine.openDatabase(catalogue.path(), options)
                ->openRecordset(QStringLiteral("spotlog"))
                ->recordCount();
        };

        engine.changePassword(catalogue.path(), QString(), QStringLiteral("first"));
        QCOMPARE(db::sniffFileKind(catalogue.path()), db::FileKind::MaybeEncrypted);
        QCOMPARE(openError(catalogue.path(), withPassword(QStringLiteral("wrong"))),
                 int(db::InvalidPassword));
        QCOMPARE(count(withPassword(QStringLiteral("first"))), 4);

        engine.changePassword(catalogue.path(), QStringLiteral("first"), QStringLiteral("second"));
        QCOMPARE(openError(catalogue.path(), withPassword(QStringLiteral("first"))),
                 int(db::InvalidPassword));
        QCOMPARE(count(withPassword(QStringLiteral("second"))), 4);

        engine.changePassword(catalogue.path(), QStringLiteral("second"), QString());
        QCOMPARE(db::sniffFileKind(catalogue.path()), db::FileKind::PlainSqlite);
        QCOMPARE(count({}), 4);
        // A change of password must leave no file with "rekey" in its name beside the catalogue.
        QCOMPARE(QDir(catalogue.directory()).entryList(QDir::Files).filter(QStringLiteral("rekey")),
                 QStringList());
    }

    void lockFileLife()
    {
        TestCatalogue catalogue;
        QVERIFY(!QFile::exists(catalogue.lockFilePath()));
        auto first = catalogue.open();
        QFile lock(catalogue.lockFilePath());
        QVERIFY(lock.open(QIODevice::ReadOnly));
        // The lock file can be read while it is held, and it names its holder by machine and
        // process number.
        const QString holder = QString::fromUtf8(lock.readAll());
        QVERIFY(holder.contains(QSysInfo::machineHostName()));
        QVERIFY(holder.contains(QString::number(QCoreApplication::applicationPid())));

        // Two handles in one process share one lock file. Closing the first must not remove it
        // while the second still needs it.
        auto second = catalogue.open();
        first->close();
        QVERIFY(QFile::exists(catalogue.lockFilePath()));
        second.reset(); // the last holder going away also releases the file
        QVERIFY(!QFile::exists(catalogue.lockFilePath()));

        const auto third = catalogue.open();
        const auto recordset = third->openRecordset(QStringLiteral("spotlog"));
        DbEngine::instance().closeAll(); // what the program's end does
        QVERIFY(!QFile::exists(catalogue.lockFilePath()));
        // The recordset outlives the database that closeAll has closed, so using it must throw
        // instead of reading through a closed connection.
        QVERIFY_THROWS_EXCEPTION(db::DbError, recordset->moveFirst());
    }

    void otherProcesses()
    {
        TestCatalogue catalogue;
        {
            Holder exclusive(catalogue.path(), QStringLiteral("exclusive"));
            QCOMPARE(exclusive.answer(), QStringLiteral("ready"));
            // The error depends on what is asked for: a shared open is told that the file is
            // opened exclusively, an exclusive one that it is in use.
            QCOMPARE(openError(catalogue.path()), int(db::OpenedExclusively));
            OpenOptions mine;
            mine.exclusive = true;
            QCOMPARE(openError(catalogue.path(), mine), int(db::FileInUse));
            Holder another(catalogue.path(), QStringLiteral("shared"));
            QCOMPARE(another.answer(), QStringLiteral("error 3356"));
        }
        QVERIFY(!QFile::exists(catalogue.lockFilePath()));
        {
            Holder shared(catalogue.path(), QStringLiteral("shared"));
            QCOMPARE(shared.answer(), QStringLiteral("ready"));
            auto mine = catalogue.open();
            QCOMPARE(mine->openRecordset(QStringLiteral("spotlog"))->recordCount(), 0);
            OpenOptions exclusive;
            exclusive.exclusive = true;
            QCOMPARE(openError(catalogue.path(), exclusive), int(db::FileInUse));
            // This ends our own share of the lock file. The check after it shows that the file
            // goes only with the last process.
            mine.reset();
            QVERIFY(QFile::exists(catalogue.lockFilePath())); // still used by the other process
            shared.release();
        }
        QVERIFY(!QFile::exists(catalogue.lockFilePath()));

        // A holder that dies leaves its file behind but holds nothing.
        Holder crashed(catalogue.path(), QStringLiteral("exclusive"));
        crashed.kill();
        QVERIFY(QFile::exists(catalogue.lockFilePath()));
        OpenOptions exclusive;
        exclusive.exclusive = true;
        // An exclusive open is the strictest test, since it would be refused if anything of the
        // dead process's hold still counted.
        QCOMPARE(openError(catalogue.path(), exclusive), 0);
    }

    // Another process committing keeps readers out for a moment: opening waits for it, opens
    // when the commit ends within the wait, and after a longer one says the file is in use
    // (not that it is foreign or the password wrong).
    void fileBeingWrittenByAnotherProcess_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("commitEndsDuringTheWait");
        for (const auto &[kind, password] :
             {std::pair{"plain", QString()}, std::pair{"protected", QStringLiteral("pw")}}) {
            // Two kinds of file with two lengths of commit make four rows. The protected kind
            // matters because a file that cannot be read yet could pass for one whose key is
            // wrong.
            QTest::addRow("%s, commit outlasts the wait", kind) << password << false;
            QTest::addRow("%s, commit ends during the wait", kind) << password << true;
        }
    }

    void fileBeingWrittenByAnotherProcess()
    {
        QFETCH(QString, password);
        QFETCH(bool, commitEndsDuringTheWait);
        TestCatalogue catalogue(CatalogueRecipe{.password = password, .entries = 2});
        // For the plain file this gives ";pwd=" with nothing after it, which must open it as if no
        // password had been named.
        const OpenOptions options = withPassword(password);
        // The key is derived now, so the open below reaches the file at once.
        DbEngine::instance().openDatabase(catalogue.path(), options)->close();
        {
            Holder committing(catalogue.path(),
                              commitEndsDuringTheWait ? QStringLiteral("committing-briefly")
                                                      : QStringLiteral("committing"),
                              password);
            QCOMPARE(committing.answer(), QStringLiteral("ready"));
            // The holder's 300 ms begin with this line and not with its start, so the time taken
            // to start the process does not use them up.
            if (commitEndsDuringTheWait)
                committing.send("open starts");
            QCOMPARE(openError(catalogue.path(), options),
                     commitEndsDuringTheWait ? 0 : int(db::FileInUse));
        }
        // The holder has ended with the block, and its open transaction with it. The same options
        // must now open the file, so a failed wait leaves nothing behind that blocks a later open.
        const auto database = DbEngine::instance().openDatabase(catalogue.path(), options);
        QCOMPARE(database->openRecordset(QStringLiteral("spotlog"))->recordCount(), 2);
    }

    // The start-up check for a lock file left behind by a crash never takes the file of a
    // catalogue this process has open for stale, nor loosens this process's hold on it.
    void ownLockFileIsNeverStale_data()
    {
        QTest::addColumn<bool>("exclusive");
        QTest::addColumn<QString>("otherMode");
        QTest::addColumn<QString>("otherAnswer");
        // Each row lets the other process ask for a mode that conflicts with ours. Two shared
        // holds would both be granted and would show nothing about the lock.
        QTest::newRow("held shared") << false << "exclusive"
                                     << "error 3045";
        QTest::newRow("held exclusively") << true << "shared"
                                          << "error 3356";
    }

    void ownLockFileIsNeverStale()
    {
        QFETCH(bool, exclusive);
        QFETCH(QString, otherMode);
        QFETCH(QString, otherAnswer);
        TestCatalogue catalogue;
        OpenOptions options;
        options.exclusive = exclusive;
        const auto mine = DbEngine::instance().openDatabase(catalogue.path(), options);
        QVERIFY(!db::LockHandle::removeIfStale(catalogue.path()));
        QVERIFY(QFile::exists(catalogue.lockFilePath()));
        // That the file is still there is not enough, because the check could have dropped the
        // lock and left the file. Only a second process that is refused shows that the hold is
        // whole.
        Holder other(catalogue.path(), otherMode);
        QCOMPARE(other.answer(), otherAnswer);
        QCOMPARE(mine->openRecordset(QStringLiteral("spotlog"))->recordCount(), 0);
    }

    void exclusiveInOwnProcessAllowsOpensByPath()
    {
        TestCatalogue catalogue;
        OpenOptions exclusive;
        exclusive.exclusive = true;
        // The handle is kept to the end of the test, since the exclusive hold lasts only as long
        // as it does.
        const auto login = DbEngine::instance().openDatabase(catalogue.path(), exclusive);
        // The probe joins this process's hold and is gone again at once. Its end must not release
        // the exclusive lock, which the refusal of the other process below confirms.
        QCOMPARE(openError(catalogue.path()), 0);
        Holder other(catalogue.path(), QStringLiteral("shared"));
        QCOMPARE(other.answer(), QStringLiteral("error 3356"));
    }
};

QTEST_MAIN(DbEngineTest)
#include "tst_dbengine.moc"
