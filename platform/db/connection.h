#pragma once

#include "lockfile.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Statement;

// The engine connection behind a Database and the recordsets opened on it.
class Connection
{
public:
    Connection(sqlite3 *handle, QString path, std::unique_ptr<LockHandle> lock, bool readOnly);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &path() const { return path_; }
    bool isOpen() const { return handle_ != nullptr; }
    bool isReadOnly() const { return readOnly_; }
    // False once the engine has ended a transaction, as it does itself after some failures.
    bool inTransaction() const;
    sqlite3 *handle() const;
    void requireOpen() const { handle(); }

    // One statement only: trailing text other than blanks and semicolons is refused.
    Statement prepare(const QString &sql) const;
    void run(const QString &sql, const QVariantList &params = {}) const;
    qint64 lastInsertRowId() const;
    // Differs from an earlier one once anything in the file changed since: a write through this
    // connection or any other, in any process, or a change of its schema.
    struct ChangeStamp
    {
        qint64 ownChanges = 0;
        qint64 othersChanges = 0;
        qint64 schema = 0;
        bool operator==(const ChangeStamp &) const = default;
    };
    ChangeStamp changeStamp() const;
    void close();

    [[noreturn]] void fail(int resultCode) const;

private:
    Statement &cachedStatement(const QString &sql) const;

    sqlite3 *handle_;
    QString path_;
    std::unique_ptr<LockHandle> lock_;
    bool readOnly_;
    // The last statement run(): bulk inserts repeat the same text many times.
    mutable QString cachedSql_;
    mutable std::unique_ptr<Statement> cached_;
};

class Statement
{
public:
    Statement(const Connection *connection, sqlite3_stmt *statement);
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    ~Statement();

    void bind(const QVariantList &params);
    bool step(); // true while a row is available
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    qint64 int64(int column) const;
    bool isNull(int column) const;
    // The value as UTF-8 text, valid until the next step; no copy is made.
    QByteArrayView utf8(int column) const;
    // For code in this layer that binds and reads the engine's own values unconverted.
    sqlite3_stmt *engineStatement() const { return statement_; }

private:
    const Connection *connection_;
    sqlite3_stmt *statement_;
};

} // namespace db
