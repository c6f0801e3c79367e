#include "copybatch.h"

#include "faults.h"
#include "fileerror.h"
#include "fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace files {
namespace {

// 1 MiB (1048576 bytes): the most one read can return, and so the largest step between two
// progress reports.
constexpr qint64 BufferSize = 1 << 20;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// A file descriptor closed on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    // Closing can report a write the medium refused late.
    int close()
    {
        const int error = Faults::injected(Call::Close);
        // The descriptor is given up before the result is known, so the destructor can't close the
        // same number again after another thread has been handed it. An injected error still
        // closes the real file.
        const int result = ::close(std::exchange(fd_, -1));
        return error ? error : (result == 0 ? 0 : errno);
    }

private:
    int fd_;
};

struct DigestDeleter
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestDeleter>;

// A null digest means no hash was asked for; copyContent tests for it.
Digest startDigest(bool hash)
{
    if (!hash)
        return {};
    Digest digest(EVP_MD_CTX_new());
    EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr);
    return digest;
}

int openSource(const QString &source)
{
    if (const int error = Faults::injected(Call::Open))
        throwSystemError(error, source, true);
    const int fd = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwSystemError(errno, source, true);
    return fd;
}

// Bounds the walk in throughLinks, so links that lead to each other in a circle can't loop
// forever.
constexpr int MaxLinkDepth = 40;
constexpr int TemporarySuffixLength = 6; // mkostemp's XXXXXX

// Where a write to path lands: the file its symbolic links lead to, which may not exist yet.
QString throughLinks(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < MaxLinkDepth && QFileInfo(current).isSymLink(); ++depth)
        current = QFileInfo(current).symLinkTarget();
    return current;
}

// createTemporary builds names from this prefix and removeLeftovers matches against it, so both
// must keep using it: "a.txt" gives ".a.txt.".
QString temporaryPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QLatin1Char('.');
}

// Hidden names shaped like a temporary of some file: ".name.XXXXXX".
QStringList temporaryShapedNames(const QString &directory)
{
    static const QRegularExpression shape(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}$"));
    const QStringList hidden =
        QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    return hidden.filter(shape);
}

// A write may accept only part of the data: of 1000 bytes with 600 taken, the next round sends the
// remaining 400 from the advanced pointer. An interrupted call is repeated, other errors throw.
void writeAll(int fd, const char *data, qint64 size, const QString &target)
{
    while (size > 0) {
        int error = Faults::injected(Call::Write);
        const ssize_t written = error ? -1 : ::write(fd, data, size_t(size));
        if (written < 0) {
            error = error ? error : errno;
            if (error == EINTR)
                continue;
            throwSystemError(error, target);
        }
        data += written;
        size -= written;
    }
}

// Returns 0 at the end of the file, which ends the caller's loop. The buffer must hold BufferSize
// bytes.
qint64 readSome(int fd, char *buffer, const QString &source)
{
    for (;;) {
        int error = Faults::injected(Call::Read);
        const ssize_t got = error ? -1 : ::read(fd, buffer, BufferSize);
        if (got >= 0)
            return got;
        error = error ? error : errno;
        if (error != EINTR)
            throwSystemError(error, source, true);
    }
}

// The hash covers the very bytes handed to the write, in the same pass. Copying runs until the
// source ends; total only feeds progress, so a file that grows meanwhile can report more than
// total.
CopyBatch::Copied copyContent(int in, int out, qint64 total, const QString &source,
                              const QString &target, bool hash, const CopyBatch::Progress &progress)
{
    CopyBatch::Copied copied;
    const Digest digest = startDigest(hash);
    const auto buffer = std::make_unique<char[]>(BufferSize);
    while (const qint64 got = readSome(in, buffer.get(), source)) {
        if (digest)
            EVP_DigestUpdate(digest.get(), buffer.get(), size_t(got));
        writeAll(out, buffer.get(), got, target);
        copied.size += got;
        if (progress)
            progress(copied.size, total);
    }
    if (digest) {
        // Sized for the longest digest OpenSSL can produce, then cut to the length reported, 32
        // bytes for SHA-256.
        copied.sha256.resize(EVP_MAX_MD_SIZE);
        unsigned int length = 0;
        EVP_DigestFinal_ex(digest.get(), reinterpret_cast<unsigned char *>(copied.sha256.data()),
                           &length);
        copied.sha256.resize(length);
    }
    return copied;
}

} // namespace

