#include "copyjobs.h"

#include "globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/lockfile.h"
#include "platform/db/recordset.h"
#include "platform/files/copybatch.h"
#include "platform/files/fileerror.h"
#include "platform/files/fileops.h"
#include "shared/programdirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <atomic>

namespace recovery {
namespace {

// Two copies in flight keep the disk busy while one of them waits.
constexpr int CopyWorkers = 2;

const QString AllRecordsSource = QStringLiteral(
    "select * from spotlog order by Airline,Country,Type,Registration,Construction,Location");

// Journals a crash left beside a catalogue belong to that file, not to one put in its place.
const QStringList JournalSuffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                  QStringLiteral("-shm")};

std::unique_ptr<db::LockHandle> holdCatalogue()
{
    // Installed, the user's folder is not there before Skyfolio's first start; a restore makes
    // it.
    QDir().mkpath(QFileInfo(programDatabase()).path());
    try {
        return db::LockHandle::acquire(programDatabase(), true);
    } catch (const db::DbError &error) {
        throw files::FileError(files::PermissionDenied, error.description());
    }
}

files::CopyBatch::Progress thousandths(QPromise<JobResult> &promise)
{
    promise.setProgressRange(0, 1000);
    return [&promise](qint64 copied, qint64 total) {
        promise.setProgressValue(total > 0 ? int(copied * 1000 / total) : 1000);
    };
}

// Stored paths may come from Windows: either slash separates.
qsizetype lastSeparator(const QString &picLoc)
{
    return qMax(picLoc.lastIndexOf(QLatin1Char('\\')), picLoc.lastIndexOf(QLatin1Char('/')));
}

QString fileNameOf(const QString &picLoc)
{
    return picLoc.mid(lastSeparator(picLoc) + 1);
}

QString directoryOf(const QString &picLoc)
{
    return picLoc.left(lastSeparator(picLoc));
}

// The PicLoc of every entry that has one, in DefaultOrder.
QStringList linkedPictures(const QString &database)
{
    const auto catalogue = db::DbEngine::instance().openDatabase(database);
    const auto entries = catalogue->openRecordset(AllRecordsSource);
    if (entries->recordCount() == 0)
        throw db::DbError(db::NoCurrentRecord, QStringLiteral("No current record."));
    QStringList picLocs;
    for (entries->moveFirst(); !entries->eof(); entries->moveNext()) {
        const QString picLoc = entries->value(QStringLiteral("PicLoc")).toString();
        if (!picLoc.isEmpty())
            picLocs << picLoc;
    }
    entries->close();
    catalogue->close();
    return picLocs;
}

// Gives each present picture a name in the backup: its own where that file already lies
// there, else to the first in DefaultOrder; others of that name (letter case ignored, as
// FAT sticks do) get a numbered one.
QHash<QString, QString> storedNames(const QStringList &present, const QString &directory)
{
    QHash<QString, QString> names;
    QSet<QString> taken{DatabaseFileName.toLower(), ManifestFileName.toLower()};
    for (const QString &picLoc : present) {
        const QString name = fileNameOf(picLoc);
        if (files::sameFile(picLoc, QDir(directory).filePath(name)) &&
            !taken.contains(name.toLower())) {
            names.insert(picLoc, name);
            taken.insert(name.toLower());
        }
    }
    for (const QString &picLoc : present) {
        if (names.contains(picLoc))
            continue;
        const QString name = fileNameOf(picLoc);
        QString stored = name;
        const QFileInfo parts(name);
        for (int n = 2; taken.contains(stored.toLower()); ++n)
            stored = parts.completeBaseName() + QStringLiteral("~") + QString::number(n) +
                     (parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix());
        names.insert(picLoc, stored);
        taken.insert(stored.toLower());
    }
    return names;
}

struct ManifestEntry
{
    QString file;
    QByteArray sha256;
};

QHash<QString, ManifestEntry> readManifest(const QString &directory)
{
    QFile file(QDir(directory).filePath(ManifestFileName));
    QHash<QString, ManifestEntry> entries;
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    const QJsonArray pictures = QJsonDocument::fromJson(file.readAll())
                                    .object()
                                    .value(QStringLiteral("pictures"))
                                    .toArray();
    for (const QJsonValue &value : pictures) {
        const QJsonObject picture = value.toObject();
        entries.insert(
            picture.value(QStringLiteral("picLoc")).toString(),
            {picture.value(QStringLiteral("file")).toString(),
             QByteArray::fromHex(picture.value(QStringLiteral("sha256")).toString().toLatin1())});
    }
    return entries;
}

// File names several PicLocs share, letter case ignored: without a manifest their file
// in the backup could be any of them.
QSet<QString> sharedNames(const QStringList &picLocs)
{
    QHash<QString, QSet<QString>> owners;
    for (const QString &picLoc : picLocs)
        owners[fileNameOf(picLoc).toLower()].insert(picLoc);
    QSet<QString> shared;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it->size() > 1)
            shared.insert(it.key());
    }
    return shared;
}

} // namespace

Job saveDatabase(const QString &target)
{
    return [target](QPromise<JobResult> &promise) {
        const auto hold = holdCatalogue();
        files::copyFile(programDatabase(), target, thousandths(promise));
        return JobResult{};
    };
}

