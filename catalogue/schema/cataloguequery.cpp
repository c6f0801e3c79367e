#include "cataloguequery.h"

#include "photorecord.h"
#include "platform/db/sqlquote.h"
#include "sortorders.h"

namespace catalogue {
namespace {

const QString Table = QStringLiteral("spotlog");

// An unrecognised comparison, the empty one included, falls through to Equals.
db::Select::Comparison storeComparison(const QString &comparison)
{
    if (comparison.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0)
        return db::Select::Comparison::Like;
    if (comparison.compare(CatalogueQuery::AnySpelling, Qt::CaseInsensitive) == 0)
        return db::Select::Comparison::SameSpelling;
    return db::Select::Comparison::Equals;
}

db::Select::Condition storeCondition(const CatalogueQuery::Condition &condition)
{
    // Whatever is not "or" becomes And, and so does the empty join of the first condition.
    return {.join = condition.join.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0
                        ? db::Select::Join::Or
                        : db::Select::Join::And,
            .column = condition.column,
            .comparison = storeComparison(condition.comparison),
            .value = condition.value};
}

// The first condition has two blanks before its comparison, the others one.
QString conditionText(const CatalogueQuery::Condition &condition, bool first)
{
    return condition.column + (first ? QStringLiteral("  ") : QStringLiteral(" ")) +
           condition.comparison + QStringLiteral(" '") + db::quotedText(condition.value) +
           QLatin1Char('\'');
}

QString whereText(const CatalogueQuery &query)
{
    if (query.linkedPicturesOnly)
        return QStringLiteral(" where Pic = 'x'");
    // The first joining word touches the closing quote before it; the second stands apart.
    QString text;
    // Three conditions joined by And, then Or, come out as " where Airline  = 'A'And Country = 'B'
    // Or Type = 'C'".
    for (size_t i = 0; i < query.conditions.size(); ++i) {
        const CatalogueQuery::Condition &condition = query.conditions[i];
        if (i == 0)
            text += QStringLiteral(" where ");
        else
            text += (i == 1 ? QString() : QStringLiteral(" ")) + condition.join + QLatin1Char(' ');
        text += conditionText(condition, i == 0);
    }
    return text;
}

} // namespace

CatalogueQuery CatalogueQuery::allRecords()
{
    return ordered(sortOrders().front());
}

CatalogueQuery CatalogueQuery::linkedPictures()
{
    CatalogueQuery query = allRecords();
    query.linkedPicturesOnly = true;
    return query;
}

CatalogueQuery CatalogueQuery::ordered(const SortOrder &order)
{
    // The members not named here keep their defaults: origin Catalogue, no conditions, not limited
    // to linked pictures.
    return {.order = order.orderBy()};
}

CatalogueQuery CatalogueQuery::search(const QString &column, const QString &pattern)
{
    CatalogueQuery query = allRecords();
    query.origin = Origin::SearchScreen;
    query.conditions = {{.column = column, .comparison = QStringLiteral("like"), .value = pattern}};
    return query;
}

CatalogueQuery CatalogueQuery::registrationAnySpelling(const QString &registration)
{
    CatalogueQuery query = allRecords();
    query.origin = Origin::SearchScreen;
    query.conditions = {
        {.column = column::Registration, .comparison = AnySpelling, .value = registration}};
    return query;
}

CatalogueQuery CatalogueQuery::reordered(std::vector<db::Select::Order> newOrder) const
{
    CatalogueQuery query = *this;
    query.order = std::move(newOrder);
    return query;
}

CatalogueQuery CatalogueQuery::builder(std::vector<Condition> rows)
{
    CatalogueQuery query = allRecords();
    query.origin = Origin::QueryBuilder;
    // The rows are counted before the move below, which leaves the vector without dependable
    // contents.
    if (rows.size() > 1)
        query.order.clear();
    query.conditions = std::move(rows);
    return query;
}

db::Select CatalogueQuery::select() const
{
    db::Select select{.table = Table, .orderBy = order, .text = text()};
    if (linkedPicturesOnly)
        select.where.push_back({.column = column::Pic, .value = PictureMark});
    for (const Condition &condition : conditions)
        select.where.push_back(storeCondition(condition));
    return select;
}

QString CatalogueQuery::text() const
{
    const QString where = whereText(*this);
    QString text = QStringLiteral("select * from spotlog") + where;
    // Without an order the text ends after the conditions, with no "; " either.
    if (order.empty())
        return text;
    QStringList terms;
    for (const db::Select::Order &term : order)
        terms << term.key.column + (term.descending ? QStringLiteral(" desc") : QString());
    const QString orderBy = QStringLiteral("order by ") + terms.join(QLatin1Char(','));
    if (where.isEmpty())
        return text + QLatin1Char(' ') + orderBy;
    // After a condition the order touches the closing quote, except after the search
    // screen's Airline.
    const bool spaced =
        origin == Origin::SearchScreen && conditions.front().column == QLatin1String("Airline");
    // Origin SearchScreen must come with at least one condition, since the first one's column is
    // read above; both search factories set exactly one.
    return text + (spaced ? QStringLiteral(" ") : QString()) + orderBy + QStringLiteral("; ");
}

} // namespace catalogue
