#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace catalogue {

// One entry of a registration already in the catalogue.
struct Sighting
{
    qint64 entry = 0;
    QString date = {};
    QString location = {};
    QString airline = {};
    QString type = {};
    QString registration = {};
};

// The entries of one registration however it is spelt, latest date first (entries without a
// date after the dated ones), so a collector sees at once whether a registration is new.
struct Sightings
{
    std::vector<Sighting> entries = {};

    // "Not seen before", or "Seen 3 times — last 12-05-2019, Amsterdam Schiphol, KLM".
    QString summary() const;
};

// Read through the registrations' spelling key; except leaves out the entry being edited.
Sightings findSightings(db::Database &database, const QString &registration,
                        std::optional<qint64> except = std::nullopt);

} // namespace catalogue
