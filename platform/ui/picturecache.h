#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>

namespace ui {

// Pictures decoded for a shown size, kept in memory (least recently used first out, bounded
// in bytes) and on disk as freedesktop.org thumbnails, so other desktop tools share them and
// a second start pages at once. Both know a picture by its path, modification time and file
// size, so a changed file is decoded afresh, also when it was replaced within the second
// that the thumbnails' time holds. Safe to use from several threads.
class PictureCache
{
public:
    static PictureCache &instance();

    explicit PictureCache(qsizetype memoryLimitBytes = 64 * 1024 * 1024);

    // The picture fitted inside size, its proportions kept; null for a file that is not a picture
    // (or too large).
    QImage load(const QString &path, const QSize &size);

    void clearMemory();

    // The thumbnail directory: $XDG_CACHE_HOME/thumbnails, else ~/.cache/thumbnails.
    static QString thumbnailDirectory();

private:
    QImage loadFromDisk(const QString &path, const QSize &size);

    QMutex mutex_;
    QCache<QString, QImage> memory_;
};

} // namespace ui
