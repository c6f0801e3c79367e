#include "movedpictures.h"

#include "catalogue/schema/picturefile.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "platform/files/fileops.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <unordered_map>

namespace catalogue {
namespace {

// The map lets the result follow the order of the keys whatever order the rows arrive in. Keys
// without a row are left out.
std::vector<MovedPicture> storedPaths(const QString &databasePath, const std::vector<qint64> &keys)
{
    const auto database = db::DbEngine::instance().openDatabase(databasePath);
    std::unordered_map<qint64, QString> paths;
    database->scanIds(
        QStringLiteral("select rowid, PicLoc from spotlog where rowid in (%1)"), keys,
        [&](const db::Statement &row) { paths.emplace(row.int64(0), row.value(1).toString()); });
    database->close();
    std::vector<MovedPicture> pictures;
    for (const qint64 key : keys) {
        // What an unfinished file choice leaves ("*.jpg") names no file to look for.
        if (const auto found = paths.find(key);
            found != paths.end() && isPictureLink(pictureFilePath(found->second)))
            pictures.push_back({key, found->second, {}});
    }
    return pictures;
}

// Two paths to one file (a link in the tree) make one candidate: the one place that decides
// sameness decides it.
void dropSameFiles(QStringList &candidates)
{
    if (candidates.size() < 2)
        return;
    QSet<files::FileIdentity> seen;
    QStringList distinct;
    // The first path met for a file wins and the order is kept: A, a link to A, then B leaves A
    // and B. With two or more candidates, a path whose identity cannot be read is dropped.
    for (const QString &path : std::as_const(candidates)) {
        const auto identity = files::fileIdentity(path);
        if (identity && !seen.contains(*identity)) {
            seen.insert(*identity);
            distinct << path;
        }
    }
    candidates = distinct;
}

} // namespace

MovedPictureSearch findMovedPictures(const QString &databasePath, const std::vector<qint64> &keys,
                                     const QString &folder, const std::atomic_bool &cancel,
                                     const std::function<void(qint64 filesWalked)> &progress)
{
    MovedPictureSearch search;
    try {
        search.pictures = storedPaths(databasePath, keys);
    } catch (const db::DbError &error) {
        search.error = error;
        return search;
    }
    QHash<QString, std::vector<size_t>> byName; // case-folded file name to pictures
    for (size_t i = 0; i < search.pictures.size(); ++i) {
        const QString name = pictureFileName(search.pictures[i].oldPath);
        if (!name.isEmpty())
            byName[name.toCaseFolded()].push_back(i);
    }
    QElapsedTimer clock;
    clock.start();
    qint64 walked = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        if (cancel) {
            search.cancelled = true;
            return search;
        }
        const QFileInfo file = files.nextFileInfo();
        if (const auto found = byName.constFind(file.fileName().toCaseFolded());
            found != byName.constEnd()) {
            for (const size_t i : *found)
                search.pictures[i].candidates << file.filePath();
        }
        if (++walked % 256 == 0 && clock.elapsed() >= 100) {
            clock.restart();
            progress(walked);
        }
    }
    for (MovedPicture &picture : search.pictures)
        dropSameFiles(picture.candidates);
    progress(walked);
    return search;
}

} // namespace catalogue
