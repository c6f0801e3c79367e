#pragma once

class QString;

namespace db {
class Database;
}

namespace catalogue {

// The versions of the catalogue's table, one for each layout it has had, oldest first; a
// file keeps its version as the engine's user version.
inline constexpr int FirstCatalogueVersion = 1; // the first seven columns
inline constexpr int CurrentCatalogueVersion = 4;

// The version the file records. Files from before versions were recorded hold 0 or the 1
// every new file was given then, whatever its columns: their version is read from the
// columns of table spotlog.
int catalogueVersion(const db::Database &database);

// Applies the numbered steps from the file's version up to the current one, each in a
// transaction of its own that also records the version it reaches, so a failed step leaves
// the file at the version before it (the step's error goes to the caller). Throws
// CatalogueRefused for a file of a newer version, which is left as it is; shownName names
// the file in that message.
void upgradeCatalogue(db::Database &database, const QString &shownName);

} // namespace catalogue
