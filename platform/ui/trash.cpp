#include "trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ui {

bool moveToTrash(const QString &path)
{
    // Without a home trash Qt 6.4 "trashes" into files/ and info/ under the working directory
    // and reports success; a trash that cannot be made is no trash.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (home.isEmpty() || !QDir().mkpath(home + QStringLiteral("/Trash/files")) ||
        !QDir().mkpath(home + QStringLiteral("/Trash/info")))
        return false;
    QFile file(path);
    if (!file.moveToTrash())
        return false;
    if (QDir::isRelativePath(file.fileName())) {
        QFile::rename(file.fileName(), path);
        return false;
    }
    return true;
}

} // namespace ui
