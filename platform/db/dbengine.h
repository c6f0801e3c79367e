#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <memory>
#include <vector>

namespace db {

class Connection;
class Database;
struct RawHandle;

// How a protected file's key is made from its password.
struct CipherSettings
{
    int pageSize = 0;
    int kdfIterations = 0;
};

struct OpenOptions
{
    bool exclusive = false; // keeps other processes out
    bool readOnly = false;
    bool lockFile = true; // false only for a reader of a file no other program uses
    QString connect;      // ";pwd=secret" for a password-protected file
    // The page cache. It holds any one order index of 1,000,000 entries (28 to 32 MiB with
    // ranked keys), so that an order read again comes from memory, not from the system's file
    // cache decrypted anew; Skyfolio with a catalogue of that size stays under 120 MB when it
    // hands large blocks back to the system.
    static constexpr int WindowCacheKiB = 36 * 1024;
    static constexpr int OnePassCacheKiB = 8 * 1024;
    int cacheKiB = WindowCacheKiB;

    // For a connection that reads through the rows once and is closed.
    static OpenOptions onePass()
    {
        OpenOptions options;
        options.cacheKiB = OnePassCacheKiB;
        return options;
    }
};

// The program's one database engine. It remembers, for the rest of the run, the password of
// every protected file it opened successfully, with the key derived from it, so later opens by
// path alone succeed without deriving the key again; both are kept in memory only.
class DbEngine
{
public:
    static DbEngine &instance();
    ~DbEngine();

    // Errors: 3024 missing, 3031 password needed or wrong, 3343 not a catalogue file,
    // 3356 / 3045 in use by another process.
    std::shared_ptr<Database> openDatabase(const QString &path, const OpenOptions &options = {});

    // Throws what an open would for a file that cannot be a database (3024, 3051, 3343),
    // without opening it or touching its directory.
    static void checkDatabaseFile(const QString &path);

    // A new, empty database file; encrypted when a password is given. 3204 if it exists.
    std::shared_ptr<Database> createDatabase(const QString &path, const QString &password = {});

    // Adds, changes or (with an empty newPassword) removes a file's password. The file is
    // rewritten beside itself ("Name.mdb.rekey") and swapped in only when complete; a failure
    // leaves neither the copy nor its journal.
    void changePassword(const QString &path, const QString &currentPassword,
                        const QString &newPassword);
    // Removes the copy and journal a killed password change of the file left behind, as
    // files::removeIfAbandoned does: unless a change still writes them.
    static void removeRekeyLeftovers(const QString &path);

    // Whether the protected file was last opened with key settings older or weaker than
    // those of new files; changePassword with the same password brings it up to date.
    bool hasWeakKey(const QString &path) const;

    // Closes every connection still open; the lock files go with them.
    void closeAll();

    static QString passwordFromConnect(const QString &connect);

private:
    DbEngine() = default;
    static QString rekeyCopyPath(const QString &path);

    std::shared_ptr<Connection> connect(const QString &path, const OpenOptions &options);
    std::shared_ptr<Database> track(std::shared_ptr<Connection> connection);
    struct UnlockedKey
    {
        QString password;
        QByteArray derivedKey; // empty when not known
        CipherSettings cipher;
    };
    UnlockedKey unlock(RawHandle &raw, const QString &path, int flags,
                       const QString &password) const;
    UnlockedKey rememberedKey(const QString &path) const;
    void rememberKey(const QString &path, const UnlockedKey &key);

    mutable QMutex mutex_;
    QHash<QString, UnlockedKey> keys_;
    std::vector<std::weak_ptr<Connection>> connections_;
};

} // namespace db
