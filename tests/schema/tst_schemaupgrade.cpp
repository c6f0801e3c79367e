#include "catalogue/schema/cataloguecheck.h"
#include "catalogue/schema/schemaupgrade.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "tests/support/testcatalogue.h"

#include <QFile>
#include <QTest>

using catalogue::Layout;

Q_DECLARE_METATYPE(Layout)

namespace {

// What the test entries hold in the seven columns every version has.
const QList<QVariantMap> Entries = {
    {{QStringLiteral("Airline"), QStringLiteral("KLM")},
     {QStringLiteral("Registration"), QStringLiteral("PH-BUA")},
     {QStringLiteral("Info"), QStringLiteral("first")}},
    {{QStringLiteral("Airline"), QStringLiteral("Sabena")},
     {QStringLiteral("Registration"), QStringLiteral("OO-SFM")},
     {QStringLiteral("Info"), QStringLiteral("second")}},
};

QStringList entriesOf(db::Database &database)
{
    QStringList rows;
    database.scan(QStringLiteral("select Airline, Registration, Info from spotlog order by rowid"),
                  [&](const db::Statement &row) {
                      rows << QStringList{row.value(0).toString(), row.value(1).toString(),
                                          row.value(2).toString()}
                                  .join(QLatin1Char('|'));
                      return true;
                  });
    return rows;
}

const QStringList EntriesWritten = {QStringLiteral("KLM|PH-BUA|first"),
                                    QStringLiteral("Sabena|OO-SFM|second")};

QByteArray contentOf(const QString &path)
{
    db::DbEngine::instance().closeAll();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Leaves the user version as the file was made: an older layout keeps the engine's 1 that
// every file got before versions were recorded.
constexpr int AsMade = -1;

// A catalogue of that layout holding the test entries, with the user version given.
std::unique_ptr<TestCatalogue> catalogueOf(Layout layout, int recorded)
{
    auto catalogue = std::make_unique<TestCatalogue>(CatalogueRecipe{.layout = layout});
    catalogue->insert(Entries);
    if (recorded != AsMade)
        catalogue->open()->setUserVersion(recorded);
    db::DbEngine::instance().closeAll();
    return catalogue;
}

} // namespace

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void everyEarlierFileIsBroughtToTheCurrentVersion_data();
    void everyEarlierFileIsBroughtToTheCurrentVersion();
    void fileOfNewerVersionIsRefusedUnchanged();
    void failedStepLeavesTheVersionBeforeIt();
};

void TestSchemaUpgrade::everyEarlierFileIsBroughtToTheCurrentVersion_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("recorded");
    QTest::addColumn<int>("version");
    QTest::newRow("undated, seven columns") << Layout::WithoutPicLoc << AsMade << 1;
    QTest::newRow("undated, without Pic") << Layout::WithoutPic << AsMade << 2;
    QTest::newRow("undated, without DateM") << Layout::WithoutDateM << AsMade << 3;
    QTest::newRow("undated, current columns") << Layout::Current << 1 << 4;
    QTest::newRow("version 0, seven columns") << Layout::WithoutPicLoc << 0 << 1;
    QTest::newRow("dated 2") << Layout::WithoutPic << 2 << 2;
    QTest::newRow("dated 3") << Layout::WithoutDateM << 3 << 3;
    QTest::newRow("made today") << Layout::Current << AsMade << 4;
}

void TestSchemaUpgrade::everyEarlierFileIsBroughtToTheCurrentVersion()
{
    QFETCH(Layout, layout);
    QFETCH(int, recorded);
    QFETCH(int, version);
    const auto catalogue = catalogueOf(layout, recorded);
    {
        const auto database = catalogue->open();
        QCOMPARE(catalogue::catalogueVersion(*database), version);
        catalogue::upgradeCatalogue(*database, QStringLiteral("Skyfolio.mdb"));
        QCOMPARE(database->userVersion(), catalogue::CurrentCatalogueVersion);
        QCOMPARE(database->fieldNames(QStringLiteral("spotlog")), CurrentSpotlogColumns);
        QCOMPARE(entriesOf(*database), EntriesWritten);
    }
    // Once numbered, the next start has nothing to do.
    const QByteArray upgraded = contentOf(catalogue->path());
    catalogue::upgradeCatalogue(*catalogue->open(), QStringLiteral("Skyfolio.mdb"));
    QCOMPARE(contentOf(catalogue->path()), upgraded);
}

void TestSchemaUpgrade::fileOfNewerVersionIsRefusedUnchanged()
{
    const auto catalogue = catalogueOf(Layout::Current, catalogue::CurrentCatalogueVersion + 1);
    const QByteArray before = contentOf(catalogue->path());
    try {
        catalogue::upgradeCatalogue(*catalogue->open(), QStringLiteral("Skyfolio.mdb"));
        QFAIL("a newer file was taken");
    } catch (const catalogue::CatalogueRefused &refused) {
        QCOMPARE(refused.reason(), catalogue::CatalogueRefused::Reason::TooNew);
        QCOMPARE(refused.description(),
                 QStringLiteral("Skyfolio.mdb was written by a newer version of Skyfolio (its "
                                "catalogue version is 5; this one knows versions up to 4)."));
    }
    QCOMPARE(contentOf(catalogue->path()), before);
}

// Another program added a column of the last step already: that step cannot be applied, the
// ones before it stay done.
void TestSchemaUpgrade::failedStepLeavesTheVersionBeforeIt()
{
    const auto catalogue = catalogueOf(Layout::WithoutPicLoc, AsMade);
    catalogue->open()->addTextColumn(QStringLiteral("spotlog"), QStringLiteral("Quality"), 255);
    db::DbEngine::instance().closeAll();
    const auto database = catalogue->open();
    QVERIFY_THROWS_EXCEPTION(
        db::DbError, catalogue::upgradeCatalogue(*database, QStringLiteral("Skyfolio.mdb")));
    QCOMPARE(database->userVersion(), 3);
    const QStringList columns = database->fieldNames(QStringLiteral("spotlog"));
    QVERIFY(columns.contains(QStringLiteral("Pic")));
    QVERIFY(!columns.contains(QStringLiteral("DateM")));
    QCOMPARE(entriesOf(*database), EntriesWritten);
}

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
