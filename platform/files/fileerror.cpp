#include "fileerror.h"

#include <QFile>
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

QString failureCause(const QFileDevice &file, int systemError)
{
    static const QString none = QFile().errorString();
    const QString qt = file.errorString();
    const QString system =
        systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : QString();
    if (qt.isEmpty() || qt == none)
        return system.isEmpty() ? qt : system;
    if (system.isEmpty() || qt.contains(system))
        return qt;
    // Qt's own words ("Existing file ... is not writable") do not say why.
    return QStringLiteral("%1 (%2)").arg(qt, system);
}

} // namespace files
