#include "database.h"

#include "connection.h"
#include "dberror.h"
#include "keysetrecordset.h"
#include "snapshotrecordset.h"
#include "sqlquote.h"

#include <algorithm>
#include <sqlcipher/sqlite3.h>

namespace db {

struct Database::Prepared
{
    QString sql;
    QVariantList values;
    Connection::ChangeStamp stamp;
    std::unique_ptr<Recordset> recordset;
};

Database::Database(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

Database::~Database()
{
    // The connection may live on in a recordset, with the engine still calling into this object.
    // On a closed one setProgressHandler() would throw.
    if (onProgress_ && connection_->isOpen())
        setProgressHandler(0, {});
}

QString Database::name() const
{
    return connection_->path();
}

bool Database::isOpen() const
{
    return connection_->isOpen();
}

bool Database::isReadOnly() const
{
    return connection_->isReadOnly();
}

void Database::execute(const QString &sql, const QVariantList &params)
{
    connection_->run(sql, params);
}

void Database::scan(const QString &select, const std::function<bool(const Statement &)> &take,
                    const QVariantList &params)
{
    // A statement of its own leaves take free to call execute(), which uses the cached one.
    Statement statement = connection_->prepare(select);
    statement.bind(params);
    while (statement.step()) {
        if (!take(statement))
            break;
    }
}

// 1201 ids run as 500, 500 and 201; no ids run nothing. Rows come batch by batch, not necessarily
// in the order of ids, and an id repeated in another batch can bring its row again.
void Database::scanIds(const QString &select, const std::vector<qint64> &ids,
                       const std::function<void(const Statement &)> &take)
{
    constexpr size_t IdsPerStatement = 500; // below the engine's limit of bound values
    for (size_t first = 0; first < ids.size(); first += IdsPerStatement) {
        const size_t count = std::min(IdsPerStatement, ids.size() - first);
        QVariantList batch;
        for (size_t i = first; i < first + count; ++i)
            batch << ids[i];
        scan(
            select.arg(boundMarks(qsizetype(count))),
            [&](const Statement &row) {
                take(row);
                return true;
            },
            batch);
    }
}

std::vector<qint64> Database::rowIds(const Select &select)
{
    const auto rows = openRecordset(select);
    std::vector<qint64> ids;
    ids.reserve(size_t(rows->recordCount()));
    for (; !rows->eof(); rows->moveNext())
        ids.push_back(rows->bookmark());
    rows->close();
    return ids;
}

std::unique_ptr<Recordset> Database::openRecordset(const Select &select, RecordsetType type)
{
    if (type == RecordsetType::Snapshot)
        return std::make_unique<SnapshotRecordset>(connection_, select.sql(), select.values());
    if (auto prepared = takePrepared(select))
        return prepared;
    return std::make_unique<KeySetRecordset>(connection_, select);
}

void Database::prepareRecordsets(const std::vector<Select> &selects)
{
    for (const Select &select : selects) {
        try {
            // A change while the set was read could have been read half: such a set is not kept.
            const Connection::ChangeStamp before = connection_->changeStamp();
            auto recordset = std::make_unique<KeySetRecordset>(connection_, select);
            if (connection_->changeStamp() == before)
                prepared_.push_back({select.sql(), select.values(), before, std::move(recordset)});
        } catch (const DbError &) {
        }
    }
}

// The one asked for, if still true to the file; the ones asked for before it were passed over
// and go too.
std::unique_ptr<Recordset> Database::takePrepared(const Select &select)
{
    if (prepared_.empty())
        return nullptr;
    const QString sql = select.sql();
    const QVariantList values = select.values();
    const auto found = std::find_if(prepared_.begin(), prepared_.end(), [&](const Prepared &p) {
        return p.sql == sql && p.values == values;
    });
    if (found == prepared_.end())
        return nullptr;
    const bool current = found->stamp == connection_->changeStamp();
    std::unique_ptr<Recordset> taken = std::move(found->recordset);
    prepared_.erase(prepared_.begin(), found + 1);
    return current ? std::move(taken) : nullptr;
}

std::unique_ptr<Recordset> Database::openRecordset(const QString &source, RecordsetType type,
                                                   const QVariantList &params)
{
    const QString name = source.trimmed();
    if (type != RecordsetType::Snapshot && tableNames().contains(name, Qt::CaseInsensitive))
        return openRecordset(Select::wholeTable(name), type);
    return std::make_unique<SnapshotRecordset>(connection_, source, params);
}

// The engine records the length but does not enforce it. A column name already there fails with
// FieldExists.
void Database::addTextColumn(const QString &table, const QString &column, int length)
{
    // Like every other text column of ours, it compares ignoring letter case.
    connection_->run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT(%3) COLLATE NOCASE")
                         .arg(quotedName(table), quotedName(column))
                         .arg(length));
}

void Database::ensureSortKeys(const QString &table, const sortkeys::Keys &keys,
                              const sortkeys::Progress &progress)
{
    sortkeys::ensure(*connection_, table, keys, progress);
}

qint64 Database::keyedOneByOne(const QString &table) const
{
    return sortkeys::keyedOneByOne(*connection_, table);
}

void Database::restartKeyedOneByOne(const QString &table)
{
    sortkeys::restartKeyedOneByOne(*connection_, table);
}

QStringList Database::tableNames() const
{
    // Compares the first seven characters because in LIKE the underscore would match any
    // character. Views are left out.
    Statement statement = connection_->prepare(QStringLiteral(
        "select name from sqlite_master where type = 'table' and substr(name, 1, 7) <> 'sqlite_' "
        "order by name"));
    QStringList names;
    while (statement.step())
        names << statement.value(0).toString();
    return names;
}

QStringList Database::fieldNames(const QString &table) const
{
    const QStringList tables = tableNames();
    const auto known = std::find_if(tables.begin(), tables.end(), [&](const QString &name) {
        return name.compare(table, Qt::CaseInsensitive) == 0;
    });
    if (known == tables.end())
        throw DbError(TableNotFound,
                      QStringLiteral("Cannot find the input table '%1'.").arg(table));
    Statement statement =
        connection_->prepare(QStringLiteral("select * from %1 limit 0").arg(quotedName(*known)));
    QStringList names;
    for (int i = 0; i < statement.columnCount(); ++i)
        names << statement.columnName(i);
    return names;
}

int Database::userVersion() const
{
    Statement statement = connection_->prepare(QStringLiteral("PRAGMA user_version"));
    return statement.step() ? statement.value(0).toInt() : 0;
}

void Database::setUserVersion(int version)
{
    // A pragma takes no bound value; a number cannot change the statement.
    connection_->run(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

void Database::setProgressHandler(int instructions, std::function<void()> onProgress)
{
    onProgress_ = std::move(onProgress);
    const auto call = [](void *handler) {
        (*static_cast<std::function<void()> *>(handler))();
        return 0; // go on
    };
    if (onProgress_)
        sqlite3_progress_handler(connection_->handle(), instructions, call, &onProgress_);
    else
        sqlite3_progress_handler(connection_->handle(), 0, nullptr, nullptr);
}

// A plain BEGIN takes no lock yet, so a busy file shows up at a later statement. A second BEGIN
// inside a transaction throws.
void Database::beginTrans()
{
    connection_->run(QStringLiteral("BEGIN"));
}

// If the file is busy this throws and the transaction stays open, to be committed again or rolled
// back.
void Database::commitTrans()
{
    connection_->run(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    connection_->run(QStringLiteral("ROLLBACK"));
}

void Database::close()
{
    prepared_.clear();
    connection_->close();
}

} // namespace db
