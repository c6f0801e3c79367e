#include "sortkeys.h"

#include "connection.h"
#include "dberror.h"
#include "sqlquote.h"

#include <algorithm>
#include <sqlcipher/sqlite3.h>

namespace db::sortkeys {
namespace {

constexpr qint64 ReportEvery = 4096;
const QString KeySuffix = QStringLiteral("_key");
// Between the column's name and the key suffix, by kind; a text key has none.
const std::pair<KeyKind, QString> KindInfixes[] = {
    {KeyKind::Spelling, QStringLiteral("_spelling")},
    {KeyKind::DayFirstDate, QStringLiteral("_date")},
};
const QStringList TriggerKinds = {QStringLiteral("insert"), QStringLiteral("update"),
                                  QStringLiteral("delete")};

QString markTable(const QString &table)
{
    return table + QStringLiteral("_sortkeys_marked");
}

QString triggerName(const QString &table, const QString &kind)
{
    return table + QStringLiteral("_sortkeys_") + kind;
}

QVariant singleValue(const Connection &connection, const QString &sql,
                     const QVariantList &params = {})
{
    Statement statement = connection.prepare(sql);
    statement.bind(params);
    return statement.step() ? statement.value(0) : QVariant();
}

bool exists(const Connection &connection, const QString &type, const QString &name)
{
    return singleValue(connection,
                       QStringLiteral("select count(*) from sqlite_master where type = ? and "
                                      "name = ? collate binary"),
                       {type, name})
               .toInt() > 0;
}

ColumnKey keyOfColumnName(QString name)
{
    name.chop(KeySuffix.size());
    for (const auto &[kind, infix] : KindInfixes) {
        if (name.endsWith(infix))
            return {.column = name.chopped(infix.size()), .kind = kind};
    }
    return {.column = name};
}

// The keys the file's key table holds, in its order.
Keys keyedColumns(const Connection &connection, const QString &table)
{
    if (!exists(connection, QStringLiteral("table"), keyTable(table)))
        return {};
    Statement statement =
        connection.prepare(QStringLiteral("select * from %1 limit 0").arg(keyTable(table)));
    Keys keys;
    for (int i = 1; i < statement.columnCount(); ++i) {
        const QString name = statement.columnName(i);
        if (!name.endsWith(KeySuffix))
            return {};
        keys.push_back(keyOfColumnName(name));
    }
    return keys;
}

QString columnList(const Keys &keys)
{
    QStringList columns;
    for (const ColumnKey &key : keys)
        columns << key.column;
    return columns.join(u',');
}

bool marksKept(const Connection &connection, const QString &table)
{
    return exists(connection, QStringLiteral("table"), markTable(table)) &&
           std::all_of(TriggerKinds.begin(), TriggerKinds.end(), [&](const QString &kind) {
               return exists(connection, QStringLiteral("trigger"), triggerName(table, kind));
           });
}

bool hasMarks(const Connection &connection, const QString &table)
{
    return singleValue(connection, QStringLiteral("select 1 from %1 limit 1").arg(markTable(table)))
        .isValid();
}

void dropKeys(const Connection &connection, const QString &table)
{
    for (const QString &kind : TriggerKinds)
        connection.run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(triggerName(table, kind)));
    connection.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(keyTable(table)));
    connection.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(markTable(table)));
}

// The triggers use nothing but SQL, so that any program can write the table.
QStringList triggerStatements(const QString &table)
{
    const QString keys = keyTable(table);
    const QString marks = markTable(table);
    const QString mark = QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (new.rowid);").arg(marks);
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
                .arg(triggerName(table, TriggerKinds[0]), table, mark),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 BEGIN %3 DELETE FROM %4 WHERE "
                           "entry = old.rowid AND old.rowid <> new.rowid; END")
                .arg(triggerName(table, TriggerKinds[1]), table, mark, keys),
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN DELETE FROM %3 WHERE "
                           "entry = old.rowid; DELETE FROM %4 WHERE entry = old.rowid; END")
                .arg(triggerName(table, TriggerKinds[2]), table, keys, marks)};
}

void createKeys(const Connection &connection, const QString &table, const Keys &keys)
{
    QStringList keyColumns{QStringLiteral("entry INTEGER PRIMARY KEY")};
    for (const ColumnKey &key : keys)
        keyColumns << keyColumn(key);
    connection.run(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(keyTable(table), keyColumns.join(u',')));
    connection.run(
        QStringLiteral("CREATE TABLE %1 (entry INTEGER PRIMARY KEY)").arg(markTable(table)));
    for (const QString &statement : triggerStatements(table))
        connection.run(statement);
}

