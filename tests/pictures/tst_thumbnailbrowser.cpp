// The thumbnail browser: pages of nine, the viewer and the edit detail view from a thumbnail,
// resizing, and the picture caches behind its cells.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/pictures/entrypicture.h"
#include "catalogue/pictures/frmthumbnail.h"
#include "catalogue/pictures/picform.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/store/cataloguesession.h"
#include "picturetesting.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "tests/support/mainwindowtesting.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

using catalogue::frmThumbnail;

namespace {

// Registration and file name carry the same number as the entry, so a cell's caption tells which
// entry it holds. The number in the airline is padded to three digits to keep text order and
// number order alike: unpadded, "Airline 10" would sort before "Airline 2" and the tests could not
// tell which cell an entry lands in.
QList<QVariantMap> linkedEntries(const PictureFixture &fixture, int count)
{
    QList<QVariantMap> entries;
    for (int i = 0; i < count; ++i)
        entries << pictureEntry(QStringLiteral("Airline %1").arg(i, 3, 10, QLatin1Char('0')),
                                QStringLiteral("T"), QStringLiteral("R%1").arg(i),
                                fixture.picture(QStringLiteral("p%1.jpg").arg(i)));
    return entries;
}

// Opens the browser with "Thu&mbnails" from the detail view and waits for its first page.
frmThumbnail *openBrowser(catalogue::Form1 &window)
{
    clickTab(window, QStringLiteral("Detail View"));
    if (!click(window, "Command8"))
        return nullptr;
    // A null result covers a click that failed, a browser that was not created and pictures that
    // did not finish loading. Callers check it before using the browser.
    auto *browser = window.findChild<frmThumbnail *>();
    if (browser && !waitForPictureWindows())
        return nullptr;
    return browser;
}

// An enabled label is what the tests take for a cell with an entry behind it; the cells past the
// last entry of a page are disabled.
int enabledCells(const frmThumbnail &browser)
{
    return int(std::count_if(browser.imgThumb.begin(), browser.imgThumb.end(),
                             [](QLabel *l) { return l->isEnabled(); }));
}

// Reads the record the main window stands on, straight from the recordset of Data1 and not from
// the text boxes. A null column comes back as an empty string.
QString currentValue(catalogue::Form1 &window, const char *column)
{
    return controlNamed<db::DataControl>(window, "Data1")
        ->recordset()
        ->value(QString::fromLatin1(column))
        .toString();
}

// Lists the PNG files the browser has left in the thumbnail cache, subdirectories included. Their
// number stands in for the number of pictures decoded so far, which is how pagingFast sees work
// that never reaches a cell.
QStringList cachedThumbnails(const PictureFixture &fixture)
{
    QStringList files;
    QDirIterator it(fixture.thumbnailDirectory(), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// Drives the browser through the real main window. A test first inserts its entries into the
// fixture's catalogue, then opens the main window with fixture_->open(), and then reaches the
// browser by its button. List and pictures load in the background, so waitForPictureWindows has to
// come between an action that loads pictures and a check of what the cells show.
class ThumbnailBrowserTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the entries or cached thumbnails of another.
    void init() { fixture_ = std::make_unique<PictureFixture>(); }
    // Runs after a failed test too, so the fixture is gone before the next one is made.
    void cleanup() { fixture_.reset(); }

    // The rows sit on both sides of a page boundary: nine pictures fill one page exactly and must
    // not offer a next one, while the tenth starts a second page with one cell.
    void pages_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("firstPageCells");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("secondPageCells");
        // The -1 is never read: without a next page the test returns before it looks at the
        // second.
        QTest::newRow("none") << 0 << 0 << false << -1;
        QTest::newRow("nine") << 9 << 9 << false << -1;
        QTest::newRow("ten") << 10 << 9 << true << 1;
        // Nineteen leave one picture for a third page, so here "&Next" must still be enabled on
        // the second page.
        QTest::newRow("nineteen") << 19 << 9 << true << 9;
    }

    // Checks the first page cell by cell, then goes forward one page and back again.
    void pages()
    {
        QFETCH(int, pictures);
        QFETCH(int, firstPageCells);
        QFETCH(bool, next);
        QFETCH(int, secondPageCells);
        fixture_->insert(linkedEntries(*fixture_, pictures));
        frmThumbnail *browser = openBrowser(fixture_->open());
        QVERIFY(browser && browser->isVisible());
        QCOMPARE(browser->windowTitle(), QStringLiteral("Skyfolio-Thumbnails"));
        QCOMPARE(enabledCells(*browser), firstPageCells);
        QCOMPARE(browser->cmdNext->isEnabled(), next);
        QVERIFY(!browser->cmdPrev->isEnabled());
        for (int cell = 0; cell < frmThumbnail::Cells; ++cell) {
            QLabel *thumb = browser->imgThumb[std::size_t(cell)];
            // Cell 4 reads "Airline 004 - T - R4". A cell without an entry must have no tool tip
            // at all, so nothing is left to point at in an empty cell.
            QCOMPARE(thumb->toolTip(), cell < firstPageCells
                                           ? QStringLiteral("Airline %1 - T - R%2")
                                                 .arg(cell, 3, 10, QLatin1Char('0'))
                                                 .arg(cell)
                                           : QString());
            // Filled cells must have a picture by now and the others none; this holds only because
            // openBrowser has waited for the loading to end.
            QCOMPARE(thumb->pixmap().isNull(), cell >= firstPageCells);
            QCOMPARE(browser->lblThumb[std::size_t(cell)]->text(),
                     cell < firstPageCells ? QStringLiteral("R%1").arg(cell) : QString());
        }
        if (!next)
            return;
        QTest::mouseClick(browser->cmdNext, Qt::LeftButton);
        QVERIFY(waitForPictureWindows());
        // PageStart is the index of the page's first entry in the whole list, counted from 0, so
        // the second page starts at 9 and its first caption is R9.
        QCOMPARE(browser->PageStart, 9);
        QCOMPARE(enabledCells(*browser), secondPageCells);
        // Two pages hold 18 entries, so of the rows that get this far ten gives false and nineteen
        // gives true.
        QCOMPARE(browser->cmdNext->isEnabled(), pictures > 18);
        QVERIFY(browser->cmdPrev->isEnabled());
        QVERIFY(browser->imgThumb[std::size_t(secondPageCells)]->pixmap().isNull() ||
                secondPageCells == 9);
        QCOMPARE(browser->lblThumb[0]->text(), QStringLiteral("R9"));
        QTest::mouseClick(browser->cmdPrev, Qt::LeftButton);
        // There is no wait after this click: the position and the enabled cells must change within
        // the click itself, and only the pictures may come later.
        QCOMPARE(browser->PageStart, 0);
        QCOMPARE(enabledCells(*browser), 9);
    }

    // After the login the list's own connection opens the protected catalogue by path alone.
    void protectedCatalogue()
    {
        CatalogueRecipe recipe;
        recipe.password = QStringLiteral("s3cret");
        fixture_.reset(); // one fixture at a time: each sets and restores the cache home
        fixture_ = std::make_unique<PictureFixture>(recipe);
        const QString login = QStringLiteral(";pwd=s3cret");
        fixture_->insert(linkedEntries(*fixture_, 3), login);
        const auto loginConnection =
            fixture_->catalogue().open(login); // kept open, as the login is
        // Recording starts before the browser opens, so an error reported while its list is read
        // would be caught.
        MessageRecorder messages;
        frmThumbnail *browser = openBrowser(fixture_->open());
        QVERIFY(browser);
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(enabledCells(*browser), 3);
    }

    // One browser: "Thu&mbnails" again raises it.
    void oneBrowser()
    {
        fixture_->insert(linkedEntries(*fixture_, 2));
        catalogue::Form1 &window = fixture_->open();
        frmThumbnail *first = openBrowser(window);
        QVERIFY(click(window, "Command8"));
        // Comparing the whole list of children with the first pointer fails both when a second
        // browser appears and when the first is replaced by another.
        QCOMPARE(window.findChildren<frmThumbnail *>(), QList<frmThumbnail *>{first});
    }

    // What was typed into the current entry is stored first, so its new link is listed.
    void linkNotYetStored()
    {
        // The entry is stored with a null link, so the browser would have no picture to list for
        // it.
        fixture_->insert({pictureEntry(QStringLiteral("KLM"), QStringLiteral("T"),
                                       QStringLiteral("R1"), QVariant())});
        catalogue::Form1 &window = fixture_->open();
        clickTab(window, QStringLiteral("Edit Detail View"));
        const QString path = fixture_->picture(QStringLiteral("new.jpg"));
        // The path is only put into the box and the test itself never saves it. The list below can
        // hold it only if going on to the browser stored the pending edit.
        detailBox(window, 7)->setText(path);
        frmThumbnail *browser = openBrowser(window);
        QVERIFY(browser);
        QCOMPARE(browser->pictureList()->size(), std::size_t(1));
        QCOMPARE(browser->pictureList()->at(0).PicLoc, path);
        QCOMPARE(enabledCells(*browser), 1);
    }

    // The viewer opens on the thumbnail; its index still follows the main window's entry.
    void doubleClick()
    {
        fixture_->insert(linkedEntries(*fixture_, 12));
        catalogue::Form1 &window = fixture_->open();
        frmThumbnail *browser = openBrowser(window);
        QTest::mouseClick(browser->cmdNext, Qt::LeftButton);
        QVERIFY(waitForPictureWindows());
        // The second page starts at 9, so its cell 2 is entry 9 + 2 = 11, the last of the twelve.
        // A viewer that took the cell number for the index would show Airline 002.
        QTest::mouseDClick(browser->imgThumb[2], Qt::LeftButton);
        QVERIFY(waitForPictureWindows());
        auto *viewer = window.findChild<catalogue::PicForm *>();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Airline 011 - T - R11"));
        QCOMPARE(viewer->CapturePic, browser->pictureList()->at(11).PicLoc);
        // The index is 0 although the picture shown is number 11: the double click does not move
        // the main window's current entry.
        QCOMPARE(viewer->PicIndex, 0); // the main window's current entry, the first
    }

    // The keyboard starts on the first picture; the arrow keys move within the page, and
    // Enter opens the picture as a double click does.
    void keyboardAlone()
    {
        // Five entries fill the first row of three and two cells of the second, which gives the
        // arrow keys both a grid edge and empty cells to stop at.
        fixture_->insert(linkedEntries(*fixture_, 5));
        catalogue::Form1 &window = fixture_->open();
        frmThumbnail *browser = openBrowser(window);
        QApplication::setActiveWindow(
            browser); // as the window manager does (the test platform does not)
        QVERIFY(QTest::qWaitForWindowActive(browser));
        QCOMPARE(QApplication::focusWidget(), browser->imgThumb[0]);
        // Each pair is a key and the cell that must have the focus afterwards, starting from cell
        // 0. Left and Up stay at the edge, Right goes to 1, and Down adds a row of three and
        // reaches 4. From there Right would be 5 and Down 7, both empty, so the focus stays; Left
        // ends on 3.
        const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Left, 0},  {Qt::Key_Up, 0},
                                                 {Qt::Key_Right, 1}, {Qt::Key_Down, 4},
                                                 {Qt::Key_Right, 4}, // the sixth has no entry
                                                 {Qt::Key_Down, 4},  {Qt::Key_Left, 3}};
        for (const auto &[key, cell] : moves) {
            // The key goes to whatever has the focus at that moment, so each move starts where the
            // one before it ended, and the order of the table matters.
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(QApplication::focusWidget(), browser->imgThumb[std::size_t(cell)]);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(waitForPictureWindows());
        auto *viewer = window.findChild<catalogue::PicForm *>();
        QVERIFY(viewer && viewer->isVisible());
        // The last move left the focus on cell 3, so Enter must open that entry and not the first.
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Airline 003 - T - R3"));
    }

