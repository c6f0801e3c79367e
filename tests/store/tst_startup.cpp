// The start-up routine: file checks, column upgrade, login and their messages.
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/schemaupgrade.h"
#include "catalogue/schema/sightings.h"
#include "catalogue/startup/frmlogin.h"
#include "catalogue/startup/modglobals.h"
#include "catalogue/store/globals.h"
#include "platform/db/collation.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/files/fileops.h"
#include "shared/programdirectory.h"
#include "tests/support/stockshell.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/tmpfs.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <algorithm>
#include <optional>

using catalogue::Layout;

// Lets a QTest data row carry a Layout, as addColumn<Layout> and QFETCH in upgrade need. The macro
// specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Layout)

namespace {

// A protected catalogue at a path this process has never opened, so no password is known.
struct ProtectedProgramDirectory
{
    // Builds the protected catalogue elsewhere and copies only its file into directory. The
    // members are initialised before this body runs, so path() already works here. The temporary
    // directory goes when the struct does, so the struct has to outlive the start-up that uses it.
    explicit ProtectedProgramDirectory(Layout layout)
    {
        const TestCatalogue made(CatalogueRecipe{.layout = layout,
                                                 .password = QStringLiteral("Tr0mso"),
                                                 .entries = 3,
                                                 .pictures = 0,
                                                 .largePictures = 0});
        // Connections are closed before the copy, so that nothing this process holds open can
        // write to the file meanwhile.
        db::DbEngine::instance().closeAll();
        QFile::copy(made.path(), path());
    }
    QString path() const { return directory.filePath(catalogue::CatalogueFileName); }
    QTemporaryDir directory;
};

// Finds the box and the button by object name. click() emits its signal before it returns, so a
// caller can look at the dialog's reaction on the next line, as loginWrongThenRight does with the
// selected text.
void typePasswordAndPress(QWidget *dialog, const QString &password, const char *buttonName)
{
    auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    box->setText(password);
    dialog->findChild<QPushButton *>(QString::fromLatin1(buttonName))->click();
}

// Reads the field names of spotlog through the engine, in the order the engine gives them.
// loginWrongThenRight passes no connect text although its catalogue is protected: it relies on the
// login having opened that path in this process already.
QStringList columns(const QString &path, const QString &connect = {})
{
    db::OpenOptions options;
    options.connect = connect;
    return db::DbEngine::instance()
        .openDatabase(path, options)
        ->fieldNames(QStringLiteral("spotlog"));
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The plain catalogue's entries, as a catalogue at path protected with the older key settings
// of our earlier files (4096) or of the stock tool (1024).
StockShellRun protectWithOldKey(const QString &plainPath, const QString &path,
                                const QString &password, int cipherPageSize)
{
    return runStockShell(plainPath, QStringLiteral("PRAGMA cipher_default_page_size = %1;\n"
                                                   "PRAGMA cipher_default_kdf_iter = 64000;\n"
                                                   "ATTACH DATABASE '%2' AS old KEY '%3';\n"
                                                   "SELECT sqlcipher_export('old');\n")
                                        .arg(cipherPageSize)
                                        .arg(path, password));
}

// The id of a process that has run and ended.
qint64 deadProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForStarted();
    // The id has to be read between the two waits, because QProcess reports 0 once the process has
    // finished. The second wait also collects the child, so its id no longer belongs to a process
    // when it is returned.
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this after each test function and, for a data-driven one, after each row. The
    // globals can hold LoginDatabase, so they are reset before the engine closes its connections.
    void cleanup()
    {
        catalogue::globals().reset();
        db::DbEngine::instance().closeAll();
        mainWindows_ = 0;
    }

    void missingCatalogue()
    {
        QTemporaryDir empty;
        shared::ProgramDirectory::setPath(empty.path());
        // An empty lock file alone would bring "Skyfolio already running", as the first row of
        // lockFilePresent shows. With the catalogue missing too, the single message expected below
        // proves that the missing file is what gets reported.
        QFile(QDir(empty.path()).filePath(catalogue::LockFileName)).open(QIODevice::WriteOnly);
        MessageRecorder recorder;
        QVERIFY(!startup().Main());
        QCOMPARE(recorder.texts(),
                 QStringList{
                     QStringLiteral("Skyfolio.mdb not found, you may use the recovery utility")});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Skyfolio"));
        QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Critical);
        QCOMPARE(mainWindows_, 0);
    }

