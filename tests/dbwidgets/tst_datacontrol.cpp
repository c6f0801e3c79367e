// Bound boxes and the bound grid follow the data control and write back what was typed.
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/dbwidgets/recordsetmodel.h"
#include "tests/support/testcatalogue.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// Reads one column through a recordset of its own, so the tests compare what is stored and not
// what a box shows. Unless exactly one row matches, the result is a valid placeholder text, so a
// check that a value is null also fails when the entry is missing.
QVariant storedValue(const TestCatalogue &catalogue, const QString &airline, const QString &column)
{
    const auto recordset =
        catalogue.open()->openRecordset(QStringLiteral("select * from spotlog where Airline = ?"),
                                        db::RecordsetType::Dynaset, {airline});
    return recordset->recordCount() == 1 ? recordset->value(column)
                                         : QStringLiteral("<not one entry>");
}

} // namespace

class DataControlTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        catalogue_ = std::make_unique<TestCatalogue>();
        // Columns left out here are expected to read back as null: British Airways has no Info,
        // and Condor has neither Country nor Info.
        catalogue_->insert({
            {{QStringLiteral("Airline"), QStringLiteral("Alitalia")},
             {QStringLiteral("Country"), QStringLiteral("Italy")},
             {QStringLiteral("Info"), QStringLiteral("first")}},
            {{QStringLiteral("Airline"), QStringLiteral("British Airways")},
             {QStringLiteral("Country"), QStringLiteral("United Kingdom")}},
            {{QStringLiteral("Airline"), QStringLiteral("Condor")}},
        });
        // The boxes are children of window_, which lives as long as the test object, so cleanup()
        // deletes them by hand or they would pile up from test to test.
        airline_ = new QLineEdit(&window_);
        country_ = new QLineEdit(&window_);
        info_ = new QPlainTextEdit(&window_);
        control_ = new db::DataControl(&window_);
        control_->bind(airline_, QStringLiteral("Airline"));
        control_->bind(country_, QStringLiteral("Country"));
        control_->bind(info_, QStringLiteral("Info"));
        control_->setDatabaseName(catalogue_->path());
        control_->setRecordSource(catalogue::CatalogueQuery::allRecords().select());
        control_->refresh();
    }

    void cleanup()
    {
        // The control goes first, while the boxes bound to it still exist, and the catalogue goes
        // last, once nothing here reads from it.
        delete control_;
        delete airline_;
        delete country_;
        delete info_;
        catalogue_.reset();
    }

    void boxesShowTheCurrentRow()
    {
        QCOMPARE(airline_->text(), QStringLiteral("Alitalia"));
        QCOMPARE(info_->toPlainText(), QStringLiteral("first"));
        // The move is made on the recordset and not on the control, so the boxes have to follow
        // moves they did not start.
        control_->recordset()->moveLast();
        QCOMPARE(airline_->text(), QStringLiteral("Condor"));
        QCOMPARE(country_->text(), QString()); // null shows empty
        QCOMPARE(info_->toPlainText(), QString());
    }

    void typedTextIsWrittenWhenTheRowMoves()
    {
        // The cursor stands at the end of the loaded text, so typing turns "Italy" into "Italy
        // (Rome)". Nothing is stored until the row moves.
        QTest::keyClicks(country_, QStringLiteral(" (Rome)"));
        info_->clear();
        control_->recordset()->moveNext();
        QCOMPARE(storedValue(*catalogue_, QStringLiteral("Alitalia"), QStringLiteral("Country"))
                     .toString(),
                 QStringLiteral("Italy (Rome)"));
        QVERIFY(!storedValue(*catalogue_, QStringLiteral("Alitalia"), QStringLiteral("Info"))
                     .isValid()); // empty box writes null
        QCOMPARE(airline_->text(), QStringLiteral("British Airways"));
    }

    // A box made not editable stays read-only on every row and after a refresh, takes no
    // typing, and takes it again once editable.
    void boxNotEditableStaysReadOnly()
    {
        control_->setEditable(country_, false);
        QVERIFY(country_->isReadOnly() && !airline_->isReadOnly());
        // A move and a refresh both reload the boxes, and neither may reset the read-only state.
        control_->recordset()->moveNext();
        control_->refresh();
        QVERIFY(country_->isReadOnly());
        QTest::keyClicks(country_, QStringLiteral(" (Rome)"));
        control_->recordset()->moveNext();
        QCOMPARE(storedValue(*catalogue_, QStringLiteral("Alitalia"), QStringLiteral("Country"))
                     .toString(),
                 QStringLiteral("Italy"));
        control_->setEditable(country_, true);
        QVERIFY(!country_->isReadOnly());
    }

    void valuesLongerThanTheBoxAreKept()
    {
        // The stored value has 300 characters and the box takes 255, so the box can only show it
        // cut off. A difference between box and stored value must not count as an edit, or
        // browsing past the row would shorten it.
        const QString longCountry(300, QLatin1Char('c'));
        catalogue_->open()->execute(
            QStringLiteral("update spotlog set Country = ? where Airline = 'Alitalia'"),
            {longCountry});
        // The limit has to be set before the refresh, because it is the reload that cuts the text.
        country_->setMaxLength(255);
        control_->refresh();
        QCOMPARE(country_->text().size(), 255);
        control_->recordset()->moveNext();
        QCOMPARE(storedValue(*catalogue_, QStringLiteral("Alitalia"), QStringLiteral("Country"))
                     .toString(),
                 longCountry);
    }

    void storedLineEndsSurviveBrowsing()
    {
        // The escapes are resolved by C++, so the statement carries a real carriage return and
        // line feed. The text box hands back a bare line feed, and writing that on a move would
        // change the stored text.
        catalogue_->open()->execute(
            QStringLiteral("update spotlog set Info = 'two\r\nlines' where Airline = 'Alitalia'"));
        control_->refresh();
        QCOMPARE(info_->toPlainText(), QStringLiteral("two\nlines"));
        control_->recordset()->moveNext();
        QCOMPARE(
            storedValue(*catalogue_, QStringLiteral("Alitalia"), QStringLiteral("Info")).toString(),
            QStringLiteral("two\r\nlines"));
    }

    void untouchedRowsAreNotWritten()
    {
        // Changes the row behind the control's back while the box still shows "Italy". Moving on
        // without typing must not put the old text back.
        catalogue_->open()->execute(QStringLiteral(
            "update spotlog set Country = 'changed elsewhere' where Airline = 'Alitalia'"));
        control_->recordset()->moveNext();
        QCOMPARE(storedValue(*catalogue_, QStringLiteral("Alitalia"), QStringLiteral("Country"))
                     .toString(),
                 QStringLiteral("changed elsewhere"));
    }

    void refreshAndUpdateRecordWriteBack()
    {
        // Text set by code, without a key press, has to count as an edit too.
        country_->setText(QStringLiteral("Italia"));
        control_->refresh();
        QCOMPARE(storedValue(*catalogue_, QStringLiteral("Alitalia"), QStringLiteral("Country"))
                     .toString(),
                 QStringLiteral("Italia"));
        // This part relies on Alitalia being the current row again after the refresh.
        country_->setText(QStringLiteral("Italy again"));
        control_->updateRecord();
        QCOMPARE(storedValue(*catalogue_, QStringLiteral("Alitalia"), QStringLiteral("Country"))
                     .toString(),
                 QStringLiteral("Italy again"));
        QVERIFY(!control_->hasPendingEdits());
    }

    void newEntryThroughTheBoxes()
    {
        // A new entry counts as pending from the start, before anything is typed.
        control_->recordset()->addNew();
        QCOMPARE(airline_->text(), QString());
        QVERIFY(control_->hasPendingEdits());
        airline_->setText(QStringLiteral("Delta"));
        control_->updateRecord();
        // The bookmark of the last stored row leads to the new entry wherever the source's order
        // puts it.
        control_->recordset()->setBookmark(control_->recordset()->lastModified());
        QCOMPARE(airline_->text(), QStringLiteral("Delta"));
        QCOMPARE(control_->recordset()->recordCount(), 4);
        // Boxes never filled are stored as null, not as empty text.
        QVERIFY(!storedValue(*catalogue_, QStringLiteral("Delta"), QStringLiteral("Country"))
                     .isValid());
        QVERIFY(
            !storedValue(*catalogue_, QStringLiteral("Delta"), QStringLiteral("Info")).isValid());
    }

    void newEntryTypedThenMovedAwayIsStored()
    {
        control_->recordset()->addNew();
        airline_->setText(QStringLiteral("Emirates"));
        // No updateRecord() here: leaving the new entry is enough to store it, because something
        // was typed.
        control_->recordset()->moveFirst();
        QCOMPARE(storedValue(*catalogue_, QStringLiteral("Emirates"), QStringLiteral("Airline"))
                     .toString(),
                 QStringLiteral("Emirates"));
    }

    void untouchedNewEntryIsDropped()
    {
        control_->recordset()->addNew();
        // The same move with nothing typed adds no row, although the new entry was pending, so the
        // count stays at the 3 from init().
        control_->recordset()->moveFirst();
        QCOMPARE(catalogue_->open()->openRecordset(QStringLiteral("spotlog"))->recordCount(), 3);
    }

    void gridFollowsBothWays()
    {
        QTableView view;
        db::bindGrid(&view, control_);
        // Fails the test on any insert or remove not announced before it happens.
        QAbstractItemModelTester contract(view.model(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(view.model()->rowCount(), 3);
        QCOMPARE(view.model()->columnCount(), 14);
        QCOMPARE(view.model()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("Registration"));
        QCOMPARE(view.model()->index(1, 0).data().toString(), QStringLiteral("British Airways"));

        // First direction: a move of the recordset takes the grid's highlight along.
        control_->recordset()->moveLast();
        QCOMPARE(view.currentIndex().row(), 2);

        // Other direction: choosing a grid row moves the recordset, which first writes the edit to
        // Condor, the row being left. The grid then has to show the new value in row 2 as well.
        country_->setText(QStringLiteral("Germany"));
        view.setCurrentIndex(view.model()->index(0, 1));
        QCOMPARE(airline_->text(), QStringLiteral("Alitalia"));
        QCOMPARE(storedValue(*catalogue_, QStringLiteral("Condor"), QStringLiteral("Country"))
                     .toString(),
                 QStringLiteral("Germany"));
        QCOMPARE(view.model()->index(2, 1).data().toString(), QStringLiteral("Germany"));

        control_->recordset()->addNew();
        airline_->setText(QStringLiteral("Finnair"));
        control_->updateRecord();
        QCOMPARE(view.model()->rowCount(), 4);
        control_->recordset()->moveFirst();
        control_->recordset()->remove();
        QCOMPARE(view.model()->rowCount(), 3);
        // The entry that slid under the highlight is the one a press acts on.
        QCOMPARE(view.currentIndex().row(), 0);
        // Row 0 is already highlighted, so this press brings no change of row, yet the control has
        // to stand on it afterwards and show the same entry as the grid.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(view.model()->index(0, 0)).center());
        QCOMPARE(control_->recordset()->absolutePosition(), 0);
        QCOMPARE(airline_->text(), view.model()->index(0, 0).data().toString());
    }

    void failedWriteIsReportedAndTheRowStays()
    {
        // The trigger makes the database refuse each update of a row, which forces the write
        // before a move to fail.
        catalogue_->open()->execute(QStringLiteral("create trigger refuse before update on spotlog "
                                                   "begin select raise(abort, 'refused'); end"));
        QTableView view;
        db::bindGrid(&view, control_);
        QSignalSpy failures(control_, &db::DataControl::moveFailed);
        country_->setText(QStringLiteral("Lost?"));
        // The chosen row 2 cannot be reached because the edit on row 0 cannot be stored, so the
        // highlight has to return to row 0 along with the recordset.
        view.setCurrentIndex(view.model()->index(2, 0));
        QCOMPARE(failures.count(), 1);
        QCOMPARE(control_->recordset()->absolutePosition(), 0);
        QCOMPARE(view.currentIndex().row(), 0);
        QCOMPARE(country_->text(), QStringLiteral("Lost?")); // still there to fix or retry
    }

private:
    // One window serves all tests and is never shown. It owns the widgets below, whose pointers
    // init() sets anew each time.
    QWidget window_;
    std::unique_ptr<TestCatalogue> catalogue_;
    QLineEdit *airline_ = nullptr;
    QLineEdit *country_ = nullptr;
    QPlainTextEdit *info_ = nullptr;
    db::DataControl *control_ = nullptr;
};

// The macro creates the application object before the test object, which the QWidget member needs.
QTEST_MAIN(DataControlTest)
#include "tst_datacontrol.moc"
