// The picture viewer, its opening from the main window, the picture list behind it, and the
// picture example and information windows.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/pictures/examplefrom.h"
#include "catalogue/pictures/frmthumbnail.h"
#include "catalogue/pictures/infoform.h"
#include "catalogue/pictures/picform.h"
#include "catalogue/pictures/picturelist.h"
#include "catalogue/pictures/picturewindows.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/store/cataloguesession.h"
#include "picturetesting.h"
#include "platform/db/database.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/pictureloader.h"
#include "tests/support/mainwindowtesting.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

using catalogue::PicForm;

namespace {

// Compared letter for letter with the label, so the spelling must stay as the viewer shows it.
const QString Bigger = QStringLiteral("The Image is bigger than 950*634. Image is Shrinked to fit "
                                      "the box. (Image quality is less !!!)");
const QString Smaller = QStringLiteral("The Image is smaller than 950*634. Image is Stretched to "
                                       "fit the box. (Image quality is less !!!)");

// Gives the visible viewer, or nullptr when there is none. A closed viewer whose object still
// exists is skipped. Two visible ones end the program, because the tests rely on a new viewer
// taking the place of the old.
PicForm *viewer()
{
    const auto windows = QApplication::topLevelWidgets();
    PicForm *found = nullptr;
    for (QWidget *window : windows) {
        if (auto *v = qobject_cast<PicForm *>(window); v && v->isVisible()) {
            if (found)
                qFatal("two viewers open");
            found = v;
        }
    }
    return found;
}

bool anyWindowVisible()
{
    // Kept in a variable because topLevelWidgets() returns a new list each time, and begin and end
    // must belong to the same one.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](QWidget *w) { return w->isVisible(); });
}

// The box the viewer fits pictures into as it is now laid out.
QSize pictureBox(const PicForm &form)
{
    // Read afresh at each use, because the box changes with the window's size. The contents
    // rectangle leaves out the label's frame.
    return form.Image2->contentsRect().size();
}

// Chooses "Show only Linked Picture" from the viewer's menu, as a user does.
void showLinkedPictures(PicForm &form)
{
    form.ShowLP->trigger();
    // A failure returns only from this helper; the test is marked as failed but goes on.
    QVERIFY(form.Prev->isVisible() && form.cmdNext->isVisible());
}

} // namespace

