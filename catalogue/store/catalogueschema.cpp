/*
 * Creates the spotlog table in its current or an earlier column layout and gives it its indexes.
 * An earlier layout is a leading part of the current column list: layoutColumns cuts that list,
 * and createSpotlog turns what is left into column definitions.
 */
#include "catalogueschema.h"

#include "photorecord.h"

#include "platform/db/database.h"

namespace catalogue {

QStringList layoutColumns(Layout layout)
{
    const QStringList &all = photoColumns();
    switch (layout) {
    // mid(0, n) keeps the first n names, so a column inserted among the first twelve of
    // photoColumns() would change an older layout too.
    case Layout::WithoutPicLoc:
        return all.mid(0, 7);
    case Layout::WithoutPic:
        return all.mid(0, 11);
    case Layout::WithoutDateM:
        return all.mid(0, 12);
    case Layout::Current:
        break;
    }
    return all;
}

void createSpotlog(db::Database &database, Layout layout)
{
    QStringList definitions;
    for (const QString &column : layoutColumns(layout)) {
        const bool shortText = column == QLatin1String("Construction") || column == QLatin1String("Location");
        const QString type = column == QLatin1String("Info") ? QStringLiteral("TEXT")
                             : shortText                     ? QStringLiteral("TEXT(50)")
                                                             : QStringLiteral("TEXT(255)");
        // NOCASE makes "KLM" and "klm" equal in comparisons, sorting and indexes of the column.
        definitions << column + QLatin1Char(' ') + type + QStringLiteral(" COLLATE NOCASE");
    }
    database.execute(QStringLiteral("CREATE TABLE spotlog (") + definitions.join(QStringLiteral(", "))
                     + QLatin1Char(')'));
}

void ensureIndexes(db::Database &database)
{
    // IF NOT EXISTS goes by the name alone: other columns listed here leave an index already in a
    // catalogue as it is.
    database.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS spotlog_default_order ON spotlog "
                                    "(Airline, Country, Type, Registration, Construction, Location)"));
    // The linked-pictures source, counted at every start, in its own order.
    if (database.fieldNames(QStringLiteral("spotlog")).contains(QStringLiteral("Pic"), Qt::CaseInsensitive))
        database.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS spotlog_linked ON spotlog "
                                        "(Pic, Airline, Country, Type, Registration, Construction, Location)"));
}

} // namespace catalogue
