#include "dbengine.h"

#include "connection.h"
#include "database.h"
#include "dberror.h"
#include "filekind.h"
#include "sqlfunctions.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace db {
namespace {

// Our own files use 4 KiB cipher pages (half the scan time of the default); files made by
// the stock tool with its defaults open too.
constexpr int OurCipherPageSize = 4096;
constexpr int BusyTimeoutMs = 1000;

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

void refuseByKind(FileKind kind, const QString &path)
{
    switch (kind) {
    case FileKind::Missing:
        throw DbError(FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    case FileKind::Unreadable:
        throw DbError(
            CannotOpenNoPermission,
            QStringLiteral("Cannot open '%1': it is a folder or cannot be read.").arg(path));
    case FileKind::Empty:
        throw DbError(
            UnrecognizedFormat,
            QStringLiteral("'%1' is an empty file, not a catalogue.").arg(fileName(path)));
    case FileKind::AccessJet:
        throw DbError(UnrecognizedFormat,
                      QStringLiteral("'%1' is a Microsoft Access (Jet) database; it has to be "
                                     "imported before it can be opened.")
                          .arg(fileName(path)));
    case FileKind::Unrecognized:
        throw DbError(UnrecognizedFormat,
                      QStringLiteral("Unrecognized database format '%1'; it is not a catalogue.")
                          .arg(fileName(path)));
    case FileKind::PlainSqlite:
    case FileKind::MaybeEncrypted:
        break;
    }
}

[[noreturn]] void throwInvalidPassword()
{
    throw DbError(InvalidPassword, QStringLiteral("Not a valid password."));
}

struct RawHandle
{
    sqlite3 *db = nullptr;
    ~RawHandle() { sqlite3_close_v2(db); }
    sqlite3 *release() { return std::exchange(db, nullptr); }
};

void openHandle(RawHandle &raw, const QString &path, int flags)
{
    sqlite3_close_v2(raw.release());
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw.db, flags, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(CannotOpenNoPermission,
                      QStringLiteral("Cannot open the file '%1'.").arg(path));
    // Set before the first read, so a file another process is committing to is waited for
    // like any later read rather than taken for a foreign file.
    sqlite3_busy_timeout(raw.db, BusyTimeoutMs);
}

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first read tells a foreign file or a wrong key (SQLITE_NOTADB) from a file still
// locked by another process after the wait (SQLITE_BUSY).
int firstRead(sqlite3 *db)
{
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
}

[[noreturn]] void failOpen(RawHandle &raw, const QString &path, bool readOnly, int resultCode)
{
    Connection(raw.release(), path, nullptr, readOnly).fail(resultCode);
}

void applyKey(sqlite3 *db, const QString &password, int cipherPageSize)
{
    const QByteArray key = password.toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    if (cipherPageSize)
        exec(db, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(cipherPageSize))
                     .constData());
}

// Tries our cipher settings, then the stock defaults.
void unlock(RawHandle &raw, const QString &path, int flags, const QString &password)
{
    for (const int pageSize : {OurCipherPageSize, 0}) {
        openHandle(raw, path, flags);
        applyKey(raw.db, password, pageSize);
        const int rc = firstRead(raw.db);
        if (rc == SQLITE_OK)
            return;
        // The right key on a damaged or cut-off file: not a password matter.
        if (rc == SQLITE_BUSY || rc == SQLITE_CORRUPT)
            failOpen(raw, path, flags == SQLITE_OPEN_READONLY, rc);
    }
    throwInvalidPassword();
}

void configure(sqlite3 *db, int cacheKiB)
{
    installTextSemantics(db);
    exec(db, QByteArray("PRAGMA cache_size = -" + QByteArray::number(cacheKiB)).constData());
    // A rollback journal synced at every commit: a power cut or a killed process leaves the
    // file whole, with every write that had returned. (No WAL: it needs a writable folder
    // even for readers, and catalogues live on sticks and CDs too.)
    exec(db, "PRAGMA journal_mode = DELETE;");
    exec(db, "PRAGMA synchronous = FULL;");
}

bool writableFile(const QString &path)
{
    return access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// A file that cannot be written (no permission, a read-only medium) is opened for reading
// rather than refused; on a read-only medium no lock file can be made, and a reader needs none.
std::unique_ptr<LockHandle> lockForOpen(const QString &path, const OpenOptions &options,
                                        bool readOnly)
{
    if (!options.lockFile)
        return nullptr;
    try {
        return LockHandle::acquire(path, options.exclusive);
    } catch (const DbError &error) {
        if (!readOnly || error.number() != CannotOpenNoPermission)
            throw;
        return nullptr;
    }
}

void syncFile(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

DbEngine &DbEngine::instance()
{
    static DbEngine engine;
    return engine;
}

DbEngine::~DbEngine()
{
    closeAll();
}

QString DbEngine::passwordFromConnect(const QString &connect)
{
    // ";pwd=" is followed by the password as typed, which may itself hold ';' or '='.
    const int at = connect.indexOf(QLatin1String("pwd="), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : connect.mid(at + 4);
}

QString DbEngine::rememberedPassword(const QString &path) const
{
    QMutexLocker locker(&mutex_);
    return passwords_.value(path);
}

void DbEngine::rememberPassword(const QString &path, const QString &password)
{
    QMutexLocker locker(&mutex_);
    if (password.isEmpty())
        passwords_.remove(path);
    else
        passwords_.insert(path, password);
}

std::shared_ptr<Connection> DbEngine::connect(const QString &givenPath, const OpenOptions &options)
{
    const QString path = QFileInfo(givenPath).absoluteFilePath();
    const FileKind kind = sniffFileKind(path);
    refuseByKind(kind, path);

    const bool readOnly = options.readOnly || !writableFile(path);
    auto lock = lockForOpen(path, options, readOnly);
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    RawHandle raw;
    if (kind == FileKind::MaybeEncrypted) {
        const QString typed = passwordFromConnect(options.connect);
        const QString password = typed.isEmpty() ? rememberedPassword(path) : typed;
        if (password.isEmpty())
            throwInvalidPassword();
        unlock(raw, path, flags, password);
        rememberPassword(path, password);
    } else {
        openHandle(raw, path, flags);
        if (const int rc = firstRead(raw.db); rc != SQLITE_OK)
            failOpen(raw, path, readOnly, rc == SQLITE_BUSY ? rc : SQLITE_NOTADB);
    }
    configure(raw.db, options.cacheKiB);
    return std::make_shared<Connection>(raw.release(), path, std::move(lock),
                                        readOnly || sqlite3_db_readonly(raw.db, "main") == 1);
}

std::shared_ptr<Database> DbEngine::track(std::shared_ptr<Connection> connection)
{
    QMutexLocker locker(&mutex_);
    std::erase_if(connections_, [](const auto &weak) { return weak.expired(); });
    connections_.push_back(connection);
    return std::make_shared<Database>(std::move(connection));
}

void DbEngine::checkDatabaseFile(const QString &path)
{
    refuseByKind(sniffFileKind(path), path);
}

std::shared_ptr<Database> DbEngine::openDatabase(const QString &path, const OpenOptions &options)
{
    return track(connect(path, options));
}

std::shared_ptr<Database> DbEngine::createDatabase(const QString &givenPath,
                                                   const QString &password)
{
    const QString path = QFileInfo(givenPath).absoluteFilePath();
    if (QFileInfo::exists(path))
        throw DbError(DatabaseExists,
                      QStringLiteral("Database '%1' already exists.").arg(fileName(path)));
    auto lock = LockHandle::acquire(path, false);
    RawHandle raw;
    openHandle(raw, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!password.isEmpty())
        applyKey(raw.db, password, OurCipherPageSize);
    // Writing the header now makes the new file recognisable before any table exists.
    if (!exec(raw.db, "PRAGMA page_size = 4096;") || !exec(raw.db, "PRAGMA user_version = 1;"))
        throw DbError(CannotOpenNoPermission, QStringLiteral("Cannot create '%1'.").arg(path));
    rememberPassword(path, password);
    configure(raw.db, OpenOptions::WindowCacheKiB);
    return track(std::make_shared<Connection>(raw.release(), path, std::move(lock), false));
}

void DbEngine::changePassword(const QString &givenPath, const QString &currentPassword,
                              const QString &newPassword)
{
    const QString path = QFileInfo(givenPath).absoluteFilePath();
    const QString rewritten = path + QStringLiteral(".rekey");
    OpenOptions options;
    options.exclusive = true;
    options.connect = QStringLiteral(";pwd=") + currentPassword;
    const auto connection = connect(path, options);
    // Connections never create files, so the copy starts as an empty file of its own.
    QFile::remove(rewritten);
    if (QFile empty(rewritten); !empty.open(QIODevice::WriteOnly))
        throw DbError(CannotOpenNoPermission, QStringLiteral("Cannot create '%1'.").arg(rewritten));
    try {
        connection->run(
            QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(OurCipherPageSize));
        connection->run(QStringLiteral("ATTACH DATABASE ? AS rekeyed KEY ?"),
                        {rewritten, newPassword});
        connection->run(QStringLiteral("SELECT sqlcipher_export('rekeyed')"));
        connection->run(QStringLiteral("DETACH DATABASE rekeyed"));
        syncFile(rewritten);
        if (std::rename(QFile::encodeName(rewritten).constData(),
                        QFile::encodeName(path).constData()) != 0)
            throw DbError(CannotOpenNoPermission, QStringLiteral("Cannot replace '%1'.").arg(path));
    } catch (...) {
        QFile::remove(rewritten);
        throw;
    }
    rememberPassword(path, newPassword);
}

void DbEngine::closeAll()
{
    std::vector<std::shared_ptr<Connection>> open;
    {
        QMutexLocker locker(&mutex_);
        for (const auto &weak : connections_) {
            if (auto connection = weak.lock())
                open.push_back(std::move(connection));
        }
        connections_.clear();
    }
    for (const auto &connection : open)
        connection->close();
}

} // namespace db
