#pragma once

#include <QImage>
#include <QString>

namespace ui {

// Pictures declaring more pixels than this are refused before decoding: a tiny file can
// declare gigapixels and cost seconds of CPU and gigabytes even when decoded scaled down.
inline constexpr qint64 MaxPicturePixels = 250'000'000;

// Warned when a picture is decoded on the user-interface thread; tests fail on it.
inline constexpr const char *UserInterfaceDecodeWarning =
    "picture decoded on the user-interface thread";

// Decodes a picture no larger than it will be shown: JPEG decoding scales while reading,
// so a 12-megapixel photograph for a small box costs a fraction of a full decode. A file
// that is not a picture, or too large to decode safely, gives a null image.
QImage loadPicture(const QString &path, const QSize &shownSize,
                   Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);

// The picture scaled, up or down, to the largest size that fits inside box with its
// proportions kept: every window draws pictures this way, so none is ever distorted.
QImage fittedPicture(const QImage &picture, const QSize &box);

// The size a picture shows at, read from its header (orientation applied); invalid for a
// file that is not a picture or declares more than MaxPicturePixels.
QSize pictureSize(const QString &path);

} // namespace ui
