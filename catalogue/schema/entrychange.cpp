#include "entrychange.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/select.h"
#include "platform/db/sqlquote.h"

#include <QStringList>

namespace catalogue {
namespace {

const QString Table = QStringLiteral("spotlog");

EntryValues valuesOf(const db::Statement &row, int first)
{
    EntryValues values;
    for (int i = first; i < row.columnCount(); ++i)
        values.insert(row.columnName(i), row.value(i));
    return values;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.typeId() == b.typeId() && a == b;
}

QStringList quotedColumns(const EntryValues &values)
{
    QStringList columns;
    for (const QString &column : values.keys())
        columns << db::quotedName(column);
    return columns;
}

// Makes the entry hold target: none removes it, and an entry that is not there comes back
// under its own row id, in its old place.
void write(db::Database &database, qint64 rowId, const std::optional<EntryValues> &current,
           const std::optional<EntryValues> &target)
{
    if (!target) {
        database.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Table), {rowId});
        return;
    }
    QVariantList params = target->values();
    if (!current) {
        params.prepend(rowId);
        database.execute(
            QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (%3)")
                .arg(Table, quotedColumns(*target).join(QStringLiteral(", ")),
                     QStringList(params.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            params);
        return;
    }
    params << rowId;
    database.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                         .arg(Table, quotedColumns(*target).join(QStringLiteral(" = ?, "))),
                     params);
}

} // namespace

std::optional<EntryValues> readEntry(db::Database &database, qint64 rowId)
{
    std::optional<EntryValues> entry;
    database.scan(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Table),
                  [&](const db::Statement &row) {
                      entry = valuesOf(row, 0);
                      return false;
                  },
                  {rowId});
    return entry;
}

EntryChanges addedEntries(db::Database &database, const std::vector<qint64> &rowIds)
{
    EntryChanges changes;
    changes.reserve(rowIds.size());
    database.scanIds(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid IN (%2)").arg(Table),
                     rowIds, [&](const db::Statement &row) {
                         changes.push_back({row.int64(0), std::nullopt, valuesOf(row, 1)});
                     });
    return changes;
}

qint64 lastAddedRow(db::Database &database)
{
    qint64 rowId = 0;
    database.scan(QStringLiteral("SELECT last_insert_rowid()"), [&](const db::Statement &row) {
        rowId = row.int64(0);
        return false;
    });
    return rowId;
}

bool holds(const std::optional<EntryValues> &entry, const std::optional<EntryValues> &expected)
{
    if (!entry || !expected)
        return entry.has_value() == expected.has_value();
    for (auto it = expected->cbegin(); it != expected->cend(); ++it) {
        if (!entry->contains(it.key()) || !sameValue(entry->value(it.key()), it.value()))
            return false;
    }
    return true;
}

Replay replay(db::Database &database, const EntryChanges &changes, bool backwards)
{
    Replay done;
    database.beginTrans();
    try {
        // Backwards, the last change of an entry is taken back first.
        for (size_t i = 0; i < changes.size(); ++i) {
            const EntryChange &change = changes[backwards ? changes.size() - 1 - i : i];
            const auto &expected = backwards ? change.after : change.before;
            const auto &target = backwards ? change.before : change.after;
            const std::optional<EntryValues> current = readEntry(database, change.rowId);
            if (!holds(current, expected)) {
                done.skipped.push_back(change.rowId);
                continue;
            }
            write(database, change.rowId, current, target);
            done.applied.push_back(change);
        }
        database.commitTrans();
    } catch (...) {
        database.rollback();
        throw;
    }
    if (backwards)
        done.applied = EntryChanges(done.applied.rbegin(), done.applied.rend());
    return done;
}

} // namespace catalogue
