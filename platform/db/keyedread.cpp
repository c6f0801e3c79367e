#include "keyedread.h"

#include "sortkeys.h"
#include "sqlquote.h"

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
        const QString name = quotedName(sortkeys::orderColumn(*key));
        out << (order.descending ? name + QStringLiteral(" desc") : name);
    }
    return out.join(QStringLiteral(", "));
}

struct KeyFilter
{
    QString where;
    QVariantList values;
};

// One condition on a key. A ranked key is looked up among the ranks, so that the index holding
// the ranks serves the filter too.
QString conditionOnKey(const QString &table, const ColumnKey &key, Select::Comparison comparison,
                       const QString &value, QVariantList &values)
{
    const QString sign =
        comparison == Select::Comparison::Like ? QStringLiteral("like") : QStringLiteral("=");
    if (!key.ranked) {
        values << value;
        return QStringLiteral("%1 %2 ?").arg(quotedName(sortkeys::keyColumn(key)), sign);
    }
    values << sortkeys::keyColumn(key) << value;
    return QStringLiteral("%1 in (select rank from %2 where key_column = ? and key %3 ?)")
        .arg(quotedName(sortkeys::rankColumn(key)), quotedName(sortkeys::rankTable(table)), sign);
}

// The key a condition is tested on: the spelling key for a comparison of spellings, else the
// text key, or a name's ranks, which hold its text key (an unranked name's key is a sort key,
// which no text matches).
const ColumnKey *conditionKey(const Select::Condition &condition, const sortkeys::Keys &keys)
{
    if (condition.comparison == Select::Comparison::SameSpelling)
        return storedKey({.column = condition.column, .kind = KeyKind::Spelling}, keys);
    if (const ColumnKey *text =
            storedKey({.column = condition.column, .kind = KeyKind::Text}, keys))
        return text;
    const ColumnKey *name = storedKey({.column = condition.column, .kind = KeyKind::Name}, keys);
    return name && name->ranked ? name : nullptr;
}

// Texts compare ignoring case exactly as their keys compare plainly, and LIKE folds both sides
// anyway, so a condition on a keyed column against a text means the same on the keys once the
// text is made a key of the same kind. Null when some condition cannot be moved to the keys.
std::optional<KeyFilter> keyedFilter(const Select &select, const sortkeys::Keys &keys)
{
    const bool onKeys =
        std::all_of(select.where.begin(), select.where.end(), [&](const Select::Condition &c) {
            return conditionKey(c, keys) && c.value.typeId() == QMetaType::QString;
        });
    if (!onKeys)
        return std::nullopt;
    KeyFilter out;
    out.where = select.whereSql([&](const Select::Condition &condition) {
        const ColumnKey &key = *conditionKey(condition, keys);
        // The key already ignores what the comparison ignores.
        return conditionOnKey(select.table, key,
                              condition.comparison == Select::Comparison::Like
                                  ? Select::Comparison::Like
                                  : Select::Comparison::Equals,
                              keyOf(key.kind, condition.value.toString()), out.values);
    });
    return out;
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
                                    .arg(keyTable, filter->where, order),
                         .idValues = filter->values};
    Select passing = select;
    passing.orderBy.clear();
    return KeyedRead{.ids = QStringLiteral("select entry from %1 order by %2").arg(keyTable, order),
                     .filter = passing.idSql(),
                     .filterValues = select.values()};
}

} // namespace db
