#include "select.h"

#include "sqlfunctions.h"
#include "sqlquote.h"

namespace db {

namespace {

QString quotedNames(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << quotedName(name);
    return quoted.join(QStringLiteral(", "));
}

// Without keys a text orders in its column's own collation, and other kinds through the
// connection's key functions (see sqlfunctions.h), which nothing stored in the file uses.
QString orderTermSql(const Select::Order &order)
{
    const QString column = quotedName(order.key.column);
    QString term = order.key.kind == KeyKind::Text
                       ? column
                       : QStringLiteral("%1(%2)").arg(keyFunctionName(order.key.kind), column);
    return order.descending ? term + QStringLiteral(" desc") : term;
}

QString orderSql(const std::vector<Select::Order> &orders)
{
    QStringList terms;
    for (const Select::Order &order : orders)
        terms << orderTermSql(order);
    return terms.isEmpty() ? QString() : QStringLiteral(" order by ") + terms.join(u", ");
}

QString conditionSql(const Select::Condition &condition)
{
    const QString column = quotedName(condition.column);
    switch (condition.comparison) {
    case Select::Comparison::Equals:
        return column + QStringLiteral(" = ?");
    case Select::Comparison::Like:
        return column + QStringLiteral(" like ?");
    case Select::Comparison::SameSpelling:
        // Both sides pass through the same key function. Although %1 is filled in twice there is
        // still one mark, as values() supplies one value for each condition.
        return QStringLiteral("%1(%2) = %1(?)").arg(keyFunctionName(KeyKind::Spelling), column);
    }
    return {};
}

} // namespace

Select Select::wholeTable(const QString &table)
{
    // Leaving the columns empty is what makes selectsWholeRows() true and columnSql() return "*".
    return Select{.table = table, .text = table};
}

std::vector<Select::Order> Select::ascending(const QStringList &columns)
{
    std::vector<Order> out;
    for (const QString &column : columns)
        out.push_back({.key = {.column = column}});
    return out;
}

QString Select::columnSql() const
{
    return selectsWholeRows() ? QStringLiteral("*") : quotedNames(columns);
}

QString Select::sql() const
{
    return QStringLiteral("select %1 from %2").arg(columnSql(), quotedName(table)) + whereSql() +
           orderSql(orderBy);
}

QString Select::idSql() const
{
    return QStringLiteral("select %1.rowid from %1").arg(quotedName(table)) + whereSql() +
           orderSql(orderBy);
}

QString Select::whereSql() const
{
    return whereSql(conditionSql);
}

QString Select::whereSql(const std::function<QString(const Condition &)> &term) const
{
    QString out;
    for (const Condition &condition : where) {
        // No parentheses are written, so "a or b and c" is read as a or (b and c). The join of the
        // first condition is dropped in favour of "where".
        out += out.isEmpty() ? QStringLiteral(" where ")
                             : (condition.join == Join::And ? QStringLiteral(" and ")
                                                            : QStringLiteral(" or "));
        out += term(condition);
    }
    return out;
}

QVariantList Select::values() const
{
    QVariantList out;
    // Must follow the order of whereSql(), since the marks are bound by position.
    for (const Condition &condition : where)
        out << condition.value;
    return out;
}

} // namespace db
