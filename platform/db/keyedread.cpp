#include "keyedread.h"

#include "jettext.h"
#include "sortkeys.h"

#include <algorithm>

namespace db {
namespace {

// The column of that name (letter case ignored) that has keys, or empty.
QString keyedColumn(const QString &name, const QStringList &keyed)
{
    const auto column = std::find_if(keyed.begin(), keyed.end(), [&](const QString &candidate) {
        return candidate.compare(name, Qt::CaseInsensitive) == 0;
    });
    return column == keyed.end() ? QString() : *column;
}

QString keyName(const QString &column)
{
    return quotedName(sortkeys::keyColumn(column));
}

// The order through the keys, or empty when some column has none.
QString keyedOrder(const QStringList &columns, const QStringList &keyed)
{
    QStringList out;
    for (const QString &name : columns) {
        const QString column = keyedColumn(name, keyed);
        if (column.isEmpty())
            return {};
        out << keyName(column);
    }
    return out.join(QStringLiteral(", "));
}

// Texts compare ignoring case exactly as their folded forms compare plainly, and LIKE folds
// both sides anyway, so a condition on a keyed column against a text means the same on the
// keys once the text is folded. Null when some condition cannot be moved to the keys.
std::optional<Select> keyedFilter(const Select &select, const QStringList &keyed)
{
    Select keys{.table = sortkeys::keyTable(select.table)};
    for (const Select::Condition &condition : select.where) {
        const QString column = keyedColumn(condition.column, keyed);
        if (column.isEmpty() || condition.value.typeId() != QMetaType::QString)
            return std::nullopt;
        Select::Condition onKey = condition;
        onKey.column = sortkeys::keyColumn(column);
        onKey.value =
            QString::fromStdString(foldedForOrder(condition.value.toString().toStdString()));
        keys.where.push_back(std::move(onKey));
    }
    return keys;
}

} // namespace

std::optional<KeyedRead> keyedRead(const Select &select, const QStringList &keyedColumns)
{
    if (keyedColumns.isEmpty())
        return std::nullopt;
    const QString keys = quotedName(sortkeys::keyTable(select.table));
    if (select.orderBy.isEmpty()) {
        // The table's own order: every row id, which the keys' smallest index holds.
        return select.where.empty()
                   ? std::optional(KeyedRead{.ids = QStringLiteral("select entry from ") + keys})
                   : std::nullopt;
    }
    const QString order = keyedOrder(select.orderBy, keyedColumns);
    if (order.isEmpty())
        return std::nullopt;
    if (const auto filter = keyedFilter(select, keyedColumns))
        return KeyedRead{.ids = QStringLiteral("select entry from %1%2 order by %3")
                                    .arg(keys, filter->whereSql(), order),
                         .idValues = filter->values()};
    Select passing = select;
    passing.orderBy.clear();
    return KeyedRead{.ids = QStringLiteral("select entry from %1 order by %2").arg(keys, order),
                     .filter = passing.idSql(),
                     .filterValues = select.values()};
}

} // namespace db
