#pragma once

#include "platform/files/fileops.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace catalogue {

// How an entry's PicLoc leads to a file, for both programs: the picture windows and the Pic
// mark, the broken-link walk, the unused-picture check, "Add pictures…", the moved-picture
// search, the path mapping and Recovery's backup and restore all read it here, so a file one
// of them finds is the file every other one finds.

// A stored picture path counts as a link unless it is empty or "*.jpg", what an unfinished
// file choice leaves behind.
bool isPictureLink(const QString &path);

// True for "C:\..." and "\\server\..." paths.
bool isWindowsPath(const QString &path);

// The path of the file a stored picture path names. Blanks around it are no part of it: the
// system the catalogues come from dropped them when opening the file. "\" separates folders
// as "/" does, since the catalogues come from Windows; a path of a Windows drive or share
// stays as it is, as only a mapping (mappedPictureFilePath) makes it a path of this computer.
QString pictureFilePath(const QString &stored);

// The file name that path ends in: what follows its last "/" or "\".
QString pictureFileName(QStringView stored);
// The same of a path as the catalogue file holds it (UTF-8); only the name is decoded.
QString pictureFileName(QByteArrayView storedUtf8);

// That path in one spelling, so that two entries naming one file give one text: where the
// file exists, its canonical path ("." and doubled separators gone, links followed); where
// only its folder does, the folder's canonical path and the name; else the cleaned path.
QString canonicalPictureFilePath(const QString &stored);

// The one rule for "this entry's picture file exists", and which file it is: a normal file,
// not hidden, reached by however the path is spelled.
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

// The path of this computer a stored Windows path gets when its prefix ("C:\Slides\", letter
// case ignored) is mapped to folder, "/" between folders; empty when it has another prefix.
QString mappedPictureFilePath(const QString &stored, const QString &prefix, const QString &folder);

} // namespace catalogue
