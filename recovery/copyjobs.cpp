#include "copyjobs.h"

#include "catalogue/schema/cataloguecheck.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/picturefile.h"
#include "globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/fileinspection.h"
#include "platform/db/lockfile.h"
#include "platform/db/recordset.h"
#include "platform/files/copybatch.h"
#include "platform/files/fileerror.h"
#include "platform/files/fileops.h"
#include "shared/programdirectory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>

namespace recovery {
namespace {

// Two copies in flight keep the disk busy while one of them waits.
constexpr int CopyWorkers = 2;

// Journals a crash left beside a catalogue belong to that file, not to one put in its place.
const QStringList JournalSuffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                  QStringLiteral("-shm")};

// The returned handle is the lock. Jobs keep it in a local declared ahead of their batch, so it is
// released after the batch is gone and covers the commit.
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
        // A total of 0 would divide by zero, so an empty file reports 1000 at once. Otherwise 512
        // of 2048 bytes give 250; the product is formed in 64 bits and only the quotient is
        // narrowed to int.
        promise.setProgressValue(total > 0 ? int(copied * 1000 / total) : 1000);
    };
}

QString directoryOf(const QString &path)
{
    return QFileInfo(path).path();
}

// The PicLoc of every entry that has one, in the default order.
QStringList linkedPictures(const QString &database, const QString &password = {})
{
    db::OpenOptions options = db::OpenOptions::onePass();
    options.connect = QStringLiteral(";pwd=") + password;
    options.readOnly = true; // a backup leaves what it backs up as it was
    const auto opened = db::DbEngine::instance().openDatabase(database, options);
    const auto entries = opened->openRecordset(catalogue::CatalogueQuery::allRecords().select());
    // Duplicates stay in: several entries may link one picture, and callers take the size of this
    // list as the number of entries. Work done once per picture has to skip repeats itself.
    QStringList picLocs;
    for (entries->moveFirst(); !entries->eof(); entries->moveNext()) {
        const QString picLoc = entries->value(catalogue::column::PicLoc).toString();
        if (!picLoc.isEmpty())
            picLocs << picLoc;
    }
    entries->close();
    opened->close();
    return picLocs;
}

// The files the entries' pictures lead to by the picture rule, each once however many entries
// and spellings lead to it, in the order of its first entry; and which of them each PicLoc
// leads to.
struct LinkedFiles
{
    QStringList paths;
    QStringList picLocs;              // each PicLoc as stored once, in the default order
    QHash<QString, qsizetype> fileOf; // a PicLoc's file in paths, -1 when none
};

LinkedFiles linkedFiles(const QStringList &picLocs)
{
    LinkedFiles linked;
    QHash<files::FileIdentity, qsizetype> known;
    for (const QString &picLoc : picLocs) {
        if (linked.fileOf.contains(picLoc))
            continue;
        qsizetype index = -1;
        if (const auto file = catalogue::entryPictureFile(picLoc)) {
            index = known.value(*file, linked.paths.size());
            if (index == linked.paths.size()) {
                known.insert(*file, index);
                linked.paths << catalogue::pictureFilePath(picLoc);
            }
        }
        linked.fileOf.insert(picLoc, index);
        linked.picLocs << picLoc;
    }
    return linked;
}

// Gives each file a name in the backup: its own where that file already lies there, else to
// the first in the default order; others of that name (letter case ignored, as FAT sticks do)
// get a numbered one.
QStringList storedNames(const QStringList &files, const QString &directory)
{
    QStringList names(files.size());
    QSet<QString> taken{DatabaseFileName.toLower(), ManifestFileName.toLower()};
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString name = catalogue::pictureFileName(files[i]);
        if (files::sameFile(files[i], QDir(directory).filePath(name)) &&
            !taken.contains(name.toLower())) {
            names[i] = name;
            taken.insert(name.toLower());
        }
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!names[i].isEmpty())
            continue;
        const QString name = catalogue::pictureFileName(files[i]);
        QString stored = name;
        const QFileInfo parts(name);
        for (int n = 2; taken.contains(stored.toLower()); ++n)
            stored = parts.completeBaseName() + QStringLiteral("~") + QString::number(n) +
                     (parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix());
        names[i] = stored;
        taken.insert(stored.toLower());
    }
    return names;
}

