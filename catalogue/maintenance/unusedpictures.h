#pragma once

#include <QStringList>
#include <atomic>

namespace catalogue {

// The directory's prefix for full paths: the path and a separator, unless it ends in one.
QString directoryPrefix(const QString &directory);

struct UnusedCheck
{
    QStringList unused; // full paths, in the directory's name order
    qsizetype checked = 0;
    bool cancelled = false;
    QString failure; // why the check could not be made; empty when it was
};

// The normal files of one directory (no hidden files, no subdirectories) that no entry of the
// catalogue file links. An entry links the file its picture path leads to by the picture
// rule every window uses, compared as files, never as path texts; the catalogue is read once
// on a connection of its own.
UnusedCheck findUnusedPictures(const QString &databasePath, const QString &directory,
                               const std::atomic_bool &cancel);

} // namespace catalogue
