#pragma once

#include "platform/csv/csv.h"
#include "platform/db/select.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

namespace catalogue {

struct CsvExportOutcome
{
    qint64 written = 0;
    bool cancelled = false;
    std::optional<QString> error; // why the file was not written
};

// The last heading of a file whose formula-like cells were protected; the import takes their
// apostrophes off again only in such a file. Other programs show it as an empty column.
inline const QString ProtectedCellsHeading =
    QStringLiteral("Skyfolio: ' put before formula-like cells");

struct CsvExportChoice
{
    bool byteOrderMark = false; // spreadsheet programs look for it
    csv::Formulas formulas = csv::Formulas::Protected;
};

// Entries done of entries to write; called at most ten times a second and at the end.
using CsvExportProgress = std::function<void(qint64 done, qint64 total)>;

// Writes the entries of the source, in its order, with all the catalogue's columns under a
// line of their names, to target as RFC 4180 UTF-8 text (a null value as an empty field, an
// empty text as ""); with protected cells, the column ProtectedCellsHeading follows them.
// Runs on a connection of its own. The file appears whole at the end: a cancel or a failure
// leaves whatever stood at target before, and the error names the failure's cause.
CsvExportOutcome exportCsv(const QString &databasePath, const db::Select &source,
                           const QString &target, const CsvExportChoice &choice,
                           const std::atomic_bool &cancel, const CsvExportProgress &progress);

} // namespace catalogue