    // The columns are QVariant so that a row can store a real null, which an entry may hold in any
    // of the three fields and which is not the same as an empty text when searching.
    void rightClick_data()
    {
        QTest::addColumn<QVariant>("airline");
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QVariant>("registration");
        QTest::addColumn<bool>("searched"); // the main window shows only airline Other first
        QTest::addColumn<bool>("found");
        const QVariant null;
        QTest::newRow("all three")
            << QVariant(QStringLiteral("KLM")) << QVariant(QStringLiteral("B747"))
            << QVariant(QStringLiteral("PH-BUA")) << false << true;
        QTest::newRow("no airline") << null << QVariant(QStringLiteral("B747"))
                                    << QVariant(QStringLiteral("PH-BUA")) << false << true;
        QTest::newRow("only a type")
            << null << QVariant(QStringLiteral("B747")) << null << false << true;
        // With all three fields null there is nothing to find the entry by, so the main window
        // must stay where it was.
        QTest::newRow("none") << null << null << null << false << false;
        // An apostrophe ends a quoted text in a search condition unless it is escaped, so this row
        // fails if the name is put in as it is.
        QTest::newRow("apostrophe")
            << QVariant(QStringLiteral("O'Neill Air")) << QVariant(QStringLiteral("Shorts 360"))
            << QVariant(QStringLiteral("EI-BEG")) << false << true;
        // The entry exists and has all its fields, but the main window's recordset does not
        // contain it, so the right click has nowhere to go.
        QTest::newRow("outside the search")
            << QVariant(QStringLiteral("KLM")) << QVariant(QStringLiteral("B747"))
            << QVariant(QStringLiteral("PH-BUA")) << true << false;
    }

