#include "programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace shared {
namespace {

QString &overridden()
{
    static QString path;
    return path;
}

} // namespace

QString ProgramDirectory::path()
{
    return overridden().isEmpty() ? QCoreApplication::applicationDirPath() : overridden();
}

QString ProgramDirectory::filePath(const QString &fileName)
{
    return QDir(path()).filePath(fileName);
}

void ProgramDirectory::setPath(const QString &path)
{
    overridden() = path;
}

bool fileExists(const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?')))
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

} // namespace shared
