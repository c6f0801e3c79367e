#include "programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#ifndef SKYFOLIO_RELATIVE_RESOURCES
#define SKYFOLIO_RELATIVE_RESOURCES "../share/skyfolio"
#endif

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace shared {
namespace {

struct Folders
{
    ProgramDirectory::Layout layout = ProgramDirectory::Layout::Portable;
    QString program;
    QString data;
    QString resource;
};

Folders portableIn(const QString &folder)
{
    return {ProgramDirectory::Layout::Portable, folder, folder, folder};
}

Folders decideFor(const QString &executableDirectory)
{
    const QDir program(executableDirectory);
    const QFileInfo folder(executableDirectory);
    const bool portable =
        fileExists(program.filePath(PortableMarkerFileName)) ||
        (fileExists(program.filePath(QStringLiteral("Skyfolio.mdb"))) && folder.isWritable());
    if (portable)
        return portableIn(executableDirectory);
    // Both programs name the same folder, whatever each one's application name is.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {ProgramDirectory::Layout::Installed, executableDirectory,
            QDir(dataHome).filePath(QStringLiteral("Skyfolio")),
            QDir::cleanPath(program.filePath(QStringLiteral(SKYFOLIO_RELATIVE_RESOURCES)))};
}

// Decided once; workers read it while the windows run.
struct State
{
    QMutex mutex;
    bool decided = false;
    Folders folders;
};

State &state()
{
    static State value;
    return value;
}

Folders folders()
{
    State &s = state();
    const QMutexLocker lock(&s.mutex);
    if (!s.decided) {
        s.folders = decideFor(QCoreApplication::applicationDirPath());
        s.decided = true;
    }
    return s.folders;
}

void setFolders(const Folders &folders)
{
    State &s = state();
    const QMutexLocker lock(&s.mutex);
    s.folders = folders;
    s.decided = true;
}

} // namespace

ProgramDirectory::Layout ProgramDirectory::layout()
{
    return folders().layout;
}

QString ProgramDirectory::path()
{
    return folders().program;
}

QString ProgramDirectory::programFilePath(const QString &fileName)
{
    return QDir(path()).filePath(fileName);
}

QString ProgramDirectory::dataPath()
{
    return folders().data;
}

QString ProgramDirectory::dataFilePath(const QString &fileName)
{
    return QDir(dataPath()).filePath(fileName);
}

QString ProgramDirectory::windowPlacesFilePath()
{
    return dataFilePath(QStringLiteral("windows.ini"));
}

QString ProgramDirectory::resourcePath()
{
    return folders().resource;
}

QString ProgramDirectory::resourceFilePath(const QString &fileName)
{
    return QDir(resourcePath()).filePath(fileName);
}

void ProgramDirectory::setPath(const QString &path)
{
    setFolders(portableIn(path));
}

void ProgramDirectory::setExecutableDirectory(const QString &executableDirectory)
{
    setFolders(decideFor(executableDirectory.isEmpty() ? QCoreApplication::applicationDirPath()
                                                       : executableDirectory));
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