// Stages a copy of each file under its name in directory, in parallel; what each holds,
// or nothing when the user stopped the backup. A linked picture lying in the backup under its
// own name is never written over.
std::optional<std::vector<files::CopyBatch::Copied>>
stagePictures(files::CopyBatch &batch, const QStringList &files, const QStringList &names,
              const QString &directory, QPromise<JobResult> &promise)
{
    std::vector<files::CopyBatch::Copied> saved(size_t(files.size()));
    std::vector<files::CopyBatch::Request> requests;
    std::vector<size_t> fileOfRequest;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString stored = QDir(directory).filePath(names[i]);
        if (files::sameFile(files[i], stored)) {
            saved[size_t(i)].size = QFileInfo(files[i]).size();
        } else {
            requests.push_back({files[i], stored, true});
            fileOfRequest.push_back(size_t(i));
        }
    }
    std::atomic_int done{0};
    const auto copies = batch.stageAll(requests, CopyWorkers, [&](size_t index) {
        promise.setProgressValueAndText(++done, names[qsizetype(fileOfRequest[index])]);
        return !promise.isCanceled();
    });
    if (promise.isCanceled())
        return std::nullopt;
    for (size_t r = 0; r < copies.size(); ++r)
        saved[fileOfRequest[r]] = copies[r];
    return saved;
}

// The manifest: each PicLoc as stored that leads to a file, in the default order, with the
// file's name in the backup, its size and its hash. The restore finds its pictures by the
// entries' PicLoc.
QJsonArray manifestOf(const LinkedFiles &linked, const QStringList &names,
                      const std::vector<files::CopyBatch::Copied> &saved)
{
    QJsonArray manifest;
    for (const QString &picLoc : linked.picLocs) {
        const qsizetype file = linked.fileOf.value(picLoc);
        if (file < 0)
            continue;
        const files::CopyBatch::Copied &copy = saved[size_t(file)];
        manifest.append(
            QJsonObject{{QStringLiteral("picLoc"), picLoc},
                        {QStringLiteral("file"), names[file]},
                        {QStringLiteral("size"), copy.size},
                        {QStringLiteral("sha256"), QString::fromLatin1(copy.sha256.toHex())}});
    }
    return manifest;
}

constexpr qint64 ManifestSizeLimit = 64 * 1024 * 1024;

// A picture as the manifest records it; a non-empty problem says why it is not trusted.
struct ManifestEntry
{
    QString source;
    QByteArray sha256;
    QString problem;
};

// False when the path, its links followed, leads out of the directory; a path to nothing
// stays, and is missing.
bool staysInside(const QString &path, const QString &canonicalDirectory)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // The folder of the resolved file must equal the backup folder exactly: a link to a
    // neighbouring file passes, one into a subfolder does not. The directory has to be canonical
    // too, or a backup reached through a link would fail for every file.
    return canonical.isEmpty() || QFileInfo(canonical).absolutePath() == canonicalDirectory;
}

// A stored name must be a plain name in the backup folder, and its file must stay there.
QString problemWithFile(const QString &file, const QString &directory)
{
    if (file.isEmpty())
        return QStringLiteral("the backup records no stored file for it");
    // Both slashes are refused on every platform, even where a backslash is an ordinary character
    // in a name. The two dot names hold no slash and need their own test; QDir::filePath would
    // return an absolute name unchanged, ignoring the directory.
    if (file == QLatin1String(".") || file == QLatin1String("..") ||
        file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
        QDir::isAbsolutePath(file))
        return QStringLiteral("its stored name \"%1\" leads out of the backup folder").arg(file);
    const QString canonicalDirectory = QFileInfo(directory).canonicalFilePath();
    if (!staysInside(QDir(directory).filePath(file), canonicalDirectory))
        return QStringLiteral("its stored file \"%1\" links out of the backup folder").arg(file);
    return {};
}

ManifestEntry manifestEntry(const QJsonObject &picture, const QString &directory)
{
    const QString file = picture.value(QStringLiteral("file")).toString();
    const QString hash = picture.value(QStringLiteral("sha256")).toString();
    ManifestEntry entry{QDir(directory).filePath(file), QByteArray::fromHex(hash.toLatin1()),
                        problemWithFile(file, directory)};
    static const QRegularExpression sha256Hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    // QByteArray::fromHex skips characters that are not hex digits, so a damaged text would still
    // yield some bytes. Asking for 64 digits ensures a 32-byte hash for restorePictures to compare
    // with.
    if (entry.problem.isEmpty() && !sha256Hex.match(hash).hasMatch())
        entry.problem = QStringLiteral("the backup records no content hash for it");
    return entry;
}

