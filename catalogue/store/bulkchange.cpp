#include "bulkchange.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlquote.h"

namespace catalogue {
namespace {

// Runs write over the items in one transaction; false (rolled back) when cancelled.
template <typename Item, typename Write>
bool inTransaction(db::Database &database, const std::vector<Item> &items,
                   const BulkControl &control, Write write)
{
    const qint64 total = qint64(items.size());
    database.beginTrans();
    try {
        for (qint64 i = 0; i < total; ++i) {
            // The flag is read before each item, so a cancel set during the last write comes too
            // late and the change is committed.
            if (control.cancel && *control.cancel) {
                database.rollback();
                return false;
            }
            write(items[size_t(i)]);
            // i counts from 0, so the first report comes at i = 63, after 64 items. A list of 100
            // gives two reports, 64 and 100; an empty list gives none.
            if (control.progress && (i % 64 == 63 || i + 1 == total))
                control.progress(i + 1, total);
        }
        database.commitTrans();
    } catch (...) {
        // An exception from write, from progress or from the commit ends up here and then goes on
        // to the caller.
        database.rollback();
        throw;
    }
    return true;
}

QString quotedNames(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << db::quotedName(column);
    return quoted.join(QStringLiteral(", "));
}

QString assignments(const QStringList &columns)
{
    QStringList parts;
    for (const QString &column : columns)
        parts << db::quotedName(column) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(", "));
}

void setValues(db::Database &database, qint64 rowId, const QVariantMap &values)
{
    // QVariantMap gives keys() and values() in the same key order, so each value meets its own
    // placeholder. The row id goes last, for the WHERE clause.
    QVariantList params = values.values();
    params << rowId;
    database.execute(
        QStringLiteral("UPDATE spotlog SET %1 WHERE rowid = ?").arg(assignments(values.keys())),
        params);
}

} // namespace

std::optional<BulkChange> BulkChange::addEntries(db::Database &database,
                                                 const std::vector<QVariantMap> &entries,
                                                 const BulkControl &control)
{
    BulkChange change;
    const bool done = inTransaction(database, entries, control, [&](const QVariantMap &entry) {
        database.execute(
            QStringLiteral("INSERT INTO spotlog (%1) VALUES (%2)")
                .arg(quotedNames(entry.keys()),
                     QStringList(entry.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            entry.values());
        const qint64 rowId = lastAddedRow(database);
        change.added_.push_back(rowId);
        change.changes_.push_back({rowId, std::nullopt, readEntry(database, rowId)});
    });
    return done ? std::optional(std::move(change)) : std::nullopt;
}

std::optional<BulkChange> BulkChange::updateEntries(db::Database &database,
                                                    const std::vector<EntryUpdate> &updates,
                                                    const BulkControl &control)
{
    BulkChange change;
    const bool done = inTransaction(database, updates, control, [&](const EntryUpdate &update) {
        auto before = readEntry(database, update.rowId);
        if (!before)
            return;
        setValues(database, update.rowId, update.values);
        change.changes_.push_back(
            {update.rowId, std::move(before), readEntry(database, update.rowId)});
    });
    return done ? std::optional(std::move(change)) : std::nullopt;
}

} // namespace catalogue
