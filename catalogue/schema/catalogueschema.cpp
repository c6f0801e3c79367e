#include "catalogueschema.h"

#include "catalogue/schema/cataloguecheck.h"
#include "indexfill.h"
#include "photorecord.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlquote.h"
#include "schemaupgrade.h"
#include "sortorders.h"

#include <QThread>
#include <algorithm>
#include <memory>

namespace catalogue {

QStringList layoutColumns(Layout layout)
{
    return photoColumns().mid(0, SpotlogLayoutWidths.at(size_t(layout)));
}

QString insertEntryStatement(const QStringList &columns)
{
    return QStringLiteral("INSERT INTO spotlog (%1) VALUES (%2)")
        .arg(columns.join(QLatin1Char(',')), db::boundMarks(columns.size()));
}

std::shared_ptr<db::Database> createCatalogue(const QString &path, Layout layout,
                                              const QString &password)
{
    auto database = db::DbEngine::instance().createDatabase(path, password);
    createSpotlog(*database, layout);
    return database;
}

void createEmptyCatalogue(const QString &path)
{
    const auto database = createCatalogue(path);
    ensureIndexes(*database);
    database->close();
}

int columnLength(const QString &column)
{
    if (column == column::Info)
        return 0;
    return column == column::Construction || column == column::Location ? 50 : 255;
}

void createSpotlog(db::Database &database, Layout layout)
{
    QStringList definitions;
    for (const QString &column : layoutColumns(layout)) {
        const int length = columnLength(column);
        const QString type =
            length == 0 ? QStringLiteral("TEXT") : QStringLiteral("TEXT(%1)").arg(length);
        definitions << column + QLatin1Char(' ') + type + QStringLiteral(" COLLATE NOCASE");
    }
    database.execute(QStringLiteral("CREATE TABLE spotlog (") +
                     definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // The older layouts stand for files from before versions were recorded.
    if (layout == Layout::Current)
        database.setUserVersion(CurrentCatalogueVersion);
}

std::vector<CatalogueIndex> catalogueIndexes()
{
    std::vector<db::ColumnKey> linked = {{.column = column::Pic}};
    const std::vector<db::ColumnKey> &defaultOrder = sortOrders().front().keys;
    linked.insert(linked.end(), defaultOrder.begin(), defaultOrder.end());
    std::vector<CatalogueIndex> indexes = {{QStringLiteral("spotlog_linked"), linked}};
    for (const SortOrder &order : sortOrders())
        indexes.push_back({order.indexName, order.keys});
    indexes.push_back({QStringLiteral("spotlog_registration_spelling"),
                       {{.column = column::Registration, .kind = db::KeyKind::Spelling}}});
    // A distinct count reads a column's index, a few bytes an entry, instead of every entry.
    // The engine's binary order is the same in every program; the count still compares as
    // the connection does.
    for (const QString &counted : {column::Airline, column::Country, column::Type})
        indexes.push_back(
            {QStringLiteral("spotlog_values_") + counted.toLower(), {{.column = counted}}, true});
    return indexes;
}

QString CatalogueIndex::sql() const
{
    QStringList columns;
    for (const db::ColumnKey &key : keys)
        columns << (onEntries ? key.column + QStringLiteral(" COLLATE BINARY")
                              : db::sortkeys::orderColumn(key));
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(name,
             onEntries ? QStringLiteral("spotlog")
                       : db::sortkeys::keyTable(QStringLiteral("spotlog")),
             columns.join(QLatin1Char(',')));
}

namespace {

// Indexes on spotlog in its columns' own collation would be ordered by this program's case
// folding, which no other SQLite program shares: the file would fail their checks. Older files
// have them. Only ours, in the engine's binary order, stay.
void dropIndexesOnSpotlog(db::Database &database)
{
    QStringList ours;
    for (const CatalogueIndex &index : catalogueIndexes()) {
        if (index.onEntries)
            ours << index.sql();
    }
    QStringList names;
    database.scan(QStringLiteral("select name, sql from sqlite_master where type = 'index' and "
                                 "tbl_name = 'spotlog' collate nocase and sql is not null"),
                  [&](const db::Statement &row) {
                      if (!ours.contains(row.value(1).toString()))
                          names << row.value(0).toString();
                      return true;
                  });
    for (const QString &name : names)
        database.execute(QStringLiteral("DROP INDEX %1").arg(db::quotedName(name)));
}

// Made again, packed, by the caller.
void dropCatalogueIndexes(db::Database &database)
{
    for (const CatalogueIndex &index : catalogueIndexes())
        database.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(db::quotedName(index.name)));
}

// The indexes whose columns the file's spotlog has; those already made come first.
struct IndexPlan
{
    db::sortkeys::Keys keys; // every key some index orders by, once
    std::vector<CatalogueIndex> missing;
};

IndexPlan planIndexes(db::Database &database)
{
    const QStringList present = database.fieldNames(QStringLiteral("spotlog"));
    QStringList existing;
    database.scan(QStringLiteral("select name from sqlite_master where type = 'index'"),
                  [&](const db::Statement &row) {
                      existing << row.value(0).toString();
                      return true;
                  });
    IndexPlan plan;
    for (const CatalogueIndex &index : catalogueIndexes()) {
        const bool possible =
            std::all_of(index.keys.begin(), index.keys.end(), [&](const db::ColumnKey &key) {
                return present.contains(key.column, Qt::CaseInsensitive);
            });
        if (!possible)
            continue;
        for (const db::ColumnKey &key : index.onEntries ? db::sortkeys::Keys{} : index.keys) {
            if (std::find(plan.keys.begin(), plan.keys.end(), key) == plan.keys.end())
                plan.keys.push_back(key);
        }
        if (!existing.contains(index.name, Qt::CaseInsensitive))
            plan.missing.push_back(index);
    }
    return plan;
}

// The number a statement of one value answers.
qint64 numberOf(db::Database &database, const QString &sql)
{
    qint64 value = 0;
    database.scan(sql, [&](const db::Statement &row) {
        value = row.int64(0);
        return false;
    });
    return value;
}

// An index is sorted in the room of the page cache: the build gets its own room whatever
// the connection has, and the connection gets its own room and its memory back afterwards,
// however the build ends.
class IndexBuildScope
{
public:
    explicit IndexBuildScope(db::Database &database)
        : database_(database), cacheSize_(numberOf(database, QStringLiteral("PRAGMA cache_size")))
    {
        database.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(IndexBuildCacheKiB));
        // The engine sorts with helper threads beside its own.
        database.execute(QStringLiteral("PRAGMA threads = %1")
                             .arg(std::max(0, QThread::idealThreadCount() - 1)));
    }

    ~IndexBuildScope()
    {
        try {
            database_.setProgressHandler(0, {});
            database_.execute(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize_));
            database_.execute(QStringLiteral("PRAGMA shrink_memory"));
        } catch (const db::DbError &) {
            // The connection is gone: so is what it held.
        }
    }

