#pragma once

#include "worker.h"

#include <QMap>
#include <vector>

namespace recovery {

// The manifest beside a picture backup: each PicLoc with its stored name, size and SHA-256.
inline const QString ManifestFileName = QStringLiteral("Skyfolio-pictures.json");

// One picture a restore copies back: a file of the backup, checked against its recorded hash.
struct PictureCopy
{
    QString source;
    QString target; // the file the entries' PicLoc leads to
    QByteArray sha256;
    int entries = 0; // entries linking it
};

// What a picture restore will do, worked out before anything is written.
struct PicturePlan
{
    std::vector<PictureCopy> copies;
    QMap<QString, int> folders; // pictures going into each folder
    QStringList missingFolders; // folders of missing pictures, made as well
    int total = 0;              // entries linking a picture
    int missing = 0;            // of them with no picture in the backup
    QStringList absent;         // the PicLocs of those not refused
    QStringList refused;        // pictures whose backup record cannot be trusted, with why
};

// Each copy holds the catalogue exclusively while it runs, so Skyfolio cannot start
// meanwhile, and one already running stops it with error 70.

// Copies the catalogue to target; progress in thousandths.
Job saveDatabase(const QString &target);
// Copies source beside the program's catalogue and puts it in place only when it opens as a
// catalogue (with password when protected); shownName names source in a refusal.
Job restoreDatabase(const QString &source, const QString &password, const QString &shownName);
// The linked pictures flat into directory, then the manifest and the catalogue.
Job backupPictures(const QString &directory);
// Reads the backup's catalogue and manifest in directory and plans the picture restore.
Job planPictureRestore(const QString &directory, const QString &password);
// Copies the planned pictures back, keeping a different file already at a PicLoc.
Job restorePictures(std::shared_ptr<const PicturePlan> plan);

// How a restore names the catalogue of the backup in directory.
QString backupCatalogueShown(const QString &directory);

// "a.jpg" restored beside a different "a.jpg" is "a (2).jpg", or the next number free.
QString numberedName(const QString &path, int number);

} // namespace recovery
