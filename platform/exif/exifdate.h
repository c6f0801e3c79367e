#pragma once

#include <QDateTime>
#include <QString>

namespace exif {

// When the picture was taken, as its EXIF DateTimeOriginal says, read from the file's
// metadata without decoding its pixels (JPEG, TIFF, PNG, WebP and raw formats). Invalid when
// the file has no such date, holds a malformed one, is no picture or is damaged.
QDateTime dateTimeOriginal(const QString &path);

} // namespace exif
