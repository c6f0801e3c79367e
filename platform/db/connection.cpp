#include "connection.h"

#include "dberror.h"

#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace db {
namespace {

bool onlySeparatorsLeft(const char *tail)
{
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && !QChar::isSpace(static_cast<unsigned char>(*tail)))
            return false;
    }
    return true;
}

DbError mapError(int resultCode, const QString &message, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // The low byte is the primary code: the extended busy code 517 gives 5, SQLITE_BUSY.
    switch (resultCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError(FileInUse,
                       QStringLiteral("Could not use '%1'; file already in use.").arg(name));
    case SQLITE_READONLY:
        return DbError(ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DbError(CannotOpen, QStringLiteral("Cannot open database '%1'. It may not be a "
                                                  "database, or the file may be corrupt.")
                                       .arg(name));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return DbError(CannotOpenNoPermission,
                       QStringLiteral("Cannot open the file '%1'.").arg(name));
    default:
        break;
    }
    // SQL mistakes share one general result code, so the engine's message has to tell them apart.
    if (message.startsWith(QLatin1String("no such table")))
        return DbError(TableNotFound,
                       QStringLiteral("Cannot find the input table or query: ") + message);
    if (message.startsWith(QLatin1String("no such column")))
        return DbError(TooFewParameters, QStringLiteral("Too few parameters: ") + message);
    if (message.startsWith(QLatin1String("duplicate column name")))
        return DbError(FieldExists, QStringLiteral("Field already exists in table: ") + message);
    if (message.contains(QLatin1String("syntax error")) ||
        message.startsWith(QLatin1String("unrecognized token")))
        return DbError(SyntaxError, QStringLiteral("Syntax error in query expression: ") + message);
    return DbError(EngineError, message);
}

} // namespace

Connection::Connection(sqlite3 *handle, QString path, std::unique_ptr<LockHandle> lock,
                       bool readOnly)
    : handle_(handle), path_(std::move(path)), lock_(std::move(lock)), readOnly_(readOnly)
{
}

Connection::~Connection()
{
    close();
}

sqlite3 *Connection::handle() const
{
    if (!handle_)
        throw DbError(ObjectClosed, QStringLiteral("Object invalid or no longer set."));
    return handle_;
}

void Connection::close()
{
    if (!handle_)
        return;
    // A statement left in the cache would keep the engine's connection alive after close_v2.
    cached_.reset();
    // close_v2 defers the release until recordsets still holding statements finalize them.
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
    lock_.reset();
}

// Call this before anything else uses the handle, since the message is that of the latest engine
// call. On a closed connection the message is empty and the code alone decides.
void Connection::fail(int resultCode) const
{
    throw mapError(resultCode, handle_ ? QString::fromUtf8(sqlite3_errmsg(handle_)) : QString(),
                   path_);
}

Statement Connection::prepare(const QString &sql) const
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(handle(), text.constData(), int(text.size()), &statement, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    // Owned before the checks below, so that a throw finalizes it. Blank text prepares without
    // error but yields a null statement.
    Statement owned(this, statement);
    if (!statement)
        throw DbError(SyntaxError, QStringLiteral("Syntax error: the statement is empty."));
    // tail points into text: "select 1; " passes, "select 1; select 2" is refused.
    if (!onlySeparatorsLeft(tail))
        throw DbError(CharactersAfterEnd,
                      QStringLiteral("Characters found after end of SQL statement."));
    return owned;
}

Statement &Connection::cachedStatement(const QString &sql) const
{
    if (!cached_ || cachedSql_ != sql) {
        // Dropped first: if prepare() throws, the empty slot makes the next call prepare again,
        // though cachedSql_ still names the old text.
        cached_.reset();
        cached_ = std::make_unique<Statement>(prepare(sql));
        cachedSql_ = sql;
    }
    return *cached_;
}

bool Connection::inTransaction() const
{
    return handle_ && !sqlite3_get_autocommit(handle_);
}

// Steps to the end and discards any rows, so a select run for its effect is carried out whole.
void Connection::run(const QString &sql, const QVariantList &params) const
{
    Statement &statement = cachedStatement(sql);
    statement.reset();
    statement.bind(params);
    while (statement.step()) {
    }
    statement.reset();
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(handle());
}

Connection::ChangeStamp Connection::changeStamp() const
{
    const auto pragma = [this](const char *name) {
        Statement read = prepare(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
        return read.step() ? read.int64(0) : -1;
    };
    return {.ownChanges = sqlite3_total_changes(handle()),
            .othersChanges = pragma("data_version"),
            .schema = pragma("schema_version")};
}

Statement::Statement(const Connection *connection, sqlite3_stmt *statement)
    : connection_(connection), statement_(statement)
{
}

Statement::Statement(Statement &&other) noexcept
    : connection_(other.connection_), statement_(std::exchange(other.statement_, nullptr))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    // Assigning to itself would otherwise finalize the statement and keep its dead pointer.
    if (this != &other) {
        sqlite3_finalize(statement_);
        connection_ = other.connection_;
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

void Statement::bind(const QVariantList &params)
{
    const int expected = sqlite3_bind_parameter_count(statement_);
    if (expected != params.size())
        throw DbError(
            TooFewParameters,
            QStringLiteral("Expected %1 parameters, got %2.").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        int rc = SQLITE_OK;
        // Only an invalid QVariant becomes NULL; a null QString is bound as empty text.
        if (!value.isValid()) {
            rc = sqlite3_bind_null(statement_, i + 1);
        } else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
            rc = sqlite3_bind_int64(statement_, i + 1, value.toLongLong());
        } else {
            // Everything else goes in as text, a double 1.5 as "1.5". SQLITE_TRANSIENT makes the
            // engine copy the bytes, which are gone after this block.
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(statement_, i + 1, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            connection_->fail(rc);
    }
}

bool Statement::step()
{
    // close() leaves a held statement valid for the engine, so the closed state is checked here.
    if (!connection_->isOpen())
        throw DbError(ObjectClosed, QStringLiteral("Object invalid or no longer set."));
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Resetting after a failed step keeps its error, so fail() still finds the message.
    sqlite3_reset(statement_);
    connection_->fail(rc);
}

void Statement::reset()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(statement_);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(statement_, column));
}

// The stored value's type decides, not the column's declared one. NULL gives an invalid QVariant,
// which bind() turns back into NULL.
QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement_, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement_, column)),
                          sqlite3_column_bytes(statement_, column));
    default:
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement_, column)),
            sqlite3_column_bytes(statement_, column));
    }
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

// Ask before int64() or utf8() on the same column: the engine leaves the type undefined after a
// conversion.
bool Statement::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QByteArrayView Statement::utf8(int column) const
{
    // Read before the length: a number is converted to text here, and the length is then that of
    // the text. NULL gives an empty view.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    return QByteArrayView(text, sqlite3_column_bytes(statement_, column));
}

} // namespace db
