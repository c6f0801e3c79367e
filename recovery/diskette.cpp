#include "diskette.h"

#include "platform/files/fileerror.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace recovery {
namespace {

const char *const DisketteVariable = "SKYFOLIO_DISKETTE_DIR";

} // namespace

QString disketteDirectory()
{
    const QString chosen = qEnvironmentVariable(DisketteVariable);
    return chosen.isEmpty() ? QStringLiteral("/media/floppy") : QDir::cleanPath(chosen);
}

void requireDiskette()
{
    const QString directory = disketteDirectory();
    const bool chosen = qEnvironmentVariableIsSet(DisketteVariable);
    // An empty mount point is only the directory a medium would be mounted on.
    if (!QFileInfo(directory).isDir() ||
        (!chosen && QStorageInfo(directory).rootPath() != directory))
        throw files::FileError(files::DiskNotReady, QStringLiteral("No medium in ") + directory);
}

} // namespace recovery
