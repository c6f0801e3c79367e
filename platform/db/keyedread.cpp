#include "keyedread.h"

#include "sortkeys.h"

#include <algorithm>

namespace db {
namespace {

// The file's key of that column (letter case ignored) and kind, or null.
const ColumnKey *storedKey(const ColumnKey &wanted, const sortkeys::Keys &keys)
{
    const auto key = std::find_if(keys.begin(), keys.end(), [&](const ColumnKey &candidate) {
        return candidate.kind == wanted.kind &&
               candidate.column.compare(wanted.column, Qt::CaseInsensitive) == 0;
    });
    return key == keys.end() ? nullptr : &*key;
}

// The order through the keys, or empty when some column has none.
QString keyedOrder(const std::vector<Select::Order> &orders, const sortkeys::Keys &keys)
{
    QStringList out;
    for (const Select::Order &order : orders) {
        const ColumnKey *key = storedKey(order.key, keys);
        if (!key)
            return {};
        const QString name = quotedName(sortkeys::keyColumn(*key));
        out << (order.descending ? name + QStringLiteral(" desc") : name);
    }
    return out.join(QStringLiteral(", "));
}

// Texts compare ignoring case exactly as their keys compare plainly, and LIKE folds both sides
// anyway, so a condition on a keyed column against a text means the same on the keys once the
// text is made a key of the same kind. Null when some condition cannot be moved to the keys.
std::optional<Select> keyedFilter(const Select &select, const sortkeys::Keys &keys)
{
    Select onKeys{.table = sortkeys::keyTable(select.table)};
    for (const Select::Condition &condition : select.where) {
        const KeyKind kind = condition.comparison == Select::Comparison::SameSpelling
                                 ? KeyKind::Spelling
                                 : KeyKind::Text;
        const ColumnKey *key = storedKey({.column = condition.column, .kind = kind}, keys);
        if (!key || condition.value.typeId() != QMetaType::QString)
            return std::nullopt;
        Select::Condition onKey = condition;
        onKey.column = sortkeys::keyColumn(*key);
        // The key already ignores what the comparison ignores.
        if (onKey.comparison == Select::Comparison::SameSpelling)
            onKey.comparison = Select::Comparison::Equals;
        onKey.value = keyOf(kind, condition.value.toString());
        onKeys.where.push_back(std::move(onKey));
    }
    return onKeys;
}

} // namespace

std::optional<KeyedRead> keyedRead(const Select &select, const sortkeys::Keys &keys)
{
    if (keys.empty())
        return std::nullopt;
    const QString keyTable = quotedName(sortkeys::keyTable(select.table));
    if (select.orderBy.empty()) {
        // The table's own order: every row id, which the keys' smallest index holds.
        return select.where.empty() ? std::optional(KeyedRead{
                                          .ids = QStringLiteral("select entry from ") + keyTable})
                                    : std::nullopt;
    }
    const QString order = keyedOrder(select.orderBy, keys);
    if (order.isEmpty())
        return std::nullopt;
    if (const auto filter = keyedFilter(select, keys))
        return KeyedRead{.ids = QStringLiteral("select entry from %1%2 order by %3")
                                    .arg(keyTable, filter->whereSql(), order),
                         .idValues = filter->values()};
    Select passing = select;
    passing.orderBy.clear();
    return KeyedRead{.ids = QStringLiteral("select entry from %1 order by %2").arg(keyTable, order),
                     .filter = passing.idSql(),
                     .filterValues = select.values()};
}

} // namespace db
