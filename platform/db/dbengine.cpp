#include "dbengine.h"

#include "connection.h"
#include "database.h"
#include "dberror.h"
#include "filekind.h"
#include "platform/files/fileops.h"
#include "sqlfunctions.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace db {
namespace {

// The cipher settings a protected file may have been written with, ours first. Our files use
// 4 KiB cipher pages (half the scan time of the default) and 256,000 rounds of key
// derivation; files of ours from before that have the engine's 64,000 rounds, and files made
// by the stock tool have its defaults throughout. Each is set in full on every open: the
// engine's defaults are process-wide and a password change moves them.
constexpr CipherSettings OurCipher{4096, 256000};
constexpr CipherSettings KnownCiphers[] = {OurCipher, {4096, 64000}, {1024, 64000}};
constexpr int KeyBytes = 32;
constexpr int SaltBytes = 16;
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

} // namespace

struct RawHandle
{
    sqlite3 *db = nullptr;
    ~RawHandle() { sqlite3_close_v2(db); }
    sqlite3 *release() { return std::exchange(db, nullptr); }
};

namespace {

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

void pragma(sqlite3 *db, const char *name, int value)
{
    const QByteArray sql =
        QByteArray("PRAGMA ").append(name).append(" = ").append(QByteArray::number(value));
    exec(db, sql.constData());
}

// The key is the password, which the engine derives the key from, or the key itself as the
// engine's blob literal x'...'.
void applyKey(sqlite3 *db, const QByteArray &key, CipherSettings cipher)
{
    sqlite3_key(db, key.constData(), int(key.size()));
    pragma(db, "cipher_page_size", cipher.pageSize);
    pragma(db, "kdf_iter", cipher.kdfIterations);
}

// The key the engine would derive from the password with the file's salt, as a blob literal:
// derived once here, it is not derived again by the engine, nor by later opens of the file.
QByteArray derivedKey(const QString &path, const QString &password, CipherSettings cipher)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(SaltBytes);
    if (salt.size() != SaltBytes)
        return {};
    const QByteArray utf8 = password.toUtf8();
    unsigned char key[KeyBytes];
    if (PKCS5_PBKDF2_HMAC_SHA1(utf8.constData(), int(utf8.size()),
                               reinterpret_cast<const unsigned char *>(salt.constData()), SaltBytes,
                               cipher.kdfIterations, KeyBytes, key) != 1)
        return {};
    return "x'" + QByteArray(reinterpret_cast<const char *>(key), KeyBytes).toHex() + "'";
}

// True when the key opens the file; a file still locked by another process after the wait
// is reported as in use.
bool opensWith(RawHandle &raw, const QString &path, int flags, const QByteArray &key,
               CipherSettings cipher)
{
    openHandle(raw, path, flags);
    applyKey(raw.db, key, cipher);
    const int rc = firstRead(raw.db);
    // The right key on a damaged or cut-off file: not a password matter.
    if (rc == SQLITE_BUSY || rc == SQLITE_CORRUPT)
        failOpen(raw, path, flags == SQLITE_OPEN_READONLY, rc);
    return rc == SQLITE_OK;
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

// The key remembered for the file first, then the key derived under each known setting.
DbEngine::UnlockedKey DbEngine::unlock(RawHandle &raw, const QString &path, int flags,
                                       const QString &password) const
{
    const UnlockedKey remembered = rememberedKey(path);
    if (!remembered.derivedKey.isEmpty() && remembered.password == password &&
        opensWith(raw, path, flags, remembered.derivedKey, remembered.cipher))
        return remembered;
    for (const CipherSettings cipher : KnownCiphers) {
        const QByteArray key = derivedKey(path, password, cipher);
        if (!key.isEmpty() && opensWith(raw, path, flags, key, cipher))
            return {password, key, cipher};
    }
    throwInvalidPassword();
}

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

DbEngine::UnlockedKey DbEngine::rememberedKey(const QString &path) const
{
    QMutexLocker locker(&mutex_);
    return keys_.value(path);
}

void DbEngine::rememberKey(const QString &path, const UnlockedKey &key)
{
    QMutexLocker locker(&mutex_);
    if (key.password.isEmpty())
        keys_.remove(path);
    else
        keys_.insert(path, key);
}

bool DbEngine::hasWeakKey(const QString &givenPath) const
{
    const UnlockedKey key = rememberedKey(QFileInfo(givenPath).absoluteFilePath());
    return !key.password.isEmpty() && (key.cipher.pageSize != OurCipher.pageSize ||
                                       key.cipher.kdfIterations != OurCipher.kdfIterations);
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
        const QString password = typed.isEmpty() ? rememberedKey(path).password : typed;
        if (password.isEmpty())
            throwInvalidPassword();
        rememberKey(path, unlock(raw, path, flags, password));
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
        applyKey(raw.db, password.toUtf8(), OurCipher);
    // Writing the header now makes the new file recognisable before any table exists.
    if (!exec(raw.db, "PRAGMA page_size = 4096;") || !exec(raw.db, "PRAGMA user_version = 1;"))
        throw DbError(CannotOpenNoPermission, QStringLiteral("Cannot create '%1'.").arg(path));
    rememberKey(path, {password, {}, OurCipher});
    configure(raw.db, OpenOptions::WindowCacheKiB);
    return track(std::make_shared<Connection>(raw.release(), path, std::move(lock), false));
}

void DbEngine::changePassword(const QString &givenPath, const QString &currentPassword,
                              const QString &newPassword)
{
    const QString path = QFileInfo(givenPath).absoluteFilePath();
    const QString rewritten = rekeyCopyPath(path);
    OpenOptions options;
    options.exclusive = true;
    options.connect = QStringLiteral(";pwd=") + currentPassword;
    const auto connection = connect(path, options);
    removeRekeyLeftovers(path);
    // Connections never create files, so the copy starts as an empty file of its own.
    const files::HeldTemporary copy(rewritten);
    if (!copy.isMade())
        throw DbError(CannotOpenNoPermission, QStringLiteral("Cannot create '%1'.").arg(rewritten));
    try {
        connection->run(
            QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(OurCipher.pageSize));
        connection->run(
            QStringLiteral("PRAGMA cipher_default_kdf_iter = %1").arg(OurCipher.kdfIterations));
        connection->run(QStringLiteral("ATTACH DATABASE ? AS rekeyed KEY ?"),
                        {rewritten, newPassword});
        connection->run(QStringLiteral("SELECT sqlcipher_export('rekeyed')"));
        connection->run(QStringLiteral("DETACH DATABASE rekeyed"));
        syncFile(rewritten);
        if (std::rename(QFile::encodeName(rewritten).constData(),
                        QFile::encodeName(path).constData()) != 0)
            throw DbError(CannotOpenNoPermission, QStringLiteral("Cannot replace '%1'.").arg(path));
    } catch (...) {
        // A disk that fills while the copy's journal grows leaves that journal hot beside the
        // copy; it goes with the copy, once the connection can no longer write either.
        connection->close();
        QFile::remove(rewritten + QStringLiteral("-journal"));
        QFile::remove(rewritten);
        throw;
    }
    rememberKey(path, {newPassword, {}, OurCipher});
}

QString DbEngine::rekeyCopyPath(const QString &path)
{
    return path + QStringLiteral(".rekey");
}

void DbEngine::removeRekeyLeftovers(const QString &path)
{
    const QString copy = rekeyCopyPath(QFileInfo(path).absoluteFilePath());
    // The journal is the copy's, so it goes only with it.
    if (files::removeIfAbandoned(copy))
        files::removeIfAbandoned(copy + QStringLiteral("-journal"));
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
