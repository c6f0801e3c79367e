#pragma once

struct sqlite3;

namespace db {

// Installs the engine's text semantics on a connection: LIKE with the classic pattern
// characters, and a NOCASE collation that ignores letter case beyond ASCII.
// Must run on every connection, before any statement touches an index on a text column.
void installTextSemantics(sqlite3 *connection);

} // namespace db
