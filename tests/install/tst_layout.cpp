// Where both programs find their files, portable and installed, and the first start.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/startup/modglobals.h"
#include "catalogue/store/globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/filekind.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/filedialog.h"
#include "recovery/form1.h"
#include "recovery/globals.h"
#include "shared/programdirectory.h"
#include "tests/support/jettestdata.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/mnemonics.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/tmpfs.h"
#include "tests/support/uitesting.h"
#include "tools/make-catalogue/cataloguemaker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <unistd.h>

using shared::ProgramDirectory;
using Layout = shared::ProgramDirectory::Layout;

// Makes the type known to Qt's meta-type system, which carries it through the data columns and
// QFETCH below.
Q_DECLARE_METATYPE(shared::ProgramDirectory::Layout)
Q_DECLARE_METATYPE(ui::MessageAnswer)

namespace {

// Compared as a whole with the first message of a portable start, so a change of wording in the
// program has to be made here too.
const QString NotFound = QStringLiteral("Skyfolio.mdb not found, you may use the recovery utility");

// Leaves an empty file at path, truncating one that is already there. A failing QVERIFY returns
// from this helper only: the test is marked as failed, but its next lines still run.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A missing or unreadable file gives the same empty array as an empty file. The cancelled-dialog
// row of firstStartBringsInTheOldCatalogue relies on this, as its path is empty before and after
// the start.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under folder, with its size and time, to see that nothing was written there.
QStringList snapshot(const QString &folder)
{
    QStringList files;
    // Folders and hidden entries are listed as well, so a new empty folder or a dot file also
    // changes the result.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        files << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order, and without sorting two snapshots of an unchanged tree could
    // differ.
    files.sort();
    return files;
}

// What the first-start window showed, filled in as it shows.
struct FirstStartSeen
{
    std::shared_ptr<int> windows = std::make_shared<int>(0);
    std::shared_ptr<QString> heading = std::make_shared<QString>();
    std::shared_ptr<QString> where = std::make_shared<QString>();
    std::shared_ptr<QString> defaultChoice = std::make_shared<QString>();
    std::shared_ptr<QStringList> mnemonicFaults = std::make_shared<QStringList>();
};

// Answers the first-start window, when it shows, by clicking the named button.
FirstStartSeen answerFirstStart(const QString &button)
{
    FirstStartSeen seen;
    whenModalShown([seen, button](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("FirstStartWindow"));
        ++*seen.windows;
        *seen.heading = dialog->findChild<QLabel *>(QStringLiteral("heading"))->text();
        *seen.where = dialog->findChild<QLabel *>(QStringLiteral("where"))->text();
        for (const QPushButton *choice : dialog->findChildren<QPushButton *>()) {
            if (choice->isDefault())
                *seen.defaultChoice = choice->objectName();
        }
        *seen.mnemonicFaults = mnemonicFaults();
        auto *chosen = dialog->findChild<QAbstractButton *>(button);
        QVERIFY(chosen && chosen->isVisible() && chosen->isEnabled());
        chosen->click();
    });
    return seen;
}

} // namespace

