#include "sortkeys.h"

#include "connection.h"
#include "dberror.h"
#include "ranks.h"
#include "sqlquote.h"

#include <QFileInfo>
#include <QMutex>
#include <algorithm>
#include <map>
#include <set>
#include <sqlcipher/sqlite3.h>

namespace db::sortkeys {
namespace {

constexpr qint64 ReportEvery = 4096;
const QString KeySuffix = QStringLiteral("_key");
const QString RankSuffix = QStringLiteral("_rank");
// Between the column's name and the key suffix, by kind; a text key has none.
const std::pair<KeyKind, QString> KindInfixes[] = {
    {KeyKind::Spelling, QStringLiteral("_spelling")},
    {KeyKind::Date, QStringLiteral("_date")},
    {KeyKind::Name, QStringLiteral("_name")},
};
const QStringList TriggerKinds = {QStringLiteral("insert"), QStringLiteral("update"),
                                  QStringLiteral("delete")};
// Triggers on the keys and ranks themselves: what another program changes there is noticed.
const QStringList GuardKinds = {QStringLiteral("keys_deleted"), QStringLiteral("keys_updated"),
                                QStringLiteral("ranks_deleted"), QStringLiteral("ranks_updated")};
// A column whose longest rank is longer is ranked afresh at the next open.
constexpr qsizetype LongestRank = 6;
const QString MadeWith = QStringLiteral("made_with");
const QString RanksChanged = QStringLiteral("ranks_changed");
const QString KeyedOneByOne = QStringLiteral("keyed_one_by_one");

QString markTable(const QString &table)
{
    return table + QStringLiteral("_sortkeys_marked");
}

// What the keys were made by, and whether another program changed the ranks since.
QString stateTable(const QString &table)
{
    return table + QStringLiteral("_sortkeys_state");
}

QString triggerName(const QString &table, const QString &kind)
{
    return table + QStringLiteral("_sortkeys_") + kind;
}

// Without a result row the QVariant is invalid, which is how hasMarks() recognises an empty mark
// table.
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
    const bool ranked = name.endsWith(RankSuffix);
    name.chop(ranked ? RankSuffix.size() : KeySuffix.size());
    for (const auto &[kind, infix] : KindInfixes) {
        if (name.endsWith(infix))
            return {.column = name.chopped(infix.size()), .kind = kind, .ranked = ranked};
    }
    return {.column = name, .ranked = ranked};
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
        if (!name.endsWith(KeySuffix) && !name.endsWith(RankSuffix))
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

// One look at the schema, since every read asks.
bool marksKept(const Connection &connection, const QString &table)
{
    const QStringList tables = {markTable(table), rankTable(table), stateTable(table)};
    QStringList triggers;
    for (const QString &kind : TriggerKinds + GuardKinds)
        triggers << triggerName(table, kind);
    const QString sql =
        QStringLiteral("select count(*) from sqlite_master where (type = 'table' and name "
                       "collate binary in (%1)) or (type = 'trigger' and name collate binary in "
                       "(%2))")
            .arg(boundMarks(int(tables.size())), boundMarks(int(triggers.size())));
    QVariantList names;
    for (const QString &name : tables + triggers)
        names << name;
    return singleValue(connection, sql, names).toLongLong() == names.size();
}

// The keys were made by the rules in force, and their ranks are as we left them.
bool stateCurrent(const Connection &connection, const QString &table)
{
    Statement state = connection.prepare(
        QStringLiteral("select (select value from %1 where name = ?), exists (select 1 from %1 "
                       "where name = ?)")
            .arg(stateTable(table)));
    state.bind({MadeWith, RanksChanged});
    return state.step() && state.value(0).toString() == keyRules() && state.int64(1) == 0;
}

bool ranksShort(const Connection &connection, const QString &table)
{
    return singleValue(connection,
                       QStringLiteral("select max(length(rank)) from %1").arg(rankTable(table)))
               .toLongLong() <= LongestRank;
}

bool hasMarks(const Connection &connection, const QString &table)
{
    return singleValue(connection, QStringLiteral("select 1 from %1 limit 1").arg(markTable(table)))
        .isValid();
}

void dropKeys(const Connection &connection, const QString &table)
{
    for (const QString &kind : TriggerKinds + GuardKinds)
        connection.run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(triggerName(table, kind)));
    connection.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(keyTable(table)));
    connection.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(markTable(table)));
    connection.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(rankTable(table)));
    connection.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(stateTable(table)));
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
                .arg(triggerName(table, TriggerKinds[2]), table, keys, marks),
            // A key row another program deletes or changes is made again.
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN INSERT OR IGNORE INTO %3 "
                           "VALUES (old.entry); END")
                .arg(triggerName(table, GuardKinds[0]), keys, marks),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 BEGIN INSERT OR IGNORE INTO %3 "
                           "VALUES (old.entry); INSERT OR IGNORE INTO %3 VALUES (new.entry); END")
                .arg(triggerName(table, GuardKinds[1]), keys, marks),
            // We never delete or change a rank: when another program does, the ranks are made
            // again, since entries of that key would otherwise get a second rank.
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN INSERT OR REPLACE INTO %3 "
                           "VALUES ('%4', 1); END")
                .arg(triggerName(table, GuardKinds[2]), rankTable(table), stateTable(table),
                     RanksChanged),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 BEGIN INSERT OR REPLACE INTO %3 "
                           "VALUES ('%4', 1); END")
                .arg(triggerName(table, GuardKinds[3]), rankTable(table), stateTable(table),
                     RanksChanged)};
}