CopyBatch::~CopyBatch()
{
    discard();
}

QString CopyBatch::destinationOf(const QString &target) const
{
    return links_ == LinkAtTarget::WriteThrough ? throughLinks(target) : target;
}

// The temporary sits in the destination's own directory because rename() can't cross file systems.
// The open descriptor passes to the caller through fd, who must close it.
QString CopyBatch::createTemporary(const QString &destination, int &fd)
{
    removeLeftovers(destination);
    const QFileInfo info(destination);
    QByteArray pattern = native(info.absolutePath() + QLatin1Char('/') +
                                temporaryPrefix(info.fileName()) + QStringLiteral("XXXXXX"));
    if (const int error = Faults::injected(Call::Create))
        throwSystemError(error, destination);
    // mkostemp writes the chosen name over the Xs in pattern, which is why pattern is decoded as
    // the result.
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throwSystemError(errno, destination);
    // Held while the copy writes, so no other batch takes it for a leftover.
    ::flock(fd, LOCK_EX | LOCK_NB);
    return QFile::decodeName(pattern);
}

void CopyBatch::removeLeftovers(const QString &destination)
{
    const QFileInfo info(destination);
    const QString directory = info.absolutePath();
    const QString prefix = temporaryPrefix(info.fileName());
    const std::lock_guard locker(mutex_);
    // Each directory is listed once per batch, before the first temporary is created there, so the
    // list can't contain this batch's own files.
    auto found = leftovers_.find(directory);
    if (found == leftovers_.end())
        found = leftovers_.insert(directory, temporaryShapedNames(directory));
    found->removeIf([&](const QString &name) {
        // The length check keeps other files' temporaries out. For "a.txt" the prefix has 7
        // characters and a match 13, so ".a.txt.bak.Ab12Cd", which belongs to "a.txt.bak", is left
        // alone.
        if (!name.startsWith(prefix) || name.size() != prefix.size() + TemporarySuffixLength)
            return false;
        removeIfAbandoned(QDir(directory).filePath(name));
        return true;
    });
}

CopyBatch::Copied CopyBatch::stage(const QString &source, const QString &givenTarget, bool hash,
                                   const Progress &progress)
{
    // The source is opened and checked before any temporary exists, so a missing file or a
    // directory fails without touching the target's folder.
    Descriptor in(openSource(source));
    struct stat status = {};
    if (::fstat(in.get(), &status) != 0)
        throwSystemError(errno, source, true);
    // open() accepts a directory for reading, so it has to be refused here.
    if (S_ISDIR(status.st_mode))
        throwSystemError(EISDIR, source, true);
    const QString target = destinationOf(givenTarget);
    int fd = -1;
    const QString temporary = createTemporary(target, fd);
    Descriptor out(fd);
    // mkostemp creates files readable by their owner only, so the source's read and write bits are
    // applied; execute and special bits are dropped, turning 0755 into 0644.
    try {
        ::fchmod(out.get(), status.st_mode & 0666);
        const Copied copied =
            copyContent(in.get(), out.get(), status.st_size, source, target, hash, progress);
        if (const int error = out.close())
            throwSystemError(error, target);
        // Recorded only once the close has succeeded, so commit never sees a partial copy. Until
        // then the handler below removes the temporary.
        add({temporary, givenTarget, target});
        return copied;
    } catch (...) {
        ::unlink(native(temporary).constData());
        throw;
    }
}

// Works like stage, but with no source to take permissions from, the mode is fixed at 0644.
void CopyBatch::stageData(const QByteArray &data, const QString &givenTarget)
{
    const QString target = destinationOf(givenTarget);
    int fd = -1;
    const QString temporary = createTemporary(target, fd);
    Descriptor out(fd);
    try {
        ::fchmod(out.get(), 0644);
        writeAll(out.get(), data.constData(), data.size(), target);
        if (const int error = out.close())
            throwSystemError(error, target);
        add({temporary, givenTarget, target});
    } catch (...) {
        ::unlink(native(temporary).constData());
        throw;
    }
}