Job restoreDatabase(const QString &source)
{
    return [source](QPromise<JobResult> &promise) {
        if (!QFileInfo::exists(source))
            throw files::FileError(files::FileNotFound, QStringLiteral("Not found: ") + source);
        db::DbEngine::checkDatabaseFile(source);
        const auto hold = holdCatalogue();
        files::CopyBatch batch;
        batch.stage(source, programDatabase(), false, thousandths(promise));
        for (const QString &suffix : JournalSuffixes)
            files::removeIfPresent(programDatabase() + suffix);
        batch.commit();
        return JobResult{};
    };
}

Job backupPictures(const QString &directory)
{
    return [directory](QPromise<JobResult> &promise) {
        const auto hold = holdCatalogue();
        const QStringList picLocs = linkedPictures(programDatabase());
        QStringList present;
        QSet<QString> seen;
        for (const QString &picLoc : picLocs) {
            if (!seen.contains(picLoc) && shared::fileExists(picLoc))
                present << picLoc;
            seen.insert(picLoc);
        }
        const QHash<QString, QString> names = storedNames(present, directory);
        const auto missing =
            std::count_if(picLocs.cbegin(), picLocs.cend(),
                          [&](const QString &picLoc) { return !names.contains(picLoc); });
        JobResult result{{}, int(picLocs.size()), int(missing)};
        promise.setProgressRange(0, result.total + 2);
        // A linked picture lying in the backup under its own name is never written over.
        std::vector<files::CopyBatch::Request> requests;
        QHash<QString, size_t> requestOf;
        for (const QString &picLoc : std::as_const(present)) {
            const QString stored = QDir(directory).filePath(names.value(picLoc));
            if (!files::sameFile(picLoc, stored)) {
                requestOf.insert(picLoc, requests.size());
                requests.push_back({picLoc, stored, true});
            }
        }
        files::CopyBatch batch;
        std::atomic_int done{0};
        const auto copies = batch.stageAll(requests, CopyWorkers, [&](size_t index) {
            promise.setProgressValueAndText(++done, names.value(requests[index].source));
            return !promise.isCanceled();
        });
        if (promise.isCanceled())
            return result;
        QJsonArray manifest;
        for (const QString &picLoc : std::as_const(present)) {
            const auto request = requestOf.constFind(picLoc);
            const auto copy = request == requestOf.cend()
                                  ? files::CopyBatch::Copied{QFileInfo(picLoc).size(), {}}
                                  : copies[*request];
            manifest.append(
                QJsonObject{{QStringLiteral("picLoc"), picLoc},
                            {QStringLiteral("file"), names.value(picLoc)},
                            {QStringLiteral("size"), copy.size},
                            {QStringLiteral("sha256"), QString::fromLatin1(copy.sha256.toHex())}});
        }
        batch.stageData(QJsonDocument(QJsonObject{{QStringLiteral("pictures"), manifest}}).toJson(),
                        QDir(directory).filePath(ManifestFileName));
        batch.stage(programDatabase(), QDir(directory).filePath(DatabaseFileName));
        batch.commit();
        return result;
    };
}

Job restorePictures(const QString &directory)
{
    return [directory](QPromise<JobResult> &promise) {
        const auto hold = holdCatalogue();
        const QStringList picLocs = linkedPictures(programDatabase());
        const QHash<QString, ManifestEntry> manifest = readManifest(directory);
        const QSet<QString> ambiguous = sharedNames(picLocs);
        JobResult result{{}, int(picLocs.size()), 0};
        promise.setProgressRange(0, result.total + 2);
        std::vector<files::CopyBatch::Request> requests;
        std::vector<QByteArray> expected;
        QHash<QString, int> entriesOf; // entries naming each requested PicLoc
        for (const QString &picLoc : picLocs) {
            if (promise.isCanceled())
                return result;
            if (!QDir::isAbsolutePath(picLoc)) {
                ++result.missing;
                continue;
            }
            const QString pictureDirectory = directoryOf(picLoc);
            if (!QFileInfo(pictureDirectory).isDir())
                files::makePath(pictureDirectory);
            const QString name = fileNameOf(picLoc);
            const auto listed = manifest.constFind(picLoc);
            const QString source =
                QDir(directory).filePath(listed != manifest.cend() ? listed->file : name);
            const bool usable = listed != manifest.cend() || !ambiguous.contains(name.toLower());
            if (!usable || !shared::fileExists(source)) {
                ++result.missing;
                continue;
            }
            if (entriesOf[picLoc]++ == 0) {
                expected.push_back(listed != manifest.cend() ? listed->sha256 : QByteArray());
                requests.push_back({source, picLoc, !expected.back().isEmpty()});
            }
        }
        files::CopyBatch batch;
        std::atomic_int done{0};
        const auto copies = batch.stageAll(requests, CopyWorkers, [&](size_t index) {
            promise.setProgressValueAndText(++done, fileNameOf(requests[index].target));
            return !promise.isCanceled();
        });
        if (promise.isCanceled())
            return result;
        // A stored file that is not what was saved leaves the picture's own file alone.
        for (size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].hash && copies[i].sha256 != expected[i]) {
                batch.drop(requests[i].target);
                result.missing += entriesOf.value(requests[i].target);
            }
        }
        batch.commit();
        return result;
    };
}

} // namespace recovery
