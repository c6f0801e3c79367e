// Adding, storing, deleting and copying entries, linking pictures, the calendar and the
// thumbnail grid, through the main window's widgets; what was stored is read back after the
// window has closed.
#include "catalogue/editing/copyselect.h"
#include "catalogue/editing/dateform.h"
#include "catalogue/mainwindow/form1.h"
#include "catalogue/schema/cataloguequery.h"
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
#include "tests/support/testcatalogue.h"
#include "tests/support/uitesting.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using catalogue::Form1;

namespace {

// Builds one row as a map from column to value. The registration takes the first three letters of
// the airline, so Alitalia gets "PH-Ali". A null type or picture link, the latter being the
// default, stands for an empty column.
QVariantMap entry(const QString &airline, const QVariant &type = QStringLiteral("Boeing 747-406"),
                  const QVariant &picLoc = {})
{
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), QStringLiteral("Netherlands")},
            {QStringLiteral("Type"), type},
            {QStringLiteral("Registration"), QStringLiteral("PH-") + airline.left(3)},
            {QStringLiteral("Construction"), QStringLiteral("23999")},
            {QStringLiteral("Location"), QStringLiteral("Schiphol")},
            {QStringLiteral("Info"), QStringLiteral("Remarks on ") + airline},
            {QStringLiteral("PicLoc"), picLoc},
            {QStringLiteral("DateM"), QStringLiteral("01-05-1998")},
            {QStringLiteral("SlideBox"), QStringLiteral("3")},
            {QStringLiteral("Quality"), QStringLiteral("A")}};
}

// CloseBox dismisses the question through its window, without pressing either button.
enum class Reply { Yes, No, CloseBox };

// Has to be called before the click that raises the question, since a modal dialog keeps that
// click from returning until it is answered. The reply is captured by value because the dialog
// appears after this function has ended.
void answerQuestion(Reply reply)
{
    whenModalShown([reply](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Skyfolio-Deleting Selected Record"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Are you sure you want to delete the selected record ?"));
        if (reply == Reply::Yes)
            dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        else if (reply == Reply::No)
            dialog->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        else
            dialog->close();
    });
}

} // namespace

class EditingTest : public QObject
{
    Q_OBJECT

public:
    // Dates are written in the system's short form, which has a two-digit year in the United
    // States; read before the application starts, so it is set here for the whole suite.
    static void initMain() { qputenv("LC_ALL", "en_US.UTF-8"); }

private slots:
    void init()
    {
        fixture_ = std::make_unique<MainWindowFixture>();
        // The file really exists, which the tests need to tell a good picture link from a dead
        // one.
        picture_ = addPictureFile(fixture_->catalogue(), QStringLiteral("ph-bua.jpg"));
        // The answer is global and outlives the fixture, so a Yes left by one test would otherwise
        // reach the next.
        catalogue::globals().Answer = shared::Answer::None;
    }

    void cleanup()
    {
        // The responders capture local variables of their test by reference, so they have to go
        // before anything can call them again.
        ui::FileDialogs::setResponder({});
        // Needed for tests that leave the window open or stop early. After closeWindow() this is
        // the second discard() on the same fixture.
        fixture_->discard();
        fixture_.reset();
    }

