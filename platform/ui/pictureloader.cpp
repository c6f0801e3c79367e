/*
 * Decodes pictures with QImageReader and fits them to a size. A decode refuses by format and
 * header first, then asks the reader for a reduced size, and scales the result once more if it is
 * still too large. Images already decoded can be fitted without touching the file, and a shown
 * size is worked out from the header alone.
 */
#include "pictureloader.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QThread>

namespace ui {
namespace {

// Pictures larger than this (decoded, in MB) are refused rather than risking the memory.
constexpr int DecodeLimitMB = 512;

} // namespace

QImage loadPicture(const QString &path, const QSize &shownSize, Qt::AspectRatioMode mode)
{
    if (QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread())
        qWarning("%s", UserInterfaceDecodeWarning); // a window would freeze while this runs
    QImageReader::setAllocationLimit(DecodeLimitMB);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QSize natural = reader.size();
    // The product is taken in 64 bits: 50000 x 50000 is 2.5 thousand million, more than an int
    // holds.
    if (natural.isValid() && qint64(natural.width()) * natural.height() > MaxPicturePixels)
        return {};
    if (natural.isValid() && shownSize.isValid()) {
        const QSize wanted = natural.scaled(shownSize, mode);
        // Only shrinking is left to the reader. A thin picture can round down to nothing, which
        // expandedTo prevents: 10000 x 10 kept in proportion inside 100 x 100 gives 100 x 0, so
        // 100 x 1 is asked for.
        if (wanted.width() < natural.width() || wanted.height() < natural.height())
            reader.setScaledSize(wanted.expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull() || !shownSize.isValid())
        return image;
    // Measured afresh, since the automatic transform may have swapped width and height after the
    // reader scaled.
    const QSize wanted = image.size().scaled(shownSize, mode);
    if (image.width() > wanted.width() || image.height() > wanted.height())
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage fittedPicture(const QImage &picture, const QSize &box)
{
    if (picture.isNull() || !box.isValid())
        return picture;
    const QSize fitted = picture.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return fitted == picture.size()
               ? picture
               : picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QSize pictureSize(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QSize natural = reader.size();
    if (!natural.isValid() || qint64(natural.width()) * natural.height() > MaxPicturePixels)
        return {};
    // The reader's size ignores orientation. The tested bit is also set for 270 degrees and for
    // mirrored quarter turns, so a stored 4000 x 3000 comes back as 3000 x 4000 for each of them.
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
               ? natural.transposed()
               : natural;
}

} // namespace ui