    // Whether or not the entry is found, a right click must switch to the edit detail view without
    // a message. The rows differ only in where the main window's current entry ends up.
    void rightClick()
    {
        QFETCH(QVariant, airline);
        QFETCH(QVariant, type);
        QFETCH(QVariant, registration);
        QFETCH(bool, searched);
        QFETCH(bool, found);
        // The entry Other has no link and is therefore not listed, which leaves the second entry
        // as the only picture, in cell 0.
        fixture_->insert({pictureEntry(QStringLiteral("Other"), QStringLiteral("A320"),
                                       QStringLiteral("OTHER-1"), QVariant()),
                          pictureEntry(airline, type, registration,
                                       fixture_->picture(QStringLiteral("p.jpg")))});
        catalogue::Form1 &window = fixture_->open();
        // The search is run before the browser opens and narrows the main window to one entry, yet
        // the browser still has the KLM picture to click.
        if (searched)
            QVERIFY(window.session().run(
                catalogue::CatalogueQuery::builder({{.column = QStringLiteral("Airline"),
                                                     .comparison = QStringLiteral("="),
                                                     .value = QStringLiteral("Other")}})));
        frmThumbnail *browser = openBrowser(window);
        QVERIFY(browser);
        // Puts the main window on a known entry, so that an unchanged position can be told from a
        // moved one.
        controlNamed<db::DataControl>(window, "Data1")->recordset()->moveFirst();
        const QString before = currentValue(window, "Registration");
        MessageRecorder messages;
        QTest::mouseClick(browser->imgThumb[0], Qt::RightButton);
        // The tab is recognised by its data and not its caption or position, so the check does not
        // depend on the wording or order of the tabs.
        QCOMPARE(controlNamed<QTabBar>(window, "TabStrip1")
                     ->tabData(controlNamed<QTabBar>(window, "TabStrip1")->currentIndex())
                     .toString(),
                 QStringLiteral("EditDetail"));
        QVERIFY(messages.messages().isEmpty());
        if (found) {
            // A null field turns into an empty string on both sides of these comparisons, so the
            // rows with nulls need no branch of their own.
            QCOMPARE(currentValue(window, "Airline"), airline.toString());
            QCOMPARE(currentValue(window, "Type"), type.toString());
            QCOMPARE(currentValue(window, "Registration"), registration.toString());
        } else {
            QCOMPARE(currentValue(window, "Registration"), before);
        }
    }

