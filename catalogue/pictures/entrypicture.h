#pragma once

#include "platform/files/fileops.h"

#include <QImage>
#include <QString>
#include <optional>

namespace catalogue {

inline const QString PlaceholderFileName = QStringLiteral("no.jpg");

// A stored picture path counts as a link unless it is empty or "*.jpg", what an unfinished
// file choice leaves behind.
bool isPictureLink(const QString &path);

// The file a stored picture path names. Blanks around it are no part of it: the system the
// catalogues come from dropped them when opening the file, and the picture lists trim them.
QString pictureFilePath(const QString &stored);

// The one rule for "this entry's picture file exists", and which file it is: the preview and
// the Pic mark, the picture lists, the broken-link walk and the unused-picture check all ask
// it, so a file one of them shows is never one another calls unused.
std::optional<files::FileIdentity> entryPictureFile(const QString &stored);
bool entryPictureExists(const QString &stored);

// The picture is missing because its folder is (an unplugged disk, a moved folder), not
// because the file went: its mark is kept until the folder is back.
bool entryPictureOffline(const QString &stored);

// What a stored picture path links to, as far as the Pic mark is concerned.
enum class PictureState {
    NoLink,  // empty or "*.jpg"
    Present, // the file exists
    Offline, // its folder is away: the file is not known to be gone
    Missing, // the file is gone
};
PictureState pictureState(const QString &stored);

// The Pic mark rule: "x" while the file exists, the mark the table holds while the file is
// offline, empty otherwise.
QString pictureMark(PictureState state, const QString &storedMark);

// An entry's picture decoded and fitted inside the box it is shown in, its proportions kept,
// or the placeholder "no.jpg" when the entry links nothing, the file is missing, or it is not
// a picture.
QImage entryPicture(const QString &path, const QSize &shownSize);

// The same through the picture caches; for the picture windows, which
// show the same pictures again and again.
QImage cachedEntryPicture(const QString &path, const QSize &shownSize);

} // namespace catalogue