// An installed tree in a scratch root (usr/bin, usr/share/skyfolio) and a user's data home.
class LayoutTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. Replacing the two temporary folders removes the
    // trees of the row before, so no marker or catalogue carries over into the next layout
    // decision.
    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        home_ = std::make_unique<QTemporaryDir>();
        bin_ = root_->filePath(QStringLiteral("usr/bin"));
        QVERIFY(QDir().mkpath(bin_));
        QVERIFY(QDir().mkpath(root_->filePath(QStringLiteral("usr/share/skyfolio"))));
        // An installed program is expected to keep its data in the Skyfolio folder under this
        // variable. Pointing it at a scratch folder keeps the tests away from the data of the user
        // who runs them.
        qputenv("XDG_DATA_HOME", home_->path().toLocal8Bit());
        userData_ = QDir(home_->path()).filePath(QStringLiteral("Skyfolio"));
        mainWindows_ = 0;
    }

    // Runs after failed tests as well. The window goes first because it holds the catalogue, and
    // the databases are closed after it. Where no window was made, or a test has deleted it
    // already, the QPointer is null and the delete does nothing.
    void cleanup()
    {
        delete mainWindow_;
        catalogue::globals().reset();
        db::DbEngine::instance().closeAll();
        qunsetenv("XDG_DATA_HOME");
    }

    void layoutFollowsTheProgramFolder_data()
    {
        // The first two columns say which files lie beside the programs. Either one alone is
        // enough for the portable layout.
        QTest::addColumn<bool>("marker");
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<Layout>("expected");
        QTest::newRow("nothing beside the programs") << false << false << Layout::Installed;
        QTest::newRow("the marker") << true << false << Layout::Portable;
        QTest::newRow("a catalogue") << false << true << Layout::Portable;
        QTest::newRow("both") << true << true << Layout::Portable;
    }

    void layoutFollowsTheProgramFolder()
    {
        QFETCH(bool, marker);
        QFETCH(bool, catalogue);
        QFETCH(Layout, expected);
        if (marker)
            touch(QDir(bin_).filePath(shared::PortableMarkerFileName));
        if (catalogue)
            touch(QDir(bin_).filePath(catalogue::CatalogueFileName));
        // The files are in place before the folder is set, so the result does not depend on
        // whether ProgramDirectory looks at once or at the first question.
        ProgramDirectory::setExecutableDirectory(bin_);

        QCOMPARE(ProgramDirectory::layout(), expected);
        // The program folder and the paths of other programs stay in bin_ in both layouts; only
        // data and resources move.
        QCOMPARE(ProgramDirectory::path(), bin_);
        QCOMPARE(ProgramDirectory::programFilePath(QStringLiteral("skyfolio-help")),
                 QDir(bin_).filePath(QStringLiteral("skyfolio-help")));
        const bool portable = expected == Layout::Portable;
        // With nothing beside the programs, Skyfolio.mdb is expected in the user's Skyfolio folder
        // and no.jpg in usr/share/skyfolio of the scratch root. With the marker or a catalogue,
        // both are expected in usr/bin.
        const QString data = portable ? bin_ : userData_;
        const QString resources =
            portable ? bin_ : root_->filePath(QStringLiteral("usr/share/skyfolio"));
        QCOMPARE(ProgramDirectory::dataPath(), data);
        QCOMPARE(ProgramDirectory::resourcePath(), resources);
        for (const QString &name : {QStringLiteral("Skyfolio.mdb"), QStringLiteral("Skyfolio.ldb"),
                                    QStringLiteral("slide.ini")})
            QCOMPARE(ProgramDirectory::dataFilePath(name), QDir(data).filePath(name));
        for (const QString &name : {QStringLiteral("no.jpg"), QStringLiteral("Skyfolio.hlp"),
                                    QStringLiteral("actr.rpt"), QStringLiteral("1.avi")})
            QCOMPARE(ProgramDirectory::resourceFilePath(name), QDir(resources).filePath(name));
        // Recovery has to arrive at the same database file as the catalogue program, whatever the
        // layout.
        QCOMPARE(recovery::programDatabase(), QDir(data).filePath(QStringLiteral("Skyfolio.mdb")));
    }

    void readOnlyFolderWithCatalogueIsNotPortable()
    {
        // Root may write to any folder, so a read-only volume stands in for one it cannot.
        std::optional<Tmpfs> volume;
        QString folder = bin_;
        if (::geteuid() == 0) {
            volume.emplace(QStringLiteral("1m"));
            SKIP_WITHOUT(*volume);
            folder = volume->path();
        }
        // The catalogue has to be made before the folder turns read-only, since no file could be
        // added to it afterwards.
        touch(QDir(folder).filePath(catalogue::CatalogueFileName));
        QVERIFY(volume ? volume->remountReadOnly()
                       : QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        ProgramDirectory::setExecutableDirectory(folder);
        // The layout is read while the folder is read-only but compared only after its permissions
        // are back: a failing QCOMPARE returns at once and would leave a folder whose contents the
        // temporary directory could not remove.
        const Layout layout = ProgramDirectory::layout();
        if (!volume)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(layout, Layout::Installed);
    }

    void firstStart_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("messages"); // how each message begins
        QTest::newRow("installed, empty catalogue")
            << Layout::Installed << "startEmpty" << false << true << QStringList();
        QTest::newRow("installed, Cancel")
            << Layout::Installed << "cancel" << false << false << QStringList();
        QTest::newRow("installed, folder cannot be made")
            << Layout::Installed << "startEmpty" << true << false
            << QStringList{QStringLiteral("The catalogue could not be made")};
        // Portable: the program's own folder lost it, which its heading says as it always has.
        QTest::newRow("portable, empty catalogue")
            << Layout::Portable << "startEmpty" << false << true << QStringList();
        QTest::newRow("portable, Cancel")
            << Layout::Portable << "cancel" << false << false << QStringList();
    }

    // One window asks, and nothing else does on the way to an empty catalogue.
    void firstStart()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, choice);
        QFETCH(bool, blocked);
        QFETCH(bool, starts);
        QFETCH(QStringList, messages);
        const bool portable = layout == Layout::Portable;
        if (portable)
            touch(QDir(bin_).filePath(shared::PortableMarkerFileName));
        if (blocked)
            touch(userData_); // a file where the folder should be
        ProgramDirectory::setExecutableDirectory(bin_);
        const QStringList before = snapshot(root_->path());
        MessageRecorder recorder;
        const FirstStartSeen seen = answerFirstStart(choice);

        QCOMPARE(startup().Main(), starts);

        QCOMPARE(*seen.windows, 1);
        QCOMPARE(*seen.heading, portable ? NotFound : QStringLiteral("Welcome to Skyfolio."));
        const QString folder = portable ? bin_ : userData_;
        QVERIFY2(seen.where->contains(QDir::toNativeSeparators(folder)), qPrintable(*seen.where));
        QCOMPARE(*seen.defaultChoice, QStringLiteral("startEmpty"));
        QCOMPARE(*seen.mnemonicFaults, QStringList()); // every choice and Cancel by Alt key
        QCOMPARE(mainWindows_, starts ? 1 : 0);
        if (!portable)
            QCOMPARE(snapshot(root_->path()), before);
        const QString cataloguePath = QDir(folder).filePath(QStringLiteral("Skyfolio.mdb"));
        QCOMPARE(QFile::exists(cataloguePath), starts);
        QCOMPARE(recorder.texts().size(), messages.size());
        for (qsizetype i = 0; i < messages.size(); ++i)
            QVERIFY2(recorder.texts().at(i).startsWith(messages.at(i)),
                     qPrintable(recorder.texts().at(i)));
        if (!starts)
            return;
        db::DbEngine::instance().closeAll();
        const auto database = db::DbEngine::instance().openDatabase(cataloguePath);
        QCOMPARE(database->fieldNames(QStringLiteral("spotlog")), CurrentSpotlogColumns);
        QCOMPARE(database->openRecordset(catalogue::CatalogueQuery::allRecords().select())
                     ->recordCount(),
                 0);
        database->close();

        // The second start goes straight to the catalogue.
        MessageRecorder again;
        QVERIFY(startup().Main());
        QVERIFY(again.texts().isEmpty());
        QCOMPARE(*seen.windows, 1);
        QCOMPARE(mainWindows_, 2);
    }

    // Restoring a backup starts Recovery, in either layout, and makes no catalogue.
    void firstStartRestoresABackup_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::newRow("portable") << Layout::Portable;
        QTest::newRow("installed") << Layout::Installed;
    }

    void firstStartRestoresABackup()
    {
        QFETCH(Layout, layout);
        if (layout == Layout::Portable)
            touch(QDir(bin_).filePath(shared::PortableMarkerFileName));
        // Stands in for Recovery: it leaves a mark that it ran.
        const QString recovery =
            QDir(bin_).filePath(layout == Layout::Portable ? QStringLiteral("Recovery")
                                                           : QStringLiteral("skyfolio-recovery"));
        QFile script(recovery);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch \"$0.started\"\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        ProgramDirectory::setExecutableDirectory(bin_);
        MessageRecorder recorder;
        const FirstStartSeen seen = answerFirstStart(QStringLiteral("restoreBackup"));

        QVERIFY(!startup().Main());

        QCOMPARE(*seen.windows, 1);
        QCOMPARE(recorder.texts(), QStringList());
        QCOMPARE(mainWindows_, 0);
        QVERIFY(!QFile::exists(QDir(bin_).filePath(QStringLiteral("Skyfolio.mdb"))));
        QVERIFY(!QFile::exists(QDir(userData_).filePath(QStringLiteral("Skyfolio.mdb"))));
        QTRY_VERIFY(QFile::exists(recovery + QStringLiteral(".started")));
    }

    // The old program's catalogue, chosen where it is, becomes the user's first catalogue; it
    // stays as it was, and nothing else is written beside it.
    void firstStartBringsInTheOldCatalogue_data()
    {
        // Besides names of test files, the column holds two special values: an empty string for a
        // cancelled dialog, and "this program" for a catalogue made on the spot with
        // makeCatalogue.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("starts");
        QTest::newRow("old catalogue") << QStringLiteral("spotlog-jet4-v2000.mdb") << true;
        QTest::newRow("old layout without PicLoc")
            << QStringLiteral("spotlog-legacy-no-picloc.mdb") << true;
        QTest::newRow("file dialog cancelled") << QString() << false;
        QTest::newRow("a catalogue of this program") << QStringLiteral("this program") << false;
    }

    void firstStartBringsInTheOldCatalogue()
    {
        QFETCH(QString, file);
        QFETCH(bool, starts);
        // The old catalogue's reader is installed beside the programs.
        const QString reader = testJetReader().program;
        QVERIFY(QFile::link(reader, QDir(bin_).filePath(QFileInfo(reader).fileName())));
        ProgramDirectory::setExecutableDirectory(bin_);
        QTemporaryDir elsewhere;
        QString chosen;
        if (!file.isEmpty()) {
            chosen = elsewhere.filePath(QStringLiteral("Skyfolio.mdb"));
            if (file == QLatin1String("this program"))
                makeCatalogue(CatalogueRecipe{.path = chosen});
            else
                QVERIFY(QFile::copy(jetTestFile(file), chosen));
        }
        const QByteArray original = contentOf(chosen);
        ui::FileDialogs::setResponder([&](const QStringList &) { return chosen; });
        MessageRecorder recorder;
        const FirstStartSeen seen = answerFirstStart(QStringLiteral("bringInOld"));

        const bool started = startup().Main();
        ui::FileDialogs::setResponder({});

        QCOMPARE(started, starts);
        QCOMPARE(*seen.windows, 1);
        QCOMPARE(mainWindows_, starts ? 1 : 0);
        QCOMPARE(contentOf(chosen), original);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
                 chosen.isEmpty() ? QStringList() : QStringList{QStringLiteral("Skyfolio.mdb")});
        if (!starts) {
            QVERIFY(!QFileInfo::exists(userData_));
            if (!chosen.isEmpty())
                QVERIFY(recorder.texts().last().contains(
                    QStringLiteral("is not a catalogue of the old program")));
            return;
        }
        QVERIFY2(recorder.texts().join(QLatin1Char('|')).contains(QStringLiteral("entries read")),
                 qPrintable(recorder.texts().join(QLatin1Char('|'))));
        db::DbEngine::instance().closeAll();
        const QString cataloguePath = QDir(userData_).filePath(QStringLiteral("Skyfolio.mdb"));
        QCOMPARE(QDir(userData_).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Skyfolio.mdb")});
        QCOMPARE(db::sniffFileKind(cataloguePath), db::FileKind::PlainSqlite);
        const QString difference = differenceFromExpected(cataloguePath, file);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Skyfolio's main window holds the catalogue; Recovery must see its lock file and refuse,
    // and once Skyfolio is gone start, in both layouts.
    void recoverySeesSkyfoliosCatalogue_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::newRow("portable") << Layout::Portable;
        QTest::newRow("installed") << Layout::Installed;
    }

    void recoverySeesSkyfoliosCatalogue()
    {
        QFETCH(Layout, layout);
        if (layout == Layout::Portable)
            touch(QDir(bin_).filePath(shared::PortableMarkerFileName));
        ProgramDirectory::setExecutableDirectory(bin_);
        // The installed data folder does not exist yet, and the catalogue needs it. For the
        // portable layout it is bin_, which is there already, and mkpath succeeds just the same.
        QVERIFY(QDir().mkpath(ProgramDirectory::dataPath()));
        makeCatalogue(
            CatalogueRecipe{.path = ProgramDirectory::dataFilePath(QStringLiteral("Skyfolio.mdb")),
                            .entries = 3,
                            .pictures = 0,
                            .largePictures = 0});
        // Unlike startup(), which only counts, this start opens a real main window, because the
        // catalogue has to be held open while Recovery looks at it.
        catalogue::modGlobals start([this] {
            mainWindow_ = new catalogue::Form1(clock_);
            QVERIFY(mainWindow_->Form_Load());
        });
        QVERIFY(start.Main());
        QVERIFY(mainWindow_);
        // Both programs must name the same file; otherwise Recovery's refusal would say nothing
        // about this catalogue.
        QCOMPARE(controlNamed<db::DataControl>(*mainWindow_, "Data1")->databaseName(),
                 recovery::programDatabase());
        {
            MessageRecorder recorder;
            recovery::Form1 refused;
            QVERIFY(!refused.Form_Load());
            QCOMPARE(recorder.texts(),
                     QStringList{QStringLiteral("Recovery Utility can not be used, because "
                                                "Skyfolio software is running.")});
        }
        // Deleting the window and closing the databases stands for Skyfolio's exit. The QPointer
        // turns null here, so the delete in cleanup has nothing left to do.
        delete mainWindow_;
        db::DbEngine::instance().closeAll();
        MessageRecorder recorder;
        recovery::Form1 allowed;
        QVERIFY(allowed.Form_Load());
        QVERIFY(recorder.texts().isEmpty());
        // Only the installed layout is checked, since the portable one rightly has its marker and
        // catalogue in this folder.
        if (layout == Layout::Installed)
            QCOMPARE(QDir(bin_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

private:
    // Builds a fresh start whose main window is only a count in mainWindows_, and whose last
    // callback makes an empty catalogue at the path it is given. Since the callback captures this,
    // the object must not outlive the test class; the tests use it within a single expression.
    catalogue::modGlobals startup()
    {
        return catalogue::modGlobals(
            [this] { ++mainWindows_; }, {},
            [](const QString &path) { makeCatalogue(CatalogueRecipe{.path = path}); });
    }

    InstantClock clock_;
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<QTemporaryDir> home_;
    QString bin_;
    QString userData_;
    // Set back to 0 by init for each row, so a count covers the starts of one row only.
    int mainWindows_ = 0;
    // A QPointer because both the test and cleanup may delete the window; it turns null with the
    // first delete.
    QPointer<catalogue::Form1> mainWindow_;
};

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
