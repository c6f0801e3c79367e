#include "fileops.h"

#include "faults.h"
#include "fileerror.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Returns the errno instead of throwing, so that makePath() can accept a directory that already
// exists.
int makeOne(const QString &path)
{
    if (const int error = Faults::injected(Call::MakeDirectory))
        return error;
    return ::mkdir(native(path).constData(), 0777) == 0 ? 0 : errno;
}

} // namespace

std::optional<FileIdentity> fileIdentity(const QString &path)
{
    // One stat(): the broken-link walk asks this a million times. A name with a NUL in it is
    // none the file system takes.
    if (path.isEmpty() || path.contains(QChar(0)))
        return std::nullopt;
    struct stat info = {};
    // constData() is read up to the first NUL, so without the check above a longer name would be
    // looked up by its first part.
    if (::stat(native(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino), S_ISREG(info.st_mode)};
}

bool sameFile(const QString &first, const QString &second)
{
    const std::optional<FileIdentity> a = fileIdentity(first);
    // Two missing files have equal empty results, hence the test of the first.
    return a && a == fileIdentity(second);
}

void makeDirectory(const QString &path)
{
    if (const int error = makeOne(path))
        throwSystemError(error, path);
}

void makePath(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    qsizetype end = 0;
    while (end >= 0) {
        // For /a/b the levels are /a and then /a/b; the failed search sets end to -1 and makes
        // that round the last.
        end = clean.indexOf(QLatin1Char('/'), end + 1);
        const QString level = end < 0 ? clean : clean.left(end);
        if (QFileInfo(level).isDir())
            continue;
        // EEXIST with a directory in place means another process made it after the check above.
        if (const int error = makeOne(level);
            error && !(error == EEXIST && QFileInfo(level).isDir()))
            throwSystemError(error, level);
    }
}

void removeIfPresent(const QString &path)
{
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT)
        throwSystemError(errno, path);
}

void flushVolume(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwSystemError(errno, path);
    // The error is held until the descriptor is closed, so the throw leaks nothing and close()
    // cannot overwrite it.
    int error = Faults::injected(Call::Sync);
    if (!error && ::syncfs(fd) != 0)
        error = errno;
    ::close(fd);
    if (error)
        throwSystemError(error, path);
}

HeldTemporary::HeldTemporary(const QString &path)
    : fd_(::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666))
{
    if (fd_ >= 0)
        ::flock(fd_, LOCK_EX | LOCK_NB);
}

HeldTemporary::~HeldTemporary()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool removeIfAbandoned(const QString &path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat status = {};
    const bool abandoned = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                           status.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = abandoned && ::unlink(native(path).constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace files
