#include "sortorders.h"

#include "photorecord.h"

#include <QStringList>

namespace catalogue {
namespace {

std::vector<db::ColumnKey> keys(const QStringList &columns)
{
    std::vector<db::ColumnKey> out;
    for (const QString &column : columns)
        out.push_back(orderKeyOf(column));
    return out;
}

// Splits at the commas and trims nothing: a blank after a comma would become part of the column
// name.
std::vector<db::ColumnKey> keys(const char *commaSeparated)
{
    return keys(QString::fromLatin1(commaSeparated).split(QLatin1Char(',')));
}

} // namespace

const std::vector<SortOrder> &sortOrders()
{
    // Behind the leading column come the other default columns, so entries that tie on it still
    // get a settled order: two of the same Country are sorted by Airline, then by Type.
    static const std::vector<SortOrder> orders = {
        {QStringLiteral("Airline (default)"), keys(DefaultOrderColumns),
         QStringLiteral("spotlog_default_order"), true},
        {QStringLiteral("Country"), keys("Country,Airline,Type,Registration,Construction,Location"),
         QStringLiteral("spotlog_order_country"), true},
        {QStringLiteral("Type"), keys("Type,Airline,Country,Registration,Construction,Location"),
         QStringLiteral("spotlog_order_type"), true},
        {QStringLiteral("Registration"),
         keys("Registration,Airline,Country,Type,Construction,Location"),
         QStringLiteral("spotlog_order_registration"), true},
        {QStringLiteral("Location Taken"),
         keys("Location,Airline,Country,Type,Registration,Construction"),
         QStringLiteral("spotlog_order_location"), true},
        {QStringLiteral("Date Taken"),
         keys("DateM,Airline,Country,Type,Registration,Construction,Location"),
         QStringLiteral("spotlog_order_date"), true},
        {QStringLiteral("Slide Box Number"),
         keys("SlideBox,Airline,Country,Type,Registration,Construction,Location"),
         QStringLiteral("spotlog_order_slidebox"), false},
    };
    return orders;
}

namespace {

db::KeyKind orderKindOf(const QString &column)
{
    // The calendar writes dates in the locale's short form, which orders as text by its first
    // number. Names and places order as the user's language does; codes and numbers as they
    // are written.
    static const QStringList Names = {column::Airline, column::Country, column::Type,
                                      column::Location};
    if (column.compare(column::DateM, Qt::CaseInsensitive) == 0)
        return db::KeyKind::Date;
    return Names.contains(column, Qt::CaseInsensitive) ? db::KeyKind::Name : db::KeyKind::Text;
}

} // namespace

db::ColumnKey orderKeyOf(const QString &column)
{
    // Columns whose values repeat across a collection; registrations and construction numbers
    // are nearly one per entry, where a rank would be no shorter than the key.
    static const QStringList FewValues = {column::Airline,  column::Country,  column::Type,
                                          column::Location, column::SlideBox, column::DateM};
    return {.column = column,
            .kind = orderKindOf(column),
            .ranked = FewValues.contains(column, Qt::CaseInsensitive)};
}

// The direction goes to each key, so descending turns the whole order round and not only its
// leading column.
std::vector<db::Select::Order> SortOrder::orderBy(bool descending) const
{
    std::vector<db::Select::Order> out;
    for (const db::ColumnKey &key : keys)
        out.push_back({.key = key, .descending = descending});
    return out;
}

QStringList listedOrderCaptions()
{
    QStringList captions;
    for (const SortOrder &order : sortOrders()) {
        if (order.listed)
            captions << order.caption;
    }
    return captions;
}

const SortOrder *findSortOrder(const QString &caption)
{
    for (const SortOrder &order : sortOrders()) {
        if (order.caption == caption)
            return &order;
    }
    return nullptr;
}

// Needs at least one key in each order, since front() of an empty vector is undefined.
const SortOrder *sortOrderLedBy(const QString &column)
{
    for (const SortOrder &order : sortOrders()) {
        if (order.keys.front().column.compare(column, Qt::CaseInsensitive) == 0)
            return &order;
    }
    return nullptr;
}

} // namespace catalogue