    // Two entries alike in airline, type and registration (two visits to one aircraft): the
    // right click shows the one clicked, not the first of the two.
    void rightClickOnTheSecondOfTwoAlike()
    {
        // Only the location and the picture differ, so a search by airline, type and registration
        // cannot tell the two entries apart.
        QList<QVariantMap> entries;
        for (const QString &location : {QStringLiteral("Schiphol"), QStringLiteral("Kastrup")}) {
            QVariantMap entry = pictureEntry(QStringLiteral("KLM"), QStringLiteral("B747"),
                                             QStringLiteral("PH-BUA"),
                                             fixture_->picture(location + QStringLiteral(".jpg")));
            entry.insert(QStringLiteral("Location"), location);
            entries << entry;
        }
        fixture_->insert(entries);
        catalogue::Form1 &window = fixture_->open();
        frmThumbnail *browser = openBrowser(window);
        QVERIFY(browser);
        // The second is clicked first: a search from the start would stop at Schiphol and fail
        // here. The click on cell 0 afterwards shows that the way back works too, when the wanted
        // entry lies before the current one.
        QTest::mouseClick(browser->imgThumb[1], Qt::RightButton);
        QCOMPARE(currentValue(window, "Location"), QStringLiteral("Kastrup"));
        QTest::mouseClick(browser->imgThumb[0], Qt::RightButton);
        QCOMPARE(currentValue(window, "Location"), QStringLiteral("Schiphol"));
    }

