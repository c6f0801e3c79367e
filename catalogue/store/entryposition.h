#pragma once

#include <QtGlobal>
#include <optional>

namespace db {
class Recordset;
}

namespace catalogue {

// The place of the current entry in the record source, as the position text tells it:
// "Record number of total".
struct EntryPosition
{
    qint64 number = 0;
    qint64 total = 0;
    friend bool operator==(const EntryPosition &, const EntryPosition &) = default;
};

// The entries of the record source, a new entry being typed among them: it counts from New
// on, as it is stored when the user leaves it.
qint64 entriesCounted(const db::Recordset &entries);

// Taken from the record source every time, never from a count kept beside it. A new entry
// being typed counts at the end of the set, where it goes when it is stored. None without a
// current entry.
std::optional<EntryPosition> entryPosition(const db::Recordset &entries);

} // namespace catalogue