    void deleteConfirmation_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Yes") << Reply::Yes << true;
        QTest::newRow("No") << Reply::No << false;
        // All rows start from a stale Yes, but only this one presses no button, so only here could
        // the old answer decide the outcome.
        QTest::newRow("close box after an earlier Yes") << Reply::CloseBox << false;
    }

    void deleteConfirmation()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, deleted);
        fixture_->catalogue().insert({entry(QStringLiteral("Alitalia")),
                                      entry(QStringLiteral("Braathens")),
                                      entry(QStringLiteral("Condor"))});
        openInEditDetailView();
        catalogue::globals().Answer = shared::Answer::Yes; // what an earlier question left
        const QString labelBefore = controlNamed<QLabel>(window(), "Labelout")->text();
        answerQuestion(reply);
        QVERIFY(click(window(), "Command7"));
        QCOMPARE(window().windowTitle(), deleted ? QStringLiteral("Skyfolio - Total Records 2")
                                                 : QStringLiteral("Skyfolio - Total Records 3"));
        QCOMPARE(catalogue::globals().Answer, deleted ? shared::Answer::Yes : shared::Answer::No);
        if (deleted) {
            QCOMPARE(detailBox(window(), 0)->text(),
                     QStringLiteral("Condor")); // the second entry of the refreshed source
            QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                     QStringLiteral("Record 2 of 2"));
        } else {
            QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(), labelBefore);
        }
        closeWindow();
        QCOMPARE(storedAirlines().contains(QStringLiteral("Alitalia")), !deleted);
    }

    void deletingTheOnlyEntry()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"))});
        openInEditDetailView();
        // Set up before the deletion, so that a message raised while the view runs out of entries
        // would be caught.
        MessageRecorder recorder;
        answerQuestion(Reply::Yes);
        QVERIFY(click(window(), "Command7"));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 0"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(), QString());
        // With no entry left there is nothing to write typed text to, so the boxes of the view are
        // locked and Command1 is disabled.
        QVERIFY(detailBox(window(), 0)->isReadOnly());
        QVERIFY(!controlNamed<QPushButton>(window(), "Command1")->isEnabled());
        QVERIFY(
            controlNamed<QLineEdit>(window(), qPrintable(ui::indexed("Text1", 0)))->isReadOnly());
        QCOMPARE(recorder.texts(), QStringList());
        closeWindow();
        QCOMPARE(storedAirlines(), QStringList());
    }

    // Deletes through the Delete action instead of Command7. The title has to count down from 2 to
    // 1, while the label, which Command7 rewrites, keeps its text.
    void popupDeleteChangesOnlyTheTitle()
    {
        fixture_->catalogue().insert(
            {entry(QStringLiteral("Alitalia")), entry(QStringLiteral("Braathens"))});
        openInEditDetailView();
        clickTab(window(), QStringLiteral("Edit Main View"));
        // Gives the label a known text, so that any rewrite by the action would show.
        controlNamed<QLabel>(window(), "Labelout")->setText(QStringLiteral("Record 1 of 2"));
        answerQuestion(Reply::Yes);
        controlNamed<QAction>(window(), "Delete")->trigger();
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 1"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 2"));
        closeWindow();
        // Only Braathens is left, so the action works on the current entry, the first one.
        QCOMPARE(storedAirlines(), QStringList{QStringLiteral("Braathens")});
    }

    // The total is counted from the record source: a New left untouched and a New again
    // count one new entry, not two, and a Delete counts what is left.
    void totalFollowsTheEntries()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("Alitalia"))});
        openInEditDetailView();
        QVERIFY(click(window(), "Command5"));
        QVERIFY(click(window(), "Command5"));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 2"));
        QTest::keyClicks(detailBox(window(), 0), QStringLiteral("Sabena"));
        QVERIFY(click(window(), "Command6"));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 2"));
        answerQuestion(Reply::Yes);
        QVERIFY(click(window(), "Command7"));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 1"));
    }

    void newEntryOnAnEmptyCatalogueIsStoredWithNulls()
    {
        openInEditDetailView();
        QVERIFY(click(window(), "Command5"));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 1"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 1")); // the new entry
        QVERIFY(detailBox(window(), 0)->isEnabled() && !detailBox(window(), 0)->isReadOnly() &&
                controlNamed<QPushButton>(window(), "Browse")->isEnabled() &&
                controlNamed<QPushButton>(window(), "Datecmd")->isEnabled());
        QTest::keyClicks(detailBox(window(), 0), QStringLiteral("Transavia"));
        QTest::keyClicks(controlNamed<QPlainTextEdit>(window(), "txtFields(6)"),
                         QStringLiteral("Two"));
        QTest::keyClick(controlNamed<QPlainTextEdit>(window(), "txtFields(6)"), Qt::Key_Return);
        QTest::keyClicks(controlNamed<QPlainTextEdit>(window(), "txtFields(6)"),
                         QStringLiteral("lines"));
        QTest::keyClicks(controlNamed<QLineEdit>(window(), qPrintable(ui::indexed("Text1", 3))),
                         QStringLiteral("B"));
        QVERIFY(click(window(), "Command6"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 1"));
        closeWindow();
        const auto stored = fixture_->catalogue().open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->recordCount(), 1);
        QCOMPARE(stored->value(QStringLiteral("Airline")).toString(), QStringLiteral("Transavia"));
        QCOMPARE(stored->value(QStringLiteral("Info")).toString(), QStringLiteral("Two\nlines"));
        QCOMPARE(stored->value(QStringLiteral("Quality")).toString(), QStringLiteral("B"));
        for (const char *column :
             {"Country", "Type", "Registration", "PicLoc", "Pic", "DateM", "SlideBox"})
            QVERIFY2(!stored->value(QString::fromLatin1(column)).isValid(), column);
    }

    // Command6 is not pressed here: closing the window has to store the entry that is still being
    // typed.
    void typedEntryIsStoredWhenTheWindowCloses()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("Alitalia"))});
        openInEditDetailView();
        QVERIFY(click(window(), "Command5"));
        QTest::keyClicks(detailBox(window(), 0), QStringLiteral("Sabena"));
        closeWindow();
        QCOMPARE(storedAirlines(),
                 (QStringList{QStringLiteral("Alitalia"), QStringLiteral("Sabena")}));
    }

    // Leaving the Registration box of a new entry fills an empty Country box from the
    // nationality mark; a country typed first, or one the user then changes, is what is stored.
    void newEntryCountryFromRegistration_data()
    {
        QTest::addColumn<QString>("typedCountry");
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QString>("shown"); // in the Country box after leaving Registration
        QTest::addColumn<QString>("changedTo");
        // A variant and not a text, so that a row can expect null, which is different from empty
        // text.
        QTest::addColumn<QVariant>("stored");
        // The mark is typed in lower case and still has to be recognised.
        QTest::newRow("suggested") << ""
                                   << "9m-mra"
                                   << "Malaysia"
                                   << "" << QVariant(QStringLiteral("Malaysia"));
        QTest::newRow("typed first") << "Holland"
                                     << "PH-BUA"
                                     << "Holland"
                                     << "" << QVariant(QStringLiteral("Holland"));
        // The letter after the hyphen matters here, since the prefix B is shared by several places
        // and B-H belongs to Hong Kong.
        QTest::newRow("suggestion changed") << ""
                                            << "B-HNR"
                                            << "Hong Kong"
                                            << "HK" << QVariant(QStringLiteral("HK"));
        // Without a match the box stays empty, and the column is stored as null.
        QTest::newRow("unknown mark") << ""
                                      << "QX-ABC"
                                      << ""
                                      << "" << QVariant();
    }

    void newEntryCountryFromRegistration()
    {
        QFETCH(QString, typedCountry);
        QFETCH(QString, registration);
        QFETCH(QString, shown);
        QFETCH(QString, changedTo);
        QFETCH(QVariant, stored);
        fixture_->catalogue().insert({entry(QStringLiteral("Alitalia"))});
        openInEditDetailView();
        // Focus moves between boxes only in an active window, and the suggestion depends on the
        // Registration box losing it.
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QVERIFY(click(window(), "Command5"));
        QLineEdit *country = detailBox(window(), 1);
        QLineEdit *registrationBox = detailBox(window(), 3);
        QTest::mouseClick(country, Qt::LeftButton);
        QTest::keyClicks(country, typedCountry);
        // Two tabs lead from Country over Type to Registration. The focus is checked after them,
        // so a changed tab order fails here and not in the typing below.
        QTest::keyClick(country, Qt::Key_Tab); // to Type
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), registrationBox);
        QTest::keyClicks(registrationBox, registration);
        QVERIFY(country->text() == typedCountry); // only leaving the box suggests
        // The first step back leaves Registration, which is what triggers the suggestion, and the
        // second returns to Country.
        QTest::keyClick(registrationBox, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), country);
        QCOMPARE(country->text(), shown);
        // A suggested country has to stay editable like a typed one. Selecting all makes the
        // typing replace it, so "Hong Kong" becomes "HK" and not "Hong KongHK".
        if (!changedTo.isEmpty()) {
            QVERIFY(!country->isReadOnly());
            country->selectAll();
            QTest::keyClicks(country, changedTo);
        }
        QVERIFY(click(window(), "Command6"));
        closeWindow();
        // The test never types an airline, so this condition picks out the new entry and passes
        // over Alitalia.
        const auto rows = fixture_->catalogue().open()->openRecordset(
            QStringLiteral("select Country from spotlog where Airline is null"));
        QCOMPARE(rows->recordCount(), 1);
        QCOMPARE(rows->value(0), stored);
    }

    // Editing a stored entry leaves its Country box alone, even when it is empty.
    void editedEntryKeepsItsEmptyCountry()
    {
        QVariantMap noCountry = entry(QStringLiteral("Alitalia"));
        // A column missing from the map is stored as null, which gives a stored entry with an
        // empty Country box.
        noCountry.remove(QStringLiteral("Country"));
        fixture_->catalogue().insert({noCountry});
        openInEditDetailView();
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QLineEdit *registrationBox = detailBox(window(), 3);
        QTest::mouseClick(registrationBox, Qt::LeftButton);
        // The letter lands behind the stored text, so "PH-Ali" becomes "PH-AliX". PH is the Dutch
        // mark, so a suggestion would have something to offer, and the null country read back
        // shows that none was made.
        QTest::keyClicks(registrationBox, QStringLiteral("X"));
        QTest::keyClick(registrationBox, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != registrationBox);
        QVERIFY(click(window(), "Command6"));
        closeWindow();
        const auto rows = fixture_->catalogue().open()->openRecordset(
            QStringLiteral("select Country, Registration from spotlog"));
        QCOMPARE(rows->value(0), QVariant());
        QCOMPARE(rows->value(1).toString(), QStringLiteral("PH-AliX"));
    }

    void updateShowsWhereTheStoredEntryIs()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("Alitalia")),
                                      entry(QStringLiteral("Braathens")),
                                      entry(QStringLiteral("Condor"))});
        openInEditDetailView();
        QVERIFY(click(window(), "Command3"));
        detailBox(window(), 1)->setText(QStringLiteral("Deutschland"));
        QVERIFY(click(window(), "Command6"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 3 of 3"));
        QCOMPARE(detailBox(window(), 0)->text(),
                 QStringLiteral("Condor")); // still the stored entry
        closeWindow();
        const auto stored = fixture_->catalogue().open()->openRecordset(
            QStringLiteral("select * from spotlog where Airline = 'Condor'"));
        QCOMPARE(stored->value(QStringLiteral("Country")).toString(),
                 QStringLiteral("Deutschland"));
    }

    void browse_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("storedLink");
        QTest::addColumn<QString>("mark");
        // PICTURE is replaced in the test itself. Qt Test calls the data function before init(),
        // so the path of this run's picture file is not known yet.
        QTest::newRow("existing picture") << "PICTURE"
                                          << "PICTURE"
                                          << "x";
        // A link to a file that does not exist is kept as chosen, but it gets no mark.
        QTest::newRow("missing file") << "/gone/ph-bub.jpg"
                                      << "/gone/ph-bub.jpg"
                                      << "";
        // An empty choice stands for a cancelled dialog. The old link stays, and as its file does
        // not exist either, the mark stays empty.
        QTest::newRow("cancelled") << ""
                                   << "/old/link.jpg"
                                   << "";
    }

    void browse()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, storedLink);
        QFETCH(QString, mark);
        // Only the first row contains the word; the other paths pass through unchanged.
        chosen.replace(QStringLiteral("PICTURE"), picture_);
        storedLink.replace(QStringLiteral("PICTURE"), picture_);
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"), QStringLiteral("Fokker 100"),
                                            QStringLiteral("/old/link.jpg"))});
        openInEditDetailView();
        QStringList offered;
        // Takes the place of the file dialog: it notes the filters offered and returns the row's
        // choice at once, so no dialog waits for a user.
        ui::FileDialogs::setResponder([&](const QStringList &filters) {
            offered = filters;
            return chosen;
        });
        QVERIFY(click(window(), "Browse"));
        // The order counts as well as the text, since the lists are compared item by item.
        QCOMPARE(offered,
                 (QStringList{QStringLiteral("Jpeg files (*.jpg *.jpeg)"),
                              QStringLiteral("Gif files (*.gif)"),
                              QStringLiteral("Bitmap files (*.bmp)"),
                              QStringLiteral("All picture files (*.jpg *.jpeg *.gif *.bmp)")}));
        QCOMPARE(detailBox(window(), 7)->text(), storedLink);
        // Stored at once, before any other move.
        const auto stored = fixture_->catalogue().open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->value(QStringLiteral("PicLoc")).toString(), storedLink);
        QCOMPARE(stored->value(QStringLiteral("Pic")).toString(), mark);
    }

    void browseWithoutAnEntryStoresNothing()
    {
        openInEditDetailView();
        // Enabled by hand so that the press gets through to the code behind the button, which has
        // to deal with the lack of an entry itself.
        controlNamed<QPushButton>(window(), "Browse")->setEnabled(true);
        MessageRecorder recorder;
        bool asked = false;
        ui::FileDialogs::setResponder([&](const QStringList &) {
            asked = true;
            return picture_;
        });
        QVERIFY(click(window(), "Browse"));
        // The refusal has to come before the file dialog: no file is asked for, one message
        // appears and the link box stays empty.
        QVERIFY(!asked);
        QCOMPARE(detailBox(window(), 7)->text(), QString());
        QCOMPARE(recorder.messages().size(), 1);
    }

    void clearLocation()
    {
        fixture_->catalogue().insert(
            {entry(QStringLiteral("KLM"), QStringLiteral("Fokker 100"), picture_),
             entry(QStringLiteral("Martinair"))});
        openInEditDetailView();
        // Box 8 shows the mark that belongs to the link in box 7. Clearing the link has to empty
        // both.
        QCOMPARE(detailBox(window(), 8)->text(), QStringLiteral("x"));
        QVERIFY(click(window(), "ClearL"));
        QCOMPARE(detailBox(window(), 7)->text(), QString());
        QCOMPARE(detailBox(window(), 8)->text(), QString());
        QVERIFY(click(window(), "Command1")); // stored when moving on
        QVERIFY(click(window(), "ClearL"));   // an entry without a link: nothing happens
        QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Martinair"));
        closeWindow();
        // Both columns have to be null in the stored row, not empty text.
        const auto stored = fixture_->catalogue().open()->openRecordset(
            QStringLiteral("select * from spotlog where Airline = 'KLM'"));
        QVERIFY(!stored->value(QStringLiteral("PicLoc")).isValid());
        QVERIFY(!stored->value(QStringLiteral("Pic")).isValid());
    }

    void calendar()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"))});
        openInEditDetailView();
        const QDate chosen(2003, 12, 24);
        // Registered before the button is pressed, because the calendar is modal and the press
        // returns only once it has closed. It opens on today's date, not on the date the entry
        // already has.
        whenModalShown([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Date Taken"));
            auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
            QCOMPARE(calendar->selectedDate(), QDate::currentDate());
            calendar->setSelectedDate(chosen);
            dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        });
        QVERIFY(click(window(), "Datecmd"));
        // The year has four digits although the short date form of the United States has two, so
        // the century is not lost on the way into the box.
        QCOMPARE(detailBox(window(), 9)->text(), QStringLiteral("12/24/2003"));

        // Command2 leaves the calendar without taking its date, so the box keeps what the first
        // round wrote.
        whenModalShown([](QWidget *dialog) {
            dialog->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        });
        QVERIFY(click(window(), "Datecmd"));
        QCOMPARE(detailBox(window(), 9)->text(), QStringLiteral("12/24/2003"));

        // The search mode writes the search box and leaves the entry's date alone.
        QLineEdit searchBox;
        // The second box given here switches the form to searching. The form is worked directly
        // and never shown, so no modal handling is needed.
        catalogue::Dateform searchMode(detailBox(window(), 9), &searchBox);
        QCOMPARE(searchMode.Command1->text(), QStringLiteral("&Search this Date"));
        searchMode.Calendar1->setSelectedDate(QDate(1999, 1, 2));
        searchMode.Command1->click();
        // Day and month carry no leading zeros: 2 January 1999 becomes 1/2/1999.
        QCOMPARE(searchBox.text(), QStringLiteral("1/2/1999"));
        QCOMPARE(detailBox(window(), 9)->text(), QStringLiteral("12/24/2003"));
    }

    void copyAllLeavesThePictureBehind()
    {
        fixture_->catalogue().insert(
            {entry(QStringLiteral("KLM"), QStringLiteral("Fokker 100"), picture_)});
        openInEditDetailView();
        controlNamed<QPushButton>(window(), "Browse")->setEnabled(false);
        QVERIFY(click(window(), "CMDCopyAll"));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 2"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 2 of 2")); // the new entry, after the one copied
        QVERIFY(!controlNamed<QPushButton>(window(), "Browse")
                     ->isEnabled()); // unlike New, copying does not offer Browse
        QVERIFY(controlNamed<QPushButton>(window(), "Datecmd")->isEnabled() &&
                controlNamed<QPushButton>(window(), "Command6")->isEnabled());
        QVERIFY(click(window(), "Command6"));
        closeWindow();
        const auto stored = fixture_->catalogue().open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->recordCount(), 2);
        stored->moveLast();
        for (const char *column : {"Airline", "Country", "Type", "Registration", "Construction",
                                   "Location", "DateM", "Info"})
            QCOMPARE(stored->value(QString::fromLatin1(column)),
                     stored->valueAt(0, stored->fieldIndex(QString::fromLatin1(column))));
        for (const char *column : {"PicLoc", "Pic", "SlideBox", "Quality"})
            QVERIFY2(!stored->value(QString::fromLatin1(column)).isValid(), column);
    }

    void copySelect_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("copiedColumns");
        QTest::newRow("nothing") << QList<int>{} << QStringList{};
        // The tick boxes have their own numbering: here 6 is the date and 7 the remarks, while in
        // the detail view box 6 holds the remarks and box 9 the date.
        QTest::newRow("date only") << QList<int>{6} << QStringList{QStringLiteral("DateM")};
        QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7}
                             << QStringList{
                                    QStringLiteral("Airline"),      QStringLiteral("Country"),
                                    QStringLiteral("Type"),         QStringLiteral("Registration"),
                                    QStringLiteral("Construction"), QStringLiteral("Location"),
                                    QStringLiteral("DateM"),        QStringLiteral("Info")};
    }

    // Ticks a choice of columns in the dialog and checks each of the eight it offers: ticked ones
    // have to equal the source, the others have to be null.
    void copySelect()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, copiedColumns);
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"))});
        openInEditDetailView();
        whenModalShown([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Copy Select"));
            auto *select = qobject_cast<catalogue::CopySelect *>(dialog);
            select->Command2->click(); // check all, then uncheck all: a clean start either way
            select->Command1->click();
            for (int i : ticked)
                select->Check1[i]->setChecked(true);
            // Command3 confirms the choice and begins the new entry, even when nothing is ticked.
            select->Command3->click();
        });
        QVERIFY(click(window(), "CMDCopySel"));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 2"));
        // With something ticked the entry is stored by Command6. With nothing ticked it gets a
        // location, and closing the window stores it.
        if (!ticked.isEmpty())
            QVERIFY(click(window(), "Command6"));
        else
            detailBox(window(), 5)
                ->setText(QStringLiteral("Somewhere")); // an empty entry needs one value to be kept
        closeWindow();
        const auto stored = fixture_->catalogue().open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->recordCount(), 2);
        stored->moveLast();
        // The first seven columns plus the date are the eight that the dialog can copy.
        for (const QString &column :
             catalogue::photoColumns().mid(0, 7) + QStringList{QStringLiteral("DateM")}) {
            const QVariant value = stored->value(column);
            if (copiedColumns.contains(column))
                QCOMPARE(value, stored->valueAt(0, stored->fieldIndex(column)));
            else if (column != QLatin1String("Location") || !ticked.isEmpty())
                QVERIFY2(!value.isValid(),
                         qPrintable(column + QLatin1Char('=') + value.toString()));
        }
    }

    void copySelectClosedCopiesNothing()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"))});
        openInEditDetailView();
        // Closing the dialog must not begin an entry, not even an empty one, so the total stays at
        // 1.
        whenModalShown([](QWidget *dialog) { dialog->close(); });
        QVERIFY(click(window(), "CMDCopySel"));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 1"));
    }

    void thumbnailGrid_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("rowsShown");
        QTest::addColumn<int>("scrollMaximum");
        QTest::newRow("empty") << 0 << 0 << 0;
        QTest::newRow("3 entries") << 3 << 3 << 0;
        QTest::newRow("5 entries") << 5 << 5 << 0;
        // Five rows fit on the grid, and the scroll bar covers the rest: 12 entries leave 12 - 5 =
        // 7 steps. With five entries or fewer there is nothing to scroll, and the maximum is 0.
        QTest::newRow("12 entries") << 12 << 5 << 7;
    }

    void thumbnailGrid()
    {
        QFETCH(int, entries);
        QFETCH(int, rowsShown);
        QFETCH(int, scrollMaximum);
        QList<QVariantMap> rows;
        // The number is padded to two digits so that order by name is also order by number:
        // without it "Airline 10" would come before "Airline 2". Entry 0 has a real picture, entry
        // 1 a null type, and the links from entry 1 on lead to missing files.
        for (int i = 0; i < entries; ++i)
            rows << entry(QStringLiteral("Airline %1").arg(i, 2, 10, QLatin1Char('0')),
                          i == 1 ? QVariant() : QVariant(QStringLiteral("Type %1").arg(i)),
                          i == 0 ? QVariant(picture_)
                                 : QVariant(QStringLiteral("/missing/%1.jpg").arg(i)));
        fixture_->catalogue().insert(rows);
        open();
        clickTab(window(), QStringLiteral("ThumbGrid"));
        // Visibility is asked relative to the grid's frame, so the count tells which rows the grid
        // has switched on, whatever encloses it.
        int shown = 0;
        for (int i = 0; i < 5; ++i)
            shown += control<QWidget>(window(), ui::indexed("FRAMEA", i))
                         ->isVisibleTo(control<QWidget>(window(), QStringLiteral("FrameGRID")));
        QCOMPARE(shown, rowsShown);
        QCOMPARE(control<QScrollBar>(window(), QStringLiteral("Gridscroll"))->maximum(),
                 scrollMaximum);
        // An empty catalogue fills no row, so there are no labels or pictures to check.
        if (entries == 0)
            return;
        QCOMPARE(control<QLabel>(window(), ui::indexed("MaatLBL", 0))->text(),
                 QStringLiteral("Airline 00"));
        if (entries > 1)
            QCOMPARE(control<QLabel>(window(), ui::indexed("TypeLBL", 1))->text(),
                     QString()); // a null type shows empty
        // The picture may arrive after the labels, so the check is repeated for a while with
        // events running. The last row's file is missing, so a link that leads nowhere has to give
        // some picture too.
        QTRY_VERIFY(
            !control<QLabel>(window(), ui::indexed("Thumb", rowsShown - 1))->pixmap().isNull());
        if (entries == 12) {
            // At the end of the scroll bar the five rows hold entries 7 to 11, so the first label
            // is number 07 and the last 11.
            control<QScrollBar>(window(), QStringLiteral("Gridscroll"))->setValue(7);
            QCOMPARE(control<QLabel>(window(), ui::indexed("MaatLBL", 0))->text(),
                     QStringLiteral("Airline 07"));
            QCOMPARE(control<QLabel>(window(), ui::indexed("MaatLBL", 4))->text(),
                     QStringLiteral("Airline 11"));
            QVERIFY(controlNamed<db::DataControl>(window(), "Data1")
                        ->recordset()
                        ->eof()); // left past the last row shown
        }
    }

    // Turns the thumbnail tab off and on again. The button's caption names what the next press
    // will do, so it offers to use the grid while the tab is gone.
    void thumbGridTabSwitch()
    {
        open();
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->count(), 13);
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(click(window(), "Command13")); // the admin tools hold the switch
        QVERIFY(click(window(), "CMDTabel"));
        QCOMPARE(controlNamed<QPushButton>(window(), "CMDTabel")->text(),
                 QStringLiteral("Use &Thumbgrid"));
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->count(), 12);
        QVERIFY(!tabCaptions(window()).contains(QStringLiteral("ThumbGrid")));
        QVERIFY(click(window(), "CMDTabel"));
        QCOMPARE(controlNamed<QPushButton>(window(), "CMDTabel")->text(),
                 QStringLiteral("N&ot use Thumbgrid"));
        // The tab has to return to its old place, directly before Refresh Database, and not at the
        // end of the strip.
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->tabText(5),
                 QStringLiteral("ThumbGrid"));
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->tabText(6),
                 QStringLiteral("Refresh Database"));
        // The choice is kept as the button captions themselves, with their shortcut marks. The
        // file is read while the window is still open, so it has to be written by the press and
        // not on closing.
        QFile settings(shared::ProgramDirectory::dataFilePath(QStringLiteral("slide.ini")));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // The file is opened without text translation, so the comparison also fixes the carriage
        // returns at the line ends.
        QCOMPARE(settings.readAll(),
                 QByteArray("Caption = Not &use Slide Info\r\nCaption2 = N&ot use Thumbgrid\r\n"));
    }

