// The main window driven through its widgets: loading, views, navigation, the picture
// preview with the Pic mark, the slide panel and its settings file.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/mainwindow/frmsplash.h"
#include "catalogue/mainwindow/slidesettings.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/namedwidgets.h"
#include "shared/programdirectory.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/mnemonics.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/tmpfs.h"
#include "tests/support/uitesting.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using catalogue::Form1;

namespace {

// PicLoc and Pic default to an invalid QVariant, which stands for an entry without a picture.
// Airline and Registration are what the tests tell entries apart by; the other fields are the same
// in every entry.
QVariantMap entry(const QString &airline, const QString &registration, const QVariant &picLoc = {},
                  const QVariant &pic = {})
{
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), QStringLiteral("Netherlands")},
            {QStringLiteral("Type"), QStringLiteral("Fokker 100")},
            {QStringLiteral("Registration"), registration},
            {QStringLiteral("PicLoc"), picLoc},
            {QStringLiteral("Pic"), pic},
            {QStringLiteral("SlideBox"), QStringLiteral("4")}};
}

// Buttons of the detail view whose every letter is the key of a control shown with them in
// some view (the edit controls, the print filter, the statistics, the other switches), so
// that a key of their own would clash there. Undo and Redo also have Ctrl+Z and
// Ctrl+Shift+Z.
const QStringList Keyless = {QStringLiteral("Form1/SearchC"),   QStringLiteral("Form1/ClearL"),
                             QStringLiteral("Form1/Command13"), QStringLiteral("Form1/Command14"),
                             QStringLiteral("Form1/Command15"), QStringLiteral("Form1/Command12"),
                             QStringLiteral("Form1/Command11"), QStringLiteral("Form1/CMDUndo")};

