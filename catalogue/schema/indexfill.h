#pragma once

namespace db {
class Database;
}

namespace catalogue {

// Indexes made in one go have full pages; an entry keyed later lands at its place in each
// order, and the pages it lands on split, so that a catalogue keyed one entry at a time
// fills about a third more pages. Once a twentieth of the entries (and a few hundred at
// least) were keyed that way, the indexes are made again, packed, at the next open.
bool indexesGrownSparse(db::Database &database);
// After the indexes were made in one go. Only a count: a file that cannot take it (busy,
// full) opens all the same.
void noteIndexesMade(db::Database &database);

} // namespace catalogue
