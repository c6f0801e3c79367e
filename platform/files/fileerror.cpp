/*
 * Translates errno values into numbered errors and throws them with the system's text followed by
 * the path.
 */
#include "fileerror.h"

#include <cerrno>
#include <cstring>

namespace files {

int errorNumberFor(int error, bool readingSource)
{
    switch (error) {
    case ENOENT:
        return readingSource ? FileNotFound : Other;
    case EIO:
        return DeviceIO;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return PermissionDenied;
    case ENOMEDIUM:
        return DiskNotReady;
    case ENODEV:
    case ENXIO:
        return DeviceUnavailable;
    case EEXIST:
        return PathFileAccess;
    default:
        return Other;
    }
}

void throwSystemError(int error, const QString &path, bool readingSource)
{
    // The caller hands errno over by value, so the string calls here cannot disturb the number
    // even if they change errno.
    throw FileError(errorNumberFor(error, readingSource),
                    QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": ") + path);
}

} // namespace files
