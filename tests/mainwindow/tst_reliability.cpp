// The main window as a user meets it on a bad day: writes the store refuses, deletions from
// the pop-up menu, windows left open at exit, odd typing, read-only files and odd pictures.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/pictures/frmthumbnail.h"
#include "catalogue/search/gotoform.h"
#include "catalogue/search/orderbyform.h"
#include "catalogue/search/queryform.h"
#include "catalogue/search/search.h"
#include "catalogue/store/globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/latestpicture.h"
#include "platform/ui/namedwidgets.h"
#include "shared/programdirectory.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/tmpfs.h"
#include "tests/support/uitesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <unistd.h>

using catalogue::Form1;

namespace {

const QStringList Airlines = {QStringLiteral("Alpha"),   QStringLiteral("Bravo"),
                              QStringLiteral("Charlie"), QStringLiteral("Delta"),
                              QStringLiteral("Echo"),    QStringLiteral("Foxtrot"),
                              QStringLiteral("Golf"),    QStringLiteral("Hotel")};

QVariantMap entry(const QString &airline, const QVariant &picLoc = {}, const QVariant &pic = {})
{
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), QStringLiteral("Netherlands")},
            {QStringLiteral("Type"), QStringLiteral("Fokker 100")},
            {QStringLiteral("Registration"), QStringLiteral("PH-") + airline.left(3).toUpper()},
            {QStringLiteral("PicLoc"), picLoc},
            {QStringLiteral("Pic"), pic}};
}

template <typename W> QList<W *> visibleWindows()
{
    // Windows with an owner are listed among the top-level widgets too.
    QList<W *> found;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *w = qobject_cast<W *>(top); w && w->isVisible() && !found.contains(w))
            found << w;
    }
    return found;
}

void answerDeleteQuestionYes()
{
    whenModalShown([](QWidget *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
}

enum class Failure { WriteLock, RefusedWrite };
enum class Action { Next, Last, ThumbGrid, Search, Order, ViewSwitch, Thumbnails, Close };

} // namespace

Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Action)

class ReliabilityTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = std::make_unique<MainWindowFixture>();
        catalogue::globals().Answer = shared::Answer::None;
        catalogue::globals().SearchFromMainWindow = false;
    }

    void cleanup()
    {
        blocker_.reset();
        fixture_->discard();
        for (QWidget *top : QApplication::topLevelWidgets())
            top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::DbEngine::instance().closeAll();
        fixture_.reset();
        volume_.reset();
        mountPoint_.reset();
    }

    void refusedWriteKeepsTheEdit_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<Action>("action");
        const std::pair<const char *, Failure> failures[] = {
            {"write lock", Failure::WriteLock}, {"refused write", Failure::RefusedWrite}};
        const std::pair<const char *, Action> actions[] = {
            {"Next", Action::Next},
            {"Last", Action::Last},
            {"thumbnail grid", Action::ThumbGrid},
            {"search", Action::Search},
            {"order", Action::Order},
            {"view switch", Action::ViewSwitch},
            {"thumbnail browser", Action::Thumbnails},
            {"close", Action::Close}};
        for (const auto &[failureName, failure] : failures) {
            for (const auto &[actionName, action] : actions)
                QTest::addRow("%s, %s", failureName, actionName) << failure << action;
        }
    }

    // One message, the window still there, the typing still in the box; stored once the
    // file can be written again.
    void refusedWriteKeepsTheEdit()
    {
        QFETCH(Failure, failure);
        QFETCH(Action, action);
        insertAirlines(8);
        open();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        prepare(action);
        QLineEdit *country = detailBox(window(), 1);
        QVERIFY(country->isVisible() && country->isEnabled() && !country->isReadOnly());
        country->selectAll();
        QTest::keyClicks(country, QStringLiteral("Typed"));
        const QString position = controlNamed<QLabel>(window(), "Labelout")->text();

        startFailure(failure);
        {
            MessageRecorder recorder;
            perform(action);
            QCOMPARE(recorder.messages().size(), 1);
            const QString text = recorder.texts().first();
            QVERIFY2(text.contains(QLatin1String("Error:")), qPrintable(text));
            QVERIFY(window().isVisible());
            QCOMPARE(country->text(), QStringLiteral("Typed"));
            if (action == Action::Next || action == Action::Last)
                QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                         position);           // the move was refused
            if (action == Action::Thumbnails) // it would list pictures of a stale entry
                QVERIFY(!window().findChild<catalogue::frmThumbnail *>());
        }
        QCOMPARE(storedCount(QStringLiteral("Typed")), 0);

        endFailure(failure);
        MessageRecorder recorder;
        perform(action);
        QCOMPARE(recorder.texts(), QStringList());
        if (action != Action::Close)
            QVERIFY(window().close());
        fixture_->discard();
        QCOMPARE(storedCount(QStringLiteral("Typed")), 1);
    }

    void popupDeleteRemovesTheClickedEntry_data()
    {
        QTest::addColumn<QList<int>>("rowsClicked");
        QTest::addColumn<QStringList>("deleted");
        QTest::newRow("first row twice")
            << QList<int>{0, 0} << QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo")};
        QTest::newRow("middle row") << QList<int>{3} << QStringList{QStringLiteral("Delta")};
        QTest::newRow("middle row twice")
            << QList<int>{3, 3} << QStringList{QStringLiteral("Delta"), QStringLiteral("Echo")};
        QTest::newRow("last row, then the new last")
            << QList<int>{5, 4} << QStringList{QStringLiteral("Foxtrot"), QStringLiteral("Echo")};
        QTest::newRow("another row after a deletion")
            << QList<int>{0, 2} << QStringList{QStringLiteral("Alpha"), QStringLiteral("Delta")};
    }

    void popupDeleteRemovesTheClickedEntry()
    {
        QFETCH(QList<int>, rowsClicked);
        QFETCH(QStringList, deleted);
        insertAirlines(6);
        open();
        clickTab(window(), QStringLiteral("Edit Main View"));
        for (int row : rowsClicked) {
            rightClickRow(row);
            QVERIFY(controlNamed<QMenu>(window(), "Popup")->isVisible());
            QVERIFY(controlNamed<QAction>(window(), "Delete")->isEnabled());
            answerDeleteQuestionYes();
            controlNamed<QAction>(window(), "Delete")->trigger();
            controlNamed<QMenu>(window(), "Popup")->close();
        }
        QVERIFY(window().close());
        fixture_->discard();
        QStringList expected = Airlines.mid(0, 6);
        for (const QString &airline : deleted)
            expected.removeOne(airline);
        QCOMPARE(storedAirlines(), expected);
    }

    void coveredBoxesTakeNoKeys_data()
    {
        QTest::addColumn<QString>("coveringView");
        for (const char *view : {"Print Screen", "Stats", "Web", "ThumbGrid"})
            QTest::newRow(view) << QString::fromUtf8(view);
    }

    // The detail boxes of the edit view lie under the view chosen next: neither Tab nor
    // typing reaches them, and nothing is stored when the user leaves.
    void coveredBoxesTakeNoKeys()
    {
        QFETCH(QString, coveringView);
        insertAirlines(2);
        open();
        activate();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        clickTab(window(), coveringView);
        for (int i = 0; i < 40; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QVERIFY2(userCanSee(focus), qPrintable(focus->objectName()));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hidden"));
        clickTab(window(), QStringLiteral("Main View"));
        QVERIFY(window().close());
        fixture_->discard();
        QCOMPARE(storedAirlines(), Airlines.mid(0, 2));
    }

    // Chosen from the grid's menu, the detail view takes the keyboard: a key press moves
    // neither the hidden grid nor the entry shown.
    void detailViewFromTheGridMenuTakesTheKeyboard()
    {
        insertAirlines(3);
        open();
        activate();
        clickTab(window(), QStringLiteral("Main View"));
        rightClickRow(1);
        auto *menu = controlNamed<QMenu>(window(), "Popup");
        QVERIFY(menu->isVisible());
        QTest::mouseClick(
            menu, Qt::LeftButton, {},
            menu->actionGeometry(controlNamed<QAction>(window(), "popupgot")).center());
        QTRY_VERIFY(!menu->isVisible());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(userCanSee(focus), qPrintable(focus->objectName()));
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End})
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")
                     ->recordset()
                     ->value(QStringLiteral("Airline"))
                     .toString(),
                 Airlines.at(1));
        QCOMPARE(detailBox(window(), 0)->text(), Airlines.at(1));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 2 of 3"));
    }

    void everyWindowClosesWithTheMainWindow_data()
    {
        QTest::addColumn<bool>("searchOwnedByMainWindow");
        QTest::newRow("search from the main window") << true;
        QTest::newRow("search from the query builder") << false;
    }

    void everyWindowClosesWithTheMainWindow()
    {
        QFETCH(bool, searchOwnedByMainWindow);
        insertAirlines(3);
        open();
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(click(controlNamed<QPushButton>(window(), "GotoCMD")));
        QVERIFY(click(controlNamed<QPushButton>(window(), "SearchC")));
        if (!searchOwnedByMainWindow) {
            QVERIFY(click(*onlyVisible<catalogue::Search>(), "Command3"));
            QVERIFY(click(*onlyVisible<catalogue::QueryForm>(), "Command2"));
        }
        QVERIFY(
            click(*onlyVisible<catalogue::Search>(), "Command3")); // the query builder stays open
        clickTab(window(), QStringLiteral("Main View"));
        rightClickRow(0);
        controlNamed<QAction>(window(), "OrderBy")->trigger();
        controlNamed<QMenu>(window(), "Popup")->close();
        QVERIFY(onlyVisible<catalogue::QueryForm>());
        QVERIFY(onlyVisible<catalogue::Gotoform>());
        QVERIFY(onlyVisible<catalogue::OrderByForm>());

        clickTab(window(), QStringLiteral("Exit Program"));
        QVERIFY(!window().isVisible());
        for (QWidget *left : visibleWindows<QWidget>()) // any would keep the program running
            QFAIL(qPrintable(QStringLiteral("still open: ") + left->objectName()));
        QPointer<catalogue::QueryForm> queryBuilder = window().findChild<catalogue::QueryForm *>();
        fixture_->discard();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<catalogue::QueryForm *>(top) &&
                         !qobject_cast<catalogue::Search *>(top),
                     "a search window outlived the main window");
        db::DbEngine::instance().closeAll();
        QVERIFY(!QFile::exists(fixture_->catalogue().lockFilePath()));
    }

    void basicSearchOpensAFreshSearchWindow()
    {
        insertAirlines(3);
        open();
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(click(controlNamed<QPushButton>(window(), "SearchC")));
        QPointer<catalogue::Search> first = onlyVisible<catalogue::Search>();
        QVERIFY(click(*first, "Command3"));
        QVERIFY(click(*onlyVisible<catalogue::QueryForm>(), "Command2"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        catalogue::Search *fresh = onlyVisible<catalogue::Search>();
        QVERIFY(fresh);
        QVERIFY(!fresh->parentWidget()); // without owner
        QVERIFY(visibleWindows<catalogue::QueryForm>().isEmpty());
    }

    void typedComboTextStaysAsTyped_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::newRow("operator LIKE") << "Combo1is"
                                       << "LIKE";
        QTest::newRow("field country") << "Combo1"
                                       << "country";
        QTest::newRow("joining word aND") << "Combo4"
                                          << "aND"; // shown with the second query
    }

    void typedComboTextStaysAsTyped()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        insertAirlines(3);
        open();
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(click(controlNamed<QPushButton>(window(), "SearchC")));
        QVERIFY(click(*onlyVisible<catalogue::Search>(), "Command3"));
        catalogue::QueryForm *builder = onlyVisible<catalogue::QueryForm>();
        auto *box = builder->findChild<QComboBox *>(boxName);
        QVERIFY(box);
        if (!box->isEnabled() || !box->isVisible())
            QVERIFY(click(*builder, "Check1"));
        QVERIFY(box->isVisible() && box->isEnabled());
        const int items = box->count();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), typed);
        MessageRecorder recorder; // Enter also presses the default button, which may complain
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCOMPARE(box->currentText(), typed);
        QCOMPARE(box->count(), items);
    }

    void typedOrderIsNotCompletedIntoAListedOne()
    {
        insertAirlines(3);
        open();
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(click(control<QPushButton>(window(), QStringLiteral("Command14"))));
        const QString before =
            controlNamed<db::DataControl>(window(), "Data1")->recordSource().text;
        QTest::keyClicks(control<QComboBox>(window(), QStringLiteral("ComboOrder"))->lineEdit(),
                         QStringLiteral("country"));
        QTest::keyClick(control<QComboBox>(window(), QStringLiteral("ComboOrder"))->lineEdit(),
                        Qt::Key_Return);
        QCOMPARE(control<QComboBox>(window(), QStringLiteral("ComboOrder"))->currentText(),
                 QStringLiteral("country"));
        QVERIFY(click(control<QPushButton>(window(), QStringLiteral("Command15"))));
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 before); // letter case counts: no order of that name
    }

    void goToTakesWholeNumbersOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title"); // of the refusal; empty when it moves
        QTest::addColumn<QString>("label");
        QTest::newRow("7.6") << "7.6"
                             << "Numbers only"
                             << "Record 1 of 8";
        QTest::newRow("1e3") << "1e3"
                             << "Numbers only"
                             << "Record 1 of 8";
        QTest::newRow("12abc") << "12abc"
                               << "Numbers only"
                               << "Record 1 of 8";
        QTest::newRow("0") << "0"
                           << "Out of range"
                           << "Record 1 of 8";
        QTest::newRow("9") << "9"
                           << "Out of range"
                           << "Record 1 of 8";
        QTest::newRow("7") << "7"
                           << ""
                           << "Record 7 of 8";
        QTest::newRow(" 3 ") << " 3 "
                             << ""
                             << "Record 3 of 8";
    }

    void goToTakesWholeNumbersOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, label);
        insertAirlines(8);
        open();
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(click(controlNamed<QPushButton>(window(), "GotoCMD")));
        auto *go = onlyVisible<catalogue::Gotoform>();
        QTest::keyClicks(controlNamed<QLineEdit>(*go, "RecordTEXT"), typed);
        MessageRecorder recorder;
        QVERIFY(click(*go, "Gotoexe"));
        QCOMPARE(recorder.messages().size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty())
            QCOMPARE(recorder.messages().first().title, title);
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(), label);
        const int expectedRow = title.isEmpty() ? typed.trimmed().toInt() - 1 : 0;
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordset()->absolutePosition(),
                 expectedRow);
        QCOMPARE(detailBox(window(), 0)->text(), Airlines.at(expectedRow));
        if (title.isEmpty()) { // Next goes on from there
            QVERIFY(click(controlNamed<QPushButton>(window(), "Command1")));
            QCOMPARE(detailBox(window(), 0)->text(), Airlines.at(expectedRow + 1));
        }
    }

    void goToAndOrderOpenOnce()
    {
        insertAirlines(3);
        open();
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(click(controlNamed<QPushButton>(window(), "GotoCMD")));
        QVERIFY(click(controlNamed<QPushButton>(window(), "GotoCMD")));
        QCOMPARE(visibleWindows<catalogue::Gotoform>().size(), 1);
        clickTab(window(), QStringLiteral("Main View"));
        for (int i = 0; i < 2; ++i) {
            rightClickRow(1);
            controlNamed<QAction>(window(), "OrderBy")->trigger();
            controlNamed<QMenu>(window(), "Popup")->close();
        }
        QCOMPARE(visibleWindows<catalogue::OrderByForm>().size(), 1);
    }

    // The thumbnail grid lies over the detail panel, whose Next (Alt+N) is then out of reach:
    // the grid's reading past its last entry is left as it is.
    void nextIsOutOfReachUnderTheThumbnailGrid()
    {
        insertAirlines(3);
        open();
        activate();
        clickTab(window(), QStringLiteral("Detail View"));
        clickTab(window(), QStringLiteral("ThumbGrid"));
        QVERIFY(controlNamed<db::DataControl>(window(), "Data1")->recordset()->eof());
        MessageRecorder recorder;
        QVERIFY(!click(controlNamed<QPushButton>(window(), "Command1")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QVERIFY(userCanSee(QApplication::focusWidget()));
        QCOMPARE(recorder.texts(), QStringList());
        QVERIFY(controlNamed<db::DataControl>(window(), "Data1")->recordset()->eof());
    }

    void readOnlyCatalogueIsBrowsedAsItIs()
    {
        fixture_->catalogue().insert(
            {entry(QStringLiteral("Alpha"), QStringLiteral("/nowhere/alpha.jpg"),
                   QStringLiteral("x")),
             entry(QStringLiteral("Bravo")), entry(QStringLiteral("Charlie"))});
        db::DbEngine::instance().closeAll();
        const QString directory = readOnlyCopy(fixture_->catalogue().directory());
        if (directory.isEmpty())
            SKIP_UNLESS_CI("running as root and no read-only mount could be made: nothing here is "
                           "read-only for root");
        shared::ProgramDirectory::setPath(directory);
        open();
        QVERIFY(window().windowTitle().endsWith(QLatin1String(" (read-only)")));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 3 (read-only)"));

        clickTab(window(), QStringLiteral("Edit Detail View"));
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Alpha"));
        QCOMPARE(detailBox(window(), 8)->text(), QStringLiteral("x")); // shown as stored
        QVERIFY(detailBox(window(), 0)->isReadOnly());
        {
            MessageRecorder recorder;
            QVERIFY(click(controlNamed<QPushButton>(window(), "Command1")));
            QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Bravo"));
            QVERIFY(click(control<QPushButton>(window(), QStringLiteral("Command14"))));
            control<QComboBox>(window(), QStringLiteral("ComboOrder"))
                ->setCurrentText(QStringLiteral("Country"));
            QVERIFY(click(control<QPushButton>(window(), QStringLiteral("Command15"))));
            QCOMPARE(recorder.texts(), QStringList());
        }
        MessageRecorder recorder;
        QVERIFY(click(controlNamed<QPushButton>(window(), "Command5"))); // New
        QCOMPARE(recorder.messages().size(), 1);
        QVERIFY(recorder.texts().first().startsWith(QLatin1String("Error:3027")));
        QVERIFY(window().close());
        fixture_->discard();
        const auto database = db::DbEngine::instance().openDatabase(
            QDir(directory).filePath(QStringLiteral("Skyfolio.mdb")));
        const auto marks = database->openRecordset(
            QStringLiteral("select Pic from spotlog where Airline = 'Alpha'"));
        QCOMPARE(marks->value(0).toString(), QStringLiteral("x"));
    }

    // Every awkward file linked to an entry: the detail view, its preview and the thumbnail
    // grid show each one or the placeholder, and never decode on the window's thread. A
    // picture declaring too many pixels is never decoded: the placeholder shows instead.
    void awkwardPicturesNeverHoldUpTheWindow()
    {
        QStringList paths;
        QDirIterator files(QStringLiteral(SKYFOLIO_TEST_DATA "/images"), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            paths << files.next();
        paths.sort(); // the declared 60000 x 60000 one after the folders, not first
        const int declared = int(
            paths.indexOf(QStringLiteral(SKYFOLIO_TEST_DATA "/images/declared-60000x60000.jpg")));
        QVERIFY(declared > 0);
        QList<QVariantMap> entries;
        for (const QString &path : paths)
            entries << entry(
                QStringLiteral("Awkward %1").arg(entries.size(), 3, 10, QLatin1Char('0')), path);
        QVERIFY(entries.size() > 90);
        fixture_->catalogue().insert(entries);
        open();
        clickTab(window(), QStringLiteral("Detail View"));
        auto *preview = window().findChild<ui::LatestPicture *>(QStringLiteral("previewPicture"));
        QVERIFY(preview);
        for (int i = 1; i < entries.size(); ++i) {
            QVERIFY(click(controlNamed<QPushButton>(window(), "Command1")));
            QVERIFY2(preview->isPending(), "the picture was decoded while the window waited");
            if (i == declared) {
                QCOMPARE(detailBox(window(), 7)->text(), paths.at(i));
                QVERIFY(waitForPictures(window()));
                QVERIFY(showsPlaceholder(controlNamed<QLabel>(window(), "imgPicture")));
            }
        }
        QVERIFY(waitForPictures(window()));
        QVERIFY(!controlNamed<QLabel>(window(), "imgPicture")->pixmap().isNull());

        clickTab(window(), QStringLiteral("ThumbGrid"));
        for (int page = 0;
             page <= control<QScrollBar>(window(), QStringLiteral("Gridscroll"))->maximum();
             page += 5) {
            control<QScrollBar>(window(), QStringLiteral("Gridscroll"))->setValue(page);
            QVERIFY(waitForPictures(window()));
            for (int i = 0; i < 5; ++i) {
                const QLabel *cell = control<QLabel>(window(), ui::indexed("Thumb", i));
                if (cell->isVisible())
                    QVERIFY(!cell->pixmap().isNull());
                if (page + i == declared)
                    QVERIFY(showsPlaceholder(cell));
            }
        }
    }

private:
    void insertAirlines(int count)
    {
        QList<QVariantMap> entries;
        for (const QString &airline : Airlines.mid(0, count))
            entries << entry(airline);
        fixture_->catalogue().insert(entries);
    }

    void open()
    {
        QVERIFY(fixture_->open());
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    void activate()
    {
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }

    // Shown, usable, and not lying under another panel at its centre.
    bool userCanSee(QWidget *control)
    {
        if (!control->isVisible() || !control->isEnabled())
            return false;
        QWidget *hit = window().childAt(control->mapTo(&window(), control->rect().center()));
        return hit == control || control->isAncestorOf(hit);
    }

    template <typename W> W *onlyVisible()
    {
        const QList<W *> windows = visibleWindows<W>();
        return windows.size() == 1 ? windows.first() : nullptr;
    }

    void rightClickRow(int row)
    {
        QWidget *viewport = controlNamed<QTableView>(window(), "DBGrid1")->viewport();
        const QPoint at =
            controlNamed<QTableView>(window(), "DBGrid1")
                ->visualRect(controlNamed<QTableView>(window(), "DBGrid1")->model()->index(row, 0))
                .center();
        QTest::mouseClick(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &menu);
    }

    void prepare(Action action)
    {
        switch (action) {
        case Action::Search:
            QVERIFY(click(controlNamed<QPushButton>(window(), "SearchC")));
            break;
        case Action::Order:
            QVERIFY(click(control<QPushButton>(window(), QStringLiteral("Command14"))));
            control<QComboBox>(window(), QStringLiteral("ComboOrder"))
                ->setCurrentIndex(control<QComboBox>(window(), QStringLiteral("ComboOrder"))
                                      ->findText(QStringLiteral("Country")));
            break;
        default:
            break;
        }
    }

    void perform(Action action)
    {
        switch (action) {
        case Action::Next:
            QVERIFY(click(controlNamed<QPushButton>(window(), "Command1")));
            break;
        case Action::Last:
            QVERIFY(click(controlNamed<QPushButton>(window(), "Command3")));
            break;
        case Action::ThumbGrid: // opening the grid moves to its first entry
            clickTab(window(), QStringLiteral("ThumbGrid"));
            break;
        case Action::Search: {
            catalogue::Search *search = onlyVisible<catalogue::Search>();
            QVERIFY(search);
            controlNamed<QLineEdit>(*search, "Text1")->setText(QStringLiteral("a"));
            QVERIFY(click(controlNamed<QRadioButton>(*search, "Option1(0)")));
            QVERIFY(click(*search, "Command1"));
            break;
        }
        case Action::Order:
            QVERIFY(click(control<QPushButton>(window(), QStringLiteral("Command15"))));
            break;
        case Action::ViewSwitch:
            clickTab(window(), QStringLiteral("Detail View"));
            break;
        case Action::Thumbnails:
            QVERIFY(click(window(), "Command8"));
            break;
        case Action::Close:
            window().close();
            break;
        }
    }

    void startFailure(Failure failure)
    {
        blocker_ = fixture_->catalogue().open();
        if (failure == Failure::WriteLock) {
            blocker_->beginTrans();
            blocker_->execute(QStringLiteral("update spotlog set Info = Info"));
            return;
        }
        for (const char *event : {"update", "insert"})
            blocker_->execute(
                QStringLiteral("create trigger refuse_%1 before %1 on spotlog "
                               "begin select raise(abort, 'refused for the test'); end")
                    .arg(QLatin1String(event)));
    }

    void endFailure(Failure failure)
    {
        if (failure == Failure::WriteLock) {
            blocker_->rollback();
        } else {
            blocker_->execute(QStringLiteral("drop trigger refuse_update"));
            blocker_->execute(QStringLiteral("drop trigger refuse_insert"));
        }
        blocker_->close();
        blocker_.reset();
    }

    qint64 storedCount(const QString &country) const
    {
        const auto database = fixture_->catalogue().open();
        const auto rows = database->openRecordset(
            QStringLiteral("select count(*) from spotlog where Country = ?"),
            db::RecordsetType::Snapshot, {country});
        return rows->value(0).toLongLong();
    }

    QStringList storedAirlines() const
    {
        const auto database = fixture_->catalogue().open();
        const auto rows =
            database->openRecordset(QStringLiteral("select Airline from spotlog order by Airline"));
        QStringList airlines;
        for (; !rows->eof(); rows->moveNext())
            airlines << rows->value(0).toString();
        return airlines;
    }

    // A copy of the directory that nobody can write: a read-only mount for root (who ignores
    // file permissions), plain permissions for anyone else. Empty when neither can be had.
    QString readOnlyCopy(const QString &source)
    {
        const auto copyFiles = [&source](const QString &target) {
            for (const QString &name : QDir(source).entryList(QDir::Files))
                QFile::copy(QDir(source).filePath(name), QDir(target).filePath(name));
        };
        if (geteuid() == 0) {
            volume_ = std::make_unique<Tmpfs>(QStringLiteral("16m"));
            if (!volume_->isMounted())
                return {};
            copyFiles(volume_->path());
            return volume_->remountReadOnly() ? volume_->path() : QString();
        }
        mountPoint_ = std::make_unique<QTemporaryDir>();
        const QString target = mountPoint_->filePath(QStringLiteral("ro"));
        QDir().mkpath(target);
        copyFiles(target);
        for (const QString &name : QDir(target).entryList(QDir::Files))
            QFile::setPermissions(QDir(target).filePath(name), QFile::ReadOwner | QFile::ReadGroup);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner);
        // QTemporaryDir can still remove it: it restores the owner's write bit first.
        return target;
    }

private:
    Form1 &window() { return fixture_->window(); }

    std::unique_ptr<MainWindowFixture> fixture_;
    std::shared_ptr<db::Database> blocker_;
    std::unique_ptr<QTemporaryDir> mountPoint_;
    std::unique_ptr<Tmpfs> volume_;
};

QTEST_MAIN(ReliabilityTest)
#include "tst_reliability.moc"