void createKeys(const Connection &connection, const QString &table, const Keys &keys)
{
    QStringList keyColumns{QStringLiteral("entry INTEGER PRIMARY KEY")};
    for (const ColumnKey &key : keys)
        keyColumns << orderColumn(key);
    connection.run(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(keyTable(table), keyColumns.join(u',')));
    // Keys of every type, compared as the key columns compare them; a new key's neighbours are
    // found by what it orders by.
    connection.run(QStringLiteral("CREATE TABLE %1 (key_column TEXT NOT NULL, key NOT NULL, "
                                  "order_key NOT NULL, rank TEXT NOT NULL, "
                                  "PRIMARY KEY (key_column, key)) WITHOUT ROWID")
                       .arg(rankTable(table)));
    connection.run(QStringLiteral("CREATE INDEX %1_order ON %1 (key_column, order_key)")
                       .arg(rankTable(table)));
    connection.run(
        QStringLiteral("CREATE TABLE %1 (entry INTEGER PRIMARY KEY)").arg(markTable(table)));
    connection.run(
        QStringLiteral("CREATE TABLE %1 (name TEXT PRIMARY KEY, value)").arg(stateTable(table)));
    connection.run(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(stateTable(table)),
                   {MadeWith, keyRules()});
    for (const QString &statement : triggerStatements(table))
        connection.run(statement);
}

// The first and last row ids of the table and of its keys (all folded): a program that wrote
// with the triggers off adds or removes rows there most of the time. Two lookups at the ends
// of the row id trees, cheap enough for every read.
bool keysSpanTable(const Connection &connection, const QString &table)
{
    // Each end alone, which the engine reads off the b-tree's edge; min and max together in one
    // select would walk the whole table.
    const QString ends =
        QStringLiteral("select (select min(%1) from %2) || ',' || (select max(%1) from %2)");
    return singleValue(connection, ends.arg(QStringLiteral("rowid"), table)) ==
           singleValue(connection, ends.arg(QStringLiteral("entry"), keyTable(table)));
}

// Besides the ends, the counts: a row missing or added in the middle that the guards did not
// see (another program dropped them first). Each count reads the smallest index of its table;
// at the second start of a 1,000,000-entry catalogue the two cost about 140 ms and 6 MB
// (bench_startup on the 2-core machine), so they are done at each open, not at each read.
bool keysCoverTable(const Connection &connection, const QString &table)
{
    const QString count = QStringLiteral("select count(*) from %1");
    return keysSpanTable(connection, table) &&
           singleValue(connection, count.arg(table)) ==
               singleValue(connection, count.arg(keyTable(table)));
}

