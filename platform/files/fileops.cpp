#include "fileops.h"

#include "faults.h"
#include "fileerror.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

int makeOne(const QString &path)
{
    if (const int error = Faults::injected(Call::MakeDirectory))
        return error;
    return ::mkdir(native(path).constData(), 0777) == 0 ? 0 : errno;
}

} // namespace

bool sameFile(const QString &first, const QString &second)
{
    struct stat a = {}, b = {};
    return ::stat(native(first).constData(), &a) == 0 &&
           ::stat(native(second).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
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
        end = clean.indexOf(QLatin1Char('/'), end + 1);
        const QString level = end < 0 ? clean : clean.left(end);
        if (QFileInfo(level).isDir())
            continue;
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
    int error = Faults::injected(Call::Sync);
    if (!error && ::syncfs(fd) != 0)
        error = errno;
    ::close(fd);
    if (error)
        throwSystemError(error, path);
}

} // namespace files
