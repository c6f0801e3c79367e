/*
 * Decides once where the programs, the user's data and the resources lie, and builds paths from
 * that decision. The first question about a folder settles the layout from the executables'
 * folder, unless setPath() or setExecutableDirectory() has set it before; either of them also
 * replaces an earlier decision. The shared state is read and written under its mutex. The file
 * checks at the end serve the decision too.
 */
#include "programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#ifndef SKYFOLIO_RELATIVE_RESOURCES
// Relative to the executables' folder; a build may define another value.
#define SKYFOLIO_RELATIVE_RESOURCES "../share/skyfolio"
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
    // The marker file is enough by itself, even in a read-only folder, while the catalogue counts
    // only where the folder can be written.
    const bool portable =
        fileExists(program.filePath(PortableMarkerFileName)) ||
        (fileExists(program.filePath(QStringLiteral("Skyfolio.mdb"))) && folder.isWritable());
    if (portable)
        return portableIn(executableDirectory);
    // Both programs name the same folder, whatever each one's application name is.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With executables in /usr/bin and the default resource path, cleanPath() turns
    // /usr/bin/../share/skyfolio into /usr/share/skyfolio.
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

// Returns a copy, so the caller holds no reference into the state after the lock is released.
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
    // Keeps folders() from deciding anew and overwriting these values.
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

std::optional<files::FileIdentity> existingFile(const QString &path)
{
    // Refused before the disk is asked, so even a file whose real name holds one of these
    // characters counts as absent.
    if (path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?')))
        return std::nullopt;
    const std::optional<files::FileIdentity> identity = files::fileIdentity(path);
    // The name starts after the last slash: in "a/.b" the slash is at 1 and the name ".b" at 2.
    // Without a slash lastIndexOf() gives -1, so the whole path is tested.
    if (!identity || !identity->normalFile ||
        QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1).startsWith(u'.'))
        return std::nullopt;
    return identity;
}

bool fileExists(const QString &path)
{
    return existingFile(path).has_value();
}

} // namespace shared
