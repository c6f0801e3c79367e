#include "exifdate.h"

// Exiv2 0.27 still hands images out in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace exif {
namespace {

std::string dateTextOf(const QString &path)
{
    // Damaged files are common among pictures; what exiv2 says of them is for no one.
    static const bool muted = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return true;
    }();
    Q_UNUSED(muted);
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    const Exiv2::ExifData &data = image->exifData();
    const auto found = data.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    return found == data.end() ? std::string() : found->toString();
}

} // namespace

QDateTime dateTimeOriginal(const QString &path)
{
    try {
        return QDateTime::fromString(QString::fromStdString(dateTextOf(path)).trimmed(),
                                     QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    } catch (const std::exception &) { // exiv2 throws on damaged and unknown files
        return {};
    }
}

} // namespace exif

#pragma GCC diagnostic pop
