#include "sortorders.h"

#include "photorecord.h"

#include <QStringList>

namespace catalogue {
namespace {

QStringList columns(const char *commaSeparated)
{
    return QString::fromLatin1(commaSeparated).split(QLatin1Char(','));
}

} // namespace

const std::vector<SortOrder> &sortOrders()
{
    static const std::vector<SortOrder> orders = {
        {QStringLiteral("Airline (default)"), DefaultOrderColumns,
         QStringLiteral("spotlog_default_order"), true},
        {QStringLiteral("Country"),
         columns("Country,Airline,Type,Registration,Construction,Location"),
         QStringLiteral("spotlog_order_country"), true},
        {QStringLiteral("Type"), columns("Type,Airline,Country,Registration,Construction,Location"),
         QStringLiteral("spotlog_order_type"), true},
        {QStringLiteral("Registration"),
         columns("Registration,Airline,Country,Type,Construction,Location"),
         QStringLiteral("spotlog_order_registration"), true},
        {QStringLiteral("Location Taken"),
         columns("Location,Airline,Country,Type,Registration,Construction"),
         QStringLiteral("spotlog_order_location"), true},
        {QStringLiteral("Date Taken"),
         columns("DateM,Airline,Country,Type,Registration,Construction,Location"),
         QStringLiteral("spotlog_order_date"), true},
        {QStringLiteral("Slide Box Number"),
         columns("SlideBox,Airline,Country,Type,Registration,Construction,Location"),
         QStringLiteral("spotlog_order_slidebox"), false},
    };
    return orders;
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

} // namespace catalogue
