#pragma once

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace catalogue {

// Imported entries link their pictures by Windows paths ("C:\Slides\PH-BFA.jpg"). A mapping
// replaces such a path prefix by a folder of this computer. The first mapping of an entry
// keeps its original PicLoc and Pic in table spotlog_original_picloc, so every mapping can
// be undone and done again differently.

struct PathPrefix
{
    QString prefix;     // drive or \\server\share and the first folder: "C:\Slides\"
    qint64 entries = 0; // entries whose PicLoc starts with it
};

// The Windows prefixes of the catalogue's picture paths, most used first.
QList<PathPrefix> windowsPathPrefixes(db::Database &database);

struct MappingPreview
{
    qint64 entries = 0;  // entries whose PicLoc starts with the prefix (letter case ignored)
    qint64 existing = 0; // of those, how many name a file that exists once mapped
};

MappingPreview previewPathMapping(db::Database &database, const QString &prefix,
                                  const QString &folder);

// Stores the mapped paths, "/" between folders, and sets Pic to "x" where the mapped file
// exists and empties it where not. Returns the preview of what it did.
MappingPreview applyPathMapping(db::Database &database, const QString &prefix,
                                const QString &folder);

// Puts back every PicLoc and Pic kept by applyPathMapping; returns how many entries.
qint64 undoPathMappings(db::Database &database);

} // namespace catalogue
