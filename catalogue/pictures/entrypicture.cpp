#include "entrypicture.h"

#include "platform/ui/picturecache.h"
#include "platform/ui/pictureloader.h"
#include "shared/programdirectory.h"

namespace catalogue {

bool isPictureLink(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String("*.jpg");
}

namespace {

template <typename Load> QImage pictureOrPlaceholder(const QString &path, Load load)
{
    if (isPictureLink(path) && shared::fileExists(path)) {
        QImage picture = load(path);
        if (!picture.isNull())
            return picture;
    }
    return load(shared::ProgramDirectory::resourceFilePath(PlaceholderFileName));
}

} // namespace

QImage entryPicture(const QString &path, const QSize &shownSize, Qt::AspectRatioMode mode)
{
    return pictureOrPlaceholder(
        path, [&](const QString &file) { return ui::loadPicture(file, shownSize, mode); });
}

QImage cachedEntryPicture(const QString &path, const QSize &shownSize)
{
    return pictureOrPlaceholder(path, [&](const QString &file) {
        return ui::PictureCache::instance().load(file, shownSize);
    });
}

} // namespace catalogue
