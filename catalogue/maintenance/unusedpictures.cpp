#include "unusedpictures.h"

#include "catalogue/pictures/linkedpictures.h"
#include "platform/db/dberror.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace catalogue {

// Adds the closing separator where it is missing, so a root such as "/" does not become "//".
QString directoryPrefix(const QString &directory)
{
    const QString native = QDir::toNativeSeparators(directory);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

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
    std::vector<PictureFile> present;
    for (const QString &name : names)
        present.push_back({prefix + name, shared::existingFile(prefix + name)});
    LinkedPictures linked(present, directory);
    try {
        // Takes the same flag as the loop below. If a cancel cuts the reading short, the loop
        // breaks at its first file, so an incomplete set of links does not make linked files look
        // unused.
        linked.readFrom(databasePath, cancel);
    } catch (const db::DbError &error) {
        check.failure = shared::errorText(error.number(), error.description());
        return check;
    }
    for (const PictureFile &file : present) {
        if (cancel)
            break;
        ++check.checked;
        if (!linked.contains(file.identity))
            check.unused << file.path;
    }
    // Read once more here, so a cancel that arrives after the last file still marks the check as
    // cancelled.
    check.cancelled = cancel;
    return check;
}

} // namespace catalogue
