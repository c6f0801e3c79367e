#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <vector>

namespace files {

// Copies files into temporaries beside their targets. Only commit() puts them in place:
// it flushes each volume once and then renames every temporary over its target, so a
// failed or abandoned batch never replaces a good file with a partial one.
//
// A temporary is ".name.XXXXXX" beside its target. One that a killed copy left behind is
// removed when a later batch first writes that target, unless a copy is still writing it.
class CopyBatch
{
public:
    struct Copied
    {
        qint64 size = 0;
        QByteArray sha256; // raw digest; empty unless asked for
    };
    // Bytes copied so far of the file being staged.
    using Progress = std::function<void(qint64 copied, qint64 total)>;
    struct Request
    {
        QString source;
        QString target;
        bool hash = false;
    };

    // What becomes of a symbolic link standing at a target.
    enum class LinkAtTarget {
        Replace,      // a plain file takes its place: a link in a folder we write into, such
                      // as a backup medium, must not send our content elsewhere
        WriteThrough, // the file it leads to gets the content: the user's own links
    };

    explicit CopyBatch(LinkAtTarget links = LinkAtTarget::Replace) : links_(links) {}
    ~CopyBatch();
    CopyBatch(const CopyBatch &) = delete;
    CopyBatch &operator=(const CopyBatch &) = delete;

    // Throws FileError; nothing of the failed copy is left behind.
    Copied stage(const QString &source, const QString &target, bool hash = false,
                 const Progress &progress = {});
    // Stages every request on `workers` threads, so the disk has several reads in flight.
    // afterEach(index) runs on a worker after each copy; false stops the rest. The first
    // failure is thrown once every worker has stopped.
    std::vector<Copied> stageAll(const std::vector<Request> &requests, int workers,
                                 const std::function<bool(size_t index)> &afterEach);
    // A new file of these bytes, put in place with the rest.
    void stageData(const QByteArray &data, const QString &target);
    // Drops the copy staged for target, as when its content turned out wrong.
    void drop(const QString &target);
    void commit();

    bool isEmpty() const { return staged_.empty(); }
    // The temporary staged for target, to be checked before the commit; empty if none.
    QString temporaryOf(const QString &target) const;

private:
    struct Staged
    {
        QString temporary;
        QString target;
        QString destination; // the target, or the file its link leads to
    };

    void discard();
    void add(Staged staged);
    QString destinationOf(const QString &target) const;
    QString createTemporary(const QString &destination, int &fd);
    void removeLeftovers(const QString &destination);

    LinkAtTarget links_;
    mutable std::mutex mutex_;
    std::vector<Staged> staged_;
    // Leftover temporaries in each directory met so far, listed before this batch wrote there.
    QHash<QString, QStringList> leftovers_;
};

// One file copied over another as one batch.
void copyFile(const QString &source, const QString &target,
              const CopyBatch::Progress &progress = {});

} // namespace files
