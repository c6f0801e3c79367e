#pragma once

#include "catalogue/schema/picturefile.h"

#include <QImage>
#include <QString>

namespace catalogue {

inline const QString PlaceholderFileName = QStringLiteral("no.jpg");

// An entry's picture decoded and fitted inside the box it is shown in, its proportions kept,
// or the placeholder "no.jpg" when the entry links nothing, the file is missing, or it is not
// a picture.
QImage entryPicture(const QString &path, const QSize &shownSize);

// The same through the picture caches; for the picture windows, which
// show the same pictures again and again.
QImage cachedEntryPicture(const QString &path, const QSize &shownSize);

} // namespace catalogue