    // Form_Resize: the width follows the height; the cells are decoded again at their size.
    void resize()
    {
        fixture_->insert(linkedEntries(*fixture_, 3));
        frmThumbnail *browser = openBrowser(fixture_->open());
        // The requested width of 800 does not fit the height, so the browser has to correct it:
        // 400 * 15240 / 10515 is 579.7, rounded to 580. The correction may come after the call
        // returns, hence the polling comparison.
        browser->resize(800, 400);
        QTRY_COMPARE(browser->width(), int(std::lround(400 * 15240.0 / 10515.0)));
        QCOMPARE(browser->height(), 400);
        QVERIFY(waitForPictureWindows());
        QLabel *cell = browser->imgThumb[0];
        // A pixmap is measured in device pixels and the label in logical ones, so the label's
        // inner size is multiplied by the pixel ratio first. With an inner size of 150 by 100 and
        // a ratio of 1, the 64 by 48 shape becomes 133 by 100.
        QCOMPARE(cell->pixmap().size(),
                 QSize(64, 48).scaled(cell->contentsRect().size() * browser->devicePixelRatioF(),
                                      Qt::KeepAspectRatio)); // inside the focus frame
        // Bottom and right of a QRect are its last pixel inside, so being less than the height or
        // width means lying wholly within the window. Cell 2 ends the first row and is the one
        // that would stick out on the right.
        QVERIFY(browser->cmdClose->geometry().bottom() < browser->height());
        QVERIFY(cell->geometry().bottom() < browser->cmdClose->y());
        QVERIFY(browser->imgThumb[2]->geometry().right() < browser->width());
    }

    // Closing while the list and pictures load: nothing arrives late, nothing is reported.
    // Each cell shows its portrait undistorted and centred, also after the window is resized.
    void portraitKeepsItsShape()
    {
        QList<QVariantMap> entries;
        for (int i = 0; i < 3; ++i)
            entries << pictureEntry(
                QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("R%1").arg(i),
                addPortraitPicture(fixture_->catalogue(), QStringLiteral("p%1.png").arg(i)));
        fixture_->insert(entries);
        frmThumbnail *browser = openBrowser(fixture_->open());
        QVERIFY(browser);
        // An empty string from portraitFault means the portrait is as it should be; comparing the
        // text instead of a flag puts the description of the fault into the test's output.
        for (int cell = 0; cell < 3; ++cell)
            QCOMPARE(portraitFault(browser->imgThumb[std::size_t(cell)]), QString());
        browser->resize(600, 420);
        QTRY_COMPARE(browser->height(), 420);
        // The cells are decoded again for the new size, so the shape is checked only once that has
        // finished.
        QVERIFY(waitForPictureWindows());
        QCOMPARE(portraitFault(browser->imgThumb[0]), QString());
    }

