#pragma once

#include <QStringList>

namespace db {
class Database;
}

namespace catalogue {

// The table layouts catalogue files have had over the years; older ones are brought up to
// date by the column upgrade at start-up. In the order of shared::SpotlogLayoutWidths.
enum class Layout {
    Current,       // all fourteen columns
    WithoutPicLoc, // the first seven columns only
    WithoutPic,    // PicLoc, SlideBox, SlideTray and SlidePos, but no Pic
    WithoutDateM,  // everything up to Pic
};

QStringList layoutColumns(Layout layout);

// Creates table spotlog in the given layout; every text column ignores letter case.
void createSpotlog(db::Database &database, Layout layout);

// Indexes that serve the catalogue's fixed orders; cheap when they already exist, a few
// seconds once on a large catalogue that lacks them.
void ensureIndexes(db::Database &database);

} // namespace catalogue
