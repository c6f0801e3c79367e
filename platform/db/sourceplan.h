#pragma once

#include <QStringList>
#include <optional>

namespace db {

enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4 };

// How a record source is run. A plain select over one table (or a table name) becomes a key
// set: its row ids in order, with values read on demand. Anything else (DISTINCT, aggregates,
// joins) is read whole as a snapshot.
struct SourcePlan
{
    QString source;     // as given
    QString table;      // set for key-set plans
    QString selectList; // "*" or a list of plain column names
    QString rest;       // everything after the table name: where, order by, trailing "; "
    bool keyset = false;
    bool updatable = false;

    // The row ids in order.
    QString keySql() const;
    // How the key set is read when the table has current case-folded keys for these columns
    // (see sortkeys.h): the row ids in order from the keys, and the query of the table whose
    // rows to keep of them (empty: all). None when the keys do not serve the order.
    struct KeyedRead
    {
        QString ids;
        QString filter;
    };
    std::optional<KeyedRead> keyedRead(const QStringList &keyedColumns) const;
    // Without an order clause of its own a source comes in the table's order.
    bool inTableOrder() const;
    // The row id and the listed values of up to `rows` rows given by their ids.
    QString pageSql(int rows) const;

    static SourcePlan analyse(const QString &source, RecordsetType type);
};

} // namespace db
