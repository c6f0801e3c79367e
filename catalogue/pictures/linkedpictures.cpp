#include "linkedpictures.h"

#include "catalogue/schema/picturefile.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"

#include <QFileInfo>

namespace catalogue {

LinkedPictures::LinkedPictures(const std::vector<PictureFile> &present,
                               const std::optional<QString> &onlyFolder)
    : anyFolder_(!onlyFolder)
{
    if (onlyFolder)
        folder_ = files::fileIdentity(*onlyFolder);
    for (const PictureFile &file : present) {
        names_.insert(QFileInfo(file.path).fileName().toCaseFolded());
        if (file.identity)
            files_.insert(*file.identity);
    }
}

void LinkedPictures::take(QByteArrayView stored)
{
    if (!names_.contains(pictureFileName(stored).toCaseFolded()))
        return;
    const QString path = pictureFilePath(QString::fromUtf8(stored));
    if (!anyFolder_ && !leadsIntoFolder(path))
        return;
    if (const auto file = entryPictureFile(path); file && files_.contains(*file))
        linked_.insert(*file);
}

bool LinkedPictures::leadsIntoFolder(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0    ? QStringLiteral(".")
                           : slash == 0 ? QStringLiteral("/")
                                        : path.left(slash);
    // If the wanted folder had no identity, folder_ is empty and every path is answered with
    // false.
    auto found = folders_.constFind(folder);
    if (found == folders_.cend())
        found = folders_.insert(folder, folder_ && files::fileIdentity(folder) == folder_);
    return *found;
}

void LinkedPictures::readFrom(const QString &databasePath, const std::atomic_bool &cancel)
{
    const auto database =
        db::DbEngine::instance().openDatabase(databasePath, db::OpenOptions::onePass());
    database->scan(QStringLiteral("select PicLoc from spotlog where PicLoc is not null"),
                   [&](const db::Statement &row) {
                       // The flag is read after the row is taken, so the row in hand still counts.
                       take(row.utf8(0));
                       return !cancel;
                   });
    database->close();
}

} // namespace catalogue
