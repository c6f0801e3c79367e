#include "entrypicture.h"

#include "platform/ui/pictureloader.h"
#include "shared/programdirectory.h"

namespace catalogue {

bool isPictureLink(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String("*.jpg");
}

QImage entryPicture(const QString &path, const QSize &shownSize, Qt::AspectRatioMode mode)
{
    if (isPictureLink(path) && shared::fileExists(path)) {
        const QImage picture = ui::loadPicture(path, shownSize, mode);
        if (!picture.isNull())
            return picture;
    }
    return ui::loadPicture(shared::ProgramDirectory::filePath(PlaceholderFileName), shownSize, mode);
}

} // namespace catalogue
