#include "select.h"

namespace db {

// Grave accents rather than double quotes: the engine reads a double-quoted name that matches
// no column as a text, so a misspelt column would quietly compare a constant.
QString quotedName(const QString &name)
{
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QStringLiteral("``")) +
           QLatin1Char('`');
}

namespace {

QString quotedNames(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << quotedName(name);
    return quoted.join(QStringLiteral(", "));
}

QString orderSql(const QStringList &columns)
{
    return columns.isEmpty() ? QString() : QStringLiteral(" order by ") + quotedNames(columns);
}

} // namespace

Select Select::wholeTable(const QString &table)
{
    return Select{.table = table, .text = table};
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
    QString out;
    for (const Condition &condition : where) {
        out += out.isEmpty() ? QStringLiteral(" where ")
                             : (condition.join == Join::And ? QStringLiteral(" and ")
                                                            : QStringLiteral(" or "));
        out += quotedName(condition.column) + (condition.comparison == Comparison::Equals
                                                   ? QStringLiteral(" = ?")
                                                   : QStringLiteral(" like ?"));
    }
    return out;
}

QVariantList Select::values() const
{
    QVariantList out;
    for (const Condition &condition : where)
        out << condition.value;
    return out;
}

} // namespace db
