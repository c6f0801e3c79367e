#include "unusedpictures.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlquote.h"
#include "shared/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace catalogue {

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
    const QString foldedPrefix = prefix.toCaseFolded();
    QSet<QString> linked;
    try {
        const auto database =
            db::DbEngine::instance().openDatabase(databasePath, db::OpenOptions::onePass());
        // Only this directory's paths matter. The prefix is bound and bracketed, so a # or [
        // in a directory name matches only itself.
        const auto paths = database->openRecordset(
            QStringLiteral("select PicLoc from spotlog where PicLoc like ?"),
            db::RecordsetType::Dynaset, {db::likeLiteral(prefix) + QLatin1Char('*')});
        for (; !paths->eof() && !cancel; paths->moveNext()) {
            const QString path = paths->value(0).toString().toCaseFolded();
            if (path.startsWith(foldedPrefix))
                linked.insert(path);
        }
        paths->close();
        database->close();
    } catch (const db::DbError &error) {
        check.failure = shared::errorText(error.number(), error.description());
        return check;
    }
    for (const QString &name : names) {
        if (cancel)
            break;
        ++check.checked;
        const QString path = prefix + name;
        if (!linked.contains(path.toCaseFolded()))
            check.unused << path;
    }
    check.cancelled = cancel;
    return check;
}

} // namespace catalogue