    // A lock file holds lines of host name, space and process id. Of these rows only the last may
    // start, where the one line names this host and a process that has ended.
    void lockFilePresent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("starts");
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        const QByteArray live = QByteArray::number(QCoreApplication::applicationPid());
        const QByteArray dead = QByteArray::number(deadProcessId());
        QTest::newRow("empty: not ours to judge") << QByteArray() << false;
        QTest::newRow("a live process here") << host + ' ' + live + '\n' << false;
        // The id is that of the ended process, so only the foreign host name can be the reason for
        // refusing.
        QTest::newRow("another host") << "elsewhere.example " + dead + '\n' << false;
        // The dead process comes first, so a check that stopped after the first line would wrongly
        // let this row start.
        QTest::newRow("a live and a dead process")
            << host + ' ' + dead + '\n' + host + ' ' + live + '\n'
            << false;
        // The length is given because the constructor would otherwise stop at the first zero byte.
        // The 7 leading characters, the 3 written zeros and the literal's own terminator make 11.
        QTest::newRow("binary from another program")
            << QByteArray("\x01\x02 PC-1\0\0\0", 11) << false;
        QTest::newRow("a process here that ended") << host + ' ' + dead + '\n' << true;
    }

    void lockFilePresent()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, starts);
        TestCatalogue catalogue;
        shared::ProgramDirectory::setPath(catalogue.directory());
        // Emptied beforehand, so that a notice found after Main can only come from this run.
        catalogue::globals().StartupNotice.clear();
        QFile lock(catalogue.lockFilePath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(content);
        // Closing flushes the content to disk, so that Main reads all of it.
        lock.close();
        MessageRecorder recorder;
        QCOMPARE(startup().Main(), starts);
        QCOMPARE(mainWindows_, starts ? 1 : 0);
        if (starts) {
            QVERIFY(recorder.texts().isEmpty());
            // Starting in spite of a leftover lock file shows no message box; the user is told
            // through StartupNotice instead.
            QVERIFY(!catalogue::globals().StartupNotice.isEmpty());
            return;
        }
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Skyfolio already running")});
        QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Critical);
        QVERIFY(QFile::exists(catalogue.lockFilePath())); // kept for its owner
    }

    // The rows run from the layout lacking the most columns to the current one, which lacks none,
    // so both a full upgrade and one with nothing to add are covered.
    void upgrade_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::newRow("without PicLoc, Pic and DateM") << Layout::WithoutPicLoc;
        QTest::newRow("without Pic and DateM") << Layout::WithoutPic;
        QTest::newRow("without DateM") << Layout::WithoutDateM;
        QTest::newRow("current") << Layout::Current;
    }

    void upgrade()
    {
        QFETCH(Layout, layout);
        TestCatalogue catalogue(CatalogueRecipe{.layout = layout});
        shared::ProgramDirectory::setPath(catalogue.directory());
        MessageRecorder recorder;
        QVERIFY(startup().Main());
        QCOMPARE(mainWindows_, 1);
        QCOMPARE(recorder.texts(), QStringList());
        QCOMPARE(columns(catalogue.path()), CurrentSpotlogColumns);
        QCOMPARE(catalogue.open()->userVersion(), catalogue::CurrentCatalogueVersion);
        QCOMPARE(catalogue::globals().UpgradeStarted, true);
    }

    // A file of a newer version is left for the program that wrote it.
    void newerCatalogueIsRefused()
    {
        TestCatalogue catalogue;
        catalogue.open()->setUserVersion(catalogue::CurrentCatalogueVersion + 1);
        startRefused(catalogue,
                     QStringLiteral("Skyfolio.mdb was written by a newer version of Skyfolio"),
                     ui::MessageIcon::Critical, FileKept::Unchanged);
    }

    void columnNamedInOtherLetterCase()
    {
        TestCatalogue catalogue(CatalogueRecipe{.layout = Layout::WithoutPicLoc});
        catalogue.open()->execute(
            QStringLiteral("ALTER TABLE spotlog ADD COLUMN Picloc TEXT(255)"));
        startRefused(catalogue, QStringLiteral("Error:3380 "), ui::MessageIcon::None,
                     FileKept::Unchecked);
    }

    // The engine would run stored code on the program's own reads and writes.
    void catalogueHoldingCodeIsRefused_data()
    {
        QTest::addColumn<QString>("statement");
        // The kind and quoted name of the stored object, as they must follow the fixed part of the
        // message.
        QTest::addColumn<QString>("found");
        QTest::newRow("trigger") << QStringLiteral("create trigger emptied after update on spotlog "
                                                   "begin delete from spotlog; end")
                                 << QStringLiteral("trigger \"emptied\"");
        QTest::newRow("view") << QStringLiteral("create view everything as select * from spotlog")
                              << QStringLiteral("view \"everything\"");
        QTest::newRow("virtual table")
            << QStringLiteral("create virtual table notes using fts4(body)")
            << QStringLiteral("virtual table \"notes\"");
    }

    void catalogueHoldingCodeIsRefused()
    {
        QFETCH(QString, statement);
        QFETCH(QString, found);
        TestCatalogue catalogue(CatalogueRecipe{.layout = Layout::WithoutPicLoc, .entries = 3});
        catalogue.open()->execute(statement);
        startRefused(catalogue,
                     QStringLiteral("Skyfolio.mdb holds stored code, which a catalogue never "
                                    "does: ") +
                         found,
                     ui::MessageIcon::Critical, FileKept::Unchanged); // not upgraded either
        QVERIFY(!QFile::exists(catalogue.lockFilePath()));
    }

    // A catalogue written by another program has none of our order keys and indexes: the
    // keys and then each index are made as numbered steps whose share of the bar moves while
    // the engine works on them.
    void missingIndexesAreMadeStepByStep()
    {
        // There must be enough entries for a step to report more than once, since the test demands
        // progress inside a step and not just between steps.
        const TestCatalogue made(
            CatalogueRecipe{.entries = 20000, .pictures = 0, .largePictures = 0});
        // Leaves a catalogue as another program would have written it, so that ensureIndexes has
        // everything to make.
        made.keepOnlySpotlog();
        const auto database = made.open();

        const auto cacheSize = [&] {
            qint64 size = 0;
            database->scan(QStringLiteral("PRAGMA cache_size"), [&](const db::Statement &row) {
                size = row.int64(0);
                return false;
            });
            return size;
        };
        // SQLite reads a negative cache size as KiB, so this is 2 MiB. Setting it explicitly lets
        // the check after the build show that ensureIndexes restores the connection's own setting.
        database->execute(QStringLiteral("PRAGMA cache_size = -2048"));

        // One call of the progress callback: the step, counted from 1, the number of steps, and
        // the finished share of that step from 0 to 1.
        struct Report
        {
            int index, indexes;
            double done;
        };
        std::vector<Report> reports;
        // Stays -1 if no report arrives, which cannot be mistaken for the expected count of 0.
        qint64 keyedAtFirstReport = -1;
        // The first report also counts the keys over the same connection, from inside the
        // callback. Later reports skip the count, so the value keeps describing the very start of
        // the work.
        catalogue::ensureIndexes(*database, [&](int index, int indexes, double done) {
            if (reports.empty())
                database->scan(QStringLiteral("select count(*) from spotlog_sortkeys"),
                               [&](const db::Statement &row) {
                                   keyedAtFirstReport = row.int64(0);
                                   return false;
                               });
            reports.push_back({index, indexes, done});
        });

        // One step per index, plus one for the keys, which are made first.
        const int wanted = int(catalogue::catalogueIndexes().size()) + 1;
        QVERIFY(!reports.empty());
        QCOMPARE(reports.front().index, 1);
        QCOMPARE(keyedAtFirstReport, 0); // the bar moves while the keys to rank are read
        QCOMPARE(reports.back().index, wanted);
        bool movedWithinAnIndex = false;
        // Compares each report with the one before it. Within a step the share may not fall; a new
        // step must be the next number and begin at 0. So (1, 0.0), (1, 0.5), (2, 0.0) passes,
        // while (1, 0.5), (3, 0.0) fails because step 2 was skipped.
        for (size_t i = 1; i < reports.size(); ++i) {
            const Report &before = reports[i - 1], &now = reports[i];
            QCOMPARE(now.indexes, wanted);
            if (now.index == before.index) {
                QVERIFY(now.done >= before.done);
                movedWithinAnIndex = movedWithinAnIndex || now.done > 0;
            } else {
                QCOMPARE(now.index, before.index + 1);
                QCOMPARE(now.done, 0.0);
            }
            QVERIFY(now.done <= 1.0);
        }
        QVERIFY(movedWithinAnIndex);
        QCOMPARE(cacheSize(), -2048); // the build's own room is given back

        QStringList present;
        database->scan(QStringLiteral("select name from sqlite_master where type = 'index'"),
                       [&](const db::Statement &row) {
                           present << row.value(0).toString();
                           // Returning true goes on to the next row, so that all the index names
                           // are collected.
                           return true;
                       });
        for (const catalogue::CatalogueIndex &index : catalogue::catalogueIndexes())
            QVERIFY2(present.contains(index.name), qPrintable(index.name));

        // The old reports are dropped, so anything in the list after the second call would mean
        // that work was done again.
        reports.clear();
        catalogue::ensureIndexes(*database, [&](int index, int indexes, double done) {
            reports.push_back({index, indexes, done});
        });
        QVERIFY(reports.empty()); // nothing left to make
    }

    // Earlier versions indexed spotlog itself in their own case-blind order, which the stock
    // shell finds broken once two names differ only by the case of a letter beyond ASCII. The
    // first open replaces those indexes with the keyed ones and the binary ones of its own, even
    // one of the same name, and the order stays case-blind.
    void earlierIndexesGiveWayToKeys()
    {
        const TestCatalogue made(CatalogueRecipe{.entries = 40, .pictures = 0, .largePictures = 0});
        made.keepOnlySpotlog();
        QList<QVariantMap> entries;
        for (const char *name : {"über", "Über", "äero", "ÄERO", "Äero"})
            entries << QVariantMap{{QStringLiteral("Airline"), QString::fromUtf8(name)}};
        made.insert(entries);
        made.open()->execute(QStringLiteral("CREATE INDEX spotlog_default_order ON spotlog (") +
                             catalogue::DefaultOrderColumns.join(QLatin1Char(',')) +
                             QLatin1Char(')'));
        made.open()->execute(
            QStringLiteral("CREATE INDEX spotlog_values_airline ON spotlog (Airline)"));
        db::DbEngine::instance().closeAll();
        const QString check = QStringLiteral("PRAGMA integrity_check;");
        QVERIFY(runStockShell(made.path(), check).output != QLatin1String("ok"));

        const auto database = made.open();
        catalogue::ensureIndexes(*database);
        const auto entriesInOrder =
            database->openRecordset(catalogue::CatalogueQuery::allRecords().select());
        QStringList airlines;
        for (; !entriesInOrder->eof(); entriesInOrder->moveNext())
            airlines << entriesInOrder->value(QStringLiteral("Airline")).toString();
        QCOMPARE(airlines.size(), 45);
        // In the language's order, which ignores case.
        QVERIFY(std::is_sorted(
            airlines.begin(), airlines.end(), [](const QString &a, const QString &b) {
                const db::Collation &collation = db::Collation::current();
                return collation.sortKey(a.toStdString()) < collation.sortKey(b.toStdString());
            }));
        db::DbEngine::instance().closeAll();
        QCOMPARE(runStockShell(made.path(), check).output, QStringLiteral("ok"));
        QCOMPARE(runStockShell(made.path(), QStringLiteral("SELECT group_concat(sql, '; ') FROM "
                                                           "sqlite_master WHERE tbl_name = "
                                                           "'spotlog' AND type = 'index';"))
                     .output,
                 QStringLiteral("CREATE INDEX spotlog_values_airline ON spotlog (Airline COLLATE "
                                "BINARY); CREATE INDEX spotlog_values_country ON spotlog (Country "
                                "COLLATE BINARY); CREATE INDEX spotlog_values_type ON spotlog "
                                "(Type COLLATE BINARY)"));
    }

    // Entries keyed one by one in front of all others leave the indexes' pages part full; the
    // next open makes the indexes again, packed as a first open makes them, and the open after
    // that has nothing to make.
    void sparseIndexesAreMadeAgainPacked()
    {
        const TestCatalogue made(
            CatalogueRecipe{.entries = 1000, .pictures = 0, .largePictures = 0});
        const auto usedPages = [](db::Database &database) {
            qint64 pages = 0, free = 0;
            database.scan(QStringLiteral("PRAGMA page_count"), [&](const db::Statement &row) {
                pages = row.int64(0);
                return false;
            });
            database.scan(QStringLiteral("PRAGMA freelist_count"), [&](const db::Statement &row) {
                free = row.int64(0);
                return false;
            });
            return pages - free;
        };
        {
            const auto database = made.open();
            catalogue::ensureIndexes(*database);
            const auto entries = database->openRecordset(QStringLiteral("spotlog"));
            for (int i = 0; i < 900; ++i) { // each sorting before all others, keyed at once
                entries->addNew();
                entries->setValue(QStringLiteral("Airline"),
                                  QStringLiteral("%1").arg(900 - i, 5, 10, QLatin1Char('0')));
                entries->update();
                catalogue::findSightings(*database, QStringLiteral("PH-BUA"));
            }
        }
        db::DbEngine::instance().closeAll();
        const QString afresh = made.path() + QStringLiteral(".afresh");
        QVERIFY(QFile::copy(made.path(), afresh));
        {
            const auto database = db::DbEngine::instance().openDatabase(afresh);
            database->execute(QStringLiteral("DROP TABLE spotlog_sortkeys"));
            catalogue::ensureIndexes(*database);
        }
        const auto database = made.open();
        const double grown = double(usedPages(*database));
        int reports = 0;
        catalogue::ensureIndexes(*database, [&](int, int, double) { ++reports; });
        QVERIFY(reports > 0); // made again, with progress
        const double packed = double(usedPages(*database));
        const double keyedAfresh =
            double(usedPages(*db::DbEngine::instance().openDatabase(afresh)));
        QVERIFY2(grown > 1.1 * keyedAfresh, qPrintable(QString::number(grown / keyedAfresh)));
        QVERIFY2(packed <= 1.1 * keyedAfresh, qPrintable(QString::number(packed / keyedAfresh)));
        reports = 0;
        catalogue::ensureIndexes(*database, [&](int, int, double) { ++reports; });
        QCOMPARE(reports, 0);
    }

    // The count of entries keyed one by one is a hint beside the keys: another program that
    // deletes or spoils it costs at most one rebuild too many or too few, and a rebuild that
    // cannot write (the file busy) leaves every entry readable and is tried again next time.
    void keyedOneByOneCountIsOnlyAHint_data()
    {
        QTest::addColumn<QString>("foreignWrite");
        QTest::addColumn<bool>("madeAgain");
        QTest::newRow("deleted") << QStringLiteral("delete from spotlog_sortkeys_state where "
                                                   "name = 'keyed_one_by_one'")
                                 << false;
        QTest::newRow("not a number") << QStringLiteral("update spotlog_sortkeys_state set value = "
                                                        "'many' where name = 'keyed_one_by_one'")
                                      << false;
        QTest::newRow("far too high") << QStringLiteral("update spotlog_sortkeys_state set value = "
                                                        "1e12 where name = 'keyed_one_by_one'")
                                      << true;
    }

    void keyedOneByOneCountIsOnlyAHint()
    {
        QFETCH(QString, foreignWrite);
        QFETCH(bool, madeAgain);
        const TestCatalogue made(
            CatalogueRecipe{.entries = 600, .pictures = 0, .largePictures = 0});
        const auto database = made.open();
        catalogue::ensureIndexes(*database);
        made.insert(QList<QVariantMap>(300, {{QStringLiteral("Airline"), QStringLiteral("0")}}));
        QCOMPARE(database->openRecordset(catalogue::CatalogueQuery::allRecords().select())
                     ->recordCount(),
                 900); // keyed one by one as the order is read
        const auto foreign = made.open();
        foreign->execute(foreignWrite);

        foreign->beginTrans(); // another program writing: the rebuild cannot
        foreign->execute(QStringLiteral("update spotlog set Airline = Airline where rowid = 1"));
        int reports = 0;
        const auto counting = [&](int, int, double) { ++reports; };
        bool failed = false;
        try {
            catalogue::ensureIndexes(*database, counting);
        } catch (const db::DbError &) {
            failed = true;
        }
        QCOMPARE(failed, madeAgain);
        QCOMPARE(database->openRecordset(catalogue::CatalogueQuery::allRecords().select())
                     ->recordCount(),
                 900);
        foreign->rollback();

        reports = 0;
        catalogue::ensureIndexes(*database, counting);
        QCOMPARE(reports > 0, madeAgain);
        reports = 0;
        catalogue::ensureIndexes(*database, counting);
        QCOMPARE(reports, 0);
    }

    void loginWrongThenRight()
    {
        ProtectedProgramDirectory program(Layout::WithoutDateM);
        shared::ProgramDirectory::setPath(program.directory.path());
        MessageRecorder recorder;
        QString selectedAfterWrongPassword;
        whenModalShown([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Skyfolio-Login"));
            typePasswordAndPress(dialog, QStringLiteral("tromso"), "cmdOK"); // letter case counts
            selectedAfterWrongPassword =
                dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->selectedText();
            typePasswordAndPress(dialog, QStringLiteral("Tr0mso"), "cmdOK");
        });
        QVERIFY(startup().Main());
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Invalid Password, try again!")});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Login"));
        QCOMPARE(selectedAfterWrongPassword, QStringLiteral("tromso"));
        QCOMPARE(mainWindows_, 1);
        QCOMPARE(columns(program.path()), CurrentSpotlogColumns); // upgraded after the login
        QVERIFY(catalogue::globals().LoginDatabase && catalogue::globals().LoginDatabase->isOpen());
        QCOMPARE(catalogue::globals().DatabasePath, program.path());
    }

    // A catalogue protected with older key settings is rewritten with the current ones at
    // its first login, and keeps every entry.
    void loginStrengthensAnOldKey_data()
    {
        QTest::addColumn<int>("cipherPageSize");
        QTest::newRow("ours, before the stronger key") << 4096;
        QTest::newRow("the stock tool's defaults") << 1024;
    }

    void loginStrengthensAnOldKey()
    {
        QFETCH(int, cipherPageSize);
        const QString password = QStringLiteral("Tr0mso");
        const TestCatalogue plain(CatalogueRecipe{.entries = 3});
        db::DbEngine::instance().closeAll();
        QTemporaryDir program;
        const QString path = program.filePath(catalogue::CatalogueFileName);
        const StockShellRun encrypted =
            protectWithOldKey(plain.path(), path, password, cipherPageSize);
        QVERIFY2(encrypted.succeeded, qPrintable(encrypted.errors));
        shared::ProgramDirectory::setPath(program.path());
        whenModalShown([&](QWidget *dialog) { typePasswordAndPress(dialog, password, "cmdOK"); });

        QVERIFY(startup().Main());
        QCOMPARE(catalogue::globals().StartupNotice, QString());
        catalogue::globals().reset();
        db::DbEngine::instance().closeAll();
        const QString count = QStringLiteral("SELECT count(*) FROM spotlog;\n");
        const StockShellRun strong =
            runStockShell(path, stockShellKey(password, 4096, 256000) + count);
        QVERIFY2(strong.succeeded, qPrintable(strong.errors));
        QCOMPARE(strong.output, QStringLiteral("3"));
        QVERIFY(
            !runStockShell(path, stockShellKey(password, cipherPageSize, 64000) + count).succeeded);
        QCOMPARE(QDir(program.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{catalogue::CatalogueFileName});
    }

    // With no room for the rewritten copy, the catalogue keeps its old key and the start goes
    // on, saying why; neither the copy nor its journal is left beside the catalogue.
    void failedStrengtheningLeavesNothing()
    {
        const QString password = QStringLiteral("Tr0mso");
        // More than the engine's page cache holds (11 MB), so the copy's journal is written
        // before the disk fills.
        const TestCatalogue plain(CatalogueRecipe{.entries = 20000, .pictures = 0});
        db::DbEngine::instance().closeAll();
        QTemporaryDir made;
        const QString weak = made.filePath(catalogue::CatalogueFileName);
        const StockShellRun encrypted = protectWithOldKey(plain.path(), weak, password, 4096);
        QVERIFY2(encrypted.succeeded, qPrintable(encrypted.errors));
        Tmpfs disk(QString::number(QFileInfo(weak).size() + 512 * 1024)); // not two catalogues
        SKIP_WITHOUT(disk);
        const QString path = QDir(disk.path()).filePath(catalogue::CatalogueFileName);
        QVERIFY(QFile::copy(weak, path));
        shared::ProgramDirectory::setPath(disk.path());
        whenModalShown([&](QWidget *dialog) { typePasswordAndPress(dialog, password, "cmdOK"); });

        QVERIFY(startup().Main());
        QVERIFY2(catalogue::globals().StartupNotice.startsWith(
                     QStringLiteral("The catalogue's password protection could not be "
                                    "strengthened: ")),
                 qPrintable(catalogue::globals().StartupNotice));
        catalogue::globals().reset();
        db::DbEngine::instance().closeAll();
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{catalogue::CatalogueFileName});
        const StockShellRun old =
            runStockShell(path, stockShellKey(password, 4096, 64000) +
                                    QStringLiteral("SELECT count(*) FROM spotlog;\n"));
        QVERIFY2(old.succeeded, qPrintable(old.errors));
        QCOMPARE(old.output, QStringLiteral("20000"));
    }

    // What a password change killed halfway left beside the catalogue goes at the next start,
    // by the rule for temporaries: a copy that a change still writes stays, and its journal.
    void rekeyLeftoversGoAtStart_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("held");
        const QStringList both{QStringLiteral(".rekey"), QStringLiteral(".rekey-journal")};
        QTest::newRow("the copy and its journal") << both << false;
        QTest::newRow("the journal of a removed copy")
            << QStringList{QStringLiteral(".rekey-journal")} << false;
        QTest::newRow("a copy still written") << both << true;
    }

    void rekeyLeftoversGoAtStart()
    {
        QFETCH(QStringList, left);
        QFETCH(bool, held);
        const TestCatalogue catalogue;
        shared::ProgramDirectory::setPath(catalogue.directory());
        std::optional<files::HeldTemporary> writing;
        QStringList names;
        for (const QString &suffix : left) {
            const QString path = catalogue.path() + suffix;
            names << QFileInfo(path).fileName();
            if (held && suffix == QLatin1String(".rekey")) {
                writing.emplace(path);
                QVERIFY(writing->isMade());
                continue;
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("left by a killed run") > 0);
        }
        QVERIFY(startup().Main());
        QCOMPARE(QDir(catalogue.directory())
                     .entryList({QStringLiteral("*.rekey*")}, QDir::Files | QDir::Hidden),
                 held ? names : QStringList());
    }

    // Cancelling is a quiet end: Main fails without a message or a main window, and no lock file
    // stays behind to block the next start.
    void loginCancelled()
    {
        ProtectedProgramDirectory program(Layout::Current);
        shared::ProgramDirectory::setPath(program.directory.path());
        MessageRecorder recorder;
        whenModalShown(
            [](QWidget *dialog) { typePasswordAndPress(dialog, QString(), "cmdCancel"); });
        QVERIFY(!startup().Main());
        QCOMPARE(recorder.texts(), QStringList());
        QCOMPARE(mainWindows_, 0);
        QVERIFY(!QFile::exists(QDir(program.directory.path()).filePath(catalogue::LockFileName)));
    }

