#include "unusedpictures.h"

#include "catalogue/pictures/entrypicture.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>
#include <vector>

namespace catalogue {

QString directoryPrefix(const QString &directory)
{
    const QString native = QDir::toNativeSeparators(directory);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

namespace {

// One of the directory's files and which file it is.
struct DirectoryFile
{
    QString path;
    std::optional<files::FileIdentity> identity;
};

// The last part of a stored path as the picture rule reads it, letter case folded.
QString foldedFileName(QByteArrayView stored)
{
    const qsizetype slash = stored.lastIndexOf('/');
    return QString::fromUtf8(stored.sliced(slash + 1)).trimmed().toCaseFolded();
}

// Collects the directory's files that entries link: an entry links the file its picture
// path leads to, however the path is spelled (a linked folder, ".", "..", doubled
// separators, the blanks the picture rule drops). To stay fast on a large catalogue, a path
// whose name is none of the directory's is passed over, the folder a path names is looked up
// once per folder, and only a path into the directory is looked up itself.
class LinkedFiles
{
public:
    LinkedFiles(const QString &directory, const std::vector<DirectoryFile> &present)
        : directory_(files::fileIdentity(directory))
    {
        for (const DirectoryFile &file : present) {
            names_.insert(QFileInfo(file.path).fileName().toCaseFolded());
            if (file.identity)
                files_.insert(*file.identity);
        }
    }

    void take(QByteArrayView stored)
    {
        if (!names_.contains(foldedFileName(stored)))
            return;
        const QString path = pictureFilePath(QString::fromUtf8(stored));
        if (!leadsIntoDirectory(path))
            return;
        if (const auto file = entryPictureFile(path); file && files_.contains(*file))
            linked_.insert(*file);
    }

    bool contains(const std::optional<files::FileIdentity> &file) const
    {
        return file && linked_.contains(*file);
    }

private:
    bool leadsIntoDirectory(const QString &path)
    {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString folder = slash < 0    ? QStringLiteral(".")
                               : slash == 0 ? QStringLiteral("/")
                                            : path.left(slash);
        auto found = folders_.constFind(folder);
        if (found == folders_.cend())
            found =
                folders_.insert(folder, directory_ && files::fileIdentity(folder) == directory_);
        return *found;
    }

    const std::optional<files::FileIdentity> directory_;
    QSet<QString> names_;
    QSet<files::FileIdentity> files_;
    QHash<QString, bool> folders_; // a folder's text: whether it is the directory
    QSet<files::FileIdentity> linked_;
};

} // namespace

UnusedCheck findUnusedPictures(const QString &databasePath, const QString &directory,
                               const std::atomic_bool &cancel)
{
    UnusedCheck check;
    const QDir folder(directory);
    const QFileInfo where(directory);
    if (!where.isDir() || !where.isReadable()) {
        check.failure = QStringLiteral("The directory %1 cannot be read.").arg(directory);
        return check;
    }
    // Files only: hidden ones and directories are not what the catalogue links.
    const QStringList names = folder.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    const QString prefix = directoryPrefix(directory);
    std::vector<DirectoryFile> present;
    for (const QString &name : names)
        present.push_back({prefix + name, shared::existingFile(prefix + name)});
    LinkedFiles linked(directory, present);
    try {
        const auto database =
            db::DbEngine::instance().openDatabase(databasePath, db::OpenOptions::onePass());
        database->scan(QStringLiteral("select PicLoc from spotlog where PicLoc is not null"),
                       [&](const db::Statement &row) {
                           linked.take(row.utf8(0));
                           return !cancel;
                       });
        database->close();
    } catch (const db::DbError &error) {
        check.failure = shared::errorText(error.number(), error.description());
        return check;
    }
    for (const DirectoryFile &file : present) {
        if (cancel)
            break;
        ++check.checked;
        if (!linked.contains(file.identity))
            check.unused << file.path;
    }
    check.cancelled = cancel;
    return check;
}

} // namespace catalogue