std::vector<CopyBatch::Copied> CopyBatch::stageAll(const std::vector<Request> &requests,
                                                   int workers,
                                                   const std::function<bool(size_t)> &afterEach)
{
    std::vector<Copied> copied(requests.size());
    std::atomic_size_t next{0};
    std::atomic_bool stop{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        // The shared counter hands each index to one worker, and results land at the index of
        // their request. Setting stop prevents further copies from starting but lets those under
        // way finish.
        for (size_t i = next++; i < requests.size() && !stop; i = next++) {
            try {
                copied[i] = stage(requests[i].source, requests[i].target, requests[i].hash);
                if (!afterEach(i))
                    stop = true;
            } catch (...) {
                const std::lock_guard locker(failureMutex);
                // Only the first failure is kept; later ones from other workers are dropped.
                if (!failure)
                    failure = std::current_exception();
                stop = true;
            }
        }
    };
    {
        // The calling thread is a worker too, so 4 workers start 3 threads. Leaving the block
        // joins them, which makes it sound to read failure afterwards without the lock.
        std::vector<std::jthread> threads;
        for (int t = 1; t < workers; ++t)
            threads.emplace_back(work);
        work();
    }
    if (failure)
        std::rethrow_exception(failure);
    return copied;
}

void CopyBatch::add(Staged staged)
{
    const std::lock_guard locker(mutex_);
    staged_.push_back(std::move(staged));
}

void CopyBatch::drop(const QString &target)
{
    // Looks for the target as the caller gave it, not for the file a link resolves to.
    const auto found = std::find_if(staged_.begin(), staged_.end(),
                                    [&](const Staged &copy) { return copy.target == target; });
    if (found == staged_.end())
        return;
    ::unlink(native(found->temporary).constData());
    staged_.erase(found);
}

QString CopyBatch::temporaryOf(const QString &target) const
{
    const std::lock_guard locker(mutex_);
    const auto found = std::find_if(staged_.begin(), staged_.end(),
                                    [&](const Staged &copy) { return copy.target == target; });
    return found == staged_.end() ? QString() : found->temporary;
}

// Content is flushed before any rename, so that after a power cut a target's name doesn't point to
// data that never reached the medium.
void CopyBatch::commit()
{
    QSet<QString> directories;
    QSet<dev_t> volumes;
    for (const Staged &copy : staged_) {
        const QString directory = QFileInfo(copy.destination).absolutePath();
        struct stat status = {};
        // Directories sharing a device number need one flush between them: three folders on two
        // volumes lead to two calls.
        if (!directories.contains(directory) &&
            ::stat(native(directory).constData(), &status) == 0 &&
            !volumes.contains(status.st_dev)) {
            volumes.insert(status.st_dev);
            flushVolume(directory);
        }
        directories.insert(directory);
    }
    while (!staged_.empty()) {
        // An entry leaves the list only after its rename. If one fails, targets already renamed
        // keep their new content, while the failed entry and those not yet tried stay staged for
        // another commit or for discard.
        const Staged &copy = staged_.back();
        int error = Faults::injected(Call::Rename);
        if (!error &&
            ::rename(native(copy.temporary).constData(), native(copy.destination).constData()) != 0)
            error = errno;
        if (error)
            throwSystemError(error, copy.destination);
        staged_.pop_back();
    }
    // The renames themselves reach the medium with the directories.
    for (const QString &directory : std::as_const(directories)) {
        const int fd = ::open(native(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

void CopyBatch::discard()
{
    for (const Staged &copy : staged_)
        ::unlink(native(copy.temporary).constData());
    staged_.clear();
}

// If staging or committing throws, the local batch's destructor removes the temporary. A link at
// the target is replaced, as the batch uses the default mode.
void copyFile(const QString &source, const QString &target, const CopyBatch::Progress &progress)
{
    CopyBatch batch;
    batch.stage(source, target, false, progress);
    batch.commit();
}

} // namespace files
