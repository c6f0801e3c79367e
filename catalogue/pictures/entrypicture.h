#pragma once

#include <QImage>
#include <QString>

namespace catalogue {

inline const QString PlaceholderFileName = QStringLiteral("no.jpg");

// A stored picture path counts as a link unless it is empty or "*.jpg", what an unfinished
// file choice leaves behind.
bool isPictureLink(const QString &path);

// An entry's picture decoded at the size it is shown, or the placeholder "no.jpg" when the
// entry links nothing, the file is missing, or it is not a picture.
QImage entryPicture(const QString &path, const QSize &shownSize,
                    Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);

// The same stretched to size through the picture caches; for the picture windows, which
// show the same pictures again and again.
QImage cachedEntryPicture(const QString &path, const QSize &shownSize);

} // namespace catalogue
