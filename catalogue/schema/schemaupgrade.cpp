#include "schemaupgrade.h"

#include "cataloguecheck.h"
#include "photorecord.h"
#include "platform/db/database.h"

#include <QStringList>

namespace catalogue {
namespace {

const QString CatalogueTable = QStringLiteral("spotlog");

// What each version added to the one before it, every column TEXT(255).
struct UpgradeStep
{
    int version;
    QStringList added;
};

constexpr int AddedColumnLength = 255;

const UpgradeStep UpgradeSteps[] = {
    {2, {column::PicLoc, column::SlideBox, column::SlideTray, column::SlidePos}},
    {3, {column::Pic}},
    {4, {column::DateM, column::Quality}},
};
static_assert(std::size(UpgradeSteps) == CurrentCatalogueVersion - FirstCatalogueVersion);

// The newest version whose first added column the table has; column names compare exactly,
// letter case included.
int versionByColumns(const db::Database &database)
{
    const QStringList columns = database.fieldNames(CatalogueTable);
    int version = FirstCatalogueVersion;
    for (const UpgradeStep &step : UpgradeSteps) {
        if (columns.contains(step.added.first()))
            version = step.version;
    }
    return version;
}

// Records the version, with the step's columns when it has any, in one transaction.
void applyStep(db::Database &database, int version, const QStringList &added)
{
    database.beginTrans();
    try {
        for (const QString &column : added)
            database.addTextColumn(CatalogueTable, column, AddedColumnLength);
        database.setUserVersion(version);
        database.commitTrans();
    } catch (...) {
        database.rollback();
        throw;
    }
}

} // namespace

int catalogueVersion(const db::Database &database)
{
    const int recorded = database.userVersion();
    return recorded > FirstCatalogueVersion ? recorded : versionByColumns(database);
}

void upgradeCatalogue(db::Database &database, const QString &shownName)
{
    const int version = catalogueVersion(database);
    if (version > CurrentCatalogueVersion)
        throw CatalogueRefused(
            CatalogueRefused::Reason::TooNew,
            QStringLiteral("%1 was written by a newer version of Skyfolio (its catalogue "
                           "version is %2; this one knows versions up to %3).")
                .arg(shownName)
                .arg(version)
                .arg(CurrentCatalogueVersion));
    // An undated file gets its number once; one that cannot be written is told by its
    // columns again next time.
    if (version != database.userVersion() && !database.isReadOnly())
        applyStep(database, version, {});
    for (const UpgradeStep &step : UpgradeSteps) {
        if (step.version > version)
            applyStep(database, step.version, step.added);
    }
}

} // namespace catalogue
