#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <mutex>
#include <vector>

namespace files {

// Copies files into temporaries beside their targets. Only commit() puts them in place:
// it flushes each volume once and then renames every temporary over its target, so a
// failed or abandoned batch never replaces a good file with a partial one.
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

    CopyBatch() = default;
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

private:
    struct Staged
    {
        QString temporary;
        QString target;
    };

    void discard();

    void add(Staged staged);

    std::mutex mutex_;
    std::vector<Staged> staged_;
};

// One file copied over another as one batch.
void copyFile(const QString &source, const QString &target,
              const CopyBatch::Progress &progress = {});

} // namespace files
