#pragma once

#include <QVariantMap>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace catalogue {

// An entry as the file holds it: every column by name, Null (an invalid value) told apart from
// empty text.
using EntryValues = QVariantMap;

// What one write did to one entry: nothing before for an entry added, nothing after for one
// deleted.
struct EntryChange
{
    qint64 rowId = 0;
    std::optional<EntryValues> before;
    std::optional<EntryValues> after;
};

// The entries one write changed; undone and redone as a whole.
using EntryChanges = std::vector<EntryChange>;

// The entry with that row id as the file holds it; none when there is none.
std::optional<EntryValues> readEntry(db::Database &database, qint64 rowId);
// The entries just added with those row ids, as changes from nothing.
EntryChanges addedEntries(db::Database &database, const std::vector<qint64> &rowIds);
// The row id the last insert on this connection gave.
qint64 lastAddedRow(db::Database &database);

// Equal values of the same kind in the columns expected holds: Null, empty text and text are
// three things.
bool holds(const std::optional<EntryValues> &entry, const std::optional<EntryValues> &expected);

// What a replay did: the changes it made, the same way round as they were given, and the
// entries it left alone because they no longer held what the change had left there.
struct Replay
{
    EntryChanges applied;
    std::vector<qint64> skipped;
};

// Puts every entry back as it was before its change (backwards), or as the change left it,
// in one transaction; an entry another program changed since is skipped. Throws the store's
// error after rolling back.
Replay replay(db::Database &database, const EntryChanges &changes, bool backwards);

} // namespace catalogue
