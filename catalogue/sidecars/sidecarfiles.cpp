#include "sidecarfiles.h"

#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/picturefile.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <unordered_map>

namespace catalogue {
namespace {

const QString NamingKey = QStringLiteral("Sidecars/Naming");
const QString KeepUpToDateKey = QStringLiteral("Sidecars/KeepUpToDate");

QString insteadOfSuffix(const QString &picture)
{
    const QFileInfo file(picture);
    const QString folder = picture.left(picture.size() - file.fileName().size());
    return folder + file.completeBaseName() + QStringLiteral(".xmp");
}

struct LinkedEntry
{
    qint64 id = 0;
    EntryValues values;
};

// The entries of the ids that link a picture, in the ids' order.
std::vector<LinkedEntry> linkedEntries(db::Database &database, const std::vector<qint64> &ids)
{
    static const QString select =
        QStringLiteral("select rowid, %1 from spotlog where rowid in (%2)")
            .arg(photoColumns().join(u','), QStringLiteral("%1"));
    std::unordered_map<qint64, EntryValues> found;
    const QStringList &columns = photoColumns();
    database.scanIds(select, ids, [&](const db::Statement &row) {
        EntryValues values;
        for (int i = 0; i < columns.size(); ++i)
            values.insert(columns[i], row.isNull(i + 1) ? QVariant() : QVariant(row.value(i + 1)));
        found.emplace(row.int64(0), std::move(values));
    });
    std::vector<LinkedEntry> entries;
    for (const qint64 id : ids) {
        auto entry = found.find(id);
        if (entry != found.end() &&
            isPictureLink(pictureFilePath(entry->second.value(column::PicLoc).toString())))
            entries.push_back({id, std::move(entry->second)});
    }
    return entries;
}

constexpr size_t EntriesPerRead = 2000;

struct SidecarTask
{
    QString sidecar;
    EntryValues values;
    std::optional<QString> failure = std::nullopt;
    bool tried = false; // false when a cancel came first
};

// What the run has taken so far: two writers of one sidecar would race.
struct TakenSoFar
{
    QSet<files::FileIdentity> pictures;
    QSet<QString> sidecars; // "photo.jpg" and "photo.png" share "photo.xmp"
};

// The sidecar to write for the entry, unless its picture is missing or an entry before it
// links the same file or a file of the same sidecar.
void addTask(std::vector<SidecarTask> &tasks, SidecarWriting &writing, TakenSoFar &taken,
             EntryValues values, SidecarNaming naming)
{
    const QString stored = values.value(column::PicLoc).toString();
    const auto picture = entryPictureFile(stored);
    if (!picture) {
        ++writing.picturesMissing;
        return;
    }
    const QString sidecar = sidecarPath(canonicalPictureFilePath(stored), naming);
    if (taken.pictures.contains(*picture) || taken.sidecars.contains(sidecar)) {
        ++writing.sharedPictures;
        return;
    }
    taken.pictures.insert(*picture);
    taken.sidecars.insert(sidecar);
    tasks.push_back({sidecarPath(pictureFilePath(stored), naming), std::move(values)});
}

void countTask(SidecarWriting &writing, const SidecarTask &task)
{
    if (task.failure)
        writing.failures.push_back({task.sidecar, *task.failure});
    else if (task.tried)
        ++writing.written;
}

} // namespace

QString sidecarPath(const QString &picture, SidecarNaming naming)
{
    return naming == SidecarNaming::AfterPictureName ? picture + QStringLiteral(".xmp")
                                                     : insteadOfSuffix(picture);
}

QString existingSidecar(const QString &picture, SidecarNaming naming)
{
    const SidecarNaming other = naming == SidecarNaming::AfterPictureName
                                    ? SidecarNaming::InsteadOfSuffix
                                    : SidecarNaming::AfterPictureName;
    for (const SidecarNaming tried : {naming, other}) {
        const QString path = sidecarPath(picture, tried);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString namingName(SidecarNaming naming)
{
    return naming == SidecarNaming::InsteadOfSuffix ? QStringLiteral("photo.xmp")
                                                    : QStringLiteral("photo.jpg.xmp");
}

std::optional<SidecarNaming> namingNamed(const QString &name)
{
    for (const SidecarNaming naming :
         {SidecarNaming::AfterPictureName, SidecarNaming::InsteadOfSuffix}) {
        if (name == namingName(naming))
            return naming;
    }
    return std::nullopt;
}

SidecarSettings SidecarSettings::read(const QString &path)
{
    const QSettings file(path, QSettings::IniFormat);
    SidecarSettings settings;
    settings.naming =
        namingNamed(file.value(NamingKey).toString()).value_or(SidecarNaming::AfterPictureName);
    settings.keepUpToDate = file.value(KeepUpToDateKey, false).toBool();
    return settings;
}

bool SidecarSettings::write(const QString &path) const
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue(NamingKey, namingName(naming));
    file.setValue(KeepUpToDateKey, keepUpToDate);
    file.sync();
    return file.status() == QSettings::NoError;
}

std::optional<QString> writeSidecar(const QString &sidecar, const EntryValues &entry)
{
    registerSidecarNamespace();
    const xmp::PacketReading existing = xmp::readSidecar(sidecar);
    if (!existing.problem.isEmpty())
        return QStringLiteral("the sidecar there could not be read, so it was left as it is: %1")
            .arg(existing.problem);
    try {
        const QByteArray merged =
            withEntry(existing.packet.value_or(xmp::Packet()), entry).serialized();
        // A sidecar that already says it all is left alone: no write, no new date on it.
        if (existing.packet && merged == existing.text)
            return std::nullopt;
        return xmp::writeWhole(sidecar, merged);
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
}

SidecarWriting writeSidecars(const QString &databasePath, const db::Select &source,
                             SidecarNaming naming, const std::atomic_bool &cancel,
                             const SidecarProgress &progress)
{
    std::vector<qint64> ids;
    try {
        const auto database = db::DbEngine::instance().openDatabase(databasePath);
        ids = database->rowIds(source);
        database->close();
    } catch (const db::DbError &error) {
        SidecarWriting writing;
        writing.error = error;
        return writing;
    }
    return writeSidecars(databasePath, ids, naming, cancel, progress);
}

SidecarWriting writeSidecars(const QString &databasePath, const std::vector<qint64> &ids,
                             SidecarNaming naming, const std::atomic_bool &cancel,
                             const SidecarProgress &progress)
{
    SidecarWriting writing;
    TakenSoFar taken;
    QElapsedTimer clock;
    clock.start();
    const auto total = qint64(ids.size());
    // Most of a sidecar's time is the wait for the disk to take it: several at once keep it
    // busy while the toolkit, which takes one packet at a time, makes the next.
    QThreadPool writers;
    writers.setMaxThreadCount(std::max(4, 2 * QThread::idealThreadCount()));
    try {
        const auto database = db::DbEngine::instance().openDatabase(databasePath);
        for (size_t first = 0; first < ids.size() && !cancel; first += EntriesPerRead) {
            const size_t end = std::min(ids.size(), first + EntriesPerRead);
            const std::vector<qint64> batch(ids.begin() + qsizetype(first),
                                            ids.begin() + qsizetype(end));
            std::vector<SidecarTask> tasks;
            for (LinkedEntry &entry : linkedEntries(*database, batch))
                addTask(tasks, writing, taken, std::move(entry.values), naming);
            QtConcurrent::blockingMap(&writers, tasks, [&cancel](SidecarTask &task) {
                if (cancel)
                    return;
                task.failure = writeSidecar(task.sidecar, task.values);
                task.tried = true;
            });
            for (const SidecarTask &task : tasks)
                countTask(writing, task);
            if (progress && clock.elapsed() >= 100) {
                clock.restart();
                progress(qint64(end), total);
            }
        }
        database->close();
    } catch (const db::DbError &error) {
        writing.error = error;
    }
    writing.cancelled = cancel;
    if (progress)
        progress(total, total);
    return writing;
}

} // namespace catalogue
