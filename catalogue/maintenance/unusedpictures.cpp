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

// The directory's files, each with the file it is and the name a link to it would end in.
struct DirectoryFile
{
    QString path;
    std::optional<files::FileIdentity> identity;
};

// The last part of a stored path as the picture rule reads it, letter case folded: a cheap
// first sieve, so only paths that may lead into the directory are put to the file system.
QString foldedFileName(QByteArrayView stored)
{
    const qsizetype slash = stored.lastIndexOf('/');
    return QString::fromUtf8(stored.sliced(slash + 1)).trimmed().toCaseFolded();
}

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
    QSet<QString> presentNames;
    QSet<files::FileIdentity> presentFiles;
    for (const QString &name : names) {
        present.push_back({prefix + name, shared::existingFile(prefix + name)});
        presentNames.insert(name.toCaseFolded());
        if (present.back().identity)
            presentFiles.insert(*present.back().identity);
    }
    // A file is linked when an entry's picture is that very file, however its path is
    // spelled: through a linked folder, with "." or ".." or doubled separators, or with the
    // blanks the picture rule drops. Only paths ending in one of the directory's names can
    // lead to one of its files by a path, so only those are looked up.
    QSet<files::FileIdentity> linked;
    QSet<QString> asked;
    try {
        const auto database =
            db::DbEngine::instance().openDatabase(databasePath, db::OpenOptions::onePass());
        database->scan(QStringLiteral("select PicLoc from spotlog where PicLoc is not null"),
                       [&](const db::Statement &row) {
                           const QByteArrayView stored = row.utf8(0);
                           if (!presentNames.contains(foldedFileName(stored)))
                               return !cancel;
                           const QString path = QString::fromUtf8(stored);
                           if (!asked.contains(path)) {
                               asked.insert(path);
                               if (const auto file = entryPictureFile(path);
                                   file && presentFiles.contains(*file))
                                   linked.insert(*file);
                           }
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
        if (!file.identity || !linked.contains(*file.identity))
            check.unused << file.path;
    }
    check.cancelled = cancel;
    return check;
}

} // namespace catalogue
