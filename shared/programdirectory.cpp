#include "programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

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
#ifdef Q_OS_UNIX
    // One stat() and a look at the name: the broken-link walk asks this a million times. A
    // name with a NUL in it is none the file system takes.
    if (path.contains(QChar(0)))
        return false;
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return !QStringView(path)
                .mid(path.lastIndexOf(QLatin1Char('/')) + 1)
                .startsWith(QLatin1Char('.'));
#else
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
#endif
}

} // namespace shared
