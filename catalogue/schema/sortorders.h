#pragma once

#include <QStringList>
#include <vector>

namespace catalogue {

// One order the catalogue can be shown in: the caption the order boxes offer or accept,
// the columns it sorts by, and the index that serves it.
struct SortOrder
{
    QString caption;
    QStringList columns;
    QString indexName;
    bool listed; // offered in the order boxes' lists; the others are typed
};

// The seven orders, the default first.
const std::vector<SortOrder> &sortOrders();

// The captions offered in the order boxes' lists, in their order.
QStringList listedOrderCaptions();

// The order with exactly this caption (letter case counts), or null.
const SortOrder *findSortOrder(const QString &caption);

} // namespace catalogue