// Rows appended by a program that had dropped the triggers leave the last row without a key
// or a mark.
bool keysCoverTable(const Connection &connection, const QString &table)
{
    return singleValue(connection, QStringLiteral("select max(rowid) from %1").arg(table)) ==
           singleValue(connection, QStringLiteral("select max(last) from (select max(entry) as "
                                                  "last from %1 union all select max(entry) "
                                                  "from %2)")
                                       .arg(keyTable(table), markTable(table)));
}

void bindKey(sqlite3_stmt *write, int parameter, KeyKind kind, sqlite3_value *value)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        sqlite3_bind_value(write, parameter, value); // numbers and blobs order as they are
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const std::string key = keyOf(kind, std::string_view(text, sqlite3_value_bytes(value)));
    sqlite3_bind_text(write, parameter, key.data(), int(key.size()), SQLITE_TRANSIENT);
}

// Writes the keys of all rows or of the marked ones and clears the marks, all or nothing.
void foldRows(const Connection &connection, const QString &table, const Keys &keys, bool all,
              const Progress &progress)
{
    const qint64 total =
        progress
            ? singleValue(connection,
                          all ? QStringLiteral("select count(*) from %1").arg(table)
                              : QStringLiteral("select count(*) from %1").arg(markTable(table)))
                  .toLongLong()
            : 0;
    connection.run(QStringLiteral("SAVEPOINT sortkeys"));
    try {
        Statement read = connection.prepare(
            QStringLiteral("select rowid, %1 from %2").arg(columnList(keys), table) +
            (all ? QString()
                 : QStringLiteral(" where rowid in (select entry from %1)").arg(markTable(table))));
        QStringList keyNames;
        for (const ColumnKey &key : keys)
            keyNames << keyColumn(key);
        Statement write = connection.prepare(
            QStringLiteral("INSERT OR REPLACE INTO %1 (entry, %2) VALUES (%3)")
                .arg(keyTable(table), keyNames.join(u','), boundMarks(int(keys.size()) + 1)));
        sqlite3_stmt *source = read.engineStatement();
        sqlite3_stmt *target = write.engineStatement();
        qint64 done = 0;
        while (read.step()) {
            sqlite3_bind_int64(target, 1, sqlite3_column_int64(source, 0));
            for (int i = 1; i <= int(keys.size()); ++i)
                bindKey(target, i + 1, keys[i - 1].kind, sqlite3_column_value(source, i));
            write.step();
            write.reset();
            if (progress && ++done % ReportEvery == 0)
                progress(done, total);
        }
        connection.run(QStringLiteral("DELETE FROM %1").arg(markTable(table)));
        connection.run(QStringLiteral("RELEASE sortkeys"));
        if (progress)
            progress(total, total);
    } catch (...) {
        connection.run(QStringLiteral("ROLLBACK TO sortkeys"));
        connection.run(QStringLiteral("RELEASE sortkeys"));
        throw;
    }
}

} // namespace

QString keyTable(const QString &table)
{
    return table + QStringLiteral("_sortkeys");
}

QString keyColumn(const ColumnKey &key)
{
    for (const auto &[kind, infix] : KindInfixes) {
        if (kind == key.kind)
            return key.column + infix + KeySuffix;
    }
    return key.column + KeySuffix;
}

void ensure(const Connection &connection, const QString &table, const Keys &keys,
            const Progress &progress)
{
    // Keys that may not cover the table are made again from scratch: refilling a table
    // beside its indexes would cost more than indexing it anew.
    if (keyedColumns(connection, table) != keys || !marksKept(connection, table) ||
        !keysCoverTable(connection, table)) {
        dropKeys(connection, table);
        createKeys(connection, table, keys);
        foldRows(connection, table, keys, true, progress);
    } else if (hasMarks(connection, table)) {
        foldRows(connection, table, keys, false, {});
    }
}

bool isKeyTrigger(const QString &table, const QString &sql)
{
    return triggerStatements(table).contains(sql);
}

Keys currentKeys(const Connection &connection, const QString &table)
{
    const Keys keys = keyedColumns(connection, table);
    if (keys.empty() || !marksKept(connection, table))
        return {};
    if (!hasMarks(connection, table))
        return keys;
    if (connection.isReadOnly())
        return {};
    try {
        foldRows(connection, table, keys, false, {});
        return keys;
    } catch (const DbError &) {
        return {}; // the file is busy or full: the order is read without the keys
    }
}

} // namespace db::sortkeys