private:
    Form1 &window() { return fixture_->window(); }

    // Waits until the window is on the screen, so that clicks and layout work on real positions.
    void open()
    {
        QVERIFY(fixture_->open());
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    // The starting point of most editing tests. Entries have to be inserted before it, as the view
    // shows its first entry at once.
    void openInEditDetailView()
    {
        open();
        clickTab(window(), QStringLiteral("Edit Detail View"));
    }

    // Ends the work in the window so that the stored rows can be read back. The lock file has to
    // be gone, which shows that the program let go of the catalogue. Tests do not use window()
    // after this call.
    void closeWindow()
    {
        QVERIFY(window().close());
        fixture_->discard();
        QVERIFY(!QFile::exists(fixture_->catalogue().lockFilePath()));
    }

    // Lists the airlines in the order of the catalogue's own query, where Airline is column 0.
    // Tests compare whole lists, so a change in that order would fail them as well.
    QStringList storedAirlines() const
    {
        const auto stored = fixture_->catalogue().open()->openRecordset(
            catalogue::CatalogueQuery::allRecords().select());
        QStringList airlines;
        for (qint64 i = 0; i < stored->recordCount(); ++i)
            airlines << stored->valueAt(i, 0).toString();
        return airlines;
    }

    // Made anew by init() for each test, so no entry, window or setting of the fixture carries
    // over.
    std::unique_ptr<MainWindowFixture> fixture_;
    QString picture_;
};

// The macro calls initMain() before it creates the application, which is what lets the locale set
// there take effect.
QTEST_MAIN(EditingTest)
#include "tst_editing.moc"