// Keys found not to cover their table that could not be made again (a read-only or busy
// file, a full disk) are not read until they are made, by any connection to the file.
class UntrustedKeys
{
public:
    static UntrustedKeys &instance()
    {
        static UntrustedKeys keys;
        return keys;
    }

    void set(const Connection &connection, const QString &table, bool untrusted)
    {
        const QMutexLocker lock(&mutex_);
        if (untrusted)
            files_.insert(name(connection, table));
        else
            files_.erase(name(connection, table));
    }

    bool contains(const Connection &connection, const QString &table)
    {
        const QMutexLocker lock(&mutex_);
        return !files_.empty() && files_.count(name(connection, table)) > 0;
    }

private:
    static QString name(const Connection &connection, const QString &table)
    {
        const QFileInfo file(connection.path());
        const QString canonical = file.canonicalFilePath();
        return (canonical.isEmpty() ? file.absoluteFilePath() : canonical) + u'\n' + table;
    }

    QMutex mutex_;
    std::set<QString> files_;
};

// A key that could not be bound (out of memory) would put its row in the wrong place.
void requireBound(int rc)
{
    if (rc != SQLITE_OK)
        throw DbError(EngineError, QString::fromUtf8(sqlite3_errstr(rc)));
}

void bindText(sqlite3_stmt *statement, int parameter, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which callers need when they pass a
    // temporary string, as RankBook::prepare() does.
    requireBound(
        sqlite3_bind_text(statement, parameter, text.data(), int(text.size()), SQLITE_TRANSIENT));
}

// What a key orders by, bound as the kind's order key: the bytes of a name's sort key, text
// otherwise.
void bindOrderKey(sqlite3_stmt *statement, int parameter, KeyKind kind, const std::string &key)
{
    if (ordersByBytes(kind))
        requireBound(
            sqlite3_bind_blob(statement, parameter, key.data(), int(key.size()), SQLITE_TRANSIENT));
    else
        bindText(statement, parameter, key);
}

// The ranks of one table's ranked keys: kept in the file, a new key getting a rank between
// those of its neighbours in the order of its kind. Text keys met before are remembered.
class RankBook
{
public:
    RankBook(const Connection &connection, const QString &table)
        : connection_(connection), table_(rankTable(table))
    {
    }

    // Evenly spread ranks for the column's text keys, in their order, before it has any.
    void rankEvenly(const QString &keyColumn, const std::set<std::string> &keys)
    {
        const KeyKind kind = keyOfColumnName(keyColumn).kind;
        std::vector<std::pair<std::string, std::string>> ordered; // order key, key
        ordered.reserve(keys.size());
        for (const std::string &key : keys)
            ordered.emplace_back(orderKeyOf(kind, key), key);
        std::sort(ordered.begin(), ordered.end());
        const std::vector<std::string> spread = ranks::evenlySpread(ordered.size());
        auto rank = spread.begin();
        for (const auto &[orderKey, key] : ordered) {
            store(keyColumn, textBinder(key), orderKeyBinder(kind, orderKey), *rank);
            known_[keyColumn].emplace(key, *rank++);
        }
    }

    std::string rankOfText(const QString &keyColumn, const std::string &key)
    {
        auto &known = known_[keyColumn];
        if (const auto found = known.find(key); found != known.end())
            return found->second;
        const KeyKind kind = keyOfColumnName(keyColumn).kind;
        const std::string rank =
            rankOf(keyColumn, textBinder(key), orderKeyBinder(kind, orderKeyOf(kind, key)));
        known.emplace(key, rank);
        return rank;
    }

    // Numbers and blobs, which other programs may write into a text column: their own keys,
    // ordered as they are.
    std::string rankOfValue(const QString &keyColumn, sqlite3_value *key)
    {
        const BindKey bindValue = [key](sqlite3_stmt *statement, int parameter) {
            requireBound(sqlite3_bind_value(statement, parameter, key));
        };
        return rankOf(keyColumn, bindValue, bindValue);
    }

private:
    using BindKey = std::function<void(sqlite3_stmt *, int)>;