    IndexBuildScope(const IndexBuildScope &) = delete;
    IndexBuildScope &operator=(const IndexBuildScope &) = delete;

private:
    db::Database &database_;
    qint64 cacheSize_;
};

} // namespace

// One index per order the catalogue is shown in, so a large catalogue is ordered by reading
// an index rather than sorting every entry. The indexes are over case-folded keys beside the
// entries (see db::sortkeys), which every SQLite program orders alike.
void ensureIndexes(db::Database &database, const IndexProgress &progress)
{
    dropIndexesOnSpotlog(database);
    const IndexBuildScope scope(database);
    const int allIndexes = int(catalogueIndexes().size());
    // Keying every entry comes only with keys made anew, whose indexes are all still to make.
    bool keyedAll = false;
    database.ensureSortKeys(
        QStringLiteral("spotlog"), planIndexes(database).keys, [&](qint64 done, qint64 total) {
            keyedAll = true;
            if (progress)
                progress(1, allIndexes + 1, double(done) / double(std::max<qint64>(total, 1)));
        });
    if (!database.isReadOnly() && !keyedAll && indexesGrownSparse(database))
        dropCatalogueIndexes(database);
    const std::vector<CatalogueIndex> missing = planIndexes(database).missing;
    const qint64 entries =
        progress && !missing.empty()
            ? numberOf(database, QStringLiteral("select count(*) from %1")
                                     .arg(db::sortkeys::keyTable(QStringLiteral("spotlog"))))
            : 0;
    const int stepsBefore = keyedAll ? 1 : 0;
    const int steps = stepsBefore + int(missing.size());
    for (size_t i = 0; i < missing.size(); ++i) {
        const CatalogueIndex &index = missing[i];
        if (progress) {
            const int step = stepsBefore + int(i) + 1;
            progress(step, steps, 0.0);
            // Building an index takes about eight engine steps per entry and one per column
            // (measured); the sort between reading and writing shows as a pause.
            const double expected =
                double(std::max<qint64>(entries, 1)) * double(index.keys.size() + 8);
            constexpr int Instructions = 100'000;
            auto done = std::make_shared<qint64>(0);
            database.setProgressHandler(Instructions, [=] {
                *done += Instructions;
                progress(step, steps, std::min(1.0, double(*done) / expected));
            });
        }
        database.execute(index.sql());
    }
    if (!missing.empty())
        noteIndexesMade(database);
}

} // namespace catalogue
