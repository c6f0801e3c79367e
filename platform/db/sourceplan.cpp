/*
 * Decides from the text of a record source whether it can be read as a set of row ids, and builds
 * the SQL for that. analyse splits the text into table, select list and tail by pattern matching;
 * a select that does not fit keeps only its source and is no key set. For a key set, keySql reads
 * the ids, keyedRead offers the same order through the key table, and pageSql fetches values for
 * ids already known. The helpers answer empty or false for what they do not recognise, which turns
 * the faster way down.
 */
#include "sourceplan.h"

#include "jettext.h"
#include "sortkeys.h"
#include "sqlquote.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace db {
namespace {

// Names that pass are put into SQL text without quotes, so blanks, dots, brackets and letters
// beyond ASCII are refused.
const QRegularExpression &identifier()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re;
}

// A doubled quote belongs to its literal, so 'O''Neill' is one match and not two.
const QRegularExpression &quotedLiteral()
{
    static const QRegularExpression re(QStringLiteral("'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\""));
    return re;
}

// Blanks out quoted literals so that keywords inside values are not mistaken for clauses.
QString withoutLiterals(const QString &sql)
{
    QString out = sql;
    return out.replace(quotedLiteral(), QStringLiteral("''"));
}

// Where the order clause starts in a tail, or -1; words inside quoted values do not count,
// and a value may touch the clause ("'x'order by").
qsizetype orderClauseStart(const QString &rest)
{
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Each literal gives way to as many spaces as it had characters, so a position found in the
    // masked text also holds in rest, and the matches still to be masked keep their places.
    QString masked = rest;
    for (const auto &match : quotedLiteral().globalMatch(rest))
        masked.replace(match.capturedStart(), match.capturedLength(),
                       QString(match.capturedLength(), QLatin1Char(' ')));
    return masked.lastIndexOf(orderBy);
}

// The column of that name (letter case ignored) that has keys, or empty.
QString keyedColumn(const QString &name, const QStringList &keyed)
{
    const auto column = std::find_if(keyed.begin(), keyed.end(), [&](const QString &candidate) {
        return candidate.compare(name, Qt::CaseInsensitive) == 0;
    });
    // The list's own spelling is returned, not the one used in the SQL.
    return column == keyed.end() ? QString() : *column;
}

// A name without a table prefix passes, since the source reads a single table: for spotlog,
// "Country" and "SPOTLOG.Country" pass, "other.Country" does not.
bool namesTable(const QRegularExpressionMatch &match, int group, const QString &table)
{
    return !match.hasCaptured(group) ||
           match.captured(group).compare(table, Qt::CaseInsensitive) == 0;
}

