#pragma once

#include <QStringList>
#include <functional>
#include <vector>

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

struct CatalogueIndex
{
    QString name;
    QString columns; // comma-separated, in order
};

// The indexes that serve the catalogue's fixed orders; the first serves the linked-pictures
// source too.
std::vector<CatalogueIndex> catalogueIndexes();

// Which missing index is being made (from 1) of how many, and how far it has got (0 to 1).
using IndexProgress = std::function<void(int index, int indexes, double done)>;

// Makes the indexes the file lacks; cheap when it has them all, some seconds each on a large
// catalogue that lacks them, reported as it goes.
void ensureIndexes(db::Database &database, const IndexProgress &progress = {});

} // namespace catalogue
