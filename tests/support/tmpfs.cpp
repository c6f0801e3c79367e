/*
 * Mounts a tmpfs of a given size on a temporary directory and unmounts it on destruction; a failed
 * mount leaves a reason for the caller instead of stopping the run.
 */
#include "tmpfs.h"

#include <QProcess>

Tmpfs::Tmpfs(const QString &size, bool readOnly)
{
    QProcess mount;
    QStringList options{QStringLiteral("size=") + size};
    if (readOnly)
        options << QStringLiteral("ro");
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 options.join(QLatin1Char(',')), QStringLiteral("tmpfs"), path()});
    mounted_ = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit &&
               mount.exitCode() == 0;
    if (!mounted_)
        reason_ = QStringLiteral("cannot mount a tmpfs here (needs root): ") +
                  QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
}

Tmpfs::~Tmpfs()
{
    // This runs before the directory member is destroyed, which could not remove a directory that
    // is still a mount point.
    if (mounted_)
        QProcess::execute(QStringLiteral("umount"), {path()});
}

bool Tmpfs::remountReadOnly()
{
    return QProcess::execute(QStringLiteral("mount"),
                             {QStringLiteral("-o"), QStringLiteral("remount,ro"), path()}) == 0;
}
