#pragma once

#include <QImage>
#include <QString>

namespace ui {

// Decodes a picture no larger than it will be shown: JPEG decoding scales while reading,
// so a 12-megapixel photograph for a small box costs a fraction of a full decode. A file
// that is not a picture, or too large to decode safely, gives a null image.
QImage loadPicture(const QString &path, const QSize &shownSize,
                   Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);

} // namespace ui