// Tests follow one path: insert entries that link drawn files, open the main window, open the
// viewer from a grid row or the detail view, wait for lists and pictures, then examine the
// viewer's controls. Entries go in before the window opens, and pixmaps are read after the wait,
// because loading ends through the event loop.
class PictureViewerTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { fixture_ = std::make_unique<PictureFixture>(); }
    // The old fixture must go before init() builds the next. Left to the assignment there, the new
    // one would be built first, and the old one's destructor would then put XDG_CACHE_HOME back
    // over the new setting.
    void cleanup() { fixture_.reset(); }

    // Width alone decides the message: 951 is bigger although only 400 high, 949 is smaller
    // although 2000 high, and 950 shows none even at a height of 100.
    void sizeMessage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("message"); // empty: hidden
        QTest::newRow("950 wide") << QSize(950, 634) << QString();
        QTest::newRow("951 x 400") << QSize(951, 400) << Bigger;
        QTest::newRow("949 x 2000") << QSize(949, 2000) << Smaller;
        QTest::newRow("950 wide, any height") << QSize(950, 100) << QString();
    }

    void sizeMessage()
    {
        QFETCH(QSize, size);
        QFETCH(QString, message);
        fixture_->insert(
            {pictureEntry(QStringLiteral("KLM"), QStringLiteral("B747"), QStringLiteral("PH-BUA"),
                          fixture_->picture(QStringLiteral("p.jpg"), size))});
        doubleClickRow(fixture_->open(), QStringLiteral("PH-BUA"));
        QVERIFY(waitForPictureWindows());
        PicForm *form = viewer();
        QVERIFY(form);
        // An empty expected message means a hidden label, so the text is compared only when there
        // is one.
        QCOMPARE(form->Label1->isVisible(), !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(form->Label1->text(), message);
            QVERIFY(form->Label1->width() >= form->Label1->sizeHint().width()); // nothing clipped
        }
        // The picture fills the box in one direction and keeps its shape. In a box of 950 x 634,
        // 951 x 400 becomes 950 x 399, and 949 x 2000 becomes 300 x 634.
        QCOMPARE(form->Image2->pixmap().size(),
                 size.scaled(pictureBox(*form), Qt::KeepAspectRatio));
        // The right size does not prove that the file was decoded, so the pixels are also compared
        // with the placeholder's.
        QVERIFY(shownPicture(form->Image2) != placeholderPicture(pictureBox(*form)));
    }

    // A portrait is enlarged to the box's height, not stretched across it, and centred; the
    // size message still tells it was enlarged.
    void portraitKeepsItsShape()
    {
        fixture_->insert({pictureEntry(
            QStringLiteral("KLM"), QStringLiteral("B747"), QStringLiteral("PH-BUA"),
            addPortraitPicture(fixture_->catalogue(), QStringLiteral("portrait.png")))});
        doubleClickRow(fixture_->open(), QStringLiteral("PH-BUA"));
        QVERIFY(waitForPictureWindows());
        PicForm *form = viewer();
        QVERIFY(form);
        QCOMPARE(form->Label1->text(), Smaller);
        // An empty text means that no fault was found; otherwise the comparison prints what is
        // wrong.
        QCOMPARE(portraitFault(form->Image2), QString());
    }

    // A file gone after the list was built shows the placeholder without a size message.
    void fileDeletedAfterListing()
    {
        // Both pictures are 951 wide, so either would bring up a size message if it could be read.
        const QString gone = fixture_->picture(QStringLiteral("gone.jpg"), {951, 400});
        fixture_->insert(
            {pictureEntry(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("R1"),
                          fixture_->picture(QStringLiteral("a.jpg"), {951, 400})),
             pictureEntry(QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("R2"), gone)});
        doubleClickRow(fixture_->open(), QStringLiteral("R1"));
        QVERIFY(waitForPictureWindows());
        PicForm *form = viewer();
        // The message has to be showing for the first picture, or its absence after the step would
        // prove nothing.
        QVERIFY(form->Label1->isVisible());
        // Removed only now, when the list is built and still holds the entry, so the step leads to
        // a file that is no longer there.
        QVERIFY(QFile::remove(gone));
        showLinkedPictures(*form);
        QTest::mouseClick(form->cmdNext, Qt::LeftButton);
        QVERIFY(waitForPictureWindows());
        QVERIFY(!form->Label1->isVisible());
        // The caption comes from the list entry, so it is complete without the file.
        QCOMPARE(form->windowTitle(), QStringLiteral("B - T - R2"));
        QCOMPARE(shownPicture(form->Image2), placeholderPicture(pictureBox(*form)));
    }

    // Two captions are checked because they treat Null differently. The list's caption drops a
    // Null airline with its separator and writes "unknown" for a Null type or registration. The
    // opening caption treats Null as empty text and keeps the separators, so a Null type gives
    // "KLM - unknown - PH-BUA" in the one and "KLM -  - PH-BUA" in the other.
    void captions_data()
    {
        QTest::addColumn<QVariant>("airline");
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QVariant>("registration");
        QTest::addColumn<QString>("listCaption");
        QTest::addColumn<QString>("openingCaption");
        const QVariant null;
        QTest::newRow("all three")
            << QVariant(QStringLiteral("KLM")) << QVariant(QStringLiteral("B747"))
            << QVariant(QStringLiteral("PH-BUA")) << "KLM - B747 - PH-BUA"
            << "KLM - B747 - PH-BUA";
        QTest::newRow("Null airline") << null << QVariant(QStringLiteral("B747"))
                                      << QVariant(QStringLiteral("PH-BUA")) << "B747 - PH-BUA"
                                      << " - B747 - PH-BUA";
        // Empty is not Null: the list keeps the separator here, so both captions begin with " - ".
        QTest::newRow("empty airline")
            << QVariant(QLatin1String("")) << QVariant(QStringLiteral("B747"))
            << QVariant(QStringLiteral("PH-BUA")) << " - B747 - PH-BUA"
            << " - B747 - PH-BUA";
        QTest::newRow("Null type") << QVariant(QStringLiteral("KLM")) << null
                                   << QVariant(QStringLiteral("PH-BUA")) << "KLM - unknown - PH-BUA"
                                   << "KLM -  - PH-BUA";
        QTest::newRow("Null registration")
            << QVariant(QStringLiteral("KLM")) << QVariant(QStringLiteral("B747")) << null
            << "KLM - B747 - unknown"
            << "KLM - B747 - ";
    }

    void captions()
    {
        QFETCH(QVariant, airline);
        QFETCH(QVariant, type);
        QFETCH(QVariant, registration);
        QFETCH(QString, listCaption);
        QFETCH(QString, openingCaption);
        fixture_->insert({pictureEntry(airline, type, registration,
                                       fixture_->picture(QStringLiteral("p.jpg")))});
        catalogue::Form1 &window = fixture_->open();
        clickTab(window, QStringLiteral("Detail View"));
        // Opens the viewer from the detail view's picture; most other tests go through the grid.
        QTest::mouseDClick(controlNamed<QLabel>(window, "imgPicture"), Qt::LeftButton);
        QVERIFY(waitForPictureWindows());
        PicForm *form = viewer();
        QVERIFY(form);
        // The title keeps the opening caption even after the list is built, so the list's own
        // caption is read from its entry.
        QCOMPARE(form->windowTitle(), openingCaption);
        QCOMPARE(form->pictureList()->at(0).Caption(), listCaption);
        showLinkedPictures(*form);
        QVERIFY(!form->Prev->isEnabled() && !form->cmdNext->isEnabled()); // one picture
    }

    void opening_data()
    {
        // Data slots run before init(), when there is no fixture and so no directory. The word
        // stands in until the test itself can build the path.
        QTest::addColumn<QString>("picLoc"); // "missing": a file that does not exist
        QTest::newRow("empty") << "";
        QTest::newRow("*.jpg") << "*.jpg";
        QTest::newRow("missing file") << "missing";
    }

    // No picture: the open viewer still closes, then the message.
    void opening()
    {
        QFETCH(QString, picLoc);
        // Only the marker word becomes a path; the other values are stored just as they are.
        const QString path =
            picLoc == QLatin1String("missing")
                ? QDir(fixture_->catalogue().directory()).filePath(QStringLiteral("missing.jpg"))
                : picLoc;
        fixture_->insert(
            {pictureEntry(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("R1"),
                          fixture_->picture(QStringLiteral("a.jpg"))),
             pictureEntry(QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("R2"), path)});
        catalogue::Form1 &window = fixture_->open();
        doubleClickRow(window, QStringLiteral("R1"));
        QVERIFY(waitForPictureWindows());
        // A QPointer turns null when the viewer is destroyed, which shows that the second double
        // click replaced it and did not reuse it.
        QPointer<PicForm> first = viewer();
        QVERIFY(first);
        doubleClickRow(window, QStringLiteral("R1"));
        QTRY_VERIFY(!first); // replaced by a new one
        QVERIFY(viewer());
        // In place before the double click, so that the message is recorded for the checks below.
        MessageRecorder messages;
        doubleClickRow(window, QStringLiteral("R2"));
        // R2 has nothing to show, yet the viewer left open for R1 must still go.
        QTRY_VERIFY(!viewer());
        QCOMPARE(messages.messages().size(), 1);
        const ui::Message message = messages.messages().first();
        QCOMPARE(message.text, QStringLiteral("No Picture to display"));
        QCOMPARE(message.title, QStringLiteral("Picture"));
        QCOMPARE(message.icon, ui::MessageIcon::Information);
    }

    // The list ignores the main window's search and order: the whole table in table order.
    void listInTableOrder()
    {
        QStringList paths;
        const QStringList airlines = {QStringLiteral("Zeta"), QStringLiteral("Alpha"),
                                      QStringLiteral("Mid"), QStringLiteral("Beta")};
        QList<QVariantMap> entries;
        for (const QString &airline : airlines) {
            paths << fixture_->picture(airline + QStringLiteral(".jpg"));
            entries << pictureEntry(airline, QStringLiteral("T"), QStringLiteral("R-") + airline,
                                    paths.last());
        }
        // The table order becomes Zeta, Alpha, NoPic, Mid, Beta. NoPic links no picture and is
        // absent from the list, so Beta has index 3 there, not 4.
        entries.insert(2, pictureEntry(QStringLiteral("NoPic"), QStringLiteral("T"),
                                       QStringLiteral("R-N"), QVariant()));
        fixture_->insert(entries);
        catalogue::Form1 &window = fixture_->open();
        // Zeta, Alpha and Beta contain an "a" and Mid does not, so a list that followed the search
        // would lack Mid.
        QVERIFY(window.session().run(
            catalogue::CatalogueQuery::search(QStringLiteral("Airline"), QStringLiteral("*a*"))));
        doubleClickRow(window, QStringLiteral("R-Beta"));
        QVERIFY(waitForPictureWindows());
        PicForm *form = viewer();
        QStringList listed;
        for (const catalogue::ThumbEntry &entry : *form->pictureList())
            listed << entry.PicLoc;
        QCOMPARE(listed, paths);
        // The index counts from 0 and is found from the picture the viewer was opened with.
        QCOMPARE(form->PicIndex, 3);
        showLinkedPictures(*form);
        QVERIFY(form->Prev->isEnabled() && !form->cmdNext->isEnabled()); // the last one
        // Starting from Beta at 3, three steps back pass Mid, Alpha and Zeta.
        for (int step : {2, 1, 0}) {
            QTest::mouseClick(form->Prev, Qt::LeftButton);
            // Index and caption change with the click itself; the picture arrives later and is
            // waited for after the loop.
            QCOMPARE(form->PicIndex, step);
            QCOMPARE(form->windowTitle(),
                     airlines[step] + QStringLiteral(" - T - R-") + airlines[step]);
        }
        QVERIFY(!form->Prev->isEnabled() && form->cmdNext->isEnabled()); // the first one
        QVERIFY(waitForPictureWindows());
        QVERIFY(shownPicture(form->Image2) != placeholderPicture(pictureBox(*form)));
    }

    // Right and Page Down step on, Left and Page Up back, showing the step buttons; at either
    // end the picture stays.
    void stepKeys()
    {
        QList<QVariantMap> entries;
        for (const char *airline : {"Alpha", "Beta", "Gamma"})
            entries << pictureEntry(
                QString::fromLatin1(airline), QStringLiteral("T"),
                QStringLiteral("R-") + QString::fromLatin1(airline),
                fixture_->picture(QString::fromLatin1(airline) + QStringLiteral(".jpg")));
        fixture_->insert(entries);
        catalogue::Form1 &window = fixture_->open();
        doubleClickRow(window, QStringLiteral("R-Alpha"));
        QVERIFY(waitForPictureWindows());
        PicForm *form = viewer();
        // The list pointer stays null until the list has been built, and the keys need it to step.
        QTRY_VERIFY(form->pictureList());
        QApplication::setActiveWindow(
            form); // as the window manager does (the test platform does not)
        QVERIFY(QTest::qWaitForWindowActive(form));
        // From index 0 the keys lead to 1, 2, 2, 1, 0, 0. The third and the last press meet an end
        // of the list and change nothing.
        const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Right, 1},  {Qt::Key_PageDown, 2},
                                                 {Qt::Key_Right, 2},  {Qt::Key_Left, 1},
                                                 {Qt::Key_PageUp, 0}, {Qt::Key_PageUp, 0}};
        for (const auto &[key, index] : steps) {
            // Keys go to the widget with the focus, as they would from a keyboard, so the viewer
            // must be the active window.
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(form->PicIndex, index);
        }
        QCOMPARE(form->windowTitle(), QStringLiteral("Alpha - T - R-Alpha"));
        // The keys alone brought the buttons up; the menu item was not used.
        QVERIFY(form->Prev->isVisible() && form->cmdNext->isVisible());
    }

    // Stored with spaces around it, the path is listed trimmed and not found: index 0.
    void pathWithSpaces()
    {
        const QString first = fixture_->picture(QStringLiteral("first.jpg"));
        const QString trimmed = fixture_->picture(QStringLiteral("spaced.jpg"));
        // The file exists under both names, so the stored path with its two trailing spaces can be
        // opened, while the list holds the trimmed one.
        QVERIFY(QFile::copy(trimmed, trimmed + QStringLiteral("  ")));
        fixture_->insert(
            {pictureEntry(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("R1"), first),
             pictureEntry(QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("R2"),
                          trimmed + QStringLiteral("  "))});
        doubleClickRow(fixture_->open(), QStringLiteral("R2"));
        QVERIFY(waitForPictureWindows());
        PicForm *form = viewer();
        QCOMPARE(form->pictureList()->at(1).PicLoc, trimmed);
        // The entry is really at 1, but its stored path matches no trimmed path in the list, so
        // the position falls back to 0.
        QCOMPARE(form->PicIndex, 0);
        showLinkedPictures(*form);
        QVERIFY(!form->Prev->isEnabled() && form->cmdNext->isEnabled());
        QTest::mouseClick(form->cmdNext, Qt::LeftButton);
        // One step from 0 reaches the entry that was already showing.
        QCOMPARE(form->windowTitle(), QStringLiteral("B - T - R2"));
    }

    // Past every 16-bit limit: the last of 33,000 linked entries is found and stepped from.
    void manyLinkedEntries()
    {
        // One file serves 32,999 entries, so only two pictures have to be drawn. The last entry
        // has its own, which makes its position unambiguous.
        const QString shared = fixture_->picture(QStringLiteral("shared.jpg"));
        const QString last = fixture_->picture(QStringLiteral("last.jpg"));
        {
            const auto database = fixture_->catalogue().open();
            // A single transaction spares a commit for each of the 33,000 inserts.
            database->beginTrans();
            for (int i = 0; i < 32999; ++i)
                database->execute(
                    QStringLiteral(
                        "insert into spotlog (Airline, Registration, PicLoc) values ('A', ?, ?)"),
                    {QStringLiteral("R%1").arg(i), shared});
            database->execute(
                QStringLiteral(
                    "insert into spotlog (Airline, Registration, PicLoc) values ('Z', 'LAST', ?)"),
                {last});
            database->commitTrans();
            // The connection is closed before the window opens the same catalogue.
            database->close();
        }
        catalogue::Form1 &window = fixture_->open();
        clickTab(window, QStringLiteral("Detail View"));
        QVERIFY(click(window, "Command3")); // "&Last Record"
        // Confirms that the detail view is on the last entry, since the double click opens
        // whatever is current there.
        QCOMPARE(window.currentPicturePath(), last);
        QTest::mouseDClick(controlNamed<QLabel>(window, "imgPicture"), Qt::LeftButton);
        QVERIFY(waitForPictureWindows());
        PicForm *form = viewer();
        // Both sides of the comparison must have one type, hence the cast. A signed 16-bit number
        // ends at 32,767, well below this count.
        QCOMPARE(qsizetype(form->pictureList()->size()), 33000);
        QCOMPARE(form->PicIndex, 32999);
        showLinkedPictures(*form);
        QVERIFY(form->Prev->isEnabled() && !form->cmdNext->isEnabled());
        QTest::mouseClick(form->Prev, Qt::LeftButton);
        // A step back must land on the neighbour, at 32,998, and not on a wrapped or clamped
        // number.
        QCOMPARE(form->PicIndex, 32998);
        QVERIFY(form->cmdNext->isEnabled());
    }

    // The list is read a slice at a time, so the catalogue can be written between two.
    void listingLeavesTheCatalogueWritable()
    {
        const QString shared = fixture_->picture(QStringLiteral("shared.jpg"));
        QList<QVariantMap> entries;
        for (int i = 0; i < 9000; ++i)
            entries << pictureEntry(QStringLiteral("A"), QStringLiteral("T"),
                                    QStringLiteral("R%1").arg(i), shared);
        // The number of entries has to exceed one slice, or there would be no gap to write in.
        fixture_->insert(entries);
        // A second connection, as another program would have. Its update could not go through
        // while a read kept the catalogue locked.
        const auto writer = fixture_->catalogue().open();
        int reports = 0;
        // The list is built directly, with no window open, so the callback is the only other work
        // done during it.
        const catalogue::PictureList list = catalogue::FillPictureList([&](int) {
            if (++reports == 2) // after the first slice
                writer->execute(QStringLiteral("update spotlog set Airline = 'B'"));
        });
        // Fewer than two reports would mean that the update never ran.
        QVERIFY(reports >= 2);
        QCOMPARE(qsizetype(list.size()), 9000);
        // The first entry was read before the update and the last one after it. A list read in one
        // go would show the same airline at both ends.
        QCOMPARE(list.front().Airline, QStringLiteral("A"));
        QCOMPARE(list.back().Airline, QStringLiteral("B"));
    }

    // The step buttons wait for the list; the picture shows before it.
    void stepButtonsHiddenUntilChosen()
    {
        fixture_->insert(
            {pictureEntry(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("R1"),
                          fixture_->picture(QStringLiteral("a.jpg"))),
             pictureEntry(QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("R2"),
                          fixture_->picture(QStringLiteral("b.jpg")))});
        doubleClickRow(fixture_->open(), QStringLiteral("R1"));
        // Looked up without waiting, to catch the viewer while its list is still missing.
        PicForm *form = viewer();
        QVERIFY(form);
        QVERIFY(!form->cmdNext->isEnabled()); // the list is not built yet
        QVERIFY(waitForPictureWindows());
        // The finished list enables the buttons but does not show them; that takes the menu item
        // or a step key.
        QVERIFY(!form->Prev->isVisible() && !form->cmdNext->isVisible());
        // R1 is the first of two entries, so there is a next picture and no previous one.
        QVERIFY(form->cmdNext->isEnabled() && !form->Prev->isEnabled());
        QVERIFY(!form->ListProgress->isVisible());
        QTest::mouseClick(form->Closebutton, Qt::LeftButton);
        QTRY_VERIFY(!viewer());
    }

    void example_data()
    {
        QTest::addColumn<QString>(
            "file"); // "photo", "text", "deleted", or a name under tests/data/images
        QTest::addColumn<QString>("message"); // empty: the window shows the picture
        QTest::newRow("photograph") << "photo" << QString();
        QTest::newRow("text file named .jpg") << "text"
                                              << "This is not a PICTURE format";
        QTest::newRow("deleted file") << "deleted"
                                      << "Undefined error with error description:File not found";
        // A message is expected, not a scaled picture: the declared size is refused, and the text
        // names it.
        QTest::newRow("declares 60000 x 60000")
            << "declared-60000x60000.jpg"
            << "Undefined error with error description:The picture is too large to show (60000 × "
               "60000 pixels)";
    }

    void example()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        // Drawn for every row, then used as it is, deleted, or left aside for another path.
        QString path = fixture_->picture(QStringLiteral("photo.jpg"), {1200, 800});
        if (file == QLatin1String("text")) {
            QFile text(
                QDir(fixture_->catalogue().directory()).filePath(QStringLiteral("notes.jpg")));
            // The file object goes at the end of this block, which writes out its buffer before
            // the viewer reads the file.
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("just some notes\n");
            path = text.fileName();
        } else if (file == QLatin1String("deleted")) {
            QVERIFY(QFile::remove(path));
        } else if (file != QLatin1String("photo")) {
            path = QStringLiteral(SKYFOLIO_TEST_DATA "/images/") + file;
        }
        catalogue::Form1 &window = fixture_->open();
        // Starts after the main window is open, so only messages from showing the picture are
        // counted.
        MessageRecorder messages;
        window.pictureWindows()->showExample(path);
        // The window exists as soon as the call returns, even for a file that will fail, and is
        // destroyed when the failure is known. The QPointer makes both visible.
        QPointer<catalogue::ExampleFrom> example = window.findChild<catalogue::ExampleFrom *>();
        QVERIFY(example);
        if (message.isEmpty()) {
            QTRY_VERIFY(example->isVisible());
            QCOMPARE(example->windowTitle(), QStringLiteral("Skyfolio-Picture Example"));
            // The 1200 x 800 picture is fitted into the example's own box and keeps its shape of 3
            // to 2.
            QCOMPARE(
                example->Image1->pixmap().size(),
                QSize(1200, 800).scaled(catalogue::ExampleFrom::PictureBox, Qt::KeepAspectRatio));
            QVERIFY(messages.messages().isEmpty());
            const QString second = fixture_->picture(QStringLiteral("second.jpg"), {300, 200});
            window.pictureWindows()->showExample(second); // the same window shows the new file
            QTRY_VERIFY(shownPicture(example->Image1) !=
                        placeholderPicture(catalogue::ExampleFrom::PictureBox));
            // A second example must not leave another window behind.
            QCOMPARE(window.findChildren<catalogue::ExampleFrom *>().size(), 1);
            QTest::mouseClick(example->Command1, Qt::LeftButton);
            QTRY_VERIFY(!example);
            return;
        }
        // The window goes by itself when the picture cannot be shown, and just one message tells
        // why.
        QTRY_VERIFY(!example);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().text, message);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Diskette"));
        QCOMPARE(messages.messages().first().icon, ui::MessageIcon::Critical);
    }

    void info()
    {
        catalogue::Form1 &window = fixture_->open();
        clickTab(window, QStringLiteral("Detail View"));
        QVERIFY(click(window, "Infocommand"));
        auto *info = window.findChild<catalogue::Infoform *>();
        QVERIFY(info && info->isVisible());
        QCOMPARE(info->windowTitle(), QStringLiteral("Skyfolio-Info about the JPG's"));
        const QString quote = QStringLiteral("\"");
        // The runs of blanks belong to the label's text and are compared too, including the two
        // long ones of 115 and 118.
        QCOMPARE(
            info->Label1->text(),
            QStringLiteral(
                "            Doubleclicking on the smaller picture or when                     "
                "doubleclicking on the recordrow in the") +
                quote + QStringLiteral(" Main View") + quote +
                QStringLiteral(" or               ") + quote + QStringLiteral(" Edit Main View") +
                quote + QStringLiteral(" will load the picture in his actual size.") +
                QString(115, QLatin1Char(' ')) +
                QStringLiteral("The size on the IMAGE box on the form is 950 * 634.") +
                QString(118, QLatin1Char(' ')) +
                QStringLiteral(
                    "Pictures smaller than this will be stretched to fit this.                     "
                    " "
                    "Pictures larger than this will be shrinked to fit this                       "
                    "        However the picture quality will be less."));
        QCOMPARE(info->Label2->text(),
                 QStringLiteral("   THIS DATABASE IS OPTIMIZED      FOR JPG'S WHERE THE IMAGES     "
                                "HAVE A WIDTH OF 950 "
                                "PIXELS          AND A HEIGHT OF 634. (1,5:1)           Just like "
                                "10*15 cm pictures"));
        QVERIFY(info->Label2->font().bold());
        for (QLabel *label : {info->Label1, info->Label2}) // nothing clipped
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
        // Clicked while the first window is still open.
        QVERIFY(click(window, "Infocommand"));
        QCOMPARE(window.findChildren<catalogue::Infoform *>().size(), 1); // raised, not doubled
        QTest::mouseClick(info->Close, Qt::LeftButton);
        // Retried because a closed window is destroyed later, through the event loop.
        QTRY_VERIFY(window.findChildren<catalogue::Infoform *>().isEmpty());
    }

    // The awkward files open in the viewer: a picture or the placeholder, never a hang; a
    // picture declaring too many pixels is never decoded.
    void awkwardPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("placeholder");
        // Lies beside the subfolders, where the loop below does not look, so it is named here. It
        // is also the one row that must give the placeholder; false elsewhere allows either
        // result.
        QTest::newRow("declared 60000 x 60000") << "declared-60000x60000.jpg" << true;
        const QDir images(QStringLiteral(SKYFOLIO_TEST_DATA "/images"));
        // Counts across all the folders, so files 0, 8, 16 and so on are taken wherever one folder
        // ends and the next begins.
        int rows = 0;
        for (const QString &directory : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString &name : QDir(images.filePath(directory)).entryList(QDir::Files)) {
                if (rows++ % 8 == 0) // a sample; the browser test takes every one
                    QTest::newRow(qPrintable(name)) << directory + QLatin1Char('/') + name << false;
            }
        }
    }

    void awkwardPictures()
    {
        QFETCH(QString, file);
        QFETCH(bool, placeholder);
        // The entry links the test data where it lies; nothing is copied.
        fixture_->insert(
            {pictureEntry(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("R1"),
                          QStringLiteral(SKYFOLIO_TEST_DATA "/images/") + file)});
        doubleClickRow(fixture_->open(), QStringLiteral("R1"));
        QVERIFY(waitForPictureWindows());
        PicForm *form = viewer();
        QVERIFY(form);
        const QSize shown = form->Image2->pixmap().size();
        const QSize box = pictureBox(*form);
        // Picture and placeholder alike must touch the box in at least one direction and, by the
        // next check, exceed it in neither.
        QVERIFY(shown.width() == box.width() || shown.height() == box.height());
        QVERIFY(shown.boundedTo(box) == shown);
        if (placeholder)
            QCOMPARE(shownPicture(form->Image2), placeholderPicture(box));
        // A placeholder has no size of its own to report, so no size message may go with it.
        if (shownPicture(form->Image2) == placeholderPicture(box))
            QVERIFY(!form->Label1->isVisible());
    }

    // + and - zoom in steps, 1 shows the picture's own pixels, decoded at full size, and 0,
    // Ctrl+0 and * fit it to the window again; the picture keeps its proportions and scrolls
    // when it is larger than the view.
    void zoomKeys()
    {
        // Chosen larger than the 950 x 634 box both ways, so that fitting shrinks it and its own
        // pixels need scrolling.
        const QSize natural(2400, 1600);
        const QString path = fixture_->picture(QStringLiteral("large.jpg"), natural);
        PicForm *form = openActiveViewer(path);
        QVERIFY(form);
        // The first two are judged against the step before, the last two against the file itself.
        // Within this test Smaller means the enumerator and hides the message text of that name.
        enum Shown { Larger, Smaller, Fitted, OwnPixels };
        // The order matters: each fit follows a different zoom, so returning to the window's size
        // is shown from several starting points, and 1 is reached from a reduced picture.
        const std::pair<QKeyCombination, Shown> steps[] = {
            {Qt::Key_Plus, Larger},         {Qt::Key_Plus, Larger},
            {Qt::Key_Minus, Smaller},       {Qt::Key_0, Fitted},
            {Qt::Key_Minus, Smaller},       {Qt::Key_1, OwnPixels},
            {Qt::CTRL | Qt::Key_0, Fitted}, {Qt::Key_Plus, Larger},
            {Qt::Key_Asterisk, Fitted}};
        QSize before = form->Image2->pixmap().size();
        for (const auto &[key, expected] : steps) {
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            // A new size may need the file decoded again, so the pixmap is read only once loading
            // has ended.
            QVERIFY(waitForPictureWindows());
            const QSize shown = form->Image2->pixmap().size();
            switch (expected) {
            case Larger:
                QVERIFY2(shown.width() > before.width(), qPrintable(QKeySequence(key).toString()));
                break;
            case Smaller:
                QVERIFY2(shown.width() < before.width(), qPrintable(QKeySequence(key).toString()));
                break;
            case Fitted:
                QCOMPARE(shown, natural.scaled(pictureBox(*form), Qt::KeepAspectRatio));
                break;
            case OwnPixels:
                // Compared pixel by pixel with the file. An enlarged copy of the fitted picture
                // would have the size but not the pixels. The conversion gives both images one
                // format, which the comparison needs.
                QCOMPARE(shownPicture(form->Image2),
                         QImage(path).convertToFormat(QImage::Format_RGB32));
                break;
            }
            // Cross-multiplied to avoid fractions: one pixel of height is worth 2400 here. At a
            // width of 950 the exact height is 633.33, and with 633 the difference is 1,520,000 -
            // 1,519,200 = 800, within the limit.
            QVERIFY(std::abs(shown.width() * natural.height() - shown.height() * natural.width()) <=
                    natural.width()); // within a pixel
            // The room is measured as if no scroll bars were there. The present viewport would
            // already be reduced by them and could not tell whether they are needed.
            const QSize room = form->PictureArea->maximumViewportSize();
            const QSize picture = form->Image2->size();
            const bool scrolls = form->PictureArea->horizontalScrollBar()->maximum() > 0 ||
                                 form->PictureArea->verticalScrollBar()->maximum() > 0;
            QCOMPARE(scrolls, picture.width() > room.width() || picture.height() > room.height());
            // The next Larger or Smaller is measured from here.
            before = shown;
        }
    }

    // Zoomed in and out, the portrait is drawn with its halves equal at the size it shows at.
    void zoomKeepsProportions()
    {
        PicForm *form = openActiveViewer(
            addPortraitPicture(fixture_->catalogue(), QStringLiteral("portrait.png")));
        QVERIFY(form);
        QSize before = form->Image2->pixmap().size();
        // The fit is left in both directions, two steps in and three out, and the shape is checked
        // at every stop.
        for (Qt::Key key :
             {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Minus}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QVERIFY(waitForPictureWindows());
            // Without a change at each key, the portrait would be examined at the same size twice.
            QVERIFY(form->Image2->pixmap().size() != before);
            before = form->Image2->pixmap().size();
            QCOMPARE(portraitFault(form->Image2), QString());
        }
    }

    // Zoomed in, the picture moves with the mouse held down on it; fitted, it stays.
    void dragging()
    {
        PicForm *form =
            openActiveViewer(fixture_->picture(QStringLiteral("large.jpg"), QSize(2400, 1600)));
        QVERIFY(form);
        QScrollBar *across = form->PictureArea->horizontalScrollBar();
        QScrollBar *down = form->PictureArea->verticalScrollBar();
        // Starts from the middle of what is visible, translated into the picture's own
        // coordinates. A zoomed picture is larger than the view, so its own centre need not be in
        // sight.
        const auto drag = [&](QPoint by) {
            const QPoint from = form->Image2->mapFrom(
                form->PictureArea->viewport(), form->PictureArea->viewport()->rect().center());
            QTest::mousePress(form->Image2, Qt::LeftButton, {}, from);
            QTest::mouseMove(form->Image2, from + by);
            QTest::mouseRelease(form->Image2, Qt::LeftButton, {}, from + by);
        };
        // A fitted picture has nowhere to scroll, so both bars must stay at 0.
        drag({-50, -30});
        QCOMPARE(across->value(), 0);
        QCOMPARE(down->value(), 0);
        // At 2400 x 1600 the picture is larger than the view and can be moved.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        QVERIFY(waitForPictureWindows());
        // The zoom may leave the bars anywhere, so the movement is measured from here and not from
        // 0.
        const QPoint before(across->value(), down->value());
        drag({-50, -30});
        // Pulling the picture 50 left and 30 up uncovers what lies to the right and below, so the
        // bars grow by the same amounts.
        QCOMPARE(QPoint(across->value(), down->value()), before + QPoint(50, 30));
    }

    // Ctrl and the wheel zoom as + and - do; the wheel alone leaves the size as it is.
    void ctrlWheelZooms()
    {
        PicForm *form =
            openActiveViewer(fixture_->picture(QStringLiteral("large.jpg"), QSize(2400, 1600)));
        QVERIFY(form);
        QWidget *view = form->PictureArea->viewport();
        // Sends one wheel event to the view and gives the picture's width after loading has ended,
        // or -1 if it did not end in time.
        const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
            const QPointF middle = view->rect().center();
            // Built by hand to carry both the modifier and the angle; 120 is one notch of an
            // ordinary wheel.
            QWheelEvent event(middle, view->mapToGlobal(middle), QPoint(), QPoint(0, delta),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            // sendEvent delivers at once, so an event on the stack lives long enough.
            QApplication::sendEvent(view, &event);
            return waitForPictureWindows() ? form->Image2->pixmap().width() : -1;
        };
        const int fitted = form->Image2->pixmap().width();
        // The plain wheel comes first, while the width is still known to be the fitted one.
        QCOMPARE(wheel(120, Qt::NoModifier), fitted);
        const int larger = wheel(120, Qt::ControlModifier);
        QVERIFY(larger > fitted);
        QVERIFY(wheel(-120, Qt::ControlModifier) < larger);
    }

    // F11 shows the viewer on the whole screen and Esc brings it back; Esc then closes it, as
    // it always did.
    void fullScreen()
    {
        PicForm *form = openActiveViewer(fixture_->picture(QStringLiteral("p.jpg")));
        QVERIFY(form);
        // Kept from before F11, since Esc must bring back this place and size, not just leave the
        // full screen.
        const QRect normal = form->geometry();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        // State and geometry change through the event loop, so both are retried.
        QTRY_VERIFY(form->isFullScreen());
        QTRY_COMPARE(form->geometry(), form->screen()->geometry());
        QVERIFY(form->Closebutton->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!form->isFullScreen());
        QTRY_COMPARE(form->geometry(), normal);
        // The first Esc must leave the same viewer open; only the second one closes it.
        QCOMPARE(viewer(), form);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!viewer());
    }

    // The window fits a 1366 x 768 screen at 100 % and a 1600 x 1000 one at 200 % (800 x 500
    // device-independent pixels), frame included, with the longest size message and all three
    // buttons whole, at the size it opens with and made as small as it goes; where the screen
    // has room, the picture has its 950 x 634 box.
    void fitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("roomForTheBox");
        // The two rows differ in the box: a height of 500 cannot hold one of 634, so there only
        // the controls have to fit.
        QTest::newRow("1366 x 768 at 100 %") << QSize(1366, 768) << true;
        QTest::newRow("1600 x 1000 at 200 %") << QSize(800, 500) << false;
    }

    void fitsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, roomForTheBox);
        const QSize frame(20, 40); // a window manager's borders and title bar
        PicForm *form =
            openActiveViewer(fixture_->picture(QStringLiteral("p.jpg"), QSize(951, 400)));
        QVERIFY(form);
        QCOMPARE(form->Label1->text(), Bigger);
        // The step buttons start hidden and would take no room in the layout, so they are shown
        // before measuring.
        showLinkedPictures(*form);
        // Gives an empty text when everything fits and otherwise the reason, so that a failed
        // comparison says what was cut off.
        const auto fits = [&](const QSize &size) {
            form->resize(size);
            // The resize may take effect later, and a window does not go below its minimum size,
            // so that is what a request for 1 x 1 ends at.
            if (!QTest::qWaitFor(
                    [&] { return form->size() == size.expandedTo(form->minimumSize()); }))
                return QStringLiteral("not resized");
            // With the 20 x 40 frame, the viewer itself may be at most 1346 x 728 on the first
            // screen and 780 x 460 on the second.
            if (form->width() + frame.width() > screen.width() ||
                form->height() + frame.height() > screen.height())
                return QStringLiteral("%1 x %2 with its frame is larger than the screen")
                    .arg(form->width())
                    .arg(form->height());
            for (QWidget *control :
                 std::initializer_list<QWidget *>{form->Label1, form->PictureArea, form->Prev,
                                                  form->Closebutton, form->cmdNext}) {
                // The controls may sit inside other widgets, so their corners are translated into
                // the viewer's coordinates first.
                const QRect place(control->mapTo(form, QPoint()), control->size());
                // Lying inside the window is not enough: a control squeezed below its minimum hint
                // would cut its own text.
                if (!form->rect().contains(place) ||
                    control->width() < control->minimumSizeHint().width())
                    return control->objectName() + QStringLiteral(" cut off");
            }
            return QString();
        };
        // The default is worked out for the screen under test, which need not be the one the test
        // runs on.
        QCOMPARE(fits(form->defaultSize(screen)), QString());
        // Has to come before the next resize, which makes the box smaller.
        if (roomForTheBox)
            QCOMPARE(pictureBox(*form), PicForm::PictureBox);
        QCOMPARE(fits(QSize(1, 1)), QString()); // as small as it goes
    }

    // Every picture window goes with the main window.
    void closingMainWindow()
    {
        fixture_->insert(
            {pictureEntry(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("R1"),
                          fixture_->picture(QStringLiteral("a.jpg")))});
        catalogue::Form1 &window = fixture_->open();
        doubleClickRow(window, QStringLiteral("R1"));
        // The viewer, the information window and the thumbnail browser are opened in turn. None of
        // their lists is waited for, so the main window may close while they are still being
        // built.
        clickTab(window, QStringLiteral("Detail View"));
        QVERIFY(click(window, "Infocommand"));
        QVERIFY(click(window, "Command8"));
        QVERIFY(viewer());
        window.close();
        // Looks at every top-level window, so one left behind by any of the three would be
        // noticed.
        QTRY_VERIFY(!anyWindowVisible());
    }

    // Both ways of opening a viewer from the browser are tried, since each could leave it outside
    // the windows that close with the main one.
    void closingMainWindowFromBrowser_data()
    {
        QTest::addColumn<bool>("byKey"); // Enter on the chosen picture, else a double click
        QTest::newRow("Enter") << true;
        QTest::newRow("double click") << false;
    }

    // A viewer opened from the thumbnail browser goes with the main window as well, and the
    // browser too, when the main window is closed the way the window manager closes it.
    void closingMainWindowFromBrowser()
    {
        QFETCH(bool, byKey);
        fixture_->insert(
            {pictureEntry(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("R1"),
                          fixture_->picture(QStringLiteral("a.jpg"))),
             pictureEntry(QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("R2"),
                          fixture_->picture(QStringLiteral("b.jpg")))});
        catalogue::Form1 &window = fixture_->open();
        clickTab(window, QStringLiteral("Detail View"));
        QVERIFY(click(window, "Command8"));
        // The browser's list and thumbnails must be there before one of them can be chosen.
        QVERIFY(waitForPictureWindows());
        auto *browser = window.findChild<catalogue::frmThumbnail *>();
        QVERIFY(browser && browser->isVisible());
        QApplication::setActiveWindow(browser); // as the window manager does
        // Return goes to the widget with the focus, which has to be in the browser by then.
        QVERIFY(QTest::qWaitForWindowActive(browser));
        if (byKey)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::mouseDClick(browser->imgThumb[1], Qt::LeftButton);
        QVERIFY(waitForPictureWindows());
        QVERIFY(viewer());
        // The main window comes forward again, as it would before a user closes it.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Closes the native window, where closingMainWindow() calls the widget's own close(), so
        // both routes are covered.
        QVERIFY(window.windowHandle()->close()); // the close event Alt+F4 sends
        QTRY_VERIFY(!anyWindowVisible());
    }

private:
    // The viewer on the only entry, showing this picture, as the active window.
    PicForm *openActiveViewer(const QString &path)
    {
        // Inserts an entry and opens the main window, so it is meant to be called once in a test,
        // on an empty catalogue.
        fixture_->insert({pictureEntry(QStringLiteral("KLM"), QStringLiteral("B747"),
                                       QStringLiteral("PH-BUA"), path)});
        doubleClickRow(fixture_->open(), QStringLiteral("PH-BUA"));
        if (!waitForPictureWindows())
            return nullptr;
        PicForm *form = viewer();
        QApplication::setActiveWindow(form); // as the window manager does
        // Without activation the keys would find no focus widget in the viewer. A nullptr means
        // that it did not load or become active in time, and callers check for it.
        return QTest::qWaitForWindowActive(form) ? form : nullptr;
    }

    // Held by pointer so that each test can have a new one; it is empty outside a running test.
    std::unique_ptr<PictureFixture> fixture_;
};

QTEST_MAIN(PictureViewerTest)
#include "tst_pictureviewer.moc"
