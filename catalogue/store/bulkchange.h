#pragma once

#include "catalogue/schema/entrychange.h"

#include <QVariantMap>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace catalogue {

// How a bulk write reports and is stopped: rows done of rows to do, and a flag that makes it
// roll back.
struct BulkControl
{
    std::function<void(qint64 done, qint64 total)> progress = {};
    const std::atomic_bool *cancel = nullptr;
};

// New values for some columns of one entry.
struct EntryUpdate
{
    qint64 rowId = 0;
    QVariantMap values = {};
};

// One bulk change of the catalogue, written in one transaction: the entries it added and
// changed, whole, before and after, for the history to undo. The relink of moved pictures and
// the folder import both write this way.
class BulkChange
{
public:
    // Adds the entries (column name to value) in one transaction; nothing when cancelled.
    // Throws the store's error after rolling back.
    static std::optional<BulkChange> addEntries(db::Database &database,
                                                const std::vector<QVariantMap> &entries,
                                                const BulkControl &control = {});
    // Sets the columns of the entries in one transaction, keeping what they held; nothing
    // when cancelled. An entry removed meanwhile is passed over.
    static std::optional<BulkChange> updateEntries(db::Database &database,
                                                   const std::vector<EntryUpdate> &updates,
                                                   const BulkControl &control = {});

    const std::vector<qint64> &addedRows() const { return added_; }
    const EntryChanges &changes() const { return changes_; }
    // Entries added or changed.
    qint64 size() const { return qint64(changes_.size()); }

private:
    std::vector<qint64> added_;
    EntryChanges changes_;
};

} // namespace catalogue
