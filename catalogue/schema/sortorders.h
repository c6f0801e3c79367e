#pragma once

#include "platform/db/select.h"

#include <QStringList>
#include <vector>

namespace catalogue {

// One order the catalogue can be shown in: the caption the order boxes offer or accept,
// the columns it sorts by, and the index that serves it.
struct SortOrder
{
    QString caption;
    std::vector<db::ColumnKey> keys; // the columns it sorts by, each compared as its key says
    QString indexName;
    bool listed; // offered in the order boxes' lists; the others are typed

    std::vector<db::Select::Order> orderBy(bool descending = false) const;
};

// The seven orders, the default first.
const std::vector<SortOrder> &sortOrders();

// The captions offered in the order boxes' lists, in their order.
QStringList listedOrderCaptions();

// The order with exactly this caption (letter case counts), or null.
const SortOrder *findSortOrder(const QString &caption);
// The order that sorts by this column first (letter case ignored), or null.
const SortOrder *sortOrderLedBy(const QString &column);
// How a column of the catalogue compares in an order: its dates as dates, the rest as text.
db::ColumnKey orderKeyOf(const QString &column);

} // namespace catalogue
