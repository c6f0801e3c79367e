#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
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

    CopyBatch() = default;
    ~CopyBatch();
    CopyBatch(const CopyBatch &) = delete;
    CopyBatch &operator=(const CopyBatch &) = delete;

    // Throws FileError; nothing of the failed copy is left behind.
    Copied stage(const QString &source, const QString &target, bool hash = false,
                 const Progress &progress = {});
    // A new file of these bytes, put in place with the rest.
    void stageData(const QByteArray &data, const QString &target);
    // Drops the copy staged last, as when its content turned out wrong.
    void dropLast();
    void commit();

    bool isEmpty() const { return staged_.empty(); }

private:
    struct Staged
    {
        QString temporary;
        QString target;
    };

    void discard();

    std::vector<Staged> staged_;
};

// One file copied over another as one batch.
void copyFile(const QString &source, const QString &target, const CopyBatch::Progress &progress = {});

} // namespace files
