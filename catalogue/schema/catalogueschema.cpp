#include "catalogueschema.h"

#include "photorecord.h"
#include "platform/db/database.h"
#include "shared/cataloguecheck.h"
#include "sortorders.h"

#include <algorithm>

namespace catalogue {

QStringList layoutColumns(Layout layout)
{
    return photoColumns().mid(0, shared::SpotlogLayoutWidths.at(size_t(layout)));
}

void createSpotlog(db::Database &database, Layout layout)
{
    QStringList definitions;
    for (const QString &column : layoutColumns(layout)) {
        const bool shortText =
            column == QLatin1String("Construction") || column == QLatin1String("Location");
        const QString type = column == QLatin1String("Info") ? QStringLiteral("TEXT")
                             : shortText                     ? QStringLiteral("TEXT(50)")
                                                             : QStringLiteral("TEXT(255)");
        definitions << column + QLatin1Char(' ') + type + QStringLiteral(" COLLATE NOCASE");
    }
    database.execute(QStringLiteral("CREATE TABLE spotlog (") +
                     definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

// One index per order the catalogue is shown in, so a large catalogue is ordered by reading
// an index rather than sorting every entry; the first covers the linked-pictures source too.
void ensureIndexes(db::Database &database)
{
    std::vector<std::pair<QString, QString>> indexes = {
        {QStringLiteral("spotlog_linked"), QStringLiteral("Pic,") + sortOrders().front().columns}};
    for (const SortOrder &order : sortOrders())
        indexes.emplace_back(order.indexName, order.columns);
    const QStringList present = database.fieldNames(QStringLiteral("spotlog"));
    for (const auto &[name, columns] : indexes) {
        const QStringList wanted = columns.split(QLatin1Char(','));
        const bool possible = std::all_of(wanted.begin(), wanted.end(), [&](const QString &column) {
            return present.contains(column, Qt::CaseInsensitive);
        });
        if (possible)
            database.execute(
                QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON spotlog (%2)").arg(name, columns));
    }
}

} // namespace catalogue
