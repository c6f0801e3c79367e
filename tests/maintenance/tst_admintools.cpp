// The admin tools panel and its three windows, driven through the main window: broken link
// verification, the unused picture check and the database cleanup.
#include "catalogue/maintenance/adminpanel.h"
#include "catalogue/maintenance/checkjpgform.h"
#include "catalogue/maintenance/deleteform.h"
#include "catalogue/maintenance/unusedpictures.h"
#include "catalogue/maintenance/verifyform.h"
#include "catalogue/mainwindow/form1.h"
#include "catalogue/pictures/examplefrom.h"
#include "catalogue/pictures/picturelist.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/cataloguesession.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/directorylistbox.h"
#include "platform/ui/drivelistbox.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/linelist.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/texts.h"
#include "tests/support/tmpfs.h"
#include "tests/support/uitesting.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

using catalogue::AdminPanel;
using catalogue::CheckJPGform;
using catalogue::DeleteForm;
using catalogue::Form1;
using catalogue::Verifyform;

namespace {

// Builds one row for the spotlog table. Type and registration are the same in every entry, so
// tests tell entries apart by airline or path. Leaving out picLoc gives an entry without a picture
// path, which is not the same as an empty string; the verify rows cover both.
QVariantMap entry(const QString &airline, const QVariant &picLoc = {},
                  const QVariant &country = QStringLiteral("Netherlands"))
{
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), country},
            {QStringLiteral("Type"), QStringLiteral("Fokker 100")},
            {QStringLiteral("Registration"), QStringLiteral("PH-OFA")},
            {QStringLiteral("PicLoc"), picLoc}};
}

// Leaves an empty file at path. The folder must exist already, as opening a file does not make it.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// Counts the rows with a query on the table rather than reading the window's counter, so the
// result covers the whole catalogue even while the window shows a search.
qint64 entriesInTable(const TestCatalogue &catalogue)
{
    const auto database = catalogue.open();
    const auto count = database->openRecordset(QStringLiteral("select count(*) from spotlog"),
                                               db::RecordsetType::Snapshot);
    return count->value(0).toLongLong();
}

QStringList lines(const ui::LineList *list)
{
    return list->lines();
}

} // namespace

class AdminToolsTest : public QObject
{
    Q_OBJECT

private slots:
    // Makes the catalogue and its pictures folder but does not open the window, so that a test can
    // fill both first.
    void init()
    {
        fixture_ = std::make_unique<MainWindowFixture>();
        pictures_ = QDir(fixture_->catalogue().directory()).filePath(QStringLiteral("pictures"));
        QDir().mkpath(pictures_);
    }

    // Also runs after a failed test. The save responder is taken out so that it does not answer
    // for the next test, and the window is closed, if it was opened at all, before the fixture
    // goes.
    void cleanup()
    {
        ui::FileDialogs::setSaveResponder({});
        if (fixture_->isOpen())
            window().close();
        fixture_.reset();
    }

    // ------------------------------------------------------------ the panel