// The manifest of the backup in directory; only a plain file inside it counts.
QHash<QString, ManifestEntry> readManifest(const QString &directory)
{
    const QString path = QDir(directory).filePath(ManifestFileName);
    const QFileInfo info(path);
    QHash<QString, ManifestEntry> entries;
    QFile file(path);
    // isFile() follows links, hence the separate link test. A manifest that is unusable, oversized
    // or malformed gives no entries instead of an error; planPictureRestore then refuses the
    // pictures whose names it finds in the backup and counts the others as missing.
    if (info.isSymLink() || !info.isFile() || info.size() > ManifestSizeLimit ||
        !file.open(QIODevice::ReadOnly))
        return entries;
    const QJsonArray pictures = QJsonDocument::fromJson(file.readAll())
                                    .object()
                                    .value(QStringLiteral("pictures"))
                                    .toArray();
    for (const QJsonValue &value : pictures) {
        const QJsonObject picture = value.toObject();
        entries.insert(picture.value(QStringLiteral("picLoc")).toString(),
                       manifestEntry(picture, directory));
    }
    return entries;
}

QString refusal(const QString &picLoc, const QString &why)
{
    return QDir::toNativeSeparators(picLoc) + QStringLiteral(": ") + why;
}

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An unreadable file gives an empty hash. It cannot equal the 32-byte hash of a planned
    // picture, so placement treats such a file as a different one and leaves it alone.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

// Where a picture goes: its PicLoc, or when a different file is there, the first numbered
// name beside it that is free or already holds this picture. A link is written through.
struct Placement
{
    QString path;
    bool needsCopy = true; // false when the picture is already there
    bool beside = false;
};

