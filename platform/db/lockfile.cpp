#include "lockfile.h"

#include "dberror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

struct LockEntry
{
    QString path;
    int fd = -1;
    int users = 0;
    int exclusiveUsers = 0;
};

// Never destroyed: connections may still be released during static destruction.
QMutex &registryMutex()
{
    static auto *mutex = new QMutex;
    return *mutex;
}

QHash<QString, LockEntry> &registry()
{
    static auto *entries = new QHash<QString, LockEntry>;
    return *entries;
}

bool setLock(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_SETLK, &lock) == 0;
}

// A departing user holds the write lock for a moment while it checks whether it is the
// last one; a few short retries keep that moment from being reported as "in use".
bool lockBriefly(int fd, short type)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (setLock(fd, type))
            return true;
        QThread::msleep(10);
    }
    return false;
}

bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened = {}, onDisk = {};
    return fstat(fd, &opened) == 0 && stat(path.constData(), &onDisk) == 0 &&
           opened.st_ino == onDisk.st_ino && opened.st_dev == onDisk.st_dev;
}

void writeUserLine(int fd)
{
    const QByteArray line = QSysInfo::machineHostName().toUtf8() + ' ' +
                            QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (lseek(fd, 0, SEEK_END) >= 0 && write(fd, line.constData(), line.size()) < 0) {
        // The lock itself is what counts; the text is informative only.
    }
}

[[noreturn]] void throwInUse(int number, const QString &databasePath)
{
    const QString name = QFileInfo(databasePath).fileName();
    if (number == OpenedExclusively)
        throw DbError(number, QStringLiteral("You attempted to open a database that is already "
                                             "opened exclusively by another user: '%1'.")
                                  .arg(name));
    throw DbError(number, QStringLiteral("Could not use '%1'; file already in use.").arg(name));
}

// Opens and locks the lock file, retrying when a departing user removed it meanwhile.
int openLocked(const QString &lockPath, const QString &databasePath, bool exclusive)
{
    const QByteArray nativePath = QFile::encodeName(lockPath);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = open(nativePath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            throw DbError(CannotOpenNoPermission,
                          QStringLiteral("Cannot create the lock file '%1'.").arg(lockPath));
        if (!lockBriefly(fd, exclusive ? F_WRLCK : F_RDLCK)) {
            close(fd);
            throwInUse(exclusive ? FileInUse : OpenedExclusively, databasePath);
        }
        if (sameFile(fd, nativePath)) {
            writeUserLine(fd);
            return fd;
        }
        close(fd);
    }
    throwInUse(FileInUse, databasePath);
}

bool processRuns(qint64 pid)
{
    return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// True when each line is "host pid" of this host and a process that is gone.
bool onlyDeadLocalUsers(const QByteArray &content)
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QList<QByteArray> lines = content.trimmed().split('\n');
    if (content.trimmed().isEmpty())
        return false;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        bool isNumber = false;
        const qint64 pid = fields.size() == 2 ? fields.at(1).toLongLong(&isNumber) : 0;
        if (!isNumber || fields.at(0) != host || processRuns(pid))
            return false;
    }
    return true;
}

QByteArray readAll(int fd)
{
    QByteArray content;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = pread(fd, buffer, sizeof buffer, off_t(content.size()))) > 0 &&
           content.size() < (1 << 20))
        content.append(buffer, n);
    return content;
}

} // namespace

bool LockHandle::removeIfStale(const QString &databasePath)
{
    const QString lockPath = lockFilePath(databasePath);
    const QByteArray path = QFile::encodeName(lockPath);
    QMutexLocker locker(&registryMutex());
    // Ours and in use; also, closing a second descriptor would drop this process's locks.
    if (registry().contains(lockPath))
        return false;
    const int fd = open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Holding the write lock while deciding keeps a program that starts meanwhile out.
    const bool stale =
        setLock(fd, F_WRLCK) && sameFile(fd, path) && onlyDeadLocalUsers(readAll(fd));
    if (stale)
        unlink(path.constData());
    close(fd);
    return stale;
}

QString LockHandle::lockFilePath(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
           QStringLiteral(".ldb");
}

std::unique_ptr<LockHandle> LockHandle::acquire(const QString &databasePath, bool exclusive)
{
    const QString lockPath = lockFilePath(databasePath);
    QMutexLocker locker(&registryMutex());
    auto it = registry().find(lockPath);
    if (it == registry().end()) {
        LockEntry entry;
        entry.path = lockPath;
        entry.fd = openLocked(lockPath, databasePath, exclusive);
        it = registry().insert(lockPath, entry);
    } else if (exclusive && it->exclusiveUsers == 0 && !setLock(it->fd, F_WRLCK)) {
        throwInUse(FileInUse, databasePath);
    }
    ++it->users;
    if (exclusive)
        ++it->exclusiveUsers;
    return std::unique_ptr<LockHandle>(new LockHandle(lockPath, exclusive));
}

LockHandle::~LockHandle()
{
    QMutexLocker locker(&registryMutex());
    auto it = registry().find(key_);
    if (it == registry().end())
        return;
    --it->users;
    if (exclusive_ && --it->exclusiveUsers == 0 && it->users > 0)
        setLock(it->fd, F_RDLCK);
    if (it->users == 0) {
        // Only the last user of any process may remove the file.
        if (setLock(it->fd, F_WRLCK))
            unlink(QFile::encodeName(it->path).constData());
        close(it->fd);
        registry().erase(it);
    }
}

} // namespace db
