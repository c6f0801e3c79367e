#pragma once

#include "textkeys.h"

struct sqlite3;

namespace db {

// Installs the engine's text semantics on a connection: LIKE with the classic pattern
// characters, and a NOCASE collation that ignores letter case beyond ASCII.
// Must run on every connection, before any statement touches an index on a text column.
// It also installs one function per kind of key, <name>(text) giving db::keyOf, for orders
// and lookups made without stored keys; nothing stored in a file may use them.
void installTextSemantics(sqlite3 *connection);

// The name of the function that gives keys of that kind.
QString keyFunctionName(KeyKind kind);

} // namespace db