    void panelIsHiddenAtLoadAndToggles()
    {
        open();
        clickTab(window(), QStringLiteral("Detail View"));
        AdminPanel *panel = window().adminPanel();
        QVERIFY(!panel->isVisible());
        QCOMPARE(controlNamed<QPushButton>(window(), "Command13")->text(),
                 QStringLiteral("Use Admin &Tools"));
        // A screen reader hears the caption without the key's mark, and the key apart.
        QAccessibleInterface *heard =
            QAccessible::queryAccessibleInterface(controlNamed<QPushButton>(window(), "Command13"));
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Use Admin Tools"));
        QCOMPARE(heard->actionInterface()->keyBindingsForAction(
                     QAccessibleActionInterface::pressAction()),
                 QStringList{QStringLiteral("Alt+T")});
        QVERIFY(click(controlNamed<QPushButton>(window(), "Command13")));
        QVERIFY(panel->isVisible());
        QCOMPARE(controlNamed<QPushButton>(window(), "Command13")->text(),
                 QStringLiteral("Not Use Admin Tool"));
        QVERIFY(click(controlNamed<QPushButton>(window(), "Command13")));
        QVERIFY(!panel->isVisible());
        QCOMPARE(controlNamed<QPushButton>(window(), "Command13")->text(),
                 QStringLiteral("Use Admin &Tool"));
        window().show(); // the keyboard's way in: Alt+T while the tools are hidden
        QApplication::setActiveWindow(&window());
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QTest::keyClick(&window(), Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(panel->isVisible()); // a key press animates the click
    }

    void thumbGridSwitchThroughThePanel()
    {
        open();
        QVERIFY(showPanel());
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->tabText(5),
                 QStringLiteral("ThumbGrid"));
        // The first press takes the tab away, leaving 12 of 13. The second must put it back at
        // index 5 and not at the end of the strip.
        QVERIFY(click(controlNamed<QPushButton>(window(), "CMDTabel")));
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->count(), 12);
        QVERIFY(!tabCaptions(window()).contains(QStringLiteral("ThumbGrid")));
        QVERIFY(click(controlNamed<QPushButton>(window(), "CMDTabel")));
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->count(), 13);
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->tabText(5),
                 QStringLiteral("ThumbGrid"));
    }

    void eachToolOpensOnce_data()
    {
        QTest::addColumn<QString>("button");
        // The object name of the tool's window, by which findChildren looks it up among the main
        // window's descendants.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("title");
        QTest::newRow("verify") << "Command10"
                                << "Verifyform"
                                << "Skyfolio-Verify Broken JPG links";
        QTest::newRow("check") << "Command12"
                               << "CheckJPGform"
                               << "Skyfolio-Check JPG's";
        QTest::newRow("cleanup") << "Command11"
                                 << "DeleteForm"
                                 << "Skyfolio-Cleanup DataBase";
    }

    void eachToolOpensOnce()
    {
        QFETCH(QString, button);
        QFETCH(QString, tool);
        QFETCH(QString, title);
        open();
        AdminPanel *panel = showPanel();
        auto *press = control<QPushButton>(window(), button);
        // Pressed twice: the second press must bring no second window, so exactly one child of
        // that name is found below.
        QVERIFY(click(press));
        QVERIFY(click(press));
        const auto opened = window().findChildren<ui::ModelessDialog *>(tool);
        QCOMPARE(opened.size(), 1);
        // The QPointer shows whether closing the main window really deletes the tool; a window
        // that was merely hidden would keep it set.
        QPointer<QWidget> shown = opened.front();
        QVERIFY(shown->isVisible() && !shown->isModal());
        QCOMPARE(shown->windowTitle(), title);
        QVERIFY(panel);
        window().close();
        QTRY_VERIFY(!shown);
    }

    // ------------------------------------------------------------ broken links

    void verifyReports_data()
    {
        QTest::addColumn<QList<QVariantMap>>("entries");
        // A broken entry gives a block of seven lines: heading, path, airline, country, type,
        // registration and an empty line. In the first row the folder, the hidden file and the
        // pattern count as broken while present.jpg does not, which makes 3 blocks and 21 lines.
        QTest::addColumn<QStringList>("report");
        QTest::addColumn<QString>("caption");
        // %1 is the pictures directory.
        QTest::newRow("directory, hidden file, pattern")
            << QList<QVariantMap>{entry(QStringLiteral("A"), QStringLiteral("%1/sub")),
                                  entry(QStringLiteral("B"), QStringLiteral("%1/.hidden.jpg")),
                                  entry(QStringLiteral("C"), QStringLiteral("*.jpg")),
                                  entry(QStringLiteral("D"), QStringLiteral("%1/present.jpg"))}
            << texts({"Broken Link Found in:",
                      "%1/sub",
                      "A",
                      "Netherlands",
                      "Fokker 100",
                      "PH-OFA",
                      "",
                      "Broken Link Found in:",
                      "%1/.hidden.jpg",
                      "B",
                      "Netherlands",
                      "Fokker 100",
                      "PH-OFA",
                      "",
                      "Broken Link Found in:",
                      "*.jpg",
                      "C",
                      "Netherlands",
                      "Fokker 100",
                      "PH-OFA",
                      ""})
            << "Total broken links 3";
        QTest::newRow("null and empty paths are skipped")
            << QList<QVariantMap>{entry(QStringLiteral("A")),
                                  entry(QStringLiteral("B"), QString(QLatin1String(""))),
                                  entry(QStringLiteral("C"), QStringLiteral("%1/present.jpg"))}
            << QStringList() << "Total broken links 0";
        // A null country is left out altogether rather than shown as an empty line, so this block
        // has six lines instead of seven.
        QTest::newRow("null country has no line")
            << QList<QVariantMap>{entry(QStringLiteral("A"), QStringLiteral("%1/gone.jpg"),
                                        QVariant())}
            << texts({"Broken Link Found in:", "%1/gone.jpg", "A", "Fokker 100", "PH-OFA", ""})
            << "Total broken links 1";
    }

    void verifyReports()
    {
        QFETCH(QList<QVariantMap>, entries);
        QFETCH(QStringList, report);
        QFETCH(QString, caption);
        QDir().mkpath(pictures_ + QStringLiteral("/sub"));
        touch(pictures_ + QStringLiteral("/.hidden.jpg"));
        touch(pictures_ + QStringLiteral("/present.jpg"));
        // Puts the real folder into the paths. Null paths are passed over, because going through
        // toString would turn them into empty strings and the row would no longer test a null. A
        // path without %1, such as *.jpg, comes back from arg unchanged.
        for (QVariantMap &e : entries) {
            if (!e.value(QStringLiteral("PicLoc")).isNull())
                e[QStringLiteral("PicLoc")] =
                    e.value(QStringLiteral("PicLoc")).toString().arg(pictures_);
        }
        for (QString &line : report)
            line = line.arg(pictures_);
        fixture_->catalogue().insert(entries);
        open();
        Verifyform *verify = openVerify();
        QVERIFY(runVerify(verify));
        QCOMPARE(lines(controlNamed<ui::LineList>(*verify, "List1")), report);
        QCOMPARE(verify->windowTitle(), caption);
        // The list of keys and the public counter are kept separately and have to agree after the
        // walk.
        QCOMPARE(qint64(verify->brokenKeys().size()), verify->BrokenLinks);
        // The end of the walk brings the start button back and hides the label shown meanwhile.
        QVERIFY(controlNamed<QPushButton>(*verify, "Command1")->isVisible() &&
                !controlNamed<QLabel>(*verify, "Moment")->isVisible());
    }

    // The whole table is walked whatever the window showed, and it shows all of it after.
    void verifyAfterSearch()
    {
        fixture_->catalogue().insert(
            {entry(QStringLiteral("KLM"), QStringLiteral("/nowhere/1.jpg")),
             entry(QStringLiteral("Transavia"), QStringLiteral("/nowhere/2.jpg")),
             entry(QStringLiteral("Martinair"))});
        open();
        // Leaves only the Martinair entry in the window, and that one has no picture path. A walk
        // over just the search would find 0 broken links; the expected 2 can only come from the
        // whole table.
        QVERIFY(window().session().run(
            catalogue::CatalogueQuery::builder({{.column = QStringLiteral("Airline"),
                                                 .comparison = QStringLiteral("="),
                                                 .value = QStringLiteral("Martinair")}})));
        // Brings the counters to the search result first, so the 3 checked after the walk shows
        // that the walk has updated them.
        window().refreshCounters();
        Verifyform *verify = openVerify();
        QVERIFY(runVerify(verify));
        QCOMPARE(verify->windowTitle(), QStringLiteral("Total broken links 2"));
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 catalogue::CatalogueQuery::allRecords().text());
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 3"));
        QCOMPARE(controlNamed<QLabel>(window(), "Label8")->text(), QStringLiteral("3"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 3"));
    }

    void verifyOverEmptySearchDoesNothing()
    {
        fixture_->catalogue().insert(
            {entry(QStringLiteral("KLM"), QStringLiteral("/nowhere/1.jpg"))});
        open();
        // No airline has this name, so the window holds no record when the walk is started.
        QVERIFY(window().session().run(
            catalogue::CatalogueQuery::builder({{.column = QStringLiteral("Airline"),
                                                 .comparison = QStringLiteral("="),
                                                 .value = QStringLiteral("nobody")}})));
        Verifyform *verify = openVerify();
        QSignalSpy finished(verify, &Verifyform::walkFinished);
        QVERIFY(click(*verify, "Command1"));
        QVERIFY(!verify->busy());
        // Gives a queued signal the chance to arrive before its absence is checked.
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
        QCOMPARE(verify->windowTitle(), QStringLiteral("Skyfolio-Verify Broken JPG links"));
        QCOMPARE(controlNamed<ui::LineList>(*verify, "List1")->count(), 0);
        // The search must still be the record source. A walk that runs sets it to all records, as
        // verifyAfterSearch shows, so this tells that none was begun.
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 QStringLiteral("select * from spotlog where Airline  = 'nobody'order by "
                                "Airline,Country,Type,Registration,Construction,Location; "));
    }

    // Many broken entries, added in the reverse of the catalogue's order: every block comes,
    // in the catalogue's order, with its own entry's values.
    void verifyManyInOrder()
    {
        // Entry i gets place 1299 - i, so the first one inserted is PH-1299 and the last PH-0000.
        // Airline, country and type are equal, which leaves the registration to decide the order.
        // Its number is padded to four digits so that the order of the text is the order of the
        // numbers.
        constexpr int Broken = 1300;
        insertMany(Broken, [](int i) {
            const int place = Broken - 1 - i;
            return QVariantList{QStringLiteral("KLM"), QStringLiteral("Netherlands"),
                                QStringLiteral("Fokker 100"),
                                QStringLiteral("PH-%1").arg(place, 4, 10, QLatin1Char('0')),
                                QStringLiteral("/nowhere/%1.jpg").arg(place)};
        });
        open();
        Verifyform *verify = openVerify();
        QVERIFY(runVerify(verify));
        QCOMPARE(verify->BrokenLinks, qint64(Broken));
        const QStringList report = lines(controlNamed<ui::LineList>(*verify, "List1"));
        QCOMPARE(report.size(), Broken * 7);
        for (int place = 0; place < Broken; ++place) {
            const qsizetype block = qsizetype(place) * 7;
            QCOMPARE(report.at(block + 1), QStringLiteral("/nowhere/%1.jpg").arg(place));
            QCOMPARE(report.at(block + 5),
                     QStringLiteral("PH-%1").arg(place, 4, 10, QLatin1Char('0')));
        }
    }

    void verifyCancelKeepsBlocks()
    {
        // The walk must still be running when the second button is clicked, which is why there are
        // so many entries.
        insertBroken(20000);
        open();
        Verifyform *verify = openVerify();
        // Set up before the first click so that no signal is missed. The wait below counts only
        // signals that arrive during the wait itself, so the walk has to end from the event loop
        // and not within the click on Cancel.
        QSignalSpy finished(verify, &Verifyform::walkFinished);
        QVERIFY(click(*verify, "Command1"));
        QVERIFY(click(*verify, "CancelCMD"));
        QVERIFY(finished.wait(30000));
        QVERIFY2(verify->windowTitle().contains(QStringLiteral("cancelled")),
                 qPrintable(verify->windowTitle()));
        QVERIFY(verify->windowTitle().startsWith(QStringLiteral("Total broken links ") +
                                                 QString::number(verify->BrokenLinks)));
        QVERIFY(verify->BrokenLinks < 20000);
        // Cancelling falls between entries: the list holds whole blocks of seven lines, as many as
        // the counter says.
        QCOMPARE(controlNamed<ui::LineList>(*verify, "List1")->count(), verify->BrokenLinks * 7);
        QVERIFY(controlNamed<QPushButton>(*verify, "Command1")->isVisible() &&
                !controlNamed<QPushButton>(*verify, "CancelCMD")->isVisible());
    }

    void closingMidWalk()
    {
        insertBroken(20000);
        open();
        // A QPointer, since the window deletes itself after closing and the test has to see that
        // without touching freed memory.
        QPointer<Verifyform> verify = openVerify();
        QVERIFY(click(*verify, "Command1"));
        // Makes sure that the close really falls into a running walk; otherwise the test would
        // pass without trying anything.
        QVERIFY(verify->busy());
        QVERIFY(click(*verify, "Command2"));
        QTRY_VERIFY(!verify);
        // The main window stays usable and keeps the whole catalogue.
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 catalogue::CatalogueQuery::allRecords().text());
        clickTab(window(), QStringLiteral("Main View"));
        QCOMPARE(controlNamed<QLabel>(window(), "Label8")->text(), QStringLiteral("20000"));
    }

    // The list is saved whole; on a full disk the user is told why, and no file is left.
    void saveReportAsText_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("saved") << false;
        QTest::newRow("disk full") << true;
    }

    void saveReportAsText()
    {
        QFETCH(bool, diskFull);
        fixture_->catalogue().insert(
            {entry(QStringLiteral("KLM"), QStringLiteral("/nowhere/1.jpg"))});
        open();
        Verifyform *verify = openVerify();
        QVERIFY(runVerify(verify));
        QTemporaryDir directory;
        std::optional<Tmpfs> disk;
        if (diskFull) {
            disk.emplace(QStringLiteral("4k"));
            SKIP_WITHOUT(*disk);
            QFile filler(QDir(disk->path()).filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly) && filler.write(QByteArray(4096, 'x')) > 0);
        }
        const QDir folder(diskFull ? disk->path() : directory.path());
        const QString path = folder.filePath(QStringLiteral("broken.txt"));
        ui::FileDialogs::setSaveResponder([path](const QStringList &) { return path; });
        MessageRecorder messages;
        QVERIFY(click(*verify, "SaveCMD"));
        if (diskFull) {
            QCOMPARE(messages.texts(),
                     QStringList{QStringLiteral("The list could not be saved as %1: No space left "
                                                "on device")
                                     .arg(path)});
            QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("filler")});
            return;
        }
        QCOMPARE(messages.texts(), QStringList());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()),
                 QStringLiteral("Broken Link Found in:\n/nowhere/1.jpg\nKLM\nNetherlands\n"
                                "Fokker 100\nPH-OFA\n\n"));
    }

    // ------------------------------------------------------------ unused pictures

    void directoryPrefix_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("prefix");
        // The root already ends in a separator, and adding another would give "//"; the third row
        // holds the same rule for an ordinary folder.
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("directory") << "/home/me/slides"
                                   << "/home/me/slides/";
        QTest::newRow("ends in a separator") << "/home/me/slides/"
                                             << "/home/me/slides/";
    }

    void directoryPrefix()
    {
        QFETCH(QString, directory);
        QFETCH(QString, prefix);
        QCOMPARE(catalogue::directoryPrefix(directory), prefix);
    }

    void checkLists_data()
    {
        QTest::addColumn<QStringList>("files");  // in the checked directory
        QTest::addColumn<QStringList>("linked"); // %1 the checked directory, %2 another one
        QTest::addColumn<QStringList>("listed"); // file names
        // Counts the visible files directly in the folder. The first row makes five files but
        // expects 3, since .hidden.jpg and sub/c.jpg are not looked at.
        QTest::addColumn<int>("checked");
        // On a volume that tells letter case apart, A.JPG names no file: the entry's picture
        // is missing everywhere, and a.jpg is not its picture.
        QTest::newRow("another letter case names another file")
            << texts({"a.jpg", "b.jpg", "notes.txt", ".hidden.jpg", "sub/c.jpg"})
            << texts({"%1/A.JPG"}) << texts({"a.jpg", "b.jpg", "notes.txt"}) << 3;
        // These names hold characters with a meaning of their own in SQL text or in patterns. Read
        // as a pattern, [a].jpg would match a.jpg and hide it from the list; taken literally it
        // covers only itself, so a.jpg and [b].jpg remain as unused.
        QTest::newRow("quote, hash and bracket")
            << texts({"o'neill.jpg", "#1.jpg", "[a].jpg", "[b].jpg", "a.jpg"})
            << texts({"%1/o'neill.jpg", "%1/#1.jpg", "%1/[a].jpg"}) << texts({"[b].jpg", "a.jpg"})
            << 5;
        // Only the folder differs from the linked path, so a comparison by file name alone would
        // wrongly count b.jpg as used.
        QTest::newRow("same name elsewhere")
            << texts({"b.jpg"}) << texts({"%2/b.jpg"}) << texts({"b.jpg"}) << 1;
    }

    void checkLists()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, linked);
        QFETCH(QStringList, listed);
        QFETCH(int, checked);
        QTemporaryDir elsewhere;
        const QString directory = pictures_ + QStringLiteral("/check");
        QDir().mkpath(directory + QStringLiteral("/sub"));
        for (const QString &file : files)
            touch(directory + QLatin1Char('/') + file);
        // An entry without a picture path is always there, so each row also checks that a null
        // path uses up no file.
        QList<QVariantMap> entries{entry(QStringLiteral("unlinked"))};
        // The marks are replaced by name because arg fills the lowest number present: for
        // "%2/b.jpg" the first arg would put the checked folder where the other one belongs.
        for (const QString &path : linked)
            entries << entry(QStringLiteral("KLM"),
                             QString(path)
                                 .replace(QStringLiteral("%1"), directory)
                                 .replace(QStringLiteral("%2"), elsewhere.path()));
        fixture_->catalogue().insert(entries);
        open();
        CheckJPGform *check = openCheck(directory);
        QVERIFY(runCheck(check));
        QStringList expected;
        // The lines are compared in order, so the names in the data rows have to stand in the
        // order in which the list shows them.
        for (const QString &name : listed)
            expected << directory + QLatin1Char('/') + name;
        QCOMPARE(lines(controlNamed<ui::LineList>(*check, "List2")), expected);
        QCOMPARE(controlNamed<QLabel>(*check, "Outcome")->text(),
                 QStringLiteral("%1 files checked, %2 not used.").arg(checked).arg(listed.size()));
        // The main window's record source is not touched.
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 catalogue::CatalogueQuery::allRecords().text());
    }

    void oneFileHoweverSpelled_data()
    {
        QTest::addColumn<QString>("link"); // %1 the checked directory, %2 a link to it
        // Each row is another way to write the path of the same a.jpg. A comparison of plain text
        // would miss all five and offer a used picture for deletion.
        QTest::newRow("dot") << "%1/./a.jpg";
        QTest::newRow("doubled separator") << "%1//a.jpg";
        QTest::newRow("linked folder") << "%2/a.jpg";
        QTest::newRow("trailing blank") << "%1/a.jpg ";
        QTest::newRow("down and up") << "%1/sub/../a.jpg";
    }

    // The unused-picture check, the broken-link walk and the picture list agree that the
    // entry's picture is a.jpg: it is not offered for deletion, not broken, and listed.
    void oneFileHoweverSpelled()
    {
        QFETCH(QString, link);
        const QString directory = pictures_ + QStringLiteral("/check");
        QDir().mkpath(directory + QStringLiteral("/sub"));
        const QString linkedFolder = pictures_ + QStringLiteral("/linked");
        // Makes linkedFolder a link to the checked folder, so a.jpg can be reached by two
        // different folder paths.
        QVERIFY(QFile::link(directory, linkedFolder));
        touch(directory + QStringLiteral("/a.jpg"));
        touch(directory + QStringLiteral("/b.jpg"));
        const QString stored = QString(link)
                                   .replace(QStringLiteral("%1"), directory)
                                   .replace(QStringLiteral("%2"), linkedFolder);
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"), stored)});
        open();

        CheckJPGform *check = openCheck(directory);
        QVERIFY(runCheck(check));
        // b.jpg is there to show that the check did run: it is the only file without an entry.
        QCOMPARE(lines(controlNamed<ui::LineList>(*check, "List2")),
                 QStringList{directory + QStringLiteral("/b.jpg")});

        // The panel is still visible from openCheck, and showPanel then leaves its button alone;
        // another press would hide the panel again.
        Verifyform *verify = openVerify();
        QVERIFY(runVerify(verify));
        QCOMPARE(verify->windowTitle(), QStringLiteral("Total broken links 0"));

        const catalogue::PictureList pictures = catalogue::FillPictureList();
        QCOMPARE(pictures.size(), size_t(1));
        // The picture list keeps the path as it was stored, apart from blanks at the ends: the
        // "dot" row still has its "/./" here.
        QCOMPARE(pictures.front().PicLoc, stored.trimmed());
    }

    void checkOfVanishedDirectory()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"))});
        const QString gone = pictures_ + QStringLiteral("/gone");
        QDir().mkpath(gone);
        touch(gone + QStringLiteral("/a.jpg"));
        open();
        CheckJPGform *check = openCheck(gone);
        // The folder is removed only after it has been chosen in the window, so the check itself
        // is what meets the missing folder.
        QVERIFY(QDir(gone).removeRecursively());
        MessageRecorder messages;
        QVERIFY(runCheck(check));
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("The check could not be made: The directory %1 "
                                            "cannot be read.")
                                 .arg(gone)});
        QCOMPARE(controlNamed<ui::LineList>(*check, "List2")->count(), 0);
        // The label has to tell a failed check from one that found nothing, as the list is empty
        // in both cases.
        QCOMPARE(controlNamed<QLabel>(*check, "Outcome")->text(), QStringLiteral("Not checked."));
    }

    void checkOverEmptyRecordSource()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"))});
        touch(pictures_ + QStringLiteral("/a.jpg"));
        open();
        // The window shows no entry while a.jpg lies in the folder. The check must refuse with one
        // message instead of listing every picture as unused.
        QVERIFY(window().session().run(
            catalogue::CatalogueQuery::builder({{.column = QStringLiteral("Airline"),
                                                 .comparison = QStringLiteral("="),
                                                 .value = QStringLiteral("nobody")}})));
        CheckJPGform *check = openCheck(pictures_);
        MessageRecorder messages;
        // Clicked directly and not through runCheck, which would insist on a checkFinished signal.
        QVERIFY(click(*check, "Command2"));
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY(messages.texts().front().startsWith(QStringLiteral("The check was not made")));
        QCOMPARE(controlNamed<ui::LineList>(*check, "List2")->count(), 0);
        QVERIFY(!check->busy());
    }

    void checkStartsAtTheCurrentVolume()
    {
        open();
        AdminPanel *panel = showPanel();
        // The button is pressed here instead of calling openCheck, which would set a folder of its
        // own over the one being tested.
        QVERIFY(panel && click(controlNamed<QPushButton>(window(), "Command12")));
        auto *check = window().adminPanel()->checkForm();
        QVERIFY(check);
        // The volume of the working directory when it is listed (a bound-in file system
        // is not), else the root volume that heads the list.
        const QString root = QStorageInfo(QDir::currentPath()).rootPath();
        // findData returns -1 when the volume is not among the drives, and the expected folder is
        // then the root.
        const QString expected =
            controlNamed<ui::DriveListBox>(*check, "Drive1")->findData(root) >= 0
                ? QDir::cleanPath(root)
                : QStringLiteral("/");
        QCOMPARE(controlNamed<ui::DirectoryListBox>(*check, "Dir1")->path(), expected);
        QCOMPARE(controlNamed<QLabel>(*check, "DirPath")->text(), expected);
    }

    void deleteWithoutSelection()
    {
        CheckJPGform *check = checkedPictures({"a.jpg", "b.jpg"});
        MessageRecorder messages;
        // With -1 the right click lands on the empty part of the list, so the menu opens with no
        // line chosen.
        QVERIFY(triggerDelete(check, -1));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Please select a file to delete")});
        QCOMPARE(messages.messages().front().title, QStringLiteral("Valid file"));
        QCOMPARE(controlNamed<ui::LineList>(*check, "List2")->count(), 2);
    }

    void deleteToTheTrash()
    {
        QTemporaryDir data;
        // The user's trash lies under the data home, so this sends the deleted file to a scratch
        // folder instead of the real trash of whoever runs the test.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        CheckJPGform *check = checkedPictures({"a.jpg", "b.jpg", "c.jpg"});
        const QStringList before = lines(controlNamed<ui::LineList>(*check, "List2"));
        MessageRecorder messages;
        QVERIFY(triggerDelete(check, 1));
        // Unset before the checks, because a failing check returns at once and would leave the
        // variable to the tests that follow.
        qunsetenv("XDG_DATA_HOME");
        QVERIFY(messages.texts().isEmpty());
        // Only the middle line goes and its neighbours keep their order. The file must be gone
        // from its folder and lie in Trash/files under its own name.
        QCOMPARE(lines(controlNamed<ui::LineList>(*check, "List2")),
                 (QStringList{before[0], before[2]}));
        QVERIFY(!QFile::exists(before[1]));
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("Trash/files/b.jpg"))));
    }

    void deleteWithoutTrash_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes deletes for good") << true;
        QTest::newRow("No keeps the file") << false;
    }

    void deleteWithoutTrash()
    {
        QFETCH(bool, yes);
        // A data home that is a file holds no trash.
        QTemporaryDir data;
        // No trash folder can be made below a plain file, so moving to the trash fails and the
        // program has to ask.
        const QString notADirectory = data.filePath(QStringLiteral("file"));
        touch(notADirectory);
        qputenv("XDG_DATA_HOME", notADirectory.toUtf8());
        CheckJPGform *check = checkedPictures({"a.jpg", "b.jpg"});
        const QStringList before = lines(controlNamed<ui::LineList>(*check, "List2"));
        MessageRecorder messages;
        messages.queueAnswer(yes ? ui::MessageAnswer::Yes : ui::MessageAnswer::No);
        QVERIFY(triggerDelete(check, 0));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().front().buttons, ui::MessageButtons::YesNo);
        // Yes removes both file and line, No keeps both; the list must never disagree with the
        // folder.
        QCOMPARE(QFile::exists(before[0]), !yes);
        QCOMPARE(lines(controlNamed<ui::LineList>(*check, "List2")),
                 yes ? QStringList{before[1]} : before);
    }

    void deleteOfVanishedFile()
    {
        CheckJPGform *check = checkedPictures({"a.jpg", "b.jpg"});
        const QStringList before = lines(controlNamed<ui::LineList>(*check, "List2"));
        // Removed behind the window's back, after the check has listed it.
        QVERIFY(QFile::remove(before[0]));
        MessageRecorder messages;
        QVERIFY(triggerDelete(check, 0));
        QCOMPARE(
            messages.texts(),
            QStringList{before[0] + QStringLiteral(" cannot be deleted: it is no longer there")});
        // The line stays although its file is gone: a deletion that fails does not change the
        // list.
        QCOMPARE(lines(controlNamed<ui::LineList>(*check, "List2")), before);
    }

    // The right click chooses the line under the pointer before the menu acts.
    void rightClickOnAnotherLine()
    {
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        CheckJPGform *check = checkedPictures({"a.jpg", "b.jpg", "c.jpg"});
        const QStringList before = lines(controlNamed<ui::LineList>(*check, "List2"));
        controlNamed<ui::LineList>(*check, "List2")->selectLine(0);
        QVERIFY(triggerDelete(check, 2));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(lines(controlNamed<ui::LineList>(*check, "List2")),
                 (QStringList{before[0], before[1]}));
        QVERIFY(QFile::exists(before[0]));
        QVERIFY(!QFile::exists(before[2]));
    }

    void doubleClickShowsThePicture()
    {
        // The files are copies of a real picture, so the window opened below has something to show
        // in Image1.
        CheckJPGform *check = checkedPictures({"a.jpg", "b.jpg"});
        auto *list = controlNamed<ui::LineList>(*check, "List2");
        const QRect second = list->visualRect(list->model()->index(1, 0));
        // A single click comes first, as in a real double click, and the second event follows at
        // the same place.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTRY_VERIFY(check->example() && check->example()->isVisible());
        QVERIFY(!check->example()->Image1->pixmap().isNull());
        QPointer<catalogue::ExampleFrom> example = check->example();
        // The picture window belongs to the check window and has to be deleted along with it.
        check->close();
        QTRY_VERIFY(!example);
    }

    // ------------------------------------------------------------ cleanup

    void cleanupNeedsTheTick()
    {
        insertEntries(3);
        open();
        DeleteForm *cleanup = openCleanup();
        // Check1 is left unticked, so the click must start nothing: the window stays as it was and
        // all three entries remain.
        QVERIFY(click(*cleanup, "Command1"));
        QVERIFY(!cleanup->busy());
        QVERIFY(cleanup->isVisible() &&
                controlNamed<QPushButton>(*cleanup, "Command1")->isVisible() &&
                !controlNamed<QLabel>(*cleanup, "Label2")->isVisible());
        QCOMPARE(entriesInTable(fixture_->catalogue()), 3);
    }

    void cleanupDeletesEveryEntry_data()
    {
        QTest::addColumn<bool>("afterSearch");
        QTest::newRow("whole catalogue shown") << false;
        QTest::newRow("12-entry search shown") << true;
    }

    void cleanupDeletesEveryEntry()
    {
        QFETCH(bool, afterSearch);
        insertEntries(500);
        open();
        // "PH-00*" matches the ten entries PH-000 to PH-009, and "PH-01[01]" adds two more, so the
        // window shows 12 of the 500.
        if (afterSearch) {
            // PH-000 to PH-011
            QVERIFY(window().session().run(
                catalogue::CatalogueQuery::builder({{.column = QStringLiteral("Registration"),
                                                     .comparison = QStringLiteral("like"),
                                                     .value = QStringLiteral("PH-00*")},
                                                    {.join = QStringLiteral("Or"),
                                                     .column = QStringLiteral("Registration"),
                                                     .comparison = QStringLiteral("like"),
                                                     .value = QStringLiteral("PH-01[01]")}})));
            window().refreshCounters();
            QCOMPARE(controlNamed<QLabel>(window(), "Label8")->text(), QStringLiteral("12"));
        }
        QPointer<DeleteForm> cleanup = openCleanup();
        QVERIFY(click(*cleanup, "Check1"));
        QVERIFY(click(*cleanup, "Command1"));
        // After a successful cleanup the window closes and deletes itself, which the QPointer
        // shows by turning null.
        QTRY_VERIFY_WITH_TIMEOUT(!cleanup, 30000);
        // All 500 entries must be gone even when only 12 were shown: the cleanup works on the
        // table and not on the search.
        QCOMPARE(entriesInTable(fixture_->catalogue()), 0);
        QCOMPARE(controlNamed<QLabel>(window(), "Label8")->text(), QStringLiteral("0"));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 0"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(), QString());
        QCOMPARE(controlNamed<QTableView>(window(), "DBGrid1")->model()->rowCount(), 0);

        // Gone for good: a fresh start finds no entry.
        window().close();
        fixture_->discard();
        open();
        QCOMPARE(controlNamed<QLabel>(window(), "Label8")->text(), QStringLiteral("0"));
    }

    // Nothing to delete: the window comes back as it was opened, and closes as usual.
    void cleanupOfEmptyTable()
    {
        open();
        QPointer<DeleteForm> cleanup = openCleanup();
        QVERIFY(click(*cleanup, "Check1"));
        QVERIFY(click(*cleanup, "Command1"));
        // With nothing to delete the click is done at once, so there is no signal to wait for.
        QVERIFY(!cleanup->busy());
        QVERIFY(cleanup->isVisible());
        QVERIFY(!controlNamed<QLabel>(*cleanup, "Label2")->isVisible());
        for (QWidget *shown :
             std::initializer_list<QWidget *>{controlNamed<QLabel>(*cleanup, "Label1"),
                                              controlNamed<QCheckBox>(*cleanup, "Check1"),
                                              controlNamed<QPushButton>(*cleanup, "Command1"),
                                              controlNamed<QPushButton>(*cleanup, "Command2")})
            QVERIFY(shown->isVisible());
        // The tick is taken back, so another attempt has to be confirmed anew.
        QVERIFY(!controlNamed<QCheckBox>(*cleanup, "Check1")->isChecked());
        QVERIFY(click(*cleanup, "Command2"));
        QTRY_VERIFY(!cleanup);
    }

    // Another process holds a write transaction: nothing is deleted, and the window says so.
    void cleanupWhileStoreIsLocked()
    {
        insertEntries(500);
        open();
        QProcess holder;
        holder.start(QStringLiteral(LOCKHOLDER_PATH),
                     {fixture_->catalogue().path(), QStringLiteral("writing")});
        // The helper writes "ready" once it holds its transaction. Starting the cleanup before
        // that line could let it through ahead of the lock.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
        QPointer<DeleteForm> cleanup = openCleanup();
        MessageRecorder messages;
        // Watches the live window. If the cleanup fails, the window must stay open, so the pointer
        // is checked again below.
        QSignalSpy finished(cleanup.data(), &DeleteForm::cleanupFinished);
        QVERIFY(click(*cleanup, "Check1"));
        QVERIFY(click(*cleanup, "Command1"));
        QVERIFY(finished.wait(30000));
        // The newline lets the helper finish. It is sent only after the cleanup has given up, so
        // the lock covers the whole attempt, and it comes before the entries are counted.
        holder.write("\n");
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY2(messages.texts().front().startsWith(
                     QStringLiteral("The DataBase could not be cleaned up; every record is kept.")),
                 qPrintable(messages.texts().front()));
        QVERIFY(cleanup && controlNamed<QPushButton>(*cleanup, "Command1")->isVisible() &&
                controlNamed<QCheckBox>(*cleanup, "Check1")->isVisible() &&
                !controlNamed<QLabel>(*cleanup, "Label2")->isVisible());
        QCOMPARE(entriesInTable(fixture_->catalogue()), 500);
        QCOMPARE(controlNamed<QLabel>(window(), "Label8")->text(), QStringLiteral("500"));
    }

    // A cleanup cut off after its changes reached the file (a killed process, a power cut)
    // leaves every entry: the next open puts the file back from its journal.
    void cleanupCutOffKeepsEveryEntry()
    {
        insertEntries(20000);
        const QString path = fixture_->catalogue().path();
        // Taken before the helper starts, to show later that the file on disk really was changed.
        const QByteArray whole = fileHash(path);
        QProcess holder;
        holder.start(QStringLiteral(LOCKHOLDER_PATH), {path, QStringLiteral("emptying")});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
        // A killed process has no chance to roll back or tidy up, so the journal stays beside the
        // half-changed file.
        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(QFile::exists(path + QStringLiteral("-journal")));
        QVERIFY(fileHash(path) != whole); // half-written
        // Counting opens the catalogue, and that opening is what restores the file from the
        // journal. The call must therefore stay between the two checks on the journal, and both
        // the hash and the first journal check belong before it.
        QCOMPARE(entriesInTable(fixture_->catalogue()), 20000);
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    }