    static BindKey textBinder(const std::string &key)
    {
        return
            [&key](sqlite3_stmt *statement, int parameter) { bindText(statement, parameter, key); };
    }

    static BindKey orderKeyBinder(KeyKind kind, std::string orderKey)
    {
        return [kind, orderKey = std::move(orderKey)](sqlite3_stmt *statement, int parameter) {
            bindOrderKey(statement, parameter, kind, orderKey);
        };
    }

    Statement prepare(const QString &sql, const QString &keyColumn) const
    {
        // All statements of this class share one layout: parameter 1 is the key column, 2 the key
        // and 3, in the insert only, the rank.
        Statement statement = connection_.prepare(sql.arg(table_));
        bindText(statement.engineStatement(), 1, keyColumn.toStdString());
        return statement;
    }

    void store(const QString &keyColumn, const BindKey &bindKey, const BindKey &bindOrder,
               const std::string &rank) const
    {
        Statement insert =
            prepare(QStringLiteral("INSERT INTO %1 (key_column, key, order_key, rank) VALUES "
                                   "(?, ?, ?, ?)"),
                    keyColumn);
        bindKey(insert.engineStatement(), 2);
        bindOrder(insert.engineStatement(), 3);
        bindText(insert.engineStatement(), 4, rank);
        insert.step();
    }

    // The rank of the first key that the condition on keys finds, if any.
    std::optional<std::string> rankFound(const QString &condition, const QString &keyColumn,
                                         const BindKey &bindKey) const
    {
        Statement query = prepare(
            QStringLiteral("select rank from %1 where key_column = ? and ") + condition, keyColumn);
        bindKey(query.engineStatement(), 2);
        if (!query.step())
            return std::nullopt;
        return query.value(0).toString().toStdString();
    }

    std::string rankOf(const QString &keyColumn, const BindKey &bindKey,
                       const BindKey &bindOrder) const
    {
        if (auto rank = rankFound(QStringLiteral("key = ?"), keyColumn, bindKey))
            return *rank;
        const auto lower = rankFound(
            QStringLiteral("order_key < ? order by order_key desc limit 1"), keyColumn, bindOrder);
        const auto upper = rankFound(QStringLiteral("order_key > ? order by order_key limit 1"),
                                     keyColumn, bindOrder);
        std::string rank =
            ranks::between(lower.value_or(std::string()),
                           upper ? std::optional<std::string_view>(*upper) : std::nullopt);
        store(keyColumn, bindKey, bindOrder, rank);
        return rank;
    }

    const Connection &connection_;
    QString table_;
    // By key column, then key to rank. The book lives inside foldRows()' try block, so a rollback
    // cannot leave ranks remembered that the file no longer has.
    std::map<QString, std::map<std::string, std::string>> known_;
};

// The text keys of the ranked columns, each once, so that they can be ranked evenly at once.
std::map<QString, std::set<std::string>>
textKeysToRank(const Connection &connection, const QString &table, const Keys &keys,
               const std::function<void(qint64 rows)> &rowsRead)
{
    std::map<QString, std::set<std::string>> out;
    Keys ranked;
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(ranked),
                 [](const ColumnKey &key) { return key.ranked; });
    if (ranked.empty())
        return out;
    Statement read =
        connection.prepare(QStringLiteral("select %1 from %2").arg(columnList(ranked), table));
    sqlite3_stmt *source = read.engineStatement();
    qint64 rows = 0;
    while (read.step()) {
        if (++rows % ReportEvery == 0)
            rowsRead(rows);
        for (int i = 0; i < int(ranked.size()); ++i) {
            // Nulls get no rank, and numbers and blobs are ranked one by one while the rows are
            // written.
            if (sqlite3_column_type(source, i) != SQLITE_TEXT)
                continue;
            // The text has to be fetched before its size, because sqlite3_column_bytes() then
            // counts the bytes of that UTF-8 form. The pointer is good only until the next step,
            // so the key is made right away.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(source, i));
            out[keyColumn(ranked[size_t(i)])].insert(keyOf(
                ranked[size_t(i)].kind, std::string_view(text, sqlite3_column_bytes(source, i))));
        }
    }
    return out;
}

