#pragma once

#include "platform/db/textkeys.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Database;
}

namespace catalogue {

// The table layouts catalogue files have had over the years; older ones are brought up to
// date by the numbered upgrades at start-up (schemaupgrade.h). In the order of
// SpotlogLayoutWidths.
enum class Layout {
    Current,       // all fourteen columns
    WithoutPicLoc, // the first seven columns only
    WithoutPic,    // PicLoc, SlideBox, SlideTray and SlidePos, but no Pic
    WithoutDateM,  // everything up to Pic
};

QStringList layoutColumns(Layout layout);

// One entry into spotlog, its values bound in the order of the given columns (names of the
// catalogue's own columns, never outside text).
QString insertEntryStatement(const QStringList &columns);

// A new catalogue file holding an empty table spotlog in the given layout, left open; a
// password makes it a protected one.
std::shared_ptr<db::Database> createCatalogue(const QString &path, Layout layout = Layout::Current,
                                              const QString &password = {});

// A new, empty, current catalogue with its indexes, closed again.
void createEmptyCatalogue(const QString &path);

// How many characters a column of spotlog holds; 0 for Info, which holds any length.
int columnLength(const QString &column);

// Creates table spotlog in the given layout; every text column ignores letter case.
void createSpotlog(db::Database &database, Layout layout);

struct CatalogueIndex
{
    QString name;
    std::vector<db::ColumnKey> keys; // in order
    // On the entries' own column in the engine's binary order, instead of on keys.
    bool onEntries = false;

    // The statement that makes it, as the file keeps it.
    QString sql() const;
};

// The indexes that serve the catalogue's fixed orders (the first serves the linked-pictures
// source too), the lookup of a registration however it is spelt, and the counts of distinct
// airlines, countries and types.
std::vector<CatalogueIndex> catalogueIndexes();

// The page cache an index build sorts in, whatever the connection has otherwise.
inline constexpr int IndexBuildCacheKiB = 128 * 1024;

// Which step is being done (from 1) of how many, and how far it has got (0 to 1): keying the
// entries, when they need it, then each missing index.
using IndexProgress = std::function<void(int step, int steps, double done)>;

// Brings the entries' order keys up to date and makes the indexes the file lacks; cheap when
// it has them all, some seconds each on a large catalogue that lacks them, reported as it goes.
void ensureIndexes(db::Database &database, const IndexProgress &progress = {});

} // namespace catalogue