// The marker text makes a file that cannot be opened differ from an empty one, so a comparison
// fails with a readable reason.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row, but runs the _data function earlier. Rows therefore
    // cannot use fixture_ or picture_, and hold plain values or words to be replaced later.
    void init()
    {
        fixture_ = std::make_unique<MainWindowFixture>();
        picture_ = addPictureFile(fixture_->catalogue(), QStringLiteral("ph-bua.jpg"));
    }

    void cleanup()
    {
        fixture_->discard();
        fixture_.reset();
    }

    void loadingCounts_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("linked");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("linkedLabel");
        QTest::newRow("empty table") << 0 << 0 << "Skyfolio - Total Records 0"
                                     << ""; // source stays the table
        QTest::newRow("no linked pictures") << 3 << 0 << "Skyfolio - Total Records 3"
                                            << "";
        QTest::newRow("some linked") << 4 << 2 << "Skyfolio - Total Records 4"
                                     << "Total pictures linked on Load:2";
    }

    void loadingCounts()
    {
        QFETCH(int, entries);
        QFETCH(int, linked);
        QFETCH(QString, title);
        QFETCH(QString, linkedLabel);
        QList<QVariantMap> rows;
        // The first "linked" rows get the picture and the mark, the rest neither. With 4 entries
        // and 2 linked, PH-0 and PH-1 point to picture_ and PH-2 and PH-3 have no picture, so the
        // label counts 2.
        for (int i = 0; i < entries; ++i)
            rows << entry(QStringLiteral("KLM"), QStringLiteral("PH-%1").arg(i),
                          i < linked ? QVariant(picture_) : QVariant(),
                          i < linked ? QVariant(QStringLiteral("x")) : QVariant());
        fixture_->catalogue().insert(rows);
        open();
        QCOMPARE(window().windowTitle(), title);
        QCOMPARE(controlNamed<QLabel>(window(), "Label8")->text(), QString::number(entries));
        QCOMPARE(controlNamed<QLabel>(window(), "Label11")->text(), linkedLabel);
        // With no entries the control stays on the bare table; with at least one it has moved on
        // to the query for all records.
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 entries ? catalogue::CatalogueQuery::allRecords().text()
                         : QStringLiteral("SPOTLOG"));
        // Only the pauses since open() began are compared. Loading asks the clock for exactly one
        // pause, of two seconds, whatever the number of entries.
        QCOMPARE(fixture_->clock().pauses().mid(pausesBefore_),
                 QList<std::chrono::milliseconds>{std::chrono::seconds(2)});
        // isVisibleTo() tells whether a control would show if the window did, so these checks hold
        // even when the window itself has not been put on screen.
        QVERIFY(controlNamed<QTableView>(window(), "DBGrid1")->isVisibleTo(&window()));
        for (QWidget *panel :
             {controlNamed<QWidget>(window(), "Frame1"), controlNamed<QWidget>(window(), "Frame4"),
              controlNamed<QWidget>(window(), "Frame6"),
              control<QWidget>(window(), QStringLiteral("FrameGRID"))})
            QVERIFY(!panel->isVisibleTo(&window()));
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->currentIndex(), 0);
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->count(), 13);
        QVERIFY(!controlNamed<QAction>(window(), "Delete")->isEnabled() &&
                controlNamed<QAction>(window(), "popupgot")->isEnabled() &&
                !controlNamed<QAction>(window(), "popupgoto")->isEnabled());
    }

    // A notice from the start (a stale lock file removed) takes the status bar's line once
    // the window is up, in place of the linked-pictures count rather than over it.
    // A large catalogue from another program orders itself for many seconds at its first
    // open: the splash names each index as a step, and its bar only moves forward.
    void splashShowsTheOrderingSteps()
    {
        // The entries are many so that ordering takes long enough to be watched, and there are no
        // pictures because the splash needs none.
        const TestCatalogue made(
            CatalogueRecipe{.entries = 20000, .pictures = 0, .largePictures = 0});
        made.keepOnlySpotlog();
        // Whatever the preparation opened is closed first, so that walkCatalogue() goes through an
        // opening of its own.
        db::DbEngine::instance().closeAll();

        QList<std::pair<QString, int>> shown;
        QTimer watch;
        // An interval of zero fires whenever the event loop has nothing else to do, so the splash
        // is sampled each time it lets events through while walkCatalogue() is running.
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [&] {
            // walkCatalogue() creates the splash itself and hands out no pointer to it, so the
            // watcher has to find it among the top-level windows.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                const auto *splash = qobject_cast<catalogue::frmSplash *>(window);
                if (!splash || !splash->Label2->isVisible())
                    continue;
                const std::pair now(splash->Label2->text(), splash->ProgressBar1->value());
                // A sample is kept only when the text or the percentage differs from the last one,
                // which leaves a list of changes instead of thousands of equal pairs.
                if (shown.isEmpty() || shown.last() != now)
                    shown << now;
            }
        });
        watch.start();
        const InstantClock clock;
        catalogue::frmSplash::walkCatalogue(made.path(), clock);
        watch.stop();

        const int steps = int(catalogue::catalogueIndexes().size()) + 1; // keys, then indexes
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last().first, QStringLiteral("Loading..."));
        int lastStep = 0, lastPercent = 0;
        for (const auto &[text, percent] : shown) {
            // The step and bar checks cover the ordering only; what the bar does from the first
            // "Loading..." on is not compared.
            if (text == QLatin1String("Loading..."))
                break;
            // Split at blanks, the fourth word (index 3) is the step and the sixth (index 5) the
            // number of steps. toInt() gives 0 for a word that is absent or not a plain number, so
            // a change of wording fails on the total.
            const QStringList words = text.split(QLatin1Char(' '));
            QCOMPARE(words.mid(0, 3).join(QLatin1Char(' ')),
                     QStringLiteral("Ordering the catalogue"));
            QCOMPARE(words.value(5).toInt(), steps);
            // Equal is allowed, because one step can be shown with several percentages; going back
            // is not.
            QVERIFY(words.value(3).toInt() >= lastStep);
            QVERIFY(percent >= lastPercent);
            lastStep = words.value(3).toInt();
            lastPercent = percent;
        }
        // Without this check a walk that went straight to "Loading..." would pass, since the loop
        // would have ended before comparing anything.
        QVERIFY2(lastStep > 0, "no ordering step was shown");
    }

    // A catalogue that cannot be ordered (the disk full while its keys are made) still opens
    // with every entry, and the walk says why; a read-only one opens in silence.
    void splashSaysWhyTheCatalogueIsUnordered()
    {
        const TestCatalogue made(
            CatalogueRecipe{.entries = 3000, .pictures = 0, .largePictures = 0});
        made.keepOnlySpotlog();
        made.open()->execute(QStringLiteral("VACUUM")); // no free pages left to key into
        db::DbEngine::instance().closeAll();
        const qint64 size = QFileInfo(made.path()).size();
        Tmpfs volume(QString::number(size + 32 * 1024));
        SKIP_WITHOUT(volume);
        const QString path = QDir(volume.path()).filePath(QFileInfo(made.path()).fileName());
        QVERIFY(QFile::copy(made.path(), path));
        const InstantClock clock;
        const auto entriesIn = [&] {
            const auto database = db::DbEngine::instance().openDatabase(path);
            return database->openRecordset(catalogue::CatalogueQuery::allRecords().select())
                ->recordCount();
        };

        const std::optional<QString> unordered = catalogue::frmSplash::walkCatalogue(path, clock);
        QVERIFY(unordered);
        QVERIFY2(unordered->contains(QStringLiteral("full")), qPrintable(*unordered));
        QCOMPARE(entriesIn(), 3000);
        db::DbEngine::instance().closeAll();

        QVERIFY(volume.remountReadOnly());
        QCOMPARE(catalogue::frmSplash::walkCatalogue(path, clock), std::nullopt);
        QCOMPARE(entriesIn(), 3000);
        db::DbEngine::instance().closeAll();
    }

    // The search window that Search View opens takes the keyboard; the view keys go on from
    // there, both ways, and bring the main window back.
    void viewKeysGoOnPastTheSearchWindow()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"))});
        open();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        const auto *tabs = controlNamed<QTabBar>(window(), "TabStrip1");
        const auto press = [](QWidget *target, Qt::Key key) {
            QTest::keyClick(target, key, Qt::ControlModifier);
        };
        press(detailBox(window(), 0), Qt::Key_PageDown);
        QCOMPARE(tabCaption(*tabs, tabs->currentIndex()), QStringLiteral("Search View"));
        auto *search = window().findChild<QWidget *>(QStringLiteral("Search"));
        QVERIFY(search && search->isVisible());
        QApplication::setActiveWindow(search);                        // as the window manager does
        auto *searchText = controlNamed<QLineEdit>(*search, "Text1"); // where its typing goes
        press(searchText, Qt::Key_PageDown);
        QCOMPARE(tabCaption(*tabs, tabs->currentIndex()), QStringLiteral("ThumbGrid"));
        QApplication::setActiveWindow(&window());
        press(controlNamed<QWidget>(window(), "Gridscroll"), Qt::Key_PageUp);
        QCOMPARE(tabCaption(*tabs, tabs->currentIndex()), QStringLiteral("Search View"));
        QApplication::setActiveWindow(search);
        press(searchText, Qt::Key_PageUp);
        QCOMPARE(tabCaption(*tabs, tabs->currentIndex()), QStringLiteral("Edit Detail View"));
    }

    // New starts the typing in the Airline box.
    void newEntryTakesTheKeyboardToAirline()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"))});
        open();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QTest::mouseClick(controlNamed<QPushButton>(window(), "Command5"), Qt::LeftButton);
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 2"));
        QCOMPARE(QApplication::focusWidget(), detailBox(window(), 0));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Transavia"));
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Transavia"));
    }

    // While the grid has the keyboard its current cell is framed, inside the highlighted row,
    // so the cell the arrow keys move from can be seen; the frame follows the arrow keys.
    void gridMarksItsCurrentCell()
    {
        QTableView *grid = gridWithTheSecondEntryClicked();
        QVERIFY(grid);
        // The top edge of a cell, where no text is drawn.
        const auto edge = [grid](int column) {
            const QImage shot = grid->viewport()->grab().toImage();
            const QRect cell = grid->visualRect(grid->model()->index(1, column));
            return shot.pixelColor(cell.center().x(), cell.top() + 1);
        };
        // Seen as non-text contrast is: at least 3 to 1 against the highlight.
        const auto contrast = [](const QColor &a, const QColor &b) {
            const auto luminance = [](const QColor &c) {
                const auto channel = [](double v) {
                    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
                };
                return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                       0.0722 * channel(c.blueF());
            };
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        QVERIFY2(contrast(edge(1), edge(2)) >= 3.0, qPrintable(edge(1).name() + edge(2).name()));
        QCOMPARE(edge(2), edge(3)); // the rest of the row is only highlighted
        QTest::keyClick(grid, Qt::Key_Right);
        QVERIFY(contrast(edge(2), edge(1)) >= 3.0);
        QCOMPARE(edge(1), edge(3));
    }

    void startupNoticeTakesTheStatusLine()
    {
        const QString notice = QStringLiteral("A lock file was removed.");
        // The notice is set before the window opens, because it is during the opening that the
        // window takes it over.
        catalogue::globals().StartupNotice = notice;
        // openShown() is needed here in place of open(): isVisible() below is true only when the
        // window itself is on screen.
        QVERIFY(fixture_->openShown());
        auto *bar = controlNamed<QStatusBar>(window(), "StatusBar1");
        auto *count = controlNamed<QLabel>(window(), "Label11");
        QCOMPARE(bar->currentMessage(), notice);
        QVERIFY(!count->isVisible());
        // Once the message is cleared the count has to come back by itself, so the notice covers
        // it for a time and does not replace it.
        bar->clearMessage();
        QVERIFY(count->isVisible());
    }

    void views_data()
    {
        QTest::addColumn<QString>("tab");
        // DBGrid1 Frame1 Frame2 Frame3 Frame4 Frame6 Frame8 Frame9 GotoCMD(enabled) FrameGRID
        QTest::addColumn<QString>("states");
        QTest::newRow("Main View") << "Main View"
                                   << "TFFFFFFFFF";
        QTest::newRow("Edit Main View") << "Edit Main View"
                                        << "TFFFFFFFFF";
        QTest::newRow("Detail View") << "Detail View"
                                     << "FTFFFFFFTF";
        // One letter stands for each name in the list above, in that order. FTTFFFFFTF reads: grid
        // hidden, Frame1 and Frame2 shown, Frame3 to Frame9 hidden, GotoCMD enabled, FrameGRID
        // hidden.
        QTest::newRow("Edit Detail View") << "Edit Detail View"
                                          << "FTTFFFFFTF";
        QTest::newRow("Search View") << "Search View"
                                     << "TFFFFFFFFF";
        QTest::newRow("ThumbGrid") << "ThumbGrid"
                                   << "FTFFFFTFFT";
        QTest::newRow("Print Screen") << "Print Screen"
                                      << "FTFFFTFFFF";
        QTest::newRow("Stats") << "Stats"
                               << "FTFFFFTFFF";
        QTest::newRow("Web") << "Web"
                             << "FTFTTFFFFF";
    }

    void views()
    {
        QFETCH(QString, tab);
        QFETCH(QString, states);
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"))});
        open();
        clickTab(window(), tab);
        // The order has to match the first eight letters of the states. The last two are checked
        // apart: letter 8 is about being enabled, not visible, and letter 9 belongs to FrameGRID.
        const QList<QWidget *> panels = {controlNamed<QTableView>(window(), "DBGrid1"),
                                         controlNamed<QWidget>(window(), "Frame1"),
                                         controlNamed<QGroupBox>(window(), "Frame2"),
                                         controlNamed<QGroupBox>(window(), "Frame3"),
                                         controlNamed<QWidget>(window(), "Frame4"),
                                         controlNamed<QWidget>(window(), "Frame6"),
                                         controlNamed<QWidget>(window(), "Frame8"),
                                         controlNamed<QGroupBox>(window(), "Frame9")};
        for (int i = 0; i < panels.size(); ++i)
            QVERIFY2(panels[i]->isVisibleTo(&window()) == (states[i] == QLatin1Char('T')),
                     qPrintable(panels[i]->objectName()));
        QCOMPARE(controlNamed<QPushButton>(window(), "GotoCMD")->isEnabled(),
                 states[8] == QLatin1Char('T'));
        QCOMPARE(control<QWidget>(window(), QStringLiteral("FrameGRID"))->isVisibleTo(&window()),
                 states[9] == QLatin1Char('T'));
    }

    void popupEntriesByView_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("enabled"); // Delete, popupgot, popupgoto
        QTest::newRow("Main View") << "Main View"
                                   << "FTF";
        QTest::newRow("Edit Main View") << "Edit Main View"
                                        << "TFT";
        QTest::newRow("Search View") << "Search View"
                                     << "FFT";
    }

    void popupEntriesByView()
    {
        QFETCH(QString, tab);
        QFETCH(QString, enabled);
        open();
        // Edit Main View comes first so that each view has something to undo. Main View, for
        // example, must switch Delete off again and popupgot on, and would not be tested if it
        // were merely still in its starting state.
        clickTab(window(), QStringLiteral("Edit Main View"));
        clickTab(window(), tab);
        QCOMPARE(controlNamed<QAction>(window(), "Delete")->isEnabled(),
                 enabled[0] == QLatin1Char('T'));
        QCOMPARE(controlNamed<QAction>(window(), "popupgot")->isEnabled(),
                 enabled[1] == QLatin1Char('T'));
        QCOMPARE(controlNamed<QAction>(window(), "popupgoto")->isEnabled(),
                 enabled[2] == QLatin1Char('T'));
    }

    // With no entry there is nothing to edit, so even the editing view keeps its boxes read-only
    // and Next disabled.
    void detailViewsOverEmptySourceStayDisabled()
    {
        open();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        QVERIFY(detailBox(window(), 0)->isReadOnly());
        QVERIFY(
            controlNamed<QLineEdit>(window(), qPrintable(ui::indexed("Text1", 0)))->isReadOnly());
        QVERIFY(!controlNamed<QPushButton>(window(), "Command1")->isEnabled());
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 0"));
    }

    void navigation()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("Alitalia"), QStringLiteral("I-DAWA")),
                                      entry(QStringLiteral("Braathens"), QStringLiteral("LN-SUA")),
                                      entry(QStringLiteral("Condor"), QStringLiteral("D-ABNA")),
                                      entry(QStringLiteral("Delta"), QStringLiteral("N101DA"))});
        open();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 4"));
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Alitalia"));

        QVERIFY(click(window(), "Command2")); // Previous at the first stays
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 4"));
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Alitalia"));

        QVERIFY(click(window(), "Command3"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 4 of 4"));
        QVERIFY(click(window(), "Command1")); // Next at the last stays
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 4 of 4"));
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Delta"));
        QVERIFY(click(window(), "Command2"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 3 of 4"));
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Condor"));

        QVERIFY(click(window(), "Command4"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 4"));
    }

    // Wherever the entry is chosen, the position text tells its place in what the grid
    // shows, and Next counts on from there.
    void positionTextTellsWhereTheEntryIs()
    {
        QList<QVariantMap> entries;
        for (char c = 'A'; c <= 'L'; ++c)
            entries << entry(QStringLiteral("Air ") + QLatin1Char(c),
                             QStringLiteral("PH-BU") + QLatin1Char(c));
        fixture_->catalogue().insert(entries);
        open();
        window().show();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        auto *grid = controlNamed<QTableView>(window(), "DBGrid1");
        auto *position = controlNamed<QLabel>(window(), "Labelout");
        const auto rowCentre = [grid](int row) {
            grid->scrollTo(grid->model()->index(row, 0));
            return grid->visualRect(grid->model()->index(row, 0)).center();
        };

        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(9));
        QCOMPARE(position->text(), QStringLiteral("Record 10 of 12"));
        emit grid->customContextMenuRequested(rowCentre(9));
        auto *popup = controlNamed<QMenu>(window(), "Popup");
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QTest::keyClick(popup, Qt::Key_O); // G&oto Detail View
        QCOMPARE(tabCaption(*controlNamed<QTabBar>(window(), "TabStrip1"),
                            controlNamed<QTabBar>(window(), "TabStrip1")->currentIndex()),
                 QStringLiteral("Detail View"));
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Air J"));
        QCOMPARE(position->text(), QStringLiteral("Record 10 of 12"));
        QVERIFY(click(window(), "Command1"));
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Air K"));
        QCOMPARE(position->text(), QStringLiteral("Record 11 of 12"));

        // A heading puts the entries in another order and starts at the first.
        clickTab(window(), QStringLiteral("Main View"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(4));
        QCOMPARE(position->text(), QStringLiteral("Record 5 of 12"));
        auto *header = grid->horizontalHeader();
        const int airline = 0;
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(airline) + header->sectionSize(airline) / 2,
                   header->height() / 2));
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordset()->value(0),
                 QVariant(QStringLiteral("Air L"))); // the other way round
        QCOMPARE(position->text(), QStringLiteral("Record 1 of 12"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QCOMPARE(position->text(), QStringLiteral("Record 3 of 12"));
        controlNamed<QAction>(window(), "popupgot")->trigger();
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Air J"));
        QCOMPARE(position->text(), QStringLiteral("Record 3 of 12"));

        // Through the tab the detail view starts again at the first entry.
        clickTab(window(), QStringLiteral("Main View"));
        clickTab(window(), QStringLiteral("Detail View"));
        QCOMPARE(position->text(), QStringLiteral("Record 1 of 12"));
    }

    void thumbGridFollowsTheRecordSource_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("page"); // the registrations shown after it, top to bottom
        QTest::addColumn<int>("scrollMaximum");
        QTest::addColumn<QString>("position");
        QTest::newRow("search while it shows")
            << "search" << QStringLiteral("PH-BFA PH-BUA PH-KZA").split(QLatin1Char(' ')) << 0
            << "Record 1 of 3";
        QTest::newRow("Refresh Database while it shows")
            << "refresh"
            << QStringLiteral("EI-DVM PH-BFA PH-BUA PH-KZA PH-MCG").split(QLatin1Char(' ')) << 3
            << "Record 1 of 8";
        QTest::newRow("heading clicked twice")
            << "heading"
            << QStringLiteral("PH-XRB PH-XRA PH-MCP PH-MCG PH-KZA").split(QLatin1Char(' ')) << 2
            << "Record 6 of 7";
    }

    // The grid pages the entries in force in their order, and the position text keeps telling
    // where the current entry is; the pictures arrive from the workers.
    void thumbGridFollowsTheRecordSource()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, page);
        QFETCH(int, scrollMaximum);
        QFETCH(QString, position);
        const QString klm = QStringLiteral("KLM");
        const QString martinair = QStringLiteral("Martinair");
        const QString transavia = QStringLiteral("Transavia");
        const QString portrait =
            addPortraitPicture(fixture_->catalogue(), QStringLiteral("ph-bua.png"));
        fixture_->catalogue().insert(
            {entry(klm, QStringLiteral("PH-BUA"), portrait, QStringLiteral("x")),
             entry(transavia, QStringLiteral("PH-XRA")), entry(klm, QStringLiteral("PH-BFA")),
             entry(martinair, QStringLiteral("PH-MCP")), entry(klm, QStringLiteral("PH-KZA")),
             entry(transavia, QStringLiteral("PH-XRB")),
             entry(martinair, QStringLiteral("PH-MCG"))});
        open();
        window().show();
        auto *grid = controlNamed<QTableView>(window(), "DBGrid1");
        auto *scroll = control<QScrollBar>(window(), QStringLiteral("Gridscroll"));
        const auto shownPage = [this] {
            QStringList shown;
            for (int i = 0; i < 5; ++i) {
                if (control<QWidget>(window(), ui::indexed("FRAMEA", i))->isVisible())
                    shown << control<QLabel>(window(), ui::indexed("RegiLBL", i))->text();
            }
            return shown;
        };
        const auto sourcePage = [this](int first) {
            const db::Recordset *rs = controlNamed<db::DataControl>(window(), "Data1")->recordset();
            const int registration = rs->fieldIndex(QStringLiteral("Registration"));
            QStringList rows;
            for (qint64 i = first; i < std::min<qint64>(first + 5, rs->recordCount()); ++i)
                rows << rs->valueAt(i, registration).toString();
            return rows;
        };
        if (change == QLatin1String("search")) {
            clickTab(window(), QStringLiteral("Search View"));
            clickTab(window(), QStringLiteral("ThumbGrid"));
            auto *search = window().findChild<QWidget *>(QStringLiteral("Search"));
            QVERIFY(search && search->isVisible());
            controlNamed<QLineEdit>(*search, "Text1")->setText(klm);
            QVERIFY(
                click(controlNamed<QRadioButton>(*search, qPrintable(ui::indexed("Option1", 0)))));
            QVERIFY(click(*search, "Command1"));
        } else if (change == QLatin1String("refresh")) {
            clickTab(window(), QStringLiteral("ThumbGrid"));
            fixture_->catalogue().insert({entry(QStringLiteral("Aer Lingus"),
                                                QStringLiteral("EI-DVM"))}); // by another program
            clickTab(window(), QStringLiteral("Refresh Database"));
        } else {
            clickTab(window(), QStringLiteral("ThumbGrid"));
            clickTab(window(), QStringLiteral("Main View"));
            auto *header = grid->horizontalHeader();
            int registration = 0;
            while (grid->model()->headerData(registration, Qt::Horizontal).toString() !=
                   QLatin1String("Registration"))
                ++registration;
            for (int i = 0; i < 2; ++i)
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                  QPoint(header->sectionViewportPosition(registration) +
                                             header->sectionSize(registration) / 2,
                                         header->height() / 2));
            clickTab(window(), QStringLiteral("ThumbGrid"));
        }
        QVERIFY(control<QWidget>(window(), QStringLiteral("FrameGRID"))->isVisible());
        QCOMPARE(shownPage(), page);
        QCOMPARE(sourcePage(0), page);
        QCOMPARE(scroll->maximum(), scrollMaximum);
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(), position);
        QVERIFY(waitForPictures(window()));
        for (int i = 0; i < page.size(); ++i) {
            auto *thumb = control<QLabel>(window(), ui::indexed("Thumb", i));
            if (page.at(i) == QLatin1String("PH-BUA"))
                QCOMPARE(portraitFault(thumb), QString());
            else
                QVERIFY2(showsPlaceholder(thumb), qPrintable(page.at(i)));
        }

        // The last page by keyboard, and back to a view that lists the entries.
        scroll->setFocus();
        QTest::keyClick(scroll, Qt::Key_End);
        QCOMPARE(shownPage(), sourcePage(scrollMaximum));
        clickTab(window(), QStringLiteral("Main View"));
        QCOMPARE(grid->model()->rowCount(),
                 scrollMaximum + 5 - (change == QLatin1String("search") ? 2 : 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 2 of %1").arg(grid->model()->rowCount()));
    }

    // Ctrl+Tab and Ctrl+PgDn go to the next view, Ctrl+Shift+Tab and Ctrl+PgUp to the one
    // before, round the strip; the tabs that act (About, Help, Exit) are passed over.
    void keyboardStepsThroughTheViews_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("to");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+Tab") << "Main View" << int(Qt::Key_Tab) << ctrl << 3
                                  << "Edit Detail View";
        // The first press goes from Stats over About to Web, the second from Web over Help and
        // Exit, round the end, to Main View.
        QTest::newRow("past About, Help and Exit")
            << "Stats" << int(Qt::Key_PageDown) << ctrl << 2 << "Main View";
        QTest::newRow("Ctrl+PgUp round the start")
            << "Main View" << int(Qt::Key_PageUp) << ctrl << 1 << "Web";
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so the row sends
        // that key and not Key_Tab.
        QTest::newRow("Ctrl+Shift+Tab past About")
            << "Web" << int(Qt::Key_Backtab) << int(ctrl | Qt::ShiftModifier) << 1 << "Stats";
    }

    void keyboardStepsThroughTheViews()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, presses);
        QFETCH(QString, to);
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"))});
        open();
        clickTab(window(), from);
        // focusWidget() is null while no window of the program is active, so the key presses below
        // have to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        // The focus is asked for anew at every press, because changing the view can move it to
        // another control.
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            Qt::KeyboardModifiers(modifiers));
        const auto *tabs = controlNamed<QTabBar>(window(), "TabStrip1");
        QCOMPARE(tabs->tabText(tabs->currentIndex()), to);
        QVERIFY(window().isVisible());
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(), std::mem_fn(&QWidget::isVisible)),
                 1); // neither the about box nor the help came up
    }

    // Each Alt key of a window on screen belongs to one control, and every button has one: two
    // controls on one key only move the focus between them and never press. Walked in every
    // view, with the admin tools, the order panel and the thumbnail grid in either state, and
    // in the windows the views open.
    void mnemonicsDoNotClash_data()
    {
        QTest::addColumn<QString>("switches"); // pressed in the detail view, separated by spaces
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("steps");   // then, as act() takes them
        QTest::addColumn<bool>("opensModal"); // the last step opens a dialog that waits
        const QString admin = QStringLiteral("Form1/Command13");
        const QString adminAndOrder = admin + QStringLiteral(" Form1/Command14");
        const QString noThumbGrid = adminAndOrder + QStringLiteral(" Form1/CMDTabel");
        for (const char *name : {"Main View", "Edit Main View", "Detail View", "Edit Detail View",
                                 "ThumbGrid", "Print Screen", "Stats", "Web"}) {
            const QString tab = QString::fromLatin1(name);
            QTest::newRow(name) << QString() << tab << QString() << false;
            QTest::addRow("%s, admin tools", name) << admin << tab << QString() << false;
            QTest::addRow("%s, admin tools and order", name)
                << adminAndOrder << tab << QString() << false;
            if (tab != QLatin1String("ThumbGrid")) // its tab goes with the grid
                QTest::addRow("%s, no thumbnail grid", name)
                    << noThumbGrid << tab << QString() << false;
        }
        // The captions the switches take after a second press.
        QTest::newRow("Edit Detail View, admin tools and order shown and hidden")
            << adminAndOrder + QLatin1Char(' ') + adminAndOrder << "Edit Detail View" << QString()
            << false;
        const auto window = [](const char *row, const QString &switches, const char *tab,
                               const char *steps, bool opensModal = false) {
            QTest::newRow(row) << switches << QString::fromLatin1(tab) << QString::fromLatin1(steps)
                               << opensModal;
        };
        window("Stats, graph shown", noThumbGrid, "Stats", "Form1/ChartCMD");
        window("Edit Detail View, New undone", noThumbGrid, "Edit Detail View",
               "Form1/Command5 Form1/CMDUndo"); // Redo enabled
        window("search", {}, "Search View", "");
        window("search from its button", {}, "Detail View", "Form1/SearchC");
        window("query builder", {}, "Search View", "Search/Command3");
        window("order", {}, "Main View", "Form1/OrderBy");
        window("goto", {}, "Detail View", "Form1/GotoCMD");
        window("thumbnails", {}, "Detail View", "Form1/Command8");
        window("info", {}, "Detail View", "Form1/Infocommand");
        window("broken links", admin, "Detail View", "Form1/Command10");
        window("check JPG", admin, "Detail View", "Form1/Command12");
        window("clean-up", admin, "Detail View", "Form1/Command11");
        window("clean-up, box ticked", admin, "Detail View", "Form1/Command11 DeleteForm/Check1");
        window("add pictures", {}, "Edit Detail View", "Form1/AddPicturesCMD");
        window("calendar", {}, "Edit Detail View", "Form1/Datecmd", true);
        window("copy select", {}, "Edit Detail View", "Form1/CMDCopySel", true);
        window("write picture metadata", {}, "Main View", "Form1/writeMetadata", true);
    }

    void mnemonicsDoNotClash()
    {
        QFETCH(QString, switches);
        QFETCH(QString, tab);
        QFETCH(QString, steps);
        QFETCH(bool, opensModal);
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"),
                                            picture_, QStringLiteral("x"))});
        open();
        const QString folder = fixture_->catalogue().directory(); // for "Add pictures…"
        ui::FileDialogs::setFolderResponder([folder](const QString &) { return folder; });
        const auto actAll = [](const QString &all) {
            for (const QString &step : all.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (!act(step))
                    return false;
            }
            return true;
        };
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(actAll(switches));
        clickTab(window(), tab);
        QStringList faults;
        if (opensModal) {
            whenModalShown([&](QWidget *dialog) {
                faults = mnemonicFaults(Keyless);
                dialog->close();
            });
        }
        QVERIFY(actAll(steps));
        if (!opensModal)
            faults = mnemonicFaults(Keyless);
        ui::FileDialogs::setFolderResponder({});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QMap<QKeySequence, QStringList> menuOwners; // the grid's pop-up menu, a window of its own
        for (const QAction *action : controlNamed<QMenu>(window(), "Popup")->actions())
            menuOwners[QKeySequence::mnemonic(action->text())] << action->objectName();
        for (auto it = menuOwners.cbegin(); it != menuOwners.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(QLatin1String(", "))));
    }

    // Tab takes the keyboard out of the grid without moving the entry.
    void tabLeavesTheGrid()
    {
        QTableView *grid = gridWithTheSecondEntryClicked();
        QVERIFY(grid);
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")
                     ->recordset()
                     ->value(QStringLiteral("Airline")),
                 QVariant(QStringLiteral("Condor")));
    }

    void navigationOnEmptySourceDoesNothing()
    {
        open();
        // The marker text is one the window would not write itself, so it survives only if none of
        // the four buttons touches the counter. That holds whether a button is disabled, when
        // click() does nothing, or its handler returns early.
        controlNamed<QLabel>(window(), "Labelout")->setText(QStringLiteral("as before"));
        for (QPushButton *b : {controlNamed<QPushButton>(window(), "Command1"),
                               controlNamed<QPushButton>(window(), "Command2"),
                               controlNamed<QPushButton>(window(), "Command3"),
                               controlNamed<QPushButton>(window(), "Command4")})
            b->click();
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(), QStringLiteral("as before"));
    }

    void goToDetailViewKeepsTheGridRow()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("Alitalia"), QStringLiteral("I-DAWA")),
                                      entry(QStringLiteral("Condor"), QStringLiteral("D-ABNA"))});
        open();
        controlNamed<QTableView>(window(), "DBGrid1")
            ->setCurrentIndex(controlNamed<QTableView>(window(), "DBGrid1")->model()->index(1, 0));
        controlNamed<QAction>(window(), "popupgot")->trigger();
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")
                     ->tabText(controlNamed<QTabBar>(window(), "TabStrip1")->currentIndex()),
                 QStringLiteral("Detail View"));
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Condor"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 2 of 2"));
        clickTab(window(), QStringLiteral("Main View"));
        clickTab(window(), QStringLiteral("Detail View")); // through the tab: the first entry
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Alitalia"));
    }

    void rightClickChoosesTheClickedEntry()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("Alitalia"), QStringLiteral("I-DAWA")),
                                      entry(QStringLiteral("Braathens"), QStringLiteral("LN-SUA")),
                                      entry(QStringLiteral("Condor"), QStringLiteral("D-ABNA"))});
        open();
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        const QRect third =
            controlNamed<QTableView>(window(), "DBGrid1")
                ->visualRect(controlNamed<QTableView>(window(), "DBGrid1")->model()->index(2, 0));
        // The signal is sent directly in place of a real right click; its position is in the
        // viewport's coordinates, as visualRect() gives it.
        emit controlNamed<QTableView>(window(), "DBGrid1")
            ->customContextMenuRequested(third.center());
        // The menu must be open after the signal has returned. A menu run with exec() would hold
        // the test at the line above until someone closed it.
        QVERIFY(controlNamed<QMenu>(window(), "Popup")->isVisible());
        controlNamed<QMenu>(window(), "Popup")->close();
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Condor"));
        controlNamed<QAction>(window(), "popupgot")->trigger();
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Condor"));
    }

    void pictureAndPicMark_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shownPath");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("existing picture") << "PICTURE"
                                          << "PICTURE"
                                          << "x" << false;
        QTest::newRow("missing file") << "FOLDER/gone.jpg"
                                      << "FOLDER/gone.jpg"
                                      << "" << true;
        // The folder itself is away, so the picture may come back and the mark stays x, although
        // the placeholder is shown.
        QTest::newRow("folder offline") << "/nowhere/ph-bua.jpg"
                                        << "/nowhere/ph-bua.jpg"
                                        << "x" << true;
        QTest::newRow("unfinished choice") << "*.jpg"
                                           << ""
                                           << "" << true;
        QTest::newRow("a folder") << "FOLDER"
                                  << "FOLDER"
                                  << "" << true;
        // The file exists but cannot be decoded. The mark depends on the file being there and not
        // on its contents, so it stays x beside the placeholder.
        QTest::newRow("not a picture") << "TEXTFILE"
                                       << "TEXTFILE"
                                       << "x" << true;
    }

    void pictureAndPicMark()
    {
        QFETCH(QString, path);
        QFETCH(QString, shownPath);
        QFETCH(QString, mark);
        QFETCH(bool, placeholder);
        const QString textFile =
            QDir(fixture_->catalogue().directory()).filePath(QStringLiteral("notes.jpg"));
        QFile notes(textFile);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        // The words in the rows become real paths here, as the fixture did not exist when the rows
        // were made. "FOLDER/gone.jpg" turns into a file in the catalogue's folder that nobody has
        // created.
        const auto resolve = [&](QString p) {
            return p.replace(QStringLiteral("PICTURE"), picture_)
                .replace(QStringLiteral("FOLDER"), fixture_->catalogue().directory())
                .replace(QStringLiteral("TEXTFILE"), textFile);
        };
        // A wide picture of our own, to tell it from the placeholder.
        QImage wide(400, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        // This overwrites the file made in init(), and has to come before open(), so that the
        // preview never sees the earlier picture.
        QVERIFY(wide.save(picture_, "JPG"));

        fixture_->catalogue().insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"),
                                            resolve(path), QStringLiteral("x"))});
        open();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        QCOMPARE(detailBox(window(), 7)->text(), resolve(shownPath));
        QCOMPARE(detailBox(window(), 8)->text(), mark);
        QVERIFY(waitForPictures(window())); // the preview is decoded off the window's thread
        const QImage shown = controlNamed<QLabel>(window(), "imgPicture")->pixmap().toImage();
        // JPEG does not give back the exact colour, so the middle pixel only has to be clearly
        // red: more than 200 of red and less than 60 of green.
        const bool isRed = qRed(shown.pixel(shown.width() / 2, shown.height() / 2)) > 200 &&
                           qGreen(shown.pixel(shown.width() / 2, shown.height() / 2)) < 60;
        QCOMPARE(!isRed, placeholder);
        QVERIFY(!shown.isNull());
    }

    void portraitKeepsItsShape_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("shownIn");
        QTest::newRow("detail preview") << "Edit Detail View"
                                        << "imgPicture";
        QTest::newRow("ThumbGrid") << "ThumbGrid"
                                   << "Thumb(0)";
    }

    void portraitKeepsItsShape()
    {
        QFETCH(QString, tab);
        QFETCH(QString, shownIn);
        const QString portrait =
            addPortraitPicture(fixture_->catalogue(), QStringLiteral("portrait.png"));
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"),
                                            portrait, QStringLiteral("x"))});
        open();
        clickTab(window(), tab);
        QVERIFY(waitForPictures(window()));
        // portraitFault() answers with a text, so comparing it with an empty one prints the fault
        // it found when the test fails.
        QCOMPARE(portraitFault(control<QLabel>(window(), shownIn)), QString());
    }

    void markIsStoredWithTheEntry()
    {
        // The first entry has an unfinished choice as its path, which the window clears when it
        // shows the entry. The second entry is there only so that Next has somewhere to go.
        fixture_->catalogue().insert(
            {entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"), QStringLiteral("*.jpg"),
                   QStringLiteral("x")),
             entry(QStringLiteral("Martinair"), QStringLiteral("PH-MCP"))});
        open();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        // Moving to another entry is what writes the cleared fields to the table; until then the
        // change is in the window alone.
        QVERIFY(click(window(), "Command1"));
        const auto stored = fixture_->catalogue().open()->openRecordset(
            QStringLiteral("select * from spotlog where Airline = 'KLM'"));
        // An invalid value means that the field is null in the table, not that it holds an empty
        // text.
        QVERIFY(!stored->value(QStringLiteral("PicLoc")).isValid());
        QVERIFY(!stored->value(QStringLiteral("Pic")).isValid());
    }

    void offlinePictureKeepsItsMark_data()
    {
        QTest::addColumn<bool>("unmount"); // else the folder is moved away
        QTest::newRow("disk unmounted") << true;
        QTest::newRow("folder moved") << false;
    }

    // Browsing while a picture's folder is away keeps the entry's mark and says why the
    // placeholder shows; a file gone from a folder that is there still loses its mark.
    void offlinePictureKeepsItsMark()
    {
        QFETCH(bool, unmount);
        // The disk sits in an optional so that the test can unmount it halfway by destroying the
        // object, once the picture has been copied to it.
        std::optional<Tmpfs> disk;
        QTemporaryDir removable;
        if (unmount) {
            disk.emplace(QStringLiteral("1m"));
            SKIP_WITHOUT(*disk);
        }
        // Both cases use a subfolder, so that the folder named in PicLoc is gone afterwards
        // whether its disk is unmounted or it is renamed.
        const QString folder =
            (unmount ? disk->path() : removable.path()) + QStringLiteral("/slides");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(picture_, folder + QStringLiteral("/ph-bfa.jpg")));
        const QString goneHere =
            QDir(fixture_->catalogue().directory()).filePath(QStringLiteral("gone.jpg"));
        // The airlines sort in the order in which they are browsed: KLM with its folder away,
        // Martinair with a file missing from a folder that is there, and Transavia with a picture
        // in place.
        fixture_->catalogue().insert(
            {entry(QStringLiteral("KLM"), QStringLiteral("PH-BFA"),
                   folder + QStringLiteral("/ph-bfa.jpg"), QStringLiteral("x")),
             entry(QStringLiteral("Martinair"), QStringLiteral("PH-MCP"), goneHere,
                   QStringLiteral("x")),
             entry(QStringLiteral("Transavia"), QStringLiteral("PH-XRA"), picture_,
                   QStringLiteral("x"))});
        if (unmount)
            disk.reset();
        else
            QVERIFY(QDir().rename(folder, folder + QStringLiteral("-moved")));
        // The test would prove nothing if the folder were still there, so this is checked before
        // the window opens.
        QVERIFY(!QFileInfo::exists(folder));

        open();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        QCOMPARE(detailBox(window(), 8)->text(), QStringLiteral("x"));
        QCOMPARE(controlNamed<QLabel>(window(), "Label3")->text(),
                 QStringLiteral("picture offline"));
        // Martinair's folder exists, so the label goes back to its usual text; only a folder that
        // is away counts as offline.
        QVERIFY(click(window(), "Command1"));
        QCOMPARE(controlNamed<QLabel>(window(), "Label3")->text(),
                 QStringLiteral("Double Click for Larger IMAGE"));
        // The second Next leaves Martinair and so stores its removed mark. Reading the table
        // before this would still find the x.
        QVERIFY(click(window(), "Command1"));
        const auto stored = fixture_->catalogue().open()->openRecordset(
            QStringLiteral("select Airline, Pic from spotlog order by Airline"));
        QStringList marks;
        for (; !stored->eof(); stored->moveNext())
            marks << stored->value(QStringLiteral("Airline")).toString() + QLatin1Char('=') +
                         stored->value(QStringLiteral("Pic")).toString();
        QCOMPARE(marks, QStringList({QStringLiteral("KLM=x"), QStringLiteral("Martinair="),
                                     QStringLiteral("Transavia=x")}));
    }

    void slideSettingsAreRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("useCaption");
        QTest::addColumn<bool>("slideInfoShown");
        QTest::addColumn<int>("tabs");
        // A null QByteArray means that no file is written at all, which is different from an empty
        // file. The defaults have both the slide panel and the grid in use.
        QTest::newRow("no file") << QByteArray() << "Not &use Slide Info" << true << 13;
        // Each caption is the text of a switch and so names what pressing it would do. "Not &use
        // Slide Info" therefore means that the panel is in use now, and "&Use Slide Info" that it
        // is hidden.
        QTest::newRow("both in use")
            << QByteArray("Caption = Not &use Slide Info\r\nCaption2 = N&ot use Thumbgrid\r\n")
            << "Not &use Slide Info" << true << 13;
        QTest::newRow("panel hidden")
            << QByteArray("Caption = &Use Slide Info\r\n") << "&Use Slide Info" << false << 13;
        // "Use &Thumbgrid" means the grid is off, which takes its tab away and leaves 12 of 13.
        QTest::newRow("grid off") << QByteArray("Caption2 = Use &Thumbgrid\r\n")
                                  << "Not &use Slide Info" << true << 12;
        // Blanks around the key, the equals sign and the value do not count, and a bare line feed
        // ends a line as well as CR LF does.
        QTest::newRow("blanks and LF only")
            << QByteArray("  Caption=&Use Slide Info  \nCaption2   =   Use &Thumbgrid\n")
            << "&Use Slide Info" << false << 12;
        QTest::newRow("key in other case ignored")
            << QByteArray("caption = &Use Slide Info\r\n") << "Not &use Slide Info" << true << 13;
        // An unknown value is shown on the button as it stands, but the panel appears only for the
        // exact text "Not &use Slide Info", so here it is hidden.
        QTest::newRow("unexpected value")
            << QByteArray("Caption = Maybe\r\n") << "Maybe" << false << 13;
        QTest::newRow("line without equals repeats")
            << QByteArray("Caption2 = Use &Thumbgrid\r\nnonsense\r\n") << "Not &use Slide Info"
            << true << 12;
    }

    void slideSettingsAreRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, useCaption);
        QFETCH(bool, slideInfoShown);
        QFETCH(int, tabs);
        if (!file.isNull())
            writeSettingsFile(file);
        open();
        QCOMPARE(controlNamed<QPushButton>(window(), "Usebutton")->text(), useCaption);
        QCOMPARE(controlNamed<QGroupBox>(window(), "SlideInfo")
                     ->isVisibleTo(controlNamed<QWidget>(window(), "Frame1")),
                 slideInfoShown);
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->count(), tabs);
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->tabText(0),
                 QStringLiteral("Main View"));
        // Only the full strip has the ThumbGrid tab at index 5; with the grid off that place
        // belongs to another tab.
        if (tabs == 13)
            QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->tabText(5),
                     QStringLiteral("ThumbGrid"));
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->currentIndex(), 0);
    }

    // A settings file swollen to 30 MB of blank lines starts as its two settings say, and is
    // read no further than its first kilobytes.
    void hugeSlideSettingsFile()
    {
        {
            // The inner block closes the file, and so writes out what is still buffered, before it
            // is read below.
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Caption = &Use Slide Info\r\nCaption2 = Use &Thumbgrid\r\n");
            // One block is 1 << 20, or 1,048,576, line feeds, and thirty of them make about 30 MB.
            // write() returns the number of bytes taken, so a full disk fails here and not later
            // as a puzzling result.
            const QByteArray blanks(1 << 20, '\n');
            for (int megabyte = 0; megabyte < 30; ++megabyte)
                QCOMPARE(file.write(blanks), blanks.size());
        }
        const QList<catalogue::SlideSetting> settings =
            catalogue::readSlideSettings(settingsPath());
        // Blank lines give no settings of their own, so only the two lines at the top are counted.
        QCOMPARE(settings.size(), 2);
        open();
        QCOMPARE(controlNamed<QPushButton>(window(), "Usebutton")->text(),
                 QStringLiteral("&Use Slide Info"));
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->count(), 12);
    }

    void slidePanelSwitchWritesTheFile()
    {
        // The file starts with a value that is neither caption and with a line the program does
        // not know, to show what a rewrite makes of both.
        writeSettingsFile("Caption = Maybe\r\nCaption2 = Use &Thumbgrid\r\nextra = 1\r\n");
        open();
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(click(window(), "Usebutton"));
        // "Maybe" counts as not in use, so the first press turns the panel on.
        QCOMPARE(controlNamed<QPushButton>(window(), "Usebutton")->text(),
                 QStringLiteral("Not &use Slide Info"));
        QVERIFY(controlNamed<QGroupBox>(window(), "SlideInfo")
                    ->isVisibleTo(controlNamed<QWidget>(window(), "Frame1")));
        // The file is written anew from the two settings: the unknown line "extra = 1" is gone,
        // while Caption2 keeps the value it was read with.
        QCOMPARE(fileBytes(settingsPath()),
                 QByteArray("Caption = Not &use Slide Info\r\nCaption2 = Use &Thumbgrid\r\n"));
        QVERIFY(click(window(), "Usebutton"));
        QCOMPARE(controlNamed<QPushButton>(window(), "Usebutton")->text(),
                 QStringLiteral("&Use Slide Info"));
        QVERIFY(!controlNamed<QGroupBox>(window(), "SlideInfo")
                     ->isVisibleTo(controlNamed<QWidget>(window(), "Frame1")));
        QCOMPARE(fileBytes(settingsPath()),
                 QByteArray("Caption = &Use Slide Info\r\nCaption2 = Use &Thumbgrid\r\n"));
    }

    void slidePanelSwitchThatCannotWrite()
    {
        open();
        // The folder is made after open(), so the window has loaded with the defaults and only the
        // writing meets the obstacle.
        QVERIFY(QDir().mkpath(settingsPath())); // a folder in the file's place cannot be written
        MessageRecorder recorder;
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(click(window(), "Usebutton"));
        // When the file cannot be written the switch does not take place: one message names the
        // file, and the button and the panel stay as they were, in step with each other.
        QCOMPARE(recorder.messages().size(), 1);
        QVERIFY(recorder.texts().first().contains(QStringLiteral("slide.ini")));
        QCOMPARE(controlNamed<QPushButton>(window(), "Usebutton")->text(),
                 QStringLiteral("Not &use Slide Info"));
        QVERIFY(controlNamed<QGroupBox>(window(), "SlideInfo")
                    ->isVisibleTo(controlNamed<QWidget>(window(), "Frame1")));
    }

    void help()
    {
        open();
        // Removing the help file first makes the tab take the path that reports it missing, so no
        // help viewer is started.
        QFile::remove(shared::ProgramDirectory::resourceFilePath(QStringLiteral("Skyfolio.hlp")));
        MessageRecorder recorder;
        clickTab(window(), QStringLiteral("Help"));
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Help FILE not found, please reinstall")});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Skyfolio Helpfile"));
        QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Critical);
    }

    // The two tabs that act at once have Alt keys of their own (no control in any view uses
    // H or X); the others are reached by Ctrl+Tab.
    void actingTabsHaveAltKeys()
    {
        open();
        window().show();
        QApplication::setActiveWindow(&window());
        // Alt keys are handed only to the active window, so a press sent earlier would be lost.
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QFile::remove(shared::ProgramDirectory::resourceFilePath(QStringLiteral("Skyfolio.hlp")));
        MessageRecorder recorder;
        QTest::keyClick(&window(), Qt::Key_H, Qt::AltModifier);
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Help FILE not found, please reinstall")});
        // Exit has to come last because it closes the window. The missing lock file afterwards
        // shows that the catalogue was released as well, not just hidden from view.
        QTest::keyClick(&window(), Qt::Key_X, Qt::AltModifier);
        QVERIFY(!window().isVisible());
        QVERIFY(!QFile::exists(fixture_->catalogue().lockFilePath()));
    }

    void printScreenBlink()
    {
        open();
        clickTab(window(), QStringLiteral("Print Screen"));
        auto *timer = controlNamed<QTimer>(window(), "Timer1");
        auto *capsLock = controlNamed<QLabel>(window(), "CapsLock");
        const auto *panel = controlNamed<QWidget>(window(), "Frame6");
        QVERIFY(timer->isActive());
        QList<bool> seen;
        // Connected after the window's own handler, so each tick is seen once it has run.
        connect(timer, &QTimer::timeout, this, [&] { seen << capsLock->isVisibleTo(panel); });
        // A tick every millisecond runs through the whole blink quickly; the number of ticks is
        // what ends it, so the shorter interval does not change what is seen.
        timer->setInterval(1);
        QTRY_VERIFY(!timer->isActive());
        QCOMPARE(seen.size(), 12); // eleven changes, then it stays
        QVERIFY(seen.last());
        // Neighbours are compared from seen[0] to seen[10]. The twelfth tick, seen[11], only stops
        // the timer with the label showing, so it is left out.
        for (int i = 1; i < 11; ++i)
            QVERIFY(seen[i] != seen[i - 1]);
        // The tab is already the current one, so this also shows that clicking it again is enough
        // to start the blink.
        clickTab(window(), QStringLiteral("Print Screen"));
        QVERIFY(timer->isActive()); // blinks afresh
    }

    void closingReleasesTheCatalogue()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"))});
        open();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        QVERIFY(QFile::exists(fixture_->catalogue().lockFilePath()));
        // The new country is typed but never stored by moving to another entry, so closing the
        // window is the only thing that can save it.
        detailBox(window(), 1)->setText(QStringLiteral("Nederland"));
        QVERIFY(window().close());
        // The lock file is looked for before the table is opened again below, so that the check
        // sees only what closing the window left behind.
        QVERIFY(!QFile::exists(fixture_->catalogue().lockFilePath()));
        const auto stored = fixture_->catalogue().open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->value(QStringLiteral("Country")).toString(), QStringLiteral("Nederland"));
    }

    void exitProgramTabCloses()
    {
        open();
        window().show();
        // The tab acts as soon as it is clicked, and must both close the window and give up the
        // lock on the catalogue.
        clickTab(window(), QStringLiteral("Exit Program"));
        QVERIFY(!window().isVisible());
        QVERIFY(!QFile::exists(fixture_->catalogue().lockFilePath()));
    }

