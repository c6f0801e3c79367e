#include "sightings.h"

#include "photorecord.h"
#include "platform/db/database.h"
#include "platform/db/datereading.h"
#include "platform/db/recordset.h"
#include "platform/db/select.h"
#include "sortorders.h"

#include <QStringList>

namespace catalogue {

QString Sightings::summary() const
{
    if (entries.empty())
        return QStringLiteral("Not seen before");
    const Sighting &last = entries.front();
    QStringList where;
    // Blank parts are left out, so no stray comma appears: an empty date with Schiphol and KLM
    // gives "Schiphol, KLM".
    for (const QString &part : {last.date, last.location, last.airline}) {
        if (!part.trimmed().isEmpty())
            where << part.trimmed();
    }
    const QString times = entries.size() == 1 ? QStringLiteral("Seen once")
                                              : QStringLiteral("Seen %1 times").arg(entries.size());
    return where.isEmpty()
               ? times
               : times + QStringLiteral(" \u2014 last ") + where.join(QStringLiteral(", "));
}

Sightings findSightings(db::Database &database, const QString &registration,
                        std::optional<qint64> except)
{
    Sightings found;
    if (registration.trimmed().isEmpty())
        return found;
    const db::Select select{.table = QStringLiteral("spotlog"),
                            .columns = {column::DateM, column::Location, column::Airline,
                                        column::Type, column::Registration},
                            .where = {{.column = column::Registration,
                                       .comparison = db::Select::Comparison::SameSpelling,
                                       .value = registration}},
                            .orderBy = {{.key = orderKeyOf(column::DateM), .descending = true}}};
    const auto entries = database.openRecordset(select);
    std::vector<Sighting> undated;
    for (; entries->hasCurrentRow() && !entries->eof(); entries->moveNext()) {
        if (except && entries->bookmark() == *except)
            continue;
        Sighting sighting{.entry = entries->bookmark(),
                          .date = entries->value(0).toString(),
                          .location = entries->value(1).toString(),
                          .airline = entries->value(2).toString(),
                          .type = entries->value(3).toString(),
                          .registration = entries->value(4).toString()};
        // Descending, the texts that are not dates come before every date.
        auto &into = db::DateReading::current().dateOf(sighting.date.toStdString()).empty()
                         ? undated
                         : found.entries;
        into.push_back(std::move(sighting));
    }
    found.entries.insert(found.entries.end(), undated.begin(), undated.end());
    return found;
}

} // namespace catalogue