// "Airline, spotlog.Country desc" as the same order through the key table, or empty when
// some term is not a plain column that has a key.
QString keyedOrder(const QString &terms, const QString &table, const QStringList &keyed)
{
    static const QRegularExpression term(
        QStringLiteral("^\\s*(?:([A-Za-z_]\\w*)\\.)?([A-Za-z_]\\w*)(\\s+(?:asc|desc))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &item : terms.split(QLatin1Char(','))) {
        const auto match = term.match(item);
        const QString column = match.hasMatch() && namesTable(match, 1, table)
                                   ? keyedColumn(match.captured(2), keyed)
                                   : QString();
        // One term such as "lower(Airline)" or "Airline collate nocase" gives up the whole order,
        // because the remaining terms alone would sort differently.
        if (column.isEmpty())
            return {};
        // The captured direction brings its leading blank along, so " desc" can be appended
        // directly.
        out << sortkeys::keyTable(table) + QLatin1Char('.') + sortkeys::keyColumn(column) +
                   match.captured(3);
    }
    return out.join(QStringLiteral(", "));
}

// Doubled quotes are made single before folding and doubled again after it, so 'O''Neill' is
// folded as O'Neill and is still one literal in the result.
QString foldedLiteral(const QString &literal)
{
    const QString value =
        literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return QLatin1Char('\'') +
           quotedText(QString::fromStdString(foldedForOrder(value.toStdString()))) +
           QLatin1Char('\'');
}

// The filter "where ..." as the same test of the keys, or empty. Texts compare ignoring case
// exactly as their folded forms compare plainly, and LIKE folds both sides anyway, so a filter
// of keyed columns, quoted texts, = <> != LIKE ESCAPE IS NOT NULL AND OR and brackets means
// the same on the keys once its texts are folded; anything else (numbers, functions, other
// columns) is left to the table.
QString keyedFilter(const QString &where, const QString &table, const QStringList &keyed)
{
    // \G ties each match to the end of the previous one, so a character that fits no alternative,
    // such as the > in "Airline > 'K'", ends the translation instead of being skipped.
    static const QRegularExpression token(
        QStringLiteral("\\G(?:(\\s+)|('(?:[^']|'')*')|(?:([A-Za-z_]\\w*)\\.)?([A-Za-z_]\\w*)|"
                       "(<>|!=|=|\\(|\\)))"));
    static const QStringList keywords = {QStringLiteral("and"),   QStringLiteral("or"),
                                         QStringLiteral("not"),   QStringLiteral("like"),
                                         QStringLiteral("is"),    QStringLiteral("null"),
                                         QStringLiteral("escape")};
    static const QRegularExpression leading(QStringLiteral("^where\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto start = leading.match(where);
    if (!start.hasMatch())
        return {};
    QString out;
    for (qsizetype at = start.capturedEnd(); at < where.size();) {
        const auto match = token.match(where, at);
        if (!match.hasMatch())
            return {};
        at = match.capturedEnd();
        if (match.hasCaptured(2)) {
            out += foldedLiteral(match.captured(2));
        } else if (match.hasCaptured(4)) {
            const QString word = match.captured(4);
            // With a table prefix the word can only be a column, even if it spells a keyword.
            if (!match.hasCaptured(3) && keywords.contains(word, Qt::CaseInsensitive)) {
                out += word;
                continue;
            }
            const QString column =
                namesTable(match, 3, table) ? keyedColumn(word, keyed) : QString();
            if (column.isEmpty())
                return {};
            // Written without a prefix, since the key table is the only table in the query that
            // takes this filter.
            out += sortkeys::keyColumn(column);
        } else {
            out += match.captured(0);
        }
    }
    return out;
}

// Checking the part after the dot as an identifier refuses "count(*)", "distinct Country" and
// "Country as c", and also "spotlog.*".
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
    // Literals go first so that a value like 'union' does not count as a clause. An alias or a
    // second table after the name fails the shape, as the tail may begin only with a semicolon,
    // where or order by.
    const QString bare = withoutLiterals(rest);
    return shape.match(bare).hasMatch() && !clauses.match(bare).hasMatch();
}

} // namespace

// rest still has its leading blank, so it is appended as it is: table spotlog and rest " order by
// Airline" give "select spotlog.rowid from spotlog order by Airline".
QString SourcePlan::keySql() const
{
    return QStringLiteral("select ") + table + QStringLiteral(".rowid from ") + table + rest;
}

std::optional<SourcePlan::KeyedRead> SourcePlan::keyedRead(const QStringList &keyedColumns) const
{
    if (keyedColumns.isEmpty())
        return std::nullopt;
    const qsizetype orderStart = orderClauseStart(rest);
    static const QRegularExpression end(QStringLiteral("[\\s;]*$"));
    // Trailing blanks and semicolons are cut, so a tail of just "; " counts as having no filter.
    const QString where =
        rest.left(orderStart < 0 ? rest.size() : orderStart).remove(end).trimmed();
    const QString keys = sortkeys::keyTable(table);
    if (orderStart < 0) {
        // The table's own order: every row id, which the keys' smallest index holds.
        return where.isEmpty()
                   ? std::optional(KeyedRead{QStringLiteral("select entry from ") + keys, {}})
                   : std::nullopt;
    }
    static const QRegularExpression orderBy(QStringLiteral("^\\s*order\\s+by\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString order =
        keyedOrder(rest.mid(orderStart).remove(orderBy).remove(end), table, keyedColumns);
    if (order.isEmpty())
        return std::nullopt;
    const QString ordered = QStringLiteral("select entry from %1 order by %2").arg(keys, order);
    if (where.isEmpty())
        return KeyedRead{ordered, {}};
    // A filter that translates is answered from the key table alone, and the caller has no second
    // query to run.
    if (const QString filter = keyedFilter(where, table, keyedColumns); !filter.isEmpty())
        return KeyedRead{
            QStringLiteral("select entry from %1 where %2 order by %3").arg(keys, filter, order),
            {}};
    // The filter needs the table itself, as in "where Seats > 100 order by Airline": the first
    // query gives all ids in order, the second the ids to keep, in no particular order.
    return KeyedRead{ordered, QStringLiteral("select rowid from %1 %2").arg(table, where)};
}

bool SourcePlan::inTableOrder() const
{
    return orderClauseStart(rest) < 0;
}

// The rows may come back in another order than the bound ids, and an id whose row is gone gives
// none, so match them by the rowid in the first column.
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
    // The list ends at the first "from", and the table name must be followed by white space, a
    // semicolon or the end, so "from spotlog,other" does not match.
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
    // A key set over named columns can be read on demand but not written; only "*" allows both.
    plan.updatable = plan.selectList == QLatin1String("*");
    return plan;
}

} // namespace db
