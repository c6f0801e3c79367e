#pragma once

#include "select.h"
#include "sortkeys.h"

#include <optional>

namespace db {

// How a key set is read through its table's case-folded keys (see sortkeys.h).
struct KeyedRead
{
    QString ids = {}; // the row ids in the set's order, from the keys' indexes
    QVariantList idValues = {};
    QString filter = {}; // the table's rows to keep of them; empty: all
    QVariantList filterValues = {};
};

// None when these keys do not serve the select's order. A filter of keyed columns compared
// with texts is tested on the keys with its texts made keys; any other is left to the table.
std::optional<KeyedRead> keyedRead(const Select &select, const sortkeys::Keys &keys);

} // namespace db
