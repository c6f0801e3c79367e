#include "entrypicture.h"

#include "platform/ui/picturecache.h"
#include "platform/ui/pictureloader.h"
#include "shared/programdirectory.h"

namespace catalogue {

namespace {

template <typename Load> QImage pictureOrPlaceholder(const QString &path, Load load)
{
    if (entryPictureExists(path)) {
        QImage picture = load(pictureFilePath(path));
        // A file that exists but loads as a null image falls through to the placeholder, just like
        // a missing one.
        if (!picture.isNull())
            return picture;
    }
    return load(shared::ProgramDirectory::resourceFilePath(PlaceholderFileName));
}

} // namespace

QImage entryPicture(const QString &path, const QSize &shownSize)
{
    return pictureOrPlaceholder(path, [&](const QString &file) {
        return ui::fittedPicture(ui::loadPicture(file, shownSize, Qt::KeepAspectRatio), shownSize);
    });
}

QImage cachedEntryPicture(const QString &path, const QSize &shownSize)
{
    return pictureOrPlaceholder(path, [&](const QString &file) {
        return ui::PictureCache::instance().load(file, shownSize);
    });
}

} // namespace catalogue