    // The pages are counted from 0. Nineteen entries make three, starting at 0, 9 and 18, so page
    // 2 is the last. An angle of 120 is one notch of an ordinary wheel in Qt's units.
    void wheelPages_data()
    {
        QTest::addColumn<int>("pageBefore");
        QTest::addColumn<int>("angle"); // negative: the wheel turned towards the user
        QTest::addColumn<int>("pageAfter");
        QTest::newRow("down from the first") << 0 << -120 << 1;
        QTest::newRow("up from the second") << 1 << 120 << 0;
        QTest::newRow("up at the first") << 0 << 120 << 0;
        QTest::newRow("down at the last") << 2 << -120 << 2;
    }

    // The wheel turned over a thumbnail pages as "&Next" and "&Prev" do, as far as they go.
    void wheelPages()
    {
        QFETCH(int, pageBefore);
        QFETCH(int, angle);
        QFETCH(int, pageAfter);
        fixture_->insert(linkedEntries(*fixture_, 19));
        frmThumbnail *browser = openBrowser(fixture_->open());
        QVERIFY(browser);
        for (int page = 0; page < pageBefore; ++page)
            QTest::mouseClick(browser->cmdNext, Qt::LeftButton);
        // Over a thumbnail: a label passes the wheel on to its window, which is sent it here.
        const QPointF at = browser->imgThumb[0]->geometry().center();
        QWheelEvent wheel(at, browser->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(browser, &wheel);
        // Page 2 starts at 2 * 9 = 18 and its first caption is R18. Position and captions are
        // compared without a wait, since they change with the event itself.
        QCOMPARE(browser->PageStart, pageAfter * frmThumbnail::Cells);
        QCOMPARE(browser->lblThumb[0]->text(),
                 QStringLiteral("R%1").arg(pageAfter * frmThumbnail::Cells));
        // Lets the pictures of the page finish loading before cleanup takes the fixture away.
        QVERIFY(waitForPictureWindows());
    }

    // At a small window every button shows whole, apart from the others and below the cells.
    void buttonsApartInASmallWindow()
    {
        fixture_->insert(linkedEntries(*fixture_, 19));
        frmThumbnail *browser = openBrowser(fixture_->open());
        QVERIFY(browser);
        // Only the height is awaited, because the browser derives its width from it.
        browser->resize(600, 420);
        QTRY_COMPARE(browser->height(), 420);
        const QList<QPushButton *> buttons = {browser->cmdPrev, browser->cmdNext,
                                              browser->cmdClose};
        for (int i = 0; i < buttons.size(); ++i) {
            QVERIFY(buttons[i]->isVisible());
            QVERIFY(browser->rect().contains(buttons[i]->geometry()));
            // A button narrower than its minimum size hint would cut off its caption even though
            // it lies inside the window.
            QVERIFY(buttons[i]->width() >= buttons[i]->minimumSizeHint().width());
            // Starting at i + 1 compares each pair of buttons once and never a button with itself.
            for (int j = i + 1; j < buttons.size(); ++j)
                QVERIFY(!buttons[i]->geometry().intersects(buttons[j]->geometry()));
            for (QLabel *caption : browser->lblThumb)
                QVERIFY(caption->geometry().bottom() < buttons[i]->y());
        }
    }

    // Clicks the button directly and not through openBrowser, which would wait until the loading
    // this test wants to interrupt is over.
    void closeWhileLoading()
    {
        fixture_->insert(linkedEntries(*fixture_, 30));
        catalogue::Form1 &window = fixture_->open();
        clickTab(window, QStringLiteral("Detail View"));
        MessageRecorder messages;
        QVERIFY(click(window, "Command8"));
        // A QPointer turns null when the browser is deleted, so the check below can tell a deleted
        // browser from a hidden one without touching freed memory.
        QPointer<frmThumbnail> browser = window.findChild<frmThumbnail *>();
        // The visible progress bar proves that the list is still loading when the browser is
        // closed.
        QVERIFY(browser && browser->ListProgress->isVisible());
        QTest::mouseClick(browser->cmdClose, Qt::LeftButton);
        QTRY_VERIFY(!browser);
        QVERIFY(finishBackgroundWork()); // what the closed browser left running
        QVERIFY(messages.messages().isEmpty());
        QVERIFY(click(window, "Command8")); // a fresh one
        QVERIFY(waitForPictureWindows());
        // The closed browser has been deleted, so the child found here is the new one, with a full
        // first page of the thirty entries.
        QCOMPARE(enabledCells(*window.findChild<frmThumbnail *>()), 9);
    }

    // Every awkward file gives a cell with a picture or the placeholder; a picture declaring
    // too many pixels is never decoded.
    void awkwardPictures()
    {
        QList<QVariantMap> entries;
        QDirIterator it(QStringLiteral(SKYFOLIO_TEST_DATA "/images"), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The file name serves as registration and so ends up in the tool tip, which names the
            // file when a check fails and lets the loop below recognise one of them.
            entries << pictureEntry(QStringLiteral("A"), QStringLiteral("T"),
                                    QFileInfo(path).fileName(), path);
        }
        // Guards against a missing or nearly empty data directory, with which the loop below would
        // pass without having tested much.
        QVERIFY(entries.size() > 90);
        fixture_->insert(entries);
        frmThumbnail *browser = openBrowser(fixture_->open());
        QVERIFY(browser);
        // Every file must be listed, whatever its content; a picture that cannot be shown may not
        // drop out of the list.
        QCOMPARE(qsizetype(browser->pictureList()->size()), entries.size());
        int declaredCells = 0;
        for (;;) {
            for (QLabel *cell : browser->imgThumb) {
                // Disabled cells are those after the last entry on the last page, and only they
                // may be without a pixmap.
                QVERIFY2(!cell->isEnabled() || !cell->pixmap().isNull(),
                         qPrintable(cell->toolTip()));
                if (cell->toolTip().endsWith(QLatin1String("declared-60000x60000.jpg"))) {
                    QVERIFY(showsPlaceholder(cell));
                    ++declaredCells;
                }
            }
            if (!browser->cmdNext->isEnabled())
                break;
            QTest::mouseClick(browser->cmdNext, Qt::LeftButton);
            QVERIFY(waitForPictureWindows());
        }
        // Shows that the oversized picture really came by, and once only; otherwise its check in
        // the loop might never have run.
        QCOMPARE(declaredCells, 1);
    }

    // Paging fast through many pages decodes only the page stopped on (and its next).
    void pagingFast()
    {
        // 54 entries make six full pages, so the page stopped on, the fifth, still has a next one
        // to prefetch.
        fixture_->insert(linkedEntries(*fixture_, 9 * 6));
        frmThumbnail *browser = openBrowser(fixture_->open());
        QVERIFY(browser);
        QTRY_COMPARE(cachedThumbnails(*fixture_).size(),
                     18); // the first page and its prefetched next
        // Four clicks lead from the first page to the fifth, whose first entry is 4 * 9 = 36.
        // There is no wait between them: with one, pages 3 and 4 would be decoded and the counts
        // below would be too high.
        for (int page = 1; page < 5; ++page)
            QTest::mouseClick(browser->cmdNext, Qt::LeftButton);
        QVERIFY(waitForPictureWindows());
        QTRY_COMPARE(cachedThumbnails(*fixture_).size(), 36); // pages 1, 2, 5 and 6
        const QStringList cached = cachedThumbnails(*fixture_);
        QCOMPARE(browser->PageStart, 36);
        // Whatever paging past left waiting ends too: pages 3 and 4 are never decoded.
        QVERIFY(finishBackgroundWork());
        // The earlier count could have been reached while more work was waiting, so the list is
        // compared again once nothing is left running.
        QCOMPARE(cachedThumbnails(*fixture_), cached);
    }

private:
    // Held by pointer so that a test can destroy the fixture and build another with a different
    // recipe.
    std::unique_ptr<PictureFixture> fixture_;
};

// The test class is defined in a .cpp file, so the meta-object code that Q_OBJECT needs is
// included below it, where the class is already known.
QTEST_MAIN(ThumbnailBrowserTest)
#include "tst_thumbnailbrowser.moc"
