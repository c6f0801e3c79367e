#include "entrypicture.h"

#include "catalogue/schema/photorecord.h"
#include "platform/ui/picturecache.h"
#include "platform/ui/pictureloader.h"
#include "shared/programdirectory.h"

#include <QFileInfo>

namespace catalogue {

bool isPictureLink(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String("*.jpg");
}

QString pictureFilePath(const QString &stored)
{
    return stored.trimmed();
}

std::optional<files::FileIdentity> entryPictureFile(const QString &stored)
{
    const QString path = pictureFilePath(stored);
    return isPictureLink(path) ? shared::existingFile(path) : std::nullopt;
}

bool entryPictureExists(const QString &stored)
{
    return entryPictureFile(stored).has_value();
}

bool entryPictureOffline(const QString &stored)
{
    const QString path = pictureFilePath(stored);
    return isPictureLink(path) && !entryPictureExists(path) &&
           !QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

PictureState pictureState(const QString &stored)
{
    if (!isPictureLink(stored))
        return PictureState::NoLink;
    if (entryPictureExists(stored))
        return PictureState::Present;
    return entryPictureOffline(stored) ? PictureState::Offline : PictureState::Missing;
}

QString pictureMark(PictureState state, const QString &storedMark)
{
    switch (state) {
    case PictureState::Present:
        return PictureMark;
    case PictureState::Offline:
        return storedMark;
    case PictureState::NoLink:
    case PictureState::Missing:
        break;
    }
    return {};
}

namespace {

template <typename Load> QImage pictureOrPlaceholder(const QString &path, Load load)
{
    if (entryPictureExists(path)) {
        QImage picture = load(pictureFilePath(path));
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
