#include "sourceplan.h"

#include "sqlquote.h"

#include <QRegularExpression>
#include <QStringList>

namespace db {
namespace {

const QRegularExpression &identifier()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re;
}

// Blanks out quoted literals so that keywords inside values are not mistaken for clauses.
QString withoutLiterals(const QString &sql)
{
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\""));
    QString out = sql;
    return out.replace(literal, QStringLiteral("''"));
}

bool isPlainColumnList(const QString &list, const QString &table)
{
    if (list.trimmed() == QLatin1String("*"))
        return true;
    const QStringList items = list.split(QLatin1Char(','));
    for (const QString &item : items) {
        const QStringList parts = item.trimmed().split(QLatin1Char('.'));
        if (parts.size() > 2 || !identifier().match(parts.last()).hasMatch())
            return false;
        if (parts.size() == 2 && parts.first().compare(table, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

bool isSimpleTail(const QString &rest)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\s*(?:;.*|where\\b.*|order\\s+by\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression clauses(
        QStringLiteral("\\b(?:group\\s+by|having|union|join|limit|distinct)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QString bare = withoutLiterals(rest);
    return shape.match(bare).hasMatch() && !clauses.match(bare).hasMatch();
}

} // namespace

QString SourcePlan::keySql() const
{
    return QStringLiteral("select ") + table + QStringLiteral(".rowid from ") + table + rest;
}

bool SourcePlan::inTableOrder() const
{
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !orderBy.match(withoutLiterals(rest)).hasMatch();
}

QString SourcePlan::pageSql(int rows) const
{
    return QStringLiteral("select rowid, ") + selectList + QStringLiteral(" from ") + table +
           QStringLiteral(" where rowid in (") + boundMarks(rows) + QLatin1Char(')');
}

SourcePlan SourcePlan::analyse(const QString &source, RecordsetType type)
{
    SourcePlan plan;
    plan.source = source;
    const bool wantsKeys = type != RecordsetType::Snapshot;
    if (identifier().match(source.trimmed()).hasMatch()) {
        plan.table = source.trimmed();
        plan.selectList = QStringLiteral("*");
        plan.keyset = wantsKeys;
        plan.updatable = wantsKeys;
        return plan;
    }
    static const QRegularExpression select(
        QStringLiteral("^\\s*select\\s+(.+?)\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)(\\s.*|;.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto match = select.match(source);
    if (!wantsKeys || !match.hasMatch())
        return plan;
    const QString list = match.captured(1);
    const QString table = match.captured(2);
    const QString rest = match.captured(3);
    if (!isPlainColumnList(list, table) || !isSimpleTail(rest))
        return plan;
    plan.table = table;
    plan.selectList = list.trimmed();
    plan.rest = rest;
    plan.keyset = true;
    plan.updatable = plan.selectList == QLatin1String("*");
    return plan;
}

} // namespace db