// Binds a row's key of one column, or its rank when the column is ranked; numbers and blobs
// are their own keys.
void bindKey(sqlite3_stmt *write, int parameter, const ColumnKey &key, const QString &name,
             sqlite3_value *value, RankBook &ranks)
{
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return; // bound already: the reset clears
    if (type != SQLITE_TEXT) {
        if (key.ranked)
            bindText(write, parameter, ranks.rankOfValue(name, value));
        else
            requireBound(sqlite3_bind_value(write, parameter, value));
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const std::string folded = keyOf(key.kind, std::string_view(text, sqlite3_value_bytes(value)));
    if (key.ranked)
        bindText(write, parameter, ranks.rankOfText(name, folded));
    else
        bindOrderKey(write, parameter, key.kind, orderKeyOf(key.kind, folded));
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
    // Keying all rows of ranked columns reads them twice: once for their keys to rank, once
    // to write them. Each read is half of what is reported.
    const bool rankFirst = all && std::any_of(keys.begin(), keys.end(),
                                              [](const ColumnKey &key) { return key.ranked; });
    const qint64 reported = rankFirst ? 2 * total : total;
    const auto report = [&](qint64 done) {
        if (progress)
            progress(done, reported);
    };
    connection.run(QStringLiteral("SAVEPOINT sortkeys"));
    try {
        RankBook ranks(connection, table);
        if (rankFirst) {
            for (const auto &[column, texts] : textKeysToRank(connection, table, keys, report))
                ranks.rankEvenly(column, texts);
        }
        const qint64 before = rankFirst ? total : 0;
        Statement read = connection.prepare(
            QStringLiteral("select rowid, %1 from %2").arg(columnList(keys), table) +
            (all ? QString()
                 : QStringLiteral(" where rowid in (select entry from %1)").arg(markTable(table))));
        QStringList columns;
        for (const ColumnKey &key : keys)
            columns << orderColumn(key);
        QStringList names;
        for (const ColumnKey &key : keys)
            names << keyColumn(key);
        Statement write = connection.prepare(
            QStringLiteral("INSERT OR REPLACE INTO %1 (entry, %2) VALUES (%3)")
                .arg(keyTable(table), columns.join(u','), boundMarks(int(columns.size()) + 1)));
        sqlite3_stmt *source = read.engineStatement();
        sqlite3_stmt *target = write.engineStatement();
        qint64 done = 0;
        while (read.step()) {
            requireBound(sqlite3_bind_int64(target, 1, sqlite3_column_int64(source, 0)));
            for (int i = 0; i < int(keys.size()); ++i)
                bindKey(target, i + 2, keys[size_t(i)], names.at(i),
                        sqlite3_column_value(source, i + 1), ranks);
            write.step();
            write.reset();
            if (++done % ReportEvery == 0)
                report(before + done);
        }
        if (!all) { // rows gone since they were marked (their row id changed)
            connection.run(QStringLiteral("DELETE FROM %1 WHERE entry IN (SELECT entry FROM %2) "
                                          "AND entry NOT IN (SELECT rowid FROM %3)")
                               .arg(keyTable(table), markTable(table), table));
            connection.run(QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (?, ? + coalesce("
                                          "(SELECT value FROM %1 WHERE name = ?), 0))")
                               .arg(stateTable(table)),
                           {KeyedOneByOne, done, KeyedOneByOne});
        }
        connection.run(QStringLiteral("DELETE FROM %1").arg(markTable(table)));
        connection.run(QStringLiteral("RELEASE sortkeys"));
        report(reported);
    } catch (...) {
        if (connection.inTransaction()) { // see makeKeys
            connection.run(QStringLiteral("ROLLBACK TO sortkeys"));
            connection.run(QStringLiteral("RELEASE sortkeys"));
        }
        throw;
    }
}

// Keys whose columns, triggers, rules and ranks are as this program makes them.
bool keysCurrent(const Connection &connection, const QString &table, const Keys &keys)
{
    return keyedColumns(connection, table) == keys && marksKept(connection, table) &&
           stateCurrent(connection, table);
}

// Drops, makes and fills the keys in one transaction: when any of it fails, the keys are as
// they were. Refilling keys beside their indexes would cost more than indexing them anew.
void makeKeys(const Connection &connection, const QString &table, const Keys &keys,
              const Progress &progress)
{
    connection.run(QStringLiteral("SAVEPOINT sortkeys_made"));
    try {
        dropKeys(connection, table);
        createKeys(connection, table, keys);
        foldRows(connection, table, keys, true, progress);
        connection.run(QStringLiteral("RELEASE sortkeys_made"));
    } catch (...) {
        // A full disk makes the engine roll the whole transaction back itself; then there is
        // nothing left to undo, and the first failure is the one to report.
        if (connection.inTransaction()) {
            connection.run(QStringLiteral("ROLLBACK TO sortkeys_made"));
            connection.run(QStringLiteral("RELEASE sortkeys_made"));
        }
        throw;
    }
}

} // namespace

QString keyTable(const QString &table)
{
    return table + QStringLiteral("_sortkeys");
}

QString rankTable(const QString &table)
{
    return table + QStringLiteral("_sortkeys_ranks");
}

// Spelling keys of "name" are stored in "name_spelling_key", text keys in "name_key".
// keyOfColumnName() takes these names apart again, so both have to change together.
QString keyColumn(const ColumnKey &key)
{
    for (const auto &[kind, infix] : KindInfixes) {
        if (kind == key.kind)
            return key.column + infix + KeySuffix;
    }
    return key.column + KeySuffix;
}

QString rankColumn(const ColumnKey &key)
{
    // Swaps the suffix and keeps the infix: "name_spelling_key" gives "name_spelling_rank".
    return keyColumn(key).chopped(KeySuffix.size()) + RankSuffix;
}

QString orderColumn(const ColumnKey &key)
{
    return key.ranked ? rankColumn(key) : keyColumn(key);
}

void ensure(const Connection &connection, const QString &table, const Keys &keys,
            const Progress &progress)
{
    const bool current = keysCurrent(connection, table, keys) && ranksShort(connection, table);
    if (current && !connection.isReadOnly() && hasMarks(connection, table))
        foldRows(connection, table, keys, false, {});
    if (current && !hasMarks(connection, table) && keysCoverTable(connection, table)) {
        UntrustedKeys::instance().set(connection, table, false);
        return;
    }
    UntrustedKeys::instance().set(connection, table, true);
    if (connection.isReadOnly())
        return;
    makeKeys(connection, table, keys, progress);
    UntrustedKeys::instance().set(connection, table, false);
}

qint64 keyedOneByOne(const Connection &connection, const QString &table)
{
    if (!marksKept(connection, table))
        return 0;
    return singleValue(connection,
                       QStringLiteral("select value from %1 where name = ?").arg(stateTable(table)),
                       {KeyedOneByOne})
        .toLongLong();
}

void restartKeyedOneByOne(const Connection &connection, const QString &table)
{
    connection.run(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(stateTable(table)),
                   {KeyedOneByOne});
}

bool isKeyTrigger(const QString &table, const QString &sql)
{
    // The triggers on the table, on its keys and on its ranks.
    for (const QString &suffix : {QString(), keyTable(QString()), rankTable(QString())}) {
        if (table.endsWith(suffix) && triggerStatements(table.chopped(suffix.size())).contains(sql))
            return true;
    }
    return false;
}

Keys currentKeys(const Connection &connection, const QString &table)
{
    if (UntrustedKeys::instance().contains(connection, table))
        return {};
    const Keys keys = keyedColumns(connection, table);
    if (keys.empty() || !marksKept(connection, table) || !stateCurrent(connection, table))
        return {};
    if (hasMarks(connection, table)) {
        if (connection.isReadOnly())
            return {};
        try {
            foldRows(connection, table, keys, false, {});
        } catch (const DbError &) {
            return {}; // the file is busy or full: the order is read without the keys
        }
    }
    return keysSpanTable(connection, table) ? keys : Keys{};
}

} // namespace db::sortkeys