Placement placement(const PictureCopy &copy, QSet<QString> &taken)
{
    QString candidate = copy.target;
    for (int number = 2;; ++number) {
        const bool beside = candidate != copy.target;
        if (!taken.contains(candidate)) {
            if (!QFileInfo::exists(candidate)) {
                taken.insert(candidate);
                return {candidate, true, beside};
            }
            if (QFileInfo(candidate).isFile() && sha256Of(candidate) == copy.sha256)
                return {candidate, false, beside};
        }
        candidate = numberedName(copy.target, number);
    }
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

Job restoreDatabase(const QString &source, const QString &password, const QString &shownName)
{
    return [source, password, shownName](QPromise<JobResult> &promise) {
        if (!QFileInfo::exists(source))
            throw files::FileError(files::FileNotFound, QStringLiteral("Not found: ") + source);
        const auto hold = holdCatalogue();
        files::CopyBatch batch(files::CopyBatch::LinkAtTarget::WriteThrough);
        batch.stage(source, programDatabase(), false, thousandths(promise));
        // The copy itself is judged, so what is put in place is what was checked.
        catalogue::requireCatalogueFile(batch.temporaryOf(programDatabase()), password,
                                        db::InspectionDepth::Integrity, shownName);
        // Comes after the check, which throws on a refusal and so leaves the present catalogue
        // with its journals, and before the commit, so that the new file never lies beside
        // journals of the old one.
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
        if (picLocs.isEmpty())
            throw db::DbError(db::NoCurrentRecord, QStringLiteral("No current record."));
        const LinkedFiles linked = linkedFiles(picLocs);
        const QStringList names = storedNames(linked.paths, directory);
        JobResult result;
        result.total = int(picLocs.size());
        for (const QString &picLoc : picLocs) {
            if (linked.fileOf.value(picLoc) < 0)
                result.missed << QDir::toNativeSeparators(picLoc);
        }
        result.missing = int(result.missed.size());
        promise.setProgressRange(0, result.total + 2);
        files::CopyBatch batch;
        const std::optional<std::vector<files::CopyBatch::Copied>> saved =
            stagePictures(batch, linked.paths, names, directory, promise);
        if (!saved)
            return result;
        batch.stageData(QJsonDocument(QJsonObject{{QStringLiteral("pictures"),
                                                   manifestOf(linked, names, *saved)}})
                            .toJson(),
                        QDir(directory).filePath(ManifestFileName));
        batch.stage(programDatabase(), QDir(directory).filePath(DatabaseFileName));
        batch.commit();
        return result;
    };
}

Job planPictureRestore(const QString &directory, const QString &password)
{
    return [directory, password](QPromise<JobResult> &) {
        const QString backup = QDir(directory).filePath(DatabaseFileName);
        catalogue::requireCatalogueFile(backup, password, db::InspectionDepth::Integrity,
                                        backupCatalogueShown(directory));
        const QStringList picLocs = linkedPictures(backup, password);
        const QHash<QString, ManifestEntry> manifest = readManifest(directory);
        auto plan = std::make_shared<PicturePlan>();
        plan->total = int(picLocs.size());
        QHash<QString, size_t> copyOf; // a file in one spelling: its copy
        for (const QString &picLoc : picLocs) {
            const QString target = catalogue::pictureFilePath(picLoc);
            if (!QDir::isAbsolutePath(target)) {
                ++plan->missing;
                plan->absent << QDir::toNativeSeparators(picLoc);
                continue;
            }
            const QString file = catalogue::canonicalPictureFilePath(picLoc);
            if (const auto known = copyOf.constFind(file); known != copyOf.cend()) {
                ++plan->copies[*known].entries;
                continue;
            }
            const auto listed = manifest.constFind(picLoc);
            const QString sameName = QDir(directory).filePath(catalogue::pictureFileName(picLoc));
            if (listed != manifest.cend() && !listed->problem.isEmpty()) {
                plan->refused << refusal(picLoc, listed->problem);
            } else if (listed == manifest.cend() && shared::fileExists(sameName)) {
                plan->refused << refusal(picLoc, QStringLiteral("the backup's list of pictures "
                                                                "does not hold it"));
            } else if (listed == manifest.cend() || !shared::fileExists(listed->source)) {
                ++plan->missing;
                plan->absent << QDir::toNativeSeparators(picLoc);
                plan->missingFolders << directoryOf(target);
            } else {
                copyOf.insert(file, plan->copies.size());
                plan->copies.push_back({listed->source, target, listed->sha256, 1});
                ++plan->folders[QDir::toNativeSeparators(directoryOf(target))];
            }
        }
        plan->missing += int(plan->refused.size());
        JobResult result;
        result.total = plan->total;
        result.missing = plan->missing;
        result.plan = std::move(plan);
        return result;
    };
}

Job restorePictures(std::shared_ptr<const PicturePlan> plan)
{
    return [plan](QPromise<JobResult> &promise) {
        const auto hold = holdCatalogue();
        JobResult result;
        result.total = plan->total;
        result.missing = plan->missing;
        result.missed = plan->absent + plan->refused;
        promise.setProgressRange(0, result.total + 2);
        for (const PictureCopy &copy : plan->copies)
            files::makePath(directoryOf(copy.target));
        for (const QString &folder : plan->missingFolders)
            files::makePath(folder);
        std::vector<files::CopyBatch::Request> requests;
        std::vector<const PictureCopy *> requested;
        QSet<QString> taken;
        for (const PictureCopy &copy : plan->copies) {
            if (promise.isCanceled())
                return result;
            // The backup may have changed since the plan was made.
            if (const QString problem = problemWithFile(QFileInfo(copy.source).fileName(),
                                                        QFileInfo(copy.source).path());
                !problem.isEmpty()) {
                result.missing += copy.entries;
                result.missed << refusal(copy.target, problem);
                continue;
            }
            const Placement place = placement(copy, taken);
            if (place.beside)
                result.keptBeside << QDir::toNativeSeparators(copy.target) +
                                         QStringLiteral(" kept; restored as ") +
                                         QDir::toNativeSeparators(place.path);
            if (place.needsCopy) {
                requests.push_back({copy.source, place.path, true});
                requested.push_back(&copy);
            }
        }
        files::CopyBatch batch(files::CopyBatch::LinkAtTarget::WriteThrough);
        std::atomic_int done{0};
        const auto copies = batch.stageAll(requests, CopyWorkers, [&](size_t index) {
            promise.setProgressValueAndText(++done, QFileInfo(requested[index]->target).fileName());
            return !promise.isCanceled();
        });
        if (promise.isCanceled())
            return result;
        // A stored file that is not what was saved is never put in place.
        for (size_t i = 0; i < requests.size(); ++i) {
            if (copies[i].sha256 != requested[i]->sha256) {
                batch.drop(requests[i].target);
                result.missing += requested[i]->entries;
                result.missed << refusal(requested[i]->target,
                                         QStringLiteral("its stored file differs from the "
                                                        "backup's record of it"));
            }
        }
        batch.commit();
        return result;
    };
}

QString backupCatalogueShown(const QString &directory)
{
    return DatabaseFileName + QStringLiteral(" in ") + QDir::toNativeSeparators(directory);
}

QString numberedName(const QString &path, int number)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return QDir(info.path())
        .filePath(info.completeBaseName() + QStringLiteral(" (") + QString::number(number) +
                  QLatin1Char(')') + suffix);
}

} // namespace recovery
