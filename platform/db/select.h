#pragma once

#include "textkeys.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace db {

enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4 };

// A select over one table, held as its parts: the store runs it from them, so no SQL text is
// ever parsed back, and every value is bound rather than written into the SQL. Opened as a
// dynaset it becomes a key set: its row ids in order, with values read on demand.
struct Select
{
    // SameSpelling: equal once letter case, blanks and hyphens are ignored.
    enum class Comparison { Equals, Like, SameSpelling };
    enum class Join { And, Or };

    struct Condition
    {
        Join join = Join::And; // to the conditions before it; the first one's is not used
        QString column = {};
        Comparison comparison = Comparison::Equals;
        QVariant value = {};
    };

    struct Order
    {
        ColumnKey key = {};
        bool descending = false;
    };

    QString table = {};
    QStringList columns = {};          // empty: every column
    std::vector<Condition> where = {}; // the engine's precedence applies: AND before OR
    std::vector<Order> orderBy = {};
    QString text = {}; // how the source is written for the user; never run

    static Select wholeTable(const QString &table);
    // Each column ascending, compared as text.
    static std::vector<Order> ascending(const QStringList &columns);

    // Every column of the table, so that rows can be written through it.
    bool selectsWholeRows() const { return columns.isEmpty(); }

    // "*" or the listed columns.
    QString columnSql() const;
    // "select <columns> from <table> where ... order by ...", with a ? for each condition.
    QString sql() const;
    // The row ids in order.
    QString idSql() const;
    // " where a = ? and b like ?", or empty without conditions.
    QString whereSql() const;
    // The same with each condition written by `term`, joined by its join word.
    QString whereSql(const std::function<QString(const Condition &)> &term) const;
    // The conditions' values, in the order of their marks.
    QVariantList values() const;
};

} // namespace db
