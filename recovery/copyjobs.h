#pragma once

#include "worker.h"

namespace recovery {

// The manifest beside a picture backup: each PicLoc with its stored name, size and SHA-256.
inline const QString ManifestFileName = QStringLiteral("Skyfolio-pictures.json");

// Each copy holds the catalogue exclusively while it runs, so Skyfolio cannot start
// meanwhile, and one already running stops it with error 70.

// Copies the catalogue to target; progress in thousandths.
Job saveDatabase(const QString &target);
// Checks that source is a catalogue, then puts it in place of the program's.
Job restoreDatabase(const QString &source);
// The linked pictures flat into directory, then the manifest and the catalogue.
Job backupPictures(const QString &directory);
// Every linked picture of the catalogue back to its PicLoc from directory.
Job restorePictures(const QString &directory);

} // namespace recovery
