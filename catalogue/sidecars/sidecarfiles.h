#pragma once

#include "platform/db/dberror.h"
#include "platform/db/select.h"
#include "sidecarfields.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace catalogue {

// Where a picture's sidecar lies: "photo.jpg.xmp", which digiKam and darktable read, or
// "photo.xmp" as Lightroom names it.
enum class SidecarNaming { AfterPictureName, InsteadOfSuffix };

// The naming as sidecars.ini and make-catalogue spell it: "photo.jpg.xmp" or "photo.xmp".
QString namingName(SidecarNaming naming);
std::optional<SidecarNaming> namingNamed(const QString &name);

QString sidecarPath(const QString &picture, SidecarNaming naming);

// The sidecar that tells of the picture: under the naming's name, else under the other.
// Empty when there is none.
QString existingSidecar(const QString &picture, SidecarNaming naming);

inline const QString SidecarSettingsFileName = QStringLiteral("sidecars.ini");

struct SidecarSettings
{
    SidecarNaming naming = SidecarNaming::AfterPictureName;
    bool keepUpToDate = false; // write an entry's sidecar after each stored change

    static SidecarSettings read(const QString &path);
    // False when the file could not be written.
    bool write(const QString &path) const;
};

// Writes the packet of one picture's sidecar: the existing sidecar with the entry's facts
// merged in, written whole and renamed into place. The picture is never touched. A sidecar
// that cannot be read, or that holds the merged packet already, is left as it is. Returns the
// cause of a failure.
std::optional<QString> writeSidecar(const QString &sidecar, const EntryValues &entry);

struct SidecarFailure
{
    QString path;  // the sidecar
    QString cause; // why it was not written
};

struct SidecarWriting
{
    qint64 written = 0;
    qint64 picturesMissing = 0; // linked pictures whose file is not there: nothing to go beside
    qint64 sharedPictures =
        0; // entries after the first of a picture or sidecar: the first one's is written
    std::vector<SidecarFailure> failures;
    bool cancelled = false;
    std::optional<db::DbError> error; // the catalogue could not be read
};

// Entries done of entries to do; called at most ten times a second and at the end.
using SidecarProgress = std::function<void(qint64 done, qint64 total)>;

// Writes the sidecars of the source's entries that link a picture, reading them on a
// connection of its own.
SidecarWriting writeSidecars(const QString &databasePath, const db::Select &source,
                             SidecarNaming naming, const std::atomic_bool &cancel,
                             const SidecarProgress &progress);
// The same for the entries of the given row ids.
SidecarWriting writeSidecars(const QString &databasePath, const std::vector<qint64> &entries,
                             SidecarNaming naming, const std::atomic_bool &cancel,
                             const SidecarProgress &progress);

} // namespace catalogue
