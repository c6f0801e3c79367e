// The position text's numbers and the total, taken from the record source as it stands.
#include "catalogue/store/entryposition.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "tests/support/testcatalogue.h"

#include <QTest>

using catalogue::EntryPosition;

class EntryPositionTest : public QObject
{
    Q_OBJECT

private slots:
    void followsTheRecordSource()
    {
        TestCatalogue catalogue;
        catalogue.insert({{{QStringLiteral("Airline"), QStringLiteral("KLM")}},
                          {{QStringLiteral("Airline"), QStringLiteral("SAS")}},
                          {{QStringLiteral("Airline"), QStringLiteral("TAP")}}});
        const auto database = catalogue.open();
        const auto entries = database->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(catalogue::entryPosition(*entries), (EntryPosition{1, 3}));
        entries->setAbsolutePosition(2);
        QCOMPARE(catalogue::entryPosition(*entries), (EntryPosition{3, 3}));
        entries->addNew(); // counts at the end while it is typed
        QCOMPARE(catalogue::entryPosition(*entries), (EntryPosition{4, 4}));
        QCOMPARE(catalogue::entriesCounted(*entries), 4);
        entries->cancelUpdate();
        QCOMPARE(catalogue::entriesCounted(*entries), 3);
        entries->moveLast();
        entries->moveNext(); // past the end: no current entry
        QCOMPARE(catalogue::entryPosition(*entries), std::nullopt);
    }

    void emptySource()
    {
        TestCatalogue catalogue;
        const auto database = catalogue.open();
        const auto entries = database->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(catalogue::entryPosition(*entries), std::nullopt);
        QCOMPARE(catalogue::entriesCounted(*entries), 0);
    }
};

QTEST_GUILESS_MAIN(EntryPositionTest)
#include "tst_entryposition.moc"