private:
    // Makes a fresh start-up object whose callback only counts, so the tests learn that a main
    // window was asked for without one being built. The callback captures this, which outlives the
    // temporary on which Main is called.
    catalogue::modGlobals startup()
    {
        return catalogue::modGlobals([this] { ++mainWindows_; });
    }

    enum class FileKept { Unchanged, Unchecked };

    // Starts on the catalogue: no main window, and one message that starts so.
    void startRefused(const TestCatalogue &catalogue, const QString &messageStart,
                      ui::MessageIcon icon, FileKept kept)
    {
        db::DbEngine::instance().closeAll();
        const QByteArray before = contentOf(catalogue.path());
        shared::ProgramDirectory::setPath(catalogue.directory());
        MessageRecorder recorder;
        QVERIFY(!startup().Main());
        QCOMPARE(mainWindows_, 0);
        QCOMPARE(recorder.messages().size(), 1);
        QVERIFY2(recorder.texts().first().startsWith(messageStart),
                 qPrintable(recorder.texts().first()));
        QCOMPARE(recorder.messages().first().icon, icon);
        if (kept == FileKept::Unchanged)
            QCOMPARE(contentOf(catalogue.path()), before);
    }

    // Set back to 0 by cleanup, so each data row can compare it with 0 or 1.
    int mainWindows_ = 0;
};

// Supplies a main() with an application object, which the login dialog needs. The moc file is
// included after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
