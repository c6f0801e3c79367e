// Key sets and snapshots behave as their callers expect of a dynaset and a snapshot.
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "tests/support/testcatalogue.h"

#include <QTest>
#include <functional>

using db::Recordset;

namespace {

// Runs the call and turns a thrown db::DbError into its number, so that an expected failure can be
// checked with QCOMPARE like any other value. A call that throws nothing gives 0; an exception of
// another type passes through to the caller.
int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const db::DbError &error) {
        return error.number();
    }
    return 0;
}

// Reads the field of the current row, so it throws when there is none. toString() makes a null
// look like an empty text; tests that care about nulls call isValid() on the value instead.
QString airline(const Recordset &recordset)
{
    return recordset.value(QStringLiteral("Airline")).toString();
}

} // namespace

class RecordsetTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before every test function, and before each data row of readOnlySets, so a
    // test may delete or change rows freely.
    void init()
    {
        catalogue_ = std::make_unique<TestCatalogue>();
        QList<QVariantMap> entries;
        // Inserted out of alphabetical order, so the order the tests see must come from the select
        // and not from insertion. Country repeats the airline after "C-", which tells from either
        // field which row was read.
        for (const char *name : {"Delta", "Alitalia", "Condor", "Braathens", "Emirates"})
            entries << QVariantMap{
                {QStringLiteral("Airline"), QString::fromLatin1(name)},
                {QStringLiteral("Country"), QStringLiteral("C-") + QString::fromLatin1(name)}};
        catalogue_->insert(entries);
        database_ = catalogue_->open();
        // The set of rows is fixed here. Rows that another statement deletes later still count in
        // recordCount().
        recordset_ = database_->openRecordset(catalogue::CatalogueQuery::allRecords().select());
    }

    // Releases in the reverse order of init: the recordset before its database, the database
    // before the catalogue it was opened from.
    void cleanup()
    {
        recordset_.reset();
        database_.reset();
        catalogue_.reset();
    }

    // The set has one place before its first row and one after its last. Stepping onto either is
    // allowed; stepping further out, or reading there, raises NoCurrentRecord.
    void walkingBothWays()
    {
        Recordset &rs = *recordset_;
        QCOMPARE(rs.recordCount(), 5);
        QCOMPARE(airline(rs), QStringLiteral("Alitalia"));
        QVERIFY(!rs.bof() && !rs.eof());
        rs.movePrevious();
        QVERIFY(rs.bof());
        QCOMPARE(errorOf([&] { rs.value(0); }), int(db::NoCurrentRecord));
        // The refused step leaves the position before the first row, so a single moveNext() is
        // enough to reach Alitalia again.
        QCOMPARE(errorOf([&] { rs.movePrevious(); }), int(db::NoCurrentRecord));
        rs.moveNext();
        QCOMPARE(airline(rs), QStringLiteral("Alitalia"));
        rs.moveLast();
        QCOMPARE(airline(rs), QStringLiteral("Emirates"));
        rs.movePrevious();
        QCOMPARE(airline(rs), QStringLiteral("Delta"));
        // From Delta at 3 the first step reaches Emirates at 4 and the second the place after the
        // last row.
        rs.moveNext();
        rs.moveNext();
        QVERIFY(rs.eof());
        QCOMPARE(errorOf([&] { rs.moveNext(); }), int(db::NoCurrentRecord));
        rs.moveFirst();
        QCOMPARE(airline(rs), QStringLiteral("Alitalia"));
    }

    // An empty set is at both ends at once, its position is -1, and its percentage is a plain 0
    // although there are no rows to divide by.
    void emptySet()
    {
        const auto empty = database_->openRecordset(
            QStringLiteral("select * from spotlog where Airline = 'none'"));
        QVERIFY(empty->bof() && empty->eof());
        QCOMPARE(empty->recordCount(), 0);
        QCOMPARE(empty->absolutePosition(), -1);
        QCOMPARE(empty->percentPosition(), 0.0);
        for (const auto &move : {&Recordset::moveFirst, &Recordset::moveLast, &Recordset::moveNext})
            QCOMPARE(errorOf([&] { (empty.get()->*move)(); }), int(db::NoCurrentRecord));
    }

    // Fields are numbered from 0 to 13, which makes 14 the first index out of range. Names are
    // found whatever their case, and an unknown name gives the same error as a bad index.
    void fields()
    {
        QCOMPARE(recordset_->fieldCount(), 14);
        QCOMPARE(recordset_->fieldName(0), QStringLiteral("Airline"));
        QCOMPARE(recordset_->fieldName(13), QStringLiteral("Quality"));
        QCOMPARE(recordset_->value(QStringLiteral("country")).toString(),
                 QStringLiteral("C-Alitalia"));
        QVERIFY(!recordset_->value(QStringLiteral("PicLoc")).isValid()); // null
        QCOMPARE(errorOf([&] { recordset_->value(QStringLiteral("Nope")); }),
                 int(db::ItemNotFound));
        QCOMPARE(errorOf([&] { recordset_->value(14); }), int(db::ItemNotFound));
    }

    // Positions count from 0, so 5 is already outside a set of five rows. A refused position
    // leaves the current row where it was.
    void absolutePosition()
    {
        recordset_->setAbsolutePosition(3);
        QCOMPARE(airline(*recordset_), QStringLiteral("Delta"));
        QCOMPARE(recordset_->absolutePosition(), 3);
        // The current row counts as passed: (3 + 1) / 5 is 80 percent, where 3 / 5 would give 60.
        QCOMPARE(recordset_->percentPosition(), 80.0);
        QCOMPARE(errorOf([&] { recordset_->setAbsolutePosition(5); }), int(db::InvalidArgument));
        QCOMPARE(errorOf([&] { recordset_->setAbsolutePosition(-1); }), int(db::InvalidArgument));
        QCOMPARE(airline(*recordset_), QStringLiteral("Delta"));
        // valueAt() reads another row without making it current, as the position checked next
        // confirms.
        QCOMPARE(recordset_->valueAt(4, 0).toString(), QStringLiteral("Emirates"));
        QCOMPARE(recordset_->absolutePosition(), 3);
    }

    void addNewAndBookmark()
    {
        recordset_->setAbsolutePosition(2);
        recordset_->addNew();
        // Between addNew() and update() reads come from the new, still blank record and not from
        // Condor.
        QVERIFY(!recordset_->value(0).isValid());
        recordset_->setValue(QStringLiteral("Airline"), QStringLiteral("Aer Lingus"));
        recordset_->update();
        QCOMPARE(recordset_->recordCount(), 6);
        QCOMPARE(airline(*recordset_), QStringLiteral("Condor")); // the row current before AddNew
        // update() goes back to the earlier row, so the added one is reached through the bookmark
        // in lastModified().
        recordset_->setBookmark(recordset_->lastModified());
        QCOMPARE(airline(*recordset_), QStringLiteral("Aer Lingus"));
        QCOMPARE(recordset_->absolutePosition(), 5); // new rows join the end of the set
        QVERIFY(!recordset_->value(QStringLiteral("Country")).isValid());
        // Only a newly opened set puts the row in its sorted place, ahead of Alitalia; the old one
        // keeps it at the end.
        QCOMPARE(database_->openRecordset(catalogue::CatalogueQuery::allRecords().select())
                     ->value(0)
                     .toString(),
                 QStringLiteral("Aer Lingus"));
    }

    void addNewAbandonedByMoving()
    {
        recordset_->addNew();
        recordset_->setValue(0, QStringLiteral("Never stored"));
        // Moving without update() drops the pending record. Both the open set and a new one over
        // the whole table must still count five.
        recordset_->moveLast();
        QCOMPARE(recordset_->recordCount(), 5);
        QCOMPARE(database_->openRecordset(QStringLiteral("spotlog"))->recordCount(), 5);
    }

    void editAndUpdate()
    {
        recordset_->moveLast();
        // Taken before the edit, to show that an update in place keeps the identity of the row.
        const db::Bookmark mark = recordset_->bookmark();
        recordset_->edit();
        // An invalid QVariant is stored as null, not as an empty text.
        recordset_->setValue(QStringLiteral("Country"), QVariant());
        recordset_->setValue(QStringLiteral("Info"), QStringLiteral("two\r\nlines"));
        recordset_->update();
        QCOMPARE(recordset_->lastModified(), mark);
        const auto fresh =
            database_->openRecordset(catalogue::CatalogueQuery::allRecords().select());
        fresh->moveLast();
        QVERIFY(!fresh->value(QStringLiteral("Country")).isValid());
        QCOMPARE(fresh->value(QStringLiteral("Info")).toString(), QStringLiteral("two\r\nlines"));
        // update() ended the edit, so a further setValue() needs a new edit() or addNew() first.
        QCOMPARE(errorOf([&] { recordset_->setValue(0, QStringLiteral("x")); }),
                 int(db::UpdateWithoutEdit));
    }

    void deleteThenMove()
    {
        // After remove() the position stays on the gap: neither end is reached, reading raises
        // RecordDeleted, and moveNext() goes to Condor, the row that followed. If the step were
        // counted from the closed-up rows, Condor would be skipped.
        recordset_->setAbsolutePosition(1); // Braathens
        recordset_->remove();
        QCOMPARE(recordset_->recordCount(), 4);
        QCOMPARE(errorOf([&] { recordset_->value(0); }), int(db::RecordDeleted));
        QVERIFY(!recordset_->eof() && !recordset_->bof());
        recordset_->moveNext();
        QCOMPARE(airline(*recordset_), QStringLiteral("Condor"));

        // Alitalia, Condor and Delta remain after this removal. The step from a removed last row
        // reaches the end without an error, and moveLast() finds the new last row.
        recordset_->moveLast();
        recordset_->remove();
        recordset_->moveNext();
        QVERIFY(recordset_->eof());
        recordset_->moveLast();
        QCOMPARE(airline(*recordset_), QStringLiteral("Delta"));

        recordset_->moveFirst();
        recordset_->remove();
        recordset_->movePrevious();
        QVERIFY(recordset_->bof());
        // Braathens, Emirates and Alitalia are gone from the table too, which leaves 5 - 3 = 2.
        QCOMPARE(database_->openRecordset(QStringLiteral("spotlog"))->recordCount(), 2);
    }

    // Unlike after removing the last of several rows, moveNext() raises an error here because no
    // row is left. The lower-case "condor" also shows that equality ignores case.
    void deletingTheOnlyRow()
    {
        const auto one = database_->openRecordset(db::Select{
            .table = QStringLiteral("spotlog"),
            .where = {{.column = QStringLiteral("Airline"), .value = QStringLiteral("condor")}}});
        one->remove();
        QCOMPARE(one->recordCount(), 0);
        QCOMPARE(errorOf([&] { one->moveNext(); }), int(db::NoCurrentRecord));
        QVERIFY(one->eof());
    }

    void findFirst()
    {
        // The asterisk stands for any text and case is ignored, so only "C-Braathens" matches.
        recordset_->findFirst({{.column = QStringLiteral("Country"),
                                .comparison = db::Select::Comparison::Like,
                                .value = QStringLiteral("*TH*")}});
        QVERIFY(!recordset_->noMatch());
        QCOMPARE(airline(*recordset_), QStringLiteral("Braathens"));
        // A search without a result sets noMatch() and leaves the current row alone.
        recordset_->findFirst(
            {{.column = QStringLiteral("Airline"), .value = QStringLiteral("Lufthansa")}});
        QVERIFY(recordset_->noMatch());
        QCOMPARE(airline(*recordset_), QStringLiteral("Braathens"));

        // Only the rows of the set count.
        const auto some = database_->openRecordset(
            db::Select{.table = QStringLiteral("spotlog"),
                       .where = {{.column = QStringLiteral("Airline"),
                                  .comparison = db::Select::Comparison::Like,
                                  .value = QStringLiteral("d*")}}});
        some->findFirst({{.column = QStringLiteral("Airline"), .value = QStringLiteral("Condor")}});
        QVERIFY(some->noMatch());
        QCOMPARE(airline(*some), QStringLiteral("Delta"));
    }

    // Each row pairs a query whose result cannot be updated with the name its first field must
    // have; a table prefix is not part of that name.
    void readOnlySets_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("firstField");
        QTest::newRow("distinct") << "select distinct airline from spotlog where airline<>''"
                                  << "airline";
        QTest::newRow("count") << "SELECT COUNT(PicLoc) AS Summe FROM spotlog"
                               << "Summe";
        QTest::newRow("column list") << "SELECT SPOTLOG.PicLoc, SPOTLOG.Airline FROM SPOTLOG;"
                                     << "PicLoc";
    }

    void readOnlySets()
    {
        QFETCH(QString, sql);
        QFETCH(QString, firstField);
        const auto set = database_->openRecordset(sql);
        QVERIFY(!set->isUpdatable());
        QCOMPARE(set->fieldIndex(firstField), 0);
        QCOMPARE(errorOf([&] { set->addNew(); }), int(db::ReadOnly));
        QCOMPARE(errorOf([&] { set->remove(); }), int(db::ReadOnly));
    }

    void bothKinds_data()
    {
        QTest::addColumn<db::RecordsetType>("type");
        QTest::newRow("key set") << db::RecordsetType::Dynaset;
        QTest::newRow("snapshot") << db::RecordsetType::Snapshot;
    }

    // The moves and bookmarks are shared; each kind answers them from rows of its own.
    void bothKinds()
    {
        QFETCH(db::RecordsetType, type);
        const auto rs =
            database_->openRecordset(catalogue::CatalogueQuery::allRecords().select(), type);
        QCOMPARE(rs->recordCount(), 5);
        QCOMPARE(airline(*rs), QStringLiteral("Alitalia"));
        rs->moveLast();
        rs->movePrevious();
        QCOMPARE(airline(*rs), QStringLiteral("Delta"));
        const db::Bookmark delta = rs->bookmark();
        rs->moveFirst();
        rs->movePrevious();
        QVERIFY(rs->bof());
        QCOMPARE(rs->absolutePosition(), -1);
        QVERIFY(rs->moveToBookmark(delta));
        QCOMPARE(airline(*rs), QStringLiteral("Delta"));
        QCOMPARE(rs->absolutePosition(), 3);
        QVERIFY(!rs->moveToBookmark(-1));
        QCOMPARE(errorOf([&] { rs->setBookmark(99); }), int(db::NotValidBookmark));
        QCOMPARE(airline(*rs), QStringLiteral("Delta"));
        QCOMPARE(rs->valueAt(1, 0).toString(), QStringLiteral("Braathens"));
        QCOMPARE(errorOf([&] { rs->valueAt(5, 0); }), int(db::InvalidArgument));
        rs->close();
        QCOMPARE(errorOf([&] { rs->moveNext(); }), int(db::ObjectClosed));
        QCOMPARE(errorOf([&] { rs->valueAt(1, 0); }), int(db::ObjectClosed));
    }

    // Held whole: a row removed after the read still reads, and nothing is written through it.
    void snapshotKeepsItsRows()
    {
        const auto rs = database_->openRecordset(catalogue::CatalogueQuery::allRecords().select(),
                                                 db::RecordsetType::Snapshot);
        database_->execute(QStringLiteral("delete from spotlog where Airline = 'Emirates'"));
        QCOMPARE(rs->valueAt(4, 0).toString(), QStringLiteral("Emirates"));
        QVERIFY(!rs->removedAt(4));
        QVERIFY(!rs->isUpdatable());
        QCOMPARE(errorOf([&] { rs->edit(); }), int(db::ReadOnly));
        QCOMPARE(errorOf([&] { rs->update(); }), int(db::UpdateWithoutEdit));
        QCOMPARE(errorOf([&] {
                     rs->findFirst(
                         {{.column = QStringLiteral("Airline"), .value = QStringLiteral("Delta")}});
                 }),
                 int(db::NotSupported));
        QCOMPARE(airline(*rs), QStringLiteral("Alitalia"));
    }

    void rowsGoneElsewhereReadAsNull()
    {
        // Deletes behind the back of the open recordset. The place stays in the set and reads as
        // null, and removedAt() tells such a row from one that merely holds a null.
        database_->execute(QStringLiteral("delete from spotlog where Airline = 'Emirates'"));
        QCOMPARE(recordset_->recordCount(), 5);
        QVERIFY(!recordset_->valueAt(4, 0).isValid());
        QVERIFY(recordset_->removedAt(4));
        QVERIFY(!recordset_->removedAt(3));
        QCOMPARE(errorOf([&] { recordset_->removedAt(5); }), int(db::InvalidArgument));
    }

    // One pass without a key set: rows in order, parameters bound, text as stored, nulls
    // told apart from empty text, and a stop on request.
    void scan()
    {
        database_->execute(
            QStringLiteral("update spotlog set Country = '' where Airline = 'Condor'"));
        database_->execute(
            QStringLiteral("update spotlog set Country = null where Airline = 'Alitalia'"));
        QStringList seen;
        database_->scan(QStringLiteral("select Airline, Country from spotlog where Airline <> ? "
                                       "order by Airline"),
                        [&](const db::Statement &row) {
                            seen << QString::fromUtf8(row.utf8(0)) +
                                        (row.isNull(1) ? QStringLiteral(":null")
                                                       : QStringLiteral(":") +
                                                             QString::fromUtf8(row.utf8(1)));
                            // False after the third row ends the scan, so Emirates is never seen;
                            // the bound parameter has already left out Braathens.
                            return seen.size() < 3;
                        },
                        {QStringLiteral("Braathens")});
        QCOMPARE(seen, (QStringList{QStringLiteral("Alitalia:null"), QStringLiteral("Condor:"),
                                    QStringLiteral("Delta:C-Delta")}));
    }

    // A key set read ahead is handed out only while the file is as it was when it was read;
    // after any change, by anyone, the set is read again and shows the change.
    void preparedSets_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("expectedCount");
        QTest::addColumn<QString>("expectedFirst");
        QTest::newRow("none") << QString() << 5 << "Alitalia";
        QTest::newRow("an entry added by another connection") << "insert" << 6 << "Aer Lingus";
        QTest::newRow("an entry changed through this one") << "update" << 5 << "Aeroflot";
        QTest::newRow("the schema changed elsewhere") << "schema" << 5 << "Alitalia";
    }

    void preparedSets()
    {
        QFETCH(QString, change);
        QFETCH(int, expectedCount);
        QFETCH(QString, expectedFirst);
        const db::Select ordered = catalogue::CatalogueQuery::allRecords().select();
        const auto stepsOpening = [&] {
            int steps = 0;
            database_->setProgressHandler(1, [&] { ++steps; });
            const auto opened = database_->openRecordset(ordered);
            database_->setProgressHandler(0, {});
            return std::pair{steps, opened->recordCount()};
        };
        const int stepsAfresh = stepsOpening().first;
        database_->prepareRecordsets({ordered});
        if (change == QLatin1String("insert"))
            catalogue_->insert({{{QStringLiteral("Airline"), QStringLiteral("Aer Lingus")}}});
        else if (change == QLatin1String("update"))
            database_->execute(
                QStringLiteral("update spotlog set Airline = 'Aeroflot' where Airline = 'Delta'"));
        else if (change == QLatin1String("schema"))
            catalogue_->open()->execute(QStringLiteral("create table other (a integer)"));
        int steps = 0;
        database_->setProgressHandler(1, [&] { ++steps; });
        const auto rs = database_->openRecordset(ordered);
        database_->setProgressHandler(0, {});
        QCOMPARE(rs->recordCount(), expectedCount);
        QCOMPARE(airline(*rs), expectedFirst);
        if (change.isEmpty())
            QVERIFY2(steps * 2 < stepsAfresh, qPrintable(QString::number(steps)));
        else
            QVERIFY2(steps * 2 >= stepsAfresh, qPrintable(QString::number(steps)));
        const auto [stepsAgain, countAgain] = stepsOpening(); // handed out once only
        QVERIFY(stepsAgain * 2 >= stepsAfresh);
        QCOMPARE(countAgain, expectedCount);
    }

    // Row ids another program chose by hand, beyond four bytes and below zero, are kept,
    // ordered and found like the engine's own.
    void rowIdsOfAnySize()
    {
        catalogue_->open()->execute(QStringLiteral("insert into spotlog (rowid, Airline) values "
                                                   "(5000000000, 'Aer Lingus'), (-7, 'Zeta')"));
        const auto table = database_->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(table->recordCount(), 7);
        QCOMPARE(airline(*table), QStringLiteral("Zeta"));
        table->moveLast();
        QCOMPARE(table->bookmark(), db::Bookmark(5000000000));
        const auto ordered =
            database_->openRecordset(catalogue::CatalogueQuery::allRecords().select());
        QCOMPARE(airline(*ordered), QStringLiteral("Aer Lingus"));
        ordered->setBookmark(-7);
        QCOMPARE(airline(*ordered), QStringLiteral("Zeta"));
        ordered->setBookmark(5000000000);
        ordered->remove();
        QCOMPARE(ordered->recordCount(), 6);
        ordered->moveFirst();
        QCOMPARE(airline(*ordered), QStringLiteral("Alitalia"));
    }

    // Closing the recordset makes moves, reads and additions raise ObjectClosed.
    void closedRecordset()
    {
        recordset_->close();
        QCOMPARE(errorOf([&] { recordset_->moveFirst(); }), int(db::ObjectClosed));
        QCOMPARE(errorOf([&] { recordset_->value(0); }), int(db::ObjectClosed));
        QCOMPARE(errorOf([&] { recordset_->addNew(); }), int(db::ObjectClosed));
        QCOMPARE(database_->openRecordset(QStringLiteral("spotlog"))->recordCount(),
                 5); // the database stays open
    }

    // Closing the database also shuts the recordset opened from it earlier.
    void closedDatabase()
    {
        database_->close();
        QCOMPARE(errorOf([&] { recordset_->moveLast(); }), int(db::ObjectClosed));
        QCOMPARE(errorOf([&] { database_->execute(QStringLiteral("select 1")); }),
                 int(db::ObjectClosed));
    }

private:
    std::unique_ptr<TestCatalogue> catalogue_;
    std::shared_ptr<db::Database> database_;
    std::unique_ptr<Recordset> recordset_;
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(RecordsetTest)
#include "tst_recordset.moc"
