#pragma once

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

// One bulk change of the catalogue, written in one transaction and kept so that it can be
// undone once: the rows it added and the values it replaced, Null kept apart from empty.
// The relink of moved pictures and the folder import both record their writes here.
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

    bool canUndo() const { return !added_.empty() || !replaced_.empty(); }
    const std::vector<qint64> &addedRows() const { return added_; }
    // Entries added or changed.
    qint64 size() const { return qint64(added_.size() + replaced_.size()); }

    // Removes the rows added and puts back the values replaced, in one transaction; then
    // there is nothing left to undo. Throws the store's error after rolling back.
    void undo(db::Database &database);

private:
    std::vector<qint64> added_;
    std::vector<EntryUpdate> replaced_; // the values before the change
};

} // namespace catalogue
