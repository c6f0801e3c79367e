#pragma once

#include <QString>
#include <memory>

namespace db {

// One connection's hold on the lock file that stands beside an open database file
// ("name.ldb" for "name.mdb"), holding the host name and process id of its users.
// Processes coordinate through record locks on it: a shared user holds a read lock, an
// exclusive user a write lock, so an exclusive holder keeps every other process out and
// nobody waits. The last user anywhere removes the file.
class LockHandle
{
public:
    // Throws DbError 3356 when another process holds the file exclusively, 3045 when an
    // exclusive hold is asked for while another process uses the file.
    static std::unique_ptr<LockHandle> acquire(const QString &databasePath, bool exclusive);
    ~LockHandle();

    LockHandle(const LockHandle &) = delete;
    LockHandle &operator=(const LockHandle &) = delete;

    static QString lockFilePath(const QString &databasePath);

    // A lock file left behind by a crash: every user line names this host and a process
    // that no longer runs, and nobody holds a lock on it. Such a file is removed and true
    // returned; any other file (a live user, another host, a format not ours) is kept.
    static bool removeIfStale(const QString &databasePath);

private:
    LockHandle(QString key, bool exclusive) : key_(std::move(key)), exclusive_(exclusive) {}

    QString key_;
    bool exclusive_;
};

} // namespace db
