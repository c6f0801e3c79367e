#include "picturepathmap.h"

#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/picturefile.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <algorithm>
#include <vector>

namespace catalogue {
namespace {

// The entry column holds the rowid of the spotlog row. As primary key it is unique, which is what
// lets INSERT OR IGNORE pass over an entry that is already kept.
const QString KeepTable = QStringLiteral("CREATE TABLE IF NOT EXISTS spotlog_original_picloc "
                                         "(entry INTEGER PRIMARY KEY, PicLoc TEXT, Pic TEXT)");

struct Entry
{
    qint64 rowid;
    // Held as QVariant, not QString, so that a null can be told from an empty text when the value
    // is saved for undo.
    QVariant picLoc;
    QVariant pic;
};

// Returns every row of spotlog, those without a picture too; callers filter with isWindowsPath.
// The rows are copied out, so later updates do not depend on an open recordset.
std::vector<Entry> entriesWithPictures(db::Database &database)
{
    const auto rows =
        database.openRecordset(QStringLiteral("select rowid, PicLoc, Pic from spotlog"));
    std::vector<Entry> entries;
    for (qint64 r = 0; r < rows->recordCount(); ++r)
        entries.push_back(
            {rows->valueAt(r, 0).toLongLong(), rows->valueAt(r, 1), rows->valueAt(r, 2)});
    return entries;
}

// "C:\Slides\PH-BFA.jpg" gives "C:\Slides\"; "\\server\slides\x.jpg" gives "\\server\slides\".
QString prefixOf(const QString &path)
{
    // In "C:\Slides\PH-BFA.jpg" the first backslash is at 2 and the next at 9, so the first 10
    // characters are the prefix. A file directly on the drive, "C:\x.jpg", has no second one and
    // gives "C:\". For a UNC path the search starts at 2, past the leading pair.
    const bool unc = path.startsWith(QStringLiteral("\\\\"));
    qsizetype end = path.indexOf(QLatin1Char('\\'), unc ? 2 : 0); // after the drive or server
    const qsizetype next = path.indexOf(QLatin1Char('\\'), end + 1);
    if (next >= 0)
        end = next; // a file in a folder: the folder belongs to the prefix
    return path.left(end + 1);
}

struct Mapped
{
    Entry entry;
    QString path;
    // Looked up once while mapping; the counts and the stored Pic both use this answer.
    bool exists;
};

std::vector<Mapped> mapEntries(db::Database &database, const QString &prefix, const QString &folder)
{
    std::vector<Mapped> mapped;
    for (const Entry &entry : entriesWithPictures(database)) {
        const QString local = mappedPictureFilePath(entry.picLoc.toString(), prefix, folder);
        if (!local.isEmpty())
            mapped.push_back({entry, local, entryPictureExists(local)});
    }
    return mapped;
}

MappingPreview previewOf(const std::vector<Mapped> &mapped)
{
    return {qint64(mapped.size()), qint64(std::count_if(mapped.begin(), mapped.end(),
                                                        [](const Mapped &m) { return m.exists; }))};
}

} // namespace

QList<PathPrefix> windowsPathPrefixes(db::Database &database)
{
    QList<PathPrefix> prefixes;
    for (const Entry &entry : entriesWithPictures(database)) {
        const QString path = pictureFilePath(entry.picLoc.toString());
        if (!isWindowsPath(path))
            continue;
        const QString prefix = prefixOf(path);
        const auto known = std::find_if(prefixes.begin(), prefixes.end(), [&](const PathPrefix &p) {
            return p.prefix.compare(prefix, Qt::CaseInsensitive) ==
                   0; // Windows ignores letter case
        });
        if (known == prefixes.end())
            prefixes.append({prefix, 1});
        else
            ++known->entries;
    }
    std::stable_sort(
        prefixes.begin(), prefixes.end(),
        [](const PathPrefix &a, const PathPrefix &b) { return a.entries > b.entries; });
    return prefixes;
}

MappingPreview previewPathMapping(db::Database &database, const QString &prefix,
                                  const QString &folder)
{
    return previewOf(mapEntries(database, prefix, folder));
}

MappingPreview applyPathMapping(db::Database &database, const QString &prefix,
                                const QString &folder)
{
    const std::vector<Mapped> mapped = mapEntries(database, prefix, folder);
    database.execute(KeepTable);
    database.beginTrans();
    try {
        for (const Mapped &m : mapped) {
            // An entry mapped before keeps the value it had first.
            database.execute(
                QStringLiteral("INSERT OR IGNORE INTO spotlog_original_picloc (entry, PicLoc, Pic) "
                               "VALUES (?, ?, ?)"),
                {m.entry.rowid, m.entry.picLoc, m.entry.pic});
            database.execute(
                QStringLiteral("UPDATE spotlog SET PicLoc = ?, Pic = ? WHERE rowid = ?"),
                {m.path, m.exists ? PictureMark : QString(), m.entry.rowid});
        }
        database.commitTrans();
    } catch (...) {
        database.rollback();
        throw;
    }
    return previewOf(mapped);
}

qint64 undoPathMappings(db::Database &database)
{
    // Lets undo run on a catalogue that was never mapped: the table is then empty and the result
    // is 0.
    database.execute(KeepTable);
    const auto kept = database.openRecordset(
        QStringLiteral("select entry, PicLoc, Pic from spotlog_original_picloc"));
    const qint64 count = kept->recordCount();
    database.beginTrans();
    try {
        // Overwrites whatever the entry holds now, including changes made since the mapping. A
        // kept entry whose row is gone updates nothing but still counts.
        for (qint64 r = 0; r < count; ++r)
            database.execute(
                QStringLiteral("UPDATE spotlog SET PicLoc = ?, Pic = ? WHERE rowid = ?"),
                {kept->valueAt(r, 1), kept->valueAt(r, 2), kept->valueAt(r, 0)});
        // Without this, the next mapping would ignore its inserts and keep these old values
        // instead of the current ones.
        database.execute(QStringLiteral("DELETE FROM spotlog_original_picloc"));
        database.commitTrans();
    } catch (...) {
        database.rollback();
        throw;
    }
    return count;
}

} // namespace catalogue