private:
    // Valid only after open(), which is why cleanup asks isOpen() first.
    Form1 &window() { return fixture_->window(); }

    // A file that cannot be opened or read to its end gives an empty array instead of a hash. The
    // file is read in pieces by addData, so it is never held in memory as a whole.
    static QByteArray fileHash(const QString &path)
    {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
    }

    // A failing QVERIFY ends this helper only. The test is marked as failed, but the line after
    // the call still runs.
    void open() { QVERIFY(fixture_->open()); }

    // Command13 toggles the panel, so it is pressed only while the panel is hidden; that makes
    // repeated calls within a test harmless. Returns null when the press did not get through.
    AdminPanel *showPanel()
    {
        clickTab(window(), QStringLiteral("Detail View"));
        AdminPanel *panel = window().adminPanel();
        if (!panel->isVisible() && !click(controlNamed<QPushButton>(window(), "Command13")))
            return nullptr;
        return panel;
    }

    // Shows the panel, presses the tool's button and returns the window that the panel then holds,
    // or null when either step fails. A second call gives the same window while it is open, since
    // a tool opens only once.
    Verifyform *openVerify()
    {
        if (AdminPanel *panel = showPanel();
            !panel || !click(controlNamed<QPushButton>(window(), "Command10")))
            return nullptr;
        return window().adminPanel()->verifyForm();
    }

    CheckJPGform *openCheck(const QString &directory)
    {
        if (AdminPanel *panel = showPanel();
            !panel || !click(controlNamed<QPushButton>(window(), "Command12")))
            return nullptr;
        CheckJPGform *check = window().adminPanel()->checkForm();
        // The window starts at the current volume, so the folder to check is set after it has
        // opened.
        controlNamed<ui::DirectoryListBox>(*check, "Dir1")->setPath(directory);
        return check;
    }

    // Opens the cleanup window only. Nothing is deleted until a test ticks Check1 and presses
    // Command1.
    DeleteForm *openCleanup()
    {
        if (AdminPanel *panel = showPanel();
            !panel || !click(controlNamed<QPushButton>(window(), "Command11")))
            return nullptr;
        return window().adminPanel()->deleteForm();
    }

    [[nodiscard]] bool runVerify(Verifyform *verify)
    {
        // The spy is set before the click so that it cannot miss the signal. When the walk does
        // not start, as over an empty search, no signal comes and the result is false after 30
        // seconds.
        QSignalSpy finished(verify, &Verifyform::walkFinished);
        return click(*verify, "Command1") && finished.wait(30000);
    }

    [[nodiscard]] bool runCheck(CheckJPGform *check)
    {
        QSignalSpy finished(check, &CheckJPGform::checkFinished);
        // A check can end within the click itself, and wait would not count a signal that came
        // before it, so the spy is asked first.
        return click(*check, "Command2") && (finished.size() > 0 || finished.wait(30000));
    }

    // A check whose list holds these unused files of the pictures directory.
    CheckJPGform *checkedPictures(std::initializer_list<const char *> names)
    {
        const QStringList files = texts(names);
        // Copies the catalogue's own no.jpg under each name, so the files are real pictures and
        // not empty ones.
        for (const QString &file : files)
            QFile::copy(QDir(fixture_->catalogue().directory()).filePath(QStringLiteral("no.jpg")),
                        pictures_ + QLatin1Char('/') + file);
        // One entry without a picture path: it leaves all the files unused, yet gives the check a
        // record to work with, as it refuses to run over an empty record source.
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"))});
        open();
        CheckJPGform *check = openCheck(pictures_);
        // A helper that returns a pointer cannot use QVERIFY, whose failure is a plain return. The
        // tests index into the list right away, so a wrong count stops the whole run here.
        if (!runCheck(check) ||
            controlNamed<ui::LineList>(*check, "List2")->count() != files.size())
            qFatal("the check did not list the files");
        return check;
    }

    // Right click on the line (none for -1), then the pop-up menu's Delete.
    [[nodiscard]] bool triggerDelete(CheckJPGform *check, int line)
    {
        // For -1 the point lies 5 pixels in from the left and 5 up from the bottom of the list,
        // which is below the last line as long as the list is short. Otherwise it is the middle of
        // the given line.
        const QPoint where =
            line < 0
                ? QPoint(5, controlNamed<ui::LineList>(*check, "List2")->viewport()->height() - 5)
                : controlNamed<ui::LineList>(*check, "List2")
                      ->visualRect(
                          controlNamed<ui::LineList>(*check, "List2")->model()->index(line, 0))
                      .center();
        // This click only chooses the line; the event sent afterwards is what brings up the menu.
        QTest::mouseClick(controlNamed<ui::LineList>(*check, "List2")->viewport(), Qt::RightButton,
                          {}, where);
        // The right click of the offscreen platform brings no context menu event of its own.
        QContextMenuEvent menu(
            QContextMenuEvent::Mouse, where,
            controlNamed<ui::LineList>(*check, "List2")->viewport()->mapToGlobal(where));
        QCoreApplication::sendEvent(controlNamed<ui::LineList>(*check, "List2")->viewport(), &menu);
        if (!QTest::qWaitFor([&] { return controlNamed<QMenu>(*check, "Popup")->isVisible(); },
                             5000))
            return false;
        // The rectangle is in the menu's own coordinates, so the click below goes to the menu
        // itself.
        const QRect item = controlNamed<QMenu>(*check, "Popup")
                               ->actionGeometry(controlNamed<QAction>(*check, "Delete"));
        QTest::mouseClick(controlNamed<QMenu>(*check, "Popup"), Qt::LeftButton, {}, item.center());
        // True means that the menu took the click and closed. It does not say that a file was
        // deleted; the tests check that themselves.
        return !controlNamed<QMenu>(*check, "Popup")->isVisible();
    }

    // Many entries in one transaction: one commit instead of one synced commit each.
    void insertMany(int count, const std::function<QVariantList(int)> &values)
    {
        const auto database = fixture_->catalogue().open();
        database->beginTrans();
        // The callback must return five values in the order of the columns named in the statement,
        // as they are bound by position.
        for (int i = 0; i < count; ++i)
            database->execute(QStringLiteral("insert into spotlog (Airline, Country, Type, "
                                             "Registration, PicLoc) values (?, ?, ?, ?, ?)"),
                              values(i));
        database->commitTrans();
        // Closed before the window is opened, so the bulk insert leaves no connection of its own
        // on the file.
        database->close();
    }

    void insertEntries(int count)
    {
        insertMany(count, [](int i) {
            // The airlines repeat after 37 entries while the registrations stay unique: entry 40
            // is Airline3 with PH-040. Three digits are a minimum, so entry 12345 becomes
            // PH-12345. No entry has a picture path.
            return QVariantList{QStringLiteral("Airline%1").arg(i % 37),
                                QStringLiteral("Netherlands"), QStringLiteral("Fokker 100"),
                                QStringLiteral("PH-%1").arg(i, 3, 10, QLatin1Char('0')),
                                QVariant()};
        });
    }

    void insertBroken(int count)
    {
        insertMany(count, [](int i) {
            // Nothing but the path differs from entry to entry, and the tests take the folder
            // /nowhere to be missing, so each entry counts as one broken link.
            return QVariantList{QStringLiteral("KLM"), QStringLiteral("Netherlands"),
                                QStringLiteral("Fokker 100"), QStringLiteral("PH-OFA"),
                                QStringLiteral("/nowhere/%1.jpg").arg(i)};
        });
    }

    // Made anew by init for each test and data row, so entries and windows never carry over.
    std::unique_ptr<MainWindowFixture> fixture_;
    // Lies inside the catalogue's own folder and is set by init once the fixture exists.
    QString pictures_;
};

QTEST_MAIN(AdminToolsTest)
#include "tst_admintools.moc"
