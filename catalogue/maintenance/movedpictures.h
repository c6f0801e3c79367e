#pragma once

#include "platform/db/dberror.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace catalogue {

// A broken entry and the files under the searched folder that bear its picture's file name,
// letter case ignored; each file once, however many paths lead to it.
struct MovedPicture
{
    qint64 key = 0;
    QString oldPath;        // as stored
    QStringList candidates; // full paths, in the order the walk met them
};

struct MovedPictureSearch
{
    std::vector<MovedPicture> pictures; // in the order of the keys asked for
    bool cancelled = false;
    std::optional<db::DbError> error;
};

// Reads the stored paths of these entries through a connection of its own (passing over those
// that link nothing, such as "*.jpg"), then walks every
// file under folder (subfolders too) and matches names. progress gets the files walked so far,
// at most ten times a second; when cancel turns true the search stops and says so.
MovedPictureSearch findMovedPictures(const QString &databasePath, const std::vector<qint64> &keys,
                                     const QString &folder, const std::atomic_bool &cancel,
                                     const std::function<void(qint64 filesWalked)> &progress);

} // namespace catalogue