private:
    // Two entries shown, and a click on the second one's Country, which gives the grid the
    // keyboard; null when the window did not take it.
    QTableView *gridWithTheSecondEntryClicked()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("Alitalia"), QStringLiteral("I-DAWA")),
                                      entry(QStringLiteral("Condor"), QStringLiteral("D-ABNA"))});
        open();
        window().show();
        if (!QTest::qWaitForWindowActive(&window()))
            return nullptr;
        auto *grid = controlNamed<QTableView>(window(), "DBGrid1");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 1)).center());
        return QApplication::focusWidget() == grid ? grid : nullptr;
    }
    Form1 &window() { return fixture_->window(); }

    // The number of pauses so far is noted before the window loads, so that loadingCounts() can
    // leave out those recorded earlier. Entries and settings have to be in place before this call.
    void open()
    {
        pausesBefore_ = fixture_->clock().pauses().size();
        QVERIFY(fixture_->open());
    }

    QString settingsPath() const
    {
        return shared::ProgramDirectory::dataFilePath(QStringLiteral("slide.ini"));
    }

    // Opening for writing empties an earlier file, and without text mode the bytes go out
    // unchanged, so the line ends are those the test gave. The file is closed on return, ready for
    // the window to read.
    void writeSettingsFile(const QByteArray &bytes)
    {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // init() makes a new fixture for every row and cleanup() destroys it, so references taken from
    // window() do not outlive one run of a test.
    std::unique_ptr<MainWindowFixture> fixture_;
    QString picture_;
    qsizetype pausesBefore_ = 0;
};

QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
